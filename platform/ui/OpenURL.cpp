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

bool openURL(const QUrl& url)
{
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool openURL(const QString& link)
{
    const QUrl url(link);
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    if (isWebOrMail(url.scheme()))
        return openURL(url);
    // Handed on as text: it must be a whole link as it stands.
    if (!QUrl(link, QUrl::StrictMode).isValid())
        return false;
    return QProcess::startDetached(QStringLiteral("xdg-open"), {link});
}

} // namespace ui
