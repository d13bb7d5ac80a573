#pragma once

#include "tools/zindle-host/AudioData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace zindlehost::test {

/// The example carrier chord as `carrier` made it before it streamed, kept as the reference its
/// samples must equal and its speed is measured against: every partial summed into a buffer of
/// doubles of the whole length, one partial after another, then scaled to its peak.
inline AudioData wholeBufferChord(double sampleRate, double seconds)
{
    constexpr std::array<double, 5> chordHz{110.0, 164.814, 195.998, 261.626, 329.628};
    constexpr std::array<double, 2> detune{0.9975, 1.0025};
    constexpr double highestPartialHz = 12000.0;
    constexpr double peakLevel = 0.5;

    const auto frames = static_cast<std::size_t>(std::llround(sampleRate * seconds));
    const double length = static_cast<double>(frames) / sampleRate;
    const double limit = std::min(highestPartialHz, 0.45 * sampleRate);
    std::vector<double> mix(frames, 0.0);

    for (const double note : chordHz) {
        for (const double factor : detune) {
            const double cycles = std::max(1.0, std::round(note * factor * length));
            const double frequency = cycles / length;
            for (int k = 1; k * frequency < limit; ++k) {
                const double step = 2.0 * std::numbers::pi * k * frequency / sampleRate;
                const std::complex<double> turn = std::polar(1.0, step);
                std::complex<double> phase = 1.0;
                const double amplitude = (k % 2 == 1 ? 1.0 : -1.0) / k;
                for (std::size_t i = 0; i < frames; ++i) {
                    mix[i] += amplitude * phase.imag();
                    phase *= turn;
                }
            }
        }
    }

    double peak = 0.0;
    for (const double x : mix)
        peak = std::max(peak, std::fabs(x));
    const double gain = peak > 0.0 ? peakLevel / peak : 0.0;

    AudioData audio;
    audio.sampleRate = sampleRate;
    audio.channels.assign(1, std::vector<float>(frames));
    std::transform(mix.begin(), mix.end(), audio.channels[0].begin(),
                   [gain](double x) { return static_cast<float>(x * gain); });
    return audio;
}

} // namespace zindlehost::test
