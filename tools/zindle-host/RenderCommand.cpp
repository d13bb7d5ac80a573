#include "tools/zindle-host/RenderCommand.h"

#include "tools/zindle-host/AudioDataReader.h"
#include "tools/zindle-host/AudioFile.h"
#include "tools/zindle-host/AudioFileReader.h"
#include "tools/zindle-host/Console.h"
#include "tools/zindle-host/EffectInstance.h"
#include "tools/zindle-host/FileIdentity.h"
#include "tools/zindle-host/HostError.h"
#include "tools/zindle-host/InputFeeder.h"
#include "tools/zindle-host/LevelMeter.h"
#include "tools/zindle-host/LoopResampler.h"
#include "tools/zindle-host/OfflineRenderer.h"
#include "tools/zindle-host/ProgressBar.h"

#include "platform/foundation/Printable.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

namespace zindlehost {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A reader that counts and meters what is read through it, for the summary.
class MeteredReader final : public SignalReader {
public:
    explicit MeteredReader(SignalReader& source) : source_(source) {}

    double sampleRate() const override { return source_.sampleRate(); }
    std::size_t channelCount() const override { return source_.channelCount(); }

    std::size_t read(float* const* channels, std::size_t frames) override
    {
        const std::size_t read = source_.read(channels, frames);
        levels_.add(channels, channelCount(), read);
        frames_ += read;
        return read;
    }

    void seek(std::size_t frame) override { source_.seek(frame); }

    std::size_t frames() const { return frames_; }
    const LevelMeter& levels() const { return levels_; }

private:
    SignalReader& source_;
    LevelMeter levels_;
    std::size_t frames_ = 0;
};

SignalReport report(const std::filesystem::path& path, double sampleRate, std::size_t channels, std::size_t frames,
                    const LevelMeter& levels)
{
    return {path, sampleRate, channels, frames, levels.peakDb(), levels.rmsDb(), levels.notANumberCount(),
            levels.infiniteCount()};
}

SignalReport report(const std::filesystem::path& path, const MeteredReader& signal)
{
    return report(path, signal.sampleRate(), signal.channelCount(), signal.frames(), signal.levels());
}

// "1 sample not a number", "3 samples infinite".
std::string samplesCounted(std::size_t count, const char* what)
{
    return std::to_string(count) + (count == 1 ? " sample " : " samples ") + what;
}

std::string line(const char* label, const SignalReport& signal, std::string note = {})
{
    const std::pair<std::size_t, const char*> leftOut[] = {{signal.notANumber, "not a number"},
                                                           {signal.infinite, "infinite"}};
    for (const auto& [count, what] : leftOut) {
        if (count > 0)
            note += (note.empty() ? "" : ", ") + samplesCounted(count, what);
    }
    char text[256];
    std::snprintf(text, sizeof text, "  %-8s peak %7.1f dBFS   RMS %7.1f dBFS   %zu ch  %6.0f Hz  %8.3f s", label,
                  signal.peakDb, signal.rmsDb, signal.channels, signal.sampleRate,
                  static_cast<double>(signal.frames) / signal.sampleRate);
    return text + (note.empty() ? std::string() : "   " + note) + "   " + foundation::printable(signal.path.string())
           + "\n";
}

// "  latency  16.3 ms (783 frames) compensated": what the render moved the output by.
std::string latencyLine(const RenderSummary& summary)
{
    char text[96];
    std::snprintf(text, sizeof text, "  latency  %.1f ms (%zu frames) compensated\n",
                  1000.0 * static_cast<double>(summary.latencyFrames) / summary.output.sampleRate,
                  summary.latencyFrames);
    return text;
}

// The output replaces whatever its name points at: when that is one of the inputs (by another
// spelling, a link or a hard link; a file, a named pipe or a device), the render would destroy
// what it reads. A pipe is read once: given as both inputs, each would get some of its bytes.
void refuseInputsThatCollide(const RenderOptions& options)
{
    const auto voice = FileIdentity::of(options.voice);
    const auto carrier = FileIdentity::of(options.carrier);
    const auto output = FileIdentity::of(options.output);
    const struct {
        const std::optional<FileIdentity>& identity;
        const std::filesystem::path& path;
        const char* role;
    } inputs[] = {{voice, options.voice, "voice file"}, {carrier, options.carrier, "carrier file"}};
    for (const auto& [identity, input, role] : inputs) {
        // Either missing: not the same file (a missing input is reported later).
        if (output && identity == output)
            throw HostError(ExitCode::usage, "render: the output '" + options.output.string() + "' is the " + role
                                                 + " '" + input.string()
                                                 + "'; the render would replace it (choose another output)");
    }
    if (voice && voice->isPipe && voice == carrier)
        throw HostError(ExitCode::usage, "render: the same pipe was given twice, as the voice file '"
                                             + options.voice.string() + "' and as the carrier file '"
                                             + options.carrier.string()
                                             + "'; a pipe is read once (give each input its own)");
}

} // namespace

RenderSummary renderFiles(const RenderOptions& options, const Console& console)
{
    const auto started = Clock::now();
    refuseInputsThatCollide(options);
    AudioFileReader voiceFile(options.voice, "voice file", maxInputChannels);
    AudioFileReader carrierFile(options.carrier, "carrier file", maxInputChannels);
    const double rate = voiceFile.sampleRate();

    const au::ComponentRegistry registry;
    EffectInstance effect(findInstalledEffect(registry, zindleEffect));
    // The effect runs at the voice's rate and the carrier is resampled to it: rates it cannot
    // run at or that cannot be bridged are the files' fault, told before anything is read or
    // sized for them.
    checkInputRates(effect.unit(), options.voice, rate, options.carrier, carrierFile.sampleRate());
    checkResampling(carrierFile.sampleRate(), rate, "carrier");
    const au::ParameterTree& tree = effect.parameterTree();

    // Read through once, for the summary and for the carrier's length, which a damaged header
    // may tell wrong and a loop must have right. A short carrier is kept as it is read, so that
    // a loop is read once however often it repeats; a longer one is read from its file again
    // each time round, unless the file is a stream that cannot be read again.
    MeteredReader carrierMeter(carrierFile);
    const std::optional<AudioData> keptCarrier =
        carrierFile.canReadAgain() ? readToEnd(carrierMeter, mostLoopFramesHeld)
                                   : keepStreamedLoop(carrierMeter, "carrier file", options.carrier);

    // Every identifier and value is checked before the first one is set.
    const std::vector<ResolvedSetting> settings = resolveSettings(tree, options.settings);
    std::vector<ScheduledChange> changes;
    for (const auto& lane : options.automation) {
        const auto parameter = findParameter(tree, lane.identifier);
        const bool loadsOthers = parameter->dependentParameters() && !parameter->dependentParameters()->empty();
        for (const auto& point : lane.points) {
            // A time past any voice's end is never due; held there, it cannot overflow the frame.
            constexpr double never = 0x1p62;
            const double at = std::round(point.seconds * rate);
            const std::int64_t frame = static_cast<std::int64_t>(at < never ? at : never);
            changes.push_back({frame, parameter->address(), parseValue(*parameter, point.value), loadsOthers});
        }
    }
    for (const auto& [parameter, value] : settings)
        effect.setParameter(*parameter, value);

    std::optional<AudioDataReader> keptCarrierReader;
    if (keptCarrier)
        keptCarrierReader.emplace(*keptCarrier);
    LoopResampler carrier(keptCarrierReader ? static_cast<SignalReader&>(*keptCarrierReader) : carrierFile,
                          carrierMeter.frames(), rate, "carrier");
    MeteredReader voice(voiceFile);
    OfflineRenderer renderer(effect.unit(), options.blockSize);
    const std::size_t outputChannels = renderer.outputChannelCount();
    AudioFileWriter writer(options.output, rate, outputChannels);
    LevelMeter outputLevels;

    RenderSummary summary;
    const auto renderStarted = Clock::now();
    {
        ProgressBar bar(console.err, console.progress, voiceFile.framesClaimed(), "rendering");
        summary.latencyFrames = renderer.render(
            voice, carrier, std::move(changes),
            [&](au::ParameterAddress address, au::AUValue value) {
                effect.setParameter(*tree.parameter(address), value);
            },
            [&](const float* const* channels, std::size_t frames) {
                writer.write(channels, frames);
                outputLevels.add(channels, outputChannels, frames);
            },
            [&](std::size_t done) { bar.update(done); });
    }
    writer.commit();

    summary.renderSeconds = secondsSince(renderStarted);
    summary.voice = report(options.voice, voice);
    summary.carrier = report(options.carrier, carrierMeter);
    summary.carrierResampled = std::lround(carrierFile.sampleRate()) != std::lround(rate);
    summary.carrierLooped = static_cast<double>(carrierMeter.frames()) / carrierFile.sampleRate()
                            < static_cast<double>(voice.frames()) / rate;
    summary.output = report(options.output, rate, outputChannels, writer.framesWritten(), outputLevels);
    summary.totalSeconds = secondsSince(started);
    return summary;
}

void printSummary(std::ostream& out, const RenderSummary& summary)
{
    std::string carrierNote;
    if (summary.carrierResampled)
        carrierNote = "resampled to " + std::to_string(std::lround(summary.voice.sampleRate)) + " Hz";
    if (summary.carrierLooped)
        carrierNote += carrierNote.empty() ? "looped" : ", looped";

    const double audioSeconds = static_cast<double>(summary.output.frames) / summary.output.sampleRate;
    char timing[256];
    std::snprintf(timing, sizeof timing,
                  "  length   %.3f s (%zu frames)\n  time     %.3f s rendering, %.3f s in all\n"
                  "  speed    %.1fx real time\n",
                  audioSeconds, summary.output.frames, summary.renderSeconds, summary.totalSeconds,
                  summary.renderSeconds > 0.0 ? audioSeconds / summary.renderSeconds : 0.0);

    // The paths are the user's, or a script's: any name may reach the terminal.
    out << "Rendered " << foundation::printable(summary.output.path.string()) << "\n"
        << line("voice", summary.voice) << line("carrier", summary.carrier, carrierNote)
        << line("output", summary.output) << latencyLine(summary) << timing;
}

} // namespace zindlehost
