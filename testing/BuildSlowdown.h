#pragma once

// How much longer the same work takes in this build than in a plain one. A test that must wait
// for an event waits up to a deadline generous for a plain build, stretched by this much, so
// that a sanitized build on a loaded machine still sees the event come. How soon it comes is
// for the benchmarks to measure; a test asserts that it came.

#include <chrono>

namespace testing_support {

#if defined(__SANITIZE_THREAD__)
inline constexpr int buildSlowdown = 10;
#elif defined(__SANITIZE_ADDRESS__)
inline constexpr int buildSlowdown = 3;
#else
inline constexpr int buildSlowdown = 1;
#endif

/// plain, a deadline generous for a plain build, stretched for this one.
template <typename Rep, typename Period>
constexpr std::chrono::duration<Rep, Period> scaledForBuild(std::chrono::duration<Rep, Period> plain)
{
    return plain * buildSlowdown;
}

} // namespace testing_support
