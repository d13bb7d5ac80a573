#pragma once

#include "platform/audiounit/RenderBlock.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace zindlehost {

/// Where live playback goes: a real-time thread that asks for stereo blocks at the session's
/// sample rate, one after another, for as long as the output runs.
class AudioOutput {
public:
    enum class Kind {
        jack,   // a JACK server's process callback (kept in real time while the server is away)
        silent, // a thread of ours that keeps real time and discards the audio
    };

    /// What fills the blocks.
    class Source {
    public:
        /// Fills frames samples of both channels (left, right). Called on the output's
        /// real-time thread only, one call at a time (the output may hand over to another
        /// thread while it runs, each call ending before the next begins): allocates nothing,
        /// takes no lock, makes no system call.
        virtual void render(float* const* channels, au::FrameCount frames) noexcept = 0;

    protected:
        ~Source() = default;
    };

    /// Told each time where the sound goes changes while the output runs (a JACK server that
    /// went away, or came back): the line to tell the user, "audio: ...". Called on a thread of
    /// the output's own, never its real-time one.
    using Report = std::function<void(const std::string& line)>;

    static constexpr std::size_t channelCount = 2;

    virtual ~AudioOutput() = default;

    virtual Kind kind() const = 0;
    virtual double sampleRate() const = 0;
    /// Frames the output asks for at a time, as it was when opened. A JACK server may change its
    /// period later; a source must then take blocks of any length.
    virtual au::FrameCount blockSize() const = 0;
    /// One line that tells the user where the sound goes ("audio: ..."): once started, where
    /// it went as it started. Main thread.
    virtual std::string description() const = 0;

    /// Starts asking source for blocks; source must outlive the run. Throws HostError when the
    /// output cannot start. Main thread.
    virtual void start(Source& source) = 0;
    /// Returns once no call of the source runs or will run. Nothing when not running. Main
    /// thread.
    virtual void stop() = 0;
};

/// The output live playback uses: the running JACK server when there is one (none is ever
/// started for us), which it follows as it goes and comes back, telling report; else a silent
/// real-time clock at fallbackRate and fallbackBlockSize. Main thread.
std::unique_ptr<AudioOutput> openAudioOutput(double fallbackRate, au::FrameCount fallbackBlockSize,
                                             AudioOutput::Report report = {});

} // namespace zindlehost
