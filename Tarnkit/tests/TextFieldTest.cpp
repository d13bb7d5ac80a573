// The text fields: focus publications in real windows, typing into the field editor, and the
// styled cell's rects, sizes and drawing.

#include "Tarnkit/Controls/StyledSearchField.h"
#include "Tarnkit/Fields/StyledTextField.h"
#include "Tarnkit/Foundation/Image.h"
#include "Tarnkit/Foundation/Styles.h"
#include "Tarnkit/tests/TestColors.h"
#include "Tarnkit/tests/TestViews.h"
#include "testing/BuildSlowdown.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMap>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace tarnkit;
using tarnkit::testing::picture;

void activate(QWidget& window)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// The colour of the most opaque pixel: the colour text was drawn in.
QRgb ink(const QImage& image)
{
    QRgb best = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > qAlpha(best))
                best = image.pixel(x, y);
    return best;
}

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 4 && std::abs(qGreen(a) - qGreen(b)) <= 4 && std::abs(qBlue(a) - qBlue(b)) <= 4;
}

bool shows(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 160 && near(image.pixel(x, y), colour))
                return true;
    return false;
}

// A shown window with a line edit that can take the focus away from the field.
struct Window {
    explicit Window(QRect geometry)
    {
        widget.setGeometry(geometry);
        bystander = new QLineEdit(&widget);
        bystander->setGeometry(10, 60, 100, 22);
        widget.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
    }

    QWidget widget;
    QLineEdit* bystander;
};

TEST(FirstResponderAwareTextFieldTest, PublishesEachChangeOfItsWindowsFirstResponderOnce)
{
    Window first(QRect(20, 20, 300, 120));
    Window second(QRect(340, 20, 300, 120));
    activate(first.widget);
    first.bystander->setFocus();

    auto* field = new StyledTextField(&first.widget);
    field->setGeometry(10, 10, 120, 24);
    field->show();
    std::vector<bool> published;
    bool finished = false;
    Cancellable subscription = field->firstResponderPublisher().sink(
        [&](const FirstResponderAwareTextField::Status& s) {
            EXPECT_EQ(s.first, field);
            published.push_back(s.second);
        },
        [&] { finished = true; });
    ASSERT_EQ(field->windowListenerCancellables().size(), 1u);
    EXPECT_TRUE(published.empty()) << "initially another view is first responder: the status stays false";

    field->setFocus();
    ASSERT_TRUE(field->isEditing());
    ASSERT_EQ(QApplication::focusWidget(), &field->fieldEditor());
    EXPECT_EQ(published, std::vector<bool>{true}) << "the field, then its editor: one change";

    // Repeats: the window loses and regains key status, the editor stays its first responder.
    activate(second.widget);
    activate(first.widget);
    QTest::keyClicks(&field->fieldEditor(), "abc");
    EXPECT_EQ(published, std::vector<bool>{true}) << "while editing the status stays true";

    first.bystander->setFocus();
    EXPECT_EQ(published, (std::vector<bool>{true, false}));
    field->setFocus();
    EXPECT_EQ(published, (std::vector<bool>{true, false, true}));

    // Removed from its window: the focus leaves it on the way out, but that and every later
    // focus change there belong to the window it left: nothing is published, no hook called.
    field->setParent(nullptr);
    EXPECT_EQ(published, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(field->publishedFirstResponderStatus()) << "what it last heard from its window";
    EXPECT_TRUE(field->windowListenerCancellables().empty());
    first.bystander->setFocus();
    first.bystander->clearFocus();
    QApplication::processEvents();
    EXPECT_EQ(published.size(), 3u);

    // Back in a window it reads that window's first responder at once (another view: false) ...
    field->setParent(&first.widget);
    EXPECT_EQ(published, (std::vector<bool>{true, false, true, false}));
    field->show();
    field->setFocus();
    EXPECT_EQ(published.size(), 5u);
    // ... and moved straight to another with the focus, it hears nothing from the old window on
    // the way: only the new window's first responder, read when it arrives.
    field->setParent(&second.widget);
    EXPECT_EQ(published, (std::vector<bool>{true, false, true, false, true, false}));
    field->setGeometry(10, 10, 120, 24);
    field->show();
    EXPECT_EQ(field->windowListenerCancellables().size(), 1u);
    activate(second.widget);
    field->setFocus();
    EXPECT_EQ(published, (std::vector<bool>{true, false, true, false, true, false, true}));
    // ... and the old window's focus changes say nothing about it any more.
    activate(first.widget);
    first.bystander->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(published.size(), 7u);
    EXPECT_TRUE(field->publishedFirstResponderStatus()) << "still the first responder of its own window";

    delete field;
    EXPECT_TRUE(finished);
    EXPECT_EQ(published.size(), 7u) << "destroying the field finishes the stream without a value";
}

TEST(TextFieldEditingTest, TypingSelectionClipboardReturnAndEscape)
{
    Window window(QRect(20, 20, 300, 120));
    activate(window.widget);
    auto* field = new StyledTextField(&window.widget);
    field->setGeometry(10, 10, 160, 24);
    field->setStringValue(QStringLiteral("start"));
    field->show();
    QSignalSpy actions(field, &Control::action);

    // Tab in: the editor takes over with the whole text selected.
    window.bystander->setFocus();
    QTest::keyClick(window.bystander, Qt::Key_Tab);
    ASSERT_TRUE(field->isEditing());
    QLineEdit& editor = field->fieldEditor();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.selectedText(), QStringLiteral("start"));
    EXPECT_EQ(field->currentEditor(), &editor);

    QTest::keyClicks(&editor, "hello world");
    EXPECT_EQ(field->stringValue(), QStringLiteral("hello world")) << "typing replaced the selection";
    QTest::keyClick(&editor, Qt::Key_Backspace);
    QTest::keyClick(&editor, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&editor, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(editor.selectedText(), QStringLiteral("rl"));
    QTest::keyClick(&editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("rl"));
    QTest::keyClick(&editor, Qt::Key_End);
    QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->stringValue(), QStringLiteral("hello worlrl"));

    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(actions.count(), 1);
    EXPECT_EQ(editor.selectedText(), QStringLiteral("hello worlrl")) << "Return keeps the text and selects it";
    EXPECT_TRUE(field->isEditing());

    QTest::keyClicks(&editor, "x");
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_EQ(field->stringValue(), QStringLiteral("start")) << "Escape gives back the text editing began with";
    EXPECT_EQ(editor.selectedText(), QStringLiteral("start"));

    // Shift+Tab leaves for the view before the field, not back into it; the text stays.
    QTest::keyClicks(&editor, "kept");
    QTest::keyClick(&editor, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), window.bystander);
    EXPECT_FALSE(field->isEditing());
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(field->currentEditor(), nullptr);
    EXPECT_EQ(field->stringValue(), QStringLiteral("kept"));
    EXPECT_EQ(actions.count(), 1);

    // A click puts the caret where it was; a field that is neither editable nor selectable
    // does not edit.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(2, 12));
    ASSERT_TRUE(field->isEditing());
    EXPECT_EQ(editor.cursorPosition(), 0);
    EXPECT_TRUE(editor.selectedText().isEmpty());
    window.bystander->setFocus();
    field->setEditable(false);
    field->setSelectable(false);
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_FALSE(field->isEditing());
}

TEST(StyledTextFieldGeometryTest, InsetsSizesAndTheCentredLine)
{
    struct Case {
        bool bezeled;
        bool bordered;
        double verticalInset;
        EdgeInsets expected;
    };
    const Case cases[] = {
        {true, false, 0, {0, 2, 0, 2}},
        {false, true, 3, {3, 2, 3, 2}},
        {false, false, 3, {0, 0, 0, 0}}, // the superclass's
    };
    for (const auto& c : cases) {
        StyledTextField field(nullptr, c.verticalInset);
        field.setBezeled(c.bezeled);
        field.setBordered(c.bordered);
        EXPECT_EQ(field.alignmentRectInsets(), c.expected);
    }

    StyledTextField field;
    const double line = field.styledCell().attributedStringValue().size().height;
    ASSERT_GT(line, 0);
    // Editable: no width of its own, so the bezel image's; one line or the image's height.
    EXPECT_EQ(field.intrinsicContentSize().width, 48);
    EXPECT_EQ(field.intrinsicContentSize().height, std::max(24.0, line + 8));

    // The bezel takes the style's edge insets and padding (4, 8, 4, 8); the line is centred,
    // unrounded, and the title rect agrees.
    StyledTextFieldCell& cell = field.styledCell();
    const Rect bounds(0, 0, 100, 31);
    const Rect centred(8, 4 + (23 - line) * 0.5, 84, line);
    EXPECT_EQ(cell.drawingRect(bounds), centred);
    EXPECT_EQ(cell.titleRect(bounds), centred);
    field.setVerticallyCenter(false);
    EXPECT_EQ(cell.drawingRect(bounds), Rect(8, 4, 84, 23));
    EXPECT_FALSE(cell.verticallyCenter());

    // Baselines on the title rect of the bounds, beyond the alignment rect (y-up).
    field.setVerticallyCenter(true);
    field.resize(100, 31);
    const Rect title = cell.titleRect(Rect(0, 0, 100, 31));
    EXPECT_EQ(field.firstBaselineOffsetFromTop(), 31 - title.minY());
    EXPECT_EQ(field.lastBaselineOffsetFromBottom(), title.minY());

    EXPECT_DEATH(field.setCell(std::make_unique<TextFieldCell>()), "StyledTextFieldCell");
}

// The style in force, by what it draws: text in the state colour, the placeholder in the
// placeholder colour, nothing of the cell's own while the editor shows the text.
TEST(StyledTextFieldDrawingTest, TextColoursAndTheEditorsTurn)
{
    Window window(QRect(20, 20, 300, 120));
    auto* field = new StyledTextField(&window.widget);
    field->setGeometry(10, 10, 160, 24);
    field->setBezeled(false);
    field->setDrawsBackground(false);
    field->setPlaceholderString(QStringLiteral("MMMM"));
    field->show();

    const QRgb placeholder = StyledTextFieldCell::classStyle().placeholderTextColor()->rgb();
    const QRgb text = StyledTextFieldCell::classStyle().textColor()->rgb();
    const QRgb disabled = StyledTextFieldCell::classStyle().disabledTextColor()->rgb();
    ASSERT_FALSE(near(placeholder, text));
    EXPECT_TRUE(near(ink(picture(*field)), placeholder));
    field->setStringValue(QStringLiteral("MMMM"));
    EXPECT_TRUE(near(ink(picture(*field)), text));
    field->setEnabled(false);
    EXPECT_TRUE(near(ink(picture(*field)), disabled));
    field->setEnabled(true);

    // While editing, the editor draws the text: the field without its children draws none.
    activate(window.widget);
    field->setFocus();
    ASSERT_TRUE(field->isEditing());
    field->fieldEditor().deselect(); // selected text shows in the selection colours
    EXPECT_TRUE(shows(picture(*field), text)) << "the editor's text";
    EXPECT_FALSE(shows(picture(*field, {}), text)) << "the cell draws no text of its own";
    EXPECT_EQ(field->fieldEditor().palette().color(QPalette::Text).rgb(), text) << "the editor has the style's colour";
    EXPECT_EQ(field->fieldEditor().font(), *StyledTextFieldCell::classStyle().font());
    EXPECT_EQ(field->fieldEditor().placeholderText(), QStringLiteral("MMMM")) << "the placeholder stays while editing";
    EXPECT_EQ(field->fieldEditor().palette().color(QPalette::PlaceholderText).rgb(), placeholder);
}

// A field that records its status hook.
class HookedField : public StyledTextField {
public:
    using StyledTextField::StyledTextField;
    std::vector<bool> hooked;

protected:
    void firstResponderStatusChanged(bool isFirstResponder) override { hooked.push_back(isFirstResponder); }
};

// Leaving a window with the focus says nothing for that window, whether the field leaves itself
// or with a view that holds it; hiding the field in its window gives the focus up there.
TEST(FirstResponderAwareTextFieldTest, LeavingAWindowWithTheFocusPublishesNothingForIt)
{
    Window window(QRect(20, 20, 300, 120));
    activate(window.widget);
    auto* panel = new QWidget(&window.widget);
    panel->setGeometry(0, 0, 200, 50);
    panel->show();
    auto field = std::make_unique<HookedField>(panel);
    field->setGeometry(10, 10, 120, 24);
    field->show();
    std::vector<bool> published;
    Cancellable subscription = field->firstResponderPublisher().sink(
        [&](const FirstResponderAwareTextField::Status& s) { published.push_back(s.second); });

    field->setFocus();
    ASSERT_EQ(published, std::vector<bool>{true});
    ASSERT_EQ(field->hooked, std::vector<bool>{true});

    // Hidden where it is: the focus moves on in the same window, which the field hears.
    field->hide();
    QApplication::processEvents();
    EXPECT_EQ(published, (std::vector<bool>{true, false}));
    EXPECT_EQ(field->hooked, (std::vector<bool>{true, false}));
    field->show();
    field->setFocus();
    ASSERT_EQ(published, (std::vector<bool>{true, false, true}));

    // Moved to no window, directly, and with the panel that holds it.
    field->setParent(nullptr);
    QApplication::processEvents();
    EXPECT_EQ(published, (std::vector<bool>{true, false, true})) << "setParent(nullptr)";
    EXPECT_EQ(field->hooked, (std::vector<bool>{true, false, true})) << "setParent(nullptr)";

    field->setParent(panel);
    field->show();
    field->setFocus();
    ASSERT_EQ(published, (std::vector<bool>{true, false, true, false, true})) << "back: the window's, then focused";
    // The panel leaves with the field: the field is then in the panel's window (where nothing
    // has the focus), and hears that window, not the old one.
    const std::unique_ptr<QWidget> removed(panel);
    panel->setParent(nullptr);
    QApplication::processEvents();
    EXPECT_EQ(published, (std::vector<bool>{true, false, true, false, true, false}));
    window.bystander->setFocus();
    window.bystander->clearFocus();
    QApplication::processEvents();
    EXPECT_EQ(published.size(), 6u);
    panel->show();
    activate(*panel);
    field->setFocus();
    EXPECT_EQ(published, (std::vector<bool>{true, false, true, false, true, false, true}));
    EXPECT_EQ(field->hooked, published);
    field.reset();
}

// What the field editor adds to the field: the pixels of the field drawn with its children that
// differ from the field drawn alone. An empty editor without a placeholder draws nothing but
// its caret.
QMap<std::pair<int, int>, QRgb> caretPixels(QWidget& field)
{
    const QImage whole = picture(field);
    const QImage alone = picture(field, {});
    QMap<std::pair<int, int>, QRgb> pixels;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            if (whole.pixel(x, y) != alone.pixel(x, y))
                pixels.insert({x, y}, whole.pixel(x, y));
        }
    }
    return pixels;
}

// Where Qt itself draws the caret of a line edit set up as editor is, relative to the edit: the
// pixels a focused copy of it changes.
QRect qtCaret(QWidget& window, const QLineEdit& editor)
{
    QLineEdit copy(&window);
    copy.setFrame(editor.hasFrame());
    copy.setFont(editor.font());
    copy.setAlignment(editor.alignment());
    copy.setTextMargins(editor.textMargins());
    copy.setContentsMargins(editor.contentsMargins());
    copy.resize(editor.size());
    copy.setText(editor.text());
    copy.show();
    const auto drawn = [&copy] {
        QImage image(copy.size(), QImage::Format_ARGB32);
        image.fill(Qt::darkBlue);
        copy.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const QImage unfocused = drawn();
    copy.setFocus();
    copy.setCursorPosition(editor.cursorPosition());
    const QImage focused = drawn();
    QRect box;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            if (focused.pixel(x, y) != unfocused.pixel(x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The caret of a styled field: a bar in the style's text colour, as wide as the style's caret
// and as tall as the line, where Qt puts the insertion point; never the inverse of what lies
// under it. It blinks at the application's flash time, shows again at each key, and shows only
// in the key window.
TEST(FieldEditorCaretTest, TheStylesTextColourAtQtsWidthBlinkingAsQtsDoes)
{
    struct Kind {
        const char* name;
        std::function<TextField*(QWidget*)> make;
        QRgb textColour;
    };
    const Kind kinds[] = {
        {"text field", [](QWidget* parent) { return new StyledTextField(parent); },
         StyledTextFieldCell::classStyle().textColor()->rgb()},
        {"search field", [](QWidget* parent) { return new StyledSearchField(parent); },
         StyledSearchFieldCell::classStyle().textColor()->rgb()},
    };
    const int flashTime = QApplication::cursorFlashTime();
    Window window(QRect(20, 20, 300, 120));
    Window other(QRect(340, 20, 300, 120));
    for (const Kind& kind : kinds) {
        activate(window.widget);
        QApplication::setCursorFlashTime(0); // steady
        std::unique_ptr<TextField> field(kind.make(&window.widget));
        field->setGeometry(10, 10, 160, 24);
        field->show();
        field->setFocus();
        ASSERT_TRUE(field->isEditing()) << kind.name;
        QLineEdit& editor = field->fieldEditor();
        const QRect expected = qtCaret(window.widget, editor).translated(editor.pos());
        ASSERT_FALSE(expected.isEmpty()) << kind.name;
        ASSERT_EQ(expected.width(), field->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, field.get()));
        field->setFocus();
        ASSERT_TRUE(field->isEditing()) << kind.name;

        const auto caret = caretPixels(*field);
        QRect box;
        for (auto it = caret.cbegin(); it != caret.cend(); ++it) {
            box |= QRect(it.key().first, it.key().second, 1, 1);
            EXPECT_EQ(it.value(), kind.textColour) << kind.name << " at " << it.key().first << ", " << it.key().second
                                                   << ": " << qPrintable(QColor::fromRgba(it.value()).name(QColor::HexArgb));
        }
        EXPECT_EQ(box, expected) << kind.name << ": where and as large as Qt draws it";
        EXPECT_EQ(int(caret.size()), box.width() * box.height()) << kind.name << ": a solid bar";

        // Blinking: off and on again at the flash time; a key brings it back at once.
        QApplication::setCursorFlashTime(80);
        constexpr int deadline = 3000 * testing_support::buildSlowdown;
        EXPECT_TRUE(QTest::qWaitFor([&] { return caretPixels(*field).empty(); }, deadline)) << kind.name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !caretPixels(*field).empty(); }, deadline)) << kind.name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return caretPixels(*field).empty(); }, deadline)) << kind.name;
        QTest::keyClick(&editor, Qt::Key_A);
        QTest::keyClick(&editor, Qt::Key_Backspace);
        EXPECT_FALSE(caretPixels(*field).empty()) << kind.name;

        // A window that stops being key keeps its editor, but shows no caret.
        QApplication::setCursorFlashTime(0);
        activate(other.widget);
        ASSERT_TRUE(field->isEditing()) << kind.name;
        EXPECT_TRUE(caretPixels(*field).empty()) << kind.name;
        activate(window.widget);
        EXPECT_FALSE(caretPixels(*field).empty()) << kind.name;
    }
    QApplication::setCursorFlashTime(flashTime);
}

} // namespace
