#include "tools/zindle-host/JackClient.h"

#include "tools/zindle-host/HostError.h"

#include <jack/jack.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace zindlehost {

namespace {

constexpr const char* clientName = "zindle-host";
constexpr std::array<const char*, AudioOutput::channelCount> portNames{"left", "right"};

// The tool reports in its own words; JACK's lines about a server that is not there, or about
// its own housekeeping, would only clutter the terminal.
void ignoreJackMessage(const char*) {}

} // namespace

std::unique_ptr<JackClient> JackClient::open()
{
    jack_set_error_function(ignoreJackMessage);
    jack_set_info_function(ignoreJackMessage);
    jack_status_t status{};
    jack_client_t* client = jack_client_open(clientName, JackNoStartServer, &status);
    if (!client)
        return nullptr;
    std::array<jack_port_t*, AudioOutput::channelCount> ports{};
    for (std::size_t c = 0; c < ports.size(); ++c) {
        ports[c] = jack_port_register(client, portNames[c], JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        if (!ports[c]) {
            jack_client_close(client);
            return nullptr;
        }
    }
    return std::unique_ptr<JackClient>(new JackClient(client, ports));
}

JackClient::JackClient(jack_client_t* client, std::array<jack_port_t*, AudioOutput::channelCount> ports)
    : client_(client), ports_(ports), sampleRate_(jack_get_sample_rate(client)),
      blockSize_(jack_get_buffer_size(client))
{
    // Both go in before the client is active, as JACK requires.
    jack_set_process_callback(client_, &JackClient::process, this);
    jack_on_shutdown(client_, &JackClient::shutDown, this);
}

JackClient::~JackClient()
{
    stop();
    jack_client_close(client_);
}

std::string JackClient::destination() const
{
    if (!active_ || connectedPorts_ > 0)
        return "system playback";
    return "not connected: the server has no playback ports";
}

void JackClient::start(AudioOutput::Source& source)
{
    if (active_)
        return;
    source_ = &source;
    lending_.store(lent, std::memory_order_release);
    if (serverGone() || jack_activate(client_) != 0) {
        lending_.store(takenBack, std::memory_order_relaxed);
        throw HostError(ExitCode::failed, "the JACK server refused to start playback");
    }
    active_ = true;

    connectedPorts_ = 0;
    const char** playback = jack_get_ports(client_, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsInput);
    if (!playback)
        return;
    std::size_t count = 0;
    while (playback[count])
        ++count;
    // A mono device takes both channels.
    for (std::size_t c = 0; c < ports_.size() && count > 0; ++c) {
        const char* destination = playback[std::min(c, count - 1)];
        const int result = jack_connect(client_, jack_port_name(ports_[c]), destination);
        if (result == 0 || result == EEXIST)
            ++connectedPorts_;
    }
    jack_free(playback);
}

void JackClient::stop()
{
    if (!active_)
        return;
    // A render under way ends within one block; a server that went away may have left one
    // under way on its process thread, which only that render's end tells.
    for (int expected = lent; !lending_.compare_exchange_weak(expected, takenBack, std::memory_order_acquire);
         expected = lent)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    // A server that went away has no process thread left to stop.
    if (!serverGone())
        jack_deactivate(client_);
    active_ = false;
}

int JackClient::process(std::uint32_t frames, void* client)
{
    auto& self = *static_cast<JackClient*>(client);
    float* channels[AudioOutput::channelCount];
    for (std::size_t c = 0; c < AudioOutput::channelCount; ++c)
        channels[c] = static_cast<float*>(jack_port_get_buffer(self.ports_[c], frames));
    int expected = lent;
    if (self.lending_.compare_exchange_strong(expected, rendering, std::memory_order_acquire)) {
        self.source_->render(channels, frames);
        self.lending_.store(lent, std::memory_order_release);
    } else {
        for (float* channel : channels)
            std::fill_n(channel, frames, 0.0f);
    }
    return 0;
}

void JackClient::shutDown(void* client)
{
    static_cast<JackClient*>(client)->serverGone_.store(true, std::memory_order_release);
}

} // namespace zindlehost
