/*
 * Accumulates, over every channel of every block added, a running peak, a sum of squares and
 * counts of finite, not-a-number and infinite samples; levels are turned into dB only when asked.
 */
#include "tools/zindle-host/LevelMeter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zindlehost {

namespace {

double toDb(double amplitude)
{
    // 20·log10 of amplitude, so 0.5 reads about -6.02 dB and 1.0 reads 0 dB; zero, having no
    // logarithm, reads minus infinity.
    return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -std::numeric_limits<double>::infinity();
}

} // namespace

void LevelMeter::add(const float* const* channels, std::size_t channelCount, std::size_t frames)
{
    for (std::size_t c = 0; c < channelCount; ++c) {
        for (std::size_t i = 0; i < frames; ++i) {
            const double x = channels[c][i];
            if (!std::isfinite(x)) {
                // Routed to its counter and skipped, so that peak and sum stay finite.
                ++(std::isnan(x) ? notANumber_ : infinite_);
                continue;
            }
            peak_ = std::max(peak_, std::fabs(x));
            sumOfSquares_ += x * x;
            ++finite_;
        }
    }
}

void LevelMeter::add(const AudioData& audio)
{
    add(channelPointers(audio).data(), audio.channelCount(), audio.frames());
}

double LevelMeter::peakDb() const { return toDb(peak_); }

double LevelMeter::rmsDb() const
{
    // The mean square is over finite samples only: 0.5 and -0.5 give 0.25, root 0.5, about -6.02
    // dB. With none, it reads as silence.
    return finite_ == 0 ? toDb(0.0) : toDb(std::sqrt(sumOfSquares_ / static_cast<double>(finite_)));
}

} // namespace zindlehost
