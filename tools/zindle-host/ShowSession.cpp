#include "tools/zindle-host/ShowSession.h"

#include "tools/zindle-host/AudioFile.h"
#include "tools/zindle-host/InputFeeder.h"

#include "platform/foundation/Bundle.h"

namespace zindlehost {

std::filesystem::path exampleVoicePath()
{
    return foundation::Bundle::main().bundlePath() / "examples" / "voice.wav";
}

std::filesystem::path exampleCarrierPath()
{
    return foundation::Bundle::main().bundlePath() / "examples" / "carrier.wav";
}

namespace {

// A file plays as it is read, its loop as long as its reading finds it. A stream that cannot
// be read again is kept whole as it is read, and plays from memory.
LoopSource loopOf(AudioFileReader& file, std::optional<AudioData>& kept, std::optional<AudioDataReader>& keptReader,
                  const std::string& role, const std::filesystem::path& path)
{
    if (file.canReadAgain())
        return {file, std::nullopt};
    kept.emplace(keepStreamedLoop(file, role, path));
    keptReader.emplace(*kept);
    return {*keptReader, kept->frames()};
}

} // namespace

ShowSession::ShowSession(const ShowOptions& options)
    : voicePath_(options.voice.empty() ? exampleVoicePath() : options.voice),
      carrierPath_(options.carrier.empty() ? exampleCarrierPath() : options.carrier)
{
    voiceFile_ = std::make_unique<AudioFileReader>(voicePath_, "voice file", maxInputChannels);
    carrierFile_ = std::make_unique<AudioFileReader>(carrierPath_, "carrier file", maxInputChannels);

    const au::ComponentRegistry registry;
    effect_ = std::make_unique<EffectInstance>(findInstalledEffect(registry, zindleEffect));
    checkInputRates(effect_->unit(), voicePath_, voiceFile_->sampleRate(), carrierPath_, carrierFile_->sampleRate());
    for (const auto& [parameter, value] : resolveSettings(effect_->parameterTree(), options.settings))
        effect_->setParameter(*parameter, value);

    const LoopSource voice = loopOf(*voiceFile_, keptVoice_, keptVoiceReader_, "voice file", voicePath_);
    const LoopSource carrier = loopOf(*carrierFile_, keptCarrier_, keptCarrierReader_, "carrier file", carrierPath_);
    player_ = std::make_unique<LoopPlayer>(effect_->unit(), voice, carrier,
                                           openAudioOutput(voiceFile_->sampleRate(), silentBlockSize));
}

ShowSession::~ShowSession() { stop(); }

void ShowSession::start() { player_->start(); }

void ShowSession::stop()
{
    if (player_)
        player_->stop();
}

} // namespace zindlehost
