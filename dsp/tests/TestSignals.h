/*
 * Builds the DSP tests' signals as float vectors: sines, seeded uniform noise, a sawtooth, a
 * single click and a resonant pulse-train voice. Each sample is computed in double and cast to
 * float only when stored. Two measurements read them back: a Hann-windowed single-frequency DFT
 * magnitude and a sum of squares, both accumulated in double.
 */
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

// Signals and measurements shared by the DSP tests.
namespace dsp::test {

inline constexpr double twoPi = 2.0 * std::numbers::pi;

inline std::vector<float> sine(int n, double frequency, double sampleRate, double amplitude = 1.0)
{
    std::vector<float> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        x[i] = static_cast<float>(amplitude * std::sin(twoPi * frequency * i / sampleRate));
    return x;
}

inline std::vector<float> whiteNoise(int n, double amplitude, std::uint32_t seed = 1234)
{
    // A fixed default seed makes the noise identical on every run; different seeds give different
    // streams.
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> uniform(-amplitude, amplitude);
    std::vector<float> x(static_cast<std::size_t>(n));
    for (auto& v : x)
        v = static_cast<float>(uniform(generator));
    return x;
}

inline std::vector<float> sawtooth(int n, double frequency, double sampleRate, double amplitude = 0.5)
{
    std::vector<float> x(static_cast<std::size_t>(n));
    double phase = 0.0;
    for (auto& v : x) {
        // Phase in [0, 1) maps linearly onto [-amplitude, amplitude), so the ramp starts at
        // -amplitude.
        v = static_cast<float>(amplitude * (2.0 * phase - 1.0));
        phase += frequency / sampleRate;
        phase -= std::floor(phase);
    }
    return x;
}

/// Silence but for one raised-cosine pulse of the given peak, centred on sample centre and
/// halfWidth samples wide each side of it: a click whose place a delay moves.
inline std::vector<float> raisedCosinePulse(int n, double centre, double halfWidth, double amplitude = 0.5)
{
    std::vector<float> x(static_cast<std::size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        const double offset = (i - centre) / halfWidth;
        // Samples at exactly halfWidth or beyond stay zero, where the cosine would reach zero
        // anyway.
        if (std::fabs(offset) < 1.0)
            x[i] = static_cast<float>(0.5 * amplitude * (1.0 + std::cos(std::numbers::pi * offset)));
    }
    return x;
}

/// A vowel-like test voice: a pulse train through two-pole resonators in series.
inline std::vector<float> resonantPulseVoice(int n, double pitch, double sampleRate,
                                             const std::vector<double>& formants,
                                             double bandwidth = 80.0, double amplitude = 0.5)
{
    std::vector<double> signal(static_cast<std::size_t>(n), 0.0);
    // The period truncates, e.g. 48000 / 140 = 342.86 gives 342 samples. A pitch above sampleRate
    // makes it 0, and the loop below would never end.
    const int period = static_cast<int>(sampleRate / pitch);
    for (int i = 0; i < n; i += period)
        signal[i] = 1.0;
    for (double formant : formants) {
        // The pole radius narrows with bandwidth: 80 Hz at 44100 Hz gives r of about 0.9943.
        const double r = std::exp(-std::numbers::pi * bandwidth / sampleRate);
        const double a1 = 2.0 * r * std::cos(twoPi * formant / sampleRate);
        const double a2 = -r * r;
        double y1 = 0.0, y2 = 0.0;
        for (auto& v : signal) {
            // Each pass filters in place, so every formant's resonator acts on the previous one's
            // output.
            const double y = v + a1 * y1 + a2 * y2;
            y2 = y1;
            y1 = y;
            v = y;
        }
    }
    double peak = 0.0;
    for (double v : signal)
        peak = std::max(peak, std::fabs(v));
    std::vector<float> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        x[i] = static_cast<float>(amplitude * signal[i] / peak);
    return x;
}

/// Magnitude of one frequency in a Hann-windowed stretch of x, in double precision.
inline double magnitudeAt(const float* x, int n, double frequency, double sampleRate)
{
    std::complex<double> sum = 0.0;
    for (int i = 0; i < n; ++i) {
        // Periodic Hann window, zero at i = 0.
        const double w = 0.5 - 0.5 * std::cos(twoPi * i / n);
        // Correlates with a complex exponential at any frequency, not only at bin centres.
        sum += w * x[i] * std::polar(1.0, -twoPi * frequency * i / sampleRate);
    }
    return std::abs(sum);
}

inline double energy(const float* x, int n)
{
    double e = 0.0;
    for (int i = 0; i < n; ++i)
        e += static_cast<double>(x[i]) * x[i];
    return e;
}

} // namespace dsp::test
