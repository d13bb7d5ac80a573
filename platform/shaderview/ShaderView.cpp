/*
 * Hosts a drawing surface made by its Device and drives a delegate's drawing into it. A
 * single-shot timer paces frames: each timeout updates the surface and schedules the next, and
 * updateTimer() starts or stops that chain whenever the surface, the pause state or visibility
 * changes. drawFrame() lends the delegate the current pass and drawable only for the length of its
 * draw call, after reporting any change in drawable size.
 */
#include "platform/shaderview/ShaderView.h"

#include "platform/shaderview/MainThread.h"

#include <QOpenGLWidget>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace shaderview {

ShaderView::ShaderView(std::shared_ptr<Device> device, QWidget* parent) : QWidget(parent), device_(std::move(device))
{
    // QTimer counts whole milliseconds; frameInterval() spreads the remainder so 60 frames
    // take one second, and a precise timer keeps each interval to the millisecond.
    frameTimer_.setTimerType(Qt::PreciseTimer);
    // Single-shot so every frame can be given its own interval by frameInterval().
    frameTimer_.setSingleShot(true);
    QObject::connect(&frameTimer_, &QTimer::timeout, this, [this] {
        if (surface_)
            surface_->update();
        scheduleNextFrame();
    });
    rebuildSurface();
}

ShaderView::~ShaderView()
{
    // The surface draws through us: it goes first, with no delegate left to call.
    delegate_ = nullptr;
    delete surface_.data();
}

void ShaderView::setDevice(std::shared_ptr<Device> device)
{
    requireMainThread();
    device_ = std::move(device);
    rebuildSurface();
}

void ShaderView::setColorPixelFormat(PixelFormat format)
{
    if (format == colorPixelFormat_)
        return;
    colorPixelFormat_ = format;
    rebuildSurface();
}

void ShaderView::rebuildSurface()
{
    // The old surface goes before the new one is made; with no device, surface_ stays null and the
    // timer is stopped by updateTimer().
    delete surface_.data();
    surface_ = device_ ? device_->makeDrawingSurface(*this) : nullptr;
    if (surface_) {
        surface_->setGeometry(rect());
        surface_->show();
    }
    updateTimer();
}

void ShaderView::setPreferredFramesPerSecond(int framesPerSecond)
{
    // Zero or negative rates become 1; frameIndex_ restarts so the spread of leftover milliseconds
    // begins again at the new rate.
    framesPerSecond_ = std::max(1, framesPerSecond);
    frameIndex_ = 0;
    updateTimer();
}

void ShaderView::setPaused(bool paused)
{
    requireMainThread();
    paused_ = paused;
    updateTimer();
}

void ShaderView::setNeedsDisplay()
{
    if (surface_)
        surface_->update();
}

QSize ShaderView::drawableSize() const
{
    const qreal ratio = devicePixelRatioF();
    return QSize(int(std::lround(width() * ratio)), int(std::lround(height() * ratio)));
}

// At 60 fps, index 0 gives 16 - 0 = 16, index 1 gives 33 - 16 = 17, index 2 gives 50 - 33 = 17;
// the terms telescope, so the 60 intervals of each second add up to exactly 1000.
int ShaderView::frameInterval(long long frameIndex, int framesPerSecond)
{
    const long long fps = std::max(1, framesPerSecond);
    // The modulo restarts the pattern each second, so the ever-growing frameIndex_ never makes the
    // products large.
    const long long index = frameIndex % fps;
    return int((1000 * (index + 1)) / fps - (1000 * index) / fps);
}

void ShaderView::updateTimer()
{
    // An already active timer is left alone, so calling this again does not restart the interval
    // in progress.
    const bool running = surface_ && !paused_ && isVisible();
    if (running && !frameTimer_.isActive())
        scheduleNextFrame();
    else if (!running)
        frameTimer_.stop();
}

void ShaderView::scheduleNextFrame()
{
    if (!surface_ || paused_ || !isVisible())
        return;
    frameTimer_.start(frameInterval(frameIndex_++, framesPerSecond_));
}

void ShaderView::drawFrame(const RenderPassDescriptor& pass)
{
    requireMainThread();
    updateDrawableSize();
    // The size is recorded even with no delegate, so a delegate set later hears of the size only
    // when it next changes.
    if (!delegate_)
        return;
    currentPass_ = pass;
    currentDrawable_ = Drawable{pass.size};
    delegate_->draw(*this);
    // Cleared after the call, so the pass and drawable are only available during draw().
    currentPass_.reset();
    currentDrawable_.reset();
}

void ShaderView::updateDrawableSize()
{
    const QSize size = drawableSize();
    if (size == reportedDrawableSize_)
        return;
    reportedDrawableSize_ = size;
    if (delegate_)
        delegate_->drawableSizeWillChange(*this, size);
}

QImage ShaderView::grabFrame()
{
    // Any other kind of surface, or none, gives an empty image.
    auto* gl = qobject_cast<QOpenGLWidget*>(surface_.data());
    // A GL surface grabbed before it is on screen makes a context outside the shared group.
    if (!gl || !gl->isVisible())
        return {};
    return gl->grabFramebuffer();
}

void ShaderView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (surface_)
        surface_->setGeometry(rect());
    // A resize can change the drawable size, so it is reported here as well as before each frame.
    updateDrawableSize();
}

void ShaderView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateTimer();
}

void ShaderView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateTimer();
}

} // namespace shaderview
