#pragma once

// The fixture of the tests that start bin/zindle (ZINDLE_PROGRAM) as a user does.

#include "Zindle/tests/PrivateTmp.h"
#include "platform/foundation/tests/EventLoopWait.h"
#include "testing/BuildSlowdown.h"
#include "testing/FeedServer.h"
#include "testing/StandardError.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

namespace zindleapp::test {

/// bin/zindle, on the offscreen platform, with the user's runtime directory and the feed of this
/// test; its update checks are requests to the feed server, and its update dialog says what it
/// shows on standard error (the logging category "zindle.update").
class Launches : public ::testing::Test {
protected:
    ~Launches() override
    {
        for (QProcess* process : processes_) {
            process->kill();
            process->waitForFinished(5000 * testing_support::buildSlowdown);
            delete process;
        }
    }

    struct Options {
        bool display = true;
        /// The runtime directory; empty leaves XDG_RUNTIME_DIR unset.
        QString runtime;
        /// The temporary folder (TMPDIR).
        QString temporary;
        /// The most descriptors the process may open; 0 leaves the limit as it is.
        rlim_t fileLimit = 0;
        /// Where it starts; empty: where the test runs.
        QString workingDirectory = {};
        /// The feed address to read instead of this test's server.
        QString feedAddress = {};
        /// The folder it sees as /tmp (see PrivateTmp); empty: the machine's.
        QString tmp = {};
        /// The X display it shows its windows on; empty: Qt's offscreen platform (or none).
        QString x11Display = {};
        /// Variables set besides.
        QList<std::pair<QString, QString>> environment = {};
        /// A file it reads as the system's certificate authorities (bound over them, see
        /// PrivateTmp); empty: the system's.
        QString certificateAuthorities = {};
    };

    Options defaults() const { return Options{true, runtime.path(), temporary.path(), 0}; }

    QProcess& launch(const QStringList& arguments) { return launch(arguments, defaults()); }
    QProcess& launch(const QStringList& arguments, const Options& options)
    {
        auto* process = new QProcess;
        processes_.push_back(process);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
            environment.remove(variable);
        if (!options.x11Display.isEmpty()) {
            environment.insert("QT_QPA_PLATFORM", "xcb");
            environment.insert("DISPLAY", options.x11Display);
        } else if (options.display) {
            environment.insert("QT_QPA_PLATFORM", "offscreen");
        }
        for (const auto& [name, value] : options.environment)
            environment.insert(name, value);
        if (!options.runtime.isEmpty())
            environment.insert("XDG_RUNTIME_DIR", options.runtime);
        environment.insert("TMPDIR", options.temporary);
        environment.insert("ZINDLE_UPDATE_FEED_URL",
                           options.feedAddress.isEmpty() ? feed.url().toString() : options.feedAddress);
        environment.insert("QT_LOGGING_RULES", "zindle.update.info=true");
        process->setProcessEnvironment(environment);
        if (!options.workingDirectory.isEmpty())
            process->setWorkingDirectory(options.workingDirectory);
        if (options.fileLimit > 0 || !options.tmp.isEmpty() || !options.certificateAuthorities.isEmpty()) {
            const rlim_t limit = options.fileLimit;
            std::optional<PrivateTmp> tmp;
            if (!options.tmp.isEmpty() || !options.certificateAuthorities.isEmpty())
                tmp.emplace(options.tmp, ZINDLE_PROGRAM);
            if (!options.certificateAuthorities.isEmpty())
                tmp->showInstead(QString::fromLatin1(systemCertificateAuthorities), options.certificateAuthorities);
            process->setChildProcessModifier([limit, tmp] {
                if (limit > 0) {
                    const rlimit files{limit, limit};
                    ::setrlimit(RLIMIT_NOFILE, &files);
                }
                if (tmp && !tmp->enter())
                    ::_exit(privateTmpRefused);
            });
        }
        process->start(ZINDLE_PROGRAM, arguments);
        EXPECT_TRUE(process->waitForStarted(5000 * testing_support::buildSlowdown));
        return *process;
    }

    struct Ended {
        int exitCode = -1;
        std::string standardOutput;
        std::string standardError;
    };
    /// A launch that must end by itself: its exit code (-1 when it crashed or did not end in
    /// time) and what it wrote.
    Ended run(const QStringList& arguments, const Options& options)
    {
        QProcess& process = launch(arguments, options);
        const bool ended = process.waitForFinished(15000 * testing_support::buildSlowdown)
                           && process.exitStatus() == QProcess::NormalExit;
        return {ended ? process.exitCode() : -1, process.readAllStandardOutput().toStdString(),
                process.readAllStandardError().toStdString()};
    }

    // Launches the one instance and waits until it listens at socket.
    QProcess& launchFirst(const QStringList& arguments = {}) { return launchFirst(arguments, defaults(), socket()); }
    QProcess& launchFirst(const QStringList& arguments, const Options& options, const QString& socket)
    {
        QProcess& first = launch(arguments, options);
        EXPECT_TRUE(foundation::test::runEventLoopUntil([&] {
            struct stat status {};
            return ::stat(QFile::encodeName(socket).constData(), &status) == 0
                   && QFileInfo(socket).lastModified() > startedAfter_;
        }));
        return first;
    }

    // A later launch: it must end soon, having handed its links over.
    void handOver(const QStringList& arguments) { handOver(arguments, defaults()); }
    void handOver(const QStringList& arguments, const Options& options)
    {
        QProcess& later = launch(arguments, options);
        ASSERT_TRUE(foundation::test::runEventLoopUntil([&] { return later.state() == QProcess::NotRunning; },
                                                        testing_support::scaledForBuild(std::chrono::seconds(15))));
        EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();
    }

    /// Types keys (xdotool's names) into the visible window titled title (a regular expression,
    /// matched whole) on an X display, as a user with that window in front does: the window is
    /// waited for and given the keyboard's focus, then the keys are typed.
    void typeInto(const QString& x11Display, const QString& title, const QStringList& keys)
    {
        xdotool(x11Display, {"search", "--sync", "--onlyvisible", "--name", "^" + title + "$", "windowfocus", "--sync", "%1"});
        xdotool(x11Display, QStringList{"key"} + keys); // named no window: the focused one, as from the keyboard
    }

    /// Quits the application as a user does, with Ctrl+Q in its window titled window on an X
    /// display, and checks that it ended within the time given, normally and with status 0
    /// (errors: what it wrote, for the report).
    void quit(QProcess& application, testing_support::StandardError& errors, const QString& x11Display,
              std::chrono::milliseconds within, const QString& window = QStringLiteral("Zindle"))
    {
        typeInto(x11Display, window, {"ctrl+q"});
        EXPECT_TRUE(foundation::test::runEventLoopUntil([&] { return application.state() == QProcess::NotRunning; }, within))
            << "still running after the quit";
        EXPECT_EQ(application.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(application.exitCode(), 0) << errors.text().toStdString();
    }

    QString socket() const { return runtime.filePath("zindle.socket"); }
    // The next launchFirst waits for a socket newer than the one there now (a second's margin
    // from the clock would take a socket made less than a second ago for the new one).
    void expectANewerSocket() { startedAfter_ = QFileInfo(socket()).lastModified(); }

    QTemporaryDir runtime;
    QTemporaryDir temporary;
    testing_support::FeedServer feed;
    QDateTime startedAfter_ = QDateTime::currentDateTime().addSecs(-1);

    /// Where libcurl reads the certificate authorities it trusts (Debian's).
    static constexpr const char* systemCertificateAuthorities = "/etc/ssl/certs/ca-certificates.crt";

private:
    static void xdotool(const QString& x11Display, const QStringList& arguments)
    {
        QProcess xdotool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", x11Display);
        xdotool.setProcessEnvironment(environment);
        xdotool.start("xdotool", arguments);
        EXPECT_TRUE(xdotool.waitForFinished(20000 * testing_support::buildSlowdown)) << arguments.join(' ').toStdString();
        EXPECT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
    }

    // The exit code of a launch whose private /tmp could not be made.
    static constexpr int privateTmpRefused = 125;

    std::vector<QProcess*> processes_;
};

} // namespace zindleapp::test
