#pragma once

#include <optional>
#include <vector>

#include <sys/types.h>

/// The processes that descend from this one, as /proc shows them: the kernel lists a process's
/// children nowhere else on every system (task/*/children needs a kernel option), and a process
/// whose parent ended is listed under the nearest subreaper, so that walking down from a
/// subreaper finds all it holds.
namespace au::validation_service {

/// One process found, as it was when looked at.
struct DescendantProcess {
    pid_t pid = 0;
    pid_t parent = 0;
    char state = 0; // as /proc/<pid>/stat gives it: 'R', 'S', 'D', 'T', 'Z', ...

    /// Stopped, or ended: it cannot start another process.
    bool stopped() const;
    /// Ended: only its entry is left, until its parent reaps it.
    bool ended() const;
};

/// The process as /proc/<pid>/stat shows it now, read whole, whatever bytes its name holds; none
/// once it is gone. Any thread.
std::optional<DescendantProcess> lookAt(pid_t pid);

/// Every process whose parents lead to this one, each parent before its children. Any thread.
std::vector<DescendantProcess> descendants();

/// Sends signal to every child of this process that has not ended, found as waitpid finds it
/// (a process that only its parent can wait for), reading nothing /proc says of it: what a walk
/// missed is reached all the same. Their ids. Any thread.
std::vector<pid_t> signalLivingChildren(int signal);

/// Sends signal to the process if it is still the one found, the child of the same parent: an
/// id whose process ended and was reaped may have gone to an unrelated process meanwhile. Any
/// thread.
void signalIfStill(const DescendantProcess& process, int signal);

} // namespace au::validation_service
