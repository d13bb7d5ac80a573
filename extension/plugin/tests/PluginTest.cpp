/*
 * Checks the built effect as a host meets it: found through the component registry, loaded,
 * instantiated and validated. Every test compares against two constants, the canonical build-tree
 * component directory and the project version. versionSeenByThePlugin loads a library and asks its
 * principal for the version, so the answer comes from the library's own bundle lookup.
 * Installation is checked by running the CMake install into a temporary prefix and searching again
 * with ZINDLE_COMPONENT_PATH set.
 */
#include "extension/AudioUnitViewController.h"
#include "extension/ZindleAudioUnit.h"

#include "platform/audiounit/ComponentRegistry.h"
#include "platform/audiounit/LoadedComponent.h"
#include "platform/audiounit/ParameterTree.h"
#include "platform/audiounit/Validator.h"
#include "platform/audiounit/tests/ComponentTestSupport.h"
#include "platform/foundation/Bundle.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace zindle {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using namespace std::chrono_literals;

// Made canonical so the path equality checks below compare normalised forms, whatever dots or
// links the configured directory was spelt with.
const fs::path buildComponents = fs::weakly_canonical(ZINDLE_COMPONENTS_DIR);
const std::string projectVersion = ZINDLE_PROJECT_VERSION;

// Every instance the tests make starts an update check: keep it, and the validator it runs, off
// the network (nothing listens on port 1).
[[maybe_unused]] const int offTheNetwork =
    setenv("ZINDLE_UPDATE_FEED_URL", "http://127.0.0.1:1/zindle/zindle.xml", 1);

// Searches only searchPath. The count is an EXPECT, so a miss is recorded; with no match at all,
// found.at(0) throws std::out_of_range, which fails the calling test.
au::ComponentManifest onlyZindleIn(const fs::path& searchPath)
{
    const auto found = au::ComponentRegistry({searchPath}).componentsMatching(ZindleAudioUnit::description);
    EXPECT_EQ(found.size(), 1u) << searchPath;
    return found.at(0);
}

// What the loaded library's own code says its bundle's version is (its copy of the lookup).
std::string versionSeenByThePlugin(const au::ComponentManifest& manifest)
{
    const auto principal = au::LoadedComponent::load(manifest)->createPrincipal();
    // The principal is the library's AudioUnitViewController; the call runs the library's code.
    return static_cast<AudioUnitViewController&>(*principal).settings()->pluginVersion();
}

// Runs command through the shell and returns its standard output line by line, newline removed, or
// nothing if popen fails. fgets reads at most 1023 characters at a time, so a 1500-character line
// comes back as two entries of 1023 and 477.
std::vector<std::string> commandOutput(const std::string& command)
{
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return lines;
    char buffer[1024];
    while (fgets(buffer, sizeof buffer, pipe)) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        lines.push_back(line);
    }
    pclose(pipe);
    return lines;
}

// With RTLD_NOLOAD, dlopen loads nothing and returns a handle only for a library already in the
// process; the dlclose gives back the reference that call took.
bool isLoaded(const fs::path& library)
{
    void* handle = dlopen(library.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// With ZINDLE_COMPONENT_PATH given no value for this scope, the registry's default search must put
// the build tree's bundle first.
TEST(PluginTest, TheBuildTreeRegistryFindsTheEffect)
{
    const au::test::ScopedEnvironment path("ZINDLE_COMPONENT_PATH", std::nullopt);
    const auto found = au::ComponentRegistry().componentsMatching(ZindleAudioUnit::description);
    ASSERT_FALSE(found.empty());
    const au::ComponentManifest& manifest = found.front();
    EXPECT_EQ(manifest.bundlePath, buildComponents / "Zindle.component");
    EXPECT_EQ(manifest.libraryPath, buildComponents / "Zindle.component" / "Zindle.so");
    EXPECT_EQ(manifest.name, "Vart: Zindle");
    EXPECT_EQ(manifest.versionText(), projectVersion);
    EXPECT_EQ(manifest.bundleVersion, projectVersion);
    EXPECT_EQ(manifest.bundleIdentifier, "com.vart.zindle.component");
}

// Only global symbols are exported: the version script turns the toolchain's unique template
// objects into local entries of the dynamic table, which no other library can bind to.
TEST(PluginTest, TheLibraryExportsOnlyItsEntry)
{
    const fs::path library = buildComponents / "Zindle.component" / "Zindle.so";
    // Lists the dynamic symbols the library defines and exports, with the path single-quoted for
    // the shell; exactly one is expected, a text-section (T) entry.
    const auto symbols = commandOutput("nm -D --defined-only --extern-only '" + library.string() + "'");
    ASSERT_EQ(symbols.size(), 1u) << ::testing::PrintToString(symbols);
    EXPECT_THAT(symbols.front(), ::testing::EndsWith(" T auExtensionCreatePrincipal"));
}

TEST(PluginTest, TheLoadedEffectIsTheVocoderWithItsParameters)
{
    const auto unit = au::LoadedComponent::load(onlyZindleIn(buildComponents))->instantiate();
    EXPECT_EQ(unit->componentDescription(), ZindleAudioUnit::description);
    EXPECT_EQ(unit->inputBusses().count(), 2u);
    ASSERT_NE(unit->parameterTree(), nullptr);
    const auto& parameters = unit->parameterTree()->allParameters();
    ASSERT_EQ(parameters.size(), 15u);
    EXPECT_EQ(parameters.front()->identifier(), "mainMode");
    EXPECT_EQ(unit->parameterTree()->parameter(12)->value(), 1.0f);
}

// A copy of the bundle with another version: the library loaded from it reads that version,
// while the host's own bundle keeps the project's.
TEST(PluginTest, TheEffectResolvesItsOwnBundleNotTheHosts)
{
    QTemporaryDir dir;
    const fs::path copy = fs::path(dir.path().toStdString()) / "Zindle.component";
    // The copy's Info.json gets another short version string so the two bundles can be told apart
    // by what their libraries report.
    fs::copy(buildComponents / "Zindle.component", copy, fs::copy_options::recursive);
    QFile info(QString::fromStdString((copy / "Info.json").string()));
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    QJsonObject object = QJsonDocument::fromJson(info.readAll()).object();
    info.close();
    object.insert(QStringLiteral("CFBundleShortVersionString"), QStringLiteral("9.8.7"));
    // Reopened for writing, truncated, so the file holds only the rewritten JSON.
    ASSERT_TRUE(info.open(QIODevice::WriteOnly | QIODevice::Truncate));
    info.write(QJsonDocument(object).toJson());
    info.close();

    // copy.parent_path() is the temporary directory, so this search sees only the copy; the next
    // call checks that the build tree's library still reports the project version.
    EXPECT_EQ(versionSeenByThePlugin(onlyZindleIn(copy.parent_path())), "9.8.7");
    EXPECT_EQ(versionSeenByThePlugin(onlyZindleIn(buildComponents)), projectVersion);
    EXPECT_EQ(foundation::Bundle::main().shortVersionString().toStdString(), projectVersion);
}

TEST(PluginTest, TheInstalledEffectIsFoundAndLoadedFromThePrefix)
{
    QTemporaryDir dir;
    const fs::path prefix = dir.path().toStdString();
    // Installs only the plugin component into the temporary prefix, output discarded, with every
    // path single-quoted for the shell; the assertion needs a zero status.
    const std::string install = std::string("'") + ZINDLE_CMAKE_COMMAND + "' --install '" + ZINDLE_BUILD_DIR
                                + "' --component plugin --prefix '" + prefix.string() + "' > /dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0) << install;

    const fs::path installed = prefix / "lib" / "zindle" / "Components";
    // The bundle: its information, its library and, in its resources, the resource bundles its
    // code looks up, as the build tree's bundle has them.
    const auto filesUnder = [](const fs::path& root) {
        // Relative paths of regular files only, sorted, so vector equality does not depend on the
        // order the iteration visits them.
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file())
                files.push_back(fs::relative(entry.path(), root));
        std::sort(files.begin(), files.end());
        return files;
    };
    std::vector<fs::path> files;
    // Resources is left out here and compared as a whole with the build tree's below; the rest of
    // the prefix must be exactly Info.json and the library.
    for (const fs::path& file : filesUnder(prefix))
        if (!file.string().starts_with("lib/zindle/Components/Zindle.component/Resources/"))
            files.push_back(file);
    EXPECT_EQ(files, (std::vector<fs::path>{"lib/zindle/Components/Zindle.component/Info.json",
                                            "lib/zindle/Components/Zindle.component/Zindle.so"}));
    const fs::path resources = installed / "Zindle.component" / "Resources";
    EXPECT_EQ(filesUnder(resources), filesUnder(buildComponents / "Zindle.component" / "Resources"));
    for (const char* bundle : {"Mossbell_Mossbell.bundle", "zindleExtension_zindleExtension.bundle"})
        EXPECT_TRUE(foundation::locateModuleBundle(bundle, std::nullopt, resources, prefix)) << bundle;

    // The variable puts the prefix before the build tree.
    const au::test::ScopedEnvironment path("ZINDLE_COMPONENT_PATH", installed.string());
    const auto found = au::ComponentRegistry().componentsMatching(ZindleAudioUnit::description);
    // At least two matches must exist before indexing [1]: the installed bundle first, then the
    // build tree's, which is still found.
    ASSERT_GE(found.size(), 2u);
    EXPECT_EQ(found[0].bundlePath, installed / "Zindle.component");
    EXPECT_EQ(found[1].bundlePath, buildComponents / "Zindle.component");
    EXPECT_EQ(found[0].bundleVersion, projectVersion);

    const auto unit = au::LoadedComponent::load(found[0])->instantiate();
    EXPECT_EQ(unit->componentDescription(), ZindleAudioUnit::description);
    // The installed library, not the build tree's, must be the one mapped into the process.
    EXPECT_TRUE(isLoaded(installed / "Zindle.component" / "Zindle.so"));
    EXPECT_EQ(versionSeenByThePlugin(found[0]), projectVersion);
}

TEST(PluginTest, TheEffectPassesValidation)
{
    std::ostringstream printed;
    // The validator's lines are gathered in printed and echoed so the test log shows them; the
    // first names the effect with its type, subtype and manufacturer codes and version.
    const au::ValidationReport report = au::validateComponent(onlyZindleIn(buildComponents), au::test::forced(), printed);
    std::cout << printed.str();
    EXPECT_EQ(report.result, au::ValidationResult::passed);
    EXPECT_THAT(report.output.front(), HasSubstr("Validating \"Vart: Zindle\" (aufx voco Vart), version "
                                                 + projectVersion));
    EXPECT_THAT(report.output.back(), StartsWith("Verdict: PASSED"));
}

// As the host application does it: the handler comes once, while the main thread runs events.
TEST(PluginTest, ValidationWithResultsAnswersOnce)
{
    const au::ValidationOptions options = au::test::forced();
    std::atomic<int> calls{0};
    std::atomic<au::ValidationResult> result{au::ValidationResult::unknown};
    std::vector<std::string> output;
    au::validateWithResults(onlyZindleIn(buildComponents), options,
                            [&](au::ValidationResult answer, std::optional<au::ValidationResults> results) {
                                // With no results or no output key, output stays empty and the
                                // ASSERT below fails; std::any_cast throws if the stored value is
                                // not a vector of strings.
                                if (results && results->count(au::validationOutputKey))
                                    output = std::any_cast<std::vector<std::string>>(
                                        results->at(au::validationOutputKey));
                                result = answer;
                                ++calls;
                            });
    // Waits for the first answer for up to the validator's own timeout plus 10 s.
    ASSERT_TRUE(au::test::runEventsUntil([&] { return calls.load() > 0; }, options.timeout + 10s));
    // Keeps events running 500 ms more with a predicate that never holds, so a second, late answer
    // would still be counted.
    au::test::runEventsUntil([] { return false; }, 500ms);
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(result.load(), au::ValidationResult::passed);
    ASSERT_FALSE(output.empty());
    EXPECT_THAT(output.back(), StartsWith("Verdict: PASSED"));
}

} // namespace
} // namespace zindle
