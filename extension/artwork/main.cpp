// Draws the extension's resource bundle: every image of its asset table and every frame of its
// strips at 1x and 2x, and the colour table. Run by the build; writes into the bundle directory
// given as its argument.

#include "extension/ExtensionAssets.h"
#include "extension/artwork/Artwork.h"
#include "extension/artwork/Palette.h"

#include "platform/assets/ArtworkWriter.h"

int main(int argc, char** argv)
{
    using namespace zindle;
    return assets::runArtworkGenerator(argc, argv, [](assets::ArtworkWriter& writer) {
        writer.writeImages(allImageAssets, artwork::imageDrawing);
        writer.writeStrips(allDialStrips, dialFrameName, artwork::dialFrameDrawing);
        return writer.writeColors(artwork::colorTable());
    });
}
