// Draws the framework's resource bundle: every image of the asset table and every frame of
// its dial strips at 1x and 2x, and the colour table. Run by the build; writes into the bundle
// directory given as its argument.

#include "Mossbell/AssetTable.h"
#include "Mossbell/artwork/Artwork.h"
#include "Mossbell/artwork/Palette.h"

#include "platform/assets/ArtworkWriter.h"

int main(int argc, char** argv)
{
    using namespace mossbell;
    return assets::runArtworkGenerator(argc, argv, [](assets::ArtworkWriter& writer) {
        writer.writeImages(allImageAssets, artwork::imageDrawing);
        // Frames are named from 1; the first is the bottom of the range, the last its top.
        writer.writeStrips(
            allDialStrips, [](DialStrip strip, int frame) { return dialFrameName(strip, frame + 1); },
            [](DialStrip strip, int frame) {
                return artwork::dialDrawing(strip, double(frame) / double(dialStripInfo(strip).frameCount - 1));
            });
        return writer.writeColors(artwork::colorTable());
    });
}
