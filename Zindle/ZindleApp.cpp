/*
 * Sets up the application's lasting parts on the main thread: an update controller owned by a
 * shared SparkleHelper that is also its delegate, the window icon, and a menu of About, Check for
 * Updates and Quit. showMainWindow builds the window on demand with that menu and brings it
 * forward on each call.
 */
#include "Zindle/ZindleApp.h"

#include "Zindle/AboutPanel.h"
#include "Zindle/AppResources.h"
#include "Zindle/ContentView.h"
#include "Zindle/ContentViewModel.h"
#include "Zindle/MainWindow.h"

#include "platform/foundation/MainQueue.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>

namespace zindleapp {

namespace {

constexpr std::string_view source = "Zindle/ZindleApp";
constexpr qreal buttonWidth = 180;

QString localized(const char* key)
{
    return QCoreApplication::translate("Zindle", key);
}

// The factory used when the constructor is given none.
std::unique_ptr<update::StandardUpdaterController> standardController(bool startingUpdater,
                                                                      update::UpdaterDelegate* delegate)
{
    return std::make_unique<update::StandardUpdaterController>(startingUpdater, delegate);
}

} // namespace

ZindleApp::ZindleApp(ControllerFactory makeController)
{
    foundation::mainQueue::requireMainThread("ZindleApp.init() called off the main thread", source);
    if (!makeController)
        makeController = standardController;
    appDelegate_ = std::make_unique<AppDelegate>();
    sparkleHelper_ = std::make_shared<SparkleHelper>();
    // The factory gets false, and the controller is started on the next line, once the helper
    // holds it.
    sparkleHelper_->updaterController = makeController(false, sparkleHelper_.get());
    sparkleHelper_->updaterController->startUpdater();
    appDelegate_->sparkleHelper = sparkleHelper_;

    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(ImageResource::appIcon().image(2.0))));

    menu_ = std::make_unique<QMenu>(localized("Zindle"));
    about_ = menu_->addAction(localized("About"));
    // With no context object, each of these connections lasts as long as its action.
    QObject::connect(about_, &QAction::triggered, [] {
        foundation::mainQueue::requireMainThread("About called off the main thread", source);
        orderFrontStandardAboutPanel();
    });
    menu_->addSeparator();
    checkForUpdates_ = menu_->addAction(localized("Check for Updates\u2026"));
    // Capturing this holds: the action belongs to menu_, which this object owns.
    QObject::connect(checkForUpdates_, &QAction::triggered, [this] { checkForUpdates(); });
    menu_->addSeparator();
    QAction* quit = menu_->addAction(localized("Quit Zindle"));
    quit->setShortcut(QKeySequence::Quit);
    // From any of the application's windows (the update dialog too), as the menu's name says.
    quit->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(quit, &QAction::triggered, [] { QCoreApplication::quit(); });
}

ZindleApp::~ZindleApp()
{
    // Runs before the members go, so the window built with menu_ is deleted before menu_ is.
    delete window_.data();
}

void ZindleApp::checkForUpdates()
{
    foundation::mainQueue::requireMainThread("Check for Updates called off the main thread", source);
    // Does nothing while no controller is set.
    if (sparkleHelper_->updaterController)
        sparkleHelper_->updaterController->checkForUpdates(nullptr);
}

MainWindow& ZindleApp::showMainWindow()
{
    foundation::mainQueue::requireMainThread("the window is built off the main thread", source);
    // Each window built gets a fresh ContentViewModel, and it deletes itself when closed.
    if (!window_) {
        auto* content = new ContentView(std::make_shared<ContentViewModel>(), false, buttonWidth);
        window_ = new MainWindow(content, menu_.get());
        window_->setAttribute(Qt::WA_DeleteOnClose);
    }
    // show, raise and activateWindow bring an existing window forward too, as the hand-over's
    // onDelivery relies on.
    window_->show();
    window_->raise();
    window_->activateWindow();
    return *window_;
}

} // namespace zindleapp
