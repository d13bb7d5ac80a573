/*
 * Draws a labelled bar on the given stream, redrawing only when the whole percentage changes, and
 * erases the line on finish or destruction; a file-wide atomic flag records whether a bar's
 * unended line stands, so a signal handler can end it with one newline on standard error.
 */
#include "tools/zindle-host/ProgressBar.h"

#include <algorithm>
#include <atomic>

#include <unistd.h>

namespace zindlehost {

namespace {

constexpr int barWidth = 40;
constexpr const char* eraseLine = "\r\033[K";

// A bar's line stands on the terminal, unended: what a signal handler reads.
std::atomic<bool> lineStands{false};
// A lock-free atomic may be read inside a signal handler.
static_assert(std::atomic<bool>::is_always_lock_free);

} // namespace

void ProgressBar::endLineOnSignal() noexcept
{
    // The exchange clears the flag, so a second call writes no second newline.
    if (lineStands.exchange(false))
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, "\n", 1);
}

ProgressBar::ProgressBar(std::ostream& stream, bool enabled, std::size_t total, std::string label)
    : stream_(stream), enabled_(enabled && total > 0), total_(total), label_(std::move(label))
{
    // shownPercent_ starts at -1, so this first call always draws 0%.
    update(0);
}

ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::update(std::size_t done)
{
    if (!enabled_)
        return;
    // enabled_ implies total_ > 0, so no division by zero; done is clamped, e.g. 150 of 200 gives
    // 75.
    const auto percent = static_cast<int>(std::min<std::size_t>(done, total_) * 100 / total_);
    if (percent == shownPercent_)
        return;
    shownPercent_ = percent;
    // 75% of 40 columns gives 30 '#' and 10 '.'.
    const int filled = percent * barWidth / 100;
    stream_ << eraseLine << label_ << " [" << std::string(static_cast<std::size_t>(filled), '#')
            << std::string(static_cast<std::size_t>(barWidth - filled), '.') << "] " << percent << "%" << std::flush;
    lineStands.store(true);
}

void ProgressBar::finish()
{
    if (!enabled_)
        return;
    // Cleared first, so the destructor after an explicit finish writes nothing.
    enabled_ = false;
    stream_ << eraseLine << std::flush;
    lineStands.store(false);
}

} // namespace zindlehost
