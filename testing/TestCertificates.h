#pragma once

#include "testing/BuildSlowdown.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QStringList>
#include <QTemporaryDir>

namespace testing_support {

/// Certificates made for a test by openssl, in a folder of their own that goes with them: an
/// authority's, and two a server for host can show, one the authority signed and one that
/// signed itself. They are valid for two days from now.
class TestCertificates {
public:
    explicit TestCertificates(const QString& host)
    {
        const QStringList forHost{"-subj", "/CN=" + host, "-addext", "subjectAltName=DNS:" + host};
        problem_ = make("authority", {"-subj", "/CN=Zindle test authority", "-addext",
                                      "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign"});
        if (problem_.isEmpty())
            problem_ = make("signed",
                            forHost + QStringList{"-CA", path("authority.pem"), "-CAkey", path("authority.key")});
        if (problem_.isEmpty())
            problem_ = make("self-signed", forHost);
    }

    /// Why there are none (empty when there are).
    const QString& problem() const { return problem_; }
    /// The authority's certificate, as a file of certificate authorities holds it (PEM).
    QString authorityFile() const { return path("authority.pem"); }
    /// A server's TLS, with the certificate the authority signed or the one that signed itself.
    QSslConfiguration server(bool signedByTheAuthority) const
    {
        const QString name = signedByTheAuthority ? QStringLiteral("signed") : QStringLiteral("self-signed");
        QFile certificate(path(name + ".pem"));
        QFile key(path(name + ".key"));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        if (certificate.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly)) {
            tls.setLocalCertificate(QSslCertificate(&certificate, QSsl::Pem));
            tls.setPrivateKey(QSslKey(&key, QSsl::Ec, QSsl::Pem));
        }
        tls.setPeerVerifyMode(QSslSocket::VerifyNone); // clients show no certificate
        return tls;
    }

private:
    QString path(const QString& file) const { return QDir(folder_.path()).filePath(file); }

    // Makes name.pem and name.key; why not, when it could not.
    QString make(const QString& name, const QStringList& arguments) const
    {
        QProcess openssl;
        openssl.start("openssl", QStringList{"req", "-config", "/dev/null", "-x509", "-newkey", "ec", "-pkeyopt",
                                             "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-keyout",
                                             path(name + ".key"), "-out", path(name + ".pem")}
                                     + arguments);
        if (!openssl.waitForFinished(20'000 * buildSlowdown))
            return "openssl did not run (scripts/packages.txt): " + openssl.errorString();
        if (openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
            return "openssl could not make the " + name
                   + " certificate: " + QString::fromLocal8Bit(openssl.readAllStandardError());
        return {};
    }

    QTemporaryDir folder_;
    QString problem_;
};

} // namespace testing_support
