#include "tools/zindle-host/PipedFile.h"

#include "tools/zindle-host/AudioFile.h"
#include "tools/zindle-host/PipeRelay.h"
#include "tools/zindle-host/RemoveOnSignal.h"

#include "platform/foundation/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace zindlehost {

namespace {

using Head = std::span<const unsigned char>;

enum class Reading {
    asItComes, // libsndfile reads it from the pipe
    fromAFile, // it must be saved first
    notYet,    // the head is too short to tell
};

struct Verdict {
    Reading reading;
    std::string_view format = {}; // its name, where known, for messages
};

// What libsndfile reads from a pipe sample for sample as it reads the file (found by reading
// every format and codec it writes both ways): the codecs, as the headers name them, of the
// containers it streams. Any other is saved first.
// PCM, MS ADPCM, float, A-law, mu-law, IMA ADPCM.
constexpr std::uint16_t wavCodecs[] = {0x0001, 0x0002, 0x0003, 0x0006, 0x0007, 0x0011};
constexpr std::uint16_t wavExtensible = 0xfffe; // its codec follows, in the extension
constexpr std::string_view aifcCodecs[] = {"NONE", "twos", "sowt", "fl32", "FL32", "fl64",
                                           "FL64", "ulaw", "ULAW", "alaw", "ALAW", "ima4"};
constexpr std::uint32_t auCodecs[] = {1, 2, 3, 4, 5, 6, 7, 27}; // mu-law, PCM 8 to 32 bits, float, double, A-law
constexpr std::string_view oggCodecs[] = {"\x01vorbis", "OpusHead"}; // each one's first packet
// Names of the formats read only from a file, for messages.
constexpr struct {
    std::string_view magic;
    std::string_view name;
} savedFormats[] = {{"fLaC", "FLAC"}, {"caff", "CAF"}, {"RF64", "RF64"}, {"ID3", "MP3"}};

bool holds(Head head, std::size_t at, std::string_view text)
{
    return head.size() >= at + text.size() && std::equal(text.begin(), text.end(), head.begin() + at);
}

std::uint32_t little(Head head, std::size_t at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | head[at + i];
    return value;
}

std::uint32_t big(Head head, std::size_t at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | head[at + i];
    return value;
}

template <typename T, std::size_t n>
Verdict among(const T (&codecs)[n], const T& codec, std::string_view format)
{
    return {std::find(codecs, codecs + n, codec) != codecs + n ? Reading::asItComes : Reading::fromAFile, format};
}

// The chunk named tag of a RIFF or IFF file (chunks from offset 12 on, sizes of the given
// byte order, padded to even lengths): the offset of its body, 0 where the head ends first.
std::size_t chunk(Head head, std::string_view tag, std::uint32_t (*size)(Head, std::size_t, int))
{
    for (std::size_t at = 12; head.size() >= at + 8;) {
        if (holds(head, at, tag))
            return at + 8;
        const std::size_t length = size(head, at + 4, 4);
        at += 8 + length + (length & 1);
    }
    return 0;
}

Verdict wav(Head head)
{
    const std::size_t format = chunk(head, "fmt ", little);
    if (format == 0 || head.size() < format + 2)
        return {Reading::notYet};
    const auto codec = static_cast<std::uint16_t>(little(head, format, 2));
    if (codec != wavExtensible)
        return among(wavCodecs, codec, "WAV");
    if (head.size() < format + 26)
        return {Reading::notYet};
    return among(wavCodecs, static_cast<std::uint16_t>(little(head, format + 24, 2)), "WAV");
}

Verdict aifc(Head head)
{
    const std::size_t common = chunk(head, "COMM", big);
    if (common == 0 || head.size() < common + 22)
        return {Reading::notYet};
    return among(aifcCodecs, std::string_view(reinterpret_cast<const char*>(head.data() + common + 18), 4), "AIFF-C");
}

Verdict ogg(Head head)
{
    const std::size_t packet = 27 + head[26]; // after the first page's header and segment table
    if (head.size() < packet + 8)
        return {Reading::notYet};
    for (const std::string_view codec : oggCodecs)
        if (holds(head, packet, codec))
            return {Reading::asItComes};
    return {Reading::fromAFile, "Ogg"};
}

Verdict classify(Head head)
{
    if (head.size() < 27)
        return {Reading::notYet};
    if (holds(head, 0, "RIFF") && holds(head, 8, "WAVE"))
        return wav(head);
    if (holds(head, 0, "FORM") && holds(head, 8, "AIFF"))
        return {Reading::asItComes};
    if (holds(head, 0, "FORM") && holds(head, 8, "AIFC"))
        return aifc(head);
    if (holds(head, 0, ".snd"))
        return among(auCodecs, big(head, 12, 4), "AU");
    if (holds(head, 0, "OggS"))
        return ogg(head);
    for (const auto& [magic, name] : savedFormats)
        if (holds(head, 0, magic))
            return {Reading::fromAFile, name};
    return {Reading::fromAFile};
}

// The most one read takes: what a pipe of the default size holds.
constexpr std::size_t readBytes = 65536;

// What a read of pipe gives: at most bytes.size() bytes, none at its end, -1 (errno saying why)
// when it cannot be read. Waits for its writer as a blocking read does, also where the pipe was
// opened nonblocking elsewhere (a /dev/stdin shared with it).
ssize_t readSome(int pipe, std::span<char> bytes)
{
    for (;;) {
        const ssize_t count = read(pipe, bytes.data(), bytes.size());
        if (count >= 0 || (errno != EINTR && errno != EAGAIN))
            return count;
        pollfd readable{pipe, POLLIN, 0};
        poll(&readable, 1, -1);
    }
}

// Reads the head of the stream from pipe into head until it tells how the stream is read: as
// a read would, however the writer cuts its bytes, never waiting for the pipe to hold any
// number of them. A stream that ends first is the file reading's to judge (fromAFile); one
// that tells nothing within mostHeadBytes stays notYet.
Verdict readHead(int pipe, std::string& head, const std::filesystem::path& path, const std::string& role)
{
    while (head.size() < mostHeadBytes) {
        const std::size_t had = head.size();
        head.resize(std::min(had + readBytes, mostHeadBytes));
        const ssize_t count = readSome(pipe, std::span(head).subspan(had));
        if (count < 0)
            inputError(role, path, std::string("cannot be read: ") + std::strerror(errno));
        head.resize(had + static_cast<std::size_t>(count));
        if (count == 0)
            break;
        const Verdict verdict = classify(Head(reinterpret_cast<const unsigned char*>(head.data()), head.size()));
        if (verdict.reading != Reading::notYet)
            return verdict;
    }
    return {head.size() < mostHeadBytes ? Reading::fromAFile : Reading::notYet};
}

std::filesystem::path temporaryDirectory()
{
    const char* directory = std::getenv("TMPDIR");
    return directory && *directory ? directory : "/tmp";
}

// An unnamed file in directory, gone once closed; a named one, removed at once, where the file
// system makes no unnamed ones.
int unnamedFile(const std::filesystem::path& directory)
{
    const int file = open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (file >= 0 || (errno != EOPNOTSUPP && errno != EISDIR))
        return file;
    std::string pattern = (directory / ".zindle-host-pipe.XXXXXX").string();
    const RemoveOnSignal::HoldSignals held; // never left behind by an interrupt
    const int named = mkostemp(pattern.data(), O_CLOEXEC);
    if (named >= 0)
        unlink(pattern.c_str());
    return named;
}

} // namespace

PipedFile::PipedFile(const std::filesystem::path& path, const std::string& role)
{
    foundation::FileDescriptor pipe(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (pipe.get() < 0)
        inputError(role, path, std::string("cannot be read: ") + std::strerror(errno));
    std::string head;
    const Verdict verdict = readHead(pipe.get(), head, path, role);
    if (verdict.reading == Reading::asItComes) {
        try {
            relay_.emplace(std::move(head), std::move(pipe));
        } catch (const std::system_error& error) {
            inputError(role, path, "cannot be read: " + error.code().message());
        }
        return;
    }

    const std::string format = verdict.format.empty() ? "" : " (" + std::string(verdict.format) + ")";
    const std::string why = verdict.reading == Reading::notYet
                                ? "comes through a pipe and shows no format within its first "
                                      + std::to_string(mostHeadBytes) + " bytes"
                                : "comes through a pipe in a format read only from a file" + format;
    const std::filesystem::path directory = temporaryDirectory();
    foundation::FileDescriptor saved(unnamedFile(directory));
    if (saved.get() < 0)
        inputError(role, path, why + ", and cannot be saved to a temporary file in '" + directory.string()
                                   + "': " + std::strerror(errno));
    std::string buffer = std::move(head);
    for (std::size_t total = buffer.size(); !buffer.empty();) {
        if (total > mostSpooledBytes)
            inputError(role, path, why + ", so it is saved to a temporary file first, at most "
                                       + std::to_string(mostSpooledBytes) + " bytes ("
                                       + std::to_string(mostSpooledBytes >> 20)
                                       + " MiB); this one holds more: save it to a file first");
        if (!foundation::writeAll(saved.get(), buffer))
            inputError(role, path, why + ", and cannot be saved to a temporary file in '" + directory.string()
                                       + "': " + std::strerror(errno));
        buffer.resize(readBytes);
        const ssize_t count = readSome(pipe.get(), buffer);
        if (count < 0)
            inputError(role, path, std::string("cannot be read: ") + std::strerror(errno));
        buffer.resize(static_cast<std::size_t>(count));
        total += buffer.size();
    }
    saved_ = std::move(saved);
}

PipedFile::~PipedFile() = default;

int PipedFile::pipe() const { return relay_->output(); }

std::string PipedFile::savedPath() const { return "/proc/self/fd/" + std::to_string(saved_.get()); }

} // namespace zindlehost
