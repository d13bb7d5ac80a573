// A long render's peak memory and time, the streaming render against the design it replaced,
// which read both inputs whole and stretched the carrier to the voice's length before the first
// block. Each runs in a process of its own, so that its peak resident memory is its own; both
// render the same long voice (the example voice repeated, stereo 16-bit) against the example
// carrier, and their outputs are compared sample for sample.
//
//   zindle_host_render_bench [--minutes <m>] [--rate <Hz>]     (default 10 minutes at 96000 Hz)
//
// Each design is one benchmark of one iteration: its time is the child's wall time, its
// "peak_MB" counter the child's peak resident memory. The ratios and the comparison of the
// outputs follow the table.
//
// The voice and the outputs go to a temporary folder under TMPDIR (or /tmp): at 96 kHz, about
// 1.4 GB of voice and 2.8 GB of output a design for each hour, removed at the end.

#include "tools/zindle-host/AudioDataReader.h"
#include "tools/zindle-host/AudioFile.h"
#include "tools/zindle-host/AudioFileReader.h"
#include "tools/zindle-host/Console.h"
#include "tools/zindle-host/EffectInstance.h"
#include "tools/zindle-host/LoopResampler.h"
#include "tools/zindle-host/OfflineRenderer.h"
#include "tools/zindle-host/RenderCommand.h"
#include "tools/zindle-host/ShowSession.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace zindlehost;

constexpr au::FrameCount blockSize = 512;

// The design the streaming render replaced, as it was: both files read whole, the carrier
// stretched to the voice's whole length, then rendered from memory.
void renderWholeFiles(const std::filesystem::path& voicePath, const std::filesystem::path& carrierPath,
                      const std::filesystem::path& outputPath)
{
    const AudioData voice = readAudioFile(voicePath, "voice file", maxInputChannels);
    const AudioData carrierFile = readAudioFile(carrierPath, "carrier file", maxInputChannels);
    const au::ComponentRegistry registry;
    EffectInstance effect(findInstalledEffect(registry, zindleEffect));
    const AudioData carrier = repeatAtRate(carrierFile, voice.sampleRate, voice.frames(), "carrier");

    OfflineRenderer renderer(effect.unit(), blockSize);
    AudioDataReader voiceReader(voice);
    AudioDataReader carrierReader(carrier);
    LoopResampler carrierStretch(carrierReader, carrier.frames(), voice.sampleRate, "carrier");
    AudioFileWriter writer(outputPath, voice.sampleRate, renderer.outputChannelCount());
    renderer.render(
        voiceReader, carrierStretch, {}, [](au::ParameterAddress, au::AUValue) {},
        [&](const float* const* channels, std::size_t frames) { writer.write(channels, frames); });
    writer.commit();
}

void renderStreaming(const std::filesystem::path& voicePath, const std::filesystem::path& carrierPath,
                     const std::filesystem::path& outputPath)
{
    std::ostringstream quiet;
    RenderOptions options;
    options.voice = voicePath;
    options.carrier = carrierPath;
    options.output = outputPath;
    options.blockSize = blockSize;
    renderFiles(options, Console{quiet, quiet, false});
}

// The example voice repeated to minutes at rate: its samples as they are (a higher rate only
// raises its pitch), the right channel at half the left's level.
void writeLongVoice(const std::filesystem::path& path, double minutes, double rate)
{
    const AudioData example = readAudioFile(exampleVoicePath(), "voice file", maxInputChannels);
    AudioData stereo{rate, {example.channels[0], example.channels[0]}};
    for (float& sample : stereo.channels[1])
        sample *= 0.5f;
    const std::vector<const float*> pointers = channelPointers(std::as_const(stereo));
    AudioFileWriter writer(path, rate, 2, AudioFileWriter::SampleFormat::pcm16);
    const auto total = static_cast<std::size_t>(minutes * 60.0 * rate);
    for (std::size_t done = 0; done < total;) {
        const std::size_t frames = std::min(stereo.frames(), total - done);
        writer.write(pointers.data(), frames);
        done += frames;
    }
    writer.commit();
}

bool sameSamples(const std::filesystem::path& a, const std::filesystem::path& b)
{
    AudioFileReader first(a, "output", 2);
    AudioFileReader second(b, "output", 2);
    if (first.channelCount() != second.channelCount() || first.sampleRate() != second.sampleRate())
        return false;
    constexpr std::size_t blockFrames = 65536;
    const auto block = [&] {
        return AudioData{first.sampleRate(),
                         std::vector<std::vector<float>>(first.channelCount(), std::vector<float>(blockFrames))};
    };
    AudioData x = block();
    AudioData y = block();
    for (;;) {
        const std::size_t n = first.read(channelPointers(x).data(), blockFrames);
        if (second.read(channelPointers(y).data(), blockFrames) != n || x.channels != y.channels)
            return false;
        if (n < blockFrames)
            return true;
    }
}

struct Measured {
    double seconds = 0.0;
    double peakMegabytes = 0.0;
};

// Runs this program as the child that renders with one design, and measures it.
Measured measure(const char* design, const std::filesystem::path& voice, const std::filesystem::path& carrier,
                 const std::filesystem::path& output)
{
    const std::vector<std::string> arguments{"/proc/self/exe", "--child", design, voice.string(), carrier.string(),
                                             output.string()};
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const auto started = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start the render");
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(std::string("the ") + design + " render failed");
    return {seconds, static_cast<double>(usage.ru_maxrss) / 1024.0};
}

int child(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const std::string design = argv[2];
    try {
        if (design == "whole")
            renderWholeFiles(argv[3], argv[4], argv[5]);
        else
            renderStreaming(argv[3], argv[4], argv[5]);
    } catch (const std::exception& error) {
        std::cerr << design << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}

// The long voice, written once for both designs, and what each design measured.
struct Run {
    double minutes = 10.0;
    double rate = 96000.0;
    std::filesystem::path folder;
    std::filesystem::path voice;
    std::map<std::string, Measured> measured;
};

Run& run()
{
    static Run instance;
    return instance;
}

void renderDesign(benchmark::State& state, const char* design)
{
    Run& r = run();
    if (r.voice.empty()) {
        r.voice = r.folder / "voice.wav";
        writeLongVoice(r.voice, r.minutes, r.rate);
    }
    for (auto _ : state) {
        const Measured m = measure(design, r.voice, exampleCarrierPath(), r.folder / (std::string(design) + ".wav"));
        state.SetIterationTime(m.seconds);
        state.counters["peak_MB"] = m.peakMegabytes;
        r.measured[design] = m;
    }
    state.SetLabel(std::to_string(static_cast<int>(r.minutes)) + " min at " + std::to_string(static_cast<int>(r.rate))
                   + " Hz, stereo");
}

BENCHMARK_CAPTURE(renderDesign, wholeFiles, "whole")->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(renderDesign, streaming, "streaming")->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && std::string(argv[1]) == "--child")
        return child(argc, argv);

    // Our own options out of the way of the benchmark library's.
    Run& r = run();
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if ((option == "--minutes" || option == "--rate") && i + 1 < argc)
            (option == "--minutes" ? r.minutes : r.rate) = std::atof(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    if (!(r.minutes > 0.0) || !(r.rate >= 8000.0 && r.rate <= 768000.0)) {
        std::cerr << "usage: zindle_host_render_bench [--minutes <m>] [--rate <8000 to 768000>] [benchmark options]\n";
        return 2;
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data()))
        return 2;

    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/zindle-render-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("zindle_host_render_bench: temporary folder");
        return 1;
    }
    r.folder = pattern;
    int result = 0;
    try {
        benchmark::RunSpecifiedBenchmarks();
        const auto whole = r.measured.find("whole");
        const auto streaming = r.measured.find("streaming");
        if (whole != r.measured.end() && streaming != r.measured.end()) {
            std::printf("streaming / whole files: memory %.4f, time %.2f\n",
                        streaming->second.peakMegabytes / whole->second.peakMegabytes,
                        streaming->second.seconds / whole->second.seconds);
            const bool same = sameSamples(r.folder / "whole.wav", r.folder / "streaming.wav");
            std::printf("outputs: %s\n", same ? "the same, sample for sample" : "DIFFERENT");
            result = same ? 0 : 1;
        }
    } catch (const std::exception& error) {
        std::cerr << "zindle_host_render_bench: " << error.what() << "\n";
        result = 1;
    }
    benchmark::Shutdown();
    std::error_code error; // what cannot be removed stays; the results stand
    std::filesystem::remove_all(r.folder, error);
    return result;
}
