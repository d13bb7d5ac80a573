/*
 * Shared setup for renderers that draw one quad covering the whole view. The constructor takes the
 * view's device and a command queue and throws when either is missing. finishConstruction, called
 * next, builds the quad vertex buffer, sets the viewport from the drawable size and starts the
 * clock. Each frame runs beginFrame, then encodeQuadSetup with the caller's pipeline, then
 * finishFrame, which draws, ends encoding, presents and commits.
 */
#include "OstrelShaders/FullViewRenderer.h"

#include "OstrelShaders/QuadVertexBuffer.h"
#include "platform/shaderview/MainThread.h"
#include "platform/shaderview/ShaderError.h"

namespace ostrelshaders {

using shaderview::ShaderView;

namespace {
constexpr std::string_view source = "OstrelShaders/FullViewRenderer";

shaderview::Viewport viewportOf(QSize size)
{
    // The origin is 0, 0 with the full size and depth 0...1, e.g. 800 × 600 gives {0, 0, 800, 600,
    // 0, 1}.
    return {0, 0, double(size.width()), double(size.height()), 0, 1};
}
} // namespace

FullViewRenderer::FullViewRenderer(ShaderView& view, const RendererEnvironment& environment)
    : device_(view.sharedDevice()), clock_(environment.clock)
{
    shaderview::requireMainThread(source);
    if (!device_)
        throw RendererError::noValidDevice();
    commandQueue_ = device_->makeCommandQueue();
    if (!commandQueue_)
        throw RendererError::noValidDevice();
}

void FullViewRenderer::finishConstruction(const ShaderView& view)
{
    // The helper returns the buffer and its vertex count; a null buffer means the device could not
    // make it.
    auto [buffer, count] = makeQuadVertexBuffer(*device_);
    if (!buffer)
        throw shaderview::ShaderError("the device cannot hold the full-view quad");
    vertexBuffer_ = std::move(buffer);
    vertexCount_ = count;
    viewport_ = viewportOf(view.drawableSize());
    // The clock starts only after the buffer and viewport are ready.
    clock_.start();
}

void FullViewRenderer::drawableSizeWillChange(ShaderView&, QSize size)
{
    shaderview::requireMainThread(source);
    // Keeps the viewport in step with the drawable, so later frames cover the new size.
    viewport_ = viewportOf(size);
}

std::array<float, 2> FullViewRenderer::viewSize() const
{
    // The viewport's size as floats, e.g. an 800 × 600 viewport gives {800, 600}.
    return {float(viewport_.width), float(viewport_.height)};
}

std::optional<FullViewRenderer::Frame> FullViewRenderer::beginFrame(ShaderView& view)
{
    shaderview::requireMainThread(source);
    const shaderview::RenderPassDescriptor* pass = view.currentRenderPassDescriptor();
    // When any step returns nothing, no frame is made and the caller skips drawing.
    if (!pass)
        return std::nullopt;
    Frame frame;
    frame.commands = commandQueue_->makeCommandBuffer();
    if (!frame.commands)
        return std::nullopt;
    frame.encoder = frame.commands->makeRenderCommandEncoder(*pass);
    if (!frame.encoder)
        return std::nullopt;
    return frame;
}

void FullViewRenderer::encodeQuadSetup(shaderview::RenderCommandEncoder& encoder,
                                       const shaderview::RenderPipelineState& pipeline) const
{
    encoder.setRenderPipelineState(pipeline);
    encoder.setViewport(viewport_);
    // The quad's vertex buffer is bound at offset 0, index 0.
    encoder.setVertexBuffer(vertexBuffer_.get(), 0, 0);
}

void FullViewRenderer::finishFrame(ShaderView& view, Frame& frame) const
{
    // Draws vertexCount_ vertices from the buffer as a triangle strip.
    frame.encoder->drawPrimitives(shaderview::PrimitiveType::triangleStrip, 0, vertexCount_);
    frame.encoder->endEncoding();
    // The frame is presented only when there is a drawable, but the commands are committed either
    // way.
    if (const shaderview::Drawable* drawable = view.currentDrawable())
        frame.commands->present(*drawable);
    frame.commands->commit();
}

} // namespace ostrelshaders
