#include "tools/zindle-host/PipeRelay.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>

namespace zindlehost {

PipeRelay::PipeRelay(std::string head, foundation::FileDescriptor source)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot make a pipe");
    output_ = foundation::FileDescriptor(ends[0]);
    thread_ = std::thread(relay, std::move(head), std::move(source), foundation::FileDescriptor(ends[1]));
}

PipeRelay::~PipeRelay()
{
    output_.reset();
    thread_.join();
}

void PipeRelay::relay(std::string head, foundation::FileDescriptor source, foundation::FileDescriptor sink)
{
    // Signals are the main thread's to take; a SIGPIPE of a reader gone stays with this thread,
    // blocked, and goes with it.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    pthread_setname_np(pthread_self(), "zindle-pipe");

    // A reader gone fails the write (EPIPE), which a blocked write wakes for.
    if (!foundation::writeAll(sink.get(), head))
        return;
    head = std::string();
    for (;;) {
        // Waits for bytes before splicing them: a splice waiting for them would not wake when
        // the reader goes, and the destructor would wait with it. A write end reports a reader
        // gone unasked (POLLERR).
        pollfd ends[] = {{source.get(), POLLIN, 0}, {sink.get(), 0, 0}};
        if (poll(ends, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (ends[1].revents != 0)
            return;
        const ssize_t moved = splice(source.get(), nullptr, sink.get(), nullptr, 1 << 16, SPLICE_F_MOVE);
        if (moved > 0 || (moved < 0 && (errno == EINTR || errno == EAGAIN)))
            continue;
        return; // the stream's end, or its reader gone (EPIPE)
    }
}

} // namespace zindlehost
