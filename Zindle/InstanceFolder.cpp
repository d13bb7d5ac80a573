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

} // namespace

std::optional<QString> InstanceFolder::unsafeBecause(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("%1 cannot be read (%2)").arg(path, systemError(errno));
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("%1 is a symbolic link, not a folder").arg(path);
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("%1 is not a folder").arg(path);
    if (status.st_uid != ::getuid())
        return QStringLiteral("%1 belongs to another user (uid %2)").arg(path).arg(status.st_uid);
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("%1 is open to other users (mode %2)")
            .arg(path, QString::number(status.st_mode & 07777, 8).rightJustified(4, u'0'));
    return std::nullopt;
}

std::optional<QString> InstanceFolder::unusableBecause(const QString& path)
{
    if (auto unsafe = unsafeBecause(path))
        return unsafe;
    return socketPathProblem(QDir(path).filePath(socketName));
}

QString InstanceFolder::socketPath() const
{
    return exists() ? QDir(path_).filePath(socketName) : QString();
}

InstanceFolder InstanceFolder::find()
{
    InstanceFolder folder;
    QStringList refusals;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime)) {
        const auto unusable = unusableBecause(runtime);
        if (!unusable) {
            folder.path_ = runtime;
            return folder;
        }
        refusals << QStringLiteral("$XDG_RUNTIME_DIR: ") + *unusable;
    }

    const QString own = QDir::temp().filePath(QStringLiteral("zindle-%1").arg(::getuid()));
    // mkdir never follows a link, and fails on anything already there, which is then checked.
    if (::mkdir(QFile::encodeName(own).constData(), 0700) != 0 && errno != EEXIST)
        refusals << QStringLiteral("%1 cannot be made (%2)").arg(own, systemError(errno));
    else if (const auto unusable = unusableBecause(own))
        refusals << *unusable;
    else
        folder.path_ = own;
    if (!folder.exists())
        folder.error_ = QStringLiteral("no folder of this user's own for the instance's socket: ") + refusals.join(u"; ");
    return folder;
}

} // namespace zindleapp
