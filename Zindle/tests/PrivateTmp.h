#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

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
/// machine's. Where the process is not root, the namespace sits in a user namespace of its own
/// in which the user stays who it is.
class PrivateTmp {
public:
    explicit PrivateTmp(const QString& folder)
        : folder_(QFile::encodeName(folder)),
          root_(::getuid() == 0),
          userMap_(QByteArray::number(::getuid()) + ' ' + QByteArray::number(::getuid()) + " 1"),
          groupMap_(QByteArray::number(::getgid()) + ' ' + QByteArray::number(::getgid()) + " 1")
    {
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
        return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
               && ::mount(folder_.constData(), "/tmp", nullptr, MS_BIND, nullptr) == 0;
    }

    /// Why no process can be given one here (tried in a child); empty when it can.
    static QString whyNot()
    {
        QTemporaryDir folder;
        const PrivateTmp tmp(folder.path());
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
};

} // namespace zindleapp::test
