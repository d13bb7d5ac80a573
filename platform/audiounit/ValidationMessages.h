#pragma once

#include "platform/audiounit/Validator.h"
#include "platform/audiounit/validation/ReportWriter.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// The messages the validator program sends the validation runner on its report channel, and how
/// the runner reads them back (ValidationService.h and ValidationProcess.h are the two sides).
///
/// A message is one line: the run's secret, a space, its kind and a space, then its text.
///   "<secret> L <report line>"   as each line of the report is made;
///   "<secret> R <result number>" once, straight after the verdict line.
/// The runner makes a fresh secret for every run and hands it over on a channel the program reads
/// and closes before any code of the effect's runs (ValidationReaper.h), so that an effect cannot
/// forge a message by writing to the channel as it loads. The effect's code does run in the
/// program's process, though: one that searches the process's memory can find the secret. What
/// the runner can still hold the messages to is that they agree with each other: one verdict line
/// counting exactly the check lines before it, one result after it saying the same.
namespace au::validation_service {

/// The longest message, its secret and kind included, its line end not.
inline constexpr std::size_t maxMessageBytes = std::size_t{64} << 10;
/// The most report lines, and the most bytes of them, a validation may make.
inline constexpr std::size_t maxReportLines = 100'000;
inline constexpr std::size_t maxReportBytes = std::size_t{16} << 20;

enum class MessageKind : char {
    line = 'L',
    result = 'R',
};

/// A fresh secret: 32 hexadecimal digits from the kernel's random source.
std::string newSecret();
/// Whether text can be a secret (only hexadecimal digits, at most 64 of them).
bool isSecret(std::string_view text);

/// One message, its line end included.
std::string message(std::string_view secret, MessageKind kind, std::string_view text);

/// Reads the messages back from their bytes as they arrive, in any pieces, in time linear in the
/// bytes, and checks them as it goes. The first fault ends the reading: a message without the
/// secret, one past maxMessageBytes (caught as it passes, however long it would go on), a report
/// past maxReportLines or maxReportBytes, a line after the verdict line, a result before it, a
/// second result, a verdict that does not count the check lines that came or a result that says
/// otherwise, or a message the channel's end leaves unfinished. One thread at a time.
class MessageReader {
public:
    /// line is called for every report line but the verdict line, in order.
    MessageReader(std::string_view secret, std::function<void(std::string line)> line);

    void add(std::string_view bytes);
    /// The channel has ended: a message it left unfinished is a fault, as any stray write is.
    void end();

    /// The result, once its message came and agreed with the report before it; none once there is
    /// a fault.
    const std::optional<ValidationResult>& result() const { return result_; }
    /// The verdict line, once it came.
    const std::optional<std::string>& verdictLine() const { return verdictLine_; }
    /// Why the messages cannot be trusted, in words; once set it stays, and nothing more is read.
    const std::optional<std::string>& fault() const { return fault_; }

private:
    void take(std::string_view message);
    void takeLine(std::string_view text);
    void takeResult(std::string_view text);
    void fail(std::string why);

    std::string prefix_; // "<secret> "
    std::function<void(std::string)> line_;
    std::string pending_; // the message so far
    std::size_t lines_ = 0;
    std::size_t bytes_ = 0;
    validation::VerdictCount counted_;
    std::optional<std::string> verdictLine_;
    std::optional<ValidationResult> result_;
    std::optional<std::string> fault_;
};

} // namespace au::validation_service
