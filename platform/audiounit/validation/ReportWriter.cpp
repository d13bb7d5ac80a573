/*
 * Records report lines, writing each one to the output stream and keeping a copy, and counts
 * checks and failures under a mutex. finish writes a verdict line built from those counts and
 * returns the result with every line. readVerdictLine accepts only text that verdictLine itself
 * would produce, so the two round-trip. The rest are small formatting helpers used in the lines'
 * wording.
 */
#include "platform/audiounit/validation/ReportWriter.h"

#include "platform/foundation/Printable.h"

#include <array>
#include <charconv>
#include <system_error>

namespace au::validation {

namespace {

template <typename... Format>
std::string printed(auto value, Format... format)
{
    // If the text does not fit in 32 characters, to_chars fails and "?" is returned instead of
    // partial text.
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value, format...);
    return error == std::errc() ? std::string(text.data(), end) : std::string("?");
}

// Takes a number from the front of text.
std::optional<int> takeNumber(std::string_view& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Returns nothing when no digit was read, leaving text untouched; a leading minus sign is
    // accepted here and rejected later.
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    text.remove_prefix(std::size_t(end - text.data()));
    return value;
}

// Takes word from the front of text, if it is there.
bool takeWord(std::string_view& text, std::string_view word)
{
    if (!text.starts_with(word))
        return false;
    text.remove_prefix(word.size());
    return true;
}

} // namespace

std::vector<std::string> ReportWriter::lines() const
{
    const std::lock_guard lock(mutex_);
    return lines_;
}

std::string verdictLine(VerdictCount count)
{
    const std::string checks = std::to_string(count.checks);
    return std::string(verdictLinePrefix)
           + (count.passed() ? "PASSED (" + checks + " checks)"
                             : "FAILED (" + std::to_string(count.failures) + " of " + checks + " checks failed)");
}

std::optional<VerdictCount> readVerdictLine(std::string_view line)
{
    std::string_view text = line;
    if (!takeWord(text, verdictLinePrefix))
        return std::nullopt;
    std::optional<VerdictCount> count;
    if (takeWord(text, "PASSED (")) {
        if (const auto checks = takeNumber(text))
            count = VerdictCount{*checks, 0};
    } else if (takeWord(text, "FAILED (")) {
        const auto failures = takeNumber(text);
        // The check count is read only if a failure count was read and " of " follows it.
        const auto checks = failures && takeWord(text, " of ") ? takeNumber(text) : std::nullopt;
        if (checks)
            count = VerdictCount{*checks, *failures};
    }
    // Only the very text that verdictLine makes: no FAILED over checks that all passed, no sign,
    // no leading zero, nothing after.
    if (!count || count->checks < 0 || count->failures < 0 || count->failures > count->checks
        || verdictLine(*count) != line)
        return std::nullopt;
    return count;
}

ValidationReport ReportWriter::finish()
{
    VerdictCount count;
    {
        const std::lock_guard lock(mutex_);
        // The counts are taken before the verdict line is written, so they cover only the lines
        // before it.
        count = {checks_, failures_};
    }
    note(verdictLine(count));
    out_.flush();
    // lines() is read after note, so the returned lines end with the verdict line.
    return {count.passed() ? ValidationResult::passed : ValidationResult::failed, lines()};
}

void ReportWriter::add(std::string line, bool isCheck, bool isFailure)
{
    // Made printable once, so the stream and the stored list hold the same text.
    line = foundation::printable(line);
    out_ << line << '\n';
    const std::lock_guard lock(mutex_);
    checks_ += isCheck ? 1 : 0;
    failures_ += isFailure ? 1 : 0;
    lines_.push_back(std::move(line));
}

std::string number(double value) { return printed(value); }

std::string number(float value) { return printed(value); }

// Fixed with three decimals, for example 0.5f gives "0.500".
std::string level(float value) { return printed(double(value), std::chars_format::fixed, 3); }

std::string counted(std::size_t count, const std::string& noun, const std::string& plural)
{
    // Only a count of exactly 1 takes the singular, so 0 gives "0 frames".
    return std::to_string(count) + ' ' + (count == 1 ? noun : plural);
}

std::string quoted(const std::string& text) { return '"' + text + '"'; }

std::string join(const std::vector<std::string>& parts)
{
    std::string text;
    // Parts are separated by "; ", with none before the first part.
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "; ") + part;
    return text;
}

} // namespace au::validation
