// The main of the test programs that run in a private network namespace (see
// NetworkNamespace.h). The program starts itself again inside a new user and network namespace
// (unshare, which needs no privilege where user namespaces are allowed), after bringing up the
// namespace's loopback interface with the address of the other machine on it (ip). Without
// those tools it runs as it is, and says why, for the tests to skip; when they are there but
// cannot make the namespace, the program fails with their words.

#include "testing/NetworkNamespace.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace {

constexpr const char* insideVariable = "ZINDLE_TEST_IN_NETWORK_NAMESPACE";

// A program by name on the path or where the system keeps its administration programs.
QString findProgram(const QString& name)
{
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin"}) : found;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<char*> arguments(argv, argv + argc); // gtest takes its own out of argv
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) // test discovery: nothing runs
        return RUN_ALL_TESTS();

    if (!qEnvironmentVariableIsSet(insideVariable)) {
        const QString unshare = findProgram("unshare");
        const QString ip = findProgram("ip");
        if (unshare.isEmpty() || ip.isEmpty()) {
            const QString why = QStringLiteral("no private network namespace: %1 is not installed")
                                    .arg(unshare.isEmpty() ? "unshare (util-linux)" : "ip (iproute2)");
            std::fprintf(stderr, "%s\n", qPrintable(why));
            qputenv(testing_support::noNetworkNamespaceVariable, why.toLocal8Bit());
        } else {
            qputenv(insideVariable, "1");
            const QByteArray self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().toLocal8Bit();
            const QByteArray setUp = QByteArray("\"$1\" link set lo up && \"$1\" address add ")
                                     + testing_support::addressElsewhere + "/32 dev lo && shift && exec \"$@\"";
            std::vector<QByteArray> words{unshare.toLocal8Bit(), "--map-root-user", "--net", "--", "/bin/sh", "-c",
                                          setUp, "sh", ip.toLocal8Bit(), self};
            for (auto argument = arguments.begin() + 1; argument != arguments.end(); ++argument)
                words.emplace_back(*argument);
            std::vector<char*> again;
            for (QByteArray& word : words)
                again.push_back(word.data());
            again.push_back(nullptr);
            ::execv(again[0], again.data());
            std::fprintf(stderr, "cannot start %s: %s\n", again[0], std::strerror(errno));
            return 1;
        }
    }
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
