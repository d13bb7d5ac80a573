#pragma once

#include "tools/zindle-host/AudioData.h"
#include "tools/zindle-host/RemoveOnSignal.h"
#include "tools/zindle-host/SignalReader.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct sf_private_tag;

namespace zindlehost {

/// Throws HostError (inputFile) about an input file: "<role> '<path>' <what>".
[[noreturn]] void inputError(const std::string& role, const std::filesystem::path& path, const std::string& what);

/// libsndfile's message about file (nullptr: about the last file that failed to open), as one
/// line without its full stop.
std::string sndfileMessage(sf_private_tag* file);

/// What readToEnd does once it has read more than its most frames.
enum class PastMost {
    readOn, // reads on to the end, keeping nothing (to count a file's frames)
    stop,   // reads no further (a stream may never end)
};

/// Reads reader on to its end, into memory while it has read at most most frames, reserving
/// room for reserve frames at first. Nothing (but the reading, as past says) when it has more.
/// Throws what the reader throws.
std::optional<AudioData> readToEnd(SignalReader& reader, std::size_t most = SIZE_MAX, std::size_t reserve = 0,
                                   PastMost past = PastMost::readOn);

/// The most frames of a loop from a file that are held in memory: a loop that short is read
/// once however often it repeats, not from its file again each time round (a tiny one a few
/// frames at a time); a longer one is read from its file again as it goes round.
inline constexpr std::size_t mostLoopFramesHeld = std::size_t{1} << 20;

/// The most samples (frames times channels) of a loop read from a stream that cannot be read
/// again (a pipe) that are kept in memory: 128 MiB of them.
inline constexpr std::size_t mostStreamedLoopSamples = std::size_t{1} << 25;

/// A loop from a reader of a stream that cannot be read again (a pipe, a named pipe), read
/// whole into memory as it comes, since a loop goes round it again and again. Throws HostError
/// (inputFile), "<role> '<path>' cannot be read again ...", as soon as it holds more than
/// mostStreamedLoopSamples, reading no further; and what the reader throws.
AudioData keepStreamedLoop(SignalReader& reader, const std::string& role, const std::filesystem::path& path);

/// Reads a whole audio file (any format libsndfile reads) as 32-bit float samples. role names
/// the file in messages ("voice file"). Throws as AudioFileReader.
AudioData readAudioFile(const std::filesystem::path& path, const std::string& role, std::size_t maxChannels);

/// Writes a WAV file so that nobody ever sees half of it: the samples go to a hidden temporary
/// file in the destination's directory, and commit() renames it over the destination. A file
/// past 4 GiB, where a WAV header's sizes would wrap, is an RF64 file (a WAV with 64-bit sizes);
/// one short of that is a plain WAV. A writer destroyed without commit() removes its temporary
/// file, and so does a signal that ends the program before the commit (see RemoveOnSignal).
/// Main thread (one writer, one thread).
class AudioFileWriter {
public:
    enum class SampleFormat { float32, pcm16 };

    /// Throws HostError (outputFile), saying why, when the destination is not a .wav path, is a
    /// directory or a name that cannot be reached (a symbolic link loop, a folder that cannot
    /// be searched, a path too long), its directory does not exist or no file can be created in
    /// it. An output that replaces a file keeps that file's permission bits and, where this
    /// user may give it, its group.
    AudioFileWriter(std::filesystem::path destination, double sampleRate, std::size_t channels,
                    SampleFormat format = SampleFormat::float32);
    ~AudioFileWriter();

    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    /// Appends frames frames; channels[c] points at the samples of channel c. Throws HostError
    /// (outputFile) when the disk refuses them.
    void write(const float* const* channels, std::size_t frames);
    void write(const AudioData& audio);

    /// Finishes the file and moves it to the destination. Throws HostError (outputFile).
    void commit();

    const std::filesystem::path& destination() const { return destination_; }
    const std::filesystem::path& temporaryPath() const { return temporary_; }
    std::size_t framesWritten() const { return framesWritten_; }

private:
    [[noreturn]] void fail(const std::string& what) const;

    std::filesystem::path destination_;
    std::filesystem::path temporary_;
    std::size_t channels_;
    int descriptor_ = -1;
    sf_private_tag* file_ = nullptr;
    std::vector<float> interleaved_;
    std::size_t framesWritten_ = 0;
    bool committed_ = false;
    std::optional<RemoveOnSignal> removeOnSignal_; // last: it outlives the removal in the destructor
};

} // namespace zindlehost
