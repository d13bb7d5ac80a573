#pragma once

#include "platform/foundation/FileDescriptor.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace zindlehost {

/// The most bytes of a pipe saved to a temporary file (see PipedFile): 128 MiB.
inline constexpr std::size_t mostSpooledBytes = std::size_t{1} << 27;

/// An input file that comes through a pipe (a named pipe, <(...), /dev/stdin), made readable.
/// libsndfile reads some formats as they come, sample for sample as from a file (WAV, AIFF, AU,
/// Ogg Vorbis and Opus): those are left in the pipe and read from it, however long. The others
/// it reads from a pipe wrongly or not at all, wanting to seek (FLAC, CAF, RF64, MP3, some
/// codecs inside WAV, AIFF and AU ...): those are saved whole to an unnamed temporary file
/// first, at most mostSpooledBytes, and read from there, where they can be read again, too.
/// Which it is, the head of the stream tells, read without taking it from the pipe. Main
/// thread.
class PipedFile {
public:
    /// Opens the pipe at path and looks at its head, waiting for its writer as reading it
    /// would. Throws HostError (inputFile), saying why, "<role> '<path>' ...", when it cannot
    /// be opened, or is to be saved and cannot be, or holds more than mostSpooledBytes.
    PipedFile(const std::filesystem::path& path, const std::string& role);
    ~PipedFile();

    PipedFile(const PipedFile&) = delete;
    PipedFile& operator=(const PipedFile&) = delete;

    /// Whether it was saved to a temporary file.
    bool isSaved() const { return saved_; }
    /// The pipe, to read as it comes; not saved only.
    int pipe() const { return descriptor_.get(); }
    /// A name that opens the saved file afresh, from its start, each time; saved only.
    std::string savedPath() const;

private:
    foundation::FileDescriptor descriptor_; // the pipe, or the saved file
    bool saved_ = false;
};

} // namespace zindlehost
