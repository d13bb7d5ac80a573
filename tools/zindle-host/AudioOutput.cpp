/*
 * Picks the live output: the JACK output when JackOutput::open yields one, else a silent real-time
 * clock at the fallback rate and block size.
 */
#include "tools/zindle-host/AudioOutput.h"

#include "tools/zindle-host/JackOutput.h"
#include "tools/zindle-host/SilentOutput.h"

namespace zindlehost {

std::unique_ptr<AudioOutput> openAudioOutput(double fallbackRate, au::FrameCount fallbackBlockSize,
                                             AudioOutput::Report report)
{
    if (auto jack = JackOutput::open(std::move(report)))
        return jack;
    return std::make_unique<SilentOutput>(fallbackRate, fallbackBlockSize);
}

} // namespace zindlehost
