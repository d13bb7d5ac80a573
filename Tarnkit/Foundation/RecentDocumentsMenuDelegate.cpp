/*
 * Rebuilds the recent documents menu each time it needs updating. It adds one item per recent URL
 * that is a local file still on disk with a file icon, then a separator and a clear command. File
 * items target this delegate with openRecentDocument and carry their URL as data, which the slot
 * reads back. The clear command has no target and finds its receiver along the responder chain.
 */
#include "Tarnkit/Foundation/RecentDocumentsMenuDelegate.h"

#include "Tarnkit/Foundation/DocumentController.h"
#include "Tarnkit/Foundation/MenuItemAttributes.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainQueue.h"

#include <QAction>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMenu>

#include <source_location>
#include <vector>

namespace tarnkit {

namespace {

void requireMainThread(std::source_location where = std::source_location::current())
{
    foundation::mainQueue::requireMainThread("the recent documents menu is used off the main thread", "Tarnkit/RecentDocumentsMenuDelegate", where);
}

constexpr int smallIconPoints = 16;

} // namespace

void RecentDocumentsMenuDelegate::menuNeedsUpdate(QMenu* menu)
{
    requireMainThread();
    std::vector<std::unique_ptr<QAction>> items;
    for (const QUrl& url : DocumentController::shared().recentDocumentURLs()) {
        // A URL that yields no item is dropped without notice.
        if (auto item = makeItem(url))
            items.push_back(std::move(item));
    }
    items.push_back(menuItem::separator());
    // No target: the action travels the responder chain to the document controller.
    items.push_back(menuItem::make(tr("Clear Recent Documents"), Selector{"clearRecentDocuments"}));
    // Replaces the previous items, so stale entries do not pile up across updates.
    menuItem::setItemArray(menu, std::move(items));
}

std::unique_ptr<QAction> RecentDocumentsMenuDelegate::makeItem(const QUrl& url)
{
    if (!url.isLocalFile() || !QFileInfo::exists(url.toLocalFile()))
        return nullptr;
    const std::optional<QIcon> icon = effectiveIcon(url);
    if (!icon)
        return nullptr;
    auto item = menuItem::make(url.fileName());
    // Stored so that openRecentDocument can read the URL back from the sender.
    item->setData(url);
    item->setIcon(smallRepresentations(*icon));
    menuItem::setTarget(item.get(), this);
    menuItem::setAction(item.get(), Selector{"openRecentDocument"});
    return item;
}

void RecentDocumentsMenuDelegate::openRecentDocument(QObject* sender)
{
    requireMainThread();
    const auto* item = qobject_cast<const QAction*>(sender);
    // Anything other than an action holding a URL is ignored.
    if (!item || item->data().typeId() != QMetaType::QUrl)
        return;
    // The true argument is passed on to the document controller unchanged.
    DocumentController::shared().openDocument(item->data().toUrl(), true);
}

void RecentDocumentsMenuDelegate::clearRecentDocuments(QObject* sender)
{
    requireMainThread();
    DocumentController::shared().clearRecentDocuments(sender);
}

QIcon RecentDocumentsMenuDelegate::smallRepresentations(const QIcon& icon)
{
    QIcon small;
    for (const QSize& size : icon.availableSizes()) {
        // A size is kept when either side is at most 16: 16×32 stays and 32×32 goes. An icon with
        // no listed sizes gives an empty icon.
        if (size.width() <= smallIconPoints || size.height() <= smallIconPoints)
            small.addPixmap(icon.pixmap(size));
    }
    return small;
}

std::optional<QIcon> RecentDocumentsMenuDelegate::effectiveIcon(const QUrl& url) const
{
    // The provider answers with a null icon when it has none to give for the file.
    const QIcon icon = QFileIconProvider().icon(QFileInfo(url.toLocalFile()));
    if (icon.isNull())
        return std::nullopt;
    return icon;
}

} // namespace tarnkit
