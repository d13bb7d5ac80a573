/*
 * Tests the plug-in header bar on a real window: tabs built from a parameter's value strings, the
 * logo, the version text or update button fed from an observed details model, and an optional
 * menu. Bench builds a 640-point header, shows it and settles the main queue and Qt's events. The
 * tests then read the header's widgets, their places in header coordinates, their labels, the
 * automation events a host recorder hears, and pixels counted in rendered frames. Many checks tell
 * states apart by colour, so the first test makes sure the colours involved differ.
 */
#include "HostRecorder.h"
#include "QStringPrinter.h"

#include "Mossbell/AssetResources.h"
#include "Mossbell/AudioParameter.h"
#include "Mossbell/Links.h"
#include "Mossbell/PluginHeaderView.h"
#include "Mossbell/UpdateButtonStyle.h"

#include "platform/audiounit/ParameterTree.h"
#include "platform/foundation/Observation.h"
#include "platform/ui/BasicViews.h"
#include "platform/ui/Button.h"
#include "platform/ui/Stack.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTest>

#include "testing/OpenerRecorder.h"
#include "testing/UrlCatcher.h"
#include "testing/WidgetProbes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace mossbell {
namespace {

using testing_support::PaintCounter;

using Details = std::optional<UpdateAvailableDetails>;

// The update link given to every header; the status test expects the button to open it exactly as
// written here.
const QString updateURL(QStringLiteral("zindle://openAndUpdate"));
const QString version = QStringLiteral("1.0.3");
// Header width in points; the edge checks are derived from it, e.g. a trailing padding of 16 puts
// the last control's right edge at 640 - 16 = 624.
constexpr int barWidth = 640;

// Builds the indexed parameter at address 12 whose value strings become the tabs. The upper bound
// is the last title index, so two titles give 0...1 and three give 0...2. With no list or an empty
// list it falls back to 1, so the range is never empty.
std::shared_ptr<AudioParameter> makeModeParameter(std::optional<std::vector<std::string>> titles, float value = 0.0f)
{
    const float upper = titles && !titles->empty() ? float(titles->size() - 1) : 1.0f;
    return AudioParameter::create(12, "mainMode", "Mode", au::ParameterUnit::indexed, {0.0f, upper}, value,
                                  AudioParameter::ValueIncrement::linear(), std::move(titles), std::nullopt);
}

// Colour of an asset as the framework's resources give it, used as the expected colour in label
// and pixel checks.
QColor colorOf(ColorAsset asset)
{
    return ColorResource::of(asset).value();
}

// Three rounds of draining the main queue and then Qt's events, so work that one round posts to
// the other still runs before a test checks anything.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        test::runMainQueue();
        QApplication::processEvents();
    }
}

using testing_support::UrlCatcher;

// A header on screen, 640 points wide, with a model holding the update details.
struct Bench {
    // withMenu decides whether the header gets a menu factory; initial is the update details the
    // model starts with.
    explicit Bench(std::shared_ptr<AudioParameter> parameter, bool withMenu = false, Details initial = std::nullopt)
        : parameter_(std::move(parameter)), details_(std::move(initial))
    {
        // The header reads the details through this closure. It captures this, so it stays valid
        // for the header's life: header_ is declared after details_ and is destroyed before it.
        auto source = [this] { return details_.get(); };
        if (withMenu) {
            // Each call is counted, so the menu test can prove the factory runs once; the magenta
            // block is found by colour in the pictures.
            const auto makeMenu = [this] {
                ++menuBuilds_;
                auto* menu = new ui::ColorView(Qt::magenta);
                menu->setNaturalSize(QSizeF(30, 20));
                menu->setFlexible({});
                return menu;
            };
            header_ = std::make_unique<PluginHeaderView>(updateURL, version, parameter_, MossFont::zindle, source,
                                                         makeMenu);
        } else {
            header_ = std::make_unique<PluginHeaderView>(updateURL, version, parameter_, MossFont::zindle, source);
        }
        // Width fixed at barWidth, height from the header's own size hint, which the bar tests
        // expect to be 46.
        header_->resize(barWidth, int(header_->sizeHint().height()));
        header_->show();
        // The window must be exposed before clicks, childAt hit tests and renders mean anything.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(header_.get()));
        settle();
    }

    // Where a part of the header is, in the header's coordinates.
    QRect place(const QWidget* part) const { return QRect(part->mapTo(header_.get(), QPoint(0, 0)), part->size()); }

    // Shared with the header and the host recorder; tests set and read its value.
    std::shared_ptr<AudioParameter> parameter_;
    // The model the header reads; tests set it to drive the status between version text and update
    // button.
    foundation::Observed<Details> details_;
    // How many times the menu factory ran.
    int menuBuilds_ = 0;
    // Declared last, so it is destroyed first, before the details and parameter it reads.
    std::unique_ptr<PluginHeaderView> header_;
};

// The header drawn at a device pixel ratio; also written to the frames folder for a person to
// look at.
QImage renderFrame(QWidget& widget, qreal ratio, const QString& name)
{
    // Sized in device pixels, e.g. 640 × 46 points at ratio 2 gives a 1280 × 92 image; the device
    // pixel ratio lets the widget paint in points.
    QImage image((QSizeF(widget.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // The transparent fill keeps unpainted pixels out of pixelsOf, which counts only fully opaque
    // pixels.
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QDir().mkpath(MOSSBELL_FRAMES_DIR);
    const QString path = QStringLiteral(MOSSBELL_FRAMES_DIR "/plugin-header-%1@%2x.png").arg(name).arg(int(ratio));
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    return image;
}

// Pixels inside rect (points) within a small distance of color: the solid parts of text and
// shapes drawn in it.
int pixelsOf(const QImage& image, const QRect& rect, const QColor& color)
{
    const qreal ratio = image.devicePixelRatio();
    // The rect goes from points to pixels. toAlignedRect widens it to whole pixels, and it is then
    // clipped to the image, e.g. (8, 10, 20, 5) at ratio 2 becomes (16, 20, 40, 10).
    const QRectF scaled(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio);
    const QRect pixels = scaled.toAlignedRect() & image.rect();
    int count = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            // A pixel counts only when each channel is within 12 of the colour and alpha is 255,
            // so partly covered antialiased edges are left out.
            if (std::abs(p.red() - color.red()) <= 12 && std::abs(p.green() - color.green()) <= 12
                && std::abs(p.blue() - color.blue()) <= 12 && p.alpha() == 255)
                ++count;
        }
    }
    return count;
}

TEST(PluginHeaderColours, TheStatesAreTellableApart)
{
    // The tests below tell states apart by these colours.
    EXPECT_NE(colorOf(ColorAsset::tabSelected), colorOf(ColorAsset::tabUnselected));
    EXPECT_NE(colorOf(ColorAsset::versionInfo), colorOf(ColorAsset::background));
    EXPECT_NE(colorOf(ColorAsset::updateBackground), colorOf(ColorAsset::background));
}

// --- Tabs -------------------------------------------------------------------------------------

TEST(PluginHeaderTabs, TitlesInUpperCaseAndOnlyAnExactValueSelects)
{
    const struct {
        const char* what;
        std::vector<std::string> titles;
        float value;
        std::vector<const char*> expected;
        // Index of the tab that must show tabSelected; -1 when no tab should.
        int selected; // -1: none
    } cases[] = {
        {"first selected", {"Retro", "Modern"}, 0.0f, {"RETRO", "MODERN"}, 0},
        {"second selected", {"Retro", "Modern"}, 1.0f, {"RETRO", "MODERN"}, 1},
        {"between two indices", {"Retro", "Modern"}, 0.5f, {"RETRO", "MODERN"}, -1},
        {"three tabs", {"Low", "mid", "HIGH"}, 2.0f, {"LOW", "MID", "HIGH"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bench b(makeModeParameter(c.titles, c.value));
        const auto& tabs = b.header_->tabs();
        ASSERT_EQ(tabs.size(), c.expected.size());
        // &c - cases is the case's index, so each case writes its own frame, e.g. tabs-2.
        const QImage image = renderFrame(*b.header_, 1.0, QStringLiteral("tabs-%1").arg(&c - cases));
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            SCOPED_TRACE(i);
            const ui::ButtonLabel label = tabs[i]->label();
            EXPECT_EQ(label.text, c.expected[i]);
            // Tab titles use the header's font at 16 points.
            EXPECT_EQ(label.font, mossFont(MossFont::zindle, 16));
            const bool selected = int(i) == c.selected;
            EXPECT_EQ(label.color, colorOf(selected ? ColorAsset::tabSelected : ColorAsset::tabUnselected));
            // What is drawn agrees with the label.
            const QRect tab = b.place(tabs[i]);
            // At least one solid pixel of the label's colour must be drawn inside the tab's place.
            EXPECT_GT(pixelsOf(image, tab, label.color), 0);
            // (The edges of bright text pass through the dim colour, never the other way.)
            if (!selected) {
                EXPECT_EQ(pixelsOf(image, tab, colorOf(ColorAsset::tabSelected)), 0);
            }
        }
    }
}

TEST(PluginHeaderTabs, CentredInTheBarTwentyFourPointsApart)
{
    Bench b(makeModeParameter(std::vector<std::string>{"Retro", "Modern"}));
    const auto& tabs = b.header_->tabs();
    ASSERT_EQ(tabs.size(), 2u);
    const QRect first = b.place(tabs[0]);
    const QRect second = b.place(tabs[1]);
    // The gap from the first tab's right edge to the second tab's left edge is 24 points.
    EXPECT_EQ(second.left() - (first.left() + first.width()), 24);
    // Centred between the paddings (8 leading, 16 trailing).
    const qreal middle = (first.left() + second.left() + second.width()) / 2.0;
    // The middle of the space between the paddings: (8 + 640 - 16) / 2 = 316.
    EXPECT_NEAR(middle, (8 + barWidth - 16) / 2.0, 1.0);
    // 23 is the middle of the 46-point bar, the same line the logo and the status sit on.
    EXPECT_NEAR(first.center().y(), 23.0, 1.0);
}

TEST(PluginHeaderTabs, PressingATabSetsItsIndexFromTheUserInterfaceAsOneChange)
{
    Bench b(makeModeParameter(std::vector<std::string>{"Retro", "Modern"}));
    // A tree holding just this parameter, so the recorder hears the automation events the header
    // sends for it.
    const auto tree = au::ParameterTree::createTree({b.parameter_->auParameter()});
    test::HostRecorder host(tree);
    const auto& tabs = b.header_->tabs();
    ASSERT_EQ(tabs.size(), 2u);
    // Paint counters prove that the tabs actually redraw, not just that their labels change.
    PaintCounter firstPaints(*tabs[0]);
    PaintCounter secondPaints(*tabs[1]);

    QTest::mouseClick(tabs[1], Qt::LeftButton, {}, tabs[1]->rect().center());
    const auto events = host.events();
    // A tab press is a single value event at address 12, with no gesture begin or end around it.
    ASSERT_EQ(events.size(), 1u) << "one change, no touch or release";
    EXPECT_EQ(events[0].type, au::AutomationEventType::value);
    EXPECT_EQ(events[0].address, 12u);
    EXPECT_EQ(events[0].value, 1.0f);

    settle();
    EXPECT_EQ(b.parameter_->value(), 1.0f);
    EXPECT_EQ(tabs[0]->label().color, colorOf(ColorAsset::tabUnselected));
    EXPECT_EQ(tabs[1]->label().color, colorOf(ColorAsset::tabSelected));
    EXPECT_GT(firstPaints.count, 0) << "both tabs redraw for the new value";
    EXPECT_GT(secondPaints.count, 0);

    // The selected tab again: the value does not change, so the host hears nothing.
    host.clear();
    // Pressing the tab already selected sets the same value.
    QTest::mouseClick(tabs[1], Qt::LeftButton, {}, tabs[1]->rect().center());
    settle();
    EXPECT_TRUE(host.events().empty());

    // A change from the host moves the selection too.
    firstPaints.count = 0;
    // The change is made with parameterObserver as its origin, which the test treats as the host's
    // own change; the header must follow it without echoing it.
    b.parameter_->setValue(0.0f, ParameterEditor::parameterObserver, ParameterEditorState::change);
    settle();
    EXPECT_GT(firstPaints.count, 0);
    EXPECT_EQ(tabs[0]->label().color, colorOf(ColorAsset::tabSelected));
    EXPECT_TRUE(host.events().empty()) << "the host does not hear its own change back";
}

TEST(PluginHeaderTabs, AParameterWithoutValueStringsShowsNoTabs)
{
    // Both a missing list and an empty list must give no tabs.
    for (const auto& titles : {std::optional<std::vector<std::string>>(), std::optional(std::vector<std::string>())}) {
        SCOPED_TRACE(titles ? "empty list" : "no list");
        Bench b(makeModeParameter(titles));
        EXPECT_TRUE(b.header_->tabs().empty());
        // The logo and the status are there all the same.
        EXPECT_TRUE(b.header_->logo()->isVisible());
        EXPECT_NE(b.header_->versionText(), nullptr);
    }
}

// --- Logo, status and menu ---------------------------------------------------------------------

TEST(PluginHeaderLogo, SitsAtTheLeadingEdgeAndOpensTheSite)
{
    Bench b(makeModeParameter(std::vector<std::string>{"Retro", "Modern"}));
    ui::Button* logo = b.header_->logo();
    const QRect place = b.place(logo);
    EXPECT_EQ(place.left(), 8);
    // The logo is placed at the natural size of its image asset, 8 points from the leading edge.
    EXPECT_EQ(QSizeF(place.size()), ImageResource::of(ImageAsset::vartlowLogo).size()) << "at its own size";
    EXPECT_NEAR(place.center().y(), 23.0, 1.0);

    // Collects the https addresses opened while it lives, so clicking the logo opens nothing for
    // real.
    UrlCatcher web(QStringLiteral("https"));
    QTest::mouseClick(logo, Qt::LeftButton, {}, logo->rect().center());
    EXPECT_EQ(web.urls, std::vector<QUrl>{links::vartlowSite()});
}

TEST(PluginHeaderLayers, EachControlTakesTheClicksOnItThroughTheLayersAboveIt)
{
    // The layers lie on each other across the whole bar: the empty parts of the upper ones
    // must let the pointer reach the logo and the tabs below.
    Bench b(makeModeParameter(std::vector<std::string>{"Retro", "Modern"}), true, UpdateAvailableDetails{"1.2"});
    std::vector<QWidget*> controls{b.header_->logo(), b.header_->tabs()[0], b.header_->tabs()[1],
                                   b.header_->updateButton(), b.header_->menu()};
    for (QWidget* control : controls) {
        ASSERT_NE(control, nullptr);
        // childAt at each control's centre must return the control itself, not a layer lying over
        // it.
        EXPECT_EQ(b.header_->childAt(b.place(control).center()), control);
    }
}

TEST(PluginHeaderStatus, TheVersionWithoutDetails)
{
    Bench b(makeModeParameter(std::vector<std::string>{"Retro", "Modern"}));
    EXPECT_EQ(b.header_->updateButton(), nullptr);
    ui::TextView* text = b.header_->versionText();
    ASSERT_NE(text, nullptr);
    // The version text is sized for the version string in the header font at 13 points.
    EXPECT_EQ(text->naturalSize(), ui::textSize(version, mossFont(MossFont::zindle, 13)));
    const QRect place = b.place(text);
    // QRect::right() is the last pixel inside, so right() + 1 is the edge: 640 - 16 = 624.
    EXPECT_EQ(place.right() + 1, barWidth - 16) << "at the trailing padding";
    const QImage image = renderFrame(*b.header_, 1.0, "no-menu");
    EXPECT_GT(pixelsOf(image, place, colorOf(ColorAsset::versionInfo)), 0);
}

TEST(PluginHeaderStatus, DetailsShowTheUpdateButtonInsteadOfTheVersionAndItOpensTheLink)
{
    Bench b(makeModeParameter(std::vector<std::string>{"Retro", "Modern"}), false, UpdateAvailableDetails{"1.2"});
    EXPECT_EQ(b.header_->versionText(), nullptr);
    ui::Button* button = b.header_->updateButton();
    ASSERT_NE(button, nullptr);
    // The version from the details followed by " AVAILABLE".
    EXPECT_EQ(button->label().text, "1.2 AVAILABLE");
    EXPECT_NE(dynamic_cast<const UpdateButtonStyle*>(&button->style()), nullptr);
    EXPECT_EQ(b.place(button).right() + 1, barWidth - 16);
    EXPECT_NEAR(b.place(button).center().y(), 23.0, 1.0);

    // Records what is handed to the system opener, so the custom scheme link opens nothing for
    // real.
    testing_support::OpenerRecorder opener;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(opener.arguments(), QStringList{"zindle://openAndUpdate"}) << "the link as written, host's case kept";

    // A press that leaves the button before the release opens nothing.
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    // Released 20 points past the bottom-right corner, outside the button.
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().bottomRight() + QPoint(20, 20));
    // Waits up to 300 ms for a second opening; only the first click's one must be there.
    EXPECT_EQ(opener.arguments(2, std::chrono::milliseconds(300)).size(), 1);
}

TEST(PluginHeaderStatus, OnlyTheTabsTakeTheLocalesCapitals)
{
    // In Turkish the capital of i is the dotted İ: the tab titles follow the locale, the update
    // notice is in plain capitals.
    struct TurkishLocale {
        // previous is initialised before the constructor body runs, so it holds the old default
        // locale; the destructor puts it back when the test ends.
        TurkishLocale() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
        ~TurkishLocale() { QLocale::setDefault(previous); }
        const QLocale previous;
    } turkish;
    Bench b(makeModeParameter(std::vector<std::string>{"Mix", "Modern"}), false, UpdateAvailableDetails{"1.2"});
    // The tab title is uppercased with the locale, so "Mix" becomes M, dotted capital I (U+0130),
    // X.
    EXPECT_EQ(b.header_->tabs()[0]->label().text, QStringLiteral("M\u0130X"));
    ASSERT_NE(b.header_->updateButton(), nullptr);
    // The notice text does not depend on the locale.
    EXPECT_EQ(b.header_->updateButton()->label().text, "1.2 AVAILABLE");
}

TEST(PluginHeaderStatus, FollowsTheDetailsOnTheNextTurnOfTheEventLoop)
{
    Bench b(makeModeParameter(std::vector<std::string>{"Retro", "Modern"}));
    ASSERT_NE(b.header_->versionText(), nullptr);

    b.details_.set(UpdateAvailableDetails{"2.0"});
    // Straight after the change the header still shows the version; it swaps only on a later turn
    // of the event loop.
    EXPECT_NE(b.header_->versionText(), nullptr) << "not inside the change";
    // A single event pass is enough to replace the version text with the button.
    QApplication::processEvents();
    ui::Button* button = b.header_->updateButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->label().text, "2.0 AVAILABLE");
    settle();
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(b.place(button).right() + 1, barWidth - 16) << "laid out in the bar";
    // The bar keeps its 46-point height with the button in place.
    EXPECT_EQ(b.header_->height(), 46);

    // New details replace the button's text; clearing them brings the version text back.
    b.details_.set(UpdateAvailableDetails{"2.1"});
    settle();
    ASSERT_NE(b.header_->updateButton(), nullptr);
    EXPECT_EQ(b.header_->updateButton()->label().text, "2.1 AVAILABLE");

    b.details_.set(std::nullopt);
    settle();
    EXPECT_EQ(b.header_->updateButton(), nullptr);
    EXPECT_NE(b.header_->versionText(), nullptr);
}

TEST(PluginHeaderMenu, TheMenuIsBuiltOnceAndEndsTheBar)
{
    Bench b(makeModeParameter(std::vector<std::string>{"Retro", "Modern"}), true);
    // The factory ran once while the header was built, and the layout passes in settle did not run
    // it again.
    EXPECT_EQ(b.menuBuilds_, 1);
    QWidget* menu = b.header_->menu();
    ASSERT_NE(menu, nullptr);
    const auto parts = b.header_->trailingLayer()->children();
    // The trailing layer holds three children: the second is the status group and the third is the
    // menu.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[1], b.header_->statusGroup());
    EXPECT_EQ(parts[2], menu);
    EXPECT_EQ(b.place(menu).right() + 1, barWidth - 16);
    // The status ends 8 points before the menu begins.
    EXPECT_EQ(b.place(b.header_->versionText()).right() + 1, b.place(menu).left() - 8) << "the status just left of it";
}

TEST(PluginHeaderMenu, WithoutAMenuNothingFollowsTheStatusGroup)
{
    Bench b(makeModeParameter(std::vector<std::string>{"Retro", "Modern"}));
    EXPECT_EQ(b.header_->menu(), nullptr);
    const auto parts = b.header_->trailingLayer()->children();
    ASSERT_FALSE(parts.empty());
    EXPECT_EQ(parts.back(), b.header_->statusGroup());
}

// --- Bar and style ----------------------------------------------------------------------------

TEST(PluginHeaderBar, FixedHeightAndWidthFromTheContainer)
{
    const auto parameter = makeModeParameter(std::vector<std::string>{"Retro", "Modern"});
    foundation::Observed<Details> details;
    auto* column = ui::vstack();
    // The header gets its width from the column it sits in and its height from itself.
    auto* header = column->add(new PluginHeaderView(updateURL, version, parameter, MossFont::dosisMedium,
                                                    [&] { return details.get(); }));
    column->addSpacer();
    column->resize(500, 300);
    column->show();
    settle();
    // The column is 500 wide, so the header fills 0...500 at the fixed height of 46, and the
    // spacer takes the rest.
    EXPECT_EQ(header->geometry(), QRect(0, 0, 500, 46));
    EXPECT_EQ(header->headerFont(), MossFont::dosisMedium);
    // The font passed in also sets the tab titles, at 16 points.
    EXPECT_EQ(header->tabs()[0]->label().font, mossFont(MossFont::dosisMedium, 16));
    delete column;
}

TEST(UpdateButtonStyleTest, ZindleOnUpdateBackgroundPaddedAndDimmedWhilePressed)
{
    const UpdateButtonStyle style;
    // The label has a different font and colour on purpose, to show that the style replaces both.
    const ui::ButtonLabel label{QStringLiteral("1.2 AVAILABLE"), mossFont(MossFont::dosisLight, 30), Qt::red, {}};
    const ui::ButtonLabel styled = UpdateButtonStyle::styledLabel(label);
    // The style uses Zindle at 13 points and the background colour, whatever the label asks for.
    EXPECT_EQ(styled.font, zindleFont(13)) << "whatever the label's font";
    EXPECT_EQ(styled.color, colorOf(ColorAsset::background));
    EXPECT_EQ(styled.text, label.text);
    const QSizeF text = ui::textSize(label.text, zindleFont(13));
    // The size is the text's size plus 8 points of width and 2 points of height.
    EXPECT_EQ(style.size(label), QSizeF(text.width() + 8, text.height() + 2));

    const QSizeF size = style.size(label);
    const auto draw = [&](bool pressed) {
        QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        style.paint(painter, QRectF(QPointF(0, 0), size), label, pressed);
        return image;
    };
    const QImage up = draw(false);
    const QImage down = draw(true);
    // x = 2 lies inside the horizontal padding, so only the background is drawn there.
    const QPoint edge(2, int(size.height() / 2)); // inside the padding: background only
    EXPECT_EQ(up.pixelColor(edge), colorOf(ColorAsset::updateBackground));
    // While pressed, the button is drawn at 80% opacity.
    EXPECT_NEAR(down.pixelColor(edge).alphaF(), 0.8, 0.01);
    // The top-left pixel lies outside the rounded corner, so it stays mostly transparent.
    EXPECT_LT(up.pixelColor(0, 0).alpha(), 64) << "rounded corners";
    EXPECT_GT(pixelsOf(up, up.rect(), colorOf(ColorAsset::background)), 0) << "the text";
}

// --- Pictures ---------------------------------------------------------------------------------

TEST(PluginHeaderPictures, WithAndWithoutTheNoticeAtOneAndTwoTimes)
{
    for (const bool notice : {false, true}) {
        // The value 1.0 selects the second tab, which the loop checks for tabSelected.
        Bench b(makeModeParameter(std::vector<std::string>{"Retro", "Modern"}, 1.0f), true,
                notice ? Details(UpdateAvailableDetails{"1.2"}) : Details());
        for (const qreal ratio : {1.0, 2.0}) {
            SCOPED_TRACE(ratio);
            const QImage image = renderFrame(*b.header_, ratio, notice ? "update" : "version");
            // 640 × 46 at ratio 1, 1280 × 92 at ratio 2.
            ASSERT_EQ(image.size(), QSize(int(barWidth * ratio), int(46 * ratio)));
            // The background reaches every edge, under the paddings too.
            const QColor ground = colorOf(ColorAsset::background);
            for (const QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1),
                                        QPoint(image.width() - 1, image.height() - 1)})
                EXPECT_EQ(image.pixelColor(corner), ground);
            // The selected tab, the magenta menu and the status each show their own colour.
            EXPECT_GT(pixelsOf(image, b.place(b.header_->tabs()[1]), colorOf(ColorAsset::tabSelected)), 0);
            EXPECT_GT(pixelsOf(image, b.place(b.header_->menu()), QColor(Qt::magenta)), 0);
            if (notice) {
                ASSERT_NE(b.header_->updateButton(), nullptr);
                const QRect button = b.place(b.header_->updateButton());
                EXPECT_GT(pixelsOf(image, button, colorOf(ColorAsset::updateBackground)), 0);
            } else {
                ASSERT_NE(b.header_->versionText(), nullptr);
                EXPECT_GT(pixelsOf(image, b.place(b.header_->versionText()), colorOf(ColorAsset::versionInfo)), 0);
            }
            // The logo differs from the ground.
            const QRect logo = b.place(b.header_->logo());
            // Fewer pixels than the logo's area in device pixels match the ground, so the logo
            // drew something.
            EXPECT_LT(pixelsOf(image, logo, ground), logo.width() * logo.height() * ratio * ratio);
        }
    }
}

} // namespace
} // namespace mossbell
