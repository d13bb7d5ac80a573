#include "Zindle/SingleInstance.h"

#include "Zindle/LinkListener.h"
#include "Zindle/LinkMessage.h"
#include "Zindle/SocketAddress.h"

#include "platform/foundation/FileDescriptor.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <cerrno>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zindleapp {

namespace {

// Waits until fd is ready for events or the deadline passes.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline)
{
    pollfd entry{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, int(std::max<qint64>(0, deadline.remainingTime())));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// Writes all of data before the deadline, on a non-blocking socket.
bool sendAll(int fd, const QByteArray& data, const QDeadlineTimer& deadline)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
        if (n > 0)
            sent += n;
        else if (n < 0 && errno != EINTR && !((errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd, POLLOUT, deadline)))
            return false;
    }
    return true;
}

// The instance's answer: true when it took the links.
bool receiveAnswer(int fd, const QDeadlineTimer& deadline)
{
    while (waitFor(fd, POLLIN, deadline)) {
        char answer = 0;
        const ssize_t n = ::recv(fd, &answer, 1, 0);
        if (n == 1)
            return answer == linkMessage::accepted;
        if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
            return false;
    }
    return false;
}

// A connection to the socket at path, or -1 (nobody listens there yet, or the path is too
// long for a socket address).
int connectTo(const QString& path)
{
    const std::optional<sockaddr_un> address = socketAddress(path);
    if (!address)
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    // A local connect completes at once or fails at once (a full queue is EAGAIN).
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The user id of the process that listens on the other end.
std::optional<uid_t> peerUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return std::nullopt;
    return peer.uid;
}

} // namespace

SingleInstance::SingleInstance() { use(InstanceFolder::find()); }

SingleInstance::SingleInstance(QString socketPath) : socketPath_(std::move(socketPath)) {}

SingleInstance::~SingleInstance() = default;

void SingleInstance::use(const InstanceFolder& folder)
{
    folder_ = folder;
    socketPath_ = folder.socketPath();
    if (!folder.exists())
        error_ = folder.error() + QStringLiteral("; this Zindle runs alone, and later launches cannot hand it their links");
}

SingleInstance::Role SingleInstance::start(const QStringList& urls, int handOverTime)
{
    // Each folder passed over leads to the next, and the last to none: this ends.
    while (!socketPath_.isEmpty()) {
        lock_ = std::make_unique<QLockFile>(socketPath_ + QStringLiteral(".lock"));
        // A live instance's lock is never stale, however old; a dead one's is (its process is gone).
        lock_->setStaleLockTime(0);
        if (lock_->tryLock(0)) {
            listener_ = std::make_unique<LinkListener>(socketPath_);
            QString error;
            if (!listener_->open(&error)) {
                // Holding the lock with nobody listening would stall every later launch.
                listener_.reset();
                lock_.reset();
                error_ = error + QStringLiteral("; this Zindle runs alone, and later launches start on their own");
            }
            return Role::primary;
        }
        if (lock_->error() == QLockFile::LockFailedError)
            return handOver(urls, handOverTime) ? Role::handedOver : Role::failed;
        lock_.reset();
        const QString why = QStringLiteral("cannot make the lock file %1.lock").arg(socketPath_);
        if (!folder_) {
            // Nowhere to coordinate: run alone rather than not at all.
            error_ = why + QStringLiteral("; this Zindle runs alone");
            return Role::primary;
        }
        use(folder_->passedOver(why));
    }
    return Role::primary; // alone, as errorString says
}

void SingleInstance::serve()
{
    if (!listener_)
        return;
    listener_->onDelivery = [this](const QStringList& urls) {
        if (onDelivery)
            onDelivery(urls);
    };
    listener_->onLost = [this](const QString& why) {
        // Later launches find no lock and start on their own, instead of waiting for an answer.
        lock_.reset();
        if (onListenerLost)
            onListenerLost(why);
    };
    listener_->serve();
}

bool SingleInstance::handOver(const QStringList& urls, int handOverTime)
{
    // Plain sockets: this runs before any application object, which Qt's sockets want.
    const QByteArray message = linkMessage::encode(urls);
    if (message.size() > linkMessage::maximumSize) {
        error_ = QStringLiteral("the links are too long to hand over (%1 bytes; at most %2)")
                     .arg(message.size())
                     .arg(linkMessage::maximumSize);
        return false;
    }
    const QDeadlineTimer deadline(handOverTime);
    bool reached = false;
    // The running instance may still be on its way to listening, or may have dropped this
    // launch among a crowd of others: try until the time is up.
    while (!deadline.hasExpired()) {
        const foundation::FileDescriptor socket(connectTo(socketPath_));
        if (socket.get() >= 0) {
            reached = true;
            const std::optional<uid_t> peer = peerUser(socket.get());
            if (peer != ::getuid()) {
                error_ = peer ? QStringLiteral("%1 is held by another user (uid %2): nothing was handed over")
                                    .arg(socketPath_)
                                    .arg(*peer)
                              : QStringLiteral("%1 does not say whose it is: nothing was handed over").arg(socketPath_);
                return false;
            }
            if (sendAll(socket.get(), message, deadline) && ::shutdown(socket.get(), SHUT_WR) == 0
                && receiveAnswer(socket.get(), deadline))
                return true;
        }
        ::usleep(50'000);
    }
    error_ = reached ? QStringLiteral("the running Zindle did not take the links on %1").arg(socketPath_)
                     : QStringLiteral("the running Zindle did not answer on %1").arg(socketPath_);
    return false;
}

} // namespace zindleapp
