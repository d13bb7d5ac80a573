// One running application per user: the hand-over of links in process, and what a client of
// the socket can and cannot do to it; then real processes of bin/zindle, whose update check
// meets a feed server here: where the socket lives and who may be reached there, a crashed
// instance, a launch without a display, a process out of descriptors, a flood of links, and
// release notes made to hold the application while later launches hand over.
#include "Zindle/LinkMessage.h"
#include "Zindle/SingleInstance.h"

#include "Mossbell/tests/QStringPrinter.h"
#include "Zindle/tests/Launches.h"
#include "platform/foundation/tests/EventLoopWait.h"
#include "testing/FeedServer.h"
#include "testing/HostileNotes.h"
#include "testing/BuildSlowdown.h"
#include "testing/StandardError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <future>
#include <string_view>

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zindleapp {
namespace {

using ::testing::HasSubstr;
using test::Launches;
using test::PrivateTmp;
using foundation::test::runEventLoopFor;
using foundation::test::runEventLoopUntil;
using namespace std::chrono_literals;

// Runs work on a thread of its own while the main thread's event loop serves the instance.
template <typename Work>
auto whileServing(Work work)
{
    auto result = std::async(std::launch::async, std::move(work));
    EXPECT_TRUE(runEventLoopUntil([&] { return result.wait_for(0s) == std::future_status::ready; }));
    return result.get();
}

// A client of the socket that says what it likes, the way a hostile local process would.
class RawClient {
public:
    explicit RawClient(const QString& path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(fd_); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return connected_; }
    void send(const QByteArray& data) { ::send(fd_, data.constData(), size_t(data.size()), MSG_NOSIGNAL); }
    void finish() { ::shutdown(fd_, SHUT_WR); }
    // What the instance answered before closing, or nullopt when it did not close in time.
    std::optional<QByteArray> answer(std::chrono::milliseconds within = 10s)
    {
        QByteArray answer;
        pollfd entry{fd_, POLLIN, 0};
        while (::poll(&entry, 1, int(within.count())) > 0) {
            char buffer[256];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0)
                return answer;
            answer.append(buffer, n);
        }
        return std::nullopt;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

class InProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(first.start({"zindle://ignored-by-the-first"}), SingleInstance::Role::primary)
            << first.errorString().toStdString();
        first.onDelivery = [this](const QStringList& urls) { delivered.push_back(urls); };
        first.serve();
    }

    SingleInstance::Role laterStart(const QStringList& urls)
    {
        return whileServing([&] { return SingleInstance(name).start(urls); });
    }

    QTemporaryDir directory;
    const QString name = directory.filePath("zindle.socket");
    SingleInstance first{name};
    std::vector<QStringList> delivered;
};

TEST_F(InProcess, ALaterStartHandsEachArgumentOverWhole)
{
    const QStringList links{"zindle://openAndUpdate", "https://vartlow.com/ a b", "zindle://x/\nzindle://openAndUpdate",
                            "", QString::fromUtf8("zindle://\xc3\xa9t\xc3\xa9")};
    EXPECT_EQ(laterStart(links), SingleInstance::Role::handedOver);
    EXPECT_EQ(laterStart({}), SingleInstance::Role::handedOver);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0], links) << "a line break or an empty argument stays one argument";
    EXPECT_EQ(delivered[1], QStringList{}) << "a bare second launch only brings the first to the front";

    SingleInstance tooMuch(name);
    EXPECT_EQ(tooMuch.start(QStringList(3000, QString(30, u'x'))), SingleInstance::Role::failed);
    EXPECT_THAT(tooMuch.errorString().toStdString(), HasSubstr("too long to hand over"));
}

TEST_F(InProcess, NoClientTakesTheInstanceDown)
{
    const QByteArray update = linkMessage::encode({"zindle://openAndUpdate"});
    struct Case {
        const char* name;
        QByteArray message;
        bool closes; // the client closes its side; else it just sits there
    };
    const Case cases[] = {
        {"says nothing and stays", {}, false},
        {"sends half a link and stays", update.left(7), false},
        {"cuts a link short", update.left(update.size() - 1), true},
        {"claims a link longer than it sends", QByteArray("\x7f\xff\xff\xff", 4) + "zindle://", true},
        {"sends more than any delivery", linkMessage::encode(QStringList(3000, QString(30, u'x'))), true},
        {"sends more than any delivery and stays", QByteArray(linkMessage::maximumSize + 1, 'x'), false},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.name);
        const std::optional<QByteArray> answer = whileServing([&] {
            RawClient client(name);
            client.send(bad.message);
            if (bad.closes)
                client.finish();
            return client.answer();
        });
        ASSERT_TRUE(answer.has_value()) << "the instance drops the client in a few seconds";
        EXPECT_EQ(*answer, "") << "and takes nothing";
    }
    EXPECT_TRUE(delivered.empty());

    // A crowd of idle clients at once, then a real launch: it is answered.
    std::vector<std::unique_ptr<RawClient>> crowd;
    for (int i = 0; i < 50; ++i)
        crowd.push_back(std::make_unique<RawClient>(name));
    EXPECT_EQ(laterStart({"zindle://openAndUpdate"}), SingleInstance::Role::handedOver);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0], QStringList{"zindle://openAndUpdate"});
}

TEST_F(Launches, TheUpdateLinkOfALaterLaunchReachesTheRunningApplication)
{
    feed.serve("<rss><channel/></rss>");
    QProcess& first = launchFirst();
    runEventLoopFor(300ms);
    EXPECT_EQ(feed.requests(), 0) << "no check of its own at start";

    handOver({"zindle://openAndUpdate/any?thing#x"});
    ASSERT_TRUE(runEventLoopUntil([&] { return feed.requests() == 1; }));
    EXPECT_EQ(feed.lastRequestLine(), "GET /zindle/zindle.xml HTTP/1.1");

    handOver({"zindle://openandupdate"});
    handOver({});
    runEventLoopFor(500ms);
    EXPECT_EQ(feed.requests(), 1) << "other links ask for nothing";
    EXPECT_EQ(first.state(), QProcess::Running);
}

// A user's questions at a terminal are answered there: no window, no display, no hand-over.
TEST_F(Launches, HelpAndVersionAnswerAtTheTerminal)
{
    feed.serve("<rss><channel/></rss>");
    Options headless = defaults();
    headless.display = false;
    const auto answer = [&](const QString& option) {
        QProcess& process = launch({option}, headless);
        EXPECT_TRUE(process.waitForFinished(15000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput().toStdString();
    };
    EXPECT_EQ(answer("--version"), "zindle " ZINDLE_VERSION "\n");
    for (const char* option : {"--help", "-h"})
        EXPECT_THAT(answer(option), ::testing::StartsWith("Usage: zindle [zindle://openAndUpdate]\n")) << option;
    EXPECT_FALSE(QFileInfo::exists(socket())) << "none became the instance";

    launchFirst();
    for (const char* option : {"--version", "--help"})
        EXPECT_FALSE(answer(option).empty()) << option;
    runEventLoopFor(300ms);
    EXPECT_EQ(feed.requests(), 0);
}

// An option is answered wherever it stands among the links, and any other argument that begins
// with a dash is refused (Qt's own options too): at the terminal, without a display, whether or
// not a Zindle runs, none handed over.
TEST_F(Launches, OptionsAnswerWhereverTheyStand)
{
    using ::testing::Eq;
    using ::testing::IsEmpty;
    using ::testing::StartsWith;
    feed.serve("<rss><channel/></rss>");
    Options headless = defaults();
    headless.display = false;
    const auto version = Eq("zindle " ZINDLE_VERSION "\n");
    const auto usage = StartsWith("Usage: zindle [zindle://openAndUpdate]\n");
    const auto unknown = [](const char* option) { return Eq(std::string("zindle: unknown option '") + option + "'\n"); };
    struct Case {
        QStringList arguments;
        int exitCode;
        ::testing::Matcher<std::string> output;
        ::testing::Matcher<std::string> error;
    };
    const Case cases[] = {
        {{"--version", "zindle://openAndUpdate"}, 0, version, IsEmpty()},
        {{"zindle://openAndUpdate", "--version"}, 0, version, IsEmpty()},
        {{"--help", "anything"}, 0, usage, IsEmpty()},
        {{"anything", "-h", "zindle://openAndUpdate"}, 0, usage, IsEmpty()},
        {{"zindle://openAndUpdate", "--help", "--bogus"}, 0, usage, IsEmpty()},
        {{"zindle://openAndUpdate", "--bogus", "--help"}, 2, IsEmpty(), unknown("--bogus")},
        {{"zindle://openAndUpdate", "--version=2"}, 2, IsEmpty(), unknown("--version=2")},
        {{"-platform", "offscreen"}, 2, IsEmpty(), unknown("-platform")},
        {{"zindle://openAndUpdate", "-style", "fusion"}, 2, IsEmpty(), unknown("-style")},
        {{"-"}, 2, IsEmpty(), unknown("-")},
    };
    const auto answerAll = [&] {
        for (const Case& row : cases) {
            SCOPED_TRACE(row.arguments.join(' ').toStdString());
            const Ended ended = run(row.arguments, headless);
            EXPECT_EQ(ended.exitCode, row.exitCode) << ended.standardError;
            EXPECT_THAT(ended.standardOutput, row.output);
            EXPECT_THAT(ended.standardError, row.error);
        }
    };
    answerAll();
    EXPECT_FALSE(QFileInfo::exists(socket())) << "none became the instance";

    launchFirst();
    answerAll();
    runEventLoopFor(300ms);
    EXPECT_EQ(feed.requests(), 0) << "no update link was handed over";
}

// Pointed elsewhere to stay off the network, the check must not read the product's feed.
TEST_F(Launches, ARefusedFeedOverrideFailsTheCheckInWords)
{
    Options elsewhere = defaults();
    elsewhere.feedAddress = "http://192.0.2.1/feed.xml";
    QProcess& first = launchFirst({"zindle://openAndUpdate"}, elsewhere, socket());
    const QByteArray said = "zindle: ZINDLE_UPDATE_FEED_URL \u201chttp://192.0.2.1/feed.xml\u201d is not https and "
                            "not on this machine: no update check reads a feed";
    QByteArray error;
    EXPECT_TRUE(runEventLoopUntil([&] {
        error += first.readAllStandardError();
        return error.contains(said);
    })) << error.toStdString();
    EXPECT_FALSE(error.contains("reading")) << error.toStdString();
}

TEST_F(Launches, TheFirstLaunchRoutesItsOwnLinks)
{
    feed.serve("<rss><channel/></rss>");
    launchFirst({"zindle://openAndUpdate"});
    EXPECT_TRUE(runEventLoopUntil([&] { return feed.requests() == 1; }));
}

// One argument is one link on either road: a line break inside it does not make a second.
TEST_F(Launches, AnArgumentRoutesAlikeHandedOverOrNot)
{
    feed.serve("<rss><channel/></rss>");
    const QString twoLines = "zindle://x/\nzindle://openAndUpdate";
    launchFirst({twoLines});
    handOver({twoLines});
    runEventLoopFor(500ms);
    EXPECT_EQ(feed.requests(), 0);
    handOver({"zindle://openAndUpdate"});
    EXPECT_TRUE(runEventLoopUntil([&] { return feed.requests() == 1; })) << "the instance does route links";
}

TEST_F(Launches, AFloodOfUpdateLinksStartsOneCheck)
{
    feed.hang();
    QProcess& first = launchFirst();
    handOver(QStringList(2500, QStringLiteral("zindle://openAndUpdate")));
    handOver(QStringList(2500, QStringLiteral("zindle://openAndUpdate")));
    runEventLoopFor(500ms);
    EXPECT_EQ(feed.requests(), 1);
    EXPECT_EQ(first.state(), QProcess::Running);
}

// The hand-over comes before any display connection (and so before any GL driver is loaded):
// a launch from a terminal without a display still reaches the running application, and only
// a launch that would show the window needs one.
TEST_F(Launches, ALaterLaunchNeedsNoDisplay)
{
    feed.serve("<rss><channel/></rss>");
    launchFirst();
    Options headless = defaults();
    headless.display = false;
    handOver({"zindle://openAndUpdate"}, headless);
    EXPECT_TRUE(runEventLoopUntil([&] { return feed.requests() == 1; }));

    QTemporaryDir elsewhere; // no instance there: this launch would be the first
    headless.runtime = elsewhere.path();
    QProcess& alone = launch({}, headless);
    ASSERT_TRUE(alone.waitForFinished(15000));
    EXPECT_EQ(alone.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(alone.exitCode(), 1);
    EXPECT_THAT(alone.readAllStandardError().toStdString(), HasSubstr("zindle: cannot show a window: no display could be opened"));
}

TEST_F(Launches, ACrashedInstanceDoesNotStopTheNextStart)
{
    feed.serve("<rss><channel/></rss>");
    QProcess& crashed = launchFirst();
    crashed.kill(); // SIGKILL: nothing is cleaned up
    ASSERT_TRUE(crashed.waitForFinished(5000));
    ASSERT_TRUE(QFileInfo::exists(socket())) << "the dead instance's socket is left behind";
    ASSERT_TRUE(QFileInfo::exists(socket() + ".lock"));

    expectANewerSocket();
    QProcess& next = launchFirst();
    runEventLoopFor(300ms);
    EXPECT_EQ(next.state(), QProcess::Running) << "it became the one instance";
    handOver({"zindle://openAndUpdate"});
    EXPECT_TRUE(runEventLoopUntil([&] { return feed.requests() == 1; }));
}

// An instance that can open few descriptors, with a crowd of clients that never say anything
// holding them open: the next launch is still answered.
TEST_F(Launches, AnInstanceOutOfDescriptorsStillAnswers)
{
    feed.serve("<rss><channel/></rss>");
    Options scarce = defaults();
    scarce.fileLimit = 64;
    QProcess& first = launchFirst({}, scarce, socket());
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < 80; ++i)
        idle.push_back(std::make_unique<RawClient>(socket()));
    runEventLoopFor(300ms);
    handOver({"zindle://openAndUpdate"});
    EXPECT_TRUE(runEventLoopUntil([&] { return feed.requests() == 1; }));
    EXPECT_EQ(first.state(), QProcess::Running);
}

// --- Where the socket lives, and who can be reached there ---

constexpr uid_t otherUser = 65534; // nobody

// Another user's listener on path, in a process of its own: it counts what it is sent.
class ForeignListener {
public:
    explicit ForeignListener(const QString& path)
    {
        int report[2];
        if (::pipe(report) != 0)
            return;
        const QByteArray name = QFile::encodeName(path);
        child_ = ::fork();
        if (child_ == 0) {
            ::close(report[0]);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            ::unlink(name.constData());
            // Bound as root (the folder may be root's), listening as the other user: the
            // credentials a client sees are the listener's when it began to listen.
            if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::chmod(name.constData(), 0777) != 0
                || ::setgid(otherUser) != 0 || ::setuid(otherUser) != 0 || ::listen(fd, 16) != 0)
                ::_exit(2);
            (void)!::write(report[1], "L", 1);
            for (;;) {
                const int client = ::accept(fd, nullptr, nullptr);
                char buffer[4096];
                ssize_t n = 0;
                while ((n = ::read(client, buffer, sizeof buffer)) > 0)
                    (void)!::write(report[1], buffer, size_t(n));
                ::close(client);
            }
        }
        ::close(report[1]);
        report_ = report[0];
        char ready = 0;
        listening_ = ::read(report_, &ready, 1) == 1;
    }
    ~ForeignListener()
    {
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
        ::close(report_);
    }
    ForeignListener(const ForeignListener&) = delete;
    ForeignListener& operator=(const ForeignListener&) = delete;

    bool listening() const { return listening_; }
    // Every byte any client sent it so far.
    QByteArray received() const
    {
        QByteArray all;
        pollfd entry{report_, POLLIN, 0};
        char buffer[4096];
        ssize_t n = 0;
        while (::poll(&entry, 1, 0) > 0 && (n = ::read(report_, buffer, sizeof buffer)) > 0)
            all.append(buffer, n);
        return all;
    }

private:
    pid_t child_ = -1;
    int report_ = -1;
    bool listening_ = false;
};

QString ownFolderIn(const QString& temporary)
{
    return QDir(temporary).filePath(QStringLiteral("zindle-%1").arg(::getuid()));
}

void makeFolder(const QString& path, mode_t mode)
{
    QDir().mkdir(path);
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// What a case leaves before the launch.
struct Arranged {
    /// XDG_RUNTIME_DIR; empty: unset.
    QString runtime;
    /// Where the launch is to listen, when it hands over.
    QString socket;
    std::unique_ptr<ForeignListener> foreign;
    std::unique_ptr<QLockFile> heldLock;
    /// TMPDIR; empty: the test's own temporary folder.
    QString temporary = {};
    /// Where the first launch starts, and the later one; empty: where the test runs.
    QString workingDirectory = {};
    QString laterWorkingDirectory = {};
    /// The folder the launches see as /tmp; empty: the machine's.
    QString tmp = {};
};

struct PlaceCase {
    const char* name;
    bool needsRoot;
    std::function<Arranged(const QString& runtime, const QString& temporary)> arrange;
    /// What the first launch says on standard error, once; empty: it says nothing.
    const char* says;
    /// handsOver: the first listens and a second hands over; runsAlone: the first runs without
    /// a listener and so does a second; fails: the launch ends at once with exit 1.
    enum Outcome { handsOver, runsAlone, fails } outcome;
};

void PrintTo(const PlaceCase& place, std::ostream* out) { *out << place.name; }

class SocketPlaces : public Launches, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(SocketPlaces, OnlyTheUsersOwnInstanceIsEverReached)
{
    const PlaceCase& place = GetParam();
    if (place.needsRoot && ::getuid() != 0)
        GTEST_SKIP() << "needs files and a process of another user, which only root can make here";
    feed.serve("<rss><channel/></rss>");
    Arranged arranged = place.arrange(runtime.path(), temporary.path());
    if (!arranged.tmp.isEmpty()) {
        if (const QString why = PrivateTmp::whyNot(ZINDLE_PROGRAM); !why.isEmpty())
            GTEST_SKIP() << "needs a /tmp of the launches' own: " << why.toStdString();
    }
    Options options = defaults();
    options.tmp = arranged.tmp;
    options.runtime = arranged.runtime;
    if (!arranged.temporary.isEmpty())
        options.temporary = arranged.temporary;
    options.workingDirectory = arranged.workingDirectory;
    Options later = options;
    if (!arranged.laterWorkingDirectory.isEmpty())
        later.workingDirectory = arranged.laterWorkingDirectory;

    QProcess& first = place.outcome == PlaceCase::handsOver ? launchFirst({}, options, arranged.socket) : launch({}, options);
    switch (place.outcome) {
    case PlaceCase::handsOver:
        handOver({"zindle://openAndUpdate"}, later);
        EXPECT_TRUE(runEventLoopUntil([&] { return feed.requests() == 1; }));
        break;
    case PlaceCase::runsAlone: {
        QProcess& second = launch({"zindle://openAndUpdate"}, later);
        EXPECT_TRUE(runEventLoopUntil([&] { return feed.requests() == 1; })) << "the second runs alone too";
        EXPECT_EQ(second.state(), QProcess::Running);
        break;
    }
    case PlaceCase::fails:
        ASSERT_TRUE(first.waitForFinished(15000));
        EXPECT_EQ(first.exitCode(), 1);
        break;
    }
    runEventLoopFor(300ms);
    if (place.outcome != PlaceCase::fails) {
        EXPECT_EQ(first.state(), QProcess::Running);
    }

    const QString errors = QString::fromLocal8Bit(first.readAllStandardError());
    if (*place.says) {
        EXPECT_EQ(errors.count(QString::fromUtf8(place.says)), 1) << errors.toStdString();
    } else {
        EXPECT_THAT(errors.toStdString(), ::testing::Not(HasSubstr("zindle:")));
    }
    if (arranged.foreign) {
        EXPECT_EQ(arranged.foreign->received(), "") << "nothing ever reaches another user's listener";
    }
    for (const QString& where : {arranged.workingDirectory, arranged.laterWorkingDirectory}) {
        if (!where.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(ownFolderIn(where))) << "nothing is made in the working folder " << where.toStdString();
        }
    }
    if (place.outcome == PlaceCase::handsOver) {
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(arranged.socket).path()).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 077, 0u) << "the socket's folder is the user's alone";
        ASSERT_EQ(::stat(QFile::encodeName(arranged.socket).constData(), &status), 0);
        EXPECT_TRUE(S_ISSOCK(status.st_mode));
        EXPECT_EQ(status.st_mode & 077, 0u);
    }
}

Arranged inTheRuntimeFolder(const QString& runtime, const QString&)
{
    return {runtime, QDir(runtime).filePath("zindle.socket"), nullptr, nullptr};
}

// XDG_RUNTIME_DIR unset; the temporary folder holds what make leaves there.
template <typename Make>
std::function<Arranged(const QString&, const QString&)> withoutRuntimeFolder(Make make)
{
    return [make](const QString&, const QString& temporary) {
        Arranged arranged{{}, QDir(ownFolderIn(temporary)).filePath("zindle.socket"), nullptr, nullptr};
        make(temporary, arranged);
        return arranged;
    };
}

// XDG_RUNTIME_DIR unset, TMPDIR as given, and the launches from two working folders, to meet in
// a folder of the test's own that they see as /tmp.
Arranged meetingInTmp(const QString& temporary, const QString& temporaryVariable)
{
    const QString tmp = QDir(temporary).filePath("machine-tmp");
    Arranged arranged{{}, QDir(ownFolderIn(tmp)).filePath("zindle.socket"), nullptr, nullptr};
    arranged.temporary = temporaryVariable;
    arranged.tmp = tmp;
    arranged.workingDirectory = QDir(temporary).filePath("one");
    arranged.laterWorkingDirectory = QDir(temporary).filePath("two");
    for (const QString& folder : {arranged.tmp, arranged.workingDirectory, arranged.laterWorkingDirectory})
        makeFolder(folder, 0700);
    return arranged;
}

INSTANTIATE_TEST_SUITE_P(
    Places, SocketPlaces,
    ::testing::Values(
        PlaceCase{"TheRuntimeFolder", false, inTheRuntimeFolder, "", PlaceCase::handsOver},
        PlaceCase{"AFolderOfOurOwnInTheTemporaryFolder", false, withoutRuntimeFolder([](const QString&, Arranged&) {}), "",
                  PlaceCase::handsOver},
        PlaceCase{"AnOpenRuntimeFolderIsPassedOverForOurOwn", false,
                  [](const QString& runtime, const QString& temporary) {
                      ::chmod(QFile::encodeName(runtime).constData(), 0777);
                      return Arranged{runtime, QDir(ownFolderIn(temporary)).filePath("zindle.socket"), nullptr, nullptr};
                  },
                  "", PlaceCase::handsOver},
        // The base-directory rules ignore a relative value: two launches from two folders that
        // each hold such a folder meet in the folder of our own.
        PlaceCase{"ARelativeRuntimeFolderCountsAsUnset", false,
                  [](const QString&, const QString& temporary) {
                      Arranged arranged{"rt", QDir(ownFolderIn(temporary)).filePath("zindle.socket"), nullptr, nullptr};
                      arranged.workingDirectory = QDir(temporary).filePath("one");
                      arranged.laterWorkingDirectory = QDir(temporary).filePath("two");
                      for (const QString& where : {arranged.workingDirectory, arranged.laterWorkingDirectory}) {
                          makeFolder(where, 0700);
                          makeFolder(QDir(where).filePath("rt"), 0700);
                      }
                      return arranged;
                  },
                  "", PlaceCase::handsOver},
        // The process's own descriptor folder: its user's, closed to others and short, yet no
        // one can make a file in it, root included, as no one can in a folder that cannot be
        // written; only trying tells.
        PlaceCase{"ARuntimeFolderThatCannotBeWrittenIsPassedOverForOurOwn", false,
                  [](const QString&, const QString& temporary) {
                      return Arranged{"/proc/self/fd", QDir(ownFolderIn(temporary)).filePath("zindle.socket"), nullptr,
                                      nullptr};
                  },
                  "", PlaceCase::handsOver},
        PlaceCase{"NeitherARuntimeFolderThatCannotBeWrittenNorOurOwn", false,
                  [](const QString&, const QString& temporary) {
                      QFile(ownFolderIn(temporary)).open(QIODevice::WriteOnly);
                      return Arranged{"/proc/self/fd", {}, nullptr, nullptr};
                  },
                  // ...and the other folder's reason follows.
                  "$XDG_RUNTIME_DIR: cannot make the lock file /proc/self/fd/zindle.socket.lock; ", PlaceCase::runsAlone},
        // Qt's temporary folder is empty when TMPDIR names one that is gone, and a relative
        // TMPDIR is a different folder from each working folder: /tmp stands in for both.
        PlaceCase{"AGoneTemporaryFolderLeavesOurOwnToTmp", false,
                  [](const QString&, const QString& temporary) { return meetingInTmp(temporary, QDir(temporary).filePath("gone")); },
                  "", PlaceCase::handsOver},
        PlaceCase{"ARelativeTemporaryFolderCountsAsUnset", false,
                  [](const QString&, const QString& temporary) {
                      Arranged arranged = meetingInTmp(temporary, "tmp");
                      for (const QString& where : {arranged.workingDirectory, arranged.laterWorkingDirectory})
                          makeFolder(QDir(where).filePath("tmp"), 0700);
                      return arranged;
                  },
                  "", PlaceCase::handsOver},
        PlaceCase{"ARuntimeFolderTooDeepForASocketIsPassedOverForOurOwn", false,
                  [](const QString& runtime, const QString& temporary) {
                      const QString deep = QDir(runtime).filePath(QString(100, u'r'));
                      makeFolder(deep, 0700);
                      return Arranged{deep, QDir(ownFolderIn(temporary)).filePath("zindle.socket"), nullptr, nullptr};
                  },
                  "", PlaceCase::handsOver},
        PlaceCase{"NoFolderShallowEnoughForASocket", false,
                  [](const QString& runtime, const QString& temporary) {
                      Arranged arranged{QDir(runtime).filePath(QString(100, u'r')), {}, nullptr, nullptr};
                      arranged.temporary = QDir(temporary).filePath(QString(100, u't'));
                      makeFolder(arranged.runtime, 0700);
                      makeFolder(arranged.temporary, 0700);
                      return arranged;
                  },
                  "$XDG_RUNTIME_DIR: the socket path ", PlaceCase::runsAlone},
        PlaceCase{"AnotherUsersSocketAndLockWhereTheyUsedToBe", true,
                  withoutRuntimeFolder([](const QString& temporary, Arranged& arranged) {
                      const QString old = QDir(temporary).filePath(QStringLiteral("zindle-%1.socket").arg(::getuid()));
                      arranged.foreign = std::make_unique<ForeignListener>(old);
                      QFile(old + ".lock").open(QIODevice::WriteOnly);
                  }),
                  "", PlaceCase::handsOver},
        PlaceCase{"AnotherUsersFolderWithAListener", true,
                  withoutRuntimeFolder([](const QString& temporary, Arranged& arranged) {
                      const QString folder = ownFolderIn(temporary);
                      makeFolder(folder, 0700);
                      arranged.foreign = std::make_unique<ForeignListener>(QDir(folder).filePath("zindle.socket"));
                      arranged.heldLock = std::make_unique<QLockFile>(QDir(folder).filePath("zindle.socket.lock"));
                      arranged.heldLock->tryLock(0);
                      (void)::chown(QFile::encodeName(folder).constData(), otherUser, otherUser);
                  }),
                  "belongs to another user (uid 65534)", PlaceCase::runsAlone},
        PlaceCase{"ALinkToAFolderOfOurOwn", false,
                  withoutRuntimeFolder([](const QString& temporary, Arranged&) {
                      makeFolder(QDir(temporary).filePath("target"), 0700);
                      QFile::link(QDir(temporary).filePath("target"), ownFolderIn(temporary));
                  }),
                  "is a symbolic link, not a folder", PlaceCase::runsAlone},
        PlaceCase{"AFile", false,
                  withoutRuntimeFolder([](const QString& temporary, Arranged&) {
                      QFile(ownFolderIn(temporary)).open(QIODevice::WriteOnly);
                  }),
                  "is not a folder", PlaceCase::runsAlone},
        PlaceCase{"AFolderOpenToOthers", false,
                  withoutRuntimeFolder([](const QString& temporary, Arranged&) { makeFolder(ownFolderIn(temporary), 0755); }),
                  "is open to other users (mode 0755)", PlaceCase::runsAlone},
        PlaceCase{"AListenerOfAnotherUserInOurOwnFolder", true,
                  [](const QString& runtime, const QString&) {
                      Arranged arranged{runtime, {}, std::make_unique<ForeignListener>(QDir(runtime).filePath("zindle.socket")),
                                        std::make_unique<QLockFile>(QDir(runtime).filePath("zindle.socket.lock"))};
                      arranged.heldLock->tryLock(0);
                      return arranged;
                  },
                  "is held by another user (uid 65534): nothing was handed over", PlaceCase::fails}),
    [](const ::testing::TestParamInfo<PlaceCase>& param) { return std::string(param.param.name); });

// --- Release notes made to hold the application ---

using testing_support::HostileNotes;

// Those reported, and a few at the limit.
std::vector<HostileNotes> notesCases()
{
    std::vector<HostileNotes> cases = testing_support::reportedReleaseNotes();
    for (const HostileNotes& notes : testing_support::releaseNotesAtTheLimit()) {
        const std::string_view name = notes.name;
        if (name.starts_with("nested tables") || name.starts_with("nested lists") || name.starts_with("one word")
            || name.starts_with("plain text"))
            cases.push_back(notes);
    }
    return cases;
}

class ReleaseNotes : public Launches, public ::testing::WithParamInterface<HostileNotes> {};

// Notes that crashed the application, or held it for seconds while every later launch failed:
// later launches hand over while the notes are read and shown, and for longer than the crash
// took to come (each launch gives the running instance five seconds to take its links), and
// the update dialog shows them. How long each took is printed; zindle_update_bench times the
// work itself.
TEST_P(ReleaseNotes, ShowAtOnceWhileTheApplicationTakesLinks)
{
    using Clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;
    feed.serve(testing_support::feedWithNotes(GetParam().make()));
    QProcess& first = launchFirst({"zindle://openAndUpdate"});
    testing_support::StandardError errors(first);
    ASSERT_TRUE(runEventLoopUntil([&] { return feed.requests() == 1; }));
    const Clock::time_point answered = Clock::now();
    std::optional<Clock::time_point> shownAt;
    const auto lookForTheDialog = [&] {
        if (!shownAt && errors.text().contains("zindle.update: shows \"A new version of Zindle is available\""))
            shownAt = Clock::now();
    };
    QObject::connect(&first, &QProcess::readyReadStandardError, lookForTheDialog);

    milliseconds slowest{0};
    const QDeadlineTimer deadline(testing_support::scaledForBuild(std::chrono::seconds(20)));
    for (int afterShown = 0; afterShown < 6 && !deadline.hasExpired() && first.state() == QProcess::Running
                             && !HasFatalFailure();) {
        const Clock::time_point start = Clock::now();
        handOver({});
        slowest = std::max(slowest, std::chrono::duration_cast<milliseconds>(Clock::now() - start));
        runEventLoopFor(250ms);
        lookForTheDialog();
        afterShown += shownAt.has_value();
    }
    ASSERT_TRUE(shownAt.has_value()) << errors.text().toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(feed.requests(), 1);
    std::printf("[ measured ] %s: the dialog showed %lld ms after the feed's answer; the slowest hand-over took %lld ms\n",
                GetParam().name,
                static_cast<long long>(std::chrono::duration_cast<milliseconds>(*shownAt - answered).count()),
                static_cast<long long>(slowest.count()));
}

INSTANTIATE_TEST_SUITE_P(Hostile, ReleaseNotes, ::testing::ValuesIn(notesCases()),
                         [](const ::testing::TestParamInfo<HostileNotes>& param) {
                             std::string name;
                             for (const char c : std::string_view(param.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

} // namespace
} // namespace zindleapp
