/*
 * Keeps the running instance's end of the hand-over on a non-blocking local stream socket, driven
 * by the event loop. serve puts an accept notifier on the descriptor that bindAndListen made.
 * acceptClients turns each connection from this user into a Client, and readFrom collects its
 * bytes until the sender closes, then answers and passes the links to onDelivery. The one
 * single-shot retry_ timer, made by serve, is used both for the accept pause and for reopening,
 * and each rewires its timeout before starting it.
 */
#include "Zindle/LinkListener.h"

#include "Zindle/LinkMessage.h"
#include "Zindle/SocketAddress.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zindleapp {

namespace {

// A client has this long for its whole delivery (a launch sends its links at once).
constexpr int clientTime = 2000;
// Of more clients at once the oldest goes: one launch at a time is the rule.
constexpr std::size_t maximumClients = 8;
// Out of descriptors: how long to leave the queue before trying again.
constexpr int acceptPause = 100;
// A listening socket that failed is opened again this many times, this far apart.
constexpr int reopenAttempts = 5;
constexpr int reopenPause = 200;
// Connections taken in one turn of the event loop, so the window stays answering.
constexpr int acceptsPerTurn = 64;

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// True only when the peer's credentials, as the kernel recorded them at connect, name this
// process's real user; a failed lookup counts as another user.
bool isThisUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

} // namespace

// One accepted connection. Its notifier and timer are owned here, so erasing it from clients_ ends
// both along with it.
struct LinkListener::Client {
    int fd = -1;
    QByteArray message;
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<QTimer> deadline;

    ~Client()
    {
        notifier.reset();
        ::close(fd);
    }
};

LinkListener::LinkListener(QString path) : path_(std::move(path)) {}

LinkListener::~LinkListener()
{
    // Clients close first, then the listener. The file is unlinked only while path_ still names
    // it, since reopen clears path_ when it gives up.
    clients_.clear();
    closeListener();
    if (!path_.isEmpty())
        ::unlink(QFile::encodeName(path_).constData());
}

bool LinkListener::open(QString* error)
{
    return bindAndListen(error);
}

bool LinkListener::bindAndListen(QString* error)
{
    const QByteArray path = QFile::encodeName(path_);
    const std::optional<sockaddr_un> address = socketAddress(path_);
    // socketPathProblem applies the same limit, so it has a message whenever socketAddress has
    // none.
    if (!address) {
        *error = *socketPathProblem(path_);
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *error = QStringLiteral("cannot make a socket (%1)").arg(systemError(errno));
        return false;
    }
    // What is there was left by an instance that is gone: the caller holds the lock.
    ::unlink(path.constData());
    // chmod after bind limits the socket file to its owner; a failure at any of the three steps
    // reports that step's errno.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0
        || ::chmod(path.constData(), 0600) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        *error = QStringLiteral("cannot listen on %1 (%2)").arg(path_, systemError(errno));
        ::close(fd);
        return false;
    }
    fd_ = fd;
    if (serving_)
        serve();
    return true;
}

void LinkListener::closeListener()
{
    acceptNotifier_.reset();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void LinkListener::serve()
{
    serving_ = true;
    if (!retry_) {
        retry_ = std::make_unique<QTimer>();
        retry_->setSingleShot(true);
    }
    if (fd_ < 0)
        return;
    acceptNotifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(acceptNotifier_.get(), &QSocketNotifier::activated, acceptNotifier_.get(), [this] { acceptClients(); });
}

void LinkListener::acceptClients()
{
    for (int taken = 0; taken < acceptsPerTurn; ++taken) {
        const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            switch (errno) {
            case EAGAIN:
                return;
            case EINTR:
            case ECONNABORTED:
            case EPROTO:
                continue;
            case EMFILE:
            case ENFILE:
            case ENOBUFS:
            case ENOMEM:
                // The connection waits in the queue; a dropped client gives its descriptor back.
                if (!clients_.empty())
                    drop(clients_.front().get());
                pauseAccepting();
                return;
            default:
                reopen();
                return;
            }
        }
        // A connection taken shows the socket works, so failed reopenings count from zero again.
        reopenAttempts_ = 0;
        if (!isThisUser(fd)) {
            ::close(fd);
            continue;
        }
        // With 8 clients held, a ninth first drops clients_.front(), so the count stays at 8.
        if (clients_.size() >= maximumClients)
            drop(clients_.front().get());

        auto client = std::make_unique<Client>();
        // raw stays valid for the lambdas: they belong to the notifier and timer that the Client
        // owns, so they go when it does.
        Client* raw = client.get();
        raw->fd = fd;
        raw->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(raw->notifier.get(), &QSocketNotifier::activated, raw->notifier.get(), [this, raw] { readFrom(raw); });
        raw->deadline = std::make_unique<QTimer>();
        raw->deadline->setSingleShot(true);
        QObject::connect(raw->deadline.get(), &QTimer::timeout, raw->deadline.get(), [this, raw] { drop(raw); });
        // The deadline counts from accept, so a slow sender is dropped after 2000 ms however much
        // it has sent.
        raw->deadline->start(clientTime);
        clients_.push_back(std::move(client));
    }
}

void LinkListener::pauseAccepting()
{
    // Disabled, not removed, so the waiting connection stays queued; whatever retry_ was wired to
    // before is replaced.
    acceptNotifier_->setEnabled(false);
    retry_->disconnect();
    QObject::connect(retry_.get(), &QTimer::timeout, retry_.get(), [this] {
        if (acceptNotifier_)
            acceptNotifier_->setEnabled(true);
    });
    retry_->start(acceptPause);
}

void LinkListener::reopen()
{
    // From a zero count, five failed tries 200 ms apart end in giving up; a success returns
    // without restarting the timer.
    closeListener();
    retry_->disconnect();
    QObject::connect(retry_.get(), &QTimer::timeout, retry_.get(), [this] {
        QString error;
        if (bindAndListen(&error))
            return;
        if (++reopenAttempts_ < reopenAttempts) {
            retry_->start(reopenPause);
            return;
        }
        ::unlink(QFile::encodeName(path_).constData());
        // path_ is cleared so the destructor unlinks nothing; onLost gets the last bindAndListen
        // error.
        path_.clear();
        if (onLost)
            onLost(error);
    });
    retry_->start(reopenPause);
}

void LinkListener::readFrom(Client* client)
{
    char buffer[16 * 1024];
    ssize_t n = 0;
    while ((n = ::read(client->fd, buffer, sizeof buffer)) != 0) {
        if (n > 0) {
            client->message.append(buffer, n);
            // Checked after each append, so more than 65536 bytes ends the delivery at once,
            // before the sender stops.
            if (client->message.size() > linkMessage::maximumSize) {
                drop(client);
                return;
            }
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return;
        } else if (errno != EINTR) {
            drop(client); // the connection broke: what came is not a whole delivery
            return;
        }
    }
    // The sender closed its side: the delivery is whole.
    const std::optional<QStringList> links = linkMessage::decode(client->message);
    // An undecodable message is dropped unanswered, so its sender never reads accepted.
    if (links)
        ::send(client->fd, &linkMessage::accepted, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    // The connection closes before onDelivery runs, so the sender is not kept waiting on what the
    // links lead to.
    drop(client);
    if (links && onDelivery)
        onDelivery(*links);
}

void LinkListener::drop(Client* client)
{
    // A client already gone is skipped, since its deadline, its reader and a crowd may each call
    // drop; erasing keeps the rest oldest first.
    const auto found = std::find_if(clients_.begin(), clients_.end(),
                                    [client](const std::unique_ptr<Client>& each) { return each.get() == client; });
    if (found != clients_.end())
        clients_.erase(found);
}

} // namespace zindleapp
