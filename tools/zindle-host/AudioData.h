#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace zindlehost {

/// A whole signal in memory: one block of samples per channel, all of the same length.
struct AudioData {
    double sampleRate = 0.0;
    std::vector<std::vector<float>> channels;

    std::size_t channelCount() const { return channels.size(); }
    std::size_t frames() const { return channels.empty() ? 0 : channels.front().size(); }
    double seconds() const { return sampleRate > 0.0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

/// Pointers to the channels of audio, as the block interfaces take them.
inline std::vector<float*> channelPointers(AudioData& audio)
{
    std::vector<float*> pointers;
    for (auto& channel : audio.channels)
        pointers.push_back(channel.data());
    return pointers;
}

inline std::vector<const float*> channelPointers(const AudioData& audio)
{
    std::vector<const float*> pointers;
    for (const auto& channel : audio.channels)
        pointers.push_back(channel.data());
    return pointers;
}

/// Copies frames frames of channelCount interleaved channels into channels[c], from frame
/// offset of each on.
inline void deinterleave(const float* interleaved, std::size_t channelCount, std::size_t frames,
                         float* const* channels, std::size_t offset = 0)
{
    for (std::size_t i = offset; i < offset + frames; ++i)
        for (std::size_t c = 0; c < channelCount; ++c)
            channels[c][i] = *interleaved++;
}

/// Copies frames frames of channels[c] (channelCount of them) into interleaved.
inline void interleave(const float* const* channels, std::size_t channelCount, std::size_t frames, float* interleaved)
{
    for (std::size_t i = 0; i < frames; ++i)
        for (std::size_t c = 0; c < channelCount; ++c)
            *interleaved++ = channels[c][i];
}

/// A sample rate as the tool's messages give it, in whole hertz: "44100 Hz".
inline std::string hertzText(double rate)
{
    return std::to_string(std::lround(rate)) + " Hz";
}

} // namespace zindlehost
