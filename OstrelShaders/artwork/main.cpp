// Draws the shader module's artwork into its resource bundle: the about logo and the noise
// the about animation is made of. Run by the build; writes into the bundle directory given as
// its argument.

#include "OstrelShaders/artwork/AboutArtwork.h"

#include "platform/assets/ArtworkWriter.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    // Drawn with an application on the offscreen platform, its images record that screen's
    // 96 dpi (the other generators' record Qt's default of 100).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    using namespace ostrelshaders::artwork;
    return assets::runArtworkGenerator(argc, argv, [](assets::ArtworkWriter& writer) {
        writer.writeImage(QStringLiteral("aboutLogo"), logoSize, drawLogo);
        return writer.writeImage(QStringLiteral("aboutNoise"), noiseSize, drawNoise);
    });
}
