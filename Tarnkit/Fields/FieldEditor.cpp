#include "Tarnkit/Fields/FieldEditor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>

namespace tarnkit {

namespace {

// QLineEdit's cursor rect starts this far left of the insertion point and reaches one pixel
// below the line.
constexpr int cursorRectLead = 5;

// The application's kind of style with a caret of no width, so that Qt draws none.
class CaretlessStyle : public QProxyStyle {
public:
    explicit CaretlessStyle(const QString& key) : QProxyStyle(key) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        return metric == PM_TextCursorWidth ? 0 : QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QStyle* caretlessStyle()
{
    // One for every editor; it goes with the application, as the application's style does.
    static QPointer<CaretlessStyle> style;
    if (!style) {
        style = new CaretlessStyle(QApplication::style()->name());
        style->setParent(qApp);
    }
    return style;
}

} // namespace

FieldEditor::FieldEditor(QWidget* parent) : QLineEdit(parent)
{
    setStyle(caretlessStyle());
    // A caret that moves, or text that changes, shows the caret at once.
    connect(this, &QLineEdit::cursorPositionChanged, this, &FieldEditor::restartBlinking);
    connect(this, &QLineEdit::selectionChanged, this, &FieldEditor::restartBlinking);
    connect(this, &QLineEdit::textChanged, this, &FieldEditor::restartBlinking);
    connect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, this, [this] {
        if (hasFocus())
            restartBlinking();
    });
}

FieldEditor::~FieldEditor() = default;

bool FieldEditor::isCaretShown() const
{
    return blinkOn_ && hasFocus() && !isReadOnly() && inputMask().isEmpty();
}

QRect FieldEditor::caretRect() const
{
    const QRect insertion = cursorRect();
    const int width = QApplication::style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    return QRect(insertion.left() + cursorRectLead, insertion.top(), width, insertion.height() - 1);
}

void FieldEditor::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (!isCaretShown())
        return;
    // Clipped as Qt clips its own: to the text's room.
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect room = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    QPainter painter(this);
    painter.setClipRect(room);
    painter.fillRect(caretRect(), palette().color(QPalette::Text));
}

void FieldEditor::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    restartBlinking();
}

void FieldEditor::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    stopBlinking();
}

void FieldEditor::keyPressEvent(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
    if (event->isAccepted())
        restartBlinking();
}

void FieldEditor::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != blink_.timerId()) {
        QLineEdit::timerEvent(event);
        return;
    }
    blinkOn_ = !blinkOn_;
    updateCaret();
}

void FieldEditor::restartBlinking()
{
    blink_.stop();
    blinkOn_ = hasFocus();
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (blinkOn_ && flashTime >= 2)
        blink_.start(flashTime / 2, this);
    updateCaret();
}

void FieldEditor::stopBlinking()
{
    blink_.stop();
    blinkOn_ = false;
    updateCaret();
}

void FieldEditor::updateCaret()
{
    const QRect caret = caretRect();
    update(lastCaret_.united(caret));
    lastCaret_ = caret;
}

} // namespace tarnkit
