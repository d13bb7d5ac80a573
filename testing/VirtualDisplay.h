#pragma once

#include "platform/foundation/tests/EventLoopWait.h"
#include "testing/BuildSlowdown.h"

#include <QProcess>
#include <QString>

#include <chrono>

namespace testing_support {

/// A private X display (Xvfb), so that the windows of the programs under test cover none of the
/// run's others and can be driven with xdotool. Main thread.
class VirtualDisplay {
public:
    /// Starts the server; display() is empty when it did not come up within 20 s (stretched for
    /// this build).
    VirtualDisplay()
    {
        // The server picks a free display itself and says which on its standard output.
        server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        if (server_.waitForStarted(5000 * buildSlowdown)
            && foundation::test::runEventLoopUntil([&] { return server_.canReadLine(); }, scaledForBuild(std::chrono::seconds(20))))
            display_ = ":" + QString::fromUtf8(server_.readLine()).trimmed();
    }
    ~VirtualDisplay()
    {
        server_.terminate();
        if (!server_.waitForFinished(5000 * buildSlowdown))
            server_.kill();
    }

    /// ":<n>", for DISPLAY.
    const QString& display() const { return display_; }

private:
    QProcess server_;
    QString display_;
};

} // namespace testing_support
