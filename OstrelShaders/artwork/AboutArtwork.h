#pragma once

#include <QPainter>
#include <QSizeF>

// The pictures of the about animation (AboutRenderer's "aboutLogo" and "aboutNoise"), drawn in
// points into a painter already scaled to the image's scale.
namespace ostrelshaders::artwork {

inline constexpr QSizeF logoSize(256, 256);
inline constexpr QSizeF noiseSize(256, 256);

/// A ring around a voice's spectrum, white on transparent (the shader tints it), with a clear
/// margin so its blurred halo fades out inside the image.
void drawLogo(QPainter& painter, const QSizeF& size);

/// Noise that tiles: smooth fractal noise in red and in green, fine grain in blue; opaque.
void drawNoise(QPainter& painter, const QSizeF& size);

} // namespace ostrelshaders::artwork
