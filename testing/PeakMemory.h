#pragma once

#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <sys/types.h>

namespace testing_support {

/// Whether a process's peak resident memory tells what its code held: not under AddressSanitizer,
/// whose quarantine keeps freed blocks resident, so that the peak counts all that was allocated
/// rather than what was held at once, nor under ThreadSanitizer, whose shadow of every page
/// touched is resident too.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool peakMemoryTellsWhatCodeHeld = false;
#else
inline constexpr bool peakMemoryTellsWhatCodeHeld = true;
#endif

/// A "Vm...:   <n> kB" line of a process's status (this process's when none is named), in bytes;
/// none where there is no such line, or no such process.
inline std::optional<long long> statusBytes(const std::string& field, std::optional<pid_t> process = std::nullopt)
{
    std::ifstream status("/proc/" + (process ? std::to_string(*process) : std::string("self")) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stoll(line.substr(field.size() + 1)) * 1024;
    return std::nullopt;
}

/// How far the process's peak resident memory rose above what it held before work ran, in
/// bytes (work runs in any case): the kernel's high-water mark is reset first, then read. None
/// where the kernel does not let the mark be reset, or where the mark does not tell what code
/// held (above). Not for threads doing other work meanwhile.
inline std::optional<long long> peakMemoryGrowth(const std::function<void()>& work)
{
    if (!peakMemoryTellsWhatCodeHeld) {
        work();
        return std::nullopt;
    }
    bool reset = false;
    {
        std::ofstream clearRefs("/proc/self/clear_refs");
        reset = bool(clearRefs << "5" << std::flush);
    }
    if (!reset) {
        work();
        return std::nullopt;
    }
    const std::optional<long long> before = statusBytes("VmRSS");
    work();
    const std::optional<long long> peak = statusBytes("VmHWM");
    if (!before || !peak)
        return std::nullopt;
    return *peak - *before;
}

} // namespace testing_support
