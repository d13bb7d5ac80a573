#include "Zindle/AboutPanel.h"

#include "Tarnkit/Foundation/BundleInfo.h"
#include "platform/foundation/MainQueue.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace zindleapp {

namespace {
// The guarded pointer clears itself when the box is deleted on close, which is how
// orderFrontStandardAboutPanel knows it must build a new one.
QPointer<QMessageBox> panel;
}

QStringList aboutPanelLines(const foundation::Bundle& bundle)
{
    namespace info = tarnkit::bundleInfo;
    QStringList lines;
    lines << info::name(bundle).value_or(QCoreApplication::applicationName());
    const auto shortVersion = info::shortVersion(bundle);
    const auto version = info::version(bundle);
    // With both values present, e.g. "1.2" and "345", the line reads "Version 1.2 (345)".
    if (shortVersion || version)
        lines << QStringLiteral("Version %1").arg(shortVersion.value_or(QString()))
                     + (version ? QStringLiteral(" (%1)").arg(*version) : QString());
    if (const auto copyright = info::infoString(bundle, QStringLiteral("NSHumanReadableCopyright")))
        lines << *copyright;
    return lines;
}

void orderFrontStandardAboutPanel(const foundation::Bundle& bundle)
{
    foundation::mainQueue::requireMainThread("the about panel is shown off the main thread", "Zindle/AboutPanel");
    const QStringList lines = aboutPanelLines(bundle);
    if (!panel) {
        panel = new QMessageBox;
        panel->setAttribute(Qt::WA_DeleteOnClose);
        panel->setModal(false);
        panel->setStandardButtons(QMessageBox::Ok);
        panel->setTextFormat(Qt::RichText);
        const QIcon icon = QApplication::windowIcon();
        if (!icon.isNull())
            panel->setIconPixmap(icon.pixmap(96, 96));
    }
    panel->setWindowTitle(QCoreApplication::translate("Zindle", "About %1").arg(lines.front()));
    // The first line always exists, since the name line is always added. Each line is HTML-escaped
    // so that a '<' in a name stays text under the rich-text format.
    QString text = QStringLiteral("<p><b>%1</b></p>").arg(lines.front().toHtmlEscaped());
    for (qsizetype i = 1; i < lines.size(); ++i)
        text += QStringLiteral("<p>%1</p>").arg(lines[i].toHtmlEscaped());
    panel->setText(text);
    panel->show();
    panel->raise();
    panel->activateWindow();
}

QMessageBox* standardAboutPanel()
{
    return panel;
}

} // namespace zindleapp
