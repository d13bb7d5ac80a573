#include "platform/audiounit/DescendantProcesses.h"

#include "platform/foundation/FileDescriptor.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_map>

#include <unistd.h>

// Debian 12's header declares them without C linkage.
extern "C" {
#include <sys/pidfd.h>
}

namespace au::validation_service {

namespace {

// The process's parent and state, while it exists.
std::optional<DescendantProcess> lookAt(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    // "pid (name) state parent ...": the name may hold anything, its last parenthesis ends it.
    if (!std::getline(stat, text) || text.rfind(')') == std::string::npos)
        return std::nullopt;
    std::istringstream fields(text.substr(text.rfind(')') + 1));
    DescendantProcess process{pid, 0, 0};
    if (!(fields >> process.state >> process.parent))
        return std::nullopt;
    return process;
}

} // namespace

bool DescendantProcess::stopped() const
{
    // 't' is stopped by a tracer; 'X' is gone but for its entry.
    return state == 'T' || state == 't' || state == 'Z' || state == 'X';
}

std::vector<DescendantProcess> descendants()
{
    std::unordered_multimap<pid_t, DescendantProcess> byParent;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        pid_t pid = 0;
        const auto [end, parsed] = std::from_chars(name.data(), name.data() + name.size(), pid);
        if (parsed != std::errc() || end != name.data() + name.size())
            continue;
        if (const auto process = lookAt(pid))
            byParent.emplace(process->parent, *process);
    }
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
