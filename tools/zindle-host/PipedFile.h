#pragma once

#include "tools/zindle-host/PipeRelay.h"

#include "platform/foundation/FileDescriptor.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace zindlehost {

/// The most bytes of a pipe saved to a temporary file (see PipedFile): 128 MiB.
inline constexpr std::size_t mostSpooledBytes = std::size_t{1} << 27;
/// The most bytes of a pipe's head read to tell how it is read (see PipedFile): 1 MiB, room
/// for the chunks a WAV or AIFF may carry before its format (a picture, notes, padding).
inline constexpr std::size_t mostHeadBytes = std::size_t{1} << 20;

/// An input file that comes through a pipe (a named pipe, <(...), /dev/stdin), made readable.
/// libsndfile reads some formats as they come, sample for sample as from a file (WAV, AIFF, AU,
/// Ogg Vorbis and Opus): those are read as they come, however long. The others
/// it reads from a pipe wrongly or not at all, wanting to seek (FLAC, CAF, RF64, MP3, some
/// codecs inside WAV, AIFF and AU ...): those are saved whole to an unnamed temporary file
/// first, at most mostSpooledBytes, and read from there, where they can be read again, too.
/// Which it is, the head of the stream tells, read from the pipe as it comes until it tells,
/// up to mostHeadBytes; a head that has not told by then is saved. A stream read as it comes
/// is read through a pipe of its own that gives the head again, then the rest (PipeRelay).
/// Main thread.
class PipedFile {
public:
    /// Opens the pipe at path and reads its head, waiting for its writer as any read would.
    /// Throws HostError (inputFile), saying why, "<role> '<path>' ...", when it cannot
    /// be opened, or is to be saved and cannot be, or holds more than mostSpooledBytes.
    PipedFile(const std::filesystem::path& path, const std::string& role);
    ~PipedFile();

    PipedFile(const PipedFile&) = delete;
    PipedFile& operator=(const PipedFile&) = delete;

    /// Whether it was saved to a temporary file.
    bool isSaved() const { return !relay_; }
    /// A pipe that gives the stream from its start, to read as it comes; not saved only.
    int pipe() const;
    /// A name that opens the saved file afresh, from its start, each time; saved only.
    std::string savedPath() const;

private:
    std::optional<PipeRelay> relay_; // the stream, read as it comes
    foundation::FileDescriptor saved_; // or the file it was saved to
};

} // namespace zindlehost
