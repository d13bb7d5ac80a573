#include "tools/zindle-host/LoopInput.h"

#include "tools/zindle-host/AudioFile.h"

namespace zindlehost {

LoopInput::LoopInput(SignalReader& file, bool canReadAgain, Hold hold, const std::string& role,
                     const std::filesystem::path& path)
    : file_(file)
{
    // A file longer than is held is left where the reading stopped: the player rewinds it.
    if (!canReadAgain)
        held_.emplace(keepStreamedLoop(file, role, path));
    else if (hold == Hold::ifShort)
        held_ = readToEnd(file, mostLoopFramesHeld, 0, PastMost::stop);
    if (held_)
        heldReader_.emplace(*held_);
}

LoopSource LoopInput::source()
{
    if (heldReader_)
        return {*heldReader_, held_->frames()};
    return {file_, std::nullopt};
}

} // namespace zindlehost
