#include "tools/zindle-host/CarrierGenerator.h"

#include "tools/zindle-host/AudioFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>

namespace zindlehost {

namespace {

// A2, E3, G3, C4, E4: wide enough that a vocoded voice has partials across its formants.
constexpr std::array<double, 5> chordHz{110.0, 164.814, 195.998, 261.626, 329.628};
constexpr std::array<double, 2> detune{0.9975, 1.0025}; // a slow chorus between the two voices
constexpr double highestPartialHz = 12000.0;
constexpr double peakLevel = 0.5; // -6 dBFS

// Partials turned side by side: each one's turn waits on its last, so a single partial would
// leave the processor waiting on that chain; this many keep its vector units busy.
constexpr std::size_t lanes = 32;
constexpr std::size_t blockFrames = 256;

// Adds frames samples of every partial to mix, a sample's partials in their order, and turns
// the partials on by as many steps. A wider instruction set only turns more lanes at once: each
// lane's operations and the order of every sum stay the same (the file contracts no fused
// multiply-adds), so the samples are the same bits on every machine.
inline __attribute__((always_inline)) void
addPartialsOn(double* mix, std::size_t frames, std::size_t partials, double* real, double* imaginary,
              const double* turnReal, const double* turnImaginary, const double* amplitude)
{
    for (std::size_t first = 0; first < partials; first += lanes) {
        double r[lanes], m[lanes], c[lanes], s[lanes], a[lanes];
        std::copy_n(real + first, lanes, r);
        std::copy_n(imaginary + first, lanes, m);
        std::copy_n(turnReal + first, lanes, c);
        std::copy_n(turnImaginary + first, lanes, s);
        std::copy_n(amplitude + first, lanes, a);
        for (std::size_t i = 0; i < frames; ++i) {
            double sum = mix[i];
            for (std::size_t lane = 0; lane < lanes; ++lane)
                sum += a[lane] * m[lane];
            mix[i] = sum;
            for (std::size_t lane = 0; lane < lanes; ++lane) {
                const double turned = r[lane] * c[lane] - m[lane] * s[lane];
                m[lane] = r[lane] * s[lane] + m[lane] * c[lane];
                r[lane] = turned;
            }
        }
        std::copy_n(r, lanes, real + first);
        std::copy_n(m, lanes, imaginary + first);
    }
}

#if defined(__x86_64__) && !defined(__AVX2__)
__attribute__((target("arch=x86-64-v3"), noinline)) void
addPartialsAvx2(double* mix, std::size_t frames, std::size_t partials, double* real, double* imaginary,
                const double* turnReal, const double* turnImaginary, const double* amplitude)
{
    addPartialsOn(mix, frames, partials, real, imaginary, turnReal, turnImaginary, amplitude);
}
#endif

// The version is chosen at the first call rather than by the loader (an indirect function):
// the loader resolves those before a sanitizer's runtime is up, which crashes it.
void addPartials(double* mix, std::size_t frames, std::size_t partials, double* real, double* imaginary,
                 const double* turnReal, const double* turnImaginary, const double* amplitude)
{
#if defined(__x86_64__) && !defined(__AVX2__)
    static const bool avx2 = __builtin_cpu_supports("x86-64-v3");
    if (avx2)
        return addPartialsAvx2(mix, frames, partials, real, imaginary, turnReal, turnImaginary, amplitude);
#endif
    addPartialsOn(mix, frames, partials, real, imaginary, turnReal, turnImaginary, amplitude);
}

} // namespace

CarrierChord::CarrierChord(double sampleRate, double seconds)
    : sampleRate_(sampleRate), frames_(static_cast<std::size_t>(std::llround(sampleRate * seconds))),
      block_(blockFrames)
{
    const double length = static_cast<double>(frames_) / sampleRate;
    const double limit = std::min(highestPartialHz, 0.45 * sampleRate);
    for (const double note : chordHz) {
        for (const double factor : detune) {
            // Whole cycles over the length: the loop point falls on the same phase.
            const double cycles = std::max(1.0, std::round(note * factor * length));
            const double frequency = cycles / length;
            // Sawtooth: partial k at 1/k, alternating in sign; each turns by a fixed phasor.
            for (int k = 1; k * frequency < limit; ++k) {
                const double step = 2.0 * std::numbers::pi * k * frequency / sampleRate;
                const std::complex<double> turn = std::polar(1.0, step);
                turnReal_.push_back(turn.real());
                turnImaginary_.push_back(turn.imag());
                amplitude_.push_back((k % 2 == 1 ? 1.0 : -1.0) / k);
            }
        }
    }
    // Silent lanes: they stand still at zero and add +0, which changes no sum.
    const std::size_t padded = (amplitude_.size() + lanes - 1) / lanes * lanes;
    turnReal_.resize(padded, 1.0);
    turnImaginary_.resize(padded, 0.0);
    amplitude_.resize(padded, 0.0);
    restart();
}

CarrierChord::~CarrierChord() = default;

void CarrierChord::restart()
{
    real_.assign(amplitude_.size(), 1.0);
    imaginary_.assign(amplitude_.size(), 0.0);
    position_ = 0;
}

void CarrierChord::sumBlock(std::size_t frames)
{
    std::fill_n(block_.begin(), frames, 0.0);
    addPartials(block_.data(), frames, amplitude_.size(), real_.data(), imaginary_.data(), turnReal_.data(),
                turnImaginary_.data(), amplitude_.data());
}

void CarrierChord::findLevel(const std::function<void(std::size_t)>& progress)
{
    if (levelFound_)
        return;
    const std::size_t resumeAt = position_;
    restart();
    double peak = 0.0;
    for (std::size_t done = 0; done < frames_;) {
        const std::size_t frames = std::min(blockFrames, frames_ - done);
        sumBlock(frames);
        for (std::size_t i = 0; i < frames; ++i)
            peak = std::max(peak, std::fabs(block_[i]));
        done += frames;
        if (progress)
            progress(done);
    }
    gain_ = peak > 0.0 ? peakLevel / peak : 0.0;
    levelFound_ = true;
    seek(resumeAt);
}

std::size_t CarrierChord::read(float* const* channels, std::size_t frames)
{
    findLevel();
    const std::size_t count = std::min(frames, frames_ - position_);
    for (std::size_t done = 0; done < count;) {
        const std::size_t part = std::min(blockFrames, count - done);
        sumBlock(part);
        for (std::size_t i = 0; i < part; ++i)
            channels[0][done + i] = static_cast<float>(block_[i] * gain_);
        done += part;
    }
    position_ += count;
    return count;
}

void CarrierChord::seek(std::size_t frame)
{
    restart();
    const std::size_t target = std::min(frame, frames_);
    while (position_ < target) {
        const std::size_t frames = std::min(blockFrames, target - position_);
        sumBlock(frames);
        position_ += frames;
    }
}

AudioData makeCarrierChord(double sampleRate, double seconds)
{
    CarrierChord chord(sampleRate, seconds);
    return *readToEnd(chord, SIZE_MAX, chord.frames());
}

} // namespace zindlehost
