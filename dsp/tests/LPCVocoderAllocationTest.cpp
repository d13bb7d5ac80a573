#include "dsp/LPCVocoderProcessor.h"

#include "dsp/tests/TestSignals.h"

#include "testing/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace dsp {
namespace {

TEST(LPCVocoderAllocation, PreparedProcessingAllocatesNothingFromTheFirstBlock)
{
    constexpr float rate = 48000.0f;
    constexpr int longest = 2048;
    const int total = 20 * longest;
    const auto carrier = test::sawtooth(total, 110.0, rate);
    const auto voice = test::resonantPulseVoice(total, 140.0, rate, {700.0, 1800.0});
    std::vector<float> v(total), out(total);
    // Block lengths vary as event-split render segments do.
    const int lengths[] = {longest, 512, 1, 333, 64, 1024, 17, 2000};

    for (bool crush : {false, true}) {
        // Prepared for the longest block, the vocoder needs no warm-up: counting starts before
        // its first block.
        LPCVocoderProcessor vocoder(rate, longest);
        vocoder.setQuality(48.0f);
        vocoder.setOutputGain(0.0f);
        vocoder.setVoiceInGain(0.0f);
        vocoder.setSynthInGain(0.0f);
        vocoder.setVoiceMode(2);
        vocoder.setFormantShift(300.0f);
        vocoder.setCompressorSettings(0.2f, -14.0f, 0.4f, 50.0f);
        vocoder.setCompressEnabled(true);
        vocoder.setLowPassFilter(true);

        auto runOnce = [&] {
            v = voice; // the same size: the copy reuses the storage
            int start = 0;
            for (int i = 0; start + longest <= total; ++i) {
                const int n = lengths[i % std::size(lengths)];
                vocoder.process(carrier.data() + start, v.data() + start, out.data() + start, out.data() + start, n);
                start += n;
            }
        };
        const testing_support::AllocationCounter allocations;
        vocoder.setDownsampleTo31Khz(crush);
        vocoder.set16Bit(crush);
        runOnce();
        vocoder.setVoiceFreeze(true);
        runOnce();
        vocoder.setVoiceFreeze(false);
        runOnce();
        // Switching crush hands the stream to the other rate's shifter, prepared with the rest.
        vocoder.setDownsampleTo31Khz(!crush);
        vocoder.set16Bit(!crush);
        runOnce();
        vocoder.setDownsampleTo31Khz(crush);
        vocoder.set16Bit(crush);
        // A gain far outside its range poisons every block, which then restarts the signal state.
        vocoder.setVoiceInGain(1000.0f);
        runOnce();
        vocoder.setVoiceInGain(0.0f);
        runOnce();
        EXPECT_EQ(allocations.count(), 0) << "crush " << crush;
    }
}

TEST(LPCVocoderAllocation, UnpreparedProcessingGrowsOnlyForLongerBlocks)
{
    // A caller that never prepares gets the vocoder as before: its buffers grow to the longest
    // block met, and then nothing allocates. One block of the longest length is the warm-up
    // here, since growing is what is left to show.
    constexpr float rate = 44100.0f;
    constexpr int longest = 1024;
    const auto carrier = test::sawtooth(4 * longest, 110.0, rate);
    auto voice = test::resonantPulseVoice(4 * longest, 140.0, rate, {700.0, 1800.0});
    std::vector<float> out(4 * longest);
    LPCVocoderProcessor vocoder(rate);
    vocoder.setFormantShift(300.0f);
    vocoder.setCompressEnabled(true);
    EXPECT_EQ(vocoder.largestBlock(), 0);
    vocoder.process(carrier.data(), voice.data(), out.data(), out.data(), longest);

    const testing_support::AllocationCounter allocations;
    for (int start = longest; start + 333 <= 4 * longest; start += 333)
        vocoder.process(carrier.data() + start, voice.data() + start, out.data() + start, out.data() + start, 333);
    EXPECT_EQ(allocations.count(), 0);
}

} // namespace
} // namespace dsp
