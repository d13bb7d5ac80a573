/*
 * Locates the application's resource bundle through an anchor placed in its own code. From that
 * bundle it serves the named colours and images, the welcome help address and the rounded text
 * font. Each is built lazily, on first use.
 */
#include "Zindle/AppResources.h"

#include "platform/assets/AssetCatalog.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/ModuleBundle.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace zindleapp {

namespace {

// Lies in the application's code: asking which bundle holds it finds the application's.
constinit const foundation::ModuleBundle thisModule(resourceBundleName, "Zindle/resource_bundle_accessor");

} // namespace

const foundation::Bundle& resourceBundle()
{
    return thisModule.bundle();
}

const mossbell::ColorResource& ColorResource::of(ColorAsset asset)
{
    return mossbell::assetResource<mossbell::ColorResource, allColorAssets, resourceBundle>(asset);
}

const mossbell::ImageResource& ImageResource::of(ImageAsset asset)
{
    return mossbell::assetResource<mossbell::ImageResource, allImageAssets, resourceBundle>(asset);
}

const QUrl& welcomeHelpURL()
{
    static const QUrl url = [] {
        QUrl made(QStringLiteral("https://vartlow.com/help/zindle/welcome/"), QUrl::StrictMode);
        // Parsed strictly, once. An invalid address stops the process instead of yielding an empty
        // URL.
        if (!made.isValid())
            foundation::fatalError("the welcome help address is not a URL", "Zindle/HostResources");
        return made;
    }();
    return url;
}

QFont roundedSystemFont(qreal size, QFont::Weight weight)
{
    static const QString family = [] {
        // Registering fonts needs a GUI application, so without one the process stops. The first
        // family the bundle registers becomes the face for every later call.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            foundation::fatalError("the fonts need a QGuiApplication", "Zindle/HostResources");
        const QStringList families = assets::AssetCatalog(resourceBundle().bundlePath()).registerFonts();
        if (families.isEmpty())
            foundation::fatalError("the application bundle carries no fonts", "Zindle/HostResources");
        return families.first();
    }();
    QFont font(family);
    // The size is rounded to whole pixels and is at least one: 12.5 gives 13, and 0.3 gives 1.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setWeight(weight);
    return font;
}

} // namespace zindleapp
