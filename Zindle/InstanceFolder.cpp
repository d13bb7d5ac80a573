/*
 * Chooses the private folder for the single-instance socket. It takes $XDG_RUNTIME_DIR when that
 * path is absolute and passes the safety and socket-path checks. Otherwise it makes "zindle-<uid>"
 * in the temporary folder, and if that fails too it returns none, with every reason joined into
 * the error. Each refusal is kept in refusals_, so passedOver can still fall back from the runtime
 * folder and report why.
 */
#include "Zindle/InstanceFolder.h"

#include "Zindle/SocketAddress.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace zindleapp {

namespace {

const QString socketName = QStringLiteral("zindle.socket");

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Always absolute: Qt's temporary path is empty when TMPDIR names a folder that is gone, and a
// relative TMPDIR would put launches from two working folders apart, each leaving its folder in
// its working folder. Either counts as unset.
QString temporaryFolder()
{
    const QString fallback = QStringLiteral("/tmp");
    const QString named = qEnvironmentVariable("TMPDIR");
    if (!named.isEmpty() && !QDir::isAbsolutePath(named))
        return fallback;
    const QString temporary = QDir::tempPath();
    return QDir::isAbsolutePath(temporary) ? temporary : fallback;
}

} // namespace

std::optional<QString> InstanceFolder::unsafeBecause(const QString& path)
{
    struct stat status {};
    // lstat, unlike stat, describes a link itself rather than its target, which lets the link
    // check below see it.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("%1 cannot be read (%2)").arg(path, systemError(errno));
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("%1 is a symbolic link, not a folder").arg(path);
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("%1 is not a folder").arg(path);
    if (status.st_uid != ::getuid())
        return QStringLiteral("%1 belongs to another user (uid %2)").arg(path).arg(status.st_uid);
    // Any group or other permission bit refuses the folder. The mode prints as four octal digits:
    // 040755 masks to 0755, shown as "0755".
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("%1 is open to other users (mode %2)")
            .arg(path, QString::number(status.st_mode & 07777, 8).rightJustified(4, u'0'));
    return std::nullopt;
}

std::optional<QString> InstanceFolder::unusableBecause(const QString& path)
{
    if (auto unsafe = unsafeBecause(path))
        return unsafe;
    // A safe folder can still sit too deep for a socket address, so the socket file's full path is
    // checked as well.
    return socketPathProblem(QDir(path).filePath(socketName));
}

QString InstanceFolder::socketPath() const
{
    return exists() ? QDir(path_).filePath(socketName) : QString();
}

InstanceFolder InstanceFolder::find()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // An unset or relative runtime folder is not a refusal, so the fallback starts with no
    // reasons.
    if (runtime.isEmpty() || !QDir::isAbsolutePath(runtime))
        return ownInTemporaryFolder({});
    if (const auto unusable = unusableBecause(runtime))
        return ownInTemporaryFolder({QStringLiteral("$XDG_RUNTIME_DIR: ") + *unusable});
    InstanceFolder folder;
    folder.path_ = runtime;
    folder.runtime_ = true;
    return folder;
}

InstanceFolder InstanceFolder::passedOver(const QString& why) const
{
    // From the runtime folder the temporary one can still be tried. From the temporary one nothing
    // is left, and all reasons go into the error.
    if (runtime_)
        return ownInTemporaryFolder({QStringLiteral("$XDG_RUNTIME_DIR: ") + why});
    return none(refusals_ + QStringList{why});
}

InstanceFolder InstanceFolder::ownInTemporaryFolder(QStringList refusals)
{
    const QString own = QDir(temporaryFolder()).filePath(QStringLiteral("zindle-%1").arg(::getuid()));
    // mkdir never follows a link, and fails on anything already there, which is then checked.
    if (::mkdir(QFile::encodeName(own).constData(), 0700) != 0 && errno != EEXIST) {
        const int error = errno;
        return none(refusals << QStringLiteral("%1 cannot be made (%2)").arg(own, systemError(error)));
    }
    if (const auto unusable = unusableBecause(own))
        return none(refusals << *unusable);
    InstanceFolder folder;
    folder.path_ = own;
    folder.refusals_ = std::move(refusals);
    return folder;
}

InstanceFolder InstanceFolder::none(QStringList refusals)
{
    InstanceFolder folder;
    // Two refusals A and B give the fixed prefix followed by "A; B".
    folder.error_ = QStringLiteral("no folder of this user's own for the instance's socket: ") + refusals.join(u"; ");
    folder.refusals_ = std::move(refusals);
    return folder;
}

} // namespace zindleapp
