// An application that ends while a fetch is under way. This program makes its own application
// object (it has no GUI test main), so the test can destroy it.

#include "platform/foundation/Fetch.h"

#include "platform/foundation/CurlMulti.h"
#include "platform/foundation/tests/EventLoopWait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTcpServer>

#include <memory>

namespace foundation {
namespace {

// The application's services go as it starts to be destroyed, before its children; a transfer
// still under way then must not reach them. The fetch layer's multi handle, with its
// transfers, must be gone by that point.
TEST(FetchShutdown, TheMultiHandleIsGoneBeforeTheApplicationsServices)
{
    int argc = 1;
    char name[] = "fetch-shutdown";
    char* argv[] = {name, nullptr};
    auto application = std::make_unique<QCoreApplication>(argc, argv);

    QTcpServer server; // accepts and never answers, so the request is under way at the end
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    bool completed = false;
    fetch(QUrl(QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(server.serverPort())),
          [&](FetchResult) { completed = true; });
    ASSERT_TRUE(test::runEventLoopUntil([&] { return server.hasPendingConnections(); }));
    const auto multiHandles = [](const QObject* owner) {
        return owner->findChildren<QObject*>(QLatin1String(CurlMulti::objectNameOfTheApplications)).size();
    };
    ASSERT_EQ(multiHandles(application.get()), 1);

    QObject* const raw = application.get();
    qsizetype multiHandlesWhenServicesGo = -1;
    QObject::connect(raw, &QObject::destroyed, [&] { multiHandlesWhenServicesGo = multiHandles(raw); });
    application.reset();
    EXPECT_EQ(multiHandlesWhenServicesGo, 0);
    EXPECT_FALSE(completed) << "a request cut short by the end of the program reports nothing";
}

} // namespace
} // namespace foundation
