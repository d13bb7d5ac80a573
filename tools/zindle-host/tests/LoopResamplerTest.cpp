#include "SoundFiles.h"
#include "TempDirectory.h"

#include "tools/zindle-host/AudioDataReader.h"
#include "tools/zindle-host/AudioFile.h"
#include "tools/zindle-host/AudioFileReader.h"
#include "tools/zindle-host/HostError.h"
#include "tools/zindle-host/LoopResampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace zindlehost {
namespace {

// A loop of whole cycles of a sine (so it repeats without a seam) at rate.
AudioData sineLoop(double rate, std::size_t frames, double cycles, std::size_t channels = 1)
{
    AudioData audio{rate, {}};
    for (std::size_t c = 0; c < channels; ++c) {
        std::vector<float> x(frames);
        for (std::size_t i = 0; i < frames; ++i)
            x[i] = static_cast<float>(
                0.5 * std::sin(2.0 * std::numbers::pi * cycles * static_cast<double>(i) / frames + c));
        audio.channels.push_back(std::move(x));
    }
    return audio;
}

TEST(LoopResampler, AtItsOwnRateTheLoopRepeatsFromItsStart)
{
    const AudioData loop{22050, {{1, 2, 3}, {4, 5, 6}}};
    const struct {
        std::size_t frames;
        std::vector<std::vector<float>> expected;
    } cases[] = {
        {7, {{1, 2, 3, 1, 2, 3, 1}, {4, 5, 6, 4, 5, 6, 4}}},
        {3, {{1, 2, 3}, {4, 5, 6}}},
        {2, {{1, 2}, {4, 5}}},
        {0, {{}, {}}},
    };
    for (const auto& c : cases) {
        const AudioData looped = repeatAtRate(loop, 22050, c.frames, "carrier");
        EXPECT_EQ(looped.sampleRate, 22050);
        EXPECT_EQ(looped.channels, c.expected) << c.frames;
    }
}

// Read a block at a time, in any sizes, the repetition is the same to the last bit as read in
// one go: nothing of the converter's state or the loop's position is lost between reads.
TEST(LoopResampler, ReadInPiecesOfAnySizeTheRepetitionIsTheSame)
{
    const struct {
        double from;
        double to;
        std::size_t frames;
        std::size_t channels;
    } cases[] = {
        {22050, 22050, 1000, 2}, // only looped
        {44100, 22050, 3000, 1}, // downsampled, the lead-in longer than the loop
        {11025, 16000, 6615, 2}, // upsampled by an odd ratio
    };
    const std::size_t pieces[] = {1, 7, 512, 4095, 4096, 4097, 300, 9000};
    for (const auto& c : cases) {
        const AudioData loop = sineLoop(c.from, c.frames, 3, c.channels);
        std::size_t total = 0;
        for (const std::size_t piece : pieces)
            total += piece;
        const AudioData whole = repeatAtRate(loop, c.to, total, "carrier");

        AudioDataReader reader(loop);
        LoopResampler resampler(reader, loop.frames(), c.to, "carrier");
        AudioData read{c.to, std::vector<std::vector<float>>(c.channels, std::vector<float>(total))};
        std::size_t done = 0;
        for (const std::size_t piece : pieces) {
            std::vector<float*> at;
            for (auto& channel : read.channels)
                at.push_back(channel.data() + done);
            resampler.read(at.data(), piece);
            done += piece;
        }
        EXPECT_EQ(read.channels, whole.channels) << c.from << " -> " << c.to;
    }
}

// A loop read from its file, around its seam and from a lead-in before its start, gives what
// the same loop in memory gives, bit for bit: seeks in a file that seeks exactly, reading again
// from the start in a compressed one.
TEST(LoopResampler, AFileLoopsAsItsSamplesInMemoryDo)
{
    test::TempDirectory directory;
    const AudioData loop = sineLoop(22050, 3001, 5, 2);
    const struct {
        const char* name;
        int format;
    } formats[] = {
        {"loop.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
        {"loop.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
    };
    for (const auto& format : formats) {
        const auto path = directory / format.name;
        test::writeSoundFile(path, loop, format.format);
        const AudioData inMemory = readAudioFile(path, "carrier file", 2);
        for (const double rate : {22050.0, 44100.0, 16000.0}) {
            const std::size_t frames = 5 * inMemory.frames() + 333;
            AudioFileReader file(path, "carrier file", 2);
            LoopResampler resampler(file, inMemory.frames(), rate, "carrier");
            AudioData read{rate, std::vector<std::vector<float>>(2, std::vector<float>(frames))};
            resampler.read(channelPointers(read).data(), frames);
            EXPECT_EQ(read.channels, repeatAtRate(inMemory, rate, frames, "carrier").channels)
                << format.name << " at " << rate << " Hz";
        }
    }
}

// The resampled loop, looped again, is the same sine at the new rate everywhere, the seams
// included: a resampler that saw silence beyond the loop's ends would ring at every seam.
TEST(LoopResampler, ResampledLoopsStaySeamless)
{
    const struct {
        double from;
        double to;
        std::size_t frames;
        double cycles;
        std::size_t channels;
    } cases[] = {
        {22050, 44100, 2205, 50, 1},  // 500 Hz, upsampled by 2
        {44100, 48000, 4410, 30, 2},  // 300 Hz, an odd ratio, stereo
        {48000, 22050, 9600, 100, 1}, // 500 Hz, downsampled
    };
    for (const auto& c : cases) {
        const AudioData loop = sineLoop(c.from, c.frames, c.cycles, c.channels);
        const AudioData resampled = resampleLoop(loop, c.to, "carrier");
        const auto expectedFrames = static_cast<std::size_t>(std::llround(c.frames * c.to / c.from));
        ASSERT_EQ(resampled.frames(), expectedFrames);
        ASSERT_EQ(resampled.channelCount(), c.channels);
        EXPECT_EQ(resampled.sampleRate, c.to);

        const AudioData carrier = repeatAtRate(loop, c.to, 3 * expectedFrames + 17, "carrier");
        ASSERT_EQ(carrier.frames(), 3 * expectedFrames + 17);
        double worst = 0.0;
        for (std::size_t ch = 0; ch < c.channels; ++ch) {
            for (std::size_t i = 0; i < carrier.frames(); ++i) {
                const double phase = 2.0 * std::numbers::pi * c.cycles * static_cast<double>(i % expectedFrames)
                                     / static_cast<double>(expectedFrames);
                worst = std::max(worst, std::fabs(carrier.channels[ch][i] - 0.5 * std::sin(phase + ch)));
            }
        }
        EXPECT_LT(worst, 2e-3) << c.from << " -> " << c.to;
    }
}

// 1000 frames at 44100 Hz are 1088.435 frames at 48000 Hz: a loop cut to whole frames would
// jump at every seam and drift from the signal it stands for, most at high frequencies.
TEST(LoopResampler, APeriodOfNoWholeFramesNeitherJumpsNorDrifts)
{
    for (const double cycles : {7.0, 70.0}) { // 309 Hz and 3087 Hz
        const AudioData loop = sineLoop(44100, 1000, cycles);
        const AudioData carrier = repeatAtRate(loop, 48000, 20000, "carrier"); // 18 periods
        ASSERT_EQ(carrier.frames(), 20000u);
        EXPECT_EQ(carrier.sampleRate, 48000);
        double worst = 0.0;
        for (std::size_t i = 0; i < carrier.frames(); ++i) {
            const double loopsDone = static_cast<double>(i) * 44100.0 / 48000.0 / 1000.0;
            const double expected = 0.5 * std::sin(2.0 * std::numbers::pi * cycles * loopsDone);
            worst = std::max(worst, std::fabs(carrier.channels[0][i] - expected));
        }
        EXPECT_LT(worst, 2e-3) << cycles << " cycles a loop";
    }
}

TEST(LoopResampler, ALoopShorterThanTheFilterStillResamples)
{
    const AudioData loop = sineLoop(22050, 10, 1);
    const AudioData resampled = resampleLoop(loop, 44100, "carrier");
    ASSERT_EQ(resampled.frames(), 20u);
    for (std::size_t i = 0; i < 20; ++i)
        EXPECT_NEAR(resampled.channels[0][i], 0.5 * std::sin(2.0 * std::numbers::pi * i / 20.0), 2e-3) << i;
}

// A loop whose length its reader finds (a file played as it is read) is the same repetition,
// but for its very start, where the converter had nothing before it: from the first seam on,
// seams and all, it is the loop whose length was known, to within rounding; and what rewind
// gives again is what came first.
TEST(LoopResampler, ALoopOfNoKnownLengthIsTheSameLoopButForItsColdStart)
{
    const struct {
        double from;
        double to;
        std::size_t frames;
    } cases[] = {{11025, 11025, 500}, {11025, 22050, 500}, {44100, 16000, 4410}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " Hz to " + std::to_string(c.to) + " Hz");
        const AudioData loop = sineLoop(c.from, c.frames, 7.0);
        const auto period = static_cast<std::size_t>(c.frames * c.to / c.from); // whole here
        const std::size_t total = 5 * period;
        const AudioData known = repeatAtRate(loop, c.to, total, "carrier");
        AudioDataReader reader(loop);
        LoopResampler unknown(reader, std::nullopt, c.to, "carrier");
        std::vector<float> played(total);
        float* channels[] = {played.data()};
        unknown.read(channels, total);
        for (std::size_t i = c.from == c.to ? 0 : period; i < total; ++i)
            ASSERT_NEAR(played[i], known.channels[0][i], 1e-5) << "frame " << i;

        unknown.rewind();
        std::vector<float> again(total);
        float* againChannels[] = {again.data()};
        unknown.read(againChannels, total);
        EXPECT_EQ(again, played);
    }
}

TEST(LoopResampler, RatesBeyondTheResamplersReachAreRefused)
{
    const AudioData loop = sineLoop(1000, 100, 1);
    const struct {
        double from;
        double to;
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {1000, 384000, [&] { resampleLoop(loop, 384000, "voice"); },
         "cannot resample the voice from 1000 Hz to 384000 Hz"},
        {1000, 256001, [&] { AudioDataReader reader(loop); LoopResampler(reader, 100, 256001, "carrier"); },
         "cannot resample the carrier from 1000 Hz to 256001 Hz"},
        {768000, 2999, [] { checkResampling(768000, 2999, "carrier"); },
         "cannot resample the carrier from 768000 Hz to 2999 Hz"},
        {0.4, 22050, [] { checkResampling(0.4, 22050, "carrier"); }, "cannot resample the carrier from 0 Hz to 22050 Hz"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.from << " -> " << c.to;
        } catch (const HostError& error) {
            EXPECT_EQ(error.code(), ExitCode::inputFile);
            EXPECT_EQ(error.what(), c.message);
        }
    }
    EXPECT_NO_THROW(checkResampling(1000, 256000, "carrier")) << "the ratio at the reach itself";
    EXPECT_NO_THROW(checkResampling(768000, 3000, "carrier"));
}

} // namespace
} // namespace zindlehost
