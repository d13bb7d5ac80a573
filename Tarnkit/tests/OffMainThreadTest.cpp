/*
 * Checks that each of three main-thread helpers (making a XiblessView, calling subviews, making a
 * WindowController) ends the process when called from a worker thread, with a message naming its
 * own file. Each case runs its call through onAnotherThread inside EXPECT_DEATH, which matches the
 * message as a regular expression; that is why the plus signs are escaped.
 */
#include "Tarnkit/Foundation/ViewSugar.h"
#include "Tarnkit/Foundation/WindowController.h"
#include "Tarnkit/Foundation/WindowState.h"
#include "Tarnkit/Foundation/Xibless.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <functional>
#include <memory>
#include <thread>

namespace {

using namespace tarnkit;

class PlainView : public XiblessView {};

void onAnotherThread(const std::function<void()>& call)
{
    // Joining keeps the call synchronous, so the death happens inside the EXPECT_DEATH statement
    // and not after it.
    std::thread(call).join();
}

// A helper of the main thread called from another stops the process, naming its own file.
TEST(OffTheMainThread, EachHelperStopsNamingItsFile)
{
    QWidget root;
    const struct {
        const char* helper;
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {"XiblessView", [] { PlainView view; },
         "a view is made off the main thread: file Tarnkit/NSViewController\\+Xibless, line"},
        {"subviews(matching:)", [&] { subviews(&root, [](QWidget*) { return true; }); },
         "a view is used off the main thread: file Tarnkit/NSView\\+Sugar, line"},
        {"WindowController",
         [] { WindowController controller([](WindowState&) { return std::make_unique<QWidget>(); }); },
         "a window controller is used off the main thread: file Tarnkit/NSWindowController\\+SwiftUI, line"},
    };
    for (const auto& c : cases)
        EXPECT_DEATH(onAnotherThread(c.call), c.message) << c.helper;
}

} // namespace
