#pragma once

#include "tools/zindle-host/Cli.h"

#include <QWidget>

#include <memory>

namespace zindlehost {

class ShowSession;

/// The window `zindle-host show` shows: the effect's own plug-in view, resizable, at the size
/// the view prefers. Throws HostError (effect) when the effect has no view. Main thread, with a
/// QApplication.
std::unique_ptr<QWidget> makePluginWindow(ShowSession& session);

/// The ShowWindow of the program: makes the window, shows it and runs the event loop until it
/// is closed (the effect's model polls its meters on that loop, and each change of where the
/// sound goes is printed on console's output as it comes); returns 0. SIGINT and SIGTERM
/// end the loop as closing the window does; it then returns 128 plus the signal's number, and
/// signalThatEndedTheShow() gives the signal, for the program to end by it once the playback
/// has stopped.
int showPluginWindow(ShowSession& session, const Console& console);

/// The signal that ended the last showPluginWindow, or 0. Main thread.
int signalThatEndedTheShow();

} // namespace zindlehost
