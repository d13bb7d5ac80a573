#include "platform/audiounit/ValidationProcess.h"

#include "platform/audiounit/ValidationMessages.h"
#include "platform/audiounit/ValidationService.h"

#include "platform/foundation/FileDescriptor.h"
#include "platform/foundation/Printable.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <functional>
#include <future>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace au {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using foundation::FileDescriptor;

namespace {

// The most read from either pipe in one turn of the supervision loop: then the deadline is
// looked at again, however fast the validator writes.
constexpr std::size_t bytesPerTurn = std::size_t{64} << 10;
// The most of the validator's own output (the program's and the effect's standard output and
// error) passed on to this process's standard error.
constexpr std::size_t maxForwardedOutput = std::size_t{1} << 20;
// How long the reaper may take to end the validation once told to, before it is killed itself.
constexpr std::chrono::seconds reaperGrace{10};

// A channel between this process and the validator: this process's end and the validator's.
struct Channel {
    FileDescriptor ours;
    FileDescriptor theirs;
};

// A pipe from the validator to this process, closed on exec; the error number when there is none.
std::variant<Channel, int> pipeFromValidator()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return errno;
    return Channel{FileDescriptor(ends[0]), FileDescriptor(ends[1])};
}

// A pair of connected stream sockets closed on exec, for words both ways; the error number when
// there is none.
std::variant<Channel, int> socketsWithValidator()
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return errno;
    return Channel{FileDescriptor(ends[0]), FileDescriptor(ends[1])};
}

// The descriptor moved above the child's standard streams and report channel, so that moving it
// to one of them in the child really clears close-on-exec (a descriptor moved onto itself keeps
// it); the error number when it cannot be.
std::variant<FileDescriptor, int> movedClear(FileDescriptor descriptor)
{
    const int moved = ::fcntl(descriptor.get(), F_DUPFD_CLOEXEC, validation_service::reportDescriptor + 1);
    if (moved < 0)
        return errno;
    return FileDescriptor(moved);
}

// A validation while it runs: the reaper (ValidationReaper.h) and this process's ends of its
// pipes.
struct Child {
    pid_t pid = 0;           // the reaper; also its process group's id
    FileDescriptor messages; // the report channel
    FileDescriptor output;   // the validator's standard output and error
    FileDescriptor control;  // shutting it for writing tells the reaper to end the validation
    std::string secret;
};

std::string errorText(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

std::string signalText(int signal)
{
    const char* description = ::sigdescr_np(signal);
    return "signal " + std::to_string(signal) + (description ? std::string(" (") + description + ")" : std::string());
}

std::string secondsText(std::chrono::milliseconds duration)
{
    const auto count = duration.count();
    std::string text = std::to_string(count / 1000);
    if (count % 1000 != 0) {
        std::string fraction = std::to_string(1000 + count % 1000).substr(1);
        fraction.erase(fraction.find_last_not_of('0') + 1);
        text += "." + fraction;
    }
    return text + " s";
}

// Starts the validator program, which stays behind as the validation's reaper, in a process
// group of its own: the secret and then the control channel on its standard input, its messages
// on a pipe at the service's descriptor, and its standard output and error on a pipe of this
// process's own (an effect's chatter must not mix with a report printed on standard output, nor
// hold this process's streams); no other descriptor. Returns the child or the error number.
std::variant<Child, int> spawnValidator(const ComponentManifest& manifest, const ChildValidationOptions& options)
{
    Child child;
    try {
        child.secret = validation_service::newSecret();
    } catch (const std::system_error& error) {
        return error.code().value();
    }
    auto messages = pipeFromValidator();
    auto output = pipeFromValidator();
    auto control = socketsWithValidator();
    for (auto* made : {&messages, &output, &control})
        if (const int* error = std::get_if<int>(made))
            return *error;
    auto messagesEnd = movedClear(std::move(std::get<Channel>(messages).theirs));
    auto outputEnd = movedClear(std::move(std::get<Channel>(output).theirs));
    auto controlEnd = movedClear(std::move(std::get<Channel>(control).theirs));
    for (auto* moved : {&messagesEnd, &outputEnd, &controlEnd})
        if (const int* error = std::get_if<int>(moved))
            return *error;
    child.messages = std::move(std::get<Channel>(messages).ours);
    child.output = std::move(std::get<Channel>(output).ours);
    child.control = std::move(std::get<Channel>(control).ours);
    // An empty socket takes a line at once.
    const std::string secretLine = child.secret + "\n";
    if (::write(child.control.get(), secretLine.data(), secretLine.size()) != ssize_t(secretLine.size()))
        return errno != 0 ? errno : EIO;

    const std::string program = options.validatorProgram.string();
    std::vector<std::string> arguments{program};
    for (std::string& argument : validation_service::arguments(manifest, options.forceValidation))
        arguments.push_back(std::move(argument));
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, std::get<FileDescriptor>(controlEnd).get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, std::get<FileDescriptor>(outputEnd).get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, std::get<FileDescriptor>(outputEnd).get(), STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, std::get<FileDescriptor>(messagesEnd).get(),
                                     validation_service::reportDescriptor);
    // What the caller left open without close-on-exec (a pipe its own caller handed it, say) is
    // not the validation's to hold: an effect's processes would keep it open.
    posix_spawn_file_actions_addclosefrom_np(&actions, validation_service::reportDescriptor + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);

    const int error = ::posix_spawn(&child.pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return error;
    ::fcntl(child.messages.get(), F_SETFL, O_NONBLOCK);
    ::fcntl(child.output.get(), F_SETFL, O_NONBLOCK);
    return child;
}

// Reads what is there, up to limit bytes, into sink; false once the pipe is closed (or cannot
// be read).
bool readSome(const FileDescriptor& pipe, std::size_t limit, const std::function<void(std::string_view)>& sink)
{
    char buffer[16384];
    for (std::size_t taken = 0; taken < limit;) {
        const ssize_t count = ::read(pipe.get(), buffer, std::min(sizeof buffer, limit - taken));
        if (count > 0) {
            sink(std::string_view(buffer, std::size_t(count)));
            taken += std::size_t(count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        return count < 0 && errno == EAGAIN; // 0: closed; EAGAIN: open and empty
    }
    return true;
}

// What a pipe can still hold once nothing writes to it any more.
std::size_t capacityOf(const FileDescriptor& pipe)
{
    const int size = ::fcntl(pipe.get(), F_GETPIPE_SZ);
    return size > 0 ? std::size_t(size) : std::size_t{1} << 20;
}

// Passes the validator's own output on to this process's standard error, up to
// maxForwardedOutput bytes, then says once that the rest is not shown.
class OutputForwarder {
public:
    void add(std::string_view bytes)
    {
        if (forwarded_ < maxForwardedOutput) {
            const std::string_view shown = bytes.substr(0, maxForwardedOutput - forwarded_);
            foundation::writeAll(STDERR_FILENO, shown);
            forwarded_ += shown.size();
            if (shown.size() == bytes.size())
                return;
        }
        if (!cut_) {
            cut_ = true;
            foundation::writeAll(STDERR_FILENO, "\n(the validator's output past "
                                                    + std::to_string(maxForwardedOutput >> 20)
                                                    + " MiB is not shown)\n");
        }
    }

private:
    std::size_t forwarded_ = 0;
    bool cut_ = false;
};

// How the child ended, without reaping it: while it is a zombie its process group cannot
// be taken by another process, so killing the group stays safe.
std::optional<siginfo_t> ended(pid_t pid)
{
    siginfo_t info{};
    if (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == 0)
        return std::nullopt;
    return info;
}

// Tells the reaper to end the validation and waits, a while at most, until it has; kills it if it
// has not. Then reaps it.
void endReaper(Child& child)
{
    ::shutdown(child.control.get(), SHUT_WR);
    const auto limit = Clock::now() + reaperGrace;
    while (!ended(child.pid) && Clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::kill(-child.pid, SIGKILL);
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// How many processes the reaper, now ended, killed once the validator had ended by itself, as it
// said on the control channel; 0 when it said nothing.
std::size_t killedAfterTheValidation(const FileDescriptor& control)
{
    char text[32];
    const ssize_t count = ::recv(control.get(), text, sizeof text, MSG_DONTWAIT);
    std::size_t killed = 0;
    if (count > 0)
        std::from_chars(text, text + count, killed);
    return killed;
}

std::string killedNote(std::size_t count)
{
    return count == 1 ? "1 process the effect started was still running after the validation and was killed"
                      : std::to_string(count)
                            + " processes the effect started were still running after the validation and were killed";
}

ValidationReport supervise(Child& child, const ChildValidationOptions& options, std::ostream& out)
{
    ValidationReport report;
    // The validator's lines are printable already; a forged one, or a fault that quotes it, is
    // made so here.
    const auto add = [&](std::string line) {
        line = foundation::printable(line);
        out << line << '\n';
        out.flush();
        report.output.push_back(std::move(line));
    };
    validation_service::MessageReader reader(child.secret, add);
    OutputForwarder forwarder;
    const auto readMessages = [&](std::string_view bytes) { reader.add(bytes); };
    const auto forward = [&](std::string_view bytes) { forwarder.add(bytes); };

    const Clock::time_point deadline = Clock::now() + options.timeout;
    bool messagesOpen = true;
    bool outputOpen = true;
    std::optional<siginfo_t> end;
    for (;;) {
        if (messagesOpen) {
            messagesOpen = readSome(child.messages, bytesPerTurn, readMessages);
            if (!messagesOpen)
                reader.end();
        }
        if (outputOpen)
            outputOpen = readSome(child.output, bytesPerTurn, forward);
        if (reader.fault())
            break;
        if ((end = ended(child.pid))) {
            // The reaper ends last: whatever wrote to the pipes is gone, and what they hold is all
            // there is.
            if (messagesOpen) {
                readSome(child.messages, capacityOf(child.messages), readMessages);
                reader.end();
            }
            if (outputOpen)
                readSome(child.output, capacityOf(child.output), forward);
            break;
        }
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (remaining.count() <= 0)
            break;
        pollfd watched[2] = {{messagesOpen ? child.messages.get() : -1, POLLIN, 0},
                             {outputOpen ? child.output.get() : -1, POLLIN, 0}};
        ::poll(watched, 2, int(std::min(remaining, std::chrono::milliseconds(50)).count()));
    }
    // Whatever the validation started goes, then the reaper; what is still written is not read.
    endReaper(child);
    child.messages.reset();
    child.output.reset();
    // The verdict stands without them: an effect's helper may well outlive its unit in a host,
    // though not its validation.
    if (const std::size_t leftRunning = killedAfterTheValidation(child.control))
        add(killedNote(leftRunning));

    const bool killed = end && (end->si_code == CLD_KILLED || end->si_code == CLD_DUMPED);
    const std::string verdictPrefix(verdictLinePrefix);
    if (reader.fault()) {
        report.result = ValidationResult::failed;
        add("FAIL  process: " + *reader.fault());
        add(verdictPrefix + "FAILED");
    } else if (reader.result() && end && !killed && end->si_status == 0) {
        report.result = *reader.result();
        add(*reader.verdictLine());
    } else if (reader.result()) {
        // Checked, but then it did not end well: an effect whose teardown crashes or hangs takes
        // its host down at the end too, so its verdict cannot stand.
        if (!end) {
            report.result = ValidationResult::timedOut;
            add("FAIL  timeout: the validator did not end within " + secondsText(options.timeout)
                + " after its checks; it was stopped");
            add(verdictPrefix + "TIMED OUT");
        } else {
            report.result = ValidationResult::failed;
            add("FAIL  process: the validator "
                + (killed ? "crashed on " + signalText(end->si_status)
                          : "exited with status " + std::to_string(end->si_status))
                + " after its checks");
            add(verdictPrefix + "FAILED");
        }
    } else if (!end) {
        report.result = ValidationResult::timedOut;
        add("FAIL  timeout: the validation did not finish within " + secondsText(options.timeout)
            + "; the validator was stopped");
        add(verdictPrefix + "TIMED OUT");
    } else if (killed) {
        report.result = ValidationResult::failed;
        add("FAIL  process: the validator ended on " + signalText(end->si_status) + " before its verdict");
        add(verdictPrefix + "Validation probably crashed");
    } else {
        report.result = ValidationResult::failed;
        add("FAIL  process: the validator exited with status " + std::to_string(end->si_status)
            + " before its verdict");
        add(verdictPrefix + "FAILED");
    }
    return report;
}

ValidationReport startFailure(const ChildValidationOptions& options, int error, std::ostream& out)
{
    ValidationReport report{ValidationResult::failed, {}};
    report.output.push_back("FAIL  process: cannot start the validator "
                            + foundation::printable(options.validatorProgram.string()) + ": "
                            + errorText(error));
    report.output.push_back(std::string(verdictLinePrefix) + "FAILED");
    for (const std::string& line : report.output)
        out << line << '\n';
    out.flush();
    return report;
}

} // namespace

fs::path ChildValidationOptions::defaultValidatorProgram()
{
    std::error_code error;
    const fs::path program = fs::canonical("/proc/self/exe", error);
    return (error ? fs::path() : program.parent_path()) / "zindle-validator";
}

ValidationReport validateInChildProcess(const ComponentManifest& manifest, const ChildValidationOptions& options,
                                        std::ostream& out)
{
    auto spawned = spawnValidator(manifest, options);
    if (const int* error = std::get_if<int>(&spawned))
        return startFailure(options, *error, out);
    return supervise(std::get<Child>(spawned), options, out);
}

Status validateInChildProcessWithResults(const ComponentManifest& manifest, const ChildValidationOptions& options,
                                         ValidationHandler handler)
{
    // The child is started by the thread that watches it, which lives until it is reaped;
    // the caller waits only for the start.
    std::promise<bool> startedPromise;
    std::future<bool> started = startedPromise.get_future();
    std::thread([manifest, options, handler = std::move(handler), startedPromise = std::move(startedPromise)]() mutable {
        auto spawned = spawnValidator(manifest, options);
        startedPromise.set_value(std::holds_alternative<Child>(spawned));
        if (!std::holds_alternative<Child>(spawned))
            return;
        std::ostream silent(nullptr);
        ValidationReport report = supervise(std::get<Child>(spawned), options, silent);
        ValidationResults results{{validationOutputKey, std::move(report.output)}};
        try {
            handler(report.result, std::move(results));
        } catch (const std::exception& error) {
            std::cerr << "warning: a validation handler threw: " << error.what() << '\n';
        }
    }).detach();
    return started.get() ? status::ok : status::validatorUnavailable;
}

} // namespace au
