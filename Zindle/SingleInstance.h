#pragma once

#include "Zindle/InstanceFolder.h"

#include <QLockFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace zindleapp {

class LinkListener;

/// Keeps one running application per user: the first launch becomes the one instance and
/// listens on a local socket; a later launch hands its links to it over that socket and ends.
/// That is how a link the desktop opens (the plug-in's update notice, through the
/// x-scheme-handler/zindle entry) reaches the running application.
///
/// The socket and its lock live in a folder only this user can use (InstanceFolder), and a
/// launch hands its links only to a listener of its own user, so no other local user can take
/// them or stall a launch. Who is first is decided by the lock file beside the socket, held
/// for the life of the instance; a folder where that file cannot be made (which only trying
/// tells: mode bits do not hold root, and a file system may refuse anyone) is passed over as
/// an unsafe one is. A crashed instance leaves both behind: its lock names a process that is
/// gone, so the next launch takes the lock over and listens afresh.
///
/// start() needs no application object, so a later launch hands over before any display
/// connection or GL library exists; serve() needs one. Main thread.
class SingleInstance {
public:
    enum class Role {
        /// This launch is the one instance (or, when errorString says so, it runs alone: later
        /// launches cannot reach it).
        primary,
        /// The running instance took this launch's links: this one may end.
        handedOver,
        /// Another instance holds the lock but did not take the links; errorString says why.
        failed,
    };

    /// The socket in the user's instance folder, or alone when there is no safe one that
    /// takes the lock.
    SingleInstance();
    /// socketPath: the socket's path; the lock file is its path with ".lock" added. Its
    /// folder must be the user's own.
    explicit SingleInstance(QString socketPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    /// Becomes the one instance, listening at once (clients wait for their answer until
    /// serve()), or hands urls (perhaps none: then the running instance just comes to the
    /// front) to the running one, waiting up to handOverTime for it to take them. Needs no
    /// QCoreApplication.
    Role start(const QStringList& urls, int handOverTime = 5000);
    /// On the primary, once the application object exists: takes later launches' links.
    void serve();
    /// Why start failed, or why a primary instance runs alone; empty when all is well.
    const QString& errorString() const { return error_; }

    /// On the one instance: called on the main thread with what each later launch handed over.
    std::function<void(const QStringList& urls)> onDelivery;
    /// On the one instance: the listener was lost for good (why, in words); later launches
    /// now start on their own.
    std::function<void(const QString& why)> onListenerLost;

private:
    bool handOver(const QStringList& urls, int handOverTime);
    void use(const InstanceFolder& folder);

    // The folder found, to pass over when its lock file cannot be made; none when the socket's
    // path was given.
    std::optional<InstanceFolder> folder_;
    QString socketPath_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<LinkListener> listener_;
    QString error_;
};

} // namespace zindleapp
