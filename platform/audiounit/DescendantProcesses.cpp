#include "platform/audiounit/DescendantProcesses.h"

#include "platform/foundation/FileDescriptor.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unordered_map>

#include <sys/wait.h>
#include <unistd.h>

// Debian 12's header declares them without C linkage.
extern "C" {
#include <sys/pidfd.h>
}

namespace au::validation_service {

namespace {

// Every process's id, as /proc lists them now.
std::vector<pid_t> processIds()
{
    std::vector<pid_t> ids;
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        pid_t pid = 0;
        const auto [last, parsed] = std::from_chars(name.data(), name.data() + name.size(), pid);
        if (parsed == std::errc() && last == name.data() + name.size())
            ids.push_back(pid);
    }
    return ids;
}

} // namespace

bool DescendantProcess::stopped() const
{
    // 't' is stopped by a tracer.
    return state == 'T' || state == 't' || ended();
}

bool DescendantProcess::ended() const
{
    // 'X' is gone but for its entry.
    return state == 'Z' || state == 'X';
}

std::optional<DescendantProcess> lookAt(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string text{std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>()};
    // "pid (name) state parent ...": the name may hold any byte, a line end or ") " too, but the
    // fields after it hold no parenthesis, so its last one ends it.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(text.substr(close + 1));
    DescendantProcess process{pid, 0, 0};
    if (!(fields >> process.state >> process.parent))
        return std::nullopt;
    return process;
}

std::vector<DescendantProcess> descendants()
{
    std::unordered_multimap<pid_t, DescendantProcess> byParent;
    for (const pid_t pid : processIds())
        if (const auto process = lookAt(pid))
            byParent.emplace(process->parent, *process);
    std::vector<DescendantProcess> found;
    std::vector<pid_t> parents{::getpid()};
    // The ids were read at different moments: one taken over by another process could close a
    // loop, which the count bounds.
    while (!parents.empty() && found.size() < byParent.size()) {
        const pid_t parent = parents.back();
        parents.pop_back();
        const auto [first, last] = byParent.equal_range(parent);
        for (auto it = first; it != last; ++it) {
            found.push_back(it->second);
            parents.push_back(it->second.pid);
        }
    }
    return found;
}

std::vector<pid_t> signalLivingChildren(int signal)
{
    std::vector<pid_t> signalled;
    for (const pid_t pid : processIds()) {
        const foundation::FileDescriptor handle(::pidfd_open(pid, 0));
        if (handle.get() < 0)
            continue;
        // Only a process's parent can wait for it; an ended one reports itself, and stays.
        siginfo_t ended{};
        if (::waitid(P_PIDFD, id_t(handle.get()), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid != 0)
            continue;
        if (::pidfd_send_signal(handle.get(), signal, nullptr, 0) == 0)
            signalled.push_back(pid);
    }
    return signalled;
}

void signalIfStill(const DescendantProcess& process, int signal)
{
    // The handle is taken before the parent is looked at: the signal then reaches the process
    // looked at, or none.
    const foundation::FileDescriptor handle(::pidfd_open(process.pid, 0));
    if (handle.get() < 0)
        return;
    const auto now = lookAt(process.pid);
    if (now && now->parent == process.parent)
        ::pidfd_send_signal(handle.get(), signal, nullptr, 0);
}

} // namespace au::validation_service
