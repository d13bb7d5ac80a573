/*
 * Keeps the menu item and menu properties that QAction and QMenu have no place for: tag, target,
 * action selector, key equivalent, alternates, state images, an owned submenu and automatic
 * enabling. They live in hidden QObject children created on first write. Getters look the child up
 * with find and fall back to defaults when there is none, so reading never creates one. Setters go
 * through attributes(), which checks the main thread and creates the child. Triggering an item
 * sends its selector to its target or along the responder chain. A menu's child re-enables items
 * and swaps alternates before each showing, and a single services menu sits in a static slot that
 * a Qt post routine empties.
 */
#include "Tarnkit/Foundation/MenuItemAttributes.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainQueue.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>

namespace tarnkit::menuItem {

namespace {

// Label passed with every main-thread check in this file, so a failure names this component.
constexpr const char* source = "Tarnkit/MenuItemAttributes";

// The default argument is evaluated at the call site, so a failure reports the public function
// that called this helper rather than this line.
void requireMainThread(std::source_location where = std::source_location::current())
{
    foundation::mainQueue::requireMainThread("a menu item is built off the main thread", source, where);
}

/// The item fields a QAction lacks, kept as its child, and the connection that sends the
/// item's action when it is triggered.
class ItemAttributes : public QObject {
    Q_OBJECT
public:
    // Parented to the item, so Qt destroys it with the item; the lambda's raw item pointer cannot
    // outlive the connection, whose context is this child.
    explicit ItemAttributes(QAction* item) : QObject(item)
    {
        connect(item, &QAction::triggered, this, [this, item] {
            // With no action a trigger does nothing; a null target (never set, or since destroyed)
            // makes sendAction search the responder chain, and its result is ignored.
            if (action)
                sendAction(*action, target, item);
        });
    }
    // Destroying the item deletes the submenu it owns; a submenu already destroyed reads as null
    // here, and deleting null does nothing.
    ~ItemAttributes() override { delete ownedSubmenu.data(); }

    // Zero matches what tag() returns for an item with no attributes.
    std::int64_t tag = 0;
    // QPointer, so a destroyed target reads as null and the action falls back to the responder
    // chain.
    QPointer<QObject> target;
    std::optional<Selector> action;
    // Kept as given so that setKeyEquivalentModifierMask can rebuild the shortcut later.
    QString keyEquivalent;
    Qt::KeyboardModifiers modifierMask;
    bool alternate = false;
    bool sectionHeader = false;
    QIcon onStateImage;
    QIcon offStateImage;
    QIcon mixedStateImage;
    // Records only submenus handed over through setSubmenu; setSharedSubmenu attaches its menu
    // without recording it here, so the item never deletes a shared menu.
    QPointer<QMenu> ownedSubmenu;
};

/// The menu fields a QMenu lacks: automatic enabling, and the swap of alternates while Alt is
/// held (on showing, and on each press or release of Alt while it is open).
class MenuAttributes : public QObject {
    Q_OBJECT
public:
    explicit MenuAttributes(QMenu* menu) : QObject(menu), menu_(menu)
    {
        // Autoenabling runs first, then alternates are matched to the modifiers held right now,
        // queried because no key event has reached the menu yet.
        connect(menu, &QMenu::aboutToShow, this, [this] {
            if (autoenables)
                updateAutoenabledItems(menu_);
            showAlternates(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier));
        });
        // Lets Alt presses and releases made while the menu is open switch the alternates.
        menu->installEventFilter(this);
    }

    // An alternate item pairs with the item just before it, unless that item is itself an
    // alternate. For Close, Close All (alternate), Quit with Alt held, Close All shows and Close
    // hides; a second alternate in a row is left as it is.
    void showAlternates(bool altHeld)
    {
        QAction* previous = nullptr;
        for (QAction* item : menu_->actions()) {
            if (isAlternate(item) && previous && !isAlternate(previous)) {
                item->setVisible(altHeld);
                previous->setVisible(!altHeld);
            }
            previous = item;
        }
    }

    bool autoenables = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only Alt key events on this menu matter: a press shows alternates, a release restores
        // the primaries.
        if (watched == menu_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Alt)
                showAlternates(event->type() == QEvent::KeyPress);
        }
        // Returns the base result (false), so the menu still gets every key event.
        return QObject::eventFilter(watched, event);
    }

private:
    QMenu* menu_;
};

template <typename Attributes, typename Owner>
Attributes* find(const Owner* owner)
{
    // Direct children only, so an object never picks up the attributes object of one of its
    // descendants, such as the actions a menu owns.
    return owner->template findChild<Attributes*>(QString(), Qt::FindDirectChildrenOnly);
}

ItemAttributes& attributes(QAction* item)
{
    requireMainThread();
    if (auto* existing = find<ItemAttributes>(item))
        return *existing;
    // Looked up first, so each item gets at most one attributes object however often it is
    // written.
    return *new ItemAttributes(item);
}

MenuAttributes& attributes(QMenu* menu)
{
    requireMainThread();
    if (auto* existing = find<MenuAttributes>(menu))
        return *existing;
    // Creating it hooks aboutToShow and the Alt filter, so a menu gains that behaviour once
    // something writes to it or adds an item.
    return *new MenuAttributes(menu);
}

/// The shortcut of a key equivalent: its one key with the mask's modifiers. An upper-case
/// letter implies Shift, so "Z" with Control is Control+Shift+Z and stays apart from "z".
QKeySequence shortcutFor(const QString& keyEquivalent, Qt::KeyboardModifiers modifiers)
{
    if (keyEquivalent.isEmpty())
        return {};
    // Parsed only for its first key code; modifiers written in the string and any further chords
    // are dropped.
    const QKeySequence parsed(keyEquivalent);
    if (parsed.isEmpty())
        return {};
    // Only a single character adds Shift. "Z" with Control becomes Control+Shift+Z, and "z" with
    // Control becomes Control+Z. "F5" has two characters, so it gets no Shift although it begins
    // upper-case.
    if (keyEquivalent.size() == 1 && keyEquivalent.front().isUpper())
        modifiers |= Qt::ShiftModifier;
    return QKeySequence(QKeyCombination(modifiers, parsed[0].key()));
}

QPointer<QMenu>& servicesMenuSlot()
{
    // Function-local static, built on first use; QPointer, so it reads null once the menu is
    // destroyed elsewhere.
    static QPointer<QMenu> menu;
    return menu;
}

void deleteServicesMenu()
{
    delete servicesMenuSlot().data();
}

} // namespace

std::unique_ptr<QAction> make(const QString& title, std::optional<Selector> action,
                              const QString& keyEquivalent, Qt::KeyboardModifiers modifiers)
{
    // The caller owns the item until addItem or setItemArray hands it to a menu.
    auto item = std::make_unique<QAction>(title);
    ItemAttributes& fields = attributes(item.get());
    fields.action = std::move(action);
    fields.keyEquivalent = keyEquivalent;
    fields.modifierMask = modifiers;
    // An empty or unparsable key equivalent gives an empty sequence, which leaves the item without
    // a shortcut.
    item->setShortcut(shortcutFor(keyEquivalent, modifiers));
    return item;
}

std::unique_ptr<QAction> separator()
{
    // A plain separator gets no attributes object.
    auto item = std::make_unique<QAction>();
    item->setSeparator(true);
    return item;
}

std::unique_ptr<QAction> sectionHeader(const QString& title)
{
    auto item = std::make_unique<QAction>(title);
    item->setSeparator(true);
    attributes(item.get()).sectionHeader = true;
    return item;
}

bool isSectionHeader(const QAction* item)
{
    const auto* fields = find<ItemAttributes>(item);
    // A separator counts as a header when it is flagged or when it has a title, so titled
    // separators made elsewhere qualify too; a non-separator never does.
    return item->isSeparator() && ((fields && fields->sectionHeader) || !item->text().isEmpty());
}

std::int64_t tag(const QAction* item)
{
    const auto* fields = find<ItemAttributes>(item);
    return fields ? fields->tag : 0;
}

void setTag(QAction* item, std::int64_t tag)
{
    attributes(item).tag = tag;
}

QObject* target(const QAction* item)
{
    const auto* fields = find<ItemAttributes>(item);
    return fields ? fields->target.data() : nullptr;
}

void setTarget(QAction* item, QObject* target)
{
    attributes(item).target = target;
}

std::optional<Selector> action(const QAction* item)
{
    const auto* fields = find<ItemAttributes>(item);
    return fields ? fields->action : std::nullopt;
}

void setAction(QAction* item, std::optional<Selector> action)
{
    attributes(item).action = std::move(action);
}

QString keyEquivalent(const QAction* item)
{
    const auto* fields = find<ItemAttributes>(item);
    return fields ? fields->keyEquivalent : QString();
}

Qt::KeyboardModifiers keyEquivalentModifierMask(const QAction* item)
{
    const auto* fields = find<ItemAttributes>(item);
    return fields ? fields->modifierMask : Qt::KeyboardModifiers();
}

void setKeyEquivalentModifierMask(QAction* item, Qt::KeyboardModifiers modifiers)
{
    ItemAttributes& fields = attributes(item);
    fields.modifierMask = modifiers;
    // Rebuilt from the stored key equivalent; an item without one ends up with no shortcut.
    item->setShortcut(shortcutFor(fields.keyEquivalent, modifiers));
}

bool isAlternate(const QAction* item)
{
    const auto* fields = find<ItemAttributes>(item);
    return fields && fields->alternate;
}

void setAlternate(QAction* item, bool alternate)
{
    // Only the flag changes; visibility follows the next time the menu runs showAlternates.
    attributes(item).alternate = alternate;
}

QIcon stateImage(const QAction* item, StateImage which)
{
    const auto* fields = find<ItemAttributes>(item);
    if (!fields)
        return {};
    switch (which) {
    case StateImage::on: return fields->onStateImage;
    case StateImage::off: return fields->offStateImage;
    case StateImage::mixed: return fields->mixedStateImage;
    }
    // Reached only for a value outside the three listed cases.
    return {};
}

void setStateImage(QAction* item, StateImage which, const QIcon& image)
{
    ItemAttributes& fields = attributes(item);
    switch (which) {
    case StateImage::on: fields.onStateImage = image; break;
    case StateImage::off: fields.offStateImage = image; break;
    case StateImage::mixed: fields.mixedStateImage = image; break;
    }
}

void setSubmenu(QAction* item, std::unique_ptr<QMenu> submenu)
{
    ItemAttributes& fields = attributes(item);
    // Read before the slot is overwritten, so the submenu being replaced can still be deleted.
    QMenu* const earlier = fields.ownedSubmenu;
    item->setMenu(submenu.get());
    fields.ownedSubmenu = submenu.release();
    // The earlier submenu is deleted only when it differs from the new one; passing null detaches
    // the item's menu and deletes any owned submenu.
    if (earlier != fields.ownedSubmenu)
        delete earlier;
}

std::unique_ptr<QMenu> takeSubmenu(QAction* item)
{
    ItemAttributes& fields = attributes(item);
    // A shared or absent submenu gives null and leaves the item's menu unchanged.
    if (!fields.ownedSubmenu)
        return nullptr;
    std::unique_ptr<QMenu> submenu(fields.ownedSubmenu.data());
    fields.ownedSubmenu = nullptr;
    // Ownership goes back to the caller, and the item stops showing the menu.
    item->setMenu(nullptr);
    return submenu;
}

void setSharedSubmenu(QAction* item, QMenu* submenu)
{
    // Deletes any owned submenu first, then attaches the shared one without recording it.
    setSubmenu(item, nullptr);
    item->setMenu(submenu);
}

void addItem(QMenu* menu, std::unique_ptr<QAction> item)
{
    // Creates the menu's attributes before items arrive, so autoenabling and alternates work on
    // the first showing.
    attributes(menu);
    // Parented to the menu, which then deletes the action.
    item->setParent(menu);
    menu->addAction(item.release());
}

void setItemArray(QMenu* menu, std::vector<std::unique_ptr<QAction>> items)
{
    attributes(menu);
    // QMenu::clear deletes the actions the menu owns that no other widget shows.
    menu->clear();
    for (auto& item : items)
        addItem(menu, std::move(item));
}

bool autoenablesItems(const QMenu* menu)
{
    const auto* fields = find<MenuAttributes>(menu);
    // A menu with no attributes autoenables, matching the field's default.
    return !fields || fields->autoenables;
}

void setAutoenablesItems(QMenu* menu, bool autoenables)
{
    attributes(menu).autoenables = autoenables;
}

void updateAutoenabledItems(QMenu* menu)
{
    requireMainThread();
    for (QAction* item : menu->actions()) {
        const auto selector = action(item);
        // Items without an action keep whatever enabled state they have.
        if (!selector)
            continue;
        QObject* const receiver = target(item);
        // With a target, the item is enabled when the target has a matching method; otherwise when
        // any object in the responder chain has one.
        item->setEnabled(receiver ? responds(receiver, *selector)
                                  : receiverInResponderChain(*selector) != nullptr);
    }
}

QMenu* servicesMenu()
{
    // Null until a menu is set, and again after that menu is destroyed.
    return servicesMenuSlot();
}

void setServicesMenu(std::unique_ptr<QMenu> menu)
{
    requireMainThread();
    QMenu* const earlier = servicesMenuSlot();
    // Registered when the slot is empty, so the routine deletes whatever menu the slot holds at
    // application shutdown.
    if (!earlier)
        qAddPostRoutine(deleteServicesMenu); // widgets must go before the application object
    servicesMenuSlot() = menu.release();
    // Setting the same menu again does not delete it.
    if (earlier != servicesMenuSlot())
        delete earlier;
}

} // namespace tarnkit::menuItem

#include "MenuItemAttributes.moc"

#include <source_location>
