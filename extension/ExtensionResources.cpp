/*
 * Looks up each colour or image asset in the extension's bundle, and merges the framework's
 * resource check with a check of that bundle's assets into one report.
 */
#include "extension/ExtensionResources.h"

#include "extension/ResourceBundleClass.h"

#include "Mossbell/ResourceCheck.h"

namespace zindle {

const mossbell::ColorResource& Colors::of(ColorAsset asset)
{
    return mossbell::assetResource<mossbell::ColorResource, allColorAssets, resourceBundle>(asset);
}

const mossbell::ImageResource& Images::of(ImageAsset asset)
{
    return mossbell::assetResource<mossbell::ImageResource, allImageAssets, resourceBundle>(asset);
}

au::ResourceCheck checkResources()
{
    au::ResourceCheck check = mossbell::checkResources();
    // Uses the lookup that reports a missing bundle instead of resourceBundle(), so a missing
    // bundle shows up in the report rather than ending the process.
    mossbell::merge(check, mossbell::checkResourceBundle(
                               QString::fromLatin1(resourceBundleName), lookUpResourceBundle(),
                               mossbell::assetNames(allColorAssets, allImageAssets, allDialStrips, 0)));
    return check;
}

} // namespace zindle
