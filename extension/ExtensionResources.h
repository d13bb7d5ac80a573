#pragma once

#include "extension/ExtensionAssets.h"

#include "Mossbell/AssetResources.h"
#include "platform/assets/ResourceTable.h"
#include "platform/audiounit/ViewController.h"

namespace zindle {

/// The extension's named colours, one accessor per row of its colour table (e.g.
/// Colors::labels()). Each resource is made on first use from the extension's resource bundle
/// (found then, or the process stops) and lives for the process. Any thread.
struct Colors {
    ZINDLE_ASSET_ACCESSORS(mossbell::ColorResource, ColorAsset, ZINDLE_COLOR_ASSETS)
};

/// The extension's named images, one accessor per row of its image table (e.g.
/// Images::modernArea()), made like the colours. Any thread.
struct Images {
    ZINDLE_ASSET_ACCESSORS(mossbell::ImageResource, ImageAsset, ZINDLE_IMAGE_ASSETS)
};

/// Reads every resource the plug-in's model and view read: the framework's (its bundle and
/// fonts) and the extension's bundle with its colours, images and dial strips. Never ends the
/// process. Main thread.
au::ResourceCheck checkResources();

} // namespace zindle
