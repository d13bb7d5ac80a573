/*
 * A shader view that sets up its renderer again each time it gets a parent. Setup drops the
 * delegate and the old renderer, takes the environment's default device, sets a 16-bit float
 * colour format and builds an AboutRenderer. If that construction throws, the view has no delegate
 * and draws nothing.
 */
#include "OstrelShaders/AboutSampleView.h"

#include "platform/shaderview/MainThread.h"

#include <QEvent>

namespace ostrelshaders {

AboutSampleView::AboutSampleView(QWidget* parent, RendererEnvironment environment)
    : ShaderView(nullptr, parent), environment_(std::move(environment))
{
    // A view made with a parent gets no ParentChange event for it, so setup runs here instead.
    if (parent)
        viewDidMoveToSuperview();
}

AboutSampleView::~AboutSampleView()
{
    // The renderer is detached from the view before the member renderer_ is destroyed.
    setDelegate(nullptr);
}

bool AboutSampleView::event(QEvent* event)
{
    const bool handled = ShaderView::event(event);
    if (event->type() == QEvent::ParentChange)
        viewDidMoveToSuperview();
    return handled;
}

void AboutSampleView::viewDidMoveToSuperview()
{
    shaderview::requireMainThread("OstrelShaders/AboutSampleView");
    // The delegate is cleared before the old renderer is freed, so the view never points at a
    // destroyed renderer.
    setDelegate(nullptr);
    renderer_.reset();
    setDevice(environment_.systemDefaultDevice());
    setColorPixelFormat(shaderview::PixelFormat::rgba16Float);
    try {
        renderer_ = std::make_unique<AboutRenderer>(*this, environment_);
    } catch (const std::exception&) {
        // Shows nothing; there is nobody to tell.
    }
    setDelegate(renderer_.get());
}

} // namespace ostrelshaders
