/*
 * Backs the streambuf with a fixed 8192-byte array. Puts fill it, and overflow and sync drain it
 * through write; the first error number sticks, and the bytes after it are discarded.
 */
#include "tools/zindle-host/CheckedOutput.h"

#include <cerrno>

#include <unistd.h>

namespace zindlehost {

CheckedOutput::CheckedOutput(int descriptor) : descriptor_(descriptor)
{
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

CheckedOutput::~CheckedOutput() { flushBuffer(); }

bool CheckedOutput::flushBuffer()
{
    const char* next = pbase();
    // A partial write moves next on and loops, EINTR retries, and a write of zero counts as EIO.
    // Once error_ is set the loop stops and never tries again.
    while (error_ == 0 && next < pptr()) {
        const ssize_t written = write(descriptor_, next, static_cast<std::size_t>(pptr() - next));
        if (written > 0)
            next += written;
        else if (written < 0 && errno != EINTR)
            error_ = errno;
        else if (written == 0)
            error_ = EIO;
    }
    // Resets the put area whether or not the write worked, so bytes left after a failure are
    // dropped rather than sent again.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0;
}

CheckedOutput::int_type CheckedOutput::overflow(int_type c)
{
    if (!flushBuffer())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

int CheckedOutput::sync() { return flushBuffer() ? 0 : -1; }

} // namespace zindlehost
