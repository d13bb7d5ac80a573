/*
 * Renders the gallery of colours and images and the controls sheet, saves each as a PNG, and
 * checks the rects each sheet reports against the pixels it drew. Both parameterised suites run at
 * scales 1 and 2, and the contrast test runs at 2 only. Rects are in points and are mapped to
 * device pixels by the image's device pixel ratio. The background is whatever colour the top-left
 * pixel holds. Presence, difference and contrast are all judged from pixels alone, so these checks
 * do not depend on how the sheets are painted.
 */
#include "tools/tarnkit-gallery/ControlsSheet.h"
#include "tools/tarnkit-gallery/GallerySheet.h"

#include "Tarnkit/Foundation/AssetResources.h"
#include "Tarnkit/Foundation/TableViewStyle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

namespace {

using namespace tarnkit;

// Multiplies the point by the ratio and truncates, so at ratio 2 the point (10.5, 3) reads pixel
// (21, 6).
QColor pixelAt(const QImage& image, const QPointF& point)
{
    const qreal ratio = image.devicePixelRatio();
    return QColor::fromRgba(image.pixel(int(point.x() * ratio), int(point.y() * ratio)));
}

// Whether anything other than the sheet's background shows inside rect.
bool showsSomething(const QImage& image, const QRectF& rect, QRgb background)
{
    const qreal ratio = image.devicePixelRatio();
    // toAlignedRect rounds outward, so edge pixels that are only partly covered count. At ratio 2,
    // x = 1.25 with width 1 becomes 2.5 to 4.5, which reads pixels 2 to 4.
    const QRect pixels = QRectF(rect.topLeft() * ratio, rect.size() * ratio).toAlignedRect();
    // QRect's right() and bottom() are inclusive, hence the <= comparisons.
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (image.pixel(x, y) != background)
                return true;
        }
    }
    return false;
}

// The parameter is the scale, in device pixels per point.
class GallerySheetTest : public ::testing::TestWithParam<int> {};

TEST_P(GallerySheetTest, ShowsEveryColourAndImageOnce)
{
    const int scale = GetParam();
    const auto sheet = gallery::renderGallery(scale);
    // Scale 1 writes the output path plus ".png", and scale 2 writes it plus "@2x.png".
    const QString path = QStringLiteral(TARNKIT_GALLERY_OUTPUT) + (scale == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
    ASSERT_TRUE(sheet.image.save(path, "PNG")) << qPrintable(path);
    EXPECT_EQ(sheet.image.devicePixelRatio(), scale);

    const QRectF page(QPointF(0, 0), sheet.image.deviceIndependentSize());
    // Taking the background from pixel (0, 0) means nothing may be drawn in that corner; otherwise
    // showsSomething would compare against ink.
    const QRgb background = sheet.image.pixel(0, 0);

    ASSERT_EQ(sheet.colors.size(), qsizetype(allColorAssets.size()));
    for (const auto asset : allColorAssets) {
        const QString name = assetName(asset);
        ASSERT_TRUE(sheet.colors.contains(name)) << qPrintable(name);
        const QRectF swatch = sheet.colors.value(name);
        EXPECT_TRUE(page.contains(swatch)) << qPrintable(name);
        // The swatch's centre pixel must hold exactly the asset's colour, so any blending or
        // scaling of the swatch fails this check.
        EXPECT_EQ(pixelAt(sheet.image, swatch.center()), ColorResource::of(asset).value()) << qPrintable(name);
    }

    ASSERT_EQ(sheet.images.size(), qsizetype(allImageAssets.size()));
    QList<QRectF> placed;
    for (const auto asset : allImageAssets) {
        const auto& info = imageAssetInfo(asset);
        const QString name = QString::fromLatin1(info.name);
        ASSERT_TRUE(sheet.images.contains(name)) << info.name;
        const QRectF rect = sheet.images.value(name);
        EXPECT_EQ(rect.size(), info.size) << info.name;
        EXPECT_TRUE(page.contains(rect)) << info.name;
        EXPECT_TRUE(showsSomething(sheet.image, rect, background)) << info.name;
        // Images with left or top cap insets must also appear, and only they may appear, in
        // stretched, drawn wider than their natural size.
        const bool sliced = info.capInsets.left > 0 || info.capInsets.top > 0;
        EXPECT_EQ(sheet.stretched.contains(name), sliced) << info.name;
        if (sliced) {
            const QRectF wide = sheet.stretched.value(name);
            EXPECT_GT(wide.width(), rect.width()) << info.name;
            EXPECT_TRUE(showsSomething(sheet.image, wide, background)) << info.name;
            // The stretched copy also joins the overlap check, so it may not cover any other
            // image.
            placed << wide;
        }
        placed << rect;
    }
    // Nothing is drawn over anything else.
    for (qsizetype i = 0; i < placed.size(); ++i) {
        // Each unordered pair is tested once. The messages give indices into placed, where a
        // sliced image contributes two entries.
        for (qsizetype j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(placed[i].intersects(placed[j])) << i << " and " << j;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, GallerySheetTest, ::testing::Values(1, 2));

// Whether two specimens of the same size differ anywhere.
bool differ(const QImage& image, const QRectF& a, const QRectF& b)
{
    // Compares the copied pixel regions with QImage equality. Rects of different pixel size always
    // differ, which is why sizes are asserted equal before each call.
    const qreal ratio = image.devicePixelRatio();
    const QRect pa = QRectF(a.topLeft() * ratio, a.size() * ratio).toAlignedRect();
    const QRect pb = QRectF(b.topLeft() * ratio, b.size() * ratio).toAlignedRect();
    return image.copy(pa) != image.copy(pb);
}

class ControlsSheetTest : public ::testing::TestWithParam<int> {};

TEST_P(ControlsSheetTest, ShowsEveryControlInEveryState)
{
    const int scale = GetParam();
    const auto sheet = gallery::renderControlsSheet(scale);
    const QString path = QStringLiteral(TARNKIT_GALLERY_OUTPUT) + (scale == 2 ? QStringLiteral("-controls@2x.png")
                                                                               : QStringLiteral("-controls.png"));
    ASSERT_TRUE(sheet.image.save(path, "PNG")) << qPrintable(path);
    EXPECT_EQ(sheet.image.devicePixelRatio(), scale);

    const QRectF page(QPointF(0, 0), sheet.image.deviceIndependentSize());
    const QRgb background = sheet.image.pixel(0, 0);
    // The buttons, the fields, the menus and the sliders all have rows.
    for (const char* control : {"StyledButton", "OstrelPushButton", "StyledTextField", "StyledSearchField",
                                "StyledSegmentedControl", "StyledPopUpButton", "StyledSlider", "TrackingSlider"})
        EXPECT_FALSE(sheet.rows.filter(QString::fromLatin1(control) + QStringLiteral(", ")).isEmpty()) << control;
    // Every grid cell is either a specimen or not applicable, never both (see the check below), so
    // the two counts add up to rows × states; 10 rows and 8 states give 80.
    EXPECT_EQ(sheet.specimens.size() + sheet.notApplicable.size(), sheet.rows.size() * sheet.states.size());
    for (const QString& row : sheet.rows) {
        for (const QString& state : sheet.states) {
            const QString key = gallery::specimenKey(row, state);
            if (sheet.notApplicable.contains(key)) {
                EXPECT_FALSE(sheet.specimens.contains(key)) << qPrintable(key);
                continue;
            }
            // ASSERT stops the test here, before a missing cell's empty rect is read.
            ASSERT_TRUE(sheet.specimens.contains(key)) << qPrintable(key);
            EXPECT_TRUE(page.contains(sheet.specimens.value(key))) << qPrintable(key);
            EXPECT_TRUE(showsSomething(sheet.image, sheet.specimens.value(key), background)) << qPrintable(key);
        }
        // Every control has its normal and disabled looks, and all but the sliders (which draw
        // no focus ring) their focused one; pressed, disabled, focused and editing, where a
        // control has them, each look unlike the normal control.
        const QRectF normal = sheet.specimens.value(gallery::specimenKey(row, QStringLiteral("normal")));
        EXPECT_TRUE(sheet.specimens.contains(gallery::specimenKey(row, QStringLiteral("disabled")))) << qPrintable(row);
        // Sliders are told apart by row prefix. EXPECT_NE on two bools means a focused specimen
        // exists exactly when the row is not a slider.
        const bool slider = row.startsWith(QStringLiteral("StyledSlider")) || row.startsWith(QStringLiteral("TrackingSlider"));
        EXPECT_NE(sheet.specimens.contains(gallery::specimenKey(row, QStringLiteral("focused, key window"))), slider)
            << qPrintable(row);
        for (const char* state : {"pressed", "disabled", "focused, key window", "editing"}) {
            const QString key = gallery::specimenKey(row, QString::fromLatin1(state));
            if (!sheet.specimens.contains(key))
                continue;
            const QRectF other = sheet.specimens.value(key);
            // differ needs equal sizes, since unequal copies would count as different and the
            // check would pass.
            ASSERT_EQ(other.size(), normal.size()) << qPrintable(key);
            EXPECT_TRUE(differ(sheet.image, normal, other)) << qPrintable(key);
        }
    }
    // A text field shows its invalid bezel.
    for (const QString& row : sheet.rows.filter("StyledTextField")) {
        // Each text field row must draw its "invalid" look differently from its "normal" one.
        EXPECT_TRUE(differ(sheet.image, sheet.specimens.value(gallery::specimenKey(row, "normal")),
                           sheet.specimens.value(gallery::specimenKey(row, "invalid"))))
            << qPrintable(row);
    }
    // The fields edit; the buttons do not.
    EXPECT_TRUE(sheet.specimens.contains(gallery::specimenKey(sheet.rows.filter("StyledTextField").value(0), "editing")));
    // The first row must have no "editing" look.
    EXPECT_TRUE(sheet.notApplicable.contains(gallery::specimenKey(sheet.rows.value(0), "editing")));

    // The table below the grid shows its selection.
    const QString table = QStringLiteral("StyledTableView, merged selection");
    ASSERT_TRUE(sheet.panels.contains(table));
    const QRectF panel = sheet.panels.value(table);
    EXPECT_TRUE(page.contains(panel));
    // The selection colour is dereferenced from the style's accessor. Pixels are then compared by
    // rgb() only, so alpha is ignored.
    const QColor selection = *TableViewStyle().selectedRowBackgroundColor();
    // Row 2, in the middle of the merged block, below the 24-point header.
    EXPECT_EQ(pixelAt(sheet.image, panel.topLeft() + QPointF(panel.width() / 2, 24 + 2 * 24 + 20)).rgb(), selection.rgb());
    // With a 24-point header and 24-point rows, row 2 is probed at y = 24 + 48 + 20 = 92 and row 4
    // at y = 24 + 96 + 12 = 132, midway down row 4.
    EXPECT_NE(pixelAt(sheet.image, panel.topLeft() + QPointF(panel.width() / 2, 24 + 4 * 24 + 12)).rgb(), selection.rgb())
        << "row 4 is not selected";

    // The declarative components below it.
    for (const char* name : {"StyledPopUpButtonWrapper", "DefaultOstrelButtonStyle", "VartlowButtonStyle",
                             "TarnSegmentedControl", "TarnSettings"}) {
        // Panel keys are "view, variant", so a prefix match finds any variant of the named
        // component.
        const auto found = std::find_if(sheet.panels.keyBegin(), sheet.panels.keyEnd(),
                                        [&](const QString& key) { return key.startsWith(QString::fromLatin1(name)); });
        ASSERT_NE(found, sheet.panels.keyEnd()) << name;
    }
    // Each panel must lie on the page, show ink, and not intersect any later panel; this covers
    // every pair once.
    for (auto it = sheet.panels.cbegin(); it != sheet.panels.cend(); ++it) {
        EXPECT_TRUE(page.contains(it.value())) << qPrintable(it.key());
        EXPECT_TRUE(showsSomething(sheet.image, it.value(), background)) << qPrintable(it.key());
        // Nothing below the grid is drawn over anything else there.
        for (auto other = std::next(it); other != sheet.panels.cend(); ++other)
            EXPECT_FALSE(it.value().intersects(other.value())) << qPrintable(it.key()) << " and " << qPrintable(other.key());
    }
    const QRectF pressed = sheet.panels.value(QStringLiteral("DefaultOstrelButtonStyle, pressed"));
    const QRectF plain = sheet.panels.value(QStringLiteral("DefaultOstrelButtonStyle, normal"));
    // The pressed panel may be larger, so a rect of the normal panel's size is read from the
    // pressed panel's top-left.
    EXPECT_TRUE(differ(sheet.image, plain, QRectF(pressed.topLeft(), plain.size())));
}

INSTANTIATE_TEST_SUITE_P(Scales, ControlsSheetTest, ::testing::Values(1, 2));

// Relative luminance and contrast ratio as WCAG 2 defines them, of sRGB pixels.
double relativeLuminance(QRgb pixel)
{
    // sRGB decoding: values up to 0.04045 are linear, and above that a power curve applies.
    // Channel 128 gives 0.502, which decodes to about 0.216.
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weighted sum runs from 0 for black to 1 for white.
    return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) + 0.0722 * linear(qBlue(pixel));
}

double contrastRatio(QRgb a, QRgb b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The ratio ranges from 1 to 21: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a title with the bezel under it, as drawn: on each pixel row of the title,
// the bezel is the row's most frequent colour across the whole specimen, and the title's ink
// the pixel of the title rect that stands out most from it (a glyph's fully covered pixel).
double titleContrast(const QImage& image, const QRectF& specimen, const QRectF& title)
{
    const qreal ratio = image.devicePixelRatio();
    // across spans the whole specimen, and the title rect is clipped to it, so no pixel outside
    // the specimen is read.
    const QRect across = QRectF(specimen.topLeft() * ratio, specimen.size() * ratio).toAlignedRect();
    const QRect glyphs = QRectF(title.topLeft() * ratio, title.size() * ratio).toAlignedRect() & across;
    // Starting at 1, the lowest possible ratio, means an empty glyph rect yields 1 and fails the
    // 3:1 check.
    double best = 1;
    for (int y = glyphs.top(); y <= glyphs.bottom(); ++y) {
        // Colours are counted per pixel row. This relies on the bezel covering more of the row
        // than the glyph ink does.
        std::map<QRgb, int> counts;
        for (int x = across.left(); x <= across.right(); ++x)
            ++counts[image.pixel(x, y)];
        // On a tie, max_element keeps the first maximum, which is the smallest QRgb in the map's
        // order.
        const QRgb bezel = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                               return a.second < b.second;
                           })->first;
        // Taking the maximum over the title rect picks the darkest or lightest glyph pixel, not an
        // anti-aliased edge.
        for (int x = glyphs.left(); x <= glyphs.right(); ++x)
            best = std::max(best, contrastRatio(image.pixel(x, y), bezel));
    }
    return best;
}

// The push buttons' titles read on their bezels, at least 3:1, in every state the sheet shows
// them in but disabled (a disabled control need not be read, and fades by design).
TEST(ControlsSheetContrastTest, ButtonTitlesReadOnTheirBezels)
{
    // Only scale 2 is checked, so each glyph spans more device pixels.
    const auto sheet = gallery::renderControlsSheet(2);
    int checked = 0;
    for (const QString& row : sheet.rows) {
        if (!row.startsWith(QStringLiteral("StyledButton")) && !row.startsWith(QStringLiteral("OstrelPushButton")))
            continue;
        for (const QString& state : sheet.states) {
            const QString key = gallery::specimenKey(row, state);
            // Cells without a title entry are skipped, which includes those that are not
            // applicable.
            if (state == QStringLiteral("disabled") || !sheet.titles.contains(key))
                continue;
            const double contrast = titleContrast(sheet.image, sheet.specimens.value(key), sheet.titles.value(key));
            EXPECT_GE(contrast, 3.0) << qPrintable(key);
            ++checked;
        }
    }
    // Three titled button rows in seven states give 21 checks, so adding or removing a titled
    // button row or a state changes this count.
    EXPECT_EQ(checked, 3 * 7) << "three titled button rows in seven states";
}

} // namespace
