/*
 * Shows a line of text drawn by a TextFieldCell and edits it in a hidden FieldEditor line edit
 * laid over the cell's editing rect. beginEditing saves the starting value, has the cell style,
 * fill, place and show the editor, then moves keyboard focus to it; endEditing copies the editor's
 * text back into the cell and hides it. While editing_ is set, textChanged keeps the cell's string
 * in step with the editor. The event filter on the editor ends editing when focus moves within the
 * window and restores the saved value on Escape. Setters change the cell, then call contentChanged
 * or update so that size and drawing follow.
 */
#include "Tarnkit/Fields/TextField.h"

#include "Tarnkit/Fields/FieldEditor.h"

#include "platform/foundation/FatalError.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace tarnkit {

namespace {

constexpr const char* source = "Tarnkit/TextField";

} // namespace

// The default cell is a fresh TextFieldCell; subclasses pass their own cell through the protected
// constructor.
TextField::TextField(QWidget* parent) : TextField(std::make_unique<TextFieldCell>(), parent)
{
}

TextField::TextField(std::unique_ptr<TextFieldCell> cell, QWidget* parent)
    : Control(std::move(cell), parent), editor_(new FieldEditor(this))
{
    TextFieldCell& field = textCell();
    field.setEditable(true);
    field.setBezeled(true);
    field.setDrawsBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // The editor loses its frame, focus ring, background fill and margins so that only its text
    // shows over the cell's drawing.
    editor_->setFrame(false);
    editor_->setAttribute(Qt::WA_MacShowFocusRect, false);
    editor_->setAutoFillBackground(false);
    editor_->setTextMargins(0, 0, 0, 0);
    editor_->setContentsMargins(0, 0, 0, 0);
    editor_->hide();
    // Routes the editor's focus and key events through eventFilter below.
    editor_->installEventFilter(this);
    connect(editor_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Changes made while no edit is running are ignored, so the cell follows the editor only
        // during an edit.
        if (!editing_)
            return;
        textCell().setStringValue(text);
        textCell().placeFieldEditor(*editor_, bounds(), *this); // a cell may make room for its buttons
        update();
    });
    // Return keeps the editor open: it sends the action, then selects the whole text.
    connect(editor_, &QLineEdit::returnPressed, this, [this] {
        emit action();
        editor_->selectAll();
    });
}

TextField::~TextField() = default;

void TextField::setCell(std::unique_ptr<Cell> cell)
{
    // textCell() uses static_cast on cell(), so any other cell type is refused before it is
    // installed. Editing ends first so that the old cell's endEditing still sees the editor.
    if (!dynamic_cast<TextFieldCell*>(cell.get()))
        foundation::fatalError("a text field's cell must be a TextFieldCell", source);
    endEditing();
    Control::setCell(std::move(cell));
}

void TextField::contentChanged()
{
    // The intrinsic size depends on the text, placeholder, editable state and bezel through
    // cellSize, so it is invalidated before repainting.
    invalidateIntrinsicContentSize();
    update();
}

void TextField::setStringValue(const QString& string)
{
    requireMainThread(source);
    textCell().setStringValue(string);
    // The editor is rewritten only when its text differs, so an equal value leaves the caret and
    // selection alone.
    if (editing_ && editor_->text() != string)
        editor_->setText(string);
    contentChanged();
}

void TextField::setPlaceholderString(std::optional<QString> placeholder)
{
    textCell().setPlaceholderString(std::move(placeholder));
    contentChanged();
}

void TextField::setEditable(bool editable)
{
    textCell().setEditable(editable);
    // canEdit ignores editability, so this ends editing only if the field is also unselectable or
    // disabled.
    if (!canEdit())
        endEditing();
    contentChanged();
}

void TextField::setSelectable(bool selectable)
{
    textCell().setSelectable(selectable);
    if (!canEdit())
        endEditing();
    update();
}

void TextField::setBezeled(bool bezeled)
{
    cell().setBezeled(bezeled);
    contentChanged();
}

void TextField::setBordered(bool bordered)
{
    cell().setBordered(bordered);
    contentChanged();
}

void TextField::setDrawsBackground(bool draws)
{
    textCell().setDrawsBackground(draws);
    update();
}

QWidget* TextField::currentEditor() const
{
    return editing_ ? editor_ : nullptr;
}

bool TextField::canEdit() const
{
    // Being selectable is enough: a selectable field that is not editable opens a read-only
    // editor.
    return isEnabled() && textCell().isSelectable();
}

void TextField::selectText()
{
    requireMainThread(source);
    // If an edit was already running, beginEditing returns at once, so selectAll is still needed
    // here.
    beginEditing(nullptr);
    if (editing_)
        editor_->selectAll();
}

void TextField::beginEditing(const QMouseEvent* event)
{
    // Without this guard, a second begin would overwrite valueBeforeEditing_ and move the editor
    // again.
    if (editing_ || !canEdit())
        return;
    editing_ = true;
    valueBeforeEditing_ = stringValue();
    editor_->setReadOnly(!textCell().isEditable());
    // A click puts the caret at the click point; otherwise the whole text, from 0 to its length,
    // is selected.
    if (event)
        textCell().editWithFrame(bounds(), *this, *editor_, event);
    else
        textCell().selectWithFrame(bounds(), *this, *editor_, 0, int(stringValue().size()));
    // The editor takes the field's place in the tab order, so that Shift+Tab out of it leaves
    // the field instead of coming back to it.
    setFocusPolicy(Qt::NoFocus);
    editor_->setFocus(event ? Qt::MouseFocusReason : Qt::OtherFocusReason);
    update();
}

void TextField::endEditing()
{
    if (!editing_)
        return;
    // Hiding the focused editor sends it FocusOut, which calls endEditing again; clearing the flag
    // first makes that call return at once.
    editing_ = false;
    textCell().setStringValue(editor_->text());
    textCell().endEditing(*editor_);
    editor_->hide();
    setFocusPolicy(Qt::StrongFocus);
    update();
}

void TextField::focusInEvent(QFocusEvent* event)
{
    // Focus that arrives by Tab or by code starts an edit with the whole text selected.
    Control::focusInEvent(event);
    // A click starts editing where it was, in mousePressEvent.
    if (event->reason() != Qt::MouseFocusReason)
        beginEditing(nullptr);
}

void TextField::mousePressEvent(QMouseEvent* event)
{
    // Other buttons, or a field that cannot edit, get the base class's handling.
    if (event->button() != Qt::LeftButton || !canEdit()) {
        Control::mousePressEvent(event);
        return;
    }
    if (!editing_) {
        beginEditing(event);
    } else {
        // During an edit, a click moves the caret to the point under the mouse, mapped into the
        // editor's coordinates.
        editor_->setCursorPosition(editor_->cursorPositionAt(editor_->mapFrom(this, event->position().toPoint())));
        editor_->setFocus(Qt::MouseFocusReason);
    }
    event->accept();
}

void TextField::resizeEvent(QResizeEvent* event)
{
    Control::resizeEvent(event);
    // Keeps the editor over the cell's rect when the field changes size.
    if (editing_)
        textCell().placeFieldEditor(*editor_, bounds(), *this);
}

void TextField::changeEvent(QEvent* event)
{
    // Disabling the field ends the edit, because canEdit would now fail.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        endEditing();
    Control::changeEvent(event);
}

bool TextField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != editor_)
        return Control::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        update(); // the ring follows the editor's focus
        break;
    case QEvent::FocusOut: {
        update();
        // A window that stops being key keeps its field editor; a move within the window ends
        // the editing.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Deactivating the window or opening a popup keeps the edit; any other loss of focus ends
        // it.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            endEditing();
        break;
    }
    case QEvent::KeyPress:
        // Escape is consumed so that the editor never sees it. Restoring the text fires
        // textChanged, so the cell also returns to the saved value.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && editing_) {
            editor_->setText(valueBeforeEditing_);
            editor_->selectAll();
            return true;
        }
        break;
    default:
        break;
    }
    return Control::eventFilter(watched, event);
}

} // namespace tarnkit
