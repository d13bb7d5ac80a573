#pragma once

#include <cerrno>
#include <string_view>
#include <utility>

#include <unistd.h>

namespace foundation {

/// A file descriptor that closes itself: owned by one object at a time. Any thread, one at a
/// time.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor = -1) : descriptor_(descriptor) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : descriptor_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other) {
            reset();
            descriptor_ = other.release();
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    /// The descriptor, -1 for none; still owned.
    int get() const { return descriptor_; }
    /// The descriptor, no longer owned.
    int release() { return std::exchange(descriptor_, -1); }
    /// Closes the descriptor now; none is held after.
    void reset()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = -1;
    }

private:
    int descriptor_;
};

/// Writes bytes to descriptor whole, whatever the interruptions. False, with errno saying why,
/// once the descriptor takes no more (its reader gone, a full disk, a file-size limit).
inline bool writeAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO; // nothing taken and nothing said: it would take nothing again
            return false;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

} // namespace foundation
