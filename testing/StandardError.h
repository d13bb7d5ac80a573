#pragma once

#include "platform/foundation/tests/EventLoopWait.h"
#include "testing/BuildSlowdown.h"

#include <QByteArray>
#include <QProcess>

#include <chrono>

namespace testing_support {

/// What a running program has written on its standard error, read as it comes.
class StandardError {
public:
    explicit StandardError(QProcess& process) : process_(process) {}

    /// All it wrote so far.
    const QByteArray& text()
    {
        written_ += process_.readAllStandardError();
        return written_;
    }
    /// How often it wrote line so far.
    qsizetype count(const QByteArray& line) { return text().count(line); }
    /// Runs the event loop until the program has written line, or has ended, or within has
    /// passed (by default as long as runEventLoopUntil waits). Whether it wrote line.
    bool waitFor(const QByteArray& line, std::chrono::milliseconds within = scaledForBuild(std::chrono::seconds(20)))
    {
        foundation::test::runEventLoopUntil(
            [&] { return text().contains(line) || process_.state() == QProcess::NotRunning; }, within);
        return text().contains(line);
    }

private:
    QProcess& process_;
    QByteArray written_;
};

} // namespace testing_support
