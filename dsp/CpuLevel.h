#pragma once

#include <optional>
#include <string_view>

namespace dsp {

/// The x86-64 levels the vector kernels are built for. Each lane does the same IEEE
/// operations on every level, so all of them give the same bits; the wider ones are faster.
enum class CpuLevel {
    baseline, // "x86-64": SSE2
    avx2,     // "x86-64-v3": AVX2, FMA (never used for arithmetic: the build contracts nothing)
    avx512,   // "x86-64-v4": AVX-512
};

/// Whether this build carries a version of the vector kernels for each level. A build whose own
/// flags already ask for AVX or more (-march=native, say) has one version only, its own: those
/// flags are then the instruction set, and the ones below them cannot be built beside it.
#if defined(__x86_64__) && !defined(__AVX__)
inline constexpr bool cpuVersionsBuilt = true;
#else
inline constexpr bool cpuVersionsBuilt = false;
#endif

namespace detail {
// Set once while the program or plug-in loads, before anything can run the DSP; until then
// (a static initialiser elsewhere that ran it first) it is the baseline, which every machine runs.
extern CpuLevel chosenCpuLevel;
} // namespace detail

/// The level every kernel runs at in this process: the widest this machine runs, or the one
/// that the environment variable ZINDLE_DSP_CPU names ("x86-64", "x86-64-v3", "x86-64-v4") where
/// the machine runs that one, so tests and benchmarks can take each version in turn; in a build
/// without versions, the level its own flags give. Chosen once, while the library loads, which
/// also says on standard error, in one line, when ZINDLE_DSP_CPU names no level; a plain read,
/// safe on any thread.
inline CpuLevel cpuLevel() { return detail::chosenCpuLevel; }

/// The widest level this machine runs.
CpuLevel widestCpuLevel();

/// The level that ZINDLE_DSP_CPU names, when it names one.
std::optional<CpuLevel> requestedCpuLevel();

/// "x86-64", "x86-64-v3" or "x86-64-v4".
std::string_view cpuLevelName(CpuLevel level);

} // namespace dsp

// ZINDLE_CPU_VERSIONS(statement), in a free function, and ZINDLE_CPU_MEMBER_VERSIONS(statement),
// in a member function: the statement compiled once for each level and run in the version of
// cpuLevel(). The functions it calls are inlined into each version (ZINDLE_CLONE_INLINE), so
// they are compiled for that version's instruction set. A version takes the function's
// arguments by value: by reference they would sit in memory, and every store through a char
// or memcpy in the kernels would make the compiler read them again.
#if defined(__x86_64__) && !defined(__AVX__)
#define ZINDLE_CPU_TARGET_AVX512 __attribute__((target("arch=x86-64-v4")))
#define ZINDLE_CPU_TARGET_AVX2 __attribute__((target("arch=x86-64-v3")))
#define ZINDLE_CPU_VERSIONS_CAPTURING_(capture, ...)                                                                  \
    switch (::dsp::cpuLevel()) {                                                                                      \
    case ::dsp::CpuLevel::avx512:                                                                                     \
        [capture]() ZINDLE_CPU_TARGET_AVX512 __attribute__((noinline)) { __VA_ARGS__; }();                            \
        break;                                                                                                        \
    case ::dsp::CpuLevel::avx2:                                                                                       \
        [capture]() ZINDLE_CPU_TARGET_AVX2 __attribute__((noinline)) { __VA_ARGS__; }();                              \
        break;                                                                                                        \
    case ::dsp::CpuLevel::baseline:                                                                                   \
        __VA_ARGS__;                                                                                                  \
        break;                                                                                                        \
    }
#else
#define ZINDLE_CPU_TARGET_AVX512
#define ZINDLE_CPU_TARGET_AVX2
#define ZINDLE_CPU_VERSIONS_CAPTURING_(capture, ...) __VA_ARGS__
#endif
#define ZINDLE_CPU_MEMBER_CAPTURE_ =, this
#define ZINDLE_CPU_VERSIONS(...) ZINDLE_CPU_VERSIONS_CAPTURING_(=, __VA_ARGS__)
#define ZINDLE_CPU_MEMBER_VERSIONS(...) ZINDLE_CPU_VERSIONS_CAPTURING_(ZINDLE_CPU_MEMBER_CAPTURE_, __VA_ARGS__)
// For the functions a version calls: inlined into each, so they are compiled for its
// instruction set rather than called at the baseline one.
#define ZINDLE_CLONE_INLINE inline __attribute__((always_inline))
