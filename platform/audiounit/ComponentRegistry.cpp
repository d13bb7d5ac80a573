/*
 * Builds the list of installed component manifests and answers lookups against it. The constructor
 * normalises the given search directories, drops repeats while keeping the first position of each,
 * then scans each directory for ".component" bundles and appends every manifest each bundle
 * yields. Components are therefore ordered by search path first and bundle name second. A bundle
 * that throws while being read is reported on standard error and skipped. componentsMatching
 * filters that list by type, subtype and manufacturer, where a zero field in the query matches any
 * code.
 */
#include "platform/audiounit/ComponentRegistry.h"

#include "platform/audiounit/Error.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Printable.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string_view>

namespace au {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view pathVariable = "ZINDLE_COMPONENT_PATH";
// Appended below both the program tree's root and ~/.local, so both places use the same layout.
const fs::path componentsBelowRoot = fs::path("lib") / "zindle" / "Components";

// The tree the running program lives in: its main bundle is <root>/share/zindle.
std::optional<fs::path> programTreeRoot()
{
    // Example: a main bundle at /opt/a/share/zindle gives the root /opt/a; any other layout gives
    // no root, and that search path is left out.
    const fs::path& mainBundle = foundation::Bundle::main().bundlePath();
    if (mainBundle.filename() == "zindle" && mainBundle.parent_path().filename() == "share")
        return mainBundle.parent_path().parent_path();
    return std::nullopt;
}

fs::path normalised(const fs::path& path)
{
    std::error_code error;
    // weakly_canonical resolves symlinks and ".." for the part that exists, so two spellings of
    // one directory compare equal when repeats are dropped; on error only the lexical form is
    // used.
    fs::path result = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : result;
}

// A manifest whose own code is 0 matches only a query whose field is also 0.
bool matches(FourCharCode wanted, FourCharCode code) { return wanted == 0 || wanted == code; }

// The message names a bundle's path, which may hold any byte.
void warn(const std::string& message) { std::cerr << "warning: " << foundation::printable(message) << '\n'; }

// The bundles of one directory, by name.
std::vector<fs::path> bundlesIn(const fs::path& directory)
{
    std::vector<fs::path> bundles;
    std::error_code error;
    // Error codes, not exceptions: an unreadable directory ends its own scan, nothing more.
    for (fs::directory_iterator entry(directory, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code kindError;
        // The kind is checked with its own error code, so an entry that vanished or cannot be
        // examined counts as no bundle without ending the scan.
        if (entry->path().extension() == ".component" && entry->is_directory(kindError))
            bundles.push_back(entry->path());
    }
    // Sorting by name makes one directory's order independent of the order the directory listing
    // returns.
    std::sort(bundles.begin(), bundles.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    return bundles;
}

} // namespace

ComponentRegistry::ComponentRegistry() : ComponentRegistry(defaultSearchPaths()) {}

ComponentRegistry::ComponentRegistry(std::vector<fs::path> searchPaths)
{
    for (const fs::path& path : searchPaths) {
        const fs::path directory = normalised(path);
        // A linear search keeps the first occurrence, so earlier paths stay earlier and their
        // components come first.
        if (std::find(searchPaths_.begin(), searchPaths_.end(), directory) == searchPaths_.end())
            searchPaths_.push_back(directory);
    }
    for (const fs::path& directory : searchPaths_) {
        for (const fs::path& bundle : bundlesIn(directory)) {
            try {
                std::vector<ComponentManifest> found = readComponentManifests(bundle);
                components_.insert(components_.end(), std::make_move_iterator(found.begin()),
                                   std::make_move_iterator(found.end()));
            } catch (const std::exception& error) {
                // Only std::exception is caught; anything else thrown while reading a bundle
                // leaves the constructor.
                warn(std::string(error.what()) + "; skipped");
            }
        }
    }
}

std::vector<fs::path> ComponentRegistry::defaultSearchPaths()
{
    std::vector<fs::path> paths;
    // Entries are colon-separated and empty ones are dropped: "a::b:" yields "a" then "b", and the
    // trailing colon leaves rest empty, which ends the loop.
    if (const char* variable = std::getenv(pathVariable.data())) {
        std::string_view rest(variable);
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const std::string_view entry = rest.substr(0, colon);
            if (!entry.empty())
                paths.emplace_back(entry);
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    // The order is environment entries, then the program tree, then the home directory; the
    // constructor keeps this order.
    if (const std::optional<fs::path> root = programTreeRoot())
        paths.push_back(*root / componentsBelowRoot);
    // An unset or empty HOME adds no path.
    if (const char* home = std::getenv("HOME"); home && *home)
        paths.push_back(fs::path(home) / ".local" / componentsBelowRoot);
    return paths;
}

// Returns copies in registry order; an all-zero description returns every component.
std::vector<ComponentManifest> ComponentRegistry::componentsMatching(const ComponentDescription& description) const
{
    std::vector<ComponentManifest> found;
    for (const ComponentManifest& manifest : components_) {
        const ComponentDescription& codes = manifest.description;
        if (matches(description.componentType, codes.componentType)
            && matches(description.componentSubType, codes.componentSubType)
            && matches(description.componentManufacturer, codes.componentManufacturer))
            found.push_back(manifest);
    }
    return found;
}

} // namespace au
