/*
 * Puts back the signal's default action, with an empty mask, then raises that signal in this
 * process.
 */
#include "tools/zindle-host/EndBySignal.h"

#include <csignal>

namespace zindlehost {

void endBySignal(int signalNumber)
{
    struct sigaction defaultAction = {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    sigaction(signalNumber, &defaultAction, nullptr);
    raise(signalNumber);
}

} // namespace zindlehost
