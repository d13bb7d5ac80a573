#include "tools/zindle-host/AudioFileReader.h"

#include "tools/zindle-host/AudioData.h"
#include "tools/zindle-host/AudioFile.h"
#include "tools/zindle-host/PipedFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace zindlehost {

namespace {

// Enough to keep system calls few, little enough to stay in cache.
constexpr std::size_t bufferFrames = 8192;

// Formats whose frames take a fixed number of bytes each, or decode without loss: a seek lands
// on the very sample. In the others (compressed ones), a decoder that starts mid-stream may
// give other samples than one that read on from the start.
bool seeksExactly(const SF_INFO& info)
{
    switch (info.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
        return info.seekable != 0;
    default:
        return false;
    }
}

} // namespace

AudioFileReader::AudioFileReader(std::filesystem::path path, std::string role, std::size_t maxChannels)
    : path_(std::move(path)), role_(std::move(role)), maxChannels_(maxChannels)
{
    const SF_INFO info = open();
    sampleRate_ = info.samplerate;
    channels_ = static_cast<std::size_t>(info.channels);
    format_ = info.format;
    framesClaimed_ = static_cast<std::size_t>(info.frames);
    seeksExactly_ = seeksExactly(info);
    buffer_.resize(bufferFrames * channels_);
}

AudioFileReader::~AudioFileReader() { close(); }

SF_INFO AudioFileReader::open()
{
    if (!pipe_) { // a pipe, opened once, stays
        std::error_code error;
        const auto status = std::filesystem::status(path_, error);
        if (!std::filesystem::exists(status))
            inputError(role_, path_, "does not exist");
        if (std::filesystem::is_directory(status))
            inputError(role_, path_, "is a directory, not an audio file");
        // The file's kind tells, not what libsndfile calls seekable: a file of GSM in WAV is not
        // to it, yet opens afresh; an MP3 stream in a pipe is.
        canReadAgain_ = std::filesystem::is_regular_file(status) || std::filesystem::is_block_file(status);
        if (std::filesystem::is_fifo(status)) {
            pipe_ = std::make_unique<PipedFile>(path_, role_);
            canReadAgain_ = pipe_->isSaved();
        }
    }
    SF_INFO info{};
    errno = 0;
    if (!pipe_)
        file_ = sf_open(path_.c_str(), SFM_READ, &info);
    else if (pipe_->isSaved())
        file_ = sf_open(pipe_->savedPath().c_str(), SFM_READ, &info);
    else
        file_ = sf_open_fd(pipe_->pipe(), SFM_READ, &info, SF_FALSE);
    if (!file_) {
        if (sf_error(nullptr) == SF_ERR_SYSTEM && errno != 0)
            inputError(role_, path_, std::string("cannot be read: ") + std::strerror(errno));
        inputError(role_, path_, "is not an audio file this tool can read (" + sndfileMessage(nullptr) + ")");
    }
    const auto channels = static_cast<std::size_t>(std::max(info.channels, 0));
    if (channels == 0 || info.frames <= 0) {
        close();
        inputError(role_, path_, "holds no audio");
    }
    if (channels > maxChannels_) {
        close();
        inputError(role_, path_, "has " + std::to_string(channels) + " channels; this input takes at most "
                                     + std::to_string(maxChannels_));
    }
    position_ = 0;
    bufferStart_ = bufferEnd_ = 0;
    ended_ = false;
    return info;
}

void AudioFileReader::close()
{
    if (file_)
        sf_close(file_);
    file_ = nullptr;
}

bool AudioFileReader::refill()
{
    if (ended_ || !file_)
        return false;
    // A damaged header may promise more than there is: the end is where reading stops.
    const sf_count_t read = sf_readf_float(file_, buffer_.data(), static_cast<sf_count_t>(bufferFrames));
    if (read < static_cast<sf_count_t>(bufferFrames)) {
        if (sf_error(file_) != SF_ERR_NO_ERROR)
            inputError(role_, path_, "cannot be read: " + sndfileMessage(file_));
        ended_ = true;
    }
    bufferStart_ = 0;
    bufferEnd_ = static_cast<std::size_t>(std::max<sf_count_t>(read, 0));
    if (bufferEnd_ > 0)
        gaveAudio_ = true;
    else if (!gaveAudio_)
        inputError(role_, path_, "holds no audio");
    return bufferEnd_ > 0;
}

std::size_t AudioFileReader::read(float* const* channels, std::size_t frames)
{
    std::size_t done = 0;
    while (done < frames && (bufferStart_ < bufferEnd_ || refill())) {
        const std::size_t count = std::min(frames - done, bufferEnd_ - bufferStart_);
        deinterleave(buffer_.data() + bufferStart_ * channels_, channels_, count, channels, done);
        bufferStart_ += count;
        done += count;
    }
    position_ += done;
    return done;
}

void AudioFileReader::seek(std::size_t frame)
{
    if (frame == position_)
        return;
    // A stream read again would hang (a named pipe opened anew waits for a writer) or find
    // nothing (a pipe already drained).
    if (!canReadAgain_)
        inputError(role_, path_, "cannot be read again (a pipe)");
    // Within what was last read: a loop shorter than the buffer goes round with no system call.
    const std::size_t bufferFirst = position_ - bufferStart_;
    if (frame >= bufferFirst && frame <= bufferFirst + bufferEnd_) {
        bufferStart_ = frame - bufferFirst;
        position_ = frame;
        return;
    }
    bufferStart_ = bufferEnd_ = 0;
    ended_ = false;
    if (seeksExactly_ && sf_seek(file_, static_cast<sf_count_t>(frame), SEEK_SET) == static_cast<sf_count_t>(frame)) {
        position_ = frame;
        return;
    }
    // Past the end, or a file a seek would not land exactly in: read up to the frame from the
    // start, as one reading on would have.
    close();
    // The loops and the effect were set up for the file as it was first opened; another (one
    // replaced between loops) would play at a wrong rate, or loop at a wrong length.
    const SF_INFO info = open();
    if (info.samplerate != sampleRate_ || static_cast<std::size_t>(info.channels) != channels_
        || info.format != format_ || static_cast<std::size_t>(info.frames) != framesClaimed_) {
        close();
        inputError(role_, path_, "changed while it was read");
    }
    for (std::size_t skipped = 0; skipped < frame && refill();) {
        const std::size_t count = std::min(frame - skipped, bufferEnd_);
        bufferStart_ = count;
        skipped += count;
        position_ = skipped;
    }
}

} // namespace zindlehost
