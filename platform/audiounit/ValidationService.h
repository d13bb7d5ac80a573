#pragma once

#include "platform/audiounit/ComponentManifest.h"

#include <string>
#include <vector>

/// The validator program's side of a validation in a child process (the runner's side is
/// ValidationProcess.h): how the runner names the component on the program's command line, and
/// the program's main.
///
/// The program validates one component with validateComponent on its main thread and writes its
/// messages (ValidationMessages.h) to the descriptor it is given, unbuffered, as each report line
/// is made, then the result once the verdict is in. A child that dies or hangs has written every
/// line it made before; one that never writes the result has no verdict.
namespace au::validation_service {

/// The descriptor the runner hands the program for its messages.
inline constexpr int reportDescriptor = 3;

/// The program's arguments after its name: everything of manifest and the force option.
std::vector<std::string> arguments(const ComponentManifest& manifest, bool forceValidation);

/// The validator program's main, in the process that ValidationReaper.h's startUnderReaper leaves
/// to it: validates the component its arguments name and writes the messages, with secret, to
/// reportDescriptor. Returns 0 once the result is written, 2 for a command line it cannot read
/// (saying why on standard error). Needs a QCoreApplication (an effect's principal may use the
/// main queue and timers; the program makes a QGuiApplication on the offscreen platform, so that
/// an effect may also read its fonts); never runs its event loop, so nothing an effect queues
/// meanwhile (an update check, say) runs.
int run(const std::vector<std::string>& arguments, const std::string& secret);

} // namespace au::validation_service
