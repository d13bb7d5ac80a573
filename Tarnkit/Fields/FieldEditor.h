#pragma once

#include <QBasicTimer>
#include <QLineEdit>

namespace tarnkit {

/// The line edit a text field edits in. It draws its caret itself, in its text colour
/// (QPalette::Text, which the cells set to their style's text colour): Qt's own caret inverts
/// what lies under it, which on a styled bezel is a colour no style has. Qt is given a caret
/// of no width (through the editor's style) and the editor draws one of the width Qt would
/// have used (QStyle::PM_TextCursorWidth of the application's kind of style) where Qt puts the
/// insertion point, as tall as the line.
///
/// The caret shows while the editor has the keyboard focus and can be typed in (not read-only,
/// no input mask), and blinks as Qt's does: on for half the application's cursor flash time,
/// off for the other half (steady when the flash time is below 2 ms), and on again at once
/// when the editor gains the focus, takes a key, moves its caret or changes its text.
///
/// Qt 6.4 strokes even a caret of no width as a one-pixel hairline at a fractional device
/// pixel ratio (1.25, 1.5); at those ratios a thin inverted line can still show beside this
/// caret. At whole ratios (1x, 2x) only this caret is drawn.
///
/// Main thread only.
class FieldEditor : public QLineEdit {
    Q_OBJECT
public:
    explicit FieldEditor(QWidget* parent = nullptr);
    ~FieldEditor() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    /// Whether the caret is drawn now: focused, writable and in the on half of its blink.
    bool isCaretShown() const;
    /// Where the caret goes, in the editor's coordinates (drawn or not).
    QRect caretRect() const;
    /// Shows the caret and starts its blink over (when focused).
    void restartBlinking();
    void stopBlinking();
    /// Repaints where the caret was drawn last and where it goes now.
    void updateCaret();

    QBasicTimer blink_;
    bool blinkOn_ = false;
    QRect lastCaret_;
};

} // namespace tarnkit
