/*
 * Tests for reading and writing audio files: each test writes sound into a TempDirectory through
 * the test helpers, reads it back with readAudioFile or an AudioFileReader, and compares samples,
 * sample rates and channel counts. Failures are caught by errorOf as HostError values and checked
 * for their exit code and message. The writer tests check that an AudioFileWriter writes into a
 * temporary file beside its destination, which takes the destination's name only on commit and is
 * removed if the writer is dropped without one.
 */
#include "SoundFiles.h"
#include "TempDirectory.h"

#include "tools/zindle-host/AudioFile.h"
#include "tools/zindle-host/AudioFileReader.h"
#include "tools/zindle-host/HostError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <sys/stat.h>
#include <unistd.h>

namespace zindlehost {
namespace {

using test::TempDirectory;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The error a call throws, as the tool would print and return it.
template <typename F>
HostError errorOf(F&& call)
{
    try {
        call();
    } catch (const HostError& error) {
        return error;
    }
    // Reached only when the call did not throw: the failure is recorded without stopping the test,
    // and the returned placeholder carries ExitCode::success, so the caller's checks on the code
    // fail too.
    ADD_FAILURE() << "no error";
    return HostError(ExitCode::success, "");
}

TEST(AudioFile, FloatFilesRoundTripExactlyAndSixteenBitToTheLsb)
{
    TempDirectory directory;
    // Values such as 1e-7 and 0.3333333 must come back bit for bit from a float WAV; the sample
    // rate and channels are compared exactly.
    const auto audio = test::makeAudio(48000, {{0.5f, -0.25f, 1e-7f, 0.999f}, {0.0f, -1.0f, 0.125f, 0.3333333f}});
    const auto floatPath = directory.writeAudio("float.wav", audio);
    const AudioData floatBack = readAudioFile(floatPath, "voice file", 2);
    EXPECT_EQ(floatBack.sampleRate, 48000);
    EXPECT_EQ(floatBack.channels, audio.channels);

    // 16-bit PCM quantizes each sample, so the tolerance is one step of a 16-bit sample, 1/32768.
    const auto pcmPath = directory.writeAudio("pcm.wav", audio, AudioFileWriter::SampleFormat::pcm16);
    const AudioData pcmBack = readAudioFile(pcmPath, "voice file", 2);
    ASSERT_EQ(pcmBack.channelCount(), 2u);
    ASSERT_EQ(pcmBack.frames(), 4u);
    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(pcmBack.channels[c][i], audio.channels[c][i], 1.0 / 32768.0) << c << " " << i;
}

TEST(AudioFile, LongFilesAreReadWhole)
{
    TempDirectory directory;
    // 200,000 frames of a ramp that repeats every 1000 samples (i = 1500 gives 0.5); an exact
    // match shows that no part of a long file was dropped.
    std::vector<float> ramp(200'000);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i % 1000) / 1000.0f;
    const auto path = directory.writeAudio("long.wav", test::makeAudio(22050, {ramp}));
    EXPECT_EQ(readAudioFile(path, "voice file", 2).channels.front(), ramp);
}

// A reader gives a file in blocks of any size as a whole read does, and after a seek what
// reading on from the start would have given: by a seek in uncompressed and lossless files,
// by reading again from the start in compressed ones (whose decoders may start mid-stream on
// other samples).
TEST(AudioFile, AReaderReadsInAnyPiecesAndSeeksToTheVerySample)
{
    TempDirectory directory;
    // The second channel's phase, i*i % 9973, does not repeat at a short period, so samples read
    // from the wrong frame compare unequal.
    AudioData audio{22050, {std::vector<float>(20000), std::vector<float>(20000)}};
    for (std::size_t i = 0; i < 20000; ++i) {
        audio.channels[0][i] = 0.5f * std::sin(0.031f * static_cast<float>(i));
        audio.channels[1][i] = 0.25f * std::sin(0.0077f * static_cast<float>(i * i % 9973));
    }
    const struct {
        const char* name;
        int format;
    } formats[] = {
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
        {"pcm.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
        {"lossless.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
        {"compressed.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
        {"compressed.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    };
    // A whole read of each file is the reference rather than the written audio, because compressed
    // formats change samples and may change the length; the assertion only checks that most frames
    // are there.
    for (const auto& format : formats) {
        SCOPED_TRACE(format.name);
        const auto path = directory / format.name;
        test::writeSoundFile(path, audio, format.format);
        const AudioData whole = readAudioFile(path, "carrier file", 2);
        ASSERT_GT(whole.frames(), 10000u);
        const auto span = [&](std::size_t from, std::size_t frames) {
            std::vector<std::vector<float>> channels;
            for (const auto& channel : whole.channels)
                channels.emplace_back(channel.begin() + static_cast<std::ptrdiff_t>(from),
                                      channel.begin() + static_cast<std::ptrdiff_t>(from + frames));
            return channels;
        };

        AudioFileReader reader(path, "carrier file", 2);
        // Each buffer is one frame longer than the file, because the last request may ask for one
        // frame more than remains.
        AudioData read{whole.sampleRate, {std::vector<float>(whole.frames() + 1), std::vector<float>(whole.frames() + 1)}};
        std::size_t done = 0;
        // Request sizes grow as 1, 4, 13, 40, 121 and so on, so reads start and end at many
        // different offsets.
        for (std::size_t piece = 1; done < whole.frames(); piece = piece * 3 + 1) {
            const std::size_t wanted = std::min(piece, whole.frames() + 1 - done);
            float* at[] = {read.channels[0].data() + done, read.channels[1].data() + done};
            const std::size_t got = reader.read(at, wanted);
            // A reader may return fewer frames than were asked for only when that short read
            // reaches the end of the file.
            ASSERT_TRUE(got == wanted || done + got == whole.frames()) << "short only at the end";
            done += got;
        }
        EXPECT_EQ(done, whole.frames());
        // The spare frame is dropped before the comparison.
        for (auto& channel : read.channels)
            channel.resize(whole.frames());
        EXPECT_EQ(read.channels, whole.channels);
        float scratch[2][16];
        float* into[] = {scratch[0], scratch[1]};
        EXPECT_EQ(reader.read(into, 16), 0u) << "and nothing after the end";

        // The seeks go forward, then back to 0, then to five frames before the end, then back
        // again, so both directions are tested; at frames() - 5 only 5 frames are read.
        for (const std::size_t frame : {std::size_t{7777}, std::size_t{0}, whole.frames() - 5, std::size_t{12345}}) {
            reader.seek(frame);
            const std::size_t frames = std::min<std::size_t>(5000, whole.frames() - frame);
            AudioData after{whole.sampleRate, {std::vector<float>(frames), std::vector<float>(frames)}};
            EXPECT_EQ(reader.read(channelPointers(after).data(), frames), frames);
            EXPECT_EQ(after.channels, span(frame, frames)) << "after a seek to " << frame;
        }
        // A seek beyond the end is allowed, and later reads return nothing.
        reader.seek(whole.frames() + 100);
        EXPECT_EQ(reader.read(into, 16), 0u) << "past the end is the end";
    }
}

TEST(AudioFile, InputErrorsNameTheFileAndTheFault)
{
    TempDirectory directory;
    const auto text = directory.writeText("notes.wav", "these are words, not samples\n");
    const auto empty = directory.writeAudio("empty.wav", test::makeAudio(44100, {{}}));
    const auto threeChannels = directory.writeAudio("three.wav", test::makeAudio(44100, {{0.1f}, {0.2f}, {0.3f}}));
    // A directory whose name ends in .wav must be reported as a directory, not as an unreadable
    // audio file.
    std::filesystem::create_directory(directory / "folder.wav");

    const struct {
        std::filesystem::path path;
        std::string message;
    } cases[] = {
        {directory / "missing.wav", "voice file '" + (directory / "missing.wav").string() + "' does not exist"},
        {directory / "folder.wav", "is a directory, not an audio file"},
        {text, "voice file '" + text.string() + "' is not an audio file this tool can read ("},
        {empty, "' holds no audio"},
        {threeChannels, "' has 3 channels; this input takes at most 2"},
    };
    for (const auto& c : cases) {
        // Every input fault uses ExitCode::inputFile, starts with the caller's label ("voice
        // file"), and fits on one line.
        const HostError error = errorOf([&] { readAudioFile(c.path, "voice file", 2); });
        EXPECT_EQ(error.code(), ExitCode::inputFile) << c.path;
        EXPECT_THAT(error.what(), HasSubstr(c.message));
        EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos) << "one line";
    }
}

TEST(AudioFile, NothingAppearsUntilCommitAndNothingStaysWithoutIt)
{
    TempDirectory directory;
    const auto destination = directory / "out.wav";
    {
        AudioFileWriter writer(destination, 44100, 2);
        const float left[] = {0.1f, 0.2f};
        const float right[] = {0.3f, 0.4f};
        const float* channels[] = {left, right};
        writer.write(channels, 2);
        // While writing, the temporary file is the directory's only entry and the destination does
        // not exist yet.
        EXPECT_FALSE(std::filesystem::exists(destination)) << "no half file under the destination's name";
        EXPECT_EQ(writer.temporaryPath().parent_path(), directory.path()) << "renamed within one file system";
        EXPECT_EQ(directory.entries().size(), 1u);
    }
    // Dropping the writer without a commit removes the temporary file.
    EXPECT_THAT(directory.entries(), ElementsAre()) << "an abandoned writer removes its temporary file";

    {
        AudioFileWriter writer(destination, 44100, 1);
        writer.write(test::makeAudio(44100, {{0.5f, 0.25f}}));
        // Only after commit does the file exist under the destination's name.
        writer.commit();
    }
    EXPECT_THAT(directory.entries(), ElementsAre("out.wav"));
    EXPECT_EQ(readAudioFile(destination, "output", 2).channels, (std::vector<std::vector<float>>{{0.5f, 0.25f}}));

    struct stat info{};
    ASSERT_EQ(stat(destination.c_str(), &info), 0);
    // umask can only be read by setting it, so it is set to 0 and then restored; with a mask of
    // 022, the expected mode is 0644.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << "the permissions of any new file, not the temporary file's";
}

TEST(AudioFile, CommitReplacesAnExistingFileWhole)
{
    TempDirectory directory;
    const auto destination = directory.writeAudio("out.wav", test::makeAudio(44100, {{0.9f, 0.9f, 0.9f}}));
    AudioFileWriter writer(destination, 22050, 1);
    writer.write(test::makeAudio(22050, {{0.1f}}));
    // Until commit, the old three-frame file under the destination's name is untouched and still
    // readable.
    EXPECT_EQ(readAudioFile(destination, "output", 2).frames(), 3u) << "the old file stays readable meanwhile";
    writer.commit();
    const AudioData replaced = readAudioFile(destination, "output", 2);
    EXPECT_EQ(replaced.sampleRate, 22050);
    EXPECT_EQ(replaced.channels, (std::vector<std::vector<float>>{{0.1f}}));
}

TEST(AudioFile, OutputErrorsNameTheFileAndLeaveNothingBehind)
{
    TempDirectory directory;
    const auto plainFile = directory.writeText("plain", "x");
    std::filesystem::create_directory(directory / "out.wav");
    const struct {
        std::filesystem::path path;
        std::string message;
    } cases[] = {
        {directory / "out.mp3", "only WAV files are written"},
        {directory / "missing" / "out.wav", "missing' does not exist"},
        {plainFile / "out.wav", "plain' is not a directory"},
        {directory / "out.wav", "it is a directory"},
    };
    for (const auto& c : cases) {
        const HostError error = errorOf([&] { AudioFileWriter writer(c.path, 44100, 2); });
        EXPECT_EQ(error.code(), ExitCode::outputFile);
        EXPECT_THAT(error.what(), HasSubstr("cannot write output '" + c.path.string() + "': "));
        EXPECT_THAT(error.what(), HasSubstr(c.message));
    }
    // Only the entries made before the loop remain, so no failed writer left a temporary file.
    EXPECT_THAT(directory.entries(), ElementsAre("out.wav", "plain"));
}

TEST(AudioFile, AnUnwritableDirectoryIsReported)
{
    TempDirectory directory;
    // Root writes anywhere it has a mode bit for; sysfs refuses new files even to root.
    std::filesystem::path locked = directory / "locked";
    // Root ignores mode bits, so it is given /sys, where creating files fails even for root.
    if (geteuid() == 0) {
        locked = "/sys";
    } else {
        std::filesystem::create_directory(locked);
        std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    const HostError error = errorOf([&] { AudioFileWriter writer(locked / "out.wav", 44100, 2); });
    EXPECT_EQ(error.code(), ExitCode::outputFile);
    // The whole message is compared, ending in the system's text for EACCES.
    EXPECT_EQ(std::string(error.what()),
              "cannot write output '" + (locked / "out.wav").string() + "': Permission denied");
    if (geteuid() != 0) {
        // The refused writer created nothing, and owner permissions are restored so the temporary
        // directory can be removed.
        EXPECT_TRUE(std::filesystem::is_empty(locked));
        std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    }
}

} // namespace
} // namespace zindlehost
