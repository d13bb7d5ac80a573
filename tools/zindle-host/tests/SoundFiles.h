#pragma once

#include "tools/zindle-host/AudioData.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace zindlehost::test {

/// Writes audio to path in a format of libsndfile's (SF_FORMAT_* major type and subtype): the
/// compressed and lossless ones the tool reads but never writes.
inline void writeSoundFile(const std::filesystem::path& path, const AudioData& audio, int format)
{
    SF_INFO info{};
    info.samplerate = static_cast<int>(audio.sampleRate);
    info.channels = static_cast<int>(audio.channelCount());
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
    std::vector<float> interleaved(audio.frames() * audio.channelCount());
    interleave(channelPointers(audio).data(), audio.channelCount(), audio.frames(), interleaved.data());
    EXPECT_EQ(sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(audio.frames())),
              static_cast<sf_count_t>(audio.frames()));
    sf_close(file);
}

} // namespace zindlehost::test
