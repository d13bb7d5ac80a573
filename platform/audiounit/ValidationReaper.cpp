#include "platform/audiounit/ValidationReaper.h"

#include "platform/audiounit/DescendantProcesses.h"
#include "platform/audiounit/ValidationMessages.h"
#include "platform/audiounit/ValidationService.h"

#include "platform/foundation/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace au::validation_service {

namespace {

using foundation::FileDescriptor;
using Clock = std::chrono::steady_clock;

// The runner writes the secret before it starts the program: this is for a person at a terminal.
constexpr std::chrono::seconds secretWait{5};
// SIGKILL acts at once, but a process inside a system call that cannot be interrupted ends only
// as the call returns: past this, the reaper ends without it, and init reaps it.
constexpr std::chrono::seconds endWait{10};
// SIGSTOP too waits for such a call to return: past this, what was found is killed, stopped or
// not, and the stopping starts again.
constexpr std::chrono::seconds stopWait{3};
// A look at the processes again, once signals have been sent, gives them this long to act.
constexpr std::chrono::milliseconds stopLookAgain{1};
// The longest wait for a SIGCHLD before the processes are looked at again.
constexpr int recheckMilliseconds = 100;

[[noreturn]] void fail(const std::string& why)
{
    const std::string text = "zindle-validator: " + why + "\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    ::_exit(2);
}

// Ends this process by signal, as the child ended; it is not dumpable, so no core file comes of
// it (the child's crash is the finding).
[[noreturn]] void dieBy(int signal)
{
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

[[noreturn]] void endAs(int status)
{
    if (WIFSIGNALED(status))
        dieBy(WTERMSIG(status));
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

int millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return int(std::clamp<decltype(left)>(left, 0, recheckMilliseconds));
}

// The first line of standard input, read a byte at a time so that nothing after it is taken.
std::optional<std::string> readSecret()
{
    const auto deadline = Clock::now() + secretWait;
    std::string line;
    while (line.size() <= 64 && Clock::now() < deadline) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (::poll(&input, 1, millisecondsUntil(deadline)) <= 0)
            continue;
        char c = 0;
        const ssize_t count = ::read(STDIN_FILENO, &c, 1);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return std::nullopt;
        if (c == '\n')
            return isSecret(line) ? std::optional(line) : std::nullopt;
        line.push_back(c);
    }
    return std::nullopt;
}

// Empties the signal descriptor; the first signal other than SIGCHLD, if any.
int takeSignals(int signals)
{
    int other = 0;
    signalfd_siginfo info{};
    while (::read(signals, &info, sizeof info) == ssize_t(sizeof info))
        if (info.ssi_signo != SIGCHLD && other == 0)
            other = int(info.ssi_signo);
    return other;
}

// How the wait for the child ended.
struct Stop {
    bool childEnded = false;
    int signal = 0; // the signal that stopped it, if one did
};

// Waits until the child ends, leaving it unreaped, or until this process is told to stop;
// reaps the orphans that end meanwhile.
Stop awaitChild(pid_t child, int signals)
{
    for (;;) {
        pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {signals, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0 && errno != EINTR)
            return {};
        if (watched[0].revents != 0) {
            char bytes[256];
            const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
            if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN))
                return {}; // the runner closed the channel, or is gone
        }
        if (watched[1].revents != 0) {
            if (const int signal = takeSignals(signals))
                return {false, signal};
        }
        for (;;) {
            siginfo_t ended{};
            if (::waitid(P_ALL, 0, &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid == 0)
                break;
            if (ended.si_pid == child)
                return {true, 0};
            ::waitpid(ended.si_pid, nullptr, 0);
        }
    }
}

// Stops every process that descends from this one, until a look finds all of them stopped and
// none it had not seen, or until the deadline; those found last. A stopped process cannot fork, so
// then nothing is missing: killing processes as they are found (a generation at a time) loses to
// one that forks faster, in sessions of its own. A process stopped just as it forked has a child
// that the look which found it stopped may have missed, hence the second look; a process not
// stopped is sent SIGSTOP on every look, in case one not yet stopped sent it SIGCONT.
std::vector<DescendantProcess> stopAll(Clock::time_point deadline)
{
    std::unordered_set<pid_t> seen;
    for (;;) {
        std::vector<DescendantProcess> found = descendants();
        bool settled = true;
        for (const DescendantProcess& process : found) {
            if (seen.insert(process.pid).second)
                settled = false;
            if (!process.stopped()) {
                settled = false;
                signalIfStill(process, SIGSTOP);
            }
        }
        if (settled || Clock::now() >= deadline)
            return found;
        std::this_thread::sleep_for(stopLookAgain);
    }
}

// What ending the validation came to.
struct Ending {
    int childStatus = W_EXITCODE(0, SIGKILL);
    std::size_t killed = 0; // the processes but the child that had not ended
};

// Stops the child's group and every process that descends from this one, kills them all, and
// reaps them.
Ending endEverything(pid_t child, int signals)
{
    // The child is unreaped until the loop below reaps it, so its group's id cannot have gone to
    // another process. Stopped, not killed: a process is counted as killed only if it had not
    // ended when found.
    ::kill(-child, SIGSTOP);
    Ending ending;
    bool childReaped = false;
    std::unordered_set<pid_t> killed;
    const auto deadline = Clock::now() + endWait;
    for (;;) {
        for (const DescendantProcess& process : stopAll(std::min(deadline, Clock::now() + stopWait))) {
            if (process.pid != child && !process.ended())
                killed.insert(process.pid);
            signalIfStill(process, SIGKILL);
        }
        if (!childReaped)
            ::kill(-child, SIGKILL);
        // What waitpid would still find and the walk did not.
        for (const pid_t pid : signalLivingChildren(SIGKILL))
            if (pid != child)
                killed.insert(pid);
        takeSignals(signals);
        int status = 0;
        pid_t pid = 0;
        while ((pid = ::waitpid(-1, &status, WNOHANG)) > 0) {
            if (pid == child) {
                ending.childStatus = status;
                childReaped = true;
            }
        }
        if ((pid < 0 && errno == ECHILD) || Clock::now() >= deadline) {
            ending.killed = killed.size();
            return ending;
        }
        pollfd watched{signals, POLLIN, 0};
        ::poll(&watched, 1, millisecondsUntil(deadline));
    }
}

// Tells the runner, on the control channel, how many processes were killed once the child had
// ended by itself. Never blocks, and a runner gone is no signal.
void tellKilled(std::size_t killed)
{
    const std::string text = std::to_string(killed) + "\n";
    ::send(STDIN_FILENO, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
}

} // namespace

std::string startUnderReaper()
{
    const std::optional<std::string> secret = readSecret();
    if (!secret)
        fail("no secret on standard input (this program is run by the validation runner, which hands it one)");

    // The validation's orphans come to this process, not to init; and the runner's thread going
    // away is a stop, like the control channel ending. Not dumpable: the effect's processes, the
    // same user's, cannot take this one's descriptors or memory (one holding the control channel
    // could speak for this process on it).
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::prctl(PR_SET_DUMPABLE, 0);
    sigset_t watched;
    sigemptyset(&watched);
    for (const int signal : {SIGCHLD, SIGTERM, SIGINT, SIGHUP})
        sigaddset(&watched, signal);
    sigset_t previous;
    ::sigprocmask(SIG_BLOCK, &watched, &previous);
    const int signals = ::signalfd(-1, &watched, SFD_NONBLOCK | SFD_CLOEXEC);
    if (signals < 0)
        fail(std::string("cannot watch for signals: ") + std::strerror(errno));

    const pid_t reaper = ::getpid();
    const pid_t child = ::fork();
    if (child < 0)
        fail(std::string("cannot start the validation: ") + std::strerror(errno));
    if (child == 0) {
        ::close(signals);
        ::sigprocmask(SIG_SETMASK, &previous, nullptr);
        ::prctl(PR_SET_DUMPABLE, 1);
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != reaper)
            ::_exit(0); // the reaper went before this process could watch it
        const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (nothing >= 0)
            ::dup2(nothing, STDIN_FILENO);
        else
            ::close(STDIN_FILENO);
        if (nothing > STDIN_FILENO)
            ::close(nothing);
        // An effect that takes all memory is the first process the kernel ends, not the runner.
        if (const FileDescriptor score(::open("/proc/self/oom_score_adj", O_WRONLY | O_CLOEXEC)); score.get() >= 0)
            foundation::writeAll(score.get(), "1000");
        return *secret;
    }
    // Both sides set the group, so that it is set before either goes on.
    ::setpgid(child, child);
    ::close(reportDescriptor); // the channel is the child's alone

    const Stop stop = awaitChild(child, signals);
    const Ending ending = endEverything(child, signals);
    if (stop.childEnded)
        tellKilled(ending.killed);
    if (stop.signal != 0)
        dieBy(stop.signal);
    endAs(ending.childStatus);
}

} // namespace au::validation_service
