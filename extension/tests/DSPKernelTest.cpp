/*
 * Exercises DSPKernel, which keeps a render-side Parameters set, a per-address mirror of raw
 * values and an optional vocoder. setParameter with true applies a value at once, to Parameters
 * and any vocoder, and raises its bit in the changed mask; with false it updates only the mirror
 * and holds the value until applyPendingParameters. initialize builds the vocoder and meter state
 * from every stored value, releaseVocoder drops them but keeps the parameters, and process copies
 * inputs straight through with no vocoder or in bypass.
 */
#include "extension/DSPKernel.h"

#include "dsp/AudioUtils.h"
#include "dsp/LPCVocoderProcessor.h"
#include "dsp/VoiceProcessor.h"
#include "dsp/tests/TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace zindle {
namespace {

constexpr double rate = 44100.0;
using A = ParameterAddress;

void initialize(DSPKernel& kernel, double sampleRate = rate)
{
    // The 0.8 and 0.0 and the last four values are the wet mix, dry mix and compressor settings
    // OneOutputGetsTheVocoderOnItsOwn gives its stand-alone vocoder, whose output must match the
    // kernel's.
    kernel.initialize(false, sampleRate, kernel.maxFramesToRender(), 0.8f, 0.0f, 0.2f, -14.0f, 0.4f, 50.0f);
}

/// Two inputs (voice, carrier) and two outputs of one segment.
struct Segment {
    // Voice and carrier are filled with constant levels, outputs start at zero; run takes the
    // frame count from voice, so all four buffers must keep one length when a test replaces one.
    explicit Segment(std::uint32_t frames, float voiceLevel = 0.5f, float carrierLevel = 0.5f)
        : voice(frames, voiceLevel), carrier(frames, carrierLevel), left(frames), right(frames)
    {
    }
    void run(DSPKernel& kernel)
    {
        float* inputs[2] = {voice.data(), carrier.data()};
        float* outputs[2] = {left.data(), right.data()};
        kernel.process(inputs, 2, outputs, 2, static_cast<std::uint32_t>(voice.size()));
    }
    std::vector<float> voice, carrier, left, right;
};

TEST(DSPKernel, RenderEventsTakeEffectAtOnceAndRaiseTheirChangedBit)
{
    struct Case {
        std::uint64_t address;
        float value;
        std::function<bool(const DSPKernel::Parameters&)> fieldHolds;
    };
    using P = DSPKernel::Parameters;
    // voiceMode is truncated toward zero (2.9 to 2, -2.9 to -2), NaN gives 0 and 1e20 saturates at
    // 2147483520, INT32_MAX - 127, the largest float below 2^31. Switches read true above one
    // half: 0.51 and 0.6 turn one on, 0.5 leaves crush off.
    const Case cases[] = {
        {A::quality, 20.0f, [](const P& p) { return p.quality == 20.0f; }},
        {A::whiteNoiseLevel, -12.0f, [](const P& p) { return p.whiteNoiseLevel == -12.0f; }},
        {A::whiteNoiseThreshold, 0.7f, [](const P& p) { return p.whiteNoiseThreshold == 0.7f; }},
        {A::highPassFilter, 0.51f, [](const P& p) { return p.highPassFilter; }},
        {A::outputGain, -6.0f, [](const P& p) { return p.outputGain == -6.0f; }},
        {A::voiceInputGain, 3.0f, [](const P& p) { return p.voiceInputGain == 3.0f; }},
        {A::synthInputGain, -9.0f, [](const P& p) { return p.synthInputGain == -9.0f; }},
        {A::voiceMode, 2.9f, [](const P& p) { return p.voiceMode == 2; }},
        {A::voiceMode, -2.9f, [](const P& p) { return p.voiceMode == -2; }},
        {A::voiceMode, std::numeric_limits<float>::quiet_NaN(), [](const P& p) { return p.voiceMode == 0; }},
        {A::voiceMode, 1e20f, [](const P& p) { return p.voiceMode == std::numeric_limits<std::int32_t>::max() - 127; }},
        {A::formantShift, 300.0f, [](const P& p) { return p.formantShift == 300.0f; }},
        {A::lowPassFilter, 1.0f, [](const P& p) { return p.lowPassFilter; }},
        {A::crush, 1.0f, [](const P& p) { return p.crush; }},
        {A::crush, 0.5f, [](const P& p) { return !p.crush; }},
        {A::compress, 1.0f, [](const P& p) { return p.compress; }},
        {A::freeze, 0.6f, [](const P& p) { return p.freeze; }},
        {A::mainMode, 0.0f, [](const P& p) { return p.quality == 0.0f && !p.crush; }},
        {A::retroMode, 1.0f, [](const P& p) { return p.quality == 0.0f && !p.crush; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "address " << c.address << " value " << c.value);
        // Each case runs with and without a vocoder: the field must hold the converted value, the
        // mirror the raw float (NaN included, hence isnan), and the mask exactly that address's
        // bit.
        for (bool withVocoder : {false, true}) {
            DSPKernel kernel;
            if (withVocoder)
                initialize(kernel);
            kernel.setParameter(c.address, c.value, true);
            EXPECT_TRUE(c.fieldHolds(kernel.parameters()));
            const float mirrored = kernel.parameterValue(c.address);
            EXPECT_TRUE(mirrored == c.value || (std::isnan(mirrored) && std::isnan(c.value))) << "the raw value";
            EXPECT_EQ(kernel.takeChangedMask(), 1u << c.address);
            EXPECT_EQ(kernel.takeChangedMask(), 0u) << "taking clears the mask";
        }
    }
}

// The vocoder's gain is expected at -14 dB for an outputGain of -6, 8 dB lower, and formantShift
// 300 at 3 semitones, 100 per semitone.
TEST(DSPKernel, RenderEventsReachTheVocoder)
{
    DSPKernel kernel;
    initialize(kernel);
    kernel.setParameter(A::quality, 20.0f, true);
    kernel.setParameter(A::outputGain, -6.0f, true);
    kernel.setParameter(A::formantShift, 300.0f, true);
    const dsp::LPCVocoderProcessor& vocoder = *kernel.vocoder();
    EXPECT_EQ(vocoder.lpcOrder(), 20);
    EXPECT_FLOAT_EQ(vocoder.outputGain(), dsp::AudioUtils::decibelToScale(-14.0f));
    EXPECT_FLOAT_EQ(vocoder.formantShifter().semitoneShift(), 3.0f);
    EXPECT_GT(vocoder.carrierDelay(), 0u);
}

TEST(DSPKernel, CrushDrivesTheReducedRateAndOffAtOneHalf)
{
    // The ASSERT_NE makes sure the two rates give different block sizes, or the checks below could
    // pass with crush doing nothing.
    const auto blockAt = [](float sampleRate) { return dsp::VoiceProcessor(sampleRate).engine().stft().blockSamples(); };
    ASSERT_NE(blockAt(44100.0f), blockAt(31250.0f));

    DSPKernel kernel;
    initialize(kernel);
    const auto shifterBlock = [&] { return kernel.vocoder()->formantShifter().engine().stft().blockSamples(); };
    EXPECT_EQ(shifterBlock(), blockAt(44100.0f));
    // Crush on runs the formant shifter at 31250 Hz; at 0.5 it counts as off and the host-rate
    // block returns.
    kernel.setParameter(A::crush, 1.0f, true);
    EXPECT_EQ(shifterBlock(), blockAt(31250.0f));
    kernel.setParameter(A::crush, 0.5f, true);
    EXPECT_EQ(shifterBlock(), blockAt(44100.0f));
}

TEST(DSPKernel, ValuesFromOtherThreadsWaitForTheRenderThread)
{
    DSPKernel kernel;
    initialize(kernel);
    kernel.setParameter(A::quality, 48.0f, true);
    // Clears the bit the render-path quality change raised, so the final mask check sees only what
    // the pending path added.
    kernel.takeChangedMask();
    kernel.setParameter(A::quality, 12.0f, false);
    kernel.setParameter(A::crush, 1.0f, false);

    EXPECT_EQ(kernel.parameterValue(A::quality), 12.0f) << "the mirror has it at once";
    EXPECT_EQ(kernel.parameters().quality, 48.0f) << "the render side does not, yet";
    EXPECT_EQ(kernel.vocoder()->lpcOrder(), 48);

    kernel.applyPendingParameters();
    EXPECT_EQ(kernel.parameters().quality, 12.0f);
    EXPECT_TRUE(kernel.parameters().crush);
    EXPECT_EQ(kernel.vocoder()->lpcOrder(), 12);
    EXPECT_EQ(kernel.takeChangedMask(), 0u) << "only render events are reported to the user interface";

    kernel.setParameter(A::quality, 30.0f, false);
    kernel.setParameter(A::quality, 31.0f, false);
    kernel.applyPendingParameters();
    EXPECT_EQ(kernel.vocoder()->lpcOrder(), 31) << "the last value wins";
}

// The carrier waits for the shifted voice in its delay line, at the host rate: as long whether
// the shift went in before crush or after it, applied at once or pending.
TEST(DSPKernel, TheCarrierWaitsAsLongWhicheverOrderShiftAndCrushComeIn)
{
    // A fresh kernel per order; the closing apply brings both paths to the same state before the
    // carrier delay is read.
    const auto delayAfter = [](std::initializer_list<std::uint64_t> order, bool notify) {
        DSPKernel kernel;
        initialize(kernel);
        for (std::uint64_t address : order)
            kernel.setParameter(address, address == A::crush ? 1.0f : 300.0f, notify);
        kernel.applyPendingParameters();
        return kernel.vocoder()->carrierDelay();
    };
    // The expected delay is the voice processor's at the host rate, not at 31250 Hz, though crush
    // is on in every run.
    const auto shifterDelay = static_cast<std::uint32_t>(dsp::VoiceProcessor::delayAt(static_cast<float>(rate)));
    for (const bool notify : {true, false}) {
        EXPECT_EQ(delayAfter({A::formantShift, A::crush}, notify), shifterDelay) << notify;
        EXPECT_EQ(delayAfter({A::crush, A::formantShift}, notify), shifterDelay) << notify;
    }
}

TEST(DSPKernel, AddressesAbove14ChangeNothing)
{
    DSPKernel kernel;
    initialize(kernel);
    // 31 is the highest bit of a 32-bit mask, 32 a shift past it and ~0 the largest address; both
    // paths must ignore each.
    for (std::uint64_t address : {std::uint64_t(15), std::uint64_t(31), std::uint64_t(32), ~std::uint64_t(0)}) {
        kernel.setParameter(address, 1.0f, true);
        kernel.setParameter(address, 1.0f, false);
        EXPECT_EQ(kernel.parameterValue(address), 0.0f);
    }
    EXPECT_EQ(kernel.takeChangedMask(), 0u);
    kernel.applyPendingParameters();
    // A fresh kernel's mirror reads 0 everywhere, so a stray write from the addresses above would
    // show here.
    for (std::uint64_t address = 0; address < DSPKernel::parameterCount; ++address)
        EXPECT_EQ(kernel.parameterValue(address), 0.0f);
}

TEST(DSPKernel, InitializeHandsEveryStoredValueToTheNewVocoder)
{
    DSPKernel kernel;
    kernel.setParameter(A::quality, 24.0f, false);     // pending, never applied by a render call
    kernel.setParameter(A::outputGain, -3.0f, true);   // applied without a vocoder
    kernel.setParameter(A::formantShift, -500.0f, false);
    EXPECT_EQ(kernel.vocoder(), nullptr);

    // Initialising takes in the pending quality as well as the applied values: -3 dB gives a
    // vocoder gain of -11 dB and -500 a shift of -5 semitones.
    initialize(kernel, 48000.0);
    const dsp::LPCVocoderProcessor& vocoder = *kernel.vocoder();
    EXPECT_EQ(kernel.sampleRate(), 48000.0);
    EXPECT_EQ(vocoder.sampleRate(), 48000.0f);
    EXPECT_EQ(vocoder.lpcOrder(), 24);
    EXPECT_FLOAT_EQ(vocoder.outputGain(), dsp::AudioUtils::decibelToScale(-11.0f));
    EXPECT_FLOAT_EQ(vocoder.formantShifter().semitoneShift(), -5.0f);
    ASSERT_TRUE(kernel.meters().has_value());
    EXPECT_FLOAT_EQ(kernel.meters()->decay, 0.9f);

    // The pending quality has been folded into Parameters, so a second initialize gives order 24
    // again.
    kernel.releaseVocoder();
    EXPECT_EQ(kernel.vocoder(), nullptr);
    EXPECT_EQ(kernel.parameters().quality, 24.0f) << "parameters outlive the vocoder";
    initialize(kernel);
    EXPECT_EQ(kernel.vocoder()->lpcOrder(), 24);
}

TEST(DSPKernel, CopiesInputsWithoutVocoderOrInBypass)
{
    enum class State { neverInitialized, released, bypassed };
    // Seven 512-frame segments make 3584 frames, past the 3200-frame meter period, so a metering
    // path would have raised the ready flag.
    for (State state : {State::neverInitialized, State::released, State::bypassed}) {
        SCOPED_TRACE(static_cast<int>(state));
        DSPKernel kernel;
        if (state != State::neverInitialized)
            initialize(kernel);
        if (state == State::released)
            kernel.releaseVocoder();
        kernel.setBypass(state == State::bypassed);

        Segment segment(512);
        segment.voice = dsp::test::sine(512, 440.0, rate);
        segment.carrier = dsp::test::sawtooth(512, 110.0, rate);
        for (int i = 0; i < 7; ++i)
            segment.run(kernel);
        EXPECT_EQ(segment.left, segment.voice);
        EXPECT_EQ(segment.right, segment.carrier);
        EXPECT_FALSE(kernel.takeMetersReady()) << "copying does not meter";
    }
}

TEST(DSPKernel, OneOutputGetsTheVocoderOnItsOwn)
{
    DSPKernel kernel;
    kernel.setParameter(A::quality, 48.0f, true);
    kernel.setParameter(A::formantShift, 300.0f, true);
    kernel.setParameter(A::whiteNoiseLevel, -20.0f, true);
    kernel.setParameter(A::voiceInputGain, 3.0f, true);
    initialize(kernel);

    // The vocoder on its own, set up as the kernel is, with two outputs of its own.
    dsp::LPCVocoderProcessor vocoder(static_cast<float>(rate));
    // Set as the kernel is expected to set it from the four values above and initialize's
    // arguments, with every other switch off and gain 0.
    vocoder.setQuality(48.0f);
    vocoder.setWhiteNoiseLevel(-20.0f);
    vocoder.setWhiteNoiseThreshold(0.0f);
    vocoder.setOutputGain(0.0f);
    vocoder.setVoiceInGain(3.0f);
    vocoder.setSynthInGain(0.0f);
    vocoder.setVoiceMode(0);
    vocoder.setFormantShift(300.0f);
    vocoder.setHighPassFilter(false);
    vocoder.setLowPassFilter(false);
    vocoder.setVoiceFreeze(false);
    vocoder.setDownsampleTo31Khz(false);
    vocoder.set16Bit(false);
    vocoder.setCompressEnabled(false);
    vocoder.setVoiceOnlyOutput(false);
    vocoder.setWetMix(0.8f);
    vocoder.setDryMix(0.0f);
    vocoder.setCompressorSettings(0.2f, -14.0f, 0.4f, 50.0f);

    const auto voice = dsp::test::resonantPulseVoice(4096, 140.0, rate, {700.0, 1800.0});
    const auto carrier = dsp::test::sawtooth(4096, 110.0, rate);
    std::vector<float> kernelOut(512), left(512), right(512);
    float level = 0.0f;
    for (std::size_t start = 0; start < voice.size(); start += 512) {
        std::vector<float> kernelVoice(voice.begin() + start, voice.begin() + start + 512);
        std::vector<float> kernelCarrier(carrier.begin() + start, carrier.begin() + start + 512);
        // Each side gets its own copy of the voice, both taking it through a non-const pointer;
        // the vocoder takes the carrier first.
        std::vector<float> ownVoice = kernelVoice;
        float* inputs[2] = {kernelVoice.data(), kernelCarrier.data()};
        float* outputs[1] = {kernelOut.data()};
        kernel.process(inputs, 2, outputs, 1, 512);
        vocoder.process(carrier.data() + start, ownVoice.data(), left.data(), right.data(), 512);
        // Exact float equality: the kernel's single output must be the vocoder's left channel, and
        // left must equal right.
        ASSERT_EQ(kernelOut, left) << "segment at " << start;
        ASSERT_EQ(left, right);
        for (float x : kernelOut)
            level = std::max(level, std::fabs(x));
    }
    EXPECT_GT(level, 1e-3f) << "the comparison is between real output, not silence";
}

TEST(DSPKernel, MetersPublishDecibelsEvery3200Frames)
{
    struct Case {
        float level;
        float expectedDb;
    };
    // Readings are 20·log10 of the constant level with a floor at -60 dB: 2.0 gives 6.0206, while
    // 1e-5 (-100 dB) and 1e-6 (-120 dB) both read -60.
    const Case cases[] = {{1e-5f, -60.0f}, {1e-6f, -60.0f}, {1.0f, 0.0f}, {2.0f, 6.0206f}, {0.1f, -20.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        DSPKernel kernel;
        initialize(kernel);
        Segment segment(512, c.level, c.level);
        for (int i = 0; i < 6; ++i) {
            segment.run(kernel);
            ASSERT_FALSE(kernel.takeMetersReady()) << "after " << (i + 1) * 512 << " frames";
        }
        segment.run(kernel); // 3584 frames
        ASSERT_TRUE(kernel.takeMetersReady());
        const auto db = kernel.meterDb();
        EXPECT_NEAR(db[DSPKernel::synthInputMeter], c.expectedDb, 1e-3);
        EXPECT_NEAR(db[DSPKernel::voiceInputMeter], c.expectedDb, 1e-3);
        EXPECT_FALSE(kernel.takeMetersReady()) << "taking clears the flag";

        // The counter restarted from 0: seven more segments to the next reading.
        for (int i = 0; i < 6; ++i)
            segment.run(kernel);
        EXPECT_FALSE(kernel.takeMetersReady());
        segment.run(kernel);
        EXPECT_TRUE(kernel.takeMetersReady());
    }
}

TEST(DSPKernel, MetersScaleByTheInputGainsInForce)
{
    DSPKernel kernel;
    kernel.setParameter(A::voiceInputGain, -20.0f, false); // before the first allocation
    initialize(kernel);
    // One 3200-frame call fills a meter period; with both inputs at 1.0 each meter reads just the
    // input gain in force.
    Segment segment(3200, 1.0f, 1.0f);
    segment.run(kernel);
    ASSERT_TRUE(kernel.takeMetersReady());
    EXPECT_NEAR(kernel.meterDb()[DSPKernel::voiceInputMeter], -20.0f, 1e-3);
    EXPECT_NEAR(kernel.meterDb()[DSPKernel::synthInputMeter], 0.0f, 1e-3);

    // The synth gain arrives through the render path before the meter state is rebuilt; both gains
    // must scale the new meters.
    kernel.setParameter(A::synthInputGain, 6.0f, true);
    kernel.releaseVocoder();
    initialize(kernel); // a new meter state keeps the gains
    segment.run(kernel);
    ASSERT_TRUE(kernel.takeMetersReady());
    EXPECT_NEAR(kernel.meterDb()[DSPKernel::voiceInputMeter], -20.0f, 1e-3);
    EXPECT_NEAR(kernel.meterDb()[DSPKernel::synthInputMeter], 6.0f, 1e-3);
}

TEST(DSPKernel, AValueTheVocoderAlreadyHasDoesNotRestartIt)
{
    // Kernel b is handed crush on again between segments, as the user interface's poll does
    // after a render event; its output must not differ from kernel a's.
    DSPKernel a, b;
    for (DSPKernel* kernel : {&a, &b}) {
        initialize(*kernel);
        kernel->setParameter(A::quality, 48.0f, true);
        kernel->setParameter(A::formantShift, 300.0f, true);
        kernel->setParameter(A::highPassFilter, 1.0f, true);
        kernel->setParameter(A::lowPassFilter, 1.0f, true);
        kernel->setParameter(A::crush, 1.0f, true);
    }
    const auto voice = dsp::test::resonantPulseVoice(8192, 140.0, rate, {700.0, 1800.0});
    const auto carrier = dsp::test::sawtooth(8192, 110.0, rate);
    std::vector<float> outA(8192), outB(8192);
    for (std::size_t start = 0; start < 8192; start += 512) {
        for (auto [kernel, out] : {std::pair{&a, &outA}, std::pair{&b, &outB}}) {
            std::vector<float> v(voice.begin() + start, voice.begin() + start + 512);
            std::vector<float> c(carrier.begin() + start, carrier.begin() + start + 512);
            float* inputs[2] = {v.data(), c.data()};
            // Both channels write into one slice; the two kernels are driven alike, so the slices
            // still compare.
            float* outputs[2] = {out->data() + start, out->data() + start};
            kernel->process(inputs, 2, outputs, 2, 512);
        }
        // Only b is handed crush again, through the pending path, each segment; any restart this
        // caused would set b's output apart from a's.
        b.setParameter(A::crush, 1.0f, false);
        b.applyPendingParameters();
    }
    float level = 0.0f;
    for (float x : outA)
        level = std::max(level, std::fabs(x));
    EXPECT_GT(level, 1e-3f);
    EXPECT_EQ(outA, outB);
}

} // namespace
} // namespace zindle
