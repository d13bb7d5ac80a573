/*
 * Picks, once while the library loads, the level at which every vector kernel runs, and stores it
 * in detail::chosenCpuLevel. A build without per-level versions takes the level its own compiler
 * flags give. A build with versions takes the widest level this machine supports, or a narrower
 * one that ZINDLE_DSP_CPU names. A warning follows when that variable is set but matches no name.
 */
#include "dsp/CpuLevel.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace dsp {
namespace {

// Indexed by the enum's value in both directions: requestedCpuLevel casts an index to CpuLevel,
// and cpuLevelName indexes by it. The order must therefore match CpuLevel.
constexpr std::array<std::string_view, 3> names{"x86-64", "x86-64-v3", "x86-64-v4"};

// Decided at compile time. All five AVX-512 subsets are needed for avx512; otherwise AVX2 gives
// avx2.
constexpr CpuLevel levelOfTheBuild()
{
#if defined(__AVX512F__) && defined(__AVX512BW__) && defined(__AVX512CD__) && defined(__AVX512DQ__) && defined(__AVX512VL__)
    return CpuLevel::avx512;
#elif defined(__AVX2__)
    return CpuLevel::avx2;
#else
    return CpuLevel::baseline;
#endif
}

// A misspelt request would otherwise pass unseen; the program goes on with its own choice.
void warnOfUnknownRequest(CpuLevel chosen)
{
    const char* value = std::getenv("ZINDLE_DSP_CPU");
    // Silent when the variable is unset, empty, or exactly one of the known names.
    if (value == nullptr || *value == '\0' || requestedCpuLevel())
        return;
    std::string known;
    for (const std::string_view name : names)
        known.append(known.empty() ? "" : ", ").append(name);
    std::fprintf(stderr, "zindle: warning: ZINDLE_DSP_CPU '%s' names no version of the DSP (%s); running %s\n", value,
                 known.c_str(), std::string(cpuLevelName(chosen)).c_str());
}

// Before the other static initialisers of the program, so that none of them can see the level
// change.
__attribute__((constructor(101))) void chooseLevel()
{
    if constexpr (!cpuVersionsBuilt) {
        detail::chosenCpuLevel = levelOfTheBuild();
    } else {
        const CpuLevel widest = widestCpuLevel();
        const auto requested = requestedCpuLevel();
        // The comparison relies on the enum's order. For example, a request for x86-64-v4 on an
        // AVX2 machine fails 2 <= 1, so avx2 is used; a request for x86-64 always gets baseline.
        detail::chosenCpuLevel = requested && *requested <= widest ? *requested : widest;
    }
    warnOfUnknownRequest(detail::chosenCpuLevel);
}

} // namespace

CpuLevel detail::chosenCpuLevel = CpuLevel::baseline;

CpuLevel widestCpuLevel()
{
#if defined(__x86_64__)
    // Required before __builtin_cpu_supports when called from a constructor that may run ahead of
    // the runtime's own CPU detection.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("x86-64-v4"))
        return CpuLevel::avx512;
    if (__builtin_cpu_supports("x86-64-v3"))
        return CpuLevel::avx2;
#endif
    return CpuLevel::baseline;
}

std::optional<CpuLevel> requestedCpuLevel()
{
    const char* value = std::getenv("ZINDLE_DSP_CPU");
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // An exact, case-sensitive match against the whole string.
        if (names[i] == value)
            return static_cast<CpuLevel>(i);
    }
    return std::nullopt;
}

std::string_view cpuLevelName(CpuLevel level) { return names[static_cast<std::size_t>(level)]; }

} // namespace dsp
