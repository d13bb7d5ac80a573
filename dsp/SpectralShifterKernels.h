#pragma once

#include "dsp/BinInterpolation.h"
#include "dsp/Float4.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>

// The spectral shifter's bin kernels, most of them four bins at a time, each lane
// by the operations of one bin. Only SpectralShifter uses them; they are here, apart from its
// step functions, so that they inline into each CPU version of those and so that the tests can
// hold each against a plain version over any arrays.
//
// They take the engine's records through their member names, whatever the record's type:
// - Record: one bin of one channel, eight floats, aligned to 16 bytes: input, prevInput and
//   output (std::complex<float>), inputEnergy and one unused float; four records' first or
//   second halves load as columns.
// - Map: one output bin's inputBin and freqGrad, two floats side by side.
// - Peak: input and output, bin positions.
// - Predictions (a channel's, one float per bin in each array): energy; re, im (the input
//   read at the mapped position); outRe, outIm (the previous output advanced by the input's
//   phase change); nearRe, nearIm and farRe, farIm (the input read u and u L bins below the
//   mapped position).
// - Terms (one float per bin in each array): lowerRe, lowerIm; farLowerRe, farLowerIm;
//   upperRe, upperIm.
// The functions named ...Body in SpectralShifter are their callers in each CPU version.
namespace dsp::shifter_kernels {

using Complex = std::complex<float>;

/// Floor of every energy and squared magnitude that is divided by, so near-silent bins stay finite.
inline constexpr float energyFloor = 1e-15f;

// Plain complex products: std::complex's own operator* tests every product for NaN to recover
// infinite results, a branch and a possible library call in every bin loop.
inline Complex mul(Complex a, Complex b)
{
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

/// a * conj(b)
inline Complex mulConj(Complex a, Complex b)
{
    return {a.real() * b.real() + a.imag() * b.imag(), a.imag() * b.real() - a.real() * b.imag()};
}

inline float norm2(Complex a) { return a.real() * a.real() + a.imag() * a.imag(); }

/// A complex value of float lanes: one bin, or four bins side by side.
template <typename T>
struct Lanes {
    T re, im;
};

template <typename T>
inline Lanes<T> mul(Lanes<T> a, Lanes<T> b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

/// a * conj(b)
template <typename T>
inline Lanes<T> mulConj(Lanes<T> a, Lanes<T> b)
{
    return {a.re * b.re + a.im * b.im, a.im * b.re - a.re * b.im};
}

/// The value of re and im at index i, one float or four.
template <typename T>
inline Lanes<T> loadLanes(const float* re, const float* im, int i)
{
    return {simd::load<T>(re + i), simd::load<T>(im + i)};
}

template <typename T>
inline void storeLanes(float* re, float* im, int i, Lanes<T> v)
{
    simd::store(re + i, v.re);
    simd::store(im + i, v.im);
}

/// min(bands, ceil(x)), and 0 below 1 or for NaN.
inline int ceilBin(float x, int bands)
{
    if (!(x > 0.0f))
        return 0;
    if (x >= static_cast<float>(bands))
        return bands;
    return static_cast<int>(std::ceil(x));
}

/// min(bands, x truncated), and 0 below 1 or for NaN.
inline int truncatedBin(float x, int bands)
{
    if (!(x > 0.0f))
        return 0;
    if (x >= static_cast<float>(bands))
        return bands;
    return static_cast<int>(x);
}

/// The one-pole smoother state += (x - state) x slew over x[0 .. count - 1], in place, upwards
/// or downwards; returns the final state. It runs four values at a time, each output of a group
/// following from the state before the group, so that the serial chain is one multiply-add per
/// four values instead of three operations per value. The filter is the same; its results
/// agree to rounding. The parts of four groups that do not wait for the state are worked out
/// side by side, a group in each lane.
template <bool Downwards>
[[gnu::always_inline]] inline float smoothRun(float* x, std::size_t count, float state, float slew)
{
    using simd::V4;
    const auto at = [x, count](std::size_t n) -> float& { return Downwards ? x[count - 1 - n] : x[n]; };
    // The four values from at(n) on, in that order.
    const auto loadGroup = [x, count](std::size_t n) {
        return Downwards ? simd::reversed(simd::load(x + count - 4 - n)) : simd::load(x + n);
    };
    const auto storeGroup = [x, count](std::size_t n, V4 v) {
        if (Downwards)
            simd::store(x + count - 4 - n, simd::reversed(v));
        else
            simd::store(x + n, v);
    };
    const float a = 1.0f - slew;
    const float a2 = a * a;
    const float a3 = a2 * a;
    const float a4 = a2 * a2;
    const V4 powers{a, a2, a3, a4};
    std::size_t n = 0;
    for (; n + 16 <= count; n += 16) {
        // Columns: lane g holds value k of group g.
        V4 c0 = loadGroup(n), c1 = loadGroup(n + 4), c2 = loadGroup(n + 8), c3 = loadGroup(n + 12);
        simd::transpose(c0, c1, c2, c3);
        V4 u0 = slew * c0;
        V4 p1 = a * u0 + slew * c1;
        V4 p2 = a * p1 + slew * c2;
        V4 p3 = a * p2 + slew * c3;
        const V4 last = p3;
        simd::transpose(u0, p1, p2, p3); // now group by group
        const V4 parts[4] = {u0, p1, p2, p3};
        for (int g = 0; g < 4; ++g) {
            storeGroup(n + 4 * static_cast<std::size_t>(g), powers * state + parts[g]);
            state = a4 * state + last[g];
        }
    }
    for (; n + 4 <= count; n += 4) {
        const float u0 = slew * at(n);
        const float p1 = a * u0 + slew * at(n + 1);
        const float p2 = a * p1 + slew * at(n + 2);
        const float p3 = a * p2 + slew * at(n + 3);
        at(n) = a * state + u0;
        at(n + 1) = a2 * state + p1;
        at(n + 2) = a3 * state + p2;
        state = a4 * state + p3;
        at(n + 3) = state;
    }
    for (; n < count; ++n) {
        state = a * state + slew * at(n);
        at(n) = state;
    }
    return state;
}

/// The peaks of a spectrum's energy: every run of bins above the smoothed energy, placed at its
/// energy centroid, handed to peak(input position) in ascending order. energy holds three
/// readable values past the last bin; above holds (bands + 63) / 64 words.
///
/// Runs of a few bins come and go in no pattern a branch predictor follows, so they are found
/// as bits and summed four bins at a time, the bins past a run's end adding 0.
template <typename PeakAt>
[[gnu::always_inline]] inline void findPeaks(const float* energy, const float* smoothed, int bands,
                                             std::uint64_t* above, PeakAt peak)
{
    const int words = (bands + 63) / 64; // bit b % 64 of word b / 64: bin b is above
    for (int w = 0; w < words; ++w) {
        std::uint64_t bits = 0;
        for (int b = 64 * w, end = std::min(b + 64, bands); b < end; ++b)
            bits |= static_cast<std::uint64_t>(energy[b] > smoothed[b]) << (b & 63);
        above[w] = bits;
    }

    const auto kept = [](float v, bool keep) {
        return std::bit_cast<float>(std::bit_cast<std::uint32_t>(v) & (keep ? ~0u : 0u));
    };
    std::uint64_t carry = 0; // the last bit of the word before
    for (int w = 0; w < words; ++w) {
        const std::uint64_t bits = above[w];
        std::uint64_t starts = bits & ~((bits << 1) | carry);
        carry = bits >> 63;
        while (starts != 0) {
            const int first = std::countr_zero(starts);
            starts &= starts - 1;
            // The run's length, through the words it reaches into.
            int length = std::countr_one(bits >> first);
            for (int next = w + 1; first + length == 64 * (next - w) && next < words; ++next)
                length += std::countr_one(above[next]);
            const int start = 64 * w + first;
            float sum = 0.0f;
            float weighted = 0.0f;
            for (int j = start, left = length; left > 0; j += 4, left -= 4) {
                const float e0 = energy[j], e1 = kept(energy[j + 1], left > 1), e2 = kept(energy[j + 2], left > 2),
                            e3 = kept(energy[j + 3], left > 3);
                sum += e0;
                weighted += static_cast<float>(j) * e0;
                sum += e1;
                weighted += static_cast<float>(j + 1) * e1;
                sum += e2;
                weighted += static_cast<float>(j + 2) * e2;
                sum += e3;
                weighted += static_cast<float>(j + 3) * e3;
            }
            peak(weighted / sum);
        }
    }
}

/// Where every output bin reads the input, from the peaks (in ascending input order): a plain
/// shift below the first and above the last peak, a smoothstep from one peak's shift to the
/// next one's between two peaks. map holds three writable points past the last bin.
template <typename Map, typename Peak>
[[gnu::always_inline]] inline void updateOutputMap(Map* map, int bands, const Peak* peaks, std::size_t peakCount)
{
    if (peakCount == 0) {
        for (int b = 0; b < bands; ++b)
            map[b] = {static_cast<float>(b), 1.0f};
        return;
    }

    const Peak& first = peaks[0];
    for (int b = 0, end = ceilBin(first.output, bands); b < end; ++b)
        map[b] = {static_cast<float>(b) + first.input - first.output, 1.0f};

    // Where the peaks' output positions rise, every span starts where the one before ends, and
    // the last peak's shift covers the top from where the last span ends or earlier; so a span
    // may be written four bins at a time, its last group reaching past its end, as what follows
    // overwrites that. A span is a few bins, whose count a loop over single bins would branch
    // on. Elsewhere the spans go bin by bin, a later one over an earlier one.
    bool rising = true;
    for (std::size_t k = 1; k < peakCount; ++k)
        rising = rising && peaks[k - 1].output <= peaks[k].output;
    for (std::size_t k = 1; k < peakCount; ++k) {
        const Peak& p = peaks[k - 1];
        const Peak& q = peaks[k];
        const int begin = ceilBin(p.output, bands);
        const int end = ceilBin(q.output, bands);
        if (begin >= end)
            continue;
        const float inverseSpan = 1.0f / (q.output - p.output);
        const float offset = p.input - p.output;
        const float d = (q.input - q.output) - offset;
        const float slope = d * inverseSpan * 6.0f;
        if (rising) {
            for (int b = begin; b < end; b += 4) {
                using simd::V4;
                const V4 bin = V4{0.0f, 1.0f, 2.0f, 3.0f} + static_cast<float>(b);
                const V4 r = (bin - p.output) * inverseSpan;
                simd::storePairs(reinterpret_cast<float*>(map + b), bin + offset + d * r * r * (3.0f - 2.0f * r),
                                 1.0f + slope * r * (1.0f - r));
            }
            continue;
        }
        for (int b = begin; b < end; ++b) {
            const float r = (static_cast<float>(b) - p.output) * inverseSpan;
            map[b] = {static_cast<float>(b) + offset + d * r * r * (3.0f - 2.0f * r), 1.0f + slope * r * (1.0f - r)};
        }
    }

    const Peak& last = peaks[peakCount - 1];
    for (int b = truncatedBin(last.output, bands); b < bands; ++b)
        map[b] = {static_cast<float>(b) + last.input - last.output, 1.0f};
}

/// Bins from .. to - 1 of one channel: the input read u and u L bins below the mapped position,
/// where the phase sums look for the phase change of their neighbours.
template <typename Record, typename Map, typename Predictions>
[[gnu::always_inline]] inline void readShifted(const Record* band, const Map* map, int bands, const Predictions& p,
                                               int from, int to, float u, float uHop)
{
    using simd::V4;
    // Four records' input spectra side by side: columns re, im (then the previous input, unused).
    const auto inputAt4 = [band](const BinInterpolation4& at, float* re, float* im) __attribute__((always_inline)) {
        V4 lower[4], upper[4];
        for (int l = 0; l < 4; ++l) {
            lower[l] = simd::load(reinterpret_cast<const float*>(band + at.lower[l]));
            upper[l] = simd::load(reinterpret_cast<const float*>(band + at.upper[l]));
        }
        simd::transpose(lower[0], lower[1], lower[2], lower[3]);
        simd::transpose(upper[0], upper[1], upper[2], upper[3]);
        simd::store(re, lower[0] * at.lowerWeight + upper[0] * at.upperWeight);
        simd::store(im, lower[1] * at.lowerWeight + upper[1] * at.upperWeight);
    };
    const auto inputAt = [band, bands](float position, float* re, float* im) __attribute__((always_inline)) {
        const BinInterpolation at = BinInterpolation::at(position, bands);
        const Complex v = band[at.lower].input * at.lowerWeight + band[at.upper].input * at.upperWeight;
        *re = v.real();
        *im = v.imag();
    };
    int j = from;
    for (; j + 4 <= to; j += 4) {
        V4 position, grad;
        simd::loadPairs(reinterpret_cast<const float*>(map + j), position, grad);
        inputAt4(BinInterpolation4::at(position - u, bands), p.nearRe + j, p.nearIm + j);
        inputAt4(BinInterpolation4::at(position - uHop, bands), p.farRe + j, p.farIm + j);
    }
    for (; j < to; ++j) {
        inputAt(map[j].inputBin - u, p.nearRe + j, p.nearIm + j);
        inputAt(map[j].inputBin - uHop, p.farRe + j, p.farIm + j);
    }
}

/// Bins from .. to - 1 of one channel: each output bin reads the input at its mapped position
/// and advances its previous output by the input's phase change over the interval, scaled by
/// 1 / (max(new energy, old energy) + floor). Four bins at a time, each lane by the operations of
/// one bin. With reads, also the shifted input of the same bins (readShifted), for a step u and
/// a hop of uHop = u x hop bins.
template <bool WithReads, typename Record, typename Map, typename Predictions>
[[gnu::always_inline]] inline void predictBins(const Record* band, const Map* map, int bands, const Predictions& p,
                                               int from, int to, float u, float uHop, int hop)
{
    using simd::I4;
    using simd::V4;
    const V4 one = V4{} + 1.0f, zero{}, floor = V4{} + energyFloor;

    const auto record = [band](int index, V4& spectra, V4& rest) {
        spectra = simd::load(reinterpret_cast<const float*>(band + index));
        rest = simd::load(reinterpret_cast<const float*>(band + index) + 4);
    };
    const auto spectra = [band](int index) { return simd::load(reinterpret_cast<const float*>(band + index)); };
    // With a whole-bin step and a whole hop, the shifted reads at x - 1 and x - L have the
    // interpolation of x moved down by 1 and L bins: wherever x - L is at least 1 the
    // subtractions are exact, so the same weights come out of them. The input read at x - 1
    // then shares its upper bin with the prediction's lower one.
    const bool wholeSteps = WithReads && u == 1.0f && uHop == static_cast<float>(hop);
    const float shiftedFrom = static_cast<float>(hop) + 1.0f;
    const float shiftedBelow = static_cast<float>(bands - 1);
    int b = from;
    for (; b + 4 <= to; b += 4) {
        V4 position, grad;
        simd::loadPairs(reinterpret_cast<const float*>(map + b), position, grad);
        const BinInterpolation4 at = BinInterpolation4::at(position, bands);
        const I4 lowerIndex = at.lower, upperIndex = at.upper;
        const V4 lowerWeight = at.lowerWeight, upperWeight = at.upperWeight;

        V4 lowerA[4], lowerB[4], upperA[4], upperB[4], ownA[4], ownB[4];
        for (int l = 0; l < 4; ++l) {
            record(lowerIndex[l], lowerA[l], lowerB[l]);
            record(upperIndex[l], upperA[l], upperB[l]);
            record(b + l, ownA[l], ownB[l]);
        }
        // Columns: input re, im, previous input re, im; output re, im, energy.
        simd::transpose(lowerA[0], lowerA[1], lowerA[2], lowerA[3]);
        simd::transpose(lowerB[0], lowerB[1], lowerB[2], lowerB[3]);
        simd::transpose(upperA[0], upperA[1], upperA[2], upperA[3]);
        simd::transpose(upperB[0], upperB[1], upperB[2], upperB[3]);
        simd::transpose(ownB[0], ownB[1], ownB[2], ownB[3]);
        const V4 oldEnergy = simd::load(p.energy + b);

        const V4 energy = lowerB[2] * lowerWeight + upperB[2] * upperWeight;
        const V4 inRe = lowerA[0] * lowerWeight + upperA[0] * upperWeight;
        const V4 inIm = lowerA[1] * lowerWeight + upperA[1] * upperWeight;
        const V4 prevRe = lowerA[2] * lowerWeight + upperA[2] * upperWeight;
        const V4 prevIm = lowerA[3] * lowerWeight + upperA[3] * upperWeight;
        const V4 newEnergy = (grad < zero ? zero : grad) * energy;
        const V4 advanceRe = inRe * prevRe + inIm * prevIm;
        const V4 advanceIm = inIm * prevRe - inRe * prevIm;
        const V4 scale = one / ((newEnergy < oldEnergy ? oldEnergy : newEnergy) + floor);
        simd::store(p.energy + b, newEnergy);
        simd::store(p.re + b, inRe);
        simd::store(p.im + b, inIm);
        simd::store(p.outRe + b, (ownB[0] * advanceRe - ownB[1] * advanceIm) * scale);
        simd::store(p.outIm + b, (ownB[0] * advanceIm + ownB[1] * advanceRe) * scale);
        if constexpr (WithReads) {
            const I4 interior = (position >= shiftedFrom) & (position < shiftedBelow);
            if (wholeSteps && (interior[0] & interior[1] & interior[2] & interior[3])) {
                V4 nearLower[4], farLower[4], farUpper[4];
                for (int l = 0; l < 4; ++l) {
                    nearLower[l] = spectra(lowerIndex[l] - 1);
                    farLower[l] = spectra(lowerIndex[l] - hop);
                    farUpper[l] = spectra(lowerIndex[l] - hop + 1);
                }
                simd::transpose(nearLower[0], nearLower[1], nearLower[2], nearLower[3]);
                simd::transpose(farLower[0], farLower[1], farLower[2], farLower[3]);
                simd::transpose(farUpper[0], farUpper[1], farUpper[2], farUpper[3]);
                simd::store(p.nearRe + b, nearLower[0] * lowerWeight + lowerA[0] * upperWeight);
                simd::store(p.nearIm + b, nearLower[1] * lowerWeight + lowerA[1] * upperWeight);
                simd::store(p.farRe + b, farLower[0] * lowerWeight + farUpper[0] * upperWeight);
                simd::store(p.farIm + b, farLower[1] * lowerWeight + farUpper[1] * upperWeight);
            } else {
                readShifted(band, map, bands, p, b, b + 4, u, uHop);
            }
        }
    }
    if constexpr (WithReads) {
        if (b < to)
            readShifted(band, map, bands, p, b, to, u, uHop);
    }
    for (; b < to; ++b) {
        const auto m = map[b];
        const BinInterpolation at = BinInterpolation::at(m.inputBin, bands);
        const Record lower = band[at.lower];
        const Record upper = band[at.upper];
        const float oldEnergy = p.energy[b];

        const float energy = lower.inputEnergy * at.lowerWeight + upper.inputEnergy * at.upperWeight;
        const Complex input = lower.input * at.lowerWeight + upper.input * at.upperWeight;
        const Complex prevInput = lower.prevInput * at.lowerWeight + upper.prevInput * at.upperWeight;
        const float newEnergy = std::max(m.freqGrad, 0.0f) * energy;
        const Complex output =
            mul(band[b].output, mulConj(input, prevInput)) * (1.0f / (std::max(newEnergy, oldEnergy) + energyFloor));
        p.energy[b] = newEnergy;
        p.re[b] = input.real();
        p.im[b] = input.imag();
        p.outRe[b] = output.real();
        p.outIm[b] = output.imag();
    }
}

/// The terms of bin b's phase sum that do not depend on the chain along the bins, for one bin
/// (T float), or for four (T simd::V4) that all have their neighbours b - hop and b + hop inside
/// the spectrum: the lower neighbour's factor P x conj(v(x - u)), the factor of the bin hop
/// below P x conj(v(x - u hop)), and the sum of the two upper neighbours' terms, which still
/// hold their predictions.
template <typename T, typename Predictions, typename Terms>
[[gnu::always_inline]] inline void lockTermsAt(const Predictions& p, const Terms& t, int b, int bands, int hop)
{
    constexpr bool inside = sizeof(T) > sizeof(float);
    const T zero{};
    const Lanes<T> prediction = loadLanes<T>(p.re, p.im, b);
    Lanes<T> lower{zero, zero}, farLower{zero, zero}, upper{zero, zero};
    if (inside || b > 0)
        lower = mulConj(prediction, loadLanes<T>(p.nearRe, p.nearIm, b));
    if (inside || b >= hop)
        farLower = mulConj(prediction, loadLanes<T>(p.farRe, p.farIm, b));
    // The upper neighbours still hold their predictions: the chain has not reached them.
    const auto addUpper = [&](int n, const float* re, const float* im) __attribute__((always_inline)) {
        const Lanes<T> term =
            mul(mulConj(loadLanes<T>(p.outRe, p.outIm, n), loadLanes<T>(p.re, p.im, n)), loadLanes<T>(re, im, n));
        upper = {upper.re + term.re, upper.im + term.im};
    };
    if (inside || b < bands - 1)
        addUpper(b + 1, p.nearRe, p.nearIm);
    if (inside || b < bands - hop)
        addUpper(b + hop, p.farRe, p.farIm);
    storeLanes(t.lowerRe, t.lowerIm, b, lower);
    storeLanes(t.farLowerRe, t.farLowerIm, b, farLower);
    storeLanes(t.upperRe, t.upperIm, b, upper);
}

/// The locked output of a bin from its phase sum: the sum's direction at the predicted
/// magnitude, or the prediction itself when the sum is too weak to carry a phase. The chain
/// along the bins runs through here: a division and a square root for every bin.
[[gnu::always_inline]] inline Complex lockedOutput(Complex sum, Complex prediction, float energy, Complex& direction,
                                                   float& gain)
{
    const float sumMagnitude2 = norm2(sum);
    const bool weak = sumMagnitude2 <= energyFloor;
    const float magnitude2 = weak ? norm2(prediction) + energyFloor : sumMagnitude2;
    direction = weak ? prediction : sum;
    gain = std::sqrt(energy / magnitude2);
    return direction * gain;
}

/// The phase lock of one channel over bins begin .. end - 1: each bin's output is its phase
/// sum's direction at its predicted magnitude. The predictions of the bins from predictedTo on
/// are made on the way, as they are needed (predictedTo follows); terms holds room for every bin.
///
/// Each bin's phase follows its lower neighbours' final outputs, so the bins form one serial
/// chain. Everything else for a bin is worked out a group of bins ahead of it, four bins at a
/// time, so that it runs while the chain waits. The lower neighbour's output stays in
/// registers along the chain, as its direction and its gain: the product with the next bin's
/// factor then starts before the gain, which waits for a division and a square root, is known.
template <typename Record, typename Map, typename Predictions, typename Terms>
[[gnu::always_inline]] inline void lockSingleChannel(Record* band, const Map* map, int bands, const Predictions& p,
                                                     const Terms& t, int& predictedTo, int begin, int end, int hop,
                                                     float u, float uHop)
{
    int termsTo = begin;
    // The two parts of making the terms of the bins below upTo known. The terms of bin b read
    // the predictions and shifted input of bins b + 1 and b + L; both go in whole groups of
    // four where they can, from bin 0 on, so that only the spectrum's top leaves a rest. Neither
    // depends on the chain, so what an earlier part made ahead stands.
    const auto predictFor = [&](int upTo) __attribute__((always_inline)) {
        const int needed = std::min(std::min(upTo, end) + hop, bands);
        if (predictedTo < needed) {
            const int to = std::min(predictedTo + (needed - predictedTo + 3) / 4 * 4, bands);
            predictBins<true>(band, map, bands, p, predictedTo, to, u, uHop, hop);
            predictedTo = to;
        }
    };
    const auto termsFor = [&](int upTo) __attribute__((always_inline)) {
        upTo = std::min(upTo, end);
        int b = termsTo;
        while (b < upTo) {
            if (b >= hop && b + 4 <= upTo && b + 4 <= bands - hop) {
                lockTermsAt<simd::V4>(p, t, b, bands, hop);
                b += 4;
            } else {
                lockTermsAt<float>(p, t, b, bands, hop);
                ++b;
            }
        }
        termsTo = std::max(termsTo, upTo);
    };

    Complex direction;
    float gain = 0.0f;
    if (begin > 0) {
        direction = band[begin - 1].output;
        gain = 1.0f;
    }
    const auto lock = [&](int k) __attribute__((always_inline)) {
        if (k >= end)
            return;
        const Complex farOutput = k >= hop ? band[k - hop].output : Complex();
        Complex lowerTerm;
        if (k > 0)
            lowerTerm = mul(direction, Complex(t.lowerRe[k], t.lowerIm[k])) * gain;
        const Complex sum = Complex(t.upperRe[k], t.upperIm[k])
                            + mul(farOutput, Complex(t.farLowerRe[k], t.farLowerIm[k])) + lowerTerm;
        band[k].output = lockedOutput(sum, Complex(p.re[k], p.im[k]), p.energy[k], direction, gain);
    };
    predictFor(begin + 4);
    termsFor(begin + 4);
    // The work for the next group goes between the bins of this one, a part after each bin:
    // the chain's operations then wait in the schedulers a bin at a time, not four, and leave
    // them room for the independent work.
    for (int b = begin; b < end; b += 4) {
        lock(b);
        predictFor(b + 8);
        lock(b + 1);
        lock(b + 2);
        termsFor(b + 8);
        lock(b + 3);
    }
}

} // namespace dsp::shifter_kernels
