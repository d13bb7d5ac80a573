/*
 * Paints custom control artwork: rounded paths with per-corner radii, raised button faces in
 * several states, sunken text fields with focus and error rings, chevrons, and glyph colours taken
 * from the palette. Each drawing call saves and restores the painter, so the caller's pen, brush
 * and transform are unchanged afterwards. Colours for raised faces come from one table per look;
 * field rings and glyphs look colours up by palette name.
 */
#include "Tarnkit/artwork/ArtworkPainter.h"

#include "Tarnkit/artwork/Palette.h"

#include <QLinearGradient>

namespace tarnkit::artwork {

namespace {

// Alpha runs from 0 to 1.
QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

struct RaisedColors {
    QColor top;
    QColor bottom;
    QColor border;
    QColor innerTop; // the lit (or shaded) upper rim inside the border
};

// Each look gives gradient stops, border and rim; pressed looks and onTitled use a dark rim for
// shade, the others a light one. An unlisted value gets default-constructed colours.
RaisedColors raisedColors(Raised look)
{
    switch (look) {
    case Raised::normal:
        return {QColor(0x4c, 0x4d, 0x53), QColor(0x3f, 0x40, 0x46), QColor(0x10, 0x11, 0x13), QColor(255, 255, 255, 34)};
    case Raised::pressed:
        return {QColor(0x2e, 0x2f, 0x33), QColor(0x35, 0x36, 0x3b), QColor(0x0c, 0x0d, 0x0f), QColor(0, 0, 0, 90)};
    case Raised::on:
        return {QColor(0x3a, 0x86, 0xe8), QColor(0x2a, 0x6c, 0xc8), QColor(0x0d, 0x24, 0x45), QColor(255, 255, 255, 60)};
    case Raised::onPressed:
        return {QColor(0x22, 0x58, 0xa6), QColor(0x28, 0x63, 0xb6), QColor(0x0a, 0x1c, 0x38), QColor(0, 0, 0, 80)};
    case Raised::titled:
        return {QColor(0x37, 0x38, 0x3d), QColor(0x2c, 0x2d, 0x31), QColor(0x0c, 0x0d, 0x0f), QColor(255, 255, 255, 30)};
    case Raised::titledPressed:
        return {QColor(0x1f, 0x20, 0x23), QColor(0x25, 0x26, 0x2a), QColor(0x08, 0x09, 0x0b), QColor(0, 0, 0, 90)};
    case Raised::onTitled:
        return {QColor(0x11, 0x28, 0x50), QColor(0x15, 0x2e, 0x59), QColor(0x07, 0x12, 0x26), QColor(0, 0, 0, 90)};
    }
    return {};
}

} // namespace

// Traced clockwise from the top edge; each corner is a 90-degree arc with negative sweep,
// clockwise in Qt's angles. A zero radius leaves a square corner; topRight 4 draws an 8-by-8 arc
// box at the top right from 90 to 0 degrees.
QPainterPath roundedPath(const QRectF& r, qreal topLeft, qreal topRight, qreal bottomRight, qreal bottomLeft)
{
    QPainterPath path;
    path.moveTo(r.left() + topLeft, r.top());
    path.lineTo(r.right() - topRight, r.top());
    if (topRight > 0)
        path.arcTo(QRectF(r.right() - 2 * topRight, r.top(), 2 * topRight, 2 * topRight), 90, -90);
    path.lineTo(r.right(), r.bottom() - bottomRight);
    if (bottomRight > 0)
        path.arcTo(QRectF(r.right() - 2 * bottomRight, r.bottom() - 2 * bottomRight, 2 * bottomRight, 2 * bottomRight), 0,
                   -90);
    path.lineTo(r.left() + bottomLeft, r.bottom());
    if (bottomLeft > 0)
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * bottomLeft, 2 * bottomLeft, 2 * bottomLeft), 270, -90);
    path.lineTo(r.left(), r.top() + topLeft);
    if (topLeft > 0)
        path.arcTo(QRectF(r.left(), r.top(), 2 * topLeft, 2 * topLeft), 180, -90);
    path.closeSubpath();
    return path;
}

void drawRaised(QPainter& painter, const QRectF& body, qreal radius, Raised look)
{
    const RaisedColors colors = raisedColors(look);
    painter.save();
    painter.setPen(Qt::NoPen);

    // Shadow: the body's shape one point lower, showing only below it.
    if (look == Raised::normal || look == Raised::titled || look == Raised::on) {
        painter.setBrush(QColor(0, 0, 0, 80));
        painter.drawRoundedRect(body.translated(0, 1), radius, radius);
    }

    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, colors.top);
    fill.setColorAt(1, colors.bottom);
    painter.setBrush(fill);
    painter.drawRoundedRect(body, radius, radius);

    // The rim inside the border: light from above on a raised face, shade on a pushed one.
    QLinearGradient rim(body.topLeft(), body.bottomLeft());
    rim.setColorAt(0, colors.innerTop);
    rim.setColorAt(0.5, withAlpha(colors.innerTop, 0));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(rim), 1));
    // Inset 1.5 puts the 1-pixel rim just inside the border drawn at 0.5; radii shrink by the same
    // amount, floored at 0, to stay concentric.
    const QRectF inner = body.adjusted(1.5, 1.5, -1.5, -1.5);
    painter.drawRoundedRect(inner, qMax<qreal>(radius - 1.5, 0), qMax<qreal>(radius - 1.5, 0));

    painter.setPen(QPen(colors.border, 1));
    // A half-unit inset centres the 1-pixel pen on the pixel grid inside the body.
    const QRectF edge = body.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(edge, qMax<qreal>(radius - 0.5, 0), qMax<qreal>(radius - 0.5, 0));
    painter.restore();
}

void drawField(QPainter& painter, const QRectF& body, qreal radius, Field look)
{
    painter.save();
    painter.setPen(Qt::NoPen);

    // A sunken face: the bevel's light catches its lower edge.
    painter.setBrush(QColor(255, 255, 255, 20));
    // Drawn one unit lower, then covered by the body, so only a 1-unit light line shows below it.
    painter.drawRoundedRect(body.translated(0, 1), radius, radius);
    painter.setBrush(QColor(0x17, 0x18, 0x1b));
    painter.drawRoundedRect(body, radius, radius);

    // Shading fades from the top over 6 units.
    QLinearGradient shade(body.topLeft(), QPointF(body.left(), body.top() + 6));
    shade.setColorAt(0, QColor(0, 0, 0, 70));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    painter.setBrush(shade);
    painter.drawRoundedRect(body.adjusted(1, 1, -1, -1), qMax<qreal>(radius - 1, 0), qMax<qreal>(radius - 1, 0));

    const QRectF edge = body.adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal edgeRadius = qMax<qreal>(radius - 0.5, 0);
    painter.setBrush(Qt::NoBrush);
    if (look == Field::normal) {
        painter.setPen(QPen(QColor(0x0b, 0x0c, 0x0e), 1));
        painter.drawRoundedRect(edge, edgeRadius, edgeRadius);
    } else {
        // Focus uses the system highlight colour; any other non-normal look uses the error colour.
        const QColor ring = paletteColor(look == Field::focus ? "Highlight/System" : "Error");
        painter.setPen(QPen(withAlpha(ring, 0.35), 2));
        // A translucent 2-unit ring half a unit outside the body, then the solid 1-unit edge on
        // top.
        painter.drawRoundedRect(body.adjusted(-0.5, -0.5, 0.5, 0.5), radius + 0.5, radius + 0.5);
        painter.setPen(QPen(ring, 1));
        painter.drawRoundedRect(edge, edgeRadius, edgeRadius);
    }
    painter.restore();
}

void drawChevron(QPainter& painter, const QPointF& centre, qreal width, qreal height, Direction direction,
                 const QColor& color, qreal lineWidth)
{
    // Width always spans across the pointing direction and height along it, so left and right swap
    // the roles of w and h.
    const qreal w = width / 2;
    const qreal h = height / 2;
    QPolygonF points;
    switch (direction) {
    case Direction::down:
        points << QPointF(-w, -h) << QPointF(0, h) << QPointF(w, -h);
        break;
    case Direction::up:
        points << QPointF(-w, h) << QPointF(0, -h) << QPointF(w, h);
        break;
    case Direction::left:
        points << QPointF(h, -w) << QPointF(-h, 0) << QPointF(h, w);
        break;
    case Direction::right:
        points << QPointF(-h, -w) << QPointF(h, 0) << QPointF(-h, w);
        break;
    }
    painter.save();
    // Points are built around the origin, and the translation places them at the centre.
    painter.translate(centre);
    painter.setPen(QPen(color, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(points);
    painter.restore();
}

QColor glyphColor()
{
    return paletteColor("Grey 85%");
}

QColor pressedGlyphColor()
{
    return paletteColor("Grey 60%");
}

} // namespace tarnkit::artwork
