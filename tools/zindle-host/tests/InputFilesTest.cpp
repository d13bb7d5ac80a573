#include "PlaybackTestSupport.h"
#include "PluginTestSupport.h"
#include "RunningProgram.h"
#include "SoundFiles.h"

#include "tools/zindle-host/AudioFile.h"
#include "tools/zindle-host/FileIdentity.h"
#include "tools/zindle-host/PipedFile.h"
#include "tools/zindle-host/ShowSession.h"

#include "dsp/tests/TestSignals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sndfile.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zindlehost {
namespace {

using ::testing::HasSubstr;

// Whether process pid has file open (false once it has ended).
bool holdsOpen(pid_t pid, const std::optional<FileIdentity>& file)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error))
        if (file && FileIdentity::of(entry.path()) == file)
            return true;
    return false;
}

AudioData mono(int rate, std::size_t frames, double frequency)
{
    return test::makeAudio(rate, {dsp::test::sawtooth(static_cast<int>(frames), frequency, rate)});
}

// The bytes of the WAV file at path with a JUNK chunk of junkBytes before its format, as some
// recorders write one.
std::string withJunkChunk(const std::filesystem::path& path, std::size_t junkBytes)
{
    const auto littleEndian = [](std::size_t value) {
        std::string word(4, '\0');
        for (std::size_t i = 0; i < 4; ++i)
            word[i] = static_cast<char>(value >> (8 * i));
        return word;
    };
    const std::string bytes = test::fileBytes(path);
    const std::string body = bytes.substr(8, 4) + "JUNK" + littleEndian(junkBytes) + std::string(junkBytes, '\0')
                             + bytes.substr(12);
    return "RIFF" + littleEndian(body.size()) + body;
}

bool exitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

// The real program with the input files: its pipes fed, its output read back.
class InputFiles : public ::testing::Test {
protected:
    struct Rendered {
        int status = 0;
        std::string errors;
        std::optional<AudioData> output;
    };

    // Renders voice against carrier, both as the program is given them, and reads the output.
    // One that has not ended by the deadline is killed, failing the test.
    Rendered render(const std::string& voice, const std::string& carrier, const test::RunOptions& options = {},
                    std::chrono::seconds deadline = testing_support::scaledForBuild(std::chrono::seconds(120)))
    {
        const auto output = directory / "out.wav";
        std::filesystem::remove(output);
        test::RunningProgram program({"render", voice, carrier, "-o", output.string(), "--set", "voiceMode=Voiced",
                                      "--set", "whiteNoiseLevel=-60"},
                                     directory, options);
        Rendered rendered{program.wait(deadline), program.errors(), std::nullopt};
        if (std::filesystem::exists(output))
            rendered.output = readAudioFile(output, "output", 2);
        return rendered;
    }

    // The voice from a pipe that must be saved, with nowhere to save it (TMPDIR missing): the
    // render is refused, saying why ("comes through a pipe <why>, and cannot be saved ..."), and
    // writes nothing.
    void expectNowhereToSave(const std::filesystem::path& voice, const std::string& why)
    {
        const auto missing = directory / "missing";
        test::RunOptions piped;
        piped.pipedInput = voice;
        piped.environment = {"TMPDIR=" + missing.string()};
        const Rendered refused = render("/dev/stdin", voice.string(), piped);
        EXPECT_TRUE(exitedWith(refused.status, 3)) << test::statusText(refused.status);
        EXPECT_EQ(refused.errors, "zindle-host: voice file '/dev/stdin' comes through a pipe " + why
                                      + ", and cannot be saved to a temporary file in '" + missing.string()
                                      + "': No such file or directory\n");
        EXPECT_FALSE(refused.output);
    }

    std::filesystem::path makeFifo(const std::string& name) const
    {
        const auto fifo = directory / name;
        EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        return fifo;
    }

    test::TempDirectory directory;
};

// Every format renders from a pipe (the voice from standard input, the carrier from a named
// pipe) as from its file. Those libsndfile reads as they come stay in the pipe, however long:
// with no temporary folder to save them in they render all the same. It seeks in the others
// (reading a pipe of FLAC it loses sync, of CAF or G.721 it finds no audio, of RF64 it drops the
// last frames): they are saved to a temporary file first, and say so when there is none.
TEST_F(InputFiles, EveryFormatRendersFromAPipeAsFromItsFile)
{
    constexpr int rate = 8000; // the one rate every codec here takes
    const struct {
        const char* name;
        int format;
        bool streams;
    } formats[] = {
        {"pcm.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, true},
        {"pcm.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, true},
        {"float.aifc", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, true},
        {"mulaw.au", SF_FORMAT_AU | SF_FORMAT_ULAW, true},
        {"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, true},
        {"opus.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, true},
        {"lossless.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, false},
        {"pcm.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, false},
        {"alac.caf", SF_FORMAT_CAF | SF_FORMAT_ALAC_16, false},
        {"pcm.rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, false},
        {"gsm.wav", SF_FORMAT_WAV | SF_FORMAT_GSM610, false},
        {"g721.au", SF_FORMAT_AU | SF_FORMAT_G721_32, false},
        {"mpeg.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, false},
    };
    const auto fifo = makeFifo("carrier.fifo");
    const std::string noTemporaryFolder = "TMPDIR=" + (directory / "missing").string();
    for (const auto& format : formats) {
        SCOPED_TRACE(format.name);
        const auto voice = directory / (std::string("voice-") + format.name);
        const auto carrier = directory / (std::string("carrier-") + format.name);
        test::writeSoundFile(voice, mono(rate, 4000, 220.0), format.format);
        test::writeSoundFile(carrier, mono(rate, 2400, 110.0), format.format);
        const Rendered fromFiles = render(voice.string(), carrier.string());
        ASSERT_TRUE(exitedWith(fromFiles.status, 0)) << test::statusText(fromFiles.status) << fromFiles.errors;

        test::RunOptions piped;
        piped.pipedInput = voice;
        if (format.streams)
            piped.environment = {noTemporaryFolder};
        const test::PipeFeeder carrierFeeder(carrier, fifo);
        const Rendered fromPipes = render("/dev/stdin", fifo.string(), piped);
        EXPECT_TRUE(exitedWith(fromPipes.status, 0)) << test::statusText(fromPipes.status) << fromPipes.errors;
        EXPECT_TRUE(fromPipes.output && fromPipes.output->channels == fromFiles.output->channels);
    }

    // Nowhere to save a pipe that must be: said in words, nothing written.
    expectNowhereToSave(directory / "voice-lossless.flac", "in a format read only from a file (FLAC)");
}

// A pipe saved to a temporary file is saved up to a bound, and refused past it in words, as a
// carrier kept whole from a pipe is: a voice or a carrier of FLAC (its mark, then a hole) one
// byte past 128 MiB.
TEST_F(InputFiles, APipeToSaveIsRefusedPastItsBound)
{
    const auto tooLong = directory / "too-long.flac";
    std::ofstream(tooLong, std::ios::binary) << "fLaC";
    std::filesystem::resize_file(tooLong, mostSpooledBytes + 1);
    const auto wav = directory.writeAudio("short.wav", mono(8000, 800, 110.0));
    const auto fifo = makeFifo("carrier.fifo");
    const std::string bound = " comes through a pipe in a format read only from a file (FLAC), so it is saved to a "
                              "temporary file first, at most 134217728 bytes (128 MiB); this one holds more: save it "
                              "to a file first\n";

    test::RunOptions piped;
    piped.pipedInput = tooLong;
    const Rendered voice = render("/dev/stdin", wav.string(), piped);
    EXPECT_TRUE(exitedWith(voice.status, 3)) << test::statusText(voice.status);
    EXPECT_EQ(voice.errors, "zindle-host: voice file '/dev/stdin'" + bound);
    EXPECT_FALSE(voice.output);

    const test::PipeFeeder feeder(tooLong, fifo);
    const Rendered carrier = render(wav.string(), fifo.string());
    EXPECT_TRUE(exitedWith(carrier.status, 3)) << test::statusText(carrier.status);
    EXPECT_EQ(carrier.errors, "zindle-host: carrier file '" + fifo.string() + "'" + bound);
    EXPECT_FALSE(carrier.output);
}

// A pipe's head is read as it comes, however its writer cuts it, and never waited for to fill
// the pipe: a pipe of writes that are not whole pages is full long before it holds 64 KiB (at
// some 48,000 bytes of 3000-byte writes). A 16-bit WAV with 50,000 bytes of JUNK before its
// format, written 3000 bytes at a time, renders as voice (standard input) and as carrier (a
// named pipe) as from its file, and plays as show's voice.
TEST_F(InputFiles, AHeadWrittenInSmallBlocksIsReadAsItComes)
{
    const auto plain = directory.writeAudio("plain.wav", mono(22050, 22050, 220.0),
                                            test::TempDirectory::SampleFormat::pcm16);
    const auto wav = directory.writeText("junk.wav", withJunkChunk(plain, 50000));
    const Rendered fromFiles = render(wav.string(), wav.string());
    ASSERT_TRUE(exitedWith(fromFiles.status, 0)) << test::statusText(fromFiles.status) << fromFiles.errors;

    constexpr std::size_t blockBytes = 3000;
    const auto deadline = testing_support::scaledForBuild(std::chrono::seconds(30)); // a second's render
    const auto fifo = makeFifo("carrier.fifo");
    const struct {
        const char* what;
        std::string voice;
        std::string carrier;
    } cases[] = {
        {"voice from standard input", "/dev/stdin", wav.string()},
        {"carrier from a named pipe", wav.string(), fifo.string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int input[2];
        ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
        test::RunOptions piped;
        piped.standardInput = input[0];
        // Each feeder ends once no reader is left, or none came.
        const test::PipeFeeder toStandardInput(wav, input[1], blockBytes);
        const test::PipeFeeder toFifo(wav, fifo, blockBytes);
        const Rendered fromPipe = render(c.voice, c.carrier, piped, deadline);
        close(input[0]);
        EXPECT_TRUE(exitedWith(fromPipe.status, 0)) << test::statusText(fromPipe.status) << fromPipe.errors;
        EXPECT_TRUE(fromPipe.output && fromPipe.output->channels == fromFiles.output->channels);
    }

    int input[2];
    ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
    test::RunOptions piped;
    piped.standardInput = input[0];
    piped.environment = {"QT_QPA_PLATFORM=offscreen"};
    const test::PipeFeeder feeder(wav, input[1], blockBytes);
    test::RunningProgram show({"show", "--voice", "/dev/stdin"}, directory, piped);
    close(input[0]);
    EXPECT_TRUE(show.waitForOutput("to stop\n", deadline)) << show.errors();
    show.signal(SIGTERM);
    const int status = show.wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << test::statusText(status) << show.errors();
}

// A head that shows no format within the bound of what is read to tell (1 MiB) is saved to a
// file first, as FLAC is, and renders; where it cannot be saved, the refusal says why.
TEST_F(InputFiles, AHeadThatShowsNoFormatWithinItsBoundIsSaved)
{
    const auto plain = directory.writeAudio("plain.wav", mono(8000, 800, 220.0));
    const auto wav = directory.writeText("junk.wav", withJunkChunk(plain, mostHeadBytes));
    const Rendered fromFiles = render(wav.string(), plain.string());
    ASSERT_TRUE(exitedWith(fromFiles.status, 0)) << test::statusText(fromFiles.status) << fromFiles.errors;

    test::RunOptions piped;
    piped.pipedInput = wav;
    const Rendered saved = render("/dev/stdin", plain.string(), piped);
    EXPECT_TRUE(exitedWith(saved.status, 0)) << test::statusText(saved.status) << saved.errors;
    EXPECT_TRUE(saved.output && saved.output->channels == fromFiles.output->channels);

    expectNowhereToSave(wav, "and shows no format within its first 1048576 bytes");
}

// An output that is one of the inputs is refused whatever kind of file it is: a named pipe
// given as an input and as the output (by any spelling) is refused as a file is, and stays a
// named pipe. A pipe is read once: given as both inputs, it is refused in words. Nothing is
// read: the pipes are fed only as a shell's pipeline would feed them.
TEST_F(InputFiles, APipeNamedTwiceIsRefused)
{
    std::filesystem::create_directory(directory / "sub");
    const auto voice = directory.writeAudio("voice.wav", mono(8000, 800, 220.0));
    const auto fifo = directory / "pipe.wav";
    const auto output = directory / "out.wav";
    const std::string sameAsOutput = "; the render would replace it (choose another output)\n";
    const struct {
        std::vector<std::string> arguments;
        std::string errors;
    } cases[] = {
        {{fifo.string(), voice.string(), "-o", fifo.string()},
         "the output '" + fifo.string() + "' is the voice file '" + fifo.string() + "'" + sameAsOutput},
        {{voice.string(), fifo.string(), "-o", (directory / "sub/../pipe.wav").string()},
         "the output '" + (directory / "sub/../pipe.wav").string() + "' is the carrier file '" + fifo.string() + "'"
             + sameAsOutput},
        {{"/dev/stdin", "/dev/stdin", "-o", output.string()},
         "the same pipe was given twice, as the voice file '/dev/stdin' and as the carrier file '/dev/stdin'; a pipe "
         "is read once (give each input its own)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments[1]);
        std::filesystem::remove(fifo);
        makeFifo("pipe.wav");
        std::vector<std::string> arguments{"render"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        test::RunOptions piped;
        piped.pipedInput = voice;
        const test::PipeFeeder feeder(voice, fifo);
        test::RunningProgram program(arguments, directory, piped);
        const int status = program.wait(testing_support::scaledForBuild(std::chrono::seconds(30)));
        EXPECT_TRUE(exitedWith(status, 2)) << test::statusText(status);
        EXPECT_EQ(program.errors(), "zindle-host: render: " + c.errors);
        EXPECT_TRUE(std::filesystem::is_fifo(fifo));
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

// A carrier longer than a render holds is read from its file again each time round, and one
// that no seek lands in exactly (Ogg) is opened afresh for it. Replaced between its loops by
// another file, of another rate (which would play at the wrong pitch), format, length or
// channel count, the render fails, saying so, and writes nothing. The voice comes through a
// pipe the test feeds: the carrier is replaced once the program has it open, and before the
// voice can have reached the carrier's end.
TEST_F(InputFiles, ARenderRefusesACarrierReplacedBetweenItsLoops)
{
    constexpr int rate = 8000;
    constexpr std::size_t frames = mostLoopFramesHeld + 4000;
    const auto original = directory / "original.ogg";
    test::writeSoundFile(original, mono(rate, frames, 110.0), SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    const auto voice = directory.writeAudio("voice.wav", mono(rate, frames + 8000, 220.0),
                                            test::TempDirectory::SampleFormat::pcm16);
    constexpr std::size_t headBytes = 65536; // a header and some 32,000 frames
    const auto head = directory.writeText("voice.head", test::fileBytes(voice, 0, headBytes));
    const auto tail = directory.writeText("voice.tail", test::fileBytes(voice, headBytes));

    const struct {
        const char* what;
        AudioData audio;
        int format;
    } replacements[] = {
        {"another rate", mono(11025, 4000, 110.0), SF_FORMAT_OGG | SF_FORMAT_VORBIS},
        {"another format", mono(rate, frames, 110.0), SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {"another length", mono(rate, frames - 1000, 110.0), SF_FORMAT_OGG | SF_FORMAT_VORBIS},
        {"another channel count", test::makeAudio(rate, {std::vector<float>(4000), std::vector<float>(4000)}),
         SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    };
    const auto carrier = directory / "carrier.ogg";
    const auto replacement = directory / "replacement";
    for (const auto& [what, audio, format] : replacements) {
        SCOPED_TRACE(what);
        std::filesystem::copy_file(original, carrier, std::filesystem::copy_options::overwrite_existing);
        test::writeSoundFile(replacement, audio, format);
        int input[2];
        ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
        test::RunOptions piped;
        piped.standardInput = input[0];
        const auto output = directory / "out.wav";
        std::filesystem::remove(output);
        test::RunningProgram program({"render", "/dev/stdin", carrier.string(), "-o", output.string()}, directory,
                                     piped);
        close(input[0]);
        {
            const test::PipeFeeder feeder(head, fcntl(input[1], F_DUPFD_CLOEXEC, 0));
            const auto first = FileIdentity::of(carrier);
            EXPECT_TRUE(test::waitUntil([&] { return holdsOpen(program.pid(), first) || program.ended(); }));
        }
        std::filesystem::rename(replacement, carrier);
        const test::PipeFeeder feeder(tail, input[1]);
        const int status = program.wait();
        EXPECT_TRUE(exitedWith(status, 3)) << test::statusText(status);
        EXPECT_EQ(program.errors(), "zindle-host: carrier file '" + carrier.string() + "' changed while it was read\n");
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

// show reads its voice again each time round; an Ogg voice is opened afresh for it. Replaced as
// it plays by an 8 kHz Ogg of the same channels, it plays silence from then on (never its
// samples at the first file's rate), and the show ends saying so.
TEST_F(InputFiles, ShowRefusesAVoiceReplacedWhileItPlays)
{
    const auto voice = directory / "voice.ogg";
    test::writeSoundFile(voice, mono(44100, 22050, 220.0), SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    const auto replacement = directory / "replacement.ogg";
    test::writeSoundFile(replacement, mono(8000, 4000, 220.0), SF_FORMAT_OGG | SF_FORMAT_VORBIS);

    test::RunOptions offscreen;
    offscreen.environment = {"QT_QPA_PLATFORM=offscreen"};
    test::RunningProgram show({"show", "--voice", voice.string()}, directory, offscreen);
    ASSERT_TRUE(show.waitForOutput("to stop\n")) << show.errors();
    const auto first = FileIdentity::of(voice);
    std::filesystem::rename(replacement, voice);
    // The voice goes round twice a second: the first file is let go as it is opened afresh.
    EXPECT_TRUE(test::waitUntil([&] { return !holdsOpen(show.pid(), first); }));
    show.signal(SIGTERM);
    const int status = show.wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << test::statusText(status);
    EXPECT_EQ(show.errors(), "zindle-host: voice file '" + voice.string() + "' changed while it was read\n");
}

// The read system calls the thread of this process named name has made.
std::optional<std::size_t> readsOfThread(const std::string& name)
{
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::string comm;
        std::getline(std::ifstream(task.path() / "comm"), comm);
        if (comm != name)
            continue;
        std::ifstream io(task.path() / "io");
        for (std::string line; std::getline(io, line);)
            if (line.starts_with("syscr:"))
                return std::stoull(line.substr(6));
    }
    return std::nullopt;
}

// A loop as short as a frame: show's reading thread takes it from memory, not from its file a
// frame at a time (a seek and a read for every frame played). A short carrier is held as a
// render holds one; a voice within what the reader reads at once goes round in its buffer.
// Neither makes a system call while the show plays.
TEST_F(InputFiles, ShowReadsShortLoopsOnce)
{
    const auto oneFrame = directory.writeAudio("one-frame.wav", mono(44100, 1, 110.0));
    const auto longerThanABuffer = directory.writeAudio("short.wav", mono(44100, 20000, 110.0));
    const struct {
        const char* what;
        std::filesystem::path voice;
        std::filesystem::path carrier;
    } cases[] = {
        {"a frame of each", oneFrame, oneFrame},
        {"a frame of voice, a short carrier", oneFrame, longerThanABuffer},
    };
    for (const auto& [what, voice, carrier] : cases) {
        SCOPED_TRACE(what);
        std::optional<std::size_t> reads;
        std::uint64_t blocks = 0;
        const auto result = test::runInProcess(
            {"show", "--voice", voice.string(), "--carrier", carrier.string()},
            [&](ShowSession& session, const Console&) {
                // A second and more: round the loops tens of thousands of times.
                test::waitUntil([&] { return session.player().blocksRendered() >= 100; });
                blocks = session.player().blocksRendered();
                reads = readsOfThread("zindle-read");
                return 0;
            });
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_GE(blocks, 100u);
        ASSERT_TRUE(reads) << "no reading thread";
        EXPECT_EQ(*reads, 0u);
    }
}

} // namespace
} // namespace zindlehost
