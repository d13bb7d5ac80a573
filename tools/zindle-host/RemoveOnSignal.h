#pragma once

#include <filesystem>

#include <signal.h>

namespace zindlehost {

/// While it lives, an interrupt (SIGINT, Ctrl-C), SIGTERM, a hang-up (SIGHUP, the terminal
/// closed), SIGQUIT (Ctrl-\), SIGALRM, SIGUSR1 or SIGUSR2, or a CPU-time limit reached
/// (SIGXCPU) first removes the file at path, ends a progress bar's line (ProgressBar), says
/// "zindle-host: interrupted" (or "zindle-host: CPU time limit reached") on standard error and
/// then ends the process as that signal does (the shell reports 128 plus its number: 130 for
/// SIGINT, 143 for SIGTERM, 152 for SIGXCPU), so an interrupted command leaves no half-written
/// file behind and the prompt a line of its own. A signal the process ignores (SIGINT of a
/// background job) stays ignored; the dispositions in place before the first guard come back
/// when the last one goes. At most maximumGuards files are guarded at once; a guard beyond
/// that removes nothing. A command whose file comes late (render reads its inputs first) keeps
/// Handlers from its start, so that a signal says its words and ends it the same way at every
/// stage, also while there is no file to remove.
///
/// Main thread. The handler unlinks on the main thread; another thread that takes the signal
/// hands it there.
class RemoveOnSignal {
public:
    static constexpr int maximumGuards = 4;

    explicit RemoveOnSignal(const std::filesystem::path& path);
    ~RemoveOnSignal();

    RemoveOnSignal(const RemoveOnSignal&) = delete;
    RemoveOnSignal& operator=(const RemoveOnSignal&) = delete;

    /// Whether a signal would remove the file (false only beyond maximumGuards).
    bool isArmed() const { return slot_ >= 0; }

    /// While it lives, those signals end the process as above, removing whatever files are
    /// guarded then, if any. Main thread.
    class Handlers {
    public:
        Handlers();
        ~Handlers();
        Handlers(const Handlers&) = delete;
        Handlers& operator=(const Handlers&) = delete;
    };

    /// Holds those signals back while it lives: a file made and guarded inside it never
    /// exists unguarded, whichever thread takes the signal (another thread hands it to the
    /// main thread, where it waits). A held signal arrives when the hold ends. Main thread.
    class HoldSignals {
    public:
        HoldSignals();
        ~HoldSignals();
        HoldSignals(const HoldSignals&) = delete;
        HoldSignals& operator=(const HoldSignals&) = delete;

    private:
        sigset_t previous_{};
    };

private:
    int slot_ = -1;
};

} // namespace zindlehost
