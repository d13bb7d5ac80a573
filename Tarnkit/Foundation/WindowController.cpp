/*
 * Builds and owns a top-level window, either plain or a SheetWindow, hosting a content widget
 * produced by a factory, and saves its geometry to QSettings under an optional frame name.
 * Construction runs in a fixed order: a WindowState is made and handed to the factory, the content
 * goes into a zero-margin vertical layout, the state becomes the window's child, the configure
 * hook runs, the event filter is installed, a saved frame is restored, and only then is the state
 * told its window. The filter saves the frame on every move, resize or hide, and the destructor
 * saves once more before deleting the window.
 */
#include "Tarnkit/Foundation/WindowController.h"

#include "Tarnkit/Foundation/SheetWindow.h"
#include "Tarnkit/Foundation/WindowHelpers.h"
#include "Tarnkit/Foundation/WindowState.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainQueue.h"

#include <QEvent>
#include <QSettings>
#include <QVBoxLayout>

#include <source_location>

namespace tarnkit {

namespace {

void requireMainThread(std::source_location where = std::source_location::current())
{
    foundation::mainQueue::requireMainThread("a window controller is used off the main thread",
                                             "Tarnkit/NSWindowController+SwiftUI", where);
}

} // namespace

QLayout::SizeConstraint sizeConstraint(HostingSizingOptions options)
{
    // Intrinsic sizing overrides the min and max flags; min and max together give
    // SetMinAndMaxSize, neither gives no constraint.
    if (options.testFlag(HostingSizingOption::intrinsicContentSize))
        return QLayout::SetFixedSize;
    const bool minimum = options.testFlag(HostingSizingOption::minSize);
    const bool maximum = options.testFlag(HostingSizingOption::maxSize);
    if (minimum && maximum)
        return QLayout::SetMinAndMaxSize;
    if (minimum)
        return QLayout::SetMinimumSize;
    if (maximum)
        return QLayout::SetMaximumSize;
    return QLayout::SetNoConstraint;
}

WindowController::WindowController(const ContentFactory& rootView, Options options)
    : WindowController(Kind::ordinary, rootView, std::move(options))
{
}

std::unique_ptr<WindowController> WindowController::forSheet(const ContentFactory& rootSheetView, Options options)
{
    // Built with new because make_unique cannot reach this private constructor.
    return std::unique_ptr<WindowController>(new WindowController(Kind::sheet, rootSheetView, std::move(options)));
}

WindowController::WindowController(Kind kind, const ContentFactory& rootView, Options options)
{
    requireMainThread();
    auto state = std::make_unique<WindowState>();
    // The factory sees the state before any window exists; the window is attached last, so
    // observers see it only once the window is fully built.
    std::unique_ptr<QWidget> content = rootView(*state);

    std::unique_ptr<QWidget> window;
    if (kind == Kind::sheet) {
        auto sheet = std::make_unique<SheetWindow>();
        // Clears WA_QuitOnClose, so closing the sheet does not count towards quitting the
        // application.
        sheet->setPreventsApplicationTerminationWhenModal(false);
        window = std::move(sheet);
    } else {
        window = std::make_unique<QWidget>(nullptr, Qt::Window);
    }
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(sizeConstraint(options.sizingOptions));
    // The raw pointer is kept before ownership passes to the layout, which reparents the content
    // into the window.
    content_ = content.get();
    layout->addWidget(content.release());
    // As a direct child of the window the state is found by WindowState::of and is deleted with
    // the window.
    state->setParent(window.get());
    state_ = state.release();

    if (options.configure)
        options.configure(*window);

    window_ = window.release();
    window_->installEventFilter(this);
    // Restoring happens after the filter is installed; restoring_ keeps it from writing the frame
    // back during the move.
    if (options.frameName)
        setWindowFrameAutosaveName(*options.frameName);
    state_->setParentWindow(window_);
}

WindowController::~WindowController()
{
    // window_ reads as null when the window was deleted elsewhere, and then nothing is saved or
    // deleted.
    if (!window_)
        return;
    saveFrame();
    window_->removeEventFilter(this);
    delete window_.data();
}

SheetWindow* WindowController::sheetWindow() const
{
    return qobject_cast<SheetWindow*>(window_.data());
}

QString WindowController::frameSettingsKey(const QString& name)
{
    return QStringLiteral("WindowFrames/") + name;
}

void WindowController::setWindowFrameAutosaveName(const QString& name)
{
    requireMainThread();
    frameName_ = name;
    if (name.isEmpty() || !window_)
        return;
    // A missing or malformed value converts to an invalid QRect, and the window keeps its
    // geometry.
    const QRect saved = QSettings().value(frameSettingsKey(name)).toRect();
    if (saved.isValid()) {
        restoring_ = true;
        window_->setGeometry(saved);
        restoring_ = false;
    }
}

void WindowController::saveFrame() const
{
    if (frameName_.isEmpty() || !window_)
        return;
    QSettings().setValue(frameSettingsKey(frameName_), window_->geometry());
}

void WindowController::showWindow(QObject* /*sender*/)
{
    requireMainThread();
    if (!window_)
        return;
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void WindowController::showWindowCentered(QObject* sender)
{
    showWindow(sender);
    // Once the window is shown and laid out; a window gone by then is left alone.
    foundation::mainQueue::async([shown = window_] {
        if (shown)
            window::properlyCenter(shown);
    });
}

bool WindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && !restoring_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Hide: saveFrame(); break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tarnkit
