/*
 * Expands the asset rows into lookup tables indexed by enumerator value and builds resources from
 * the library bundle's asset catalogue. Each enumerator's integer value is its row position, so
 * assetName and imageAssetInfo index straight into colorNames and imageInfos. ColorResource and
 * ImageResource load their data once, in their constructors. Their `of` functions pass each asset
 * and a factory lambda to the platform ResourceTable, and makeColor and makeImage wrap the loaded
 * data in new shared objects.
 */
#include "Tarnkit/Foundation/AssetResources.h"

#include "Tarnkit/Foundation/resource_bundle_accessor.h"

#include "platform/assets/AssetCatalog.h"

namespace tarnkit {

namespace {

// Rows expand here in enumerator order, so the index int(ColorAsset::x) finds x's name; asset must
// be one of the declared enumerators.
constexpr const char* colorNames[] = {
#define TARNKIT_ENTRY(id, name) name,
    TARNKIT_COLOR_ASSETS(TARNKIT_ENTRY)
#undef TARNKIT_ENTRY
};

const ImageAssetInfo imageInfos[] = {
#define TARNKIT_ENTRY(id, name, width, height, top, left, bottom, right)                                               \
    {name, QSizeF(width, height), EdgeInsets{top, left, bottom, right}},
    TARNKIT_IMAGE_ASSETS(TARNKIT_ENTRY)
#undef TARNKIT_ENTRY
};

static_assert(std::size(colorNames) == allColorAssets.size());
static_assert(std::size(imageInfos) == allImageAssets.size());

} // namespace

QString assetName(ColorAsset asset)
{
    return QString::fromLatin1(colorNames[int(asset)]);
}

const ImageAssetInfo& imageAssetInfo(ImageAsset asset)
{
    return imageInfos[int(asset)];
}

// The resource keeps a reference to bundle, so the bundle must outlive it. A name missing from the
// catalogue leaves value_ as a default, invalid QColor.
ColorResource::ColorResource(QString name, const foundation::Bundle& bundle)
    : name_(std::move(name)), bundle_(bundle),
      value_(assets::AssetCatalog(bundle.bundlePath()).color(name_).value_or(QColor()))
{
}

ColorRef ColorResource::makeColor() const
{
    return std::make_shared<const QColor>(value_);
}

const ColorResource& ColorResource::of(ColorAsset asset)
{
    return assets::ResourceTable<allColorAssets, [](ColorAsset row) {
        return ColorResource(assetName(row), resourceBundle());
    }>::of(asset);
}

ImageResource::ImageResource(const ImageAssetInfo& info, const foundation::Bundle& bundle)
    : name_(QString::fromLatin1(info.name)), bundle_(bundle), capInsets_(info.capInsets)
{
    const assets::AssetCatalog catalog(bundle.bundlePath());
    oneX_ = catalog.imageAtScale(name_, 1);
    twoX_ = catalog.imageAtScale(name_, 2);
}

ImageRef ImageResource::makeImage() const
{
    return std::make_shared<const Image>(name_, oneX_, twoX_, capInsets_);
}

const ImageResource& ImageResource::of(ImageAsset asset)
{
    return assets::ResourceTable<allImageAssets, [](ImageAsset row) {
        return ImageResource(imageAssetInfo(row), resourceBundle());
    }>::of(asset);
}

// A later pair with the same state overwrites an earlier one, and each call makes new image
// objects even for assets that are already in use.
ImageTable makeImageTable(std::initializer_list<std::pair<StyledControlState, ImageAsset>> entries)
{
    ImageTable table;
    for (const auto& [state, asset] : entries)
        table[state] = ImageResource::of(asset).makeImage();
    return table;
}

} // namespace tarnkit
