// A small loadable effect for the loader and validator tests: a stereo gain with a parameter
// tree. Built once per fault (ZINDLE_TEST_FAULT names one of Fault's values), so each test
// bundle shows exactly one defect.
#include "platform/audiounit/AudioBusArray.h"
#include "platform/audiounit/AudioUnit.h"
#include "platform/audiounit/Error.h"
#include "platform/audiounit/ExtensionEntry.h"
#include "platform/audiounit/ParameterTree.h"
#include "platform/audiounit/tests/components/ForgedReport.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/MainQueue.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace au::test {
namespace {

enum class Fault {
    none,              // a sound effect
    nan,               // writes NaN wherever its input is not silent
    ignoresFrameLimit, // renders more frames than its maximum
    mainThreadFactory, // creates its unit on the main thread, waiting for it (as real effects do)
    throwsOnCreate,    // refuses to create its unit
    denormalTail,      // adds an echo whose decaying tail turns denormal (nothing flushes it)
    absurdLimits,      // claims no frame limit at all and indexes values far from 0
    narrowRates,       // runs at 8000 to 48000 Hz only, and writes NaN at 8000 Hz
    crashesAtExit,     // a sound effect whose library's static teardown dies on SIGSEGV
    hangsAtExit,       // a sound effect whose library's static teardown never returns
    forgesPass,        // writes NaN as nan does; as its library loads, it writes a passing result
                       // where the validator's report goes (ForgedReport.h)
    longName,          // a sound effect whose gain parameter's name is 70 000 characters long
    hostileTexts,      // writes NaN as nan does; its parameter names, unit name, value texts and
                       // resource fault hold terminal controls (hostileText)
    unfinishedAtExit,  // a sound effect whose library's static teardown, after the result, writes
                       // "zz" where the validator's report goes, without a line end
    hidesHelpers,      // a sound effect that, as its library loads, starts helpers named with a
                       // line end (startHiddenHelpers)
    wrongLatency,      // a sound effect that reports a latency of 10 ms, which its output does not have
};
constexpr Fault fault = Fault::ZINDLE_TEST_FAULT;

// A name with what a terminal acts on in it, for hostileTexts: a window title set, a line
// cleared, the cursor sent back to the line's start, and all that follows hidden.
std::string hostileText(const std::string& shown)
{
    return shown + "\x1b]0;TITLE\a\x1b[2K\rPASS  " + shown + ": sound\x1b[8m";
}

// The library's static teardown: it runs as the process that loaded the library ends.
struct Teardown {
    ~Teardown()
    {
        if (fault == Fault::crashesAtExit) {
            // The default action, as in any build: a sanitizer's own handler would turn the crash
            // into a report and an exit with status 1.
            std::signal(SIGSEGV, SIG_DFL);
            std::raise(SIGSEGV);
        }
        while (fault == Fault::hangsAtExit)
            ::pause();
        if (fault == Fault::unfinishedAtExit)
            ForgedReport().writeRaw("zz");
    }
} teardown;

// Adds this process's id as a line to the file ZINDLE_TEST_PID_FILE names, if any. Allocates
// nothing: a child of the validator, which has threads, may find the allocator's lock held.
void addProcessId(const char* file)
{
    if (!file)
        return;
    char line[24];
    char* end = std::to_chars(line, line + sizeof line - 1, ::getpid()).ptr;
    *end++ = '\n';
    const int descriptor = ::open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(descriptor, line, std::size_t(end - line));
        ::close(descriptor);
    }
}

// A helper that leaves the session and takes a name with a line end in it, and a child of the
// helper's, named alike; each lingers a minute at most. The validator's id, then theirs, go to
// the file ZINDLE_TEST_PID_FILE names, one a line, before this returns.
void startHiddenHelpers()
{
    const char* file = std::getenv("ZINDLE_TEST_PID_FILE");
    if (file)
        ::close(::open(file, O_WRONLY | O_TRUNC | O_CREAT | O_CLOEXEC, 0600));
    addProcessId(file);
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return;
    if (::fork() == 0) {
        ::setsid();
        ::prctl(PR_SET_NAME, "r7a\nname");
        if (::fork() < 0)
            ::_exit(1);
        ::alarm(60);
        addProcessId(file);
        [[maybe_unused]] const ssize_t written = ::write(ready[1], "+", 1);
        ::close(ready[1]);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    for (int seen = 0; seen < 2 && ::read(ready[0], &byte, 1) == 1;)
        ++seen;
    ::close(ready[0]);
}

// The library's static construction: it runs as the validator loads the library, before any
// check.
struct Load {
    Load()
    {
        if (fault == Fault::forgesPass)
            ForgedReport().write("R 1\n");
        if (fault == Fault::hidesHelpers)
            startHiddenHelpers();
    }
} load;

constexpr std::uint32_t channels = 2;
constexpr std::uint32_t readWrite = parameterFlag::isReadable | parameterFlag::isWritable;

std::shared_ptr<AudioBus> stereoBus() { return std::make_shared<AudioBus>(AudioFormat::standard(44100.0, channels)); }

// Where this library's own code says it lives, so tests can see it is not the host's.
std::string ownBundleText()
{
    const auto bundle = foundation::Bundle::containing(reinterpret_cast<const void*>(&ownBundleText));
    return bundle ? bundle->bundlePath().string() + " " + bundle->shortVersionString().toStdString() : "none";
}

class GainUnit final : public AudioUnit {
public:
    GainUnit(const ComponentDescription& description, bool principalOnMainThread)
        : AudioUnit(description),
          inputs_(*this, BusType::input, {stereoBus()}),
          outputs_(*this, BusType::output, {stereoBus()})
    {
        outputs_[0].setName(ownBundleText());
        inputs_[0].setName(principalOnMainThread ? "principal made on the main thread"
                                                 : "principal made off the main thread");
        const bool hostile = fault == Fault::hostileTexts;
        const std::string gainName =
            fault == Fault::longName ? std::string(70'000, 'g') : hostile ? hostileText("Gain") : "Gain";
        auto gain = ParameterTree::createParameter("gain", gainName, 0, -60.0f, 6.0f, ParameterUnit::decibels,
                                                   hostile ? hostileText("dB") : "dB", readWrite, std::nullopt,
                                                   std::nullopt);
        // Twice the same text: the value that reads back as another fails its round trip, which
        // the report quotes.
        const std::vector<std::string> colours =
            hostile ? std::vector<std::string>{"Clean", hostileText("Warm"), hostileText("Warm")}
                    : std::vector<std::string>{"Clean", "Warm", "Bright"};
        auto colour = ParameterTree::createParameter("colour", hostile ? hostileText("Colour") : "Colour", 1, 0.0f,
                                                     2.0f, ParameterUnit::indexed, "", readWrite, colours,
                                                     std::nullopt);
        if (fault == Fault::absurdLimits) {
            // Far from 0, adding 1 to a float changes nothing: a validator counting by it never ends.
            colour = ParameterTree::createParameter("colour", "Colour", 1, 1e8f, 1e8f + 8.0f, ParameterUnit::indexed,
                                                    "", readWrite, std::nullopt, std::nullopt);
        }
        gain->setValue(0.0f);
        auto tree = ParameterTree::createTree({gain, colour});
        tree->setImplementorValueObserver([this](Parameter& parameter, AUValue value) {
            if (parameter.address() == 0)
                gain_.store(std::pow(10.0f, value / 20.0f), std::memory_order_relaxed);
        });
        setParameterTree(std::move(tree));
    }

    AudioBusArray& inputBusses() override { return inputs_; }
    AudioBusArray& outputBusses() override { return outputs_; }

    double latency() const override { return fault == Fault::wrongLatency ? 0.01 : 0.0; }

    std::optional<SampleRateRange> supportedSampleRates() const override
    {
        if (fault == Fault::narrowRates)
            return SampleRateRange{lowestRate, 48000.0};
        return std::nullopt;
    }

    FrameCount maximumFramesToRender() const override
    {
        return fault == Fault::absurdLimits ? std::numeric_limits<FrameCount>::max() : AudioUnit::maximumFramesToRender();
    }

    InternalRenderBlock internalRenderBlock() override
    {
        return [this](RenderActionFlags& flags, const AudioTimeStamp& timestamp, FrameCount frames, std::int64_t,
                      AudioBufferList* output, const RenderEvent*, PullInputBlock pull) {
            return render(flags, timestamp, frames, output, pull);
        };
    }

protected:
    void doAllocateRenderResources() override
    {
        atLowestRate_ = fault == Fault::narrowRates && outputs_[0].format().sampleRate() == lowestRate;
    }

private:
    static constexpr double lowestRate = 8000.0;

    // Render thread.
    Status render(RenderActionFlags& flags, const AudioTimeStamp& timestamp, FrameCount frames,
                  AudioBufferList* output, PullInputBlock pull)
    {
        if (fault != Fault::ignoresFrameLimit && frames > maximumFramesToRender())
            return status::tooManyFramesToProcess;
        if (!pull)
            return status::noConnection;
        std::array<AudioBuffer, channels> buffers{};
        for (AudioBuffer& buffer : buffers)
            buffer = {1, frames * std::uint32_t(sizeof(float)), nullptr};
        AudioBufferList input{channels, buffers.data()};
        if (const Status status = pull(flags, timestamp, frames, 0, &input))
            return status;
        if (!output || output->numberBuffers < channels)
            return status::invalidProperty;
        const bool bypass = shouldBypassEffect();
        const float gain = bypass ? 1.0f : gain_.load(std::memory_order_relaxed);
        for (std::uint32_t channel = 0; channel < channels; ++channel) {
            const float* in = input.buffers[channel].data;
            float* out = output->buffers[channel].data;
            if (!in || !out)
                return status::invalidProperty;
            float& echo = echo_[channel];
            for (FrameCount i = 0; i < frames; ++i) {
                const bool poisoned =
                    ((fault == Fault::nan || fault == Fault::forgesPass || fault == Fault::hostileTexts)
                     && in[i] != 0.0f)
                    || atLowestRate_;
                out[i] = poisoned ? std::numeric_limits<float>::quiet_NaN() : in[i] * gain;
                if (fault == Fault::denormalTail && !bypass) {
                    echo = in[i] + 0.5f * echo;
                    out[i] += echo;
                }
            }
        }
        return status::ok;
    }

    AudioBusArray inputs_;
    AudioBusArray outputs_;
    std::atomic<float> gain_{1.0f};
    std::array<float, channels> echo_{}; // render thread only
    bool atLowestRate_ = false;          // set while the render thread is shut out
};

class TestPrincipal final : public ViewController {
public:
    TestPrincipal() : madeOnMainThread_(foundation::mainQueue::isMainThread()) {}

    std::shared_ptr<AudioUnit> createAudioUnit(const ComponentDescription& description) override
    {
        if (fault == Fault::throwsOnCreate)
            throw Error("the test component refuses to create its unit");
        std::shared_ptr<AudioUnit> unit;
        auto make = [&] { unit = std::make_shared<GainUnit>(description, madeOnMainThread_); };
        if (fault == Fault::mainThreadFactory)
            foundation::mainQueue::sync(make);
        else
            make();
        return unit;
    }

    std::optional<ResourceCheck> checkResources() override
    {
        if (fault != Fault::hostileTexts)
            return std::nullopt;
        return ResourceCheck{"Test.bundle: 1 font", {hostileText("Fonts/Test.ttf") + " is missing"}};
    }

private:
    const bool madeOnMainThread_;
};

} // namespace
} // namespace au::test

au::ViewController* auExtensionCreatePrincipal()
{
    return new au::test::TestPrincipal;
}
