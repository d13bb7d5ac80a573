#pragma once

#include "tools/zindle-host/AudioOutput.h"
#include "tools/zindle-host/JackClient.h"
#include "tools/zindle-host/SilentOutput.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace zindlehost {

/// Playback through a JACK server, which it follows as the server comes and goes. The server
/// it finds sets the rate and the block size; while it runs, its process callback is the
/// real-time thread (see JackClient). When it goes away, stopped or killed, a SilentOutput at
/// the same rate takes the source over where the server left it, so that what watches the
/// rendering (the effect's meters) goes on; a thread of the output's own tries the server again
/// about once a second, never starting one, and hands the source back to it once it runs again
/// at the same rate. Each change is reported in one line.
///
/// Threads: made, started, stopped and destroyed on the main thread; the report comes on the
/// output's own thread.
class JackOutput final : public AudioOutput {
public:
    /// An output to the JACK server named by JACK_DEFAULT_SERVER (else the default one); null
    /// when none runs, and none is started for it.
    static std::unique_ptr<JackOutput> open(Report report = {});
    /// Stops.
    ~JackOutput() override;

    JackOutput(const JackOutput&) = delete;
    JackOutput& operator=(const JackOutput&) = delete;

    Kind kind() const override { return Kind::jack; }
    double sampleRate() const override { return sampleRate_; }
    au::FrameCount blockSize() const override { return blockSize_; }
    std::string description() const override { return description_; }

    /// Starts on the server, and follows it from then on. Throws HostError (failed) when the
    /// server refuses to start playback.
    void start(Source& source) override;
    void stop() override;

    /// How many of its two ports are connected on the server it plays to now; none while it
    /// plays silently. Any thread.
    int connectedPorts() const { return connectedPorts_.load(std::memory_order_acquire); }

private:
    JackOutput(std::unique_ptr<JackClient> client, Report report);

    // The following thread: looks for the server's going, or its return, until stop().
    void follow(Source& source);
    // Whether stop() asked the following thread to end, waiting up to a poll's time for that.
    bool stopRequested();
    // From client_, gone, to the silent output. The following thread.
    void leaveServer(Source& source);
    // From the silent output to a server found running again. The following thread.
    void tryServer(Source& source);
    void say(const std::string& line) const;

    double sampleRate_;
    au::FrameCount blockSize_;
    Report report_;
    std::string description_;
    // Touched by the following thread while it runs, else by the main thread.
    std::unique_ptr<JackClient> client_; // the server's, playing or (at another rate) not
    SilentOutput silent_;
    std::atomic<int> connectedPorts_{0};

    std::thread follower_;
    std::mutex stopMutex_;
    std::condition_variable stopRequest_;
    bool stopping_ = false; // under stopMutex_
};

} // namespace zindlehost
