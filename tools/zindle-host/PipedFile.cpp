#include "tools/zindle-host/PipedFile.h"

#include "tools/zindle-host/AudioFile.h"
#include "tools/zindle-host/RemoveOnSignal.h"

#include "platform/foundation/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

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

// Reads the head of what pipe holds without taking it (tee copies a pipe's bytes into another
// pipe), until it tells how the stream is read. A writer that gives its header a few bytes at
// a time is waited for as a read would wait, looked at again less and less often.
Verdict lookAtHead(int pipe)
{
    // Blocking, both: tee would not wait for a writer's first bytes with either end nonblocking.
    int scratch[2];
    if (pipe2(scratch, O_CLOEXEC) != 0)
        return {Reading::asItComes}; // as it was read before it was looked at
    const foundation::FileDescriptor scratchOut(scratch[0]);
    const foundation::FileDescriptor scratchIn(scratch[1]);
    const long capacity = fcntl(scratch[1], F_GETPIPE_SZ);
    std::vector<unsigned char> head(capacity > 0 ? static_cast<std::size_t>(capacity) : 4096);
    pollfd readable{pipe, POLLIN, 0};
    for (auto pause = std::chrono::milliseconds(1);; pause = std::min(pause * 2, std::chrono::milliseconds(64))) {
        const ssize_t copied = tee(pipe, scratch[1], head.size(), 0);
        if (copied < 0 && (errno == EINTR || errno == EAGAIN)) { // a pipe opened nonblocking elsewhere
            poll(&readable, 1, -1);
            continue;
        }
        if (copied <= 0)
            return {Reading::asItComes}; // nothing there, or no pipe to look into: reading tells
        std::size_t got = 0;
        const auto wanted = static_cast<std::size_t>(copied);
        for (ssize_t count; got < wanted && (count = read(scratch[0], head.data() + got, wanted - got)) > 0;)
            got += static_cast<std::size_t>(count);
        const Verdict verdict = classify(Head(head.data(), got));
        if (verdict.reading != Reading::notYet)
            return verdict;
        // All a pipe holds, or all there is to come, and still no answer: a file's reading tells.
        if (got == head.size() || (poll(&readable, 1, 0) == 1 && (readable.revents & POLLHUP)))
            return {Reading::fromAFile};
        std::this_thread::sleep_for(pause);
    }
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
    const Verdict verdict = lookAtHead(pipe.get());
    if (verdict.reading == Reading::asItComes) {
        descriptor_ = std::move(pipe);
        return;
    }

    const std::string format = verdict.format.empty() ? "" : " (" + std::string(verdict.format) + ")";
    const std::string why = "comes through a pipe in a format read only from a file" + format;
    const std::filesystem::path directory = temporaryDirectory();
    foundation::FileDescriptor saved(unnamedFile(directory));
    if (saved.get() < 0)
        inputError(role, path, why + ", and cannot be saved to a temporary file in '" + directory.string()
                                   + "': " + std::strerror(errno));
    std::vector<char> buffer(65536);
    for (std::size_t total = 0;;) {
        const ssize_t count = read(pipe.get(), buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            inputError(role, path, std::string("cannot be read: ") + std::strerror(errno));
        if (count == 0)
            break;
        total += static_cast<std::size_t>(count);
        if (total > mostSpooledBytes)
            inputError(role, path, why + ", so it is saved to a temporary file first, at most "
                                       + std::to_string(mostSpooledBytes) + " bytes ("
                                       + std::to_string(mostSpooledBytes >> 20)
                                       + " MiB); this one holds more: save it to a file first");
        if (!foundation::writeAll(saved.get(), std::string_view(buffer.data(), static_cast<std::size_t>(count))))
            inputError(role, path, why + ", and cannot be saved to a temporary file in '" + directory.string()
                                       + "': " + std::strerror(errno));
    }
    descriptor_ = std::move(saved);
    saved_ = true;
}

PipedFile::~PipedFile() = default;

std::string PipedFile::savedPath() const { return "/proc/self/fd/" + std::to_string(descriptor_.get()); }

} // namespace zindlehost
