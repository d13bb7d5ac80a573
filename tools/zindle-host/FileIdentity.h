#pragma once

#include <filesystem>
#include <optional>

#include <sys/stat.h>

namespace zindlehost {

/// Which file a name leads to, symbolic links followed: its device and inode as stat gives
/// them, whatever kind of file it is. Two names of one named pipe, or /dev/stdin and /dev/fd/0
/// on one pipe, are the same file as two names of one regular file are. Any thread.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool isPipe = false; // a named pipe, or a pipe as /dev/stdin or <(...) gives it

    /// The file at path; none where there is none, or it cannot be looked at.
    static std::optional<FileIdentity> of(const std::filesystem::path& path)
    {
        struct stat status {};
        if (stat(path.c_str(), &status) != 0)
            return std::nullopt;
        return FileIdentity{status.st_dev, status.st_ino, S_ISFIFO(status.st_mode)};
    }

    bool operator==(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
};

} // namespace zindlehost
