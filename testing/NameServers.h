#pragma once

// For the test programs that run in a private network namespace (testing/NetworkNamespace.h):
// they may play the name servers of the machine's resolver there.

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QUdpSocket>

#include <memory>
#include <vector>

namespace testing_support {

/// The name servers of this machine's resolver, on the namespace's loopback interface: each
/// reads every query and never answers, as a name server that hangs, or answers each at once
/// that no such name exists. Main thread.
class NameServers {
public:
    enum class Answer { never, noSuchName };

    explicit NameServers(Answer answer = Answer::never) : answer_(answer) {}

    /// Why there are none (empty when there are).
    QString start()
    {
        QFile configuration(QStringLiteral("/etc/resolv.conf"));
        QList<QHostAddress> addresses;
        if (configuration.open(QIODevice::ReadOnly))
            for (const QByteArray& line : configuration.readAll().split('\n'))
                if (const QList<QByteArray> words = line.simplified().split(' '); words.value(0) == "nameserver")
                    addresses << QHostAddress(QString::fromLatin1(words.value(1)));
        if (addresses.isEmpty())
            addresses << QHostAddress(QHostAddress::LocalHost); // the resolver's own default
        const QString ip = QStandardPaths::findExecutable("ip", {"/usr/sbin", "/sbin", "/usr/bin", "/bin"});
        for (const QHostAddress& address : addresses) {
            if (!address.isLoopback() && !QNetworkInterface::allAddresses().contains(address))
                QProcess::execute(ip, {"address", "add", address.toString(), "dev", "lo"});
            auto* socket = new QUdpSocket;
            sockets_.emplace_back(socket);
            if (!socket->bind(address, 53))
                return QStringLiteral("cannot serve names at %1: %2").arg(address.toString(), socket->errorString());
            QObject::connect(socket, &QUdpSocket::readyRead, socket, [this, socket] {
                while (socket->hasPendingDatagrams()) {
                    const QNetworkDatagram query = socket->receiveDatagram();
                    ++queries_;
                    if (answer_ == Answer::noSuchName && query.data().size() >= 12)
                        socket->writeDatagram(query.makeReply(noSuchName(query.data())));
                }
            });
        }
        return {};
    }

    int queries() const { return queries_; }

private:
    // The query sent back as its answer (RFC 1035, 4.1.1): a response, recursion available,
    // response code 3 (the name does not exist).
    static QByteArray noSuchName(QByteArray message)
    {
        message[2] = char(message[2] | 0x80);
        message[3] = char(0x80 | 3);
        return message;
    }

    Answer answer_;
    std::vector<std::unique_ptr<QUdpSocket>> sockets_;
    int queries_ = 0;
};

} // namespace testing_support
