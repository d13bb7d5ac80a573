/*
 * Hosts a ShaderView inside a given widget and drives it from that widget's own show and hide
 * events. A non-spontaneous show creates the view and its renderer and unpauses them, and a
 * non-spontaneous hide pauses and deletes both. While shown, the controller pauses or resumes
 * rendering as the window that holds its widget loses or gains key status. The view pointer and
 * the renderer are reset together in removeShaderView, which both hide and destruction go through.
 * Every entry point first requires the main thread.
 */
#include "OstrelShaders/ShaderViewController.h"

#include "platform/ui/ViewAnchoring.h"
#include "platform/shaderview/MainThread.h"
#include "platform/shaderview/WindowKeyNotifications.h"

#include <QEvent>

namespace ostrelshaders {

using foundation::Notification;
using foundation::NotificationCenter;
using shaderview::ShaderView;

namespace {
constexpr std::string_view source = "OstrelShaders/ShaderViewController";
}

// The event filter on view is how show and hide reach the controller; with a null view nothing is
// filtered and viewWillAppear returns early. Window key notifications are started here so that the
// observers added in viewDidAppear receive them.
ShaderViewController::ShaderViewController(QWidget* view, RendererEnvironment environment, QObject* parent)
    : QObject(parent), view_(view), environment_(std::move(environment))
{
    shaderview::requireMainThread(source);
    if (view)
        view->installEventFilter(this);
    shaderview::startWindowKeyNotifications();
}

ShaderViewController::~ShaderViewController()
{
    // Observers go first, since their lambdas capture this and must not run during or after
    // teardown.
    NotificationCenter::defaultCenter().removeObserver(this);
    removeShaderView();
}

void ShaderViewController::viewWillAppear()
{
    shaderview::requireMainThread(source);
    // A second show without a hide finds metalKitView_ set and creates nothing.
    if (metalKitView_ || !view_)
        return;
    auto* shaderView = new ShaderView(environment_.systemDefaultDevice(), view_);
    // Sized to view_ at once and anchored to all its sides, so the first frame already covers the
    // whole widget.
    shaderView->setGeometry(view_->rect());
    metalKitView_ = shaderView;
    ui::anchorToAllSidesOf(*shaderView, view_, QMargins());
    shaderView->setColorPixelFormat(shaderview::PixelFormat::rgba16Float);
    shaderView->setPreferredFramesPerSecond(60);
    try {
        renderer_ = makeRenderer(*shaderView);
    } catch (const std::exception&) {
        // No device, or shaders that do not build: the view stays empty; nothing to tell.
        renderer_.reset();
    }
    // rendererDidLoad runs only when makeRenderer succeeded; on failure the view is still shown,
    // with a null delegate.
    if (renderer_)
        rendererDidLoad();
    shaderView->setDelegate(renderer_.get());
    shaderView->show();
}

void ShaderViewController::viewDidAppear()
{
    shaderview::requireMainThread(source);
    if (metalKitView_)
        metalKitView_->setPaused(false);
    auto& center = NotificationCenter::defaultCenter();
    // Each handler filters through isAboutOurWindow, so key changes of other windows are ignored.
    center.addObserver(this, shaderview::windowDidBecomeKeyNotification, nullptr,
                       [this](const Notification& n) { handleDidBecomeKey(n); });
    center.addObserver(this, shaderview::windowDidResignKeyNotification, nullptr,
                       [this](const Notification& n) { handleDidResignKey(n); });
}

void ShaderViewController::viewDidDisappear()
{
    shaderview::requireMainThread(source);
    removeShaderView();
}

void ShaderViewController::removeShaderView()
{
    // Paused and left without a delegate before deletion, so it makes no more calls into the
    // renderer, which is released after it; with no view, only the reset runs.
    if (ShaderView* shaderView = metalKitView_) {
        shaderView->setPaused(true);
        shaderView->setDelegate(nullptr);
        delete shaderView;
    }
    metalKitView_ = nullptr;
    renderer_.reset();
}

bool ShaderViewController::isAboutOurWindow(const Notification& notification) const
{
    // A null notification object or a missing view never matches.
    return view_ && notification.object && notification.object == view_->window();
}

void ShaderViewController::handleDidBecomeKey(const Notification& notification)
{
    shaderview::requireMainThread(source);
    if (!isAboutOurWindow(notification))
        return;
    // The renderer is resumed before the view is unpaused; handleDidResignKey pauses them in the
    // same order.
    if (renderer_)
        renderer_->resume();
    if (metalKitView_)
        metalKitView_->setPaused(false);
}

void ShaderViewController::handleDidResignKey(const Notification& notification)
{
    shaderview::requireMainThread(source);
    if (!isAboutOurWindow(notification))
        return;
    if (renderer_)
        renderer_->pause();
    if (metalKitView_)
        metalKitView_->setPaused(true);
}

bool ShaderViewController::eventFilter(QObject* watched, QEvent* event)
{
    // A minimised window's hide and show are spontaneous: the animation just waits.
    if (watched == view_ && !event->spontaneous()) {
        // A show runs viewWillAppear before viewDidAppear, so the view exists before it is
        // unpaused; the event is then passed on unchanged.
        if (event->type() == QEvent::Show) {
            viewWillAppear();
            viewDidAppear();
        } else if (event->type() == QEvent::Hide) {
            viewDidDisappear();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ostrelshaders
