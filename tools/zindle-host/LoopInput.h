#pragma once

#include "tools/zindle-host/AudioData.h"
#include "tools/zindle-host/AudioDataReader.h"
#include "tools/zindle-host/LoopPlayer.h"
#include "tools/zindle-host/SignalReader.h"

#include <filesystem>
#include <optional>
#include <string>

namespace zindlehost {

/// A file to loop in show, as LoopPlayer takes it: played as it is read, or held in memory and
/// read once. A file that cannot be read again (a pipe) is kept whole as it is read (see
/// keepStreamedLoop); one that is short, where asked, is held as a render holds its carrier
/// (mostLoopFramesHeld frames at most), so that a tiny loop is not read from its file again
/// and again, a few frames at a time. Main thread.
class LoopInput {
public:
    enum class Hold {
        ifStreamed, // only a file that cannot be read again
        ifShort,    // that, and a short file
    };

    /// Reads file, which must outlive this and be left to it, as far as holding it takes;
    /// canReadAgain says whether it can be. Throws as keepStreamedLoop, and what file throws.
    LoopInput(SignalReader& file, bool canReadAgain, Hold hold, const std::string& role,
              const std::filesystem::path& path);

    LoopInput(const LoopInput&) = delete;
    LoopInput& operator=(const LoopInput&) = delete;

    /// What the player reads: what is held, its period known, else the file as it is read.
    LoopSource source();

private:
    SignalReader& file_;
    std::optional<AudioData> held_;
    std::optional<AudioDataReader> heldReader_;
};

} // namespace zindlehost
