#pragma once

#include "platform/foundation/FileDescriptor.h"
#include "testing/BuildSlowdown.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace zindlehost::test {

/// Writes a file's bytes into a pipe, or a named pipe, on a thread of its own, as the program
/// before a pipeline's would; then closes it. A named pipe is opened once its reader has opened
/// it, and given up after a deadline when none does. A reader that goes away early ends the
/// writing. Joined when it goes. The test's thread only.
class PipeFeeder {
public:
    /// The bytes of one write, unless a feeder is given others.
    static constexpr std::size_t defaultBlockBytes = 65536;

    /// Into descriptor, the write end of a pipe, which the feeder takes over; blockBytes a write.
    PipeFeeder(std::filesystem::path source, int descriptor, std::size_t blockBytes = defaultBlockBytes)
        : blockBytes_(blockBytes), thread_([this, source = std::move(source), descriptor] { feed(source, descriptor); })
    {
    }
    /// Into the named pipe at fifo.
    PipeFeeder(std::filesystem::path source, std::filesystem::path fifo, std::size_t blockBytes = defaultBlockBytes)
        : blockBytes_(blockBytes), thread_([this, source = std::move(source), fifo = std::move(fifo)] {
              const auto deadline = std::chrono::steady_clock::now()
                                    + testing_support::scaledForBuild(std::chrono::seconds(60));
              int descriptor = -1;
              while ((descriptor = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 && errno == ENXIO
                     && !stop_ && std::chrono::steady_clock::now() < deadline)
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              if (descriptor >= 0) {
                  fcntl(descriptor, F_SETFL, 0);
                  feed(source, descriptor);
              }
          })
    {
    }
    ~PipeFeeder()
    {
        stop_ = true;
        thread_.join();
    }

    PipeFeeder(const PipeFeeder&) = delete;
    PipeFeeder& operator=(const PipeFeeder&) = delete;

private:
    void feed(const std::filesystem::path& source, int descriptor)
    {
        // A reader gone is EPIPE here, not the end of the test process.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        std::ifstream file(source, std::ios::binary);
        std::vector<char> buffer(blockBytes_);
        bool open = true;
        while (open && file.read(buffer.data(), std::streamsize(buffer.size())).gcount() > 0)
            open = foundation::writeAll(descriptor, std::string_view(buffer.data(), std::size_t(file.gcount())));
        close(descriptor);
        const timespec now{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &now); // the SIGPIPE of a write to a reader gone
    }

    std::size_t blockBytes_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace zindlehost::test
