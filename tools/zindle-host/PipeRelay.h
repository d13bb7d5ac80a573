#pragma once

#include "platform/foundation/FileDescriptor.h"

#include <string>
#include <thread>

namespace zindlehost {

/// A pipe whose first bytes were already read from it, whole again: a pipe of its own gives
/// those bytes, then the rest of the first as it comes, so that what reads it sees the stream
/// from its start. A thread of its own moves the bytes (spliced, never copied through memory);
/// its end ends the stream, as the first pipe's end does. Main thread, or the one that reads.
class PipeRelay {
public:
    /// Gives head, then what source still holds. Throws std::system_error when no pipe or
    /// thread can be made.
    PipeRelay(std::string head, foundation::FileDescriptor source);
    /// Closes the pipe read from, which ends the thread, and waits for it.
    ~PipeRelay();

    PipeRelay(const PipeRelay&) = delete;
    PipeRelay& operator=(const PipeRelay&) = delete;

    /// The end to read the whole stream from; a pipe, blocking.
    int output() const { return output_.get(); }

private:
    // The relay's thread.
    static void relay(std::string head, foundation::FileDescriptor source, foundation::FileDescriptor sink);

    foundation::FileDescriptor output_;
    std::thread thread_;
};

} // namespace zindlehost
