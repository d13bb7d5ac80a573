#pragma once

namespace zindlehost {

/// Ends the process as signalNumber ends it by default, so that a shell reports it (130 for
/// SIGINT, 143 for SIGTERM): restores the signal's default action and raises it. Outside a
/// handler the process ends here; in a handler of that signal, which blocks it, once the
/// handler returns. Async-signal-safe; any thread.
void endBySignal(int signalNumber);

} // namespace zindlehost
