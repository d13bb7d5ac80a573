#pragma once

#include "PipeFeeder.h"
#include "TempDirectory.h"
#include "testing/BuildSlowdown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zindlehost::test {

/// How RunningProgram starts the program.
struct RunOptions {
    /// Changes to the test's environment: "NAME=value" sets, a bare "NAME" removes.
    std::vector<std::string> environment;
    /// Standard output and error on a pseudo-terminal instead of files.
    bool terminal = false;
    std::filesystem::path program = ZINDLE_HOST_PROGRAM;
    /// Where standard output goes instead of a file of its own (not on a terminal).
    std::filesystem::path standardOutput;
    /// A file whose bytes reach standard input through a pipe (not on a terminal).
    std::filesystem::path pipedInput;
    /// A descriptor standard input reads instead (not on a terminal), such as a pipe's read end
    /// whose writing the test does itself; the test keeps it.
    int standardInput = -1;
    /// A descriptor the program gets under the same number, as one its caller left open would
    /// reach it (not on a terminal); the test keeps it.
    int passedDescriptor = -1;
};

/// The real program running in the background, for the tests that act on it while it runs:
/// wait for what it prints, send it signals, wait for its end. Its standard output and error go
/// to files in the scratch directory, or both to a pseudo-terminal, as at a user's prompt. It
/// never leaves a core file (SIGQUIT dumps one by default). One still running when this goes is
/// killed. The test's thread only.
class RunningProgram {
public:
    RunningProgram(const std::vector<std::string>& arguments, const TempDirectory& scratch,
                   const RunOptions& options = {})
        : outPath_(options.standardOutput.empty() ? scratch / "running.out" : options.standardOutput),
          ownsOut_(options.standardOutput.empty()), errPath_(scratch / "running.err")
    {
        std::vector<std::string> words{options.program.string()};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<std::string> environment;
        for (char** variable = environ; *variable; ++variable) {
            const std::string entry = *variable;
            const std::string name = entry.substr(0, entry.find('='));
            bool changed = false;
            for (const std::string& change : options.environment)
                changed = changed || change.substr(0, change.find('=')) == name;
            if (!changed)
                environment.push_back(entry);
        }
        for (const std::string& change : options.environment)
            if (change.find('=') != std::string::npos)
                environment.push_back(change);
        // Made before the fork: the child of a threaded process may only exec.
        std::vector<char*> argv = pointers(words);
        std::vector<char*> envp = pointers(environment);
        // The program's count of its peak memory starts from what this process holds as it
        // starts it: from what it holds now, then, rather than from its own peak.
        std::ofstream("/proc/self/clear_refs") << "5";

        if (options.terminal) {
            pid_ = forkpty(&terminal_, nullptr, nullptr, nullptr);
            if (pid_ == 0) {
                execve(argv[0], argv.data(), envp.data());
                _exit(127);
            }
            if (pid_ > 0)
                fcntl(terminal_, F_SETFL, O_NONBLOCK);
        } else {
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0600);
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0600);
            int input[2] = {-1, -1};
            if (!options.pipedInput.empty() && pipe2(input, O_CLOEXEC) == 0)
                posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
            else if (options.standardInput >= 0)
                posix_spawn_file_actions_adddup2(&actions, options.standardInput, STDIN_FILENO);
            // Onto itself, it loses close-on-exec.
            if (options.passedDescriptor >= 0)
                posix_spawn_file_actions_adddup2(&actions, options.passedDescriptor, options.passedDescriptor);
            if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
                pid_ = -1;
            posix_spawn_file_actions_destroy(&actions);
            if (input[0] >= 0) {
                close(input[0]);
                feeder_.emplace(options.pipedInput, input[1]);
            }
        }
        if (pid_ <= 0) {
            ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(errno);
            ended_ = true;
            return;
        }
        const rlimit noCore{0, 0};
        prlimit(pid_, RLIMIT_CORE, &noCore, nullptr);
    }

    ~RunningProgram()
    {
        if (!ended_) {
            kill(pid_, SIGKILL);
            wait4(pid_, &status_, 0, &usage_);
        }
        if (terminal_ >= 0)
            close(terminal_);
        std::error_code error;
        if (ownsOut_)
            std::filesystem::remove(outPath_, error);
        std::filesystem::remove(errPath_, error);
    }

    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    pid_t pid() const { return pid_; }

    /// Waits until text is among what it printed (output()); false when it ends first. The
    /// deadline only keeps a broken run from hanging the test.
    bool waitForOutput(const std::string& text,
                       std::chrono::seconds deadline = testing_support::scaledForBuild(std::chrono::seconds(60)))
    {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (output().find(text) == std::string::npos) {
            if (ended() || std::chrono::steady_clock::now() > end)
                return output().find(text) != std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    void signal(int number) const
    {
        if (!ended_)
            kill(pid_, number);
    }

    /// Waits for its end; its wait status. One that has not ended by the deadline (which only
    /// keeps a broken run from hanging the test) fails the test and is killed.
    int wait(std::chrono::seconds deadline = testing_support::scaledForBuild(std::chrono::seconds(120)))
    {
        const auto end = std::chrono::steady_clock::now() + deadline;
        for (bool killed = false; !ended();) {
            if (!killed && std::chrono::steady_clock::now() > end) {
                ADD_FAILURE() << "the program did not end within " << deadline.count() << " s; killed";
                kill(pid_, SIGKILL);
                killed = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return status_;
    }

    /// Whether it has ended (it is reaped then).
    bool ended()
    {
        readTerminal();
        if (!ended_ && wait4(pid_, &status_, WNOHANG, &usage_) == pid_) {
            ended_ = true;
            readTerminal();
        }
        return ended_;
    }

    /// What it printed so far: the terminal's bytes, or standard output.
    std::string output()
    {
        readTerminal();
        return terminal_ >= 0 ? terminalText_ : fileBytes(outPath_);
    }
    /// Standard error, when it is not on the terminal.
    std::string errors() const { return fileBytes(errPath_); }

    /// Once it has ended: the most resident memory that it, or any process it waited for (and so
    /// on down), held at once, from the kernel's count; at least what this process held as it
    /// started it.
    std::size_t peakResidentBytes() const { return std::size_t(usage_.ru_maxrss) * 1024; }

private:
    static std::vector<char*> pointers(std::vector<std::string>& words)
    {
        std::vector<char*> result;
        for (std::string& word : words)
            result.push_back(word.data());
        result.push_back(nullptr);
        return result;
    }

    // Takes what is there: the program must never block on a full terminal.
    void readTerminal()
    {
        if (terminal_ < 0)
            return;
        char buffer[4096];
        for (ssize_t count; (count = read(terminal_, buffer, sizeof buffer)) > 0;)
            terminalText_.append(buffer, std::size_t(count));
    }

    std::filesystem::path outPath_;
    bool ownsOut_;
    std::filesystem::path errPath_;
    pid_t pid_ = -1;
    int terminal_ = -1;
    std::string terminalText_;
    int status_ = 0;
    rusage usage_{};
    bool ended_ = false;
    std::optional<PipeFeeder> feeder_; // goes once the destructor has ended the program
};

/// "killed by SIGINT", "exited with 0": a wait status for a message.
inline std::string statusText(int status)
{
    if (WIFSIGNALED(status))
        return std::string("killed by SIG") + sigabbrev_np(WTERMSIG(status));
    return "exited with " + std::to_string(WEXITSTATUS(status));
}

} // namespace zindlehost::test
