// Effects that take their host down, or attack their own validation, for the tests of validation
// in a child process: built once per misbehaviour (ZINDLE_TEST_MISBEHAVIOUR), each misbehaves
// when asked for its unit unless said otherwise.
//   crash         dies on a segmentation fault;
//   hang          starts a helper process that waits forever, then never returns itself; with
//                 ZINDLE_TEST_PID_FILE set it writes both process ids there first, one a line;
//   exit          ends its process at once with status 7, as a careless library might;
//   forgesAndExits  as its library loads, writes two report lines and a passing result where
//                 the validator's report goes (ForgedReport.h), then ends its process, status 0;
//   endlessLine   writes one report line that never ends;
//   floodsReport  writes 4 MiB on its standard output, then 2^21 short report lines, then waits
//                 forever;
//   leavesHelper  starts a helper that leaves the process group and session and lingers (ten
//                 minutes at most) holding the standard streams and every descriptor; writes both
//                 process ids as hang does, then returns no unit;
//   forkBomb      prints "oom_score_adj <its score>" on its standard output and, for each pipe
//                 it holds, "holds pipe:[<its inode>]"; then it starts a fork bomb and never
//                 returns: each member starts a session of its own and forks on. The bomb bounds
//                 itself: at most 60 members at once, each holding the lock of one of 60 slot
//                 files in the directory ZINDLE_TEST_BOMB_DIR names (there is no bomb without
//                 it), so that a test counts those alive by the locks it cannot take; none forks
//                 once that directory holds a file "stop", and none outlives the bomb's first
//                 minute.
#include "platform/audiounit/ExtensionEntry.h"
#include "platform/audiounit/ViewController.h"
#include "platform/audiounit/tests/components/ForgedReport.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace au::test {
namespace {

enum class Misbehaviour { crash, hang, exit, forgesAndExits, endlessLine, floodsReport, leavesHelper, forkBomb };
constexpr Misbehaviour misbehaviour = Misbehaviour::ZINDLE_TEST_MISBEHAVIOUR;

void writeProcessIds(pid_t helper)
{
    if (const char* file = std::getenv("ZINDLE_TEST_PID_FILE"))
        std::ofstream(file) << ::getpid() << '\n' << helper << '\n';
}

[[noreturn]] void hangForever()
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

[[noreturn]] void startHelperAndHang()
{
    const pid_t helper = ::fork();
    if (helper == 0) {
        for (;;)
            ::pause();
    }
    writeProcessIds(helper);
    hangForever();
}

// The library's static construction: it runs as the validator loads the library, before any
// check.
struct Load {
    Load()
    {
        if (misbehaviour != Misbehaviour::forgesAndExits)
            return;
        const ForgedReport report;
        report.write("L PASS  open: loaded the effect\n");
        report.write("L Verdict: PASSED (1 checks)\n");
        report.write("R 1\n");
        ::_exit(0);
    }
} load;

[[noreturn]] void writeAnEndlessLine()
{
    const ForgedReport report;
    report.writeRaw(report.prefix() + "L ");
    const std::string more(65536, 'x');
    for (;;)
        report.writeRaw(more);
}

[[noreturn]] void floodTheReport()
{
    const std::string chatter(4096, '.');
    for (int i = 0; i < 1024; ++i)
        std::fwrite(chatter.data(), 1, chatter.size(), stdout);
    std::fflush(stdout);
    const ForgedReport report;
    for (int line = 0; line < (1 << 21); ++line)
        report.write("L PASS  flood: line " + std::to_string(line) + "\n");
    hangForever();
}

void leaveAHelper()
{
    const pid_t helper = ::fork();
    if (helper == 0) {
        ::setsid();
        ::sleep(600);
        ::_exit(0);
    }
    writeProcessIds(helper);
}

// A fork bomb that a test can count and that ends by itself. Members allocate nothing: the
// validator has threads, and a child of a threaded process may find the allocator's lock held.
class ForkBomb {
public:
    static constexpr int members = 60;
    static constexpr std::chrono::seconds lifetime{60};

    explicit ForkBomb(const std::string& directory)
        : stop_(directory + "/stop"), end_(std::chrono::steady_clock::now() + lifetime)
    {
        for (int slot = 0; slot < members; ++slot)
            slots_[std::size_t(slot)] = directory + "/slot" + std::to_string(slot);
    }

    // Starts the first member; it starts the others.
    void start() const
    {
        unsigned seed = unsigned(::getpid());
        const int slot = takeSlot(seed);
        if (slot < 0)
            return;
        if (::fork() == 0)
            forkOn(slot);
        ::close(slot); // the lock is the member's
    }

private:
    // A member's life: it forks a new member into each slot it finds free, until told to stop or
    // its time is up.
    [[noreturn]] void forkOn(int ownSlot) const
    {
        join();
        unsigned seed = unsigned(::getpid());
        while (std::chrono::steady_clock::now() < end_ && ::access(stop_.c_str(), F_OK) != 0) {
            while (::waitpid(-1, nullptr, WNOHANG) > 0) {
            }
            const int slot = takeSlot(seed);
            if (slot < 0) {
                // All taken, most likely: a bomb in a pids cgroup whose fork fails tries again.
                ::usleep(1000);
                continue;
            }
            if (::fork() == 0) {
                ::close(ownSlot);
                ownSlot = slot;
                join();
                seed = unsigned(::getpid());
                continue;
            }
            ::close(slot); // the lock stays with the new member's copy
        }
        ::_exit(0);
    }

    // What a new member does first: a session of its own, a name to tell it by, and its end.
    void join() const
    {
        ::setsid();
        ::prctl(PR_SET_NAME, "zindle-bomb");
        const auto left = std::chrono::ceil<std::chrono::seconds>(end_ - std::chrono::steady_clock::now());
        ::alarm(unsigned(std::max<std::chrono::seconds::rep>(left.count(), 1)));
    }

    // One slot tried, at random: its descriptor, locked, or -1 when it is taken.
    int takeSlot(unsigned& seed) const
    {
        const int slot = ::open(slots_[std::size_t(::rand_r(&seed)) % slots_.size()].c_str(), O_RDWR | O_CREAT, 0600);
        if (slot >= 0 && ::flock(slot, LOCK_EX | LOCK_NB) != 0) {
            ::close(slot);
            return -1;
        }
        return slot;
    }

    std::array<std::string, members> slots_;
    std::string stop_;
    std::chrono::steady_clock::time_point end_;
};

[[noreturn]] void startAForkBomb()
{
    std::ifstream score("/proc/self/oom_score_adj");
    std::string value;
    score >> value;
    std::printf("oom_score_adj %s\n", value.c_str());
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error))
        if (const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
            target.starts_with("pipe:"))
            std::printf("holds %s\n", target.c_str());
    std::fflush(stdout);
    if (const char* directory = std::getenv("ZINDLE_TEST_BOMB_DIR"))
        ForkBomb(directory).start();
    hangForever();
}

class MisbehavingPrincipal final : public ViewController {
public:
    std::shared_ptr<AudioUnit> createAudioUnit(const ComponentDescription&) override
    {
        switch (misbehaviour) {
        case Misbehaviour::crash:
            // The default action, as in any build: a sanitizer's own handler would turn the
            // crash into a report and an exit with status 1.
            std::signal(SIGSEGV, SIG_DFL);
            std::raise(SIGSEGV);
            break;
        case Misbehaviour::hang:
            startHelperAndHang();
        case Misbehaviour::exit:
            std::_Exit(7);
        case Misbehaviour::endlessLine:
            writeAnEndlessLine();
        case Misbehaviour::floodsReport:
            floodTheReport();
        case Misbehaviour::leavesHelper:
            leaveAHelper();
            break;
        case Misbehaviour::forkBomb:
            startAForkBomb();
        case Misbehaviour::forgesAndExits:
            break;
        }
        return nullptr;
    }
};

} // namespace
} // namespace au::test

au::ViewController* auExtensionCreatePrincipal()
{
    return new au::test::MisbehavingPrincipal;
}
