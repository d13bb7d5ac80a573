#include "dsp/SpectralShifterKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <vector>

// Each of the shifter's bin kernels against a plain version, one bin at a time in the order of
// the algorithm as designed, over odd sizes and odd ranges, the way the transforms are held
// against a plain DFT. The kernels work four bins at a time and reorder some operations (a
// reciprocal instead of a division, a smoother run in groups), so values agree to rounding;
// where the order is the plain one (the peak centroids), to the bit.
namespace dsp {
namespace {

using Complex = std::complex<float>;

// The engine's records, as the kernels read them by member name.
struct alignas(16) Record {
    Complex input, prevInput, output;
    float inputEnergy = 0.0f;
    float unused = 0.0f;
};
static_assert(sizeof(Record) == 8 * sizeof(float));
struct MapPoint {
    float inputBin = 0.0f;
    float freqGrad = 0.0f;
};
struct Peak {
    float input;
    float output;
};

constexpr float floorOfEnergy = 1e-15f;
const int sizes[] = {1, 2, 3, 5, 7, 13, 31, 64, 65, 127, 130, 257, 321};

/// |a - b| within tolerance x (scale + |b|).
::testing::AssertionResult close(float a, float b, float tolerance, float scale = 1.0f)
{
    if (std::fabs(a - b) <= tolerance * (scale + std::fabs(b)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " where the plain version has " << b;
}

::testing::AssertionResult close(Complex a, Complex b, float tolerance, float scale = 1.0f)
{
    if (std::abs(a - b) <= tolerance * (scale + std::abs(b)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " where the plain version has " << b;
}

// --- Plain versions, one bin at a time -------------------------------------------------------

/// "linear interpolation at position: k = floor(position), fraction = position - k, values
/// outside bins 0 .. bands - 1 count as 0".
template <typename T, typename Read>
T interpolated(Read read, float position, int bands)
{
    const float k = std::floor(position);
    const float fraction = position - k;
    T value{};
    if (k >= 0.0f && k <= static_cast<float>(bands - 1))
        value += read(static_cast<int>(k)) * (1.0f - fraction);
    if (k + 1.0f >= 0.0f && k + 1.0f <= static_cast<float>(bands - 1))
        value += read(static_cast<int>(k) + 1) * fraction;
    return value;
}

Complex inputAt(const std::vector<Record>& band, float position)
{
    return interpolated<Complex>([&](int k) { return band[k].input; }, position, static_cast<int>(band.size()));
}

/// A prediction of one output bin: step 4 of processSpectrum.
struct PlainPrediction {
    float energy;
    Complex input;  // the input read at the mapped position
    Complex output; // the previous output times z / (max(newE, oldE) + 1e-15)
};

PlainPrediction plainPrediction(const std::vector<Record>& band, MapPoint m, float oldEnergy, Complex previousOutput)
{
    const int bands = static_cast<int>(band.size());
    const float energy = interpolated<float>([&](int k) { return band[k].inputEnergy; }, m.inputBin, bands);
    const Complex input = inputAt(band, m.inputBin);
    const Complex prevInput = interpolated<Complex>([&](int k) { return band[k].prevInput; }, m.inputBin, bands);
    const float newEnergy = std::max(m.freqGrad, 0.0f) * energy;
    const Complex z = input * std::conj(prevInput);
    return {newEnergy, input, previousOutput * z / (std::max(newEnergy, oldEnergy) + floorOfEnergy)};
}

// --- Test data ---------------------------------------------------------------------------

class Data {
public:
    explicit Data(std::uint32_t seed) : random_(seed) {}

    float uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    Complex complex() { return {uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f)}; }

    std::vector<Record> records(int bands)
    {
        std::vector<Record> band(static_cast<std::size_t>(bands));
        for (Record& r : band) {
            r.input = complex();
            r.prevInput = complex();
            r.output = complex();
            r.inputEnergy = std::norm(r.input);
        }
        return band;
    }

    /// Mapped positions around and beyond the spectrum, whole bins among them, and slopes of
    /// both signs.
    std::vector<MapPoint> map(int bands)
    {
        std::vector<MapPoint> map(static_cast<std::size_t>(bands) + 3);
        for (MapPoint& m : map) {
            const float position = uniform(-2.5f, static_cast<float>(bands) + 1.5f);
            m.inputBin = below(4) == 0 ? std::round(position) : position;
            m.freqGrad = uniform(-0.3f, 2.0f);
        }
        return map;
    }

private:
    std::mt19937 random_;
};

/// A channel's prediction arrays, and their lanes as the kernels take them.
struct PredictionArrays {
    explicit PredictionArrays(int bands, Data& data)
    {
        for (std::vector<float>* v : {&energy, &re, &im, &outRe, &outIm, &nearRe, &nearIm, &farRe, &farIm}) {
            v->resize(static_cast<std::size_t>(bands));
            for (float& x : *v)
                x = data.uniform(0.0f, 1.0f);
        }
    }
    struct View {
        float *energy, *re, *im, *outRe, *outIm, *nearRe, *nearIm, *farRe, *farIm;
    };
    View view()
    {
        return {energy.data(), re.data(), im.data(), outRe.data(), outIm.data(),
                nearRe.data(), nearIm.data(), farRe.data(), farIm.data()};
    }
    std::vector<float> energy, re, im, outRe, outIm, nearRe, nearIm, farRe, farIm;
};

/// The phase sums' terms of every bin, and their lanes as the kernels take them.
struct TermArrays {
    explicit TermArrays(int bands) : values(6 * static_cast<std::size_t>(bands), -9.0f), bins(bands) {}
    struct View {
        float *lowerRe, *lowerIm, *farLowerRe, *farLowerIm, *upperRe, *upperIm;
    };
    View view()
    {
        float* t = values.data();
        const std::size_t n = static_cast<std::size_t>(bins);
        return {t, t + n, t + 2 * n, t + 3 * n, t + 4 * n, t + 5 * n};
    }
    std::vector<float> values;
    int bins;
};

// --- The kernels -------------------------------------------------------------------------

TEST(SpectralShifterKernels, SmoothRunIsTheOnePoleSmootherDownOrUp)
{
    // "state += (x - state) x slew and x = state", from the last bin down to bin 0, or from
    // bin 0 up; the state carries over.
    Data data(11);
    for (int count : sizes) {
        for (int offset : {0, 1, 3}) {
            for (float slew : {0.09f, 0.36f, 0.9f}) {
                SCOPED_TRACE(::testing::Message() << count << " values from " << offset << ", slew " << slew);
                std::vector<float> buffer(static_cast<std::size_t>(count + offset));
                for (float& x : buffer)
                    x = data.uniform(0.0f, 4.0f);
                const float start = data.uniform(0.0f, 4.0f);

                std::vector<float> down = buffer, plainDown = buffer;
                const float endDown = shifter_kernels::smoothRun<true>(down.data() + offset, count, start, slew);
                float state = start;
                for (int b = count - 1; b >= 0; --b) {
                    state += (plainDown[offset + b] - state) * slew;
                    plainDown[offset + b] = state;
                }
                EXPECT_TRUE(close(endDown, state, 1e-5f));
                for (int i = 0; i < count + offset; ++i)
                    ASSERT_TRUE(close(down[i], plainDown[i], 1e-5f)) << "down, value " << i;

                std::vector<float> up = buffer, plainUp = buffer;
                const float endUp = shifter_kernels::smoothRun<false>(up.data() + offset, count, start, slew);
                state = start;
                for (int b = 0; b < count; ++b) {
                    state += (plainUp[offset + b] - state) * slew;
                    plainUp[offset + b] = state;
                }
                EXPECT_TRUE(close(endUp, state, 1e-5f));
                for (int i = 0; i < count + offset; ++i)
                    ASSERT_TRUE(close(up[i], plainUp[i], 1e-5f)) << "up, value " << i;
            }
        }
    }
}

TEST(SpectralShifterKernels, FindPeaksGivesEveryRunsCentroidToTheBit)
{
    // "Where energy[b] > smoothedEnergy[b] a run starts; over the run's bins j (while
    // energy[j] > smoothedEnergy[j]) accumulate the sum of energy and of j x energy; the peak's
    // input position is their ratio. The bin that ends the run is skipped."
    Data data(12);
    for (int bands : sizes) {
        // Runs of every length: bins above with probability from rare to always, which makes
        // runs across the 64-bin words too.
        for (float above : {0.1f, 0.5f, 0.9f, 1.0f}) {
            for (int offset : {0, 1, 3}) {
                SCOPED_TRACE(::testing::Message() << bands << " bins from " << offset << ", above " << above);
                std::vector<float> energy(static_cast<std::size_t>(bands + offset + 3), 0.0f);
                std::vector<float> smoothed(static_cast<std::size_t>(bands + offset), 0.0f);
                for (int b = 0; b < bands; ++b) {
                    energy[offset + b] = data.uniform(0.001f, 2.0f);
                    smoothed[offset + b] =
                        data.uniform(0.0f, 1.0f) < above ? energy[offset + b] * 0.5f : energy[offset + b] * 2.0f;
                }

                std::vector<float> peaks;
                std::vector<std::uint64_t> bits(static_cast<std::size_t>((bands + 63) / 64));
                shifter_kernels::findPeaks(energy.data() + offset, smoothed.data() + offset, bands, bits.data(),
                                           [&](float input) { peaks.push_back(input); });

                std::vector<float> plain;
                const float* e = energy.data() + offset;
                const float* s = smoothed.data() + offset;
                for (int b = 0; b < bands; ++b) {
                    if (!(e[b] > s[b]))
                        continue;
                    float sum = 0.0f, weighted = 0.0f;
                    for (; b < bands && e[b] > s[b]; ++b) {
                        sum += e[b];
                        weighted += static_cast<float>(b) * e[b];
                    }
                    plain.push_back(weighted / sum);
                }
                ASSERT_EQ(peaks.size(), plain.size());
                for (std::size_t k = 0; k < plain.size(); ++k)
                    EXPECT_EQ(peaks[k], plain[k]) << "peak " << k;
            }
        }
    }
}

TEST(SpectralShifterKernels, UpdateOutputMapFollowsThePeaksShifts)
{
    Data data(13);
    // "No peaks: outputMap[b] = (b, 1) everywhere." Below the first peak, between two peaks and
    // above the last one as updateOutputMap is meant to; bins that no range covers keep
    // what they held.
    const auto plainMap = [](std::vector<MapPoint>& map, int bands, const std::vector<Peak>& peaks) {
        if (peaks.empty()) {
            for (int b = 0; b < bands; ++b)
                map[b] = {static_cast<float>(b), 1.0f};
            return;
        }
        const auto ceilOf = [](float x) { return std::ceil(x); };
        const Peak p0 = peaks.front();
        for (int b = 0; static_cast<float>(b) < std::min(static_cast<float>(bands), ceilOf(p0.output)); ++b)
            map[b] = {static_cast<float>(b) + p0.input - p0.output, 1.0f};
        for (std::size_t k = 1; k < peaks.size(); ++k) {
            const Peak p = peaks[k - 1], q = peaks[k];
            for (int b = static_cast<int>(std::max(ceilOf(p.output), 0.0f));
                 static_cast<float>(b) < std::min(static_cast<float>(bands), ceilOf(q.output)); ++b) {
                const float r = (static_cast<float>(b) - p.output) / (q.output - p.output);
                const float d = (q.input - q.output) - (p.input - p.output);
                map[b] = {static_cast<float>(b) + (p.input - p.output) + d * r * r * (3.0f - 2.0f * r),
                          1.0f + d / (q.output - p.output) * 6.0f * r * (1.0f - r)};
            }
        }
        const Peak z = peaks.back();
        for (int b = static_cast<int>(std::max(std::trunc(z.output), 0.0f)); b < bands; ++b)
            map[b] = {static_cast<float>(b) + z.input - z.output, 1.0f};
    };

    for (int bands : sizes) {
        for (float factor : {0.5f, 0.84f, 1.0f, 1.41f, 2.0f, 3.3f}) {
            for (int order : {0, 1}) { // the peaks' outputs rising, or shuffled
                SCOPED_TRACE(::testing::Message() << bands << " bins, factor " << factor << (order ? ", shuffled" : ""));
                std::vector<Peak> peaks;
                for (float input = data.uniform(-0.4f, 3.0f); input < static_cast<float>(bands) + 0.4f;
                     input += data.uniform(1.0f, 9.0f))
                    peaks.push_back({input, factor * (input + 0.5f) - 0.5f});
                if (order == 1 && peaks.size() > 2)
                    std::swap(peaks[1].output, peaks[peaks.size() - 1].output);
                for (std::size_t count : {std::size_t(0), std::size_t(1), peaks.size()}) {
                    const std::vector<Peak> used(peaks.begin(), peaks.begin() + std::min(count, peaks.size()));
                    std::vector<MapPoint> map(static_cast<std::size_t>(bands) + 3);
                    for (int b = 0; b < bands; ++b)
                        map[b] = {-100.0f - static_cast<float>(b), -7.0f}; // what the last block left
                    std::vector<MapPoint> plain = map;
                    shifter_kernels::updateOutputMap(map.data(), bands, used.data(), used.size());
                    plainMap(plain, bands, used);
                    for (int b = 0; b < bands; ++b) {
                        ASSERT_TRUE(close(map[b].inputBin, plain[b].inputBin, 1e-5f)) << used.size() << " peaks, bin " << b;
                        ASSERT_TRUE(close(map[b].freqGrad, plain[b].freqGrad, 1e-5f)) << used.size() << " peaks, bin " << b;
                    }
                }
            }
        }
    }
}

TEST(SpectralShifterKernels, PredictBinsReadsTheMappedInputAndAdvancesTheOutput)
{
    Data data(14);
    for (int bands : sizes) {
        for (int hop : {1, 3, 4}) {
            for (float u : {1.0f, 1.37f, 0.5f}) {
                for (int from : {0, 1, 3}) {
                    for (int less : {0, 1, 2}) {
                        const int to = std::max(from, bands - less);
                        SCOPED_TRACE(::testing::Message() << bands << " bins, hop " << hop << ", u " << u << ", bins "
                                                          << from << " to " << to);
                        const auto band = data.records(bands);
                        const auto map = data.map(bands);
                        PredictionArrays arrays(bands, data), withReads = arrays;
                        const PredictionArrays before = arrays;
                        const float uHop = u * static_cast<float>(hop);
                        shifter_kernels::predictBins<false>(band.data(), map.data(), bands, arrays.view(), from, to, u,
                                                            uHop, hop);
                        shifter_kernels::predictBins<true>(band.data(), map.data(), bands, withReads.view(), from, to,
                                                           u, uHop, hop);
                        for (int b = 0; b < bands; ++b) {
                            if (b < from || b >= to) {
                                ASSERT_EQ(arrays.energy[b], before.energy[b]) << "bin " << b << " is not in the range";
                                ASSERT_EQ(withReads.nearRe[b], before.nearRe[b]) << "bin " << b << " is not in the range";
                                continue;
                            }
                            const PlainPrediction plain =
                                plainPrediction(band, map[b], before.energy[b], band[b].output);
                            for (const PredictionArrays* got : {&arrays, &withReads}) {
                                ASSERT_TRUE(close(got->energy[b], plain.energy, 1e-5f)) << "energy of bin " << b;
                                ASSERT_TRUE(close(Complex(got->re[b], got->im[b]), plain.input, 1e-5f)) << "bin " << b;
                                ASSERT_TRUE(close(Complex(got->outRe[b], got->outIm[b]), plain.output, 1e-5f))
                                    << "output of bin " << b;
                            }
                            // v(x - u) and v(x - u L), where the phase sums read the input.
                            ASSERT_TRUE(close(Complex(withReads.nearRe[b], withReads.nearIm[b]),
                                              inputAt(band, map[b].inputBin - u), 1e-5f))
                                << "input u below bin " << b;
                            ASSERT_TRUE(close(Complex(withReads.farRe[b], withReads.farIm[b]),
                                              inputAt(band, map[b].inputBin - uHop), 1e-5f))
                                << "input u L below bin " << b;
                        }
                    }
                }
            }
        }
    }
}

TEST(SpectralShifterKernels, ReadShiftedReadsTheInputBelowTheMappedPosition)
{
    Data data(15);
    for (int bands : sizes) {
        for (int from : {0, 1, 2, 5}) {
            for (int less : {0, 1, 3}) {
                const int to = std::max(from, bands - less);
                SCOPED_TRACE(::testing::Message() << bands << " bins, bins " << from << " to " << to);
                const auto band = data.records(bands);
                const auto map = data.map(bands);
                PredictionArrays arrays(bands, data);
                const PredictionArrays before = arrays;
                const float u = data.uniform(0.5f, 2.5f), uHop = u * 3.0f;
                shifter_kernels::readShifted(band.data(), map.data(), bands, arrays.view(), from, to, u, uHop);
                for (int b = 0; b < bands; ++b) {
                    if (b < from || b >= to) {
                        ASSERT_EQ(arrays.farIm[b], before.farIm[b]) << "bin " << b << " is not in the range";
                        continue;
                    }
                    ASSERT_TRUE(close(Complex(arrays.nearRe[b], arrays.nearIm[b]), inputAt(band, map[b].inputBin - u),
                                      1e-6f))
                        << "bin " << b;
                    ASSERT_TRUE(close(Complex(arrays.farRe[b], arrays.farIm[b]), inputAt(band, map[b].inputBin - uHop),
                                      1e-6f))
                        << "bin " << b;
                }
            }
        }
    }
}

TEST(SpectralShifterKernels, LockTermsAreThePhaseSumsTermsThatDoNotWaitForTheChain)
{
    // With P the prediction, v the shifted reads and the upper neighbours still predictions:
    // b > 0: P[b] conj(v(x_b - u)); b >= L: P[b] conj(v(x_b - u L)); b < bands - 1:
    // out[b+1] conj(P[b+1]) v(x_(b+1) - u); b < bands - L: out[b+L] conj(P[b+L]) v(x_(b+L) - u L).
    Data data(16);
    for (int bands : sizes) {
        for (int hop : {1, 2, 3, 5}) {
            SCOPED_TRACE(::testing::Message() << bands << " bins, hop " << hop);
            PredictionArrays arrays(bands, data);
            const auto at = [&](const std::vector<float>& re, const std::vector<float>& im, int b) {
                return Complex(re[b], im[b]);
            };
            std::vector<Complex> lower(static_cast<std::size_t>(bands)), farLower(lower), upper(lower);
            for (int b = 0; b < bands; ++b) {
                const Complex p = at(arrays.re, arrays.im, b);
                if (b > 0)
                    lower[b] = p * std::conj(at(arrays.nearRe, arrays.nearIm, b));
                if (b >= hop)
                    farLower[b] = p * std::conj(at(arrays.farRe, arrays.farIm, b));
                if (b < bands - 1)
                    upper[b] += at(arrays.outRe, arrays.outIm, b + 1) * std::conj(at(arrays.re, arrays.im, b + 1))
                                * at(arrays.nearRe, arrays.nearIm, b + 1);
                if (b < bands - hop)
                    upper[b] += at(arrays.outRe, arrays.outIm, b + hop) * std::conj(at(arrays.re, arrays.im, b + hop))
                                * at(arrays.farRe, arrays.farIm, b + hop);
            }

            TermArrays terms(bands);
            const TermArrays::View view = terms.view();
            const auto check = [&](int b, const char* lanes) {
                ASSERT_TRUE(close(Complex(view.lowerRe[b], view.lowerIm[b]), lower[b], 1e-5f)) << lanes << " bin " << b;
                ASSERT_TRUE(close(Complex(view.farLowerRe[b], view.farLowerIm[b]), farLower[b], 1e-5f))
                    << lanes << " bin " << b;
                ASSERT_TRUE(close(Complex(view.upperRe[b], view.upperIm[b]), upper[b], 1e-5f)) << lanes << " bin " << b;
            };
            for (int b = 0; b < bands; ++b) {
                shifter_kernels::lockTermsAt<float>(arrays.view(), view, b, bands, hop);
                check(b, "one");
            }
            // Four bins at a time, from every bin whose four have both neighbours inside.
            for (int b = hop; b + 4 <= bands - hop; ++b) {
                std::fill(terms.values.begin(), terms.values.end(), -9.0f);
                shifter_kernels::lockTermsAt<simd::V4>(arrays.view(), view, b, bands, hop);
                for (int l = 0; l < 4; ++l)
                    check(b + l, "four");
            }
        }
    }
}

TEST(SpectralShifterKernels, LockSingleChannelLocksEachBinToItsPhaseSum)
{
    // The predictions of step 4, then phase locking over the eight parts of the spectrum: each
    // bin's sum over its lower neighbours' final outputs and its upper ones' predictions; the
    // output is the sum at the predicted magnitude, or the prediction when the sum is weak.
    Data data(17);
    for (int bands : sizes) {
        for (int hop : {1, 3, 4}) {
            for (float u : {1.0f, 0.5f, 1.6f}) {
                SCOPED_TRACE(::testing::Message() << bands << " bins, hop " << hop << ", u " << u);
                auto band = data.records(bands);
                const auto map = data.map(bands);
                PredictionArrays arrays(bands, data);
                const std::vector<float> oldEnergy = arrays.energy;
                const float uHop = u * static_cast<float>(hop);

                std::vector<PlainPrediction> predicted;
                for (int b = 0; b < bands; ++b)
                    predicted.push_back(plainPrediction(band, map[b], oldEnergy[b], band[b].output));
                std::vector<Complex> plain(static_cast<std::size_t>(bands));
                for (int b = 0; b < bands; ++b)
                    plain[b] = predicted[b].output;
                const auto v = [&](float x) { return inputAt(band, x); };
                for (int b = 0; b < bands; ++b) {
                    const Complex p = predicted[b].input;
                    Complex sum;
                    if (b > 0)
                        sum += plain[b - 1] * p * std::conj(v(map[b].inputBin - u));
                    if (b >= hop)
                        sum += plain[b - hop] * p * std::conj(v(map[b].inputBin - uHop));
                    if (b < bands - 1)
                        sum += plain[b + 1] * std::conj(predicted[b + 1].input) * v(map[b + 1].inputBin - u);
                    if (b < bands - hop)
                        sum += plain[b + hop] * std::conj(predicted[b + hop].input) * v(map[b + hop].inputBin - uHop);
                    float magnitude2 = std::norm(sum);
                    if (magnitude2 <= floorOfEnergy) {
                        sum = p;
                        magnitude2 = std::norm(p) + floorOfEnergy;
                    }
                    plain[b] = sum * std::sqrt(predicted[b].energy / magnitude2);
                }

                TermArrays terms(bands);
                int predictedTo = 0;
                for (int part = 0; part < 8; ++part)
                    shifter_kernels::lockSingleChannel(band.data(), map.data(), bands, arrays.view(), terms.view(), predictedTo,
                                                       part * bands / 8, (part + 1) * bands / 8, hop, u, uHop);
                EXPECT_EQ(predictedTo, bands);
                for (int b = 0; b < bands; ++b) {
                    // The magnitude is the predicted one, whatever the phase.
                    ASSERT_TRUE(close(std::abs(band[b].output), std::sqrt(predicted[b].energy), 1e-5f)) << "bin " << b;
                    ASSERT_TRUE(close(band[b].output, plain[b], 1e-4f, std::abs(plain[b]))) << "bin " << b;
                }
            }
        }
    }
}

} // namespace
} // namespace dsp
