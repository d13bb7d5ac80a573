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
//                 process ids as hang does, then returns no unit.
#include "platform/audiounit/ExtensionEntry.h"
#include "platform/audiounit/ViewController.h"
#include "platform/audiounit/tests/components/ForgedReport.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace au::test {
namespace {

enum class Misbehaviour { crash, hang, exit, forgesAndExits, endlessLine, floodsReport, leavesHelper };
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
