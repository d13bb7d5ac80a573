#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <optional>

namespace testing_support {

/// A whole HTTP/1.1 response as a server writes it before it closes the connection: the status
/// line, Content-Length, extraHeaders (each line ending in "\r\n") and body.
inline QByteArray httpResponse(int status, const QByteArray& reason, const QByteArray& body,
                               const QByteArray& extraHeaders = {})
{
    return "HTTP/1.1 " + QByteArray::number(status) + " " + reason + "\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

/// A one-document HTTP server, on 127.0.0.1 unless told otherwise (main thread): answers every
/// GET with the given status and body, or with a redirect to another address, or with a
/// response written out whole, then closes the connection; or, after hang(), reads each request
/// and never answers it; or, after closeAtOnce(), closes every connection as soon as it comes (a
/// TLS client fails at once). After encrypt(), it speaks HTTPS.
class FeedServer : public QTcpServer {
public:
    explicit FeedServer(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0)
    {
        listen(address, port);
        connect(this, &QTcpServer::newConnection, this, &FeedServer::answer);
    }

    void serve(QByteArray body, int status = 200)
    {
        body_ = std::move(body);
        status_ = status;
        location_.clear();
        response_.clear();
        hangs_ = false;
    }
    /// Answers with these bytes as they are: status lines, headers and body.
    void respond(QByteArray response)
    {
        serve({});
        response_ = std::move(response);
    }
    /// Answers "302 Found" with this Location (none when it is empty).
    void redirect(const QByteArray& location)
    {
        serve({}, 302);
        location_ = location;
    }
    void hang() { hangs_ = true; }
    void closeAtOnce() { closesAtOnce_ = true; }
    /// Takes each connection from now on over TLS, as the server of tls's certificate and key.
    void encrypt(const QSslConfiguration& tls) { tls_ = tls; }
    QUrl url(const QString& path = QStringLiteral("/zindle/zindle.xml")) const
    {
        const QString host = serverAddress().protocol() == QAbstractSocket::IPv6Protocol
                                 ? QStringLiteral("[%1]").arg(serverAddress().toString())
                                 : serverAddress().toString();
        return QUrl(QStringLiteral("http://%1:%2%3").arg(host).arg(serverPort()).arg(path));
    }
    /// Connections taken, whatever came over them.
    int connections() const { return connections_; }
    int requests() const { return requests_; }
    const QByteArray& lastRequestLine() const { return lastRequestLine_; }
    /// Every request line so far, in order ("GET /zindle/zindle.xml HTTP/1.1").
    const QList<QByteArray>& requestLines() const { return requestLines_; }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        if (!tls_) {
            QTcpServer::incomingConnection(descriptor);
            return;
        }
        auto* socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setSslConfiguration(*tls_);
        socket->startServerEncryption();
        addPendingConnection(socket); // what it reads and writes from now on is the plain text
    }

private:
    void answer()
    {
        while (QTcpSocket* socket = nextPendingConnection()) {
            ++connections_;
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            if (closesAtOnce_) {
                socket->disconnectFromHost();
                continue;
            }
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                request_ += socket->readAll();
                if (!request_.contains("\r\n\r\n"))
                    return;
                ++requests_;
                lastRequestLine_ = request_.left(request_.indexOf("\r\n"));
                requestLines_ << lastRequestLine_;
                request_.clear();
                if (hangs_)
                    return;
                if (!response_.isEmpty()) {
                    socket->write(response_);
                    socket->disconnectFromHost();
                    return;
                }
                const QByteArray location = location_.isEmpty() ? QByteArray() : "Location: " + location_ + "\r\n";
                socket->write(httpResponse(status_, "Status", body_, location + "Content-Type: application/rss+xml\r\n"));
                socket->disconnectFromHost();
            });
        }
    }

    QByteArray body_;
    int status_ = 200;
    QByteArray location_;
    QByteArray response_;
    bool hangs_ = false;
    bool closesAtOnce_ = false;
    std::optional<QSslConfiguration> tls_;
    QByteArray request_;
    QByteArray lastRequestLine_;
    QList<QByteArray> requestLines_;
    int connections_ = 0;
    int requests_ = 0;
};

} // namespace testing_support
