#pragma once

#include "tools/zindle-host/AudioFileReader.h"
#include "tools/zindle-host/EffectInstance.h"
#include "tools/zindle-host/LoopInput.h"
#include "tools/zindle-host/LoopPlayer.h"
#include "tools/zindle-host/ParameterArguments.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zindlehost {

/// What `zindle-host show` was asked to do.
struct ShowOptions {
    std::filesystem::path voice;               // empty: the example voice
    std::filesystem::path carrier;             // empty: the example carrier
    std::vector<ParameterAssignment> settings; // applied in this order
};

/// The examples of the main bundle, share/zindle/examples/voice.wav and carrier.wav.
std::filesystem::path exampleVoicePath();
std::filesystem::path exampleCarrierPath();

/// Everything `zindle-host show` needs besides its window: the installed effect with the
/// settings applied, and a LoopPlayer that plays the voice against the carrier through it,
/// to the running JACK server (followed as it goes and comes back) or silently in real time.
/// The window shows the view the effect's principal makes (effect().principal()) and runs the
/// event loop, on which the effect's model polls its meters, between start() and stop().
///
/// Main thread, with a Qt application object (the effect's model lives on the main thread).
class ShowSession {
public:
    /// The block size when no JACK server sets one.
    static constexpr au::FrameCount silentBlockSize = 512;
    /// Hears of each change of where the sound goes: "audio: ...".
    using OutputListener = std::function<void(const std::string& line)>;

    /// Opens the voice and the carrier (their own files, else the examples), the installed
    /// effect, applies the settings in order as a host does, and opens the audio output (JACK,
    /// else silence at the voice's rate), which both files will be resampled to as they play.
    /// The files are read as they play; a stream that cannot be read again (a pipe) is kept
    /// whole as it is read first, up to mostStreamedLoopSamples, and a short carrier is held
    /// (see LoopInput). Nothing plays yet. Throws
    /// HostError: inputFile for a missing, unreadable or unsupported file (one at a rate the
    /// effect does not run at included, as for a render, or a pipe past that bound), usage for
    /// an unknown parameter or a bad value, effect when the effect is missing or does not load.
    explicit ShowSession(const ShowOptions& options);
    /// Stops before the effect goes.
    ~ShowSession();

    ShowSession(const ShowSession&) = delete;
    ShowSession& operator=(const ShowSession&) = delete;

    /// Starts the endless playback. Throws HostError (effect) when the effect refuses to
    /// render at the session's rate, (failed) when the output does not start. Nothing when
    /// playing.
    void start();
    /// Stops the playback; the effect is then idle (its meters fall back). Nothing when
    /// stopped.
    void stop();
    bool isPlaying() const { return player_->isPlaying(); }

    EffectInstance& effect() { return *effect_; }
    LoopPlayer& player() { return *player_; }
    const LoopPlayer& player() const { return *player_; }
    /// The line to tell the user where the sound goes as it starts: "audio: JACK (system
    /// playback)", "audio: none, rendering silently in real time", ...
    std::string outputDescription() const { return player_->outputDescription(); }
    /// Has listener told, on the main thread, each later line about where the sound goes (a
    /// JACK server that went away, or came back) while the session lives; an empty listener
    /// hears no more. Main thread.
    void onOutputChange(OutputListener listener) { *outputListener_ = std::move(listener); }

    const std::filesystem::path& voicePath() const { return voicePath_; }
    const std::filesystem::path& carrierPath() const { return carrierPath_; }
    const AudioFileReader& voiceFile() const { return *voiceFile_; }
    const AudioFileReader& carrierFile() const { return *carrierFile_; }

private:
    std::filesystem::path voicePath_;
    std::filesystem::path carrierPath_;
    std::unique_ptr<AudioFileReader> voiceFile_;
    std::unique_ptr<AudioFileReader> carrierFile_;
    std::optional<LoopInput> voiceLoop_;
    std::optional<LoopInput> carrierLoop_;
    std::unique_ptr<EffectInstance> effect_;
    // The output's reports reach it through the main queue, which holds it weakly: a report
    // queued as the session goes is dropped.
    std::shared_ptr<OutputListener> outputListener_ = std::make_shared<OutputListener>();
    std::unique_ptr<LoopPlayer> player_; // last: it goes first, before what it reads and plays
};

} // namespace zindlehost
