#pragma once

#include <utility>

#include <unistd.h>

namespace foundation {

/// A file descriptor that closes itself: owned by one object at a time. Any thread, one at a
/// time.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor = -1) : descriptor_(descriptor) {}
    ~FileDescriptor()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    /// The descriptor, -1 for none; still owned.
    int get() const { return descriptor_; }
    /// The descriptor, no longer owned.
    int release() { return std::exchange(descriptor_, -1); }

private:
    int descriptor_;
};

} // namespace foundation
