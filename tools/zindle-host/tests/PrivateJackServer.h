#pragma once

#include "PlaybackTestSupport.h"
#include "TempDirectory.h"

#include "platform/foundation/FileDescriptor.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zindlehost::test {

/// Where name is found on PATH; empty when it is not.
inline std::filesystem::path findProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream directories(path ? path : "/usr/bin:/bin");
    for (std::string directory; std::getline(directories, directory, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(directory) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

/// A JACK server of the tests' own, under a name no user's server has (so it meets no other
/// server), on the dummy driver: real time without a sound card. It can be ended by any signal
/// and started again under the same name, as a user restarts theirs. While this lives,
/// JACK_DEFAULT_SERVER names it, for this process and the programs it starts alike.
///
/// JACK keeps some of its state per user rather than per server (its shared-memory registry,
/// its metadata database in /dev/shm): a client that opens while another server starts or
/// stops may find that state half made, and crash (SIGBUS) or wait for ever. So the servers of
/// the tests, in whatever process, live one at a time. The registry holds eight servers and
/// frees the entry of one that was killed only when a server of the same name starts: the
/// tests' servers all have one name, so that a killed one's entry is taken again by the next,
/// and each ends (by SIGTERM, which frees its entry) with the test that started it, should that
/// die first. The test's thread only.
class PrivateJackServer {
public:
    /// Starts it, when jackd and jack_lsp are there (available()); what it prints goes to the
    /// file log, all its runs one after another.
    explicit PrivateJackServer(const std::filesystem::path& log)
        : jackd_(findProgram("jackd")), lister_(findProgram("jack_lsp")),
          setpriv_(findProgram("setpriv")), log_(log), listing_(log.parent_path() / "jack_lsp.out")
    {
        const char* previous = std::getenv("JACK_DEFAULT_SERVER");
        previous_ = previous ? std::optional<std::string>(previous) : std::nullopt;
        setenv("JACK_DEFAULT_SERVER", name, 1);
        if (!available())
            return;
        while (turn_.get() >= 0 && flock(turn_.get(), LOCK_EX) != 0 && errno == EINTR) {
        }
        start();
    }

    ~PrivateJackServer()
    {
        stop(SIGTERM);
        if (previous_)
            setenv("JACK_DEFAULT_SERVER", previous_->c_str(), 1);
        else
            unsetenv("JACK_DEFAULT_SERVER");
    }

    PrivateJackServer(const PrivateJackServer&) = delete;
    PrivateJackServer& operator=(const PrivateJackServer&) = delete;

    /// Whether this machine has the server and its lister (Debian package jackd2), and setpriv
    /// (util-linux), which ties the server's life to the test's.
    bool available() const { return !jackd_.empty() && !lister_.empty() && !setpriv_.empty(); }

    /// Starts it again, under the same name, once it has ended.
    void start()
    {
        pid_ = spawn({setpriv_.string(), "--pdeathsig", "TERM", jackd_.string(), "--no-realtime", "-n", name, "-d",
                      "dummy", "-r", "48000", "-p", "256"},
                     log_, O_APPEND);
        if (pid_ <= 0)
            ADD_FAILURE() << "cannot start " << jackd_;
    }

    /// Sends it signalNumber and waits for its end.
    void stop(int signalNumber)
    {
        if (exited())
            return;
        kill(pid_, signalNumber);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

    bool exited()
    {
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == pid_)
            pid_ = 0;
        return pid_ <= 0;
    }

    /// Waits until it lists its ports; false when it ends first.
    bool waitUntilRunning()
    {
        return waitUntil([&] { return ports().has_value() || exited(); }) && !exited();
    }

    /// Its ports and their connections, as jack_lsp -c lists them ("system:playback_1", then
    /// "   zindle-host:left" ...); none when it cannot be reached.
    std::optional<std::string> ports() const
    {
        const pid_t lister = spawn({lister_.string(), "-c"}, listing_, O_TRUNC);
        if (lister <= 0)
            return std::nullopt;
        int status = 0;
        if (!waitUntil([&] { return waitpid(lister, &status, WNOHANG) == lister; })) {
            kill(lister, SIGKILL);
            waitpid(lister, nullptr, 0);
            return std::nullopt;
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return std::nullopt;
        return fileBytes(listing_);
    }

    std::string log() const { return fileBytes(log_); }

private:
    // Standard output and error to file, opened with mode (O_APPEND or O_TRUNC).
    static pid_t spawn(std::vector<std::string> words, const std::filesystem::path& file, int mode)
    {
        std::vector<char*> argv;
        for (auto& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, file.c_str(), O_WRONLY | O_CREAT | mode, 0644);
        posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0)
            pid = 0;
        posix_spawn_file_actions_destroy(&files);
        return pid;
    }

    static constexpr const char* name = "zindle-test";

    std::filesystem::path jackd_;
    std::filesystem::path lister_;
    std::filesystem::path setpriv_;
    std::filesystem::path log_;
    std::filesystem::path listing_;
    std::optional<std::string> previous_;
    // In /tmp whatever TMPDIR says: JACK's state is the user's on the whole machine.
    foundation::FileDescriptor turn_{
        ::open(("/tmp/zindle-test-jack-servers-" + std::to_string(getuid()) + ".lock").c_str(),
               O_RDWR | O_CREAT | O_CLOEXEC, 0600)};
    pid_t pid_ = 0;
};

} // namespace zindlehost::test
