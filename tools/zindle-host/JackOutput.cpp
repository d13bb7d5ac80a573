#include "tools/zindle-host/JackOutput.h"

#include "tools/zindle-host/HostError.h"

#include <pthread.h>

#include <chrono>
#include <cmath>

namespace zindlehost {

namespace {

// How soon a server's going is seen: the shutdown callback can only set a flag.
constexpr std::chrono::milliseconds pollPeriod{20};
constexpr std::chrono::seconds retryPeriod{1};

std::string hertz(double rate) { return std::to_string(std::lround(rate)) + " Hz"; }

} // namespace

std::unique_ptr<JackOutput> JackOutput::open(Report report)
{
    std::unique_ptr<JackClient> client = JackClient::open();
    if (!client)
        return nullptr;
    return std::unique_ptr<JackOutput>(new JackOutput(std::move(client), std::move(report)));
}

JackOutput::JackOutput(std::unique_ptr<JackClient> client, Report report)
    : sampleRate_(client->sampleRate()), blockSize_(client->blockSize()), report_(std::move(report)),
      description_("audio: JACK (" + client->destination() + ")"), client_(std::move(client)),
      silent_(sampleRate_, blockSize_)
{
}

JackOutput::~JackOutput() { stop(); }

void JackOutput::start(Source& source)
{
    if (follower_.joinable())
        return;
    // Started again after a stop: the server may have gone meanwhile, or come back at another rate.
    if (client_ && (client_->serverGone() || client_->sampleRate() != sampleRate_))
        client_.reset();
    if (client_) {
        client_->start(source);
        connectedPorts_.store(client_->connectedPorts(), std::memory_order_release);
        description_ = "audio: JACK (" + client_->destination() + ")";
    } else {
        silent_.start(source);
        description_ = "audio: the JACK server is away; rendering silently";
    }
    stopping_ = false;
    follower_ = std::thread([this, &source] { follow(source); });
}

void JackOutput::stop()
{
    if (!follower_.joinable())
        return;
    {
        const std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    stopRequest_.notify_all();
    follower_.join();
    if (client_)
        client_->stop();
    silent_.stop();
    connectedPorts_.store(0, std::memory_order_release);
}

bool JackOutput::stopRequested()
{
    std::unique_lock lock(stopMutex_);
    return stopRequest_.wait_for(lock, pollPeriod, [this] { return stopping_; });
}

void JackOutput::follow(Source& source)
{
    pthread_setname_np(pthread_self(), "zindle-jack");
    auto nextTry = std::chrono::steady_clock::now();
    while (!stopRequested()) {
        if (client_ && client_->serverGone()) {
            leaveServer(source);
            nextTry = std::chrono::steady_clock::now() + retryPeriod;
        } else if (!client_ && std::chrono::steady_clock::now() >= nextTry) {
            tryServer(source);
            nextTry = std::chrono::steady_clock::now() + retryPeriod;
        }
    }
}

void JackOutput::leaveServer(Source& source)
{
    const std::unique_ptr<JackClient> gone = std::move(client_);
    const bool played = gone->isActive();
    // The last render on the server's thread has ended once stop() returns: the silent output
    // goes on from the block after it, while the client closes (which takes a while).
    gone->stop();
    if (!played)
        return;
    connectedPorts_.store(0, std::memory_order_release);
    silent_.start(source);
    say("audio: the JACK server went away; rendering silently");
}

void JackOutput::tryServer(Source& source)
{
    client_ = JackClient::open();
    if (!client_)
        return;
    // The loops are resampled, and the effect prepared, for the first server's rate; a server at
    // another is kept unused until it goes, and looked for again after that.
    if (client_->sampleRate() != sampleRate_) {
        say("audio: the JACK server is back, at " + hertz(client_->sampleRate()) + " rather than "
            + hertz(sampleRate_) + "; still rendering silently");
        return;
    }
    silent_.stop();
    try {
        client_->start(source);
    } catch (const HostError&) {
        // Gone again already.
        client_.reset();
        silent_.start(source);
        return;
    }
    connectedPorts_.store(client_->connectedPorts(), std::memory_order_release);
    say("audio: JACK again (" + client_->destination() + ")");
}

void JackOutput::say(const std::string& line) const
{
    if (report_)
        report_(line);
}

} // namespace zindlehost
