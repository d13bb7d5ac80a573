#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <utility>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zindleapp::test {

/// A folder that a process sees as /tmp, bound over it in a mount namespace of the process's
/// own, so that a test of what falls back to /tmp neither meets nor leaves anything in the
/// machine's; and files it sees in place of others there (showInstead). Where the process is
/// not root, the namespace sits in a user namespace of its own in which the user stays who it
/// is.
///
/// A build tree may itself lie in /tmp (a clone made there): the entry of /tmp that holds the
/// program is bound into the folder at its own name, so that the program and its libraries are
/// still found once the folder stands over /tmp.
class PrivateTmp {
public:
    /// folder empty: the machine's /tmp stays.
    PrivateTmp(const QString& folder, const QString& program)
        : folder_(QFile::encodeName(folder)),
          root_(::getuid() == 0),
          userMap_(QByteArray::number(::getuid()) + ' ' + QByteArray::number(::getuid()) + " 1"),
          groupMap_(QByteArray::number(::getgid()) + ' ' + QByteArray::number(::getgid()) + " 1")
    {
        const QString tmp = QFileInfo(QStringLiteral("/tmp")).canonicalFilePath();
        const QString where = QFileInfo(program).canonicalFilePath();
        if (folder.isEmpty() || tmp.isEmpty() || !where.startsWith(tmp + u'/'))
            return;
        const QString entry = where.mid(tmp.size() + 1).section(u'/', 0, 0);
        kept_ = QFile::encodeName(QDir(tmp).filePath(entry));
        keptAt_ = QFile::encodeName(QDir(folder).filePath(entry));
        QDir().mkpath(QFile::decodeName(keptAt_));
    }

    /// The process also sees file at path, an existing file's, in place of that one.
    void showInstead(const QString& path, const QString& file)
    {
        instead_.emplace_back(QFile::encodeName(path), QFile::encodeName(file));
    }

    /// In the child, between fork and exec, so system calls only. False, with errno set, when
    /// the namespace cannot be made.
    bool enter() const
    {
        if (::unshare(root_ ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        if (!root_
            && !(writeFile("/proc/self/setgroups", "deny") && writeFile("/proc/self/uid_map", userMap_)
                 && writeFile("/proc/self/gid_map", groupMap_)))
            return false;
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return false;
        for (const auto& [path, file] : instead_)
            if (::mount(file.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0)
                return false;
        if (!kept_.isEmpty() && ::mount(kept_.constData(), keptAt_.constData(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
            return false;
        return folder_.isEmpty() || ::mount(folder_.constData(), "/tmp", nullptr, MS_BIND | MS_REC, nullptr) == 0;
    }

    /// Why no process that starts program can be given one here (tried in a child); empty when
    /// it can.
    static QString whyNot(const QString& program)
    {
        QTemporaryDir folder;
        const PrivateTmp tmp(folder.path(), program);
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(tmp.enter() ? 0 : errno != 0 ? errno : EIO);
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return QStringLiteral("no child process could try a mount namespace of its own");
        if (WEXITSTATUS(status) == 0)
            return {};
        return QStringLiteral("no mount namespace of a process's own here: ")
               + QString::fromLocal8Bit(std::strerror(WEXITSTATUS(status)));
    }

private:
    // A view, so that nothing is allocated in the child.
    static bool writeFile(const char* path, QByteArrayView text)
    {
        const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
        ::close(fd);
        return written;
    }

    QByteArray folder_;
    bool root_;
    QByteArray userMap_;
    QByteArray groupMap_;
    /// The entry of /tmp that holds the program, and where it is bound in the folder; empty
    /// when the program lies elsewhere.
    QByteArray kept_;
    QByteArray keptAt_;
    /// A path, and the file seen there.
    QList<std::pair<QByteArray, QByteArray>> instead_;
};

} // namespace zindleapp::test
