/*
 * Loads named colours and images from a resource bundle's asset catalog when each resource is
 * constructed, and keeps them for later reads. The static of accessors hand out one shared
 * instance per asset row through assetResource, built from the module's bundle. Image lookups
 * choose between the stored 1x and 2x representations.
 */
#include "Mossbell/AssetResources.h"

#include "Mossbell/resource_bundle_accessor.h"

#include "platform/assets/AssetCatalog.h"

namespace mossbell {

ColorResource::ColorResource(QString name, const foundation::Bundle& bundle)
    : name_(std::move(name)), bundle_(bundle),
      value_(assets::AssetCatalog(bundle.bundlePath()).color(name_).value_or(QColor()))
{
}

const ColorResource& ColorResource::of(ColorAsset asset)
{
    return assetResource<ColorResource, allColorAssets, moduleBundle>(asset);
}

ImageResource::ImageResource(QString name, const foundation::Bundle& bundle) : name_(std::move(name)), bundle_(bundle)
{
    const assets::AssetCatalog catalog(bundle.bundlePath());
    oneX_ = catalog.imageAtScale(name_, 1);
    twoX_ = catalog.imageAtScale(name_, 2);
}

const ImageResource& ImageResource::of(ImageAsset asset)
{
    return assetResource<ImageResource, allImageAssets, moduleBundle>(asset);
}

const QImage& ImageResource::image(qreal devicePixelRatio) const
{
    const bool wantTwo = devicePixelRatio > 1.0;
    const QImage& preferred = wantTwo ? twoX_ : oneX_;
    // A missing preferred representation falls back to the other one, so a ratio of 2 with only a
    // 1x image still returns the 1x image.
    return preferred.isNull() ? (wantTwo ? oneX_ : twoX_) : preferred;
}

QSizeF ImageResource::size() const
{
    const QImage& any = image();
    // Divides by the ratio the chosen image carries, so a 2x image is measured in points.
    return any.isNull() ? QSizeF() : QSizeF(any.size()) / any.devicePixelRatio();
}

} // namespace mossbell
