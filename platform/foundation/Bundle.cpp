/*
 * Opens bundle directories and finds the ones a program needs. open accepts a directory, reads its
 * optional Info.json (size-capped, must be a JSON object) and notes a Resources folder; main
 * chooses the running program's bundle once, from where its executable lives; containing maps a
 * code address through dladdr to the bundle of the binary that holds it. The module lookups try up
 * to three directories in order, skipping repeats and recording each one tried. The error_code
 * overloads keep filesystem failures from throwing: they read as false or as an empty path.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/FatalError.h"

#include <QFile>
#include <QJsonDocument>

#include <dlfcn.h>

#include <algorithm>
#include <system_error>

namespace foundation {

namespace fs = std::filesystem;

namespace {

const QString infoFileName = QStringLiteral("Info.json");

// The running program's resolved path on Linux; an empty path when it cannot be resolved.
fs::path executablePath()
{
    std::error_code error;
    return fs::canonical("/proc/self/exe", error);
}

bool isDirectory(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

bool hasInfoFile(const fs::path& directory)
{
    std::error_code error;
    return fs::is_regular_file(directory / infoFileName.toStdString(), error);
}

} // namespace

Bundle::Bundle(fs::path path, std::optional<fs::path> resources, QJsonObject info)
    : path_(std::move(path)), resources_(std::move(resources)), info_(std::move(info))
{
}

std::optional<Bundle> Bundle::open(const fs::path& path)
{
    if (!isDirectory(path))
        return std::nullopt;
    QJsonObject info;
    const fs::path infoPath = path / infoFileName.toStdString();
    // With no information file, info stays empty. A file that is present but unreadable, too large
    // or not an object refuses the whole bundle.
    if (hasInfoFile(path)) {
        QFile file(QString::fromStdString(infoPath.string()));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        // One byte past the limit tells a file over it, however large it is or grows meanwhile.
        const QByteArray bytes = file.read(static_cast<qint64>(maximumInfoFileBytes) + 1);
        if (static_cast<std::uintmax_t>(bytes.size()) > maximumInfoFileBytes)
            return std::nullopt;
        const QJsonDocument document = QJsonDocument::fromJson(bytes);
        if (!document.isObject())
            return std::nullopt;
        info = document.object();
    }
    std::optional<fs::path> resources;
    // resources stays empty when the folder is absent, which is how callers tell a bundle without
    // one.
    if (isDirectory(path / "Resources"))
        resources = path / "Resources";
    return Bundle(path, resources, info);
}

Bundle Bundle::bareProgram(const fs::path& directory)
{
    // Even when the directory opens as a bundle, its own directory becomes its resources. If open
    // refuses it (for example, an oversized Info.json), a bundle is still made, with no
    // information.
    auto bundle = open(directory);
    if (!bundle)
        return Bundle(directory, directory, {});
    bundle->resources_ = directory;
    return *bundle;
}

const Bundle& Bundle::main()
{
    // Built on first call only, with initialisation safe across threads. Example: /opt/x/bin/tool
    // uses /opt/x/share/zindle when that opens, else /opt/x/bin as a bare program.
    static const Bundle bundle = [] {
        const fs::path directory = executablePath().parent_path();
        if (directory.filename() == "bin") {
            if (auto product = open(directory.parent_path() / "share" / "zindle"))
                return *product;
        }
        return bareProgram(directory);
    }();
    return bundle;
}

std::optional<Bundle> Bundle::containing(const void* address)
{
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return std::nullopt;
    std::error_code error;
    const fs::path binary = fs::canonical(info.dli_fname, error);
    // A path that cannot be resolved, or the program's own binary, both count as code linked into
    // the program.
    if (error || binary == executablePath())
        return main();
    // The parent of the root is the root itself, so the break below is what ends the climb.
    for (fs::path directory = binary.parent_path(); !directory.empty(); directory = directory.parent_path()) {
        if (hasInfoFile(directory))
            return open(directory);
        if (directory == directory.root_path())
            break;
    }
    // No directory up to the root held an information file, so the library's own directory is
    // used; open may still refuse it.
    return open(binary.parent_path());
}

QString Bundle::infoString(const QString& key) const
{
    return info_.value(key).toString();
}

namespace {

ModuleBundleLookup lookIn(const QString& bundleName, const std::optional<fs::path>& mainResources,
                          const std::optional<fs::path>& codeResources, const fs::path& mainBundle)
{
    ModuleBundleLookup lookup;
    // For a bare program, the main resources and main bundle are the same path, so that directory
    // is searched once, not twice.
    for (const auto& candidate : {mainResources, codeResources, std::optional<fs::path>(mainBundle)}) {
        if (!candidate || std::find(lookup.searched.begin(), lookup.searched.end(), *candidate) != lookup.searched.end())
            continue;
        lookup.searched.push_back(*candidate);
        // Stops at the first candidate that opens; if none does, bundle stays empty and searched
        // lists every distinct directory tried.
        if ((lookup.bundle = Bundle::open(*candidate / bundleName.toStdString())))
            break;
    }
    return lookup;
}

} // namespace

std::optional<Bundle> locateModuleBundle(const QString& bundleName,
                                         const std::optional<fs::path>& mainResources,
                                         const std::optional<fs::path>& codeResources,
                                         const fs::path& mainBundle)
{
    return lookIn(bundleName, mainResources, codeResources, mainBundle).bundle;
}

ModuleBundleLookup lookUpModuleBundle(const QString& bundleName, const void* codeAddress)
{
    const Bundle& mainBundle = Bundle::main();
    const std::optional<Bundle> code = Bundle::containing(codeAddress);
    // A code bundle without its Resources folder is looked in all the same (in vain), so that
    // a report of a missing bundle names the folder that should hold it.
    const std::optional<fs::path> codeResources =
        code ? code->resourcePath().value_or(code->bundlePath() / "Resources") : std::optional<fs::path>();
    return lookIn(bundleName, mainBundle.resourcePath(), codeResources, mainBundle.bundlePath());
}

Bundle findModuleBundle(const QString& bundleName, const void* codeAddress, std::string_view source, int line)
{
    const std::optional<Bundle> found = lookUpModuleBundle(bundleName, codeAddress).bundle;
    if (!found) {
        QString name = bundleName;
        // Seven is the length of ".bundle", so "Icons.bundle" is reported as "Icons".
        if (name.endsWith(QStringLiteral(".bundle")))
            name.chop(7);
        fatalError(("unable to find bundle named " + name).toStdString(), source, line);
    }
    return *found;
}

} // namespace foundation
