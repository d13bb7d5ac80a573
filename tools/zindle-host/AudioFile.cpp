#include "tools/zindle-host/AudioFile.h"

#include "tools/zindle-host/AudioFileReader.h"
#include "tools/zindle-host/HostError.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zindlehost {

namespace {

std::string quoted(const std::filesystem::path& path)
{
    std::string text(1, '\'');
    text += path.string();
    text += '\'';
    return text;
}

bool hasWavExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".wav";
}

// Cuts text to at most size bytes, never inside a UTF-8 character.
void cutToBytes(std::string& text, std::size_t size)
{
    if (text.size() <= size)
        return;
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xc0) == 0x80)
        --size; // text[size], the first byte cut, continues a character: cut before its start
    text.resize(size);
}

// Why libsndfile could not write to file: what the system said when it refused (a full disk, a
// file-size limit), as our other output errors say it; libsndfile's own message otherwise.
std::string writeFailure(SNDFILE* file)
{
    std::string message = sndfileMessage(file);
    constexpr std::string_view systemError = "System error : ";
    if (sf_error(file) == SF_ERR_SYSTEM && message.starts_with(systemError))
        message.erase(0, systemError.size());
    return message;
}

} // namespace

// libsndfile ends its messages with a full stop; ours are one line without.
std::string sndfileMessage(SNDFILE* file)
{
    std::string message = sf_strerror(file);
    while (!message.empty() && (message.back() == '.' || message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message;
}

void inputError(const std::string& role, const std::filesystem::path& path, const std::string& what)
{
    throw HostError(ExitCode::inputFile, role + " " + quoted(path) + " " + what);
}

std::optional<AudioData> readToEnd(SignalReader& reader, std::size_t most, std::size_t reserve, PastMost past)
{
    constexpr std::size_t chunkFrames = 65536;
    AudioData chunk{reader.sampleRate(),
                    std::vector<std::vector<float>>(reader.channelCount(), std::vector<float>(chunkFrames))};
    const std::vector<float*> pointers = channelPointers(chunk);
    std::optional<AudioData> audio{AudioData{reader.sampleRate(), std::vector<std::vector<float>>(reader.channelCount())}};
    for (auto& channel : audio->channels)
        channel.reserve(std::min(reserve, most));
    while (const std::size_t read = reader.read(pointers.data(), chunkFrames)) {
        if (audio && audio->frames() + read > most) {
            audio.reset();
            if (past == PastMost::stop)
                break;
        }
        for (std::size_t c = 0; audio && c < chunk.channelCount(); ++c)
            audio->channels[c].insert(audio->channels[c].end(), chunk.channels[c].begin(),
                                      chunk.channels[c].begin() + static_cast<std::ptrdiff_t>(read));
    }
    return audio;
}

AudioData keepStreamedLoop(SignalReader& reader, const std::string& role, const std::filesystem::path& path)
{
    const std::size_t channels = std::max<std::size_t>(reader.channelCount(), 1);
    std::optional<AudioData> kept = readToEnd(reader, mostStreamedLoopSamples / channels, 0, PastMost::stop);
    if (!kept)
        inputError(role, path,
                   "cannot be read again (a pipe), and a loop read from a pipe is kept whole, at most "
                       + std::to_string(mostStreamedLoopSamples) + " samples ("
                       + std::to_string(mostStreamedLoopSamples * sizeof(float) >> 20)
                       + " MiB); this one holds more: save it to a file first");
    return std::move(*kept);
}

AudioData readAudioFile(const std::filesystem::path& path, const std::string& role, std::size_t maxChannels)
{
    AudioFileReader reader(path, role, maxChannels);
    // Trusted only so far as a reservation goes: a damaged header must not cost gigabytes.
    constexpr std::size_t largestReservation = std::size_t{1} << 24;
    return *readToEnd(reader, SIZE_MAX, std::min(reader.framesClaimed(), largestReservation));
}

AudioFileWriter::AudioFileWriter(std::filesystem::path destination, double sampleRate, std::size_t channels,
                                 SampleFormat format)
    : destination_(std::move(destination)), channels_(channels)
{
    if (!hasWavExtension(destination_))
        fail("only WAV files are written (name it .wav)");
    // What the name holds: nothing yet, a file the output replaces, or what it cannot replace.
    std::error_code error;
    const auto existing = std::filesystem::status(destination_, error);
    if (std::filesystem::is_directory(existing))
        fail("it is a directory");
    if (error && existing.type() != std::filesystem::file_type::not_found)
        fail(error.message());
    const std::filesystem::path directory =
        destination_.has_parent_path() ? destination_.parent_path() : std::filesystem::path(".");
    const auto directoryStatus = std::filesystem::status(directory, error);
    if (!std::filesystem::is_directory(directoryStatus)) {
        if (std::filesystem::exists(directoryStatus))
            fail(quoted(directory) + " is not a directory");
        if (directoryStatus.type() == std::filesystem::file_type::not_found)
            fail(quoted(directory) + " does not exist");
        fail(quoted(directory) + ": " + error.message());
    }
    struct stat replaced {};
    const bool replaces = std::filesystem::is_regular_file(existing) && stat(destination_.c_str(), &replaced) == 0;

    // Hidden and unique beside the destination, so that the final rename stays on one file
    // system, and no longer than a name there may be, however long the destination's.
    const long longestName = pathconf(directory.c_str(), _PC_NAME_MAX);
    std::string hiddenName = destination_.filename().string();
    cutToBytes(hiddenName, (longestName > 0 ? static_cast<std::size_t>(longestName) : NAME_MAX) - 8);
    hiddenName.insert(hiddenName.begin(), '.');
    hiddenName += ".XXXXXX";
    std::string pattern = (directory / hiddenName).string();
    int descriptor = -1;
    int createError = 0;
    {
        // Guarded as it is made: an interrupt can never find the file unguarded.
        const RemoveOnSignal::HoldSignals held;
        descriptor = mkstemp(pattern.data());
        createError = errno;
        if (descriptor >= 0)
            removeOnSignal_.emplace(pattern);
    }
    if (descriptor < 0)
        fail(std::strerror(createError));
    temporary_ = pattern;

    // mkstemp makes the file private. An output that replaces a file keeps who may read it: its
    // permission bits (not its set-id bits), and its group where this user may give it; a new
    // one gets the permissions any new file would.
    if (replaces) {
        if (replaced.st_gid != getegid())
            [[maybe_unused]] const int regrouped = fchown(descriptor, static_cast<uid_t>(-1), replaced.st_gid);
        fchmod(descriptor, replaced.st_mode & 0777);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(descriptor, 0666 & ~mask);
    }

    SF_INFO info{};
    info.samplerate = static_cast<int>(sampleRate);
    info.channels = static_cast<int>(channels);
    // RF64, whose sizes take 64 bits, turned into a plain WAV when it closes short of 4 GiB: a
    // WAV header's 32-bit sizes would wrap past that, and the file read back cut short.
    info.format = SF_FORMAT_RF64 | (format == SampleFormat::float32 ? SF_FORMAT_FLOAT : SF_FORMAT_PCM_16);
    descriptor_ = descriptor;
    file_ = sf_open_fd(descriptor, SFM_WRITE, &info, SF_FALSE);
    if (!file_ || sf_command(file_, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE) != SF_TRUE) {
        const std::string message = file_ ? "cannot keep a small file a plain WAV" : sndfileMessage(nullptr);
        if (file_)
            sf_close(file_);
        file_ = nullptr;
        close(descriptor_);
        descriptor_ = -1;
        std::filesystem::remove(temporary_, error);
        fail(message);
    }
    if (format == SampleFormat::pcm16) // full-scale floats become full-scale integers, never wrap
        sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

AudioFileWriter::~AudioFileWriter()
{
    if (file_)
        sf_close(file_);
    if (descriptor_ >= 0)
        close(descriptor_);
    if (!committed_ && !temporary_.empty()) {
        std::error_code error;
        std::filesystem::remove(temporary_, error);
    }
}

void AudioFileWriter::fail(const std::string& what) const
{
    throw HostError(ExitCode::outputFile, "cannot write output " + quoted(destination_) + ": " + what);
}

void AudioFileWriter::write(const float* const* channels, std::size_t frames)
{
    interleaved_.resize(frames * channels_);
    interleave(channels, channels_, frames, interleaved_.data());
    const auto count = static_cast<sf_count_t>(frames);
    if (sf_writef_float(file_, interleaved_.data(), count) != count)
        fail(writeFailure(file_));
    framesWritten_ += frames;
}

void AudioFileWriter::write(const AudioData& audio) { write(channelPointers(audio).data(), audio.frames()); }

void AudioFileWriter::commit()
{
    const int closed = sf_close(file_);
    file_ = nullptr;
    if (closed != 0)
        fail(sf_error_number(closed));
    // The data must be on disk before the name points at it.
    const bool synced = fsync(descriptor_) == 0;
    const int syncError = errno;
    close(descriptor_);
    descriptor_ = -1;
    if (!synced)
        fail(std::strerror(syncError));
    if (std::rename(temporary_.c_str(), destination_.c_str()) != 0)
        fail(std::strerror(errno));
    committed_ = true;
    removeOnSignal_.reset();
}

} // namespace zindlehost
