#pragma once

#include "tools/zindle-host/AudioOutput.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;

namespace zindlehost {

/// One client of one run of a JACK server: two output ports, "left" and "right", connected to
/// the server's playback ports when it has any, whose process callback renders a source. The
/// server may go at any time, stopped or killed; the client then says so (serverGone()) and is
/// good for nothing but to be stopped and closed.
///
/// Threads: made, started, stopped and destroyed on one thread at a time, never one of JACK's;
/// serverGone() from any thread.
class JackClient {
public:
    /// A client of the JACK server named by JACK_DEFAULT_SERVER (else the default one), with
    /// its ports registered; null when no server runs. No server is ever started for it
    /// (JackNoStartServer), and what JACK would print about a missing server is not printed.
    static std::unique_ptr<JackClient> open();
    /// Stops and leaves the server.
    ~JackClient();

    JackClient(const JackClient&) = delete;
    JackClient& operator=(const JackClient&) = delete;

    double sampleRate() const { return sampleRate_; }
    /// The server's period as the client opened.
    au::FrameCount blockSize() const { return blockSize_; }

    /// Activates the client, its process callback rendering source, and connects its ports to
    /// the server's playback ports. Throws HostError (failed) when the server refuses, or has
    /// gone.
    void start(AudioOutput::Source& source);
    /// Returns once the process callback renders no more and no render of it runs, whether
    /// the server is still there or gone.
    void stop();
    bool isActive() const { return active_; }

    /// How many of the two ports start() connected.
    int connectedPorts() const { return connectedPorts_; }
    /// Where the sound goes, for the user: "system playback", or why nowhere.
    std::string destination() const;

    /// Whether the server went away. Any thread.
    bool serverGone() const { return serverGone_.load(std::memory_order_acquire); }

private:
    JackClient(jack_client_t* client, std::array<jack_port_t*, AudioOutput::channelCount> ports);

    // JACK's process thread.
    static int process(std::uint32_t frames, void* client);
    // A thread of JACK's, when the server goes away: as in a signal handler, atomics only.
    static void shutDown(void* client);

    // Who may call the source: start() lends it to the process callback, which holds it while
    // it renders; stop() takes it back between two renders. The real-time side only swaps an
    // atomic, never waits.
    enum Lending : int { takenBack, lent, rendering };

    jack_client_t* client_;
    std::array<jack_port_t*, AudioOutput::channelCount> ports_;
    double sampleRate_;
    au::FrameCount blockSize_;
    AudioOutput::Source* source_ = nullptr; // written before lending, read while rendering
    std::atomic<int> lending_{takenBack};
    std::atomic<bool> serverGone_{false};
    bool active_ = false;
    int connectedPorts_ = 0;
};

} // namespace zindlehost
