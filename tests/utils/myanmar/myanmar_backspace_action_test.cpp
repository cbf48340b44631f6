/*
 * Checks that Backspace after Myanmar text removes one UTF-16 unit rather than a whole cluster,
 * and that other deletions are left to the control. The range function is tested first as plain
 * logic on text, caret and composing values. The fixture then installs the action for the whole
 * application and sends real key presses to focused Qt editors. Each editor counts the presses
 * that reach its own handler: zero means the action took the key, one or more means the control
 * did the work.
 */
#include "../text/qstring_print.h"
#include "utils/myanmar/myanmar_backspace_action.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Builds text from UTF-16 code units, so every listed number is exactly one caret position.
QString units(std::initializer_list<char16_t> codes) {
    QString text;
    for (const char16_t c : codes) {
        text += QChar(c);
    }
    return text;
}

// Counts the key presses that reach the control's own handling.
template <class Base> class Counting : public Base {
public:
    int ownKeyPresses = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Runs only if nothing consumed the event on its way to the control, which is what makes
        // the count tell the two paths apart.
        ++ownKeyPresses;
        Base::keyPressEvent(event);
    }
};

// A window with the control focused, so key events start where a user's would.
template <class Control> class Focused {
public:
    Focused() {
        auto* layout = new QVBoxLayout(&window);
        // Adding the control to the window's layout makes the window its parent, so it is
        // destroyed along with the window.
        control = new Counting<Control>();
        layout->addWidget(control);
        window.show();
        window.activateWindow();
        control->setFocus();
        // Activation and focus arrive asynchronously, so both are awaited, for up to 15000 ms
        // each, before a test sends keys.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, 15000));
        EXPECT_TRUE(QTest::qWaitFor([this] { return control->hasFocus(); }, 15000));
    }
    QWidget window;
    Counting<Control>* control = nullptr;
};

class MyanmarBackspaceActionTest : public ::testing::Test {
protected:
    // Runs for every test of the fixture, so the install may be repeated in one process; a key
    // press must still delete a single unit.
    MyanmarBackspaceActionTest() { MyanmarBackspaceAction::installAppWide(); }
};

// A caret is a selection whose two ends are equal. The composing range keeps its default, which
// the table below treats as not composing.
TextEditingValue collapsed(const QString& text, qsizetype caret) {
    TextEditingValue value;
    value.text = text;
    value.selectionBase = caret;
    value.selectionExtent = caret;
    return value;
}

} // namespace

TEST(MyanmarBackspaceRange, DeletesOneUnitOnlyAfterMyanmarText) {
    // False means deleting backwards; the last check of this test passes true for the forward
    // direction.
    const DeleteCharacterIntent backspace{false};
    struct Case {
        const char* name;
        TextEditingValue value;
        bool deletes;
    };
    TextEditingValue selection = collapsed(units({0x1000, 0x1031}), 2);
    // Moves one end back to 0, so the value now selects both units and the deletion is no longer a
    // single step.
    selection.selectionBase = 0;
    TextEditingValue composing = collapsed(units({0x1000, 0x1031}), 2);
    composing.composingStart = 0;
    composing.composingEnd = 2;
    TextEditingValue emptyComposing = collapsed(units({0x1000, 0x1031}), 2);
    // Start and end are equal, so nothing is really being composed and the deletion must go ahead,
    // unlike the 0 to 2 range above.
    emptyComposing.composingStart = 1;
    emptyComposing.composingEnd = 1;
    // The unit before the caret decides. U+200D belongs to no script by itself, so it counts only
    // next to Myanmar text, on either side: between "a" and U+1000 it is deleted, between "a" and
    // "b" it is not. U+200C is deleted even after Latin. A caret at 0, past the end or at -1 gives
    // no range.
    const Case cases[] = {
        {"vowel sign", collapsed(units({0x1000, 0x1031}), 2), true},
        {"extended block A", collapsed(units({u'a', 0xA9E5}), 2), true},
        {"extended block B", collapsed(units({u'a', 0xAA70}), 2), true},
        {"latin", collapsed(QStringLiteral("ab"), 2), false},
        {"caret at start", collapsed(units({0x1000}), 0), false},
        {"caret beyond the text", collapsed(units({0x1000}), 2), false},
        {"no selection", TextEditingValue{units({0x1000}), -1, -1, -1, -1}, false},
        {"selection", selection, false},
        {"composing", composing, false},
        {"empty composing range", emptyComposing, true},
        {"non-joiner after latin", collapsed(units({u'a', 0x200C}), 2), true},
        {"joiner after myanmar", collapsed(units({0x1000, 0x200D}), 2), true},
        {"joiner before myanmar", collapsed(units({u'a', 0x200D, 0x1000}), 2), true},
        {"joiner between latin", collapsed(units({u'a', 0x200D, u'b'}), 2), false},
        {"joiner alone", collapsed(units({0x200D}), 1), false},
    };
    for (const Case& c : cases) {
        const auto range = MyanmarBackspaceAction::myanmarCodePointRange(backspace, c.value);
        EXPECT_EQ(range.has_value(), c.deletes) << c.name;
        if (range) {
            // The range is always the single unit before the caret: a caret at 2 gives 1 to 2.
            EXPECT_EQ(*range, (TextDeleteRange{c.value.selectionBase - 1, c.value.selectionBase}))
                << c.name;
        }
    }
    EXPECT_FALSE(MyanmarBackspaceAction::myanmarCodePointRange(
        DeleteCharacterIntent{true}, collapsed(units({0x1000, 0x1031}), 2)));
}

TEST_F(MyanmarBackspaceActionTest, LineEditDeletesOneUnitThroughItsUndoHistory) {
    Focused<QLineEdit> f;
    const QString typed = units({0x1000, 0x103C, 0x1031});
    // setText leaves the caret at the end, here 3, so Backspace removes U+1031 and the caret ends
    // at 2.
    f.control->setText(typed);
    int edits = 0;
    // textEdited fires for edits made by the user but not for setText, so a count of one shows
    // that the deletion is reported like ordinary typing.
    QObject::connect(f.control, &QLineEdit::textEdited, [&edits] { ++edits; });

    QTest::keyClick(f.control, Qt::Key_Backspace);
    EXPECT_EQ(f.control->text(), units({0x1000, 0x103C}));
    EXPECT_EQ(f.control->cursorPosition(), 2);
    EXPECT_EQ(f.control->ownKeyPresses, 0);
    EXPECT_EQ(edits, 1);

    // One undo brings the whole text back, so the deletion went through the control's own history
    // and did not replace the text from outside.
    f.control->undo();
    EXPECT_EQ(f.control->text(), typed);
}

TEST_F(MyanmarBackspaceActionTest, OtherDeletionsStayWithTheControl) {
    Focused<QLineEdit> f;
    const QString text = units({0x1000, 0x1031}) + QStringLiteral(" ab");

    // The caret is after the Latin "b", so the action steps aside even though the text begins with
    // Myanmar.
    f.control->setText(text);
    QTest::keyClick(f.control, Qt::Key_Backspace);
    EXPECT_EQ(f.control->text(), units({0x1000, 0x1031}) + QStringLiteral(" a"));
    EXPECT_EQ(f.control->ownKeyPresses, 1);

    f.control->setText(text);
    // Selects both Myanmar units; Backspace then has to remove the selection as a whole, not just
    // its last unit.
    f.control->setSelection(0, 2);
    QTest::keyClick(f.control, Qt::Key_Backspace);
    EXPECT_EQ(f.control->text(), QStringLiteral(" ab"));
    EXPECT_EQ(f.control->ownKeyPresses, 2);

    f.control->setText(text);
    // Delete works forwards from 1 and removes U+1031. The key is not Backspace, so the control
    // handles it.
    f.control->setCursorPosition(1);
    QTest::keyClick(f.control, Qt::Key_Delete);
    EXPECT_EQ(f.control->text(), units({0x1000}) + QStringLiteral(" ab"));
    EXPECT_EQ(f.control->ownKeyPresses, 3);

    f.control->setText(text);
    // The caret is put right after Myanmar text, where the action would normally delete, so the
    // unchanged text shows that read-only is respected.
    f.control->setReadOnly(true);
    f.control->setCursorPosition(2);
    QTest::keyClick(f.control, Qt::Key_Backspace);
    EXPECT_EQ(f.control->text(), text);
}

TEST_F(MyanmarBackspaceActionTest, NoDeletionWhileTheInputMethodComposes) {
    Focused<QLineEdit> f;
    f.control->setText(units({0x1000, 0x1031}));
    // Preedit text is shown in the control but is not yet part of text(). While it is pending,
    // Backspace must go to the control, hence the count of 1.
    QInputMethodEvent preedit(QString(units({0x102D})), {});
    QApplication::sendEvent(f.control, &preedit);
    QTest::keyClick(f.control, Qt::Key_Backspace);
    EXPECT_EQ(f.control->ownKeyPresses, 1);

    // An empty input method event ends the composition. The text is then set afresh, and the count
    // staying at 1 shows that the action takes Backspace again.
    QInputMethodEvent commit;
    QApplication::sendEvent(f.control, &commit);
    f.control->setText(units({0x1000, 0x1031}));
    QTest::keyClick(f.control, Qt::Key_Backspace);
    EXPECT_EQ(f.control->text(), units({0x1000}));
    EXPECT_EQ(f.control->ownKeyPresses, 1);
}

TEST_F(MyanmarBackspaceActionTest, TextEditsDeleteOneUnitBeforeTheCaret) {
    {
        // Each editor lives in its own block, so the first window is gone before the second one
        // asks for focus.
        Focused<QTextEdit> f;
        f.control->setPlainText(QStringLiteral("line\n") + units({0x1000, 0x1031, 0x102C}) +
                                QStringLiteral(" x"));
        QTextCursor cursor = f.control->textCursor();
        // "line" and its break take positions 0 to 4 and the three Myanmar units 5 to 7, so 8 is
        // just behind the last of them and the caret should land on 7.
        cursor.setPosition(8); // after U+102C
        f.control->setTextCursor(cursor);
        QTest::keyClick(f.control, Qt::Key_Backspace);
        EXPECT_EQ(f.control->toPlainText(),
                  QStringLiteral("line\n") + units({0x1000, 0x1031}) + QStringLiteral(" x"));
        EXPECT_EQ(f.control->textCursor().position(), 7);
        EXPECT_EQ(f.control->ownKeyPresses, 0);
        f.control->undo();
        EXPECT_EQ(f.control->toPlainText(), QStringLiteral("line\n") +
                                                units({0x1000, 0x1031, 0x102C}) +
                                                QStringLiteral(" x"));
    }
    {
        Focused<QPlainTextEdit> f;
        // The last unit is a non-joiner, which shows nothing on screen yet still takes a Backspace
        // of its own.
        f.control->setPlainText(units({0x1000, 0x200C}));
        f.control->moveCursor(QTextCursor::End);
        QTest::keyClick(f.control, Qt::Key_Backspace);
        EXPECT_EQ(f.control->toPlainText(), units({0x1000}));
        EXPECT_EQ(f.control->ownKeyPresses, 0);
        // At the start of a line the character before is the line break.
        f.control->setPlainText(units({0x1000}) + QStringLiteral("\n") + units({0x1001}));
        QTextCursor cursor = f.control->textCursor();
        // Position 2 is the start of the second line: U+1000 is at 0 and the break at 1. The unit
        // before the caret is therefore not Myanmar, and the control joins the two lines itself.
        cursor.setPosition(2);
        f.control->setTextCursor(cursor);
        QTest::keyClick(f.control, Qt::Key_Backspace);
        EXPECT_EQ(f.control->toPlainText(), units({0x1000, 0x1001}));
        EXPECT_EQ(f.control->ownKeyPresses, 1);
    }
}
