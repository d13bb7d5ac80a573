#pragma once

#include "testing/FeedServer.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <map>
#include <memory>

namespace testing_support {

/// An HTTP proxy on 127.0.0.1, as the networks that let nothing out but through one have (main
/// thread): it tunnels CONNECT host:port, and forwards a plain request for an absolute address
/// (asking for its path), each to the server on this machine that its host:port is routed to, so
/// that names which resolve nowhere reach a test's servers. Anything else is answered "502 Bad
/// Gateway".
class HttpProxy : public QTcpServer {
public:
    HttpProxy()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, &HttpProxy::accept);
    }

    /// Sends what is asked of authority ("feed.invalid:443") to port on 127.0.0.1.
    void route(const QByteArray& authority, quint16 port) { routes_[authority] = port; }
    /// "http://127.0.0.1:<port>", as a proxy variable names it.
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
    /// Every request line it was sent, in order ("CONNECT feed.invalid:443 HTTP/1.1").
    const QList<QByteArray>& requestLines() const { return requestLines_; }

private:
    void accept()
    {
        while (QTcpSocket* client = nextPendingConnection()) {
            connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            auto head = std::make_shared<QByteArray>();
            connect(client, &QTcpSocket::readyRead, this, [this, client, head] {
                *head += client->readAll();
                if (!head->contains("\r\n\r\n"))
                    return;
                disconnect(client, &QTcpSocket::readyRead, this, nullptr);
                pass(client, *head);
            });
        }
    }

    // request: its head and whatever came after it.
    void pass(QTcpSocket* client, const QByteArray& request)
    {
        const qsizetype lineEnd = request.indexOf("\r\n");
        const QByteArray line = request.left(lineEnd);
        requestLines_ << line;
        const QList<QByteArray> words = line.split(' ');
        const bool tunnel = words.value(0) == "CONNECT";
        const QUrl absolute = QUrl::fromEncoded(words.value(1));
        const QByteArray authority =
            tunnel ? words.value(1) : absolute.host().toLatin1() + ':' + QByteArray::number(absolute.port(80));
        const auto route = routes_.find(authority);
        if (route == routes_.end()) {
            client->write(httpResponse(502, "Bad Gateway", {}));
            client->disconnectFromHost();
            return;
        }
        // What the server is sent first: what came after the head of a CONNECT; a request as a
        // server expects it, naming only the path.
        const QByteArray forward =
            tunnel ? request.sliced(request.indexOf("\r\n\r\n") + 4)
                   : words.value(0) + ' ' + absolute.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + ' '
                         + words.value(2) + request.sliced(lineEnd);
        auto* server = new QTcpSocket(client); // goes with the client
        const auto unreachable =
            connect(server, &QTcpSocket::errorOccurred, client, [client] { client->disconnectFromHost(); });
        connect(server, &QTcpSocket::connected, client, [client, server, tunnel, forward, unreachable] {
            disconnect(unreachable);
            if (tunnel)
                client->write("HTTP/1.1 200 Connection established\r\n\r\n");
            server->write(forward + client->readAll());
            connect(client, &QTcpSocket::readyRead, server, [client, server] { server->write(client->readAll()); });
            connect(server, &QTcpSocket::readyRead, client, [client, server] { client->write(server->readAll()); });
            connect(client, &QTcpSocket::disconnected, server, [server] { server->disconnectFromHost(); });
            connect(server, &QTcpSocket::disconnected, client, [client, server] {
                client->write(server->readAll());
                client->disconnectFromHost();
            });
        });
        server->connectToHost(QHostAddress::LocalHost, route->second);
    }

    std::map<QByteArray, quint16> routes_;
    QList<QByteArray> requestLines_;
};

} // namespace testing_support
