#pragma once

#include "tools/zindle-host/SignalReader.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct sf_private_tag;
struct SF_INFO;

namespace zindlehost {

class PipedFile;

/// An audio file (any format libsndfile reads) read block by block as 32-bit float samples,
/// so that reading it takes the same memory however long it is. role names the file in
/// messages ("voice file"). One thread at a time: the main thread, or show's reading thread.
class AudioFileReader final : public SignalReader {
public:
    /// Opens path and checks what its header says. Throws HostError (inputFile) with one clear
    /// line when the file is missing, is a directory, cannot be read, is not an audio file
    /// libsndfile knows, or holds no audio; and when it has more than maxChannels channels.
    /// A file that comes through a pipe is read as it comes, or saved first where its format
    /// cannot be read so (see PipedFile), which throws as that says.
    AudioFileReader(std::filesystem::path path, std::string role, std::size_t maxChannels);
    ~AudioFileReader() override;

    AudioFileReader(const AudioFileReader&) = delete;
    AudioFileReader& operator=(const AudioFileReader&) = delete;

    // What the header said when the file was opened: fixed from then on, so any thread may
    // ask while another reads.
    double sampleRate() const override { return sampleRate_; }
    std::size_t channelCount() const override { return channels_; }
    /// Whether the file can be read again (sought in, or opened afresh): false for a stream, a
    /// pipe or a named pipe, whose bytes are gone once read, unless it was saved to a file.
    bool canReadAgain() const { return canReadAgain_; }
    /// The length the header gives, which a damaged header may make more or less than the
    /// frames there are: good for a progress bar, not for a loop.
    std::size_t framesClaimed() const { return framesClaimed_; }

    /// Throws HostError (inputFile) when the file cannot be read, and when its end comes
    /// before any audio (a header that promised some).
    std::size_t read(float* const* channels, std::size_t frames) override;
    /// Seeks in the file where a seek lands exactly (uncompressed and lossless formats), else
    /// reads up to frame again from a fresh start: the frames that follow are the same as
    /// those a reader that read on from the start would give. Throws as read, and HostError
    /// (inputFile) for any frame but the next of a file that cannot be read again (which is
    /// never opened twice), and "... changed while it was read" when the file opened afresh
    /// is another than the first: another rate, channel count, format or length.
    void seek(std::size_t frame) override;

private:
    // Opens the file (its pipe, the first time, or what the pipe was saved to) and checks its
    // header; its facts are the constructor's to keep.
    SF_INFO open();
    void close();
    // Reads the next frames of the file into the buffer; false at its end.
    bool refill();

    std::filesystem::path path_;
    std::string role_;
    std::size_t maxChannels_;
    std::unique_ptr<PipedFile> pipe_; // the pipe the file comes through, if it does
    sf_private_tag* file_ = nullptr;
    // The header's facts, fixed once opened.
    double sampleRate_ = 0.0;
    std::size_t channels_ = 0;
    int format_ = 0; // libsndfile's major format and subtype
    std::size_t framesClaimed_ = 0;
    bool seeksExactly_ = false;
    bool canReadAgain_ = true;
    std::size_t position_ = 0; // the frame read next
    std::vector<float> buffer_; // interleaved, as libsndfile reads
    std::size_t bufferStart_ = 0; // frames of buffer_ already handed out
    std::size_t bufferEnd_ = 0;   // frames in buffer_
    bool ended_ = false;
    bool gaveAudio_ = false;
};

} // namespace zindlehost
