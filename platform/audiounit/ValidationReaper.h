#pragma once

#include <string>

/// The validator program's first process, which the runner starts (ValidationProcess.h): it
/// hands the validation proper to a child and stays behind as its reaper, so that nothing the
/// effect starts outlives the validation, whatever process group or session it moves to, and
/// without the runner (a program with threads and children of its own) ever taking another
/// process's children.
namespace au::validation_service {

/// Returns in the child only, with the run's secret (ValidationMessages.h); call it first in
/// main, while the process has a single thread.
///
/// Reads the secret, the first line of standard input: a stream socket from the runner that stays
/// open as its control channel. Then this process becomes a child subreaper, so that the orphans
/// of the validation are left to it, and forks the child, which gets a process group of its own,
/// standard input on /dev/null (the secret is only in its memory), the highest out-of-memory
/// score (an effect that takes all memory goes first) and dies with this process. This process
/// waits until the child ends, or the runner shuts the channel, goes away or sends SIGTERM,
/// SIGINT or SIGHUP; meanwhile it reaps the orphans that end. Then it stops the child's group and
/// every process that descends from it until none is left running (a stopped process cannot fork,
/// so a fork bomb in sessions of its own is all found), whatever their names, kills them all,
/// and every child of its own it still has, and reaps them. When the child had ended by itself,
/// it tells the runner on the channel how many other processes had not ended and were killed, in
/// decimal digits and a line end. It ends as the child ended: with its exit status, or by its
/// signal (without a core file). Without a secret it says so on standard error and exits with
/// status 2.
std::string startUnderReaper();

} // namespace au::validation_service
