#pragma once

#include "tools/zindle-host/AudioData.h"
#include "tools/zindle-host/AudioOutput.h"
#include "tools/zindle-host/InputFeeder.h"
#include "tools/zindle-host/LoopReadAhead.h"
#include "tools/zindle-host/LoopResampler.h"
#include "tools/zindle-host/SignalReader.h"

#include "platform/audiounit/AudioUnit.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zindlehost {

/// A signal to play in a loop: read from reader, period frames long when that is known (a
/// signal in memory), else as long as the reader finds it (a file played as it is read).
struct LoopSource {
    SignalReader& reader;
    std::optional<std::size_t> period;
};

/// Plays a voice against a carrier through an effect, live and endlessly, for someone who
/// turns its controls and watches its meters: the voice on input bus 0 and the carrier on
/// input bus 1, each looping at its own length, rendered block by block on the output's
/// real-time thread. The effect's output goes to the output's two channels (a mono effect to
/// both).
///
/// The loops stream as render's inputs do: each is read, and resampled to the output's rate,
/// by a LoopResampler as it plays, a read-ahead thread keeping a ring of half a second of it
/// (LoopReadAhead), so that the player's memory and its start do not grow with the files'
/// lengths or the ratio of their rates.
///
/// The render thread allocates nothing, takes no lock and makes no system call: every buffer
/// is made before the output starts, and what the render thread tells others goes through
/// atomics. Blocks longer than the output's block size (a JACK server whose period grew) are
/// rendered in several calls. Where the reading falls behind, the render thread plays silence
/// for what it lacks.
///
/// Threads: construction, start, stop, inputFailure and destruction on the main thread, where
/// the effect is configured; the counters from any thread.
class LoopPlayer final : private AudioOutput::Source {
public:
    /// Plays voice and carrier, whose readers must outlive the player and be left to it, at
    /// the output's rate; unit must outlive the player and be left to it while it plays.
    /// Throws HostError (inputFile) when a loop cannot be resampled to that rate, and what
    /// the readers throw.
    LoopPlayer(au::AudioUnit& unit, LoopSource voice, LoopSource carrier, std::unique_ptr<AudioOutput> output);
    /// Stops.
    ~LoopPlayer();

    LoopPlayer(const LoopPlayer&) = delete;
    LoopPlayer& operator=(const LoopPlayer&) = delete;

    /// Sets the effect's buses to the output's rate and the loops' shapes, allocates its render
    /// resources for the output's block size, starts reading both loops from their start and
    /// starts the output. Throws HostError (effect) when the effect refuses, what the loops'
    /// readers throw, or what the output throws; nothing plays then and the effect is left
    /// deallocated. Nothing when playing.
    void start();
    /// Stops the output (its real-time thread has finished with the effect when this returns),
    /// the reading, and deallocates the effect's render resources. Nothing when stopped.
    void stop();
    bool isPlaying() const { return playing_; }

    const AudioOutput& output() const { return *output_; }
    /// Where the sound goes, as the user is told: "audio: ...".
    std::string outputDescription() const { return output_->description(); }
    double sampleRate() const { return output_->sampleRate(); }

    /// Why the reading of a loop stopped (a file that can no longer be read), once it has; it
    /// plays silence from then on.
    std::optional<std::string> inputFailure() const { return readAhead_.failure(); }

    /// What the render thread did since the player was made. Any thread.
    std::uint64_t blocksRendered() const { return blocks_.load(std::memory_order_acquire); }
    std::uint64_t framesRendered() const { return frames_.load(std::memory_order_relaxed); }
    /// Render calls the effect refused; their frames went out silent.
    std::uint64_t failedRenderCalls() const { return failures_.load(std::memory_order_relaxed); }
    /// Input frames the reading had not made ready in time; they went in silent.
    std::uint64_t framesShort() const { return framesShort_.load(std::memory_order_relaxed); }

private:
    // The output's real-time thread.
    void render(float* const* channels, au::FrameCount frames) noexcept override;
    // One call's stretch of loop number loop into block, silence where the ring ran short.
    // Real-time thread.
    void takeInput(std::size_t loop, const std::vector<float*>& block, au::FrameCount frames) noexcept;

    au::AudioUnit& unit_;
    std::unique_ptr<AudioOutput> output_;
    LoopResampler voice_;
    LoopResampler carrier_;
    LoopReadAhead readAhead_;
    au::FrameCount maxFrames_;
    bool playing_ = false;

    // Render thread only while playing: one call's stretch of each input, and the effect's
    // output.
    AudioData voiceBlock_;
    AudioData carrierBlock_;
    std::vector<float*> voicePointers_;
    std::vector<float*> carrierPointers_;
    InputFeeder feeder_;
    std::vector<std::vector<float>> effectOutput_;
    std::vector<au::AudioBuffer> outputBuffers_;
    std::int64_t sampleTime_ = 0;

    std::atomic<std::uint64_t> blocks_{0};
    std::atomic<std::uint64_t> frames_{0};
    std::atomic<std::uint64_t> failures_{0};
    std::atomic<std::uint64_t> framesShort_{0};
};

} // namespace zindlehost
