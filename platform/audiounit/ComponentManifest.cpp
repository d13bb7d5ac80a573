/*
 * Reads and checks the component list in a plug-in bundle's Info.json, turning each entry into a
 * ComponentManifest and formatting codes and versions as text. readComponentManifests checks the
 * file's presence and size before Bundle::open parses it, then walks "AudioComponents" in order.
 * Each required helper validates one field and calls reject, which throws au::Error naming the
 * bundle, so the first bad field ends the read and no partial list is returned.
 */
#include "platform/audiounit/ComponentManifest.h"

#include "platform/audiounit/Error.h"
#include "platform/foundation/Bundle.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace au {

namespace fs = std::filesystem;

namespace {

const QString componentsKey = QStringLiteral("AudioComponents");

[[noreturn]] void reject(const fs::path& bundlePath, const std::string& fault)
{
    throw Error("component bundle " + bundlePath.string() + ": " + fault);
}

// A missing value, a non-text value and an empty text all fail alike; index is the entry's
// position, used only in the message.
QString requiredString(const QJsonObject& entry, const char* key, const fs::path& bundlePath, int index)
{
    const QJsonValue value = entry.value(QLatin1String(key));
    if (!value.isString() || value.toString().isEmpty())
        reject(bundlePath, "component " + std::to_string(index) + " has no \"" + key + "\" text");
    return value.toString();
}

// Four printable ASCII characters, the first in the most significant byte.
FourCharCode requiredCode(const QJsonObject& entry, const char* key, const fs::path& bundlePath, int index)
{
    // Length is counted in UTF-8 bytes, so a non-ASCII character takes more than one byte and
    // fails the size check. For example, "aufx" packs to 0x61756678.
    const QByteArray bytes = requiredString(entry, key, bundlePath, index).toUtf8();
    bool printable = bytes.size() == 4;
    FourCharCode code = 0;
    // The loop stops at the first byte outside printable ASCII.
    for (int i = 0; printable && i < 4; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        printable = byte >= 0x20 && byte <= 0x7e;
        code = (code << 8) | byte;
    }
    if (!printable)
        reject(bundlePath, "component " + std::to_string(index) + " \"" + key + "\" is not four ASCII characters");
    return code;
}

std::uint32_t requiredVersion(const QJsonObject& entry, const fs::path& bundlePath, int index)
{
    const QJsonValue value = entry.value(QLatin1String("version"));
    // The range and whole-number checks run before the cast, since converting an out-of-range or
    // fractional double would be undefined or lossy.
    const double number = value.toDouble(-1.0);
    if (!value.isDouble() || number < 0.0 || number > double(std::numeric_limits<std::uint32_t>::max())
        || std::floor(number) != number)
        reject(bundlePath, "component " + std::to_string(index) + " \"version\" is not an unsigned 32-bit integer");
    return static_cast<std::uint32_t>(number);
}

// The library must be a file of the bundle itself: a name with a directory part could reach
// anywhere on the machine.
fs::path requiredLibrary(const QJsonObject& entry, const fs::path& bundlePath, int index)
{
    const std::string name = requiredString(entry, "library", bundlePath, index).toStdString();
    const fs::path path(name);
    // "sub/x" has a parent path; "." and ".." have none, so they are rejected by name.
    if (path.has_parent_path() || path.is_absolute() || name == "." || name == "..")
        reject(bundlePath, "component " + std::to_string(index) + " \"library\" must be a file name inside the bundle");
    return bundlePath / path;
}

} // namespace

std::string codesText(const ComponentDescription& description)
{
    return fourCharString(description.componentType) + ' ' + fourCharString(description.componentSubType) + ' '
           + fourCharString(description.componentManufacturer);
}

std::string ComponentManifest::codesText() const
{
    return au::codesText(description);
}

std::string ComponentManifest::versionText() const
{
    // Major is the top 16 bits and minor and patch are a byte each: 65536 gives "1.0.0", and
    // 0x010203 gives "1.2.3".
    return std::to_string(version >> 16) + '.' + std::to_string((version >> 8) & 0xff) + '.'
           + std::to_string(version & 0xff);
}

std::vector<ComponentManifest> readComponentManifests(const fs::path& bundlePath)
{
    std::error_code error;
    // The error_code overloads keep filesystem errors from throwing; a path that cannot be checked
    // counts as no file.
    if (!fs::is_regular_file(bundlePath / "Info.json", error))
        reject(bundlePath, "there is no Info.json");
    // If file_size fails, the size check is skipped and Bundle::open decides. The limit shifted
    // right by 20 is its size in MiB for the message.
    if (const std::uintmax_t size = fs::file_size(bundlePath / "Info.json", error);
        !error && size > foundation::Bundle::maximumInfoFileBytes)
        reject(bundlePath, "Info.json is " + std::to_string(size) + " bytes, more than the "
                               + std::to_string(foundation::Bundle::maximumInfoFileBytes >> 20)
                               + " MiB an information file may hold");
    const std::optional<foundation::Bundle> bundle = foundation::Bundle::open(bundlePath);
    if (!bundle)
        reject(bundlePath, "Info.json is not a readable JSON object");

    const QJsonObject& info = bundle->infoDictionary();
    const QJsonValue components = info.value(componentsKey);
    // An empty list fails too, so a successful read yields at least one manifest.
    if (!components.isArray() || components.toArray().isEmpty())
        reject(bundlePath, "Info.json has no \"AudioComponents\" list");

    std::vector<ComponentManifest> manifests;
    int index = 0;
    for (const QJsonValue& value : components.toArray()) {
        if (!value.isObject())
            reject(bundlePath, "component " + std::to_string(index) + " is not a JSON object");
        const QJsonObject entry = value.toObject();
        ComponentManifest manifest;
        // Braced initialisation evaluates left to right, so faults are found in the order type,
        // subtype, manufacturer.
        manifest.description = {requiredCode(entry, "type", bundlePath, index),
                                requiredCode(entry, "subtype", bundlePath, index),
                                requiredCode(entry, "manufacturer", bundlePath, index)};
        manifest.name = requiredString(entry, "name", bundlePath, index).toStdString();
        manifest.version = requiredVersion(entry, bundlePath, index);
        // These bundle-wide values are copied into every manifest of the bundle.
        manifest.bundleIdentifier = bundle->infoString(QStringLiteral("CFBundleIdentifier")).toStdString();
        manifest.bundleVersion = bundle->shortVersionString().toStdString();
        manifest.bundlePath = bundlePath;
        // The library is checked last, so a bad name or version is reported before a bad library.
        manifest.libraryPath = requiredLibrary(entry, bundlePath, index);
        manifests.push_back(std::move(manifest));
        ++index;
    }
    return manifests;
}

} // namespace au
