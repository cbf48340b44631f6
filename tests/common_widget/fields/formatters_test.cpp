/*
 * Feeds old and new editing values straight into the formatters, then sends matching edits through
 * real Qt editors with the filter or guard installed. The direct tests pin down the resulting text
 * and caret, the widget tests add key presses, input method deletions and changes made by the
 * program, which must pass unrepaired. Both halves share the syllable constants, whose two
 * spellings differ just in the order of the vowel signs.
 */
#include "common_widget/fields/grapheme_safe_input_formatter.h"
#include "common_widget/fields/myanmar_quill_syllable_guard.h"
#include "common_widget/fields/myanmar_syllable_formatter.h"
#include "common_widget/fields/text_input_filter.h"
#include "common_widget/fields/text_input_formatter.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Each of these letters is one UTF-16 unit, so carets can be counted by letter: after the full
// syllable the caret is at 3.
const QString kKa = QString(QChar(0x1000));
const QString kI = QString(QChar(0x102D)); // vowel sign I, rank 6
const QString kU = QString(QChar(0x102F)); // vowel sign U, rank 7
const QString kKaIU = kKa + kI + kU;       // stored order
const QString kKaUI = kKa + kU + kI;       // typed out of order

// An extent of -2 means it was left out and puts the extent on the base, a plain caret. Other
// values, -1 included, go through as given.
TextEditingValue value(const QString& text, qsizetype base, qsizetype extent = -2) {
    TextEditingValue v;
    v.text = text;
    v.selectionBase = base;
    v.selectionExtent = extent == -2 ? base : extent;
    return v;
}

// Types text as key presses carrying it (QTest's key clicks take ASCII only).
void typeText(QWidget* target, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair goes out as one press, as a keyboard would send an emoji; half a pair
        // would be broken text. The step at the loop's end skips its second unit.
        const qsizetype len = text.at(i).isHighSurrogate() ? 2 : 1;
        const QString unit = text.mid(i, len);
        // Qt's editors recognise a line break by its key, not by the text of the event, so a
        // newline needs Key_Return. For other text key 0 is enough.
        const int key = unit == "\n" ? int(Qt::Key_Return) : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, unit);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, unit);
        QApplication::sendEvent(target, &release);
        i += len - 1;
    }
}

// One formatter acts on removals and the other on typed marks, so in these tests a single edit is
// changed by at most one of them.
std::vector<TextInputFormatterPtr> myanmarChain() {
    return {TextInputFilter::shared(GraphemeSafeInputFormatter::instance()),
            TextInputFilter::shared(MyanmarSyllableFormatter::instance())};
}

} // namespace

TEST(GraphemeSafeInputFormatterTest, KeepsAllButTheLastMarkOfARemovedCluster) {
    struct Case {
        const char* name;
        TextEditingValue oldValue;
        TextEditingValue newValue;
        QString expectedText;
        qsizetype expectedCaret;
    };
    // An emoji is two units but one character without marks, so its removal must stand; putting
    // back its first unit would leave half a surrogate pair.
    const QString emoji = QString::fromUtf8("😀");
    // In the first row three units vanish before the caret, so the first two come back and the
    // caret lands at 2. Inside "ab...cd" the same repair starts at 2 and ends at 4. The other rows
    // must pass unchanged: removals of one unit or of several characters, edits with a selection
    // before or after, a removed range that does not end at the old caret, and typing.
    const QList<Case> cases = {
        {"whole cluster", value(kKaIU, 3), value("", 0), kKa + kI, 2},
        {"cluster inside text", value("ab" + kKaIU + "cd", 5), value("abcd", 2),
         "ab" + kKa + kI + "cd", 4},
        {"emoji", value("a" + emoji, 3), value("a", 1), "a", 1},
        {"latin word", value("hello", 5), value("", 0), "", 0},
        {"one unit", value(kKa + kI, 2), value(kKa, 1), kKa, 1},
        {"old selection", value(kKaIU, 0, 3), value("", 0), "", 0},
        {"new selection", value(kKaIU, 3), value("x", 0, 1), "x", 1},
        {"range not at caret", value(kKaIU + "x", 4), value("x", 0), "x", 0},
        {"typing", value(kKa, 1), value(kKa + kI, 2), kKa + kI, 2},
    };
    for (const Case& c : cases) {
        const TextEditingValue out =
            GraphemeSafeInputFormatter::instance().formatEditUpdate(c.oldValue, c.newValue);
        EXPECT_EQ(out.text, c.expectedText) << c.name;
        EXPECT_EQ(out.selectionExtent, c.expectedCaret) << c.name;
    }
}

TEST(MyanmarSyllableFormatterTest, ReordersTypedMarksAndLeavesDeletionsAlone) {
    const auto& f = MyanmarSyllableFormatter::instance();
    const TextEditingValue repaired = f.formatEditUpdate(value(kKa + kU, 2), value(kKaUI, 3));
    EXPECT_EQ(repaired.text, kKaIU);
    EXPECT_EQ(repaired.selectionExtent, 3);
    EXPECT_EQ(repaired.selectionBase, 3);
    // A deletion that leaves an unordered syllable is not touched.
    const TextEditingValue deleted = f.formatEditUpdate(value(kKaUI + "x", 4), value(kKaUI, 3));
    EXPECT_EQ(deleted.text, kKaUI);
    // Latin text passes unchanged.
    EXPECT_EQ(f.formatEditUpdate(value("a", 1), value("ab", 2)).text, "ab");
}

TEST(StockFormattersTest, DigitsOnlyAndLengthLimit) {
    const auto& digits = FilteringTextInputFormatter::digitsOnly();
    // The space and the dash both lie before the caret, so it moves back from 8 to 6.
    const TextEditingValue filtered = digits.formatEditUpdate(value("", 0), value("12 34-56", 8));
    EXPECT_EQ(filtered.text, "123456");
    EXPECT_EQ(filtered.selectionExtent, 6);
    LengthLimitingTextInputFormatter limit(6);
    EXPECT_EQ(limit.formatEditUpdate(value("", 0), value("1234567", 7)).text, "123456");
    // Already full: the edit is refused.
    EXPECT_EQ(limit.formatEditUpdate(value("123456", 6), value("1234567", 7)).text, "123456");
}

TEST(StockFormattersTest, ANumberPastItsLimitIsRefusedAndTheOldTextStays) {
    struct Case {
        qint64 max;
        const char* before;
        const char* after;
        const char* kept;
    } const cases[] = {
        {999, "99", "999", "999"},
        {999, "999", "9990", "999"},
        {999, "1,00", "1,000", "1,00"},
        {5, "", "7", ""},
        {5, "", "05", "05"},
        {std::numeric_limits<qint64>::max(), "922337203685477580", "9223372036854775807",
         "9223372036854775807"},
        {std::numeric_limits<qint64>::max(), "922337203685477580", "9223372036854775808",
         "922337203685477580"},
        {std::numeric_limits<qint64>::max(), "1", "100000000000000000000000", "1"},
    };
    for (const Case& c : cases) {
        const NumberLimitingTextInputFormatter limit(c.max);
        const QString before = QString::fromLatin1(c.before);
        const QString after = QString::fromLatin1(c.after);
        const TextEditingValue kept =
            limit.formatEditUpdate(value(before, before.size()), value(after, after.size()));
        EXPECT_EQ(kept.text, QString::fromLatin1(c.kept)) << c.after;
    }
}

class LineEditFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        edit.show();
        edit.setFocus();
        new TextInputFilter(&edit, myanmarChain());
    }
    QLineEdit edit;
};

TEST_F(LineEditFilterTest, TypedSyllableIsRepairedWithCaretAfterIt) {
    // The closing letter is typed after the repair, so it also shows where the caret was put: left
    // inside the syllable, it would split the marks.
    typeText(&edit, kKa + kU + kI + "a");
    EXPECT_EQ(edit.text(), kKaIU + "a");
    EXPECT_EQ(edit.cursorPosition(), 4);
}

TEST_F(LineEditFilterTest, InputMethodDeletingAClusterRemovesOnlyTheLastMark) {
    typeText(&edit, "x" + kKaIU);
    ASSERT_EQ(edit.text(), "x" + kKaIU);
    QInputMethodEvent deleteCluster;
    // Replaces the three units before the caret with nothing, the way an input method removes a
    // whole cluster at once. The filter then puts two of them back, so the caret ends at 1 + 2 =
    // 3.
    deleteCluster.setCommitString(QString(), -3, 3);
    QApplication::sendEvent(&edit, &deleteCluster);
    EXPECT_EQ(edit.text(), "x" + kKa + kI);
    EXPECT_EQ(edit.cursorPosition(), 3);
}

TEST_F(LineEditFilterTest, BackspaceOverEmojiAndProgrammaticClearAreLeftAlone) {
    typeText(&edit, "a" + QString::fromUtf8("😀"));
    // Backspace in the line edit takes both units of the emoji in one go, and the filter must not
    // restore any of it.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "a");
    typeText(&edit, kKaIU);
    // The program emptying the field is no user deletion to correct.
    edit.clear();
    EXPECT_EQ(edit.text(), "");
    // Text set by the program must become the filter's new starting point. Measured against the
    // earlier empty text, the deletion below would not look like a removed cluster.
    edit.setText(kKaIU);
    QInputMethodEvent deleteCluster;
    deleteCluster.setCommitString(QString(), -3, 3);
    QApplication::sendEvent(&edit, &deleteCluster);
    EXPECT_EQ(edit.text(), kKa + kI);
}

TEST(PlainTextFilterTest, RepairsTypingAndLeavesProgrammaticTextAlone) {
    QPlainTextEdit edit;
    edit.show();
    new TextInputFilter(&edit, myanmarChain());
    typeText(&edit, kKa + kU + kI);
    EXPECT_EQ(edit.toPlainText(), kKaIU);
    EXPECT_EQ(edit.textCursor().position(), 3);
    edit.setPlainText(QString());
    EXPECT_EQ(edit.toPlainText(), QString());
    // The same three letters are reordered when typed above, so it is the source of the change
    // that decides, not the text.
    edit.setPlainText(kKaUI);
    EXPECT_EQ(edit.toPlainText(), kKaUI);
}

TEST(MyanmarQuillSyllableGuardTest, RepairsTypingButNotFormattingOrAfterDispose) {
    QTextEdit editor;
    editor.show();
    editor.setFocus();
    auto* guard = new MyanmarQuillSyllableGuard(&editor);
    // The syllable stands on the second line, which checks that positions are counted through the
    // whole document: 2 letters, 1 break and 3 units give a caret of 6.
    typeText(&editor, "hi\n" + kKa + kU + kI);
    EXPECT_EQ(editor.toPlainText(), "hi\n" + kKaIU);
    EXPECT_EQ(editor.textCursor().position(), 6);

    // Bold over the unordered text of another line: the length stays, so nothing moves.
    editor.setPlainText(kKaUI);
    editor.moveCursor(QTextCursor::End);
    // A cursor of its own applies the bold, so the editor's caret stays at the end. The document
    // still signals a change, with as many characters removed as added.
    QTextCursor all(editor.document());
    all.select(QTextCursor::Document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    all.mergeCharFormat(bold);
    EXPECT_EQ(editor.toPlainText(), kKaUI);

    // After dispose() the guard object still exists but must no longer react, so the unordered
    // syllable stays. Deleting it afterwards must work too.
    guard->dispose();
    editor.clear();
    typeText(&editor, kKa + kU + kI);
    EXPECT_EQ(editor.toPlainText(), kKaUI);
    delete guard;
}
