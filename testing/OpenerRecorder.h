#pragma once

#include "testing/BuildSlowdown.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

namespace testing_support {

/// Stands in for the desktop's opener while it lives: an `xdg-open` first on PATH that records
/// each argument it is given, byte for byte. What ui::openURL hands the desktop can then be
/// read back as the text that left the process. Main thread.
class OpenerRecorder {
public:
    OpenerRecorder() : previousPath_(qgetenv("PATH"))
    {
        QFile script(directory_.filePath(QStringLiteral("xdg-open")));
        script.open(QIODevice::WriteOnly);
        // NUL after each argument: a link may hold any other byte.
        script.write("#!/bin/sh\nfor a; do printf '%s\\0' \"$a\" >> '" + QFile::encodeName(log()) + "'; done\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(directory_.path()) + ':' + previousPath_);
    }
    ~OpenerRecorder() { qputenv("PATH", previousPath_); }
    OpenerRecorder(const OpenerRecorder&) = delete;
    OpenerRecorder& operator=(const OpenerRecorder&) = delete;

    /// The arguments the opener was given, once it has been given at least count of them or
    /// within has passed (the opener runs detached).
    QStringList arguments(qsizetype count = 1,
                          std::chrono::milliseconds within = scaledForBuild(std::chrono::seconds(10))) const
    {
        const auto end = std::chrono::steady_clock::now() + within;
        QStringList arguments;
        do {
            QFile file(log());
            arguments.clear();
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray bytes = file.readAll();
                for (const QByteArray& argument : bytes.left(bytes.lastIndexOf('\0') + 1).split('\0'))
                    arguments << QString::fromUtf8(argument);
                arguments.removeLast(); // after the last NUL
            }
            if (arguments.size() >= count)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < end);
        return arguments;
    }

private:
    QString log() const { return directory_.filePath(QStringLiteral("opened")); }

    QTemporaryDir directory_;
    QByteArray previousPath_;
};

} // namespace testing_support
