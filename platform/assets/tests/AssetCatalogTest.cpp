/*
 * Checks that artwork written by ArtworkWriter reads back through AssetCatalog. It covers images
 * at 1x and 2x, names holding folders, whole asset tables and strip frames, a row whose write
 * fails, falling back between scales, both colour forms, and the faults a damaged bundle reports.
 * Each test writes into a Kit.bundle inside its own temporary directory and then opens a catalog
 * on it, so every read goes through files on disk. The kit namespace declares a small module's
 * tables through the same macros a module uses.
 */
#include "platform/assets/ArtworkWriter.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/assets/AssetTable.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

// A module's tables as the generators get them; the image rows carry a column of the module's own.
namespace kit {
#define KIT_COLORS(X) X(ink, "ink")
// knob is 20 by 10 points and cap is 3 by 5; the trailing text column is passed over by
// ZINDLE_ASSET_IMAGE_INFO.
#define KIT_IMAGES(X) X(knob, "knob", 20, 10, "own column") X(cap, "cap", 3, 5, "own column")
// One strip of three frames, each 4 by 2 points, so writeStrips writes frames 0, 1 and 2.
#define KIT_STRIPS(X) X(meter, "meter-", 3, 4, 2)
ZINDLE_ASSET_TABLES(KIT_COLORS, KIT_IMAGES, KIT_STRIPS)
} // namespace kit

namespace {

class AssetCatalogTest : public ::testing::Test {
protected:
    // The bundle does not exist when a test starts, so the first write must create it and its
    // folders.
    std::filesystem::path bundle() const { return std::filesystem::path(dir_.path().toStdString()) / "Kit.bundle"; }
    // A fresh fixture per test gives a fresh directory, which QTemporaryDir removes on
    // destruction.
    QTemporaryDir dir_;
};

TEST_F(AssetCatalogTest, WrittenArtworkReadsBackAtBothScales)
{
    assets::ArtworkWriter writer(bundle());
    // At 2x the painter is already scaled, so this 20 by 10 fill covers all 40 by 20 pixels; that
    // is why pixel (39, 19) is red.
    ASSERT_TRUE(writer.writeImage("knob", QSizeF(20, 10), [](QPainter& p, const QSizeF& size) {
        p.fillRect(QRectF(QPointF(0, 0), size), Qt::red);
    }));
    // The second colour has alpha 128, so the round trip must keep alpha.
    ASSERT_TRUE(writer.writeColors({{"Background/Normal", QColor(10, 20, 30)}, {"Glass", QColor(1, 2, 3, 128)}}));

    const assets::AssetCatalog catalog(bundle());
    const QImage one = catalog.image("knob");
    const QImage two = catalog.image("knob", 2.0);
    ASSERT_FALSE(one.isNull());
    ASSERT_FALSE(two.isNull());
    EXPECT_EQ(one.size(), QSize(20, 10));
    EXPECT_EQ(two.size(), QSize(40, 20));
    EXPECT_EQ(two.deviceIndependentSize(), QSizeF(20, 10)); // natural size in points either way
    EXPECT_EQ(QColor(two.pixel(39, 19)), QColor(Qt::red));
    EXPECT_TRUE(catalog.image("absent").isNull());
    // Two files exist for knob, one per scale, yet the name is listed once.
    EXPECT_EQ(catalog.imageNames(), QStringList{"knob"});

    EXPECT_EQ(catalog.color("Background/Normal"), QColor(10, 20, 30));
    EXPECT_EQ(catalog.color("Glass"), QColor(1, 2, 3, 128));
    // An unknown name gives an empty result rather than a default colour.
    EXPECT_FALSE(catalog.color("absent"));
}

TEST_F(AssetCatalogTest, ImageNamesMayHoldFolders)
{
    assets::ArtworkWriter writer(bundle());
    // The folder part "knobs" is created under the asset folder, and the image reads back by the
    // same slash name.
    ASSERT_TRUE(writer.writeImage("knobs/dial-01", QSizeF(4, 4), [](QPainter& p, const QSizeF& size) {
        p.fillRect(QRectF(QPointF(0, 0), size), Qt::blue);
    }));
    const assets::AssetCatalog catalog(bundle());
    EXPECT_EQ(catalog.image("knobs/dial-01").size(), QSize(4, 4));
    EXPECT_EQ(catalog.image("knobs/dial-01", 2.0).size(), QSize(8, 8));
}

TEST_F(AssetCatalogTest, TableArtworkIsEveryRowAndEveryStripFrameAtItsSize)
{
    // grey(level) returns a drawing that fills with that grey, so a pixel shows which drawing made
    // an image.
    const auto grey = [](int level) {
        return [level](QPainter& p, const QSizeF& size) {
            p.fillRect(QRectF(QPointF(0, 0), size), QColor(level, level, level));
        };
    };
    // For example, "meter-" and frame 2 give "meter-2".
    const auto frameName = [](kit::DialStrip strip, int frame) {
        return kit::dialStripInfo(strip).prefix + QString::number(frame);
    };
    assets::ArtworkWriter writer(bundle());
    // Each row is drawn with the grey of its enumerator value: knob 0, cap 1.
    EXPECT_TRUE(writer.writeImages(kit::allImageAssets, [&](kit::ImageAsset asset) { return grey(int(asset)); }));
    EXPECT_TRUE(
        writer.writeStrips(kit::allDialStrips, frameName, [&](kit::DialStrip, int frame) { return grey(100 * frame); }));

    const assets::AssetCatalog catalog(bundle());
    // The names come back in name order, not table order: cap before knob.
    EXPECT_EQ(catalog.imageNames(), (QStringList{"cap", "knob", "meter-0", "meter-1", "meter-2"}));
    EXPECT_EQ(catalog.imageAtScale("knob", 2).size(), QSize(40, 20));
    EXPECT_EQ(catalog.imageAtScale("cap", 1).size(), QSize(3, 5));
    for (int frame = 0; frame < 3; ++frame) {
        const QImage image = catalog.imageAtScale(QStringLiteral("meter-%1").arg(frame), 2);
        // 4 by 2 points at scale 2 gives 8 by 4 pixels.
        EXPECT_EQ(image.size(), QSize(8, 4));
        EXPECT_EQ(qGray(image.pixel(0, 0)), 100 * frame) << "frame " << frame << " drawn as itself";
    }
}

TEST_F(AssetCatalogTest, ARowThatCannotBeWrittenFailsTheTableButNotTheRowsAfterIt)
{
    std::filesystem::create_directories(bundle() / "Assets");
    // A plain file named "blocked" stands where the folder of "blocked/knob" must go, so that row
    // cannot be written.
    std::ofstream(bundle() / "Assets" / "blocked") << "a file where a folder must go";
    const assets::ImageAssetInfo rows[] = {{"blocked/knob", 4, 4}, {"after", 4, 4}};
    assets::ArtworkWriter writer(bundle());
    // The first row fails, so the table fails, but the writer still goes on to "after".
    EXPECT_FALSE(writer.writeImages(rows, [](const assets::ImageAssetInfo&) {
        return [](QPainter& p, const QSizeF& size) { p.fillRect(QRectF(QPointF(0, 0), size), Qt::red); };
    }));
    // ok stays false once any write has failed.
    EXPECT_FALSE(writer.ok());
    EXPECT_EQ(assets::AssetCatalog(bundle()).imageNames(), QStringList{"after"});
}

TEST_F(AssetCatalogTest, FallsBackToTheOtherScaleAndReadsBothColourForms)
{
    std::filesystem::create_directories(bundle() / "Assets");
    QImage only1x(4, 4, QImage::Format_ARGB32);
    only1x.fill(Qt::blue);
    // Only a 1x file is saved, directly and without the writer.
    ASSERT_TRUE(only1x.save(QString::fromStdString((bundle() / "Assets" / "dot.png").string())));
    // a uses the six-digit form and b the eight-digit form; c is text that is no colour and d is a
    // number, so both read as absent.
    std::ofstream(bundle() / "Assets" / "colors.json") << R"({"a": "#102030", "b": "#10203040", "c": "nonsense", "d": 7})";

    const assets::AssetCatalog catalog(bundle());
    // No 2x file exists, so asking at 2.0 falls back to the 1x file, whose ratio is 1.
    const QImage image = catalog.image("dot", 2.0);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.devicePixelRatio(), 1.0);
    EXPECT_TRUE(catalog.imageAtScale("dot", 2).isNull()) << "no falling back at an exact scale";
    EXPECT_EQ(catalog.imageAtScale("dot", 1).devicePixelRatio(), 1.0);
    EXPECT_EQ(catalog.color("a"), QColor(0x10, 0x20, 0x30));
    // In the eight-digit form the last pair is alpha.
    EXPECT_EQ(catalog.color("b"), QColor(0x10, 0x20, 0x30, 0x40));
    EXPECT_FALSE(catalog.color("c"));
    EXPECT_FALSE(catalog.color("d"));
}

// Each fault names its file; a sound bundle has none, and an image at one scale is enough.
TEST_F(AssetCatalogTest, FaultsNameEachFileThatDoesNotRead)
{
    const auto assetsFolder = bundle() / "Assets";
    const auto path = [&](const std::string& file) { return QString::fromStdString((assetsFolder / file).string()); };
    const auto write = [&](const std::string& file, const std::string& bytes) {
        std::ofstream(assetsFolder / file, std::ios::binary | std::ios::trunc) << bytes;
    };
    // Removes the whole bundle and rewrites both images at both scales plus the colour table, so
    // each case damages a fresh, sound bundle.
    const auto soundBundle = [&] {
        std::filesystem::remove_all(bundle());
        assets::ArtworkWriter writer(bundle());
        for (const char* name : {"knob", "knobs/dial-01"})
            writer.writeImage(name, QSizeF(6, 6), [](QPainter& p, const QSizeF& size) {
                p.fillRect(QRectF(QPointF(0, 0), size), Qt::green);
            });
        writer.writeColors({{"Background/Normal", QColor(10, 20, 30)}, {"Glass", QColor(1, 2, 3, 128)}});
    };
    const QStringList colors{"Background/Normal", "Glass"};
    const QStringList images{"knob", "knobs/dial-01"};
    soundBundle();
    // The sound 2x knob is kept in memory so one case can write back a copy cut to half its
    // length.
    std::ifstream png(assetsFolder / "knob@2x.png", std::ios::binary);
    const std::string knob2x((std::istreambuf_iterator<char>(png)), {});

    // Each case pairs a label and a damage with the fault prefixes expected, in order.
    const struct {
        const char* damage;
        std::function<void()> apply;
        QStringList faults;
    } cases[] = {
        {"none", [] {}, {}},
        {"only the 1x of an image", [&] { std::filesystem::remove(assetsFolder / "knob@2x.png"); }, {}},
        {"no colour table", [&] { std::filesystem::remove(assetsFolder / "colors.json"); },
         {path("colors.json") + " cannot be read: No such file or directory"}},
        {"a colour table cut short", [&] { write("colors.json", "{\"Glass\": \"#01020380\""); },
         {path("colors.json") + " is not a colour table ("}},
        {"a colour table of the wrong shape", [&] { write("colors.json", "[1, 2]"); },
         {path("colors.json") + " is not a colour table (no JSON object)"}},
        {"colours missing or unreadable", [&] { write("colors.json", R"({"Glass": "glassy"})"); },
         {path("colors.json") + " has no colour \"Background/Normal\", \"Glass\""}},
        {"an image cut short", [&] { write("knob@2x.png", knob2x.substr(0, knob2x.size() / 2)); },
         {path("knob@2x.png") + " does not read as an image ("}},
        {"an image that is no image", [&] { write("knobs/dial-01.png", "not a picture"); },
         {path("knobs/dial-01.png") + " does not read as an image ("}},
        {"an image at neither scale",
         [&] {
             // With both scale files gone the fault names the 1x path.
             std::filesystem::remove(assetsFolder / "knob.png");
             std::filesystem::remove(assetsFolder / "knob@2x.png");
         },
         {path("knob.png") + " is missing"}},
    };
    for (const auto& c : cases) {
        soundBundle();
        c.apply();
        // faults is given the colour and image names the module expects, and returns one message
        // per file that does not read.
        const QStringList found = assets::AssetCatalog(bundle()).faults(colors, images);
        // Counts are compared first, with every message joined into the failure text.
        ASSERT_EQ(found.size(), c.faults.size()) << c.damage << ": " << found.join("; ").toStdString();
        // Only prefixes are compared, since the text after "(" is the reader's own detail.
        for (qsizetype i = 0; i < found.size(); ++i)
            EXPECT_TRUE(found[i].startsWith(c.faults[i])) << c.damage << ": " << found[i].toStdString();
    }
}

} // namespace
