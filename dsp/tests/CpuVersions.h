#pragma once

#include "dsp/CpuLevel.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The bit-exact tests run once more for each CPU version the DSP can pick, with ZINDLE_DSP_CPU
// naming it (tests/CMakeLists.txt). A version this machine cannot run skips the test and says
// so; a name that is no version fails it, so a misspelt run cannot pass for one. Empty is unset.
#define ZINDLE_SKIP_UNLESS_REQUESTED_CPU_VERSION_RUNS()                                                              \
    do {                                                                                                             \
        if (const char* asked = std::getenv("ZINDLE_DSP_CPU"); asked && *asked) {                                    \
            const auto requested = ::dsp::requestedCpuLevel();                                                       \
            ASSERT_TRUE(requested) << "ZINDLE_DSP_CPU=" << asked << " names no CPU version";                         \
            if (!::dsp::cpuVersionsBuilt)                                                                            \
                GTEST_SKIP() << "this build has one CPU version, the one its compiler flags ask for";                \
            if (*requested > ::dsp::widestCpuLevel())                                                                \
                GTEST_SKIP() << "this machine cannot run " << ::dsp::cpuLevelName(*requested);                       \
            ASSERT_EQ(::dsp::cpuLevelName(::dsp::cpuLevel()), ::dsp::cpuLevelName(*requested));                      \
        }                                                                                                            \
    } while (false)
