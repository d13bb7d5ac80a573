#include "platform/ui/OpenURL.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace ui {

namespace {

// Schemes whose hosts ignore letter case, so Qt's normalised form reaches the same place.
bool isWebOrMail(const QString& scheme)
{
    return scheme == QLatin1String("https") || scheme == QLatin1String("http") || scheme == QLatin1String("mailto");
}

} // namespace

bool openURL(const QString& link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    if (isWebOrMail(url.scheme()))
        return QDesktopServices::openUrl(url);
    return QProcess::startDetached(QStringLiteral("xdg-open"), {link});
}

} // namespace ui
