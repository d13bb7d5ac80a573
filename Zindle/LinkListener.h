#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;
class QTimer;

namespace zindleapp {

/// The running instance's end of the hand-over: a local stream socket that takes later
/// launches' links (see LinkMessage.h) and hands each delivery on.
///
/// It stays answering whatever its clients do: only this user's processes are taken; a client
/// has about two seconds for its delivery and at most 64 KiB; of more than a few clients at
/// once the oldest is dropped; when the process runs out of descriptors it drops a client and
/// waits a moment rather than giving up; and a listening socket that fails is opened afresh, a
/// few times, before it is given up and onLost says why. Main thread.
class LinkListener {
public:
    /// path: the socket's path, in a folder of this user's own (what is there is replaced).
    explicit LinkListener(QString path);
    ~LinkListener();
    LinkListener(const LinkListener&) = delete;
    LinkListener& operator=(const LinkListener&) = delete;

    /// Binds and listens, so that clients can connect (they wait for their answer until
    /// serve()). Needs no application object. False, with error set, when it cannot.
    bool open(QString* error);
    /// Takes clients from the event loop from now on. Needs the application object.
    void serve();

    /// Called with the links of each whole delivery, after its sender was told they were taken.
    std::function<void(const QStringList& links)> onDelivery;
    /// Called once when the listener could not be opened again: why, in words.
    std::function<void(const QString& why)> onLost;

private:
    struct Client;

    bool bindAndListen(QString* error);
    void closeListener();
    void acceptClients();
    void pauseAccepting();
    void reopen();
    void readFrom(Client* client);
    void drop(Client* client);

    QString path_;
    int fd_ = -1;
    bool serving_ = false;
    int reopenAttempts_ = 0;
    std::unique_ptr<QSocketNotifier> acceptNotifier_;
    std::unique_ptr<QTimer> retry_;
    std::vector<std::unique_ptr<Client>> clients_; // oldest first
};

} // namespace zindleapp
