/*
 * Implements a pop-up button whose items are the entries of a QMenu it owns, flattened in
 * pre-order with alternates skipped. Every index-based operation rebuilds that list through
 * listItems and searches it. The selection is a guarded pointer to an item. An event filter on the
 * menu keeps the selection valid: the first item added to an empty menu becomes selected, and
 * removing the selected item or a branch that holds it clears the selection. Each such change
 * recomputes the title. A pick goes through picked, which selects the item unless the button pulls
 * down and then emits activated; activated is forwarded to Control::action.
 */
#include "Tarnkit/Controls/PopUpButton.h"

#include "Tarnkit/Foundation/ControlAction.h"
#include "Tarnkit/Foundation/MenuItemAttributes.h"

#include "platform/foundation/MainQueue.h"

#include <QAction>
#include <QActionEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace tarnkit {

namespace {

// Depth-first: each item is pushed before its submenu's items, so A, B (holding B1 and B2), C is
// listed as A, B, B1, B2, C.
void listItems(const QMenu* menu, std::vector<QAction*>& items)
{
    for (QAction* item : menu->actions()) {
        if (menuItem::isAlternate(item))
            continue;
        items.push_back(item);
        if (const QMenu* submenu = item->menu(); submenu && !item->isSeparator())
            listItems(submenu, items);
    }
}

// Whether item lies somewhere below branch (in its submenu, or deeper).
bool isBelow(const QAction* item, const QAction* branch)
{
    const QMenu* submenu = branch->menu();
    // A separator never counts as a branch, which matches listItems.
    if (!submenu || branch->isSeparator())
        return false;
    std::vector<QAction*> below;
    listItems(submenu, below);
    return std::find(below.begin(), below.end(), item) != below.end();
}

// Builds fresh actions rather than moving from's actions, so the source menu is not altered;
// submenus are copied recursively into new QMenus that are attached to the copy.
void appendCopies(QMenu* to, const QMenu* from)
{
    for (const QAction* item : from->actions()) {
        if (menuItem::isAlternate(item))
            continue;
        std::unique_ptr<QAction> copy;
        if (menuItem::isSectionHeader(item)) {
            copy = menuItem::sectionHeader(item->text());
        } else if (item->isSeparator()) {
            copy = menuItem::separator();
        } else {
            copy = menuItem::make(item->text());
            copy->setIcon(item->icon());
            copy->setData(item->data());
            copy->setEnabled(item->isEnabled());
            if (const QMenu* submenu = item->menu()) {
                auto branch = std::make_unique<QMenu>(item->text());
                appendCopies(branch.get(), submenu);
                menuItem::setSubmenu(copy.get(), std::move(branch));
            }
        }
        // The tag is copied for every kind of entry, headers and separators included.
        menuItem::setTag(copy.get(), menuItem::tag(item));
        menuItem::addItem(to, std::move(copy));
    }
}

} // namespace

PopUpButton::PopUpButton(QWidget* parent, bool pullsDown)
    : PopUpButton(std::make_unique<ButtonCell>(QString()), parent, pullsDown)
{
}

PopUpButton::PopUpButton(std::unique_ptr<ButtonCell> cell, QWidget* parent, bool pullsDown)
    : Button(std::move(cell), parent), menu_(std::make_unique<QMenu>()), pullsDown_(pullsDown)
{
    // The filter lets menuChanged see every action that is added, removed or changed, however the
    // menu is filled.
    menu_->installEventFilter(this);
    connect(menu_.get(), &QMenu::triggered, this, &PopUpButton::picked);
    // Clears the pressed look when the menu closes, whether or not an item was picked.
    connect(menu_.get(), &QMenu::aboutToHide, this, [this] { highlight(false); });
    // A pick is the pop-up's action.
    connect(this, &PopUpButton::activated, this, &Control::action);
}

PopUpButton::~PopUpButton()
{
    // menu_ is destroyed after this body, so the filter is removed first to keep its teardown
    // events away from the button.
    menu_->removeEventFilter(this);
}

void PopUpButton::requireMainThread(std::source_location where)
{
    foundation::mainQueue::requireMainThread("a pop-up button is used off the main thread", "Tarnkit/NSPopupButton+Presentable", where);
}

bool PopUpButton::autoenablesItems() const
{
    return menuItem::autoenablesItems(menu_.get());
}

void PopUpButton::setAutoenablesItems(bool autoenables)
{
    menuItem::setAutoenablesItems(menu_.get(), autoenables);
}

std::vector<QAction*> PopUpButton::items() const
{
    std::vector<QAction*> list;
    listItems(menu_.get(), list);
    return list;
}

QAction* PopUpButton::itemAt(int index) const
{
    const std::vector<QAction*> list = items();
    // An index out of range gives null, which each item accessor below treats as no item.
    return index >= 0 && index < int(list.size()) ? list[std::size_t(index)] : nullptr;
}

int PopUpButton::indexOfItem(const QAction* item) const
{
    if (!item)
        return -1;
    const std::vector<QAction*> list = items();
    const auto found = std::find(list.begin(), list.end(), item);
    return found == list.end() ? -1 : int(found - list.begin());
}

QString PopUpButton::itemText(int index) const
{
    const QAction* item = itemAt(index);
    return item ? item->text() : QString();
}

QVariant PopUpButton::itemData(int index, int role) const
{
    const QAction* item = itemAt(index);
    if (!item)
        return {};
    switch (role) {
    case Qt::UserRole:
        return item->data();
    case tagRole:
        // The tag is returned as qint64 so that it compares equal to the qint64 variant built by
        // selectItemWithTag.
        return QVariant::fromValue(qint64(menuItem::tag(item)));
    case Qt::DisplayRole:
        return item->text();
    default:
        return {};
    }
}

void PopUpButton::setItemData(int index, const QVariant& value, int role)
{
    QAction* item = itemAt(index);
    if (!item)
        return;
    switch (role) {
    case Qt::UserRole:
        item->setData(value);
        break;
    case tagRole:
        menuItem::setTag(item, value.toLongLong());
        break;
    case Qt::DisplayRole:
        item->setText(value.toString());
        break;
    default:
        break;
    }
}

std::int64_t PopUpButton::itemTag(int index) const
{
    const QAction* item = itemAt(index);
    return item ? menuItem::tag(item) : 0;
}

bool PopUpButton::isSeparator(int index) const
{
    const QAction* item = itemAt(index);
    // Qt reports section headers as separators, but here they do not count as separators.
    return item && item->isSeparator() && !menuItem::isSectionHeader(item);
}

bool PopUpButton::isItemEnabled(int index) const
{
    const QAction* item = itemAt(index);
    // An item that opens a submenu is a branch and cannot be chosen.
    return item && item->isEnabled() && !item->isSeparator() && !item->menu();
}

int PopUpButton::findData(const QVariant& value, int role) const
{
    // Returns the first match, so duplicate tags resolve to the lowest index.
    for (int i = 0; i < count(); ++i) {
        if (itemData(i, role) == value)
            return i;
    }
    return -1;
}

void PopUpButton::addItem(const QString& title, const QVariant& object, const QIcon& image)
{
    requireMainThread();
    auto item = menuItem::make(title);
    item->setData(object);
    item->setIcon(image);
    // The insertion raises ActionAdded, so the first item added to an empty pop-up becomes
    // selected through menuChanged.
    menuItem::addItem(menu_.get(), std::move(item));
}

void PopUpButton::removeAllItems()
{
    requireMainThread();
    // Each removal passes through menuChanged, which drops the selection.
    menu_->clear();
}

void PopUpButton::setMenu(const QMenu* menu)
{
    requireMainThread();
    removeAllItems();
    // The copies go into an emptied menu, so the first of them becomes selected.
    if (menu)
        appendCopies(menu_.get(), menu);
}

void PopUpButton::selectItem(QAction* item)
{
    requireMainThread();
    // An item that is not in the list, or null, leaves nothing selected.
    selected_ = indexOfItem(item) >= 0 ? item : nullptr;
    showTitle();
}

void PopUpButton::selectItemWithTag(std::int64_t tag)
{
    requireMainThread();
    // With no matching tag, findData gives -1, itemAt gives null, and the selection is cleared.
    setCurrentIndex(findData(QVariant::fromValue(qint64(tag)), tagRole));
}

void PopUpButton::showTitle()
{
    // A pull-down button shows the first top-level action's text; this action is taken from the
    // menu without filtering out alternates.
    const QAction* shown = pullsDown_ ? (menu_->actions().isEmpty() ? nullptr : menu_->actions().front()) : selectedItem();
    const QString title = shown ? shown->text() : QString();
    if (title != cell().title())
        setTitle(title);
}

void PopUpButton::picked(QAction* item)
{
    const int index = indexOfItem(item);
    // Triggered actions that are not in the list, such as alternates, are ignored.
    if (index < 0)
        return;
    if (!pullsDown_)
        selectItem(item);
    emit activated(index);
}

void PopUpButton::menuChanged(QEvent* event)
{
    const QAction* changed = static_cast<QActionEvent*>(event)->action();
    switch (event->type()) {
    case QEvent::ActionAdded:
        // The first item of an empty menu becomes the selected one.
        if (!selected_ && menu_->actions().size() == 1)
            selected_ = menu_->actions().front();
        break;
    case QEvent::ActionRemoved:
        // Removing a branch whose submenu holds the selected item also clears the selection.
        if (selected_ && (selected_ == changed || isBelow(selected_, changed)))
            selected_ = nullptr;
        break;
    default:
        break;
    }
    // The title is recomputed for every event kind, so renaming the selected item updates the
    // button.
    showTitle();
}

bool PopUpButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == menu_.get()) {
        switch (event->type()) {
        case QEvent::ActionAdded:
        case QEvent::ActionRemoved:
        case QEvent::ActionChanged:
            menuChanged(event);
            break;
        default:
            break;
        }
    }
    // Button's filtering still runs, and its result is returned for both the menu and other
    // objects.
    return Button::eventFilter(watched, event);
}

void PopUpButton::popUpMenu()
{
    requireMainThread();
    if (!isEnabled() || menu_->actions().isEmpty())
        return;
    // The branch that holds the selected item opens over the button, as a pop-up's menu does.
    QAction* at = nullptr;
    if (!pullsDown_) {
        for (QAction* item : menu_->actions()) {
            // Finds the top-level entry that is the selected item or holds it; QMenu::popup places
            // that action at the given point.
            if (item == selected_ || (selected_ && isBelow(selected_, item))) {
                at = item;
                break;
            }
        }
    }
    highlight(true);
    // Keeps the menu at least as wide as the button.
    menu_->setMinimumWidth(width());
    // A pull-down opens below the bottom-left corner; a pop-up opens at the top-left so that the
    // selected row lies over the button.
    menu_->popup(mapToGlobal(pullsDown_ ? rect().bottomLeft() : QPoint(0, 0)), at);
}

void PopUpButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        Button::mousePressEvent(event);
        return;
    }
    popUpMenu();
    // The press is handled here and not passed to Button.
    event->accept();
}

void PopUpButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The same keys with modifiers, or on a disabled button, go on to Button.
        if (event->modifiers() == Qt::NoModifier && isEnabled()) {
            popUpMenu();
            return;
        }
        break;
    default:
        break;
    }
    Button::keyPressEvent(event);
}

void PopUpButton::selectNextItem(QObject*)
{
    requireMainThread();
    const int items = count();
    // Wraps to the first item when no later item qualifies: with three items and index 2 selected,
    // the loop is empty and index 0 is chosen.
    int chosen = items > 0 ? 0 : -1;
    for (int i = currentIndex() + 1; i < items; ++i) {
        if (isItemEnabled(i) && !isSeparator(i)) {
            chosen = i;
            break;
        }
    }
    selectAndSendAction(chosen);
}

void PopUpButton::selectPreviousItem(QObject*)
{
    requireMainThread();
    // With nothing selected, currentIndex is -1, so the loop starts at -2 and the last item is
    // chosen.
    int chosen = count() - 1; // -1 for an empty pop-up
    for (int i = currentIndex() - 1; i >= 0; --i) {
        if (isItemEnabled(i) && !isSeparator(i)) {
            chosen = i;
            break;
        }
    }
    selectAndSendAction(chosen);
}

void PopUpButton::selectAndSendAction(int index)
{
    setCurrentIndex(index);
    // The action is sent even when the index did not change.
    if (tarnkit::action(this))
        tarnkit::sendAction(this);
}

} // namespace tarnkit
