/*
 * Frames the validator's messages on a report channel as lines of secret, kind byte and text, and
 * parses them back. newSecret makes a random token of 32 lowercase hex digits and message builds
 * one line around it. MessageReader is fed raw bytes through add and splits them into lines. It
 * refuses any line that does not begin with the secret, passes report lines to its callback while
 * counting check lines, and then expects exactly one verdict line followed by one result message.
 * That result must agree with both the verdict line and the counted lines. The first fault is
 * kept, clears any result and stops further reading; end reports a message left unfinished.
 */
#include "platform/audiounit/ValidationMessages.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <system_error>

#include <sys/random.h>
#include <unistd.h>

namespace au::validation_service {

namespace {

// Shared text for any malformed message: a missing separator after the kind, an unknown kind byte,
// or a result number that does not parse.
constexpr const char* unreadable = "a message on the report channel cannot be read";

std::string resultName(ValidationResult result)
{
    switch (result) {
    case ValidationResult::passed:
        return "passed";
    case ValidationResult::failed:
        return "failed";
    default:
        // Values outside the enumeration are shown by number, for example "result 7".
        return "result " + std::to_string(static_cast<std::uint32_t>(result));
    }
}

} // namespace

std::string newSecret()
{
    std::array<unsigned char, 16> bytes{};
    for (std::size_t filled = 0; filled < bytes.size();) {
        // getrandom may fill fewer bytes than asked or fail with EINTR; the loop adds only what it
        // got and retries until all 16 bytes are filled.
        const ssize_t count = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (count < 0 && errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "no random bytes for the validation's secret");
        filled += std::size_t(std::max<ssize_t>(count, 0));
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string secret;
    for (const unsigned char byte : bytes) {
        // Two lowercase digits per byte, high nibble first: the byte 0x3c gives "3c", so 16 bytes
        // give 32 characters.
        secret.push_back(digits[byte >> 4]);
        secret.push_back(digits[byte & 0xf]);
    }
    return secret;
}

bool isSecret(std::string_view text)
{
    // Accepts either case and up to 64 digits, which covers every token newSecret makes.
    return !text.empty() && text.size() <= 64
           && text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

std::string message(std::string_view secret, MessageKind kind, std::string_view text)
{
    std::string bytes;
    // The extra 4 bytes are two spaces, the kind byte and the newline.
    bytes.reserve(secret.size() + text.size() + 4);
    // text must hold no '\n', since the reader ends a message at the first one.
    bytes.append(secret).append(1, ' ').append(1, static_cast<char>(kind)).append(1, ' ').append(text);
    bytes.push_back('\n');
    return bytes;
}

// The prefix includes the trailing space, so a line whose secret only starts with this one does
// not match.
MessageReader::MessageReader(std::string_view secret, std::function<void(std::string line)> line)
    : prefix_(std::string(secret) + ' '), line_(std::move(line))
{
}

void MessageReader::add(std::string_view bytes)
{
    while (!bytes.empty() && !fault_) {
        // Only the new bytes are searched: what is pending holds no line end.
        const std::size_t end = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, end);
        // The limit is checked before appending, so pending_ never grows past maxMessageBytes,
        // even when the message would end in this chunk.
        if (pending_.size() + piece.size() > maxMessageBytes) {
            fail("a message on the report channel passed " + std::to_string(maxMessageBytes >> 10) + " KiB");
            return;
        }
        pending_.append(piece);
        // An intruder's message fails at its start, however long it would go on.
        if (pending_.size() >= prefix_.size() && !pending_.starts_with(prefix_)) {
            // take reports it as not the validator's and sets the fault, which stops any further
            // reading.
            take(pending_);
            return;
        }
        if (end == std::string_view::npos)
            return;
        take(pending_);
        pending_.clear();
        // Skips past the newline; the loop goes on with the next message in the same chunk.
        bytes.remove_prefix(end + 1);
    }
}

void MessageReader::end()
{
    // Bytes left without a final newline are a fault; an empty pending_ means the channel ended
    // cleanly.
    if (!pending_.empty() && !fault_)
        fail("the report channel ended inside a message");
}

void MessageReader::fail(std::string why)
{
    fault_ = std::move(why);
    // A fault cancels any result already taken, so a fault and a result are never held together.
    result_.reset();
}

void MessageReader::take(std::string_view message)
{
    if (!message.starts_with(prefix_)) {
        fail("a message on the report channel is not the validator's (the effect's code wrote it)");
        return;
    }
    message.remove_prefix(prefix_.size());
    // After the prefix comes the kind in byte 0, then a space in byte 1, then the text.
    if (message.size() < 2 || message[1] != ' ') {
        fail(unreadable);
        return;
    }
    const std::string_view text = message.substr(2);
    switch (static_cast<MessageKind>(message[0])) {
    case MessageKind::line:
        takeLine(text);
        return;
    case MessageKind::result:
        takeResult(text);
        return;
    }
    // Reached only for a kind byte that neither case names.
    fail(unreadable);
}

void MessageReader::takeLine(std::string_view text)
{
    // Order is enforced: every report line comes before the verdict line, which comes before the
    // result.
    if (result_ || verdictLine_) {
        fail(std::string("a report line came after the ") + (result_ ? "result message" : "verdict line"));
        return;
    }
    if (++lines_ > maxReportLines) {
        fail("the report passed " + std::to_string(maxReportLines) + " lines");
        return;
    }
    // The +1 counts the newline each line carried.
    bytes_ += text.size() + 1;
    if (bytes_ > maxReportBytes) {
        fail("the report passed " + std::to_string(maxReportBytes >> 20) + " MiB");
        return;
    }
    if (text.starts_with(verdictLinePrefix)) {
        // The verdict line is kept for takeResult; it is neither passed to the callback nor
        // counted as a check.
        verdictLine_ = std::string(text);
        return;
    }
    const bool failedCheck = text.starts_with(validation::failedCheckPrefix);
    if (failedCheck || text.starts_with(validation::passedCheckPrefix)) {
        ++counted_.checks;
        // Example: three check lines, one of them failed, give 3 checks and 1 failure.
        counted_.failures += failedCheck ? 1 : 0;
    }
    line_(std::string(text));
}

void MessageReader::takeResult(std::string_view text)
{
    if (result_) {
        fail("a second result message came");
        return;
    }
    if (!verdictLine_) {
        fail("a result message came before the verdict line");
        return;
    }
    std::uint32_t number = 0;
    // The whole text must be the decimal digits of a 32-bit number; a sign or any trailing byte
    // fails.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) {
        fail(unreadable);
        return;
    }
    const auto claimed = validation::readVerdictLine(*verdictLine_);
    if (!claimed) {
        fail("the verdict line cannot be read: " + *verdictLine_);
        return;
    }
    if (*claimed != counted_) {
        fail("the verdict line counts " + std::to_string(claimed->checks) + " checks, "
                 + std::to_string(claimed->failures) + " failed, but " + std::to_string(counted_.checks)
                 + " check lines came, " + std::to_string(counted_.failures) + " failed");
        return;
    }
    // The number is not range-checked here, but it must equal the verdict below, so only passed or
    // failed can be stored.
    const auto result = static_cast<ValidationResult>(number);
    const ValidationResult verdict = claimed->passed() ? ValidationResult::passed : ValidationResult::failed;
    if (result != verdict) {
        fail("the result message (" + resultName(result) + ") is not the verdict line's (" + resultName(verdict) + ")");
        return;
    }
    result_ = result;
}

} // namespace au::validation_service
