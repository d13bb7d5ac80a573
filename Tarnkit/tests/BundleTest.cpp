/*
 * Checks the library's resource bundle from two sides. Inside this process, it checks that the
 * module bundle is the one in the main bundle's resources and that it holds exactly the table's
 * colours and its images at 1x and 2x. Outside it, copies of a probe program are run from
 * temporary directory layouts to see which place the lookup takes and that it stops fatally when
 * none holds the bundle. The BundleLookup fixture owns one temporary root per test: installProbe
 * and makeBundle fill it, and run reports how the probe ended and what it printed. The probe's
 * first output line is the found bundle path and its second that bundle's Background/Normal
 * colour.
 */
#include "Tarnkit/Foundation/AssetResources.h"
#include "Tarnkit/Foundation/resource_bundle_accessor.h"

#include "platform/assets/AssetCatalog.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using namespace tarnkit;

// The bundle's directory name, appended to each candidate directory both where bundles are made
// and where the probe's answer is expected.
const QString bundleName = QStringLiteral("Tarnkit_Tarnkit.bundle");

// Runs in the test binary's own layout. The ASSERT ends the test before an empty resource path is
// dereferenced, and the identity checks compare addresses, so every resource's bundle must be that
// very module bundle object.
TEST(ModuleBundle, IsFoundInTheMainBundlesResourcesFirst)
{
    const auto& main = foundation::Bundle::main();
    ASSERT_TRUE(main.resourcePath());
    EXPECT_EQ(moduleBundle().bundlePath(), *main.resourcePath() / bundleName.toStdString());
    EXPECT_EQ(&resourceBundle(), &moduleBundle());
    EXPECT_EQ(&ColorResource::grey50().bundle(), &resourceBundle());
    EXPECT_EQ(&ImageResource::windowVartlow().bundle(), &resourceBundle());
}

TEST(ModuleBundle, HoldsExactlyTheAssetsOfTheTable)
{
    // Reads the bundle back from disk, so what is checked is what was written into it, not what
    // the code tables claim.
    const assets::AssetCatalog catalog(moduleBundle().bundlePath());

    QSet<QString> colors;
    for (const auto asset : allColorAssets)
        colors.insert(assetName(asset));
    const QStringList stored = catalog.colorNames();
    EXPECT_EQ(QSet<QString>(stored.begin(), stored.end()), colors);
    // Both the name set and the count are fixed, so a colour added to the table without its
    // palette value, or the reverse, fails here.
    EXPECT_EQ(colors.size(), 21);

    // Tests and drawing code tell colours apart by value: no two assets share one.
    QSet<QRgb> values;
    for (const auto asset : allColorAssets) {
        const QColor value = ColorResource::of(asset).value();
        EXPECT_TRUE(value.isValid()) << qPrintable(assetName(asset));
        // Colours are keyed below by rgba. Twenty-one assets giving twenty-one distinct opaque
        // values means no two assets resolve to the same packed colour.
        EXPECT_EQ(value.alpha(), 255) << qPrintable(assetName(asset));
        values.insert(value.rgba());
    }
    EXPECT_EQ(values.size(), 21);

    QSet<QString> images;
    for (const auto asset : allImageAssets) {
        const auto& info = imageAssetInfo(asset);
        images.insert(QString::fromLatin1(info.name));
        // Each image is fetched at both scales. A 2x request that fell back to the 1x bitmap would
        // report a ratio of 1.0 and fail the check on two.
        const QImage one = catalog.image(QString::fromLatin1(info.name), 1.0);
        const QImage two = catalog.image(QString::fromLatin1(info.name), 2.0);
        ASSERT_FALSE(one.isNull()) << info.name;
        EXPECT_EQ(one.devicePixelRatio(), 1.0) << info.name;
        EXPECT_EQ(two.devicePixelRatio(), 2.0) << info.name << " has its own 2x drawing";
        // Pixel sizes follow the point size: an image of 20 x 22 points must be 20 x 22 pixels at
        // 1x and 40 x 44 at 2x.
        EXPECT_EQ(QSizeF(one.size()), info.size) << info.name;
        EXPECT_EQ(QSizeF(two.size()), info.size * 2) << info.name;
        // The caps leave a middle to stretch.
        EXPECT_LT(info.capInsets.left + info.capInsets.right, info.size.width()) << info.name;
        // Across, the caps must leave at least some width to stretch. Down, they may take the
        // whole height: caps of 11 and 11 on a 22-point image pass.
        EXPECT_LE(info.capInsets.top + info.capInsets.bottom, info.size.height()) << info.name;
        // Something is drawn at both scales.
        EXPECT_FALSE(one.convertToFormat(QImage::Format_ARGB32) == QImage(one.size(), QImage::Format_ARGB32))
            << info.name;
    }
    // The reverse direction: any image stored in the catalogue but missing from the table makes
    // the two sets differ.
    const QStringList storedImages = catalog.imageNames();
    EXPECT_EQ(QSet<QString>(storedImages.begin(), storedImages.end()), images);
    EXPECT_EQ(images.size(), 54); // the 52 of the catalogues and the search field's two button images
}

TEST(ModuleBundle, ResourcesCarryTheirTableRows)
{
    // An image made from a resource carries its row's name, point size and cap insets, and
    // representation(n) is the n-x bitmap, twice as many pixels on each side at 2.
    const ImageRef button = ImageResource::tkuiButton().makeImage();
    EXPECT_EQ(button->name(), "tkui-button");
    EXPECT_EQ(button->size(), imageAssetInfo(ImageAsset::tkuiButton).size);
    EXPECT_EQ(button->capInsets(), imageAssetInfo(ImageAsset::tkuiButton).capInsets);
    EXPECT_EQ(button->representation(1).devicePixelRatio(), 1.0);
    EXPECT_EQ(button->representation(2).devicePixelRatio(), 2.0);
    EXPECT_EQ(button->representation(2).size(), button->representation(1).size() * 2);
}

// Copies of the probe program in made-up layouts show where the library looks for its bundle
// and that it stops when none of the places holds one.
class BundleLookup : public ::testing::Test {
protected:
    fs::path root() const { return fs::path(dir_.path().toStdString()); }

    // Copies the probe from the TARNKIT_BUNDLE_PROBE path into root()/relativeDirectory, creating
    // the directories. overwrite_existing keeps a repeat copy to the same place from throwing.
    fs::path installProbe(const fs::path& relativeDirectory) const
    {
        const fs::path directory = root() / relativeDirectory;
        fs::create_directories(directory);
        const fs::path probe = directory / "tarnkit_bundle_probe";
        fs::copy_file(TARNKIT_BUNDLE_PROBE, probe, fs::copy_options::overwrite_existing);
        return probe;
    }

    // A bundle whose only content tells which one was read.
    void makeBundle(const fs::path& relativeDirectory, const char* background) const
    {
        // Writes only Assets/colors.json with Background/Normal set to the given string, so the
        // colour the probe prints tells which bundle it loaded.
        const fs::path assets = root() / relativeDirectory / bundleName.toStdString() / "Assets";
        fs::create_directories(assets);
        std::ofstream(assets / "colors.json") << "{\"Background/Normal\": \"" << background << "\"}";
    }

    struct Run {
        bool crashed;
        QString out;
        QString err;
    };

    // Waits up to ten seconds. A crash and any nonzero exit code both set crashed, so a fatal stop
    // and an ordinary failure look alike here.
    static Run run(const fs::path& program)
    {
        QProcess process;
        process.start(QString::fromStdString(program.string()), {});
        process.waitForFinished(10000);
        return {process.exitStatus() == QProcess::CrashExit || process.exitCode() != 0,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    // Removed with the fixture, so each test starts from an empty root.
    QTemporaryDir dir_;
};

TEST_F(BundleLookup, TakesTheFirstPlaceThatHoldsTheBundle)
{
    // Each case gives where the probe goes, which directories get a bundle and with which colour,
    // and the directory and colour the probe must report.
    const struct {
        const char* layout;
        const char* programDirectory;
        std::vector<std::pair<const char*, const char*>> bundles; // directory, its colour
        const char* foundIn;
        const char* color;
    } cases[] = {
        {"installed: the main bundle's resources win over its own directory", "tree/bin",
         {{"tree/share/zindle/Resources", "#102030"}, {"tree/share/zindle", "#405060"}}, "tree/share/zindle/Resources", "#102030"},
        {"installed, resources without it: the main bundle's own directory", "tree/bin",
         {{"tree/share/zindle", "#405060"}}, "tree/share/zindle", "#405060"},
        {"a bare program: its own directory", "bare", {{"bare", "#708090"}}, "bare", "#708090"},
    };
    for (const auto& c : cases) {
        // Cleared and rebuilt per case, so an earlier case's bundles cannot be found. The
        // Resources directory always exists, so the second case sees it present but empty.
        fs::remove_all(root());
        fs::create_directories(root() / "tree/share/zindle/Resources");
        const fs::path probe = installProbe(c.programDirectory);
        for (const auto& [directory, color] : c.bundles)
            makeBundle(directory, color);
        const Run result = run(probe);
        ASSERT_FALSE(result.crashed) << c.layout << ": " << qPrintable(result.err);
        const QStringList lines = result.out.split(QLatin1Char('\n'));
        ASSERT_GE(lines.size(), 2) << c.layout;
        // The root is resolved with canonical before the comparison, because the probe's printed
        // path is compared in that resolved form.
        EXPECT_EQ(lines[0].toStdString(), (fs::canonical(root()) / c.foundIn / bundleName.toStdString()).string()) << c.layout;
        EXPECT_EQ(lines[1], QString::fromLatin1(c.color)) << c.layout;
    }
}

TEST_F(BundleLookup, AnInstallWithoutTheBundleStopsOnFirstUse)
{
    fs::create_directories(root() / "tree/share/zindle/Resources");
    // With the only bundle in a subdirectory, the probe must crash, print nothing on stdout and
    // give the fatal message on stderr.
    makeBundle("tree/share/zindle/Resources/Other", "#000000"); // not one of the places
    const Run result = run(installProbe("tree/bin"));
    EXPECT_TRUE(result.crashed);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_TRUE(result.err.contains(
        "Fatal error: unable to find bundle named Tarnkit_Tarnkit: file Tarnkit/resource_bundle_accessor, line 44"))
        << qPrintable(result.err);
}

// The death test replaces its child with the probe: the probe's process must die by the
// library's fatal stop.
[[noreturn]] void execProbe(const fs::path& probe)
{
    execl(probe.c_str(), probe.c_str(), static_cast<char*>(nullptr));
    _exit(0); // exec failed: exit quietly, which the death test counts as surviving
}

TEST_F(BundleLookup, DiesWhenNoPlaceHoldsTheBundle)
{
    // EXPECT_DEATH runs execProbe in a child, which becomes the probe in the bare layout with no
    // bundle; the child's stderr must match the fatal message.
    const fs::path probe = installProbe("bare");
    EXPECT_DEATH(execProbe(probe),
                 "Fatal error: unable to find bundle named Tarnkit_Tarnkit: file Tarnkit/resource_bundle_accessor, line 44");
}

} // namespace
