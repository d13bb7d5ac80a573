/*
 * Builds what `zindle-host show` plays, in order: each empty path falls back to the bundle's
 * example, both files are opened, the installed effect is loaded, the files' rates are checked
 * against it, and the settings are applied. Both readers are then wrapped in LoopInputs, which
 * feed a LoopPlayer writing to an output opened at the voice's rate. start() and stop() pass to
 * the player, and the destructor stops it before the members go.
 */
#include "tools/zindle-host/ShowSession.h"

#include "tools/zindle-host/AudioFile.h"
#include "tools/zindle-host/InputFeeder.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/MainQueue.h"

namespace zindlehost {

std::filesystem::path exampleVoicePath()
{
    return foundation::Bundle::main().bundlePath() / "examples" / "voice.wav";
}

std::filesystem::path exampleCarrierPath()
{
    return foundation::Bundle::main().bundlePath() / "examples" / "carrier.wav";
}

ShowSession::ShowSession(const ShowOptions& options)
    : voicePath_(options.voice.empty() ? exampleVoicePath() : options.voice),
      carrierPath_(options.carrier.empty() ? exampleCarrierPath() : options.carrier)
{
    voiceFile_ = std::make_unique<AudioFileReader>(voicePath_, "voice file", maxInputChannels);
    carrierFile_ = std::make_unique<AudioFileReader>(carrierPath_, "carrier file", maxInputChannels);

    const au::ComponentRegistry registry;
    effect_ = std::make_unique<EffectInstance>(findInstalledEffect(registry, zindleEffect));
    // Checked before any setting is applied or any output opened, so a file at a rate the effect
    // cannot run at fails first.
    checkInputRates(effect_->unit(), voicePath_, voiceFile_->sampleRate(), carrierPath_, carrierFile_->sampleRate());
    for (const auto& [parameter, value] : resolveSettings(effect_->parameterTree(), options.settings))
        effect_->setParameter(*parameter, value);

    // A short carrier is held, as a render holds one; the voice is read as it plays, as a render
    // reads it.
    voiceLoop_.emplace(*voiceFile_, voiceFile_->canReadAgain(), LoopInput::Hold::ifStreamed, "voice file", voicePath_);
    carrierLoop_.emplace(*carrierFile_, carrierFile_->canReadAgain(), LoopInput::Hold::ifShort, "carrier file",
                         carrierPath_);
    const std::weak_ptr<OutputListener> listener = outputListener_;
    // The report runs off the main thread, so it hands each line to the main queue rather than
    // calling the listener directly.
    auto report = [listener](const std::string& line) {
        foundation::mainQueue::async([listener, line] {
            // An empty listener is skipped, since calling an empty std::function throws
            // std::bad_function_call.
            if (const auto current = listener.lock(); current && *current)
                (*current)(line);
        });
    };
    player_ = std::make_unique<LoopPlayer>(effect_->unit(), voiceLoop_->source(), carrierLoop_->source(),
                                           openAudioOutput(voiceFile_->sampleRate(), silentBlockSize, report));
}

ShowSession::~ShowSession() { stop(); }

void ShowSession::start() { player_->start(); }

void ShowSession::stop()
{
    // The null test covers a player_ that was never made.
    if (player_)
        player_->stop();
}

} // namespace zindlehost
