/*
 * Turns a component manifest into the validator program's command line and back again, and runs
 * one validation in that program while streaming its report to the runner. arguments writes each
 * manifest field into the slot its Argument enumerator names, and run reads the same slots back.
 * run refuses a wrong argument count, or codes and a version it cannot parse, with status 2. The
 * report goes through MessageWriter, which has no put area, so each finished line leaves at once
 * as a line message carrying the secret. run sends the result message only after validateComponent
 * has returned.
 */
#include "platform/audiounit/ValidationService.h"

#include "platform/audiounit/ValidationMessages.h"
#include "platform/audiounit/Validator.h"

#include "platform/foundation/FileDescriptor.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <iostream>
#include <optional>
#include <streambuf>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace au::validation_service {

namespace {

// The order of the arguments.
enum Argument {
    force,
    bundlePath,
    libraryPath,
    type,
    subtype,
    manufacturer,
    version,
    name,
    bundleIdentifier,
    bundleVersion,
    // Not an argument: the number of slots, which sizes the list in arguments and is the count
    // that run expects.
    argumentCount
};

// A stream whose every line leaves at once as a report message: a crash a moment later
// loses none of the lines before it.
class MessageWriter final : public std::streambuf {
public:
    // No put area is ever set, so every character written to the stream reaches overflow.
    MessageWriter(int descriptor, std::string secret) : descriptor_(descriptor), secret_(std::move(secret)) {}

    // Written straight to the descriptor, apart from line_; the value is the enumerator's number
    // in decimal, so passed is sent as "1".
    void result(ValidationResult value)
    {
        foundation::writeAll(descriptor_,
                             message(secret_, MessageKind::result, std::to_string(static_cast<std::uint32_t>(value))));
    }

protected:
    // EOF is acknowledged and nothing is written. A '\n' sends line_ without the newline and
    // starts a new line. Any other character is appended to line_.
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        if (traits_type::to_char_type(c) == '\n') {
            foundation::writeAll(descriptor_, message(secret_, MessageKind::line, line_));
            line_.clear();
        } else {
            line_ += traits_type::to_char_type(c);
        }
        return c;
    }

private:
    int descriptor_;
    std::string secret_;
    std::string line_;
};

// Packs exactly four characters big-endian, the first in the high byte, so "abcd" gives
// 0x61626364; the uint8_t cast keeps a byte above 127 from sign-extending. Any other length fails.
std::optional<FourCharCode> codeFrom(const std::string& text)
{
    if (text.size() != 4)
        return std::nullopt;
    FourCharCode code = 0;
    for (const char c : text)
        code = (code << 8) | FourCharCode(std::uint8_t(c));
    return code;
}

// Succeeds only when from_chars consumes the whole text: "12x", an empty string, a leading '+' or
// space, or a value outside Number's range all give nullopt.
template <typename Number>
std::optional<Number> numberFrom(const std::string& text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

// run reads these slots back with codeFrom and numberFrom.
std::vector<std::string> arguments(const ComponentManifest& manifest, bool forceValidation)
{
    std::vector<std::string> list(argumentCount);
    list[force] = forceValidation ? "force" : "reuse";
    list[bundlePath] = manifest.bundlePath.string();
    list[libraryPath] = manifest.libraryPath.string();
    list[type] = fourCharString(manifest.description.componentType);
    list[subtype] = fourCharString(manifest.description.componentSubType);
    list[manufacturer] = fourCharString(manifest.description.componentManufacturer);
    list[version] = std::to_string(manifest.version);
    list[name] = manifest.name;
    list[bundleIdentifier] = manifest.bundleIdentifier;
    list[bundleVersion] = manifest.bundleVersion;
    return list;
}

int run(const std::vector<std::string>& list, const std::string& secret)
{
    // With SIGPIPE ignored, a write to a closed report descriptor fails with an error instead of
    // killing the process.
    std::signal(SIGPIPE, SIG_IGN);
    // A crashing effect is a finding, not a core file in someone's working directory.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    // Programs the effect may start do not get the runner's channel.
    ::fcntl(reportDescriptor, F_SETFD, FD_CLOEXEC);

    // Gives the exit status 2 that run returns for any command line it cannot read.
    const auto fail = [](const std::string& why) {
        std::cerr << "zindle-validator: " << why
                  << " (this program is run by the validation runner, which names the component)\n";
        return 2;
    };
    if (list.size() != argumentCount)
        return fail("expected " + std::to_string(int(argumentCount)) + " arguments, got " + std::to_string(list.size()));

    ComponentManifest manifest;
    const auto typeCode = codeFrom(list[type]);
    const auto subtypeCode = codeFrom(list[subtype]);
    const auto manufacturerCode = codeFrom(list[manufacturer]);
    const auto versionNumber = numberFrom<std::uint32_t>(list[version]);
    // Nothing of the manifest is filled until all four values have parsed.
    if (!typeCode || !subtypeCode || !manufacturerCode || !versionNumber)
        return fail("bad component codes or version");
    manifest.description = {*typeCode, *subtypeCode, *manufacturerCode};
    manifest.version = *versionNumber;
    manifest.bundlePath = list[bundlePath];
    manifest.libraryPath = list[libraryPath];
    manifest.name = list[name];
    manifest.bundleIdentifier = list[bundleIdentifier];
    manifest.bundleVersion = list[bundleVersion];

    ValidationOptions options;
    // Any word other than "force" means reuse.
    options.forceValidation = list[force] == "force";
    MessageWriter messages(reportDescriptor, secret);
    // Every line that validateComponent ends with '\n' is sent as soon as it is written.
    std::ostream out(&messages);
    const ValidationReport report = validateComponent(manifest, options, out);
    out.flush();
    // The result follows every line, so a reader that receives it has already received the whole
    // report.
    messages.result(report.result);
    return 0;
}

} // namespace au::validation_service
