#include "PlaybackTestSupport.h"
#include "PipeFeeder.h"
#include "SoundFiles.h"
#include "TempDirectory.h"

#include "tools/zindle-host/PipedFile.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <atomic>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace zindlehost {
namespace {

// Whether the thread tid of this process is asleep, waiting (in a system call).
bool asleep(pid_t tid)
{
    std::string stat;
    std::getline(std::ifstream("/proc/self/task/" + std::to_string(tid) + "/stat"), stat);
    const std::size_t state = stat.rfind(')') + 2; // after the name, which may hold anything
    return state < stat.size() && stat[state] == 'S';
}

// The frames libsndfile reads from file.
sf_count_t framesIn(SNDFILE* file)
{
    float samples[4096];
    sf_count_t frames = 0;
    for (sf_count_t read; (read = sf_readf_float(file, samples, 4096)) > 0;)
        frames += read;
    sf_close(file);
    return frames;
}

// Reading a pipe's head loses nothing of it, and waits for what it needs as a read would: for
// a writer that has written nothing yet (an empty pipe tells nothing; taken for a stream, a
// FLAC one is lost), and for one whose header comes in pieces. A FLAC stream is saved, a WAV
// stream read as it comes; each reads whole.
TEST(PipedFile, WaitsForWhatItsWriterHasNotWrittenYet)
{
    const test::TempDirectory directory;
    const AudioData audio = test::makeAudio(8000, {std::vector<float>(3000, 0.25f)});
    const struct {
        const char* what;
        const char* name;
        int format;
        std::size_t writtenFirst; // bytes in the pipe before it is looked at
        bool saved;
    } cases[] = {
        {"FLAC, nothing written yet", "a.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0, true},
        {"WAV, its header begun", "a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = directory / c.name;
        test::writeSoundFile(file, audio, c.format);
        const std::string bytes = test::fileBytes(file);
        int ends[2];
        ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
        ASSERT_EQ(write(ends[1], bytes.data(), c.writtenFirst), static_cast<ssize_t>(c.writtenFirst));

        std::atomic<pid_t> looker{0};
        std::atomic<bool> looked{false};
        std::optional<PipedFile> piped;
        std::thread looking([&] {
            looker = gettid();
            piped.emplace("/proc/self/fd/" + std::to_string(ends[0]), "voice file");
            looked = true;
        });
        EXPECT_TRUE(test::waitUntil([&] { return looked || (looker != 0 && asleep(looker)); }));
        EXPECT_FALSE(looked) << "it did not wait";
        const auto rest = directory.writeText("rest", bytes.substr(c.writtenFirst));
        {
            const test::PipeFeeder feeder(rest, ends[1]);
            looking.join();
        }
        close(ends[0]);
        ASSERT_TRUE(piped);
        EXPECT_EQ(piped->isSaved(), c.saved);
        SF_INFO info{};
        SNDFILE* opened = piped->isSaved() ? sf_open(piped->savedPath().c_str(), SFM_READ, &info)
                                           : sf_open_fd(piped->pipe(), SFM_READ, &info, SF_FALSE);
        ASSERT_NE(opened, nullptr) << sf_strerror(nullptr);
        EXPECT_EQ(framesIn(opened), 3000);
    }
}

} // namespace
} // namespace zindlehost
