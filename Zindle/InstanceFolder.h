#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zindleapp {

/// The folder of the one instance's socket and lock: one that only this user can use, so no
/// other local user can stand in for the running instance or stall a launch, and whose socket
/// path fits a socket address. Any thread.
class InstanceFolder {
public:
    /// $XDG_RUNTIME_DIR when it is set to an absolute path (a relative one counts as unset, as
    /// the base-directory rules have it) and is safe and short enough; otherwise "zindle-<uid>"
    /// in the temporary folder ($TMPDIR, or /tmp where that is unset, relative or gone), made
    /// with mode 0700 when it is missing. None, with the reasons, when neither will do.
    static InstanceFolder find();

    /// The folder to use instead of this one, which turned out unusable for why (its lock file
    /// cannot be made): "zindle-<uid>" in the temporary folder when this is the runtime folder;
    /// none otherwise, with every folder's reason.
    InstanceFolder passedOver(const QString& why) const;

    /// Why the folder at path is not safe: not a directory of its own (a link is refused, not
    /// followed), not owned by this user, or open to others. None when it is safe.
    static std::optional<QString> unsafeBecause(const QString& path);

    bool exists() const { return !path_.isEmpty(); }
    /// The folder; empty when there is none.
    const QString& path() const { return path_; }
    /// The socket's path in it ("zindle.socket"); empty when there is none.
    QString socketPath() const;
    /// Why there is none; empty when there is one.
    const QString& error() const { return error_; }

private:
    // Why the folder at path cannot hold the socket: unsafe, or too long a path.
    static std::optional<QString> unusableBecause(const QString& path);
    // "zindle-<uid>" in the temporary folder, after the runtime folder was refused for the
    // reasons given (none when it is unset).
    static InstanceFolder ownInTemporaryFolder(QStringList refusals);
    // No folder, for the reasons given.
    static InstanceFolder none(QStringList refusals);

    QString path_;
    QString error_;
    bool runtime_ = false;
    // Why the folders before this one were passed over.
    QStringList refusals_;
};

} // namespace zindleapp
