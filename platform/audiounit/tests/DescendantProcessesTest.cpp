// The walk of this process's descendants, against real processes named as a hostile effect may
// name them: no name hides a process, nor those below it, nor misstates its parent or state; and
// the children that waitpid finds living are found without reading any name.
#include "platform/audiounit/DescendantProcesses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace au::validation_service {
namespace {

// A child of this process named name, and a child of its own named alike (a forked process keeps
// its parent's name), both waiting until they are killed, a minute at most.
class NamedPair {
public:
    explicit NamedPair(const char* name)
    {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        child_ = ::fork();
        if (child_ == 0) {
            ::prctl(PR_SET_NAME, name);
            const pid_t below = ::fork();
            ::alarm(60);
            // Async-signal-safe calls only: this process has threads.
            if (below > 0) {
                [[maybe_unused]] const ssize_t written = ::write(ready[1], &below, sizeof below);
            }
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        pid_t below = 0;
        if (child_ > 0 && ::read(ready[0], &below, sizeof below) == ssize_t(sizeof below))
            below_ = below;
        ::close(ready[0]);
    }

    ~NamedPair()
    {
        if (below_ > 0)
            ::kill(below_, SIGKILL);
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
    }

    NamedPair(const NamedPair&) = delete;
    NamedPair& operator=(const NamedPair&) = delete;

    pid_t child() const { return child_; }
    pid_t below() const { return below_; }

private:
    pid_t child_ = -1;
    pid_t below_ = -1;
};

std::optional<DescendantProcess> findIn(const std::vector<DescendantProcess>& processes, pid_t pid)
{
    const auto found =
        std::find_if(processes.begin(), processes.end(), [&](const DescendantProcess& p) { return p.pid == pid; });
    return found == processes.end() ? std::nullopt : std::optional(*found);
}

TEST(DescendantProcessesTest, NoNameHidesAProcessOrThoseBelowIt)
{
    // The kernel keeps 15 bytes of a name; /proc/<pid>/stat shows it whole between "(" and ")".
    const std::string names[] = {
        "r7a\nname",       // a line end
        ") Z 1\n",         // a line end after what looks like the name's end, a state and a parent
        "x) T 1 1 1 (",    // what looks like the fields, on one line
        "((",              // parentheses that open
        "a ) ( b",         // ") " inside
        "with  spaces ",   // spaces, one at the end
        "",                // nothing
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(::testing::PrintToString(name));
        const NamedPair pair(name.c_str());
        ASSERT_GT(pair.below(), 0) << "the processes started";

        const std::vector<DescendantProcess> found = descendants();
        const auto child = findIn(found, pair.child());
        const auto below = findIn(found, pair.below());
        EXPECT_TRUE(child) << "the named child is found";
        EXPECT_TRUE(below) << "the process below it is found";
        if (child && below) {
            EXPECT_EQ(child->parent, ::getpid());
            EXPECT_FALSE(child->stopped()) << child->state;
            EXPECT_EQ(below->parent, pair.child());
            EXPECT_FALSE(below->stopped()) << below->state;
        }

        // What waitpid sees, found without reading any name: the child, not the one below it.
        const std::vector<pid_t> children = signalLivingChildren(0);
        EXPECT_NE(std::find(children.begin(), children.end(), pair.child()), children.end());
        EXPECT_EQ(std::find(children.begin(), children.end(), pair.below()), children.end());

        // An ended child is not living, though waitpid still finds it until it is reaped.
        ::kill(pair.child(), SIGKILL);
        siginfo_t ended{};
        ::waitid(P_PID, id_t(pair.child()), &ended, WEXITED | WNOWAIT);
        const std::vector<pid_t> living = signalLivingChildren(0);
        EXPECT_EQ(std::find(living.begin(), living.end(), pair.child()), living.end());
    }
}

} // namespace
} // namespace au::validation_service
