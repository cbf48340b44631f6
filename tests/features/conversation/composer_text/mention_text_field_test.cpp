/*
 * Edits a text field by keys, input methods, paste, clicks and code, then checks that it and its
 * controller hold the same text, chips and selection. A mention written as "@[Ann](1)" in the raw
 * text becomes a single U+FFFC placeholder character, for which the field draws a chip widget. The
 * fixture reads those widgets back from the document and compares them with the controller's
 * mention list, so an edit made on either side can be checked against the other. Expected strings
 * write the placeholder as ¤.
 */
#include "composer_text_support.h"

#include "common_widget/images/memory_image_cache.h"
#include "common_widget/mention/keyword_chip.h"
#include "common_widget/mention/mention_chip.h"
#include "common_widget/rich_text/rich_text_embeds.h"
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"
#include "features/conversation/presentation/widgets/composer/mention_text_field.h"
#include "shared/delta/mention_embed.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <variant>

namespace {

// What the field shows for one placeholder.
struct DrawnChip {
    bool keyword = false;
    QString name;
    bool operator==(const DrawnChip&) const = default;
    // GoogleTest finds this by argument lookup, so a failed list comparison prints "#Budget" or
    // "@Ann" instead of raw bytes.
    friend void PrintTo(const DrawnChip& chip, std::ostream* os) {
        *os << (chip.keyword ? "#" : "@") << chip.name.toStdString();
    }
};

// Gives the tests the field's drop and paste entry points.
class ReachableMentionField : public MentionTextField {
public:
    using MentionTextField::canInsertFromMimeData;
    using MentionTextField::insertFromMimeData;
    using MentionTextField::MentionTextField;
};

// Shows one focused field in a small window. Tests change the controller or send events to the
// field, then compare both through the helpers.
class MentionTextFieldTest : public ::testing::Test {
protected:
    MentionTextFieldTest() {
        window.resize(340, 200);
        // The width is fixed, because wrapping and thus the measured heights depend on it; the
        // height stays the one the field chose.
        field.resize(320, field.height());
        // The window is shown before the field asks for focus, and the queued events run before a
        // test body starts.
        window.show();
        field.setFocus();
        QApplication::processEvents();
    }

    // Each placeholder of the document, in order, as the chip the field draws for it.
    QList<DrawnChip> drawnChips() {
        // Walks blocks, then the fragments in them, so chips come out in document order whatever
        // line they are on.
        QList<DrawnChip> chips;
        RichTextEmbedHandler* handler = RichTextEmbedHandler::of(field.document());
        for (QTextBlock block = field.document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                // Qt joins neighbouring characters of equal format into one fragment, so one
                // fragment can hold several placeholders. The same mention twice in a row still
                // has to give two entries.
                const qsizetype count = fragment.text().count(QChar(0xFFFC));
                for (qsizetype i = 0; i < count; ++i) {
                    const QJsonObject embed =
                        rich_text_embed_format::embedOf(fragment.charFormat());
                    // A missing handler leaves this null. Both casts then yield null too, and the
                    // placeholder is recorded as "<not a chip>", which fails the comparison
                    // instead of crashing the run.
                    QWidget* widget = handler ? handler->spanFor(embed).widget.get() : nullptr;
                    if (auto* keyword = qobject_cast<KeywordChip*>(widget)) {
                        chips.append({true, keyword->name()});
                    } else if (auto* member = qobject_cast<MentionChip*>(widget)) {
                        chips.append({false, member->name()});
                    } else {
                        chips.append({false, QStringLiteral("<not a chip>")});
                    }
                }
            }
        }
        return chips;
    }

    // The controller's side of the comparison, put in the same type as drawnChips() so that the
    // two lists compare by kind, name and order.
    QList<DrawnChip> mentionChips() const {
        QList<DrawnChip> chips;
        for (const InputMention& mention : controller.mentions()) {
            chips.append({mention.isKeyword, mention.name});
        }
        return chips;
    }

    // The field and its controller agree: text, chips and caret.
    void expectInStep(const std::string& context) {
        // Qt leaves U+FFFC in the plain text, so this also compares where the placeholders stand,
        // though not whose they are; the chip lists below cover that.
        EXPECT_EQ(field.toPlainText(), controller.text()) << context;
        EXPECT_EQ(drawnChips(), mentionChips()) << context;
        const QTextCursor cursor = field.textCursor();
        // Anchor and position are compared separately, so a selection made backwards must run
        // backwards on both sides.
        EXPECT_EQ(cursor.anchor(), controller.selectionBase()) << context;
        EXPECT_EQ(cursor.position(), controller.selectionExtent()) << context;
    }

    // The first setPosition moves both ends and the second moves the caret end alone; equal
    // arguments give a plain caret. textCursor() returns a copy, so nothing reaches the field
    // before setTextCursor.
    void placeCaret(int anchor, int position) {
        QTextCursor cursor = field.textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        field.setTextCursor(cursor);
    }

    // The character formats of text[from, to).
    QList<QTextCharFormat> formatsOf(int from, int to) {
        QList<QTextCharFormat> formats;
        for (int i = from; i < to; ++i) {
            QTextCursor cursor(field.document());
            // A cursor reports the format of the character before it, hence i + 1 for character i.
            // At the start of a non-empty block Qt gives the following character's format instead,
            // so offsets are reliable for text of one paragraph.
            cursor.setPosition(i + 1);
            formats.append(cursor.charFormat());
        }
        return formats;
    }

    // Gives one mark per character, so offsets in the result match offsets in the text: "ab cd"
    // with the first two letters underlined gives "~~...".
    QString underlined() {
        QString marks;
        const QString text = field.toPlainText();
        const QList<QTextCharFormat> formats = formatsOf(0, int(text.size()));
        for (const QTextCharFormat& format : formats) {
            // Style and colour must both match; an underline of another kind counts as none.
            const bool wavy = format.underlineStyle() == QTextCharFormat::WaveUnderline &&
                              format.underlineColor() == QColor(0xFFEF4444);
            marks += wavy ? QLatin1Char('~') : QLatin1Char('.');
        }
        return marks;
    }

    MentionTextEditingController controller;
    std::shared_ptr<MemoryImageCache> images = std::make_shared<MemoryImageCache>();
    QWidget window;
    // Declared last, so it is destroyed first, while the controller is still alive. It is also a
    // child of `window` without being on the heap: it has to leave its parent before the window
    // deletes the children it has left.
    ReachableMentionField field{&controller, images, &window};
};

// Text sent as character events that carry no key code.
struct Typed {
    QString text;
};
// A key sent by its code, for editing and movement keys.
struct Pressed {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
using KeyStep = std::variant<Typed, Pressed>;

// One key event per character, as a keyboard layout of any script sends them.
void typeInto(QWidget& widget, const QString& text) {
    for (const QChar c : text) {
        // The key code is 0, so the field has the event's text alone to go by. This matters for
        // scripts whose letters have no Qt::Key of their own.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &release);
    }
}

} // namespace

TEST_F(MentionTextFieldTest, KeysEditThroughTheControllerAndKeepChipsWithTheirMentions) {
    struct Case {
        const char* name;
        QString raw;
        // Offsets count a chip as one character. "@[Ann](1) @[Bob](2) " is "¤ ¤ " in the document,
        // so 3 is the place right after Bob.
        int anchor;
        int caret;
        QList<KeyStep> steps;
        QString text;
        QStringList names;
        int expectedCaret;
    };
    // The names tell which of several identical placeholders went. In "x¤¤" Backspace at 2 removes
    // Ann, and "x¤" alone would look the same had Budget gone. With four chips, "¤ ¤ ¤ ¤", the
    // selection from 2 to 5 covers B, a space and C; the letter replaces all three and leaves the
    // caret at 3.
    const Case cases[] = {
        {"typing into an empty field", "", 0, 0, {Typed{"hello"}}, "hello", {}, 5},
        {"Backspace on a chip",
         "@[Ann](1) @[Bob](2) ",
         3,
         3,
         {Pressed{Qt::Key_Backspace}},
         "¤  ",
         {"Ann"},
         2},
        {"Backspace on the first of two touching chips",
         "x@[Ann](1)#[Budget](2)",
         2,
         2,
         {Pressed{Qt::Key_Backspace}},
         "x¤",
         {"Budget"},
         1},
        {"Delete before a chip",
         "@[Ann](1)@[Bob](2)",
         0,
         0,
         {Pressed{Qt::Key_Delete}},
         "¤",
         {"Bob"},
         0},
        {"second and third of four chips replaced by a letter",
         "@[A](1) @[B](2) @[C](3) @[D](4)",
         2,
         5,
         {Typed{"x"}},
         "¤ x ¤",
         {"A", "D"},
         3},
        {"typing right after a chip", "@[Ann](1)", 1, 1, {Typed{"ok"}}, "¤ok", {"Ann"}, 3},
        {"Enter and Shift+Enter break the line",
         "ab",
         1,
         1,
         {Pressed{Qt::Key_Return}, Pressed{Qt::Key_Return, Qt::ShiftModifier}},
         "a\n\nb",
         {},
         3},
        {"a line feed over a selection", "abc", 0, 2, {Pressed{Qt::Key_Enter}}, "\nc", {}, 1},
        {"caret moves by keys",
         "@[Ann](1) hi",
         4,
         4,
         {Pressed{Qt::Key_Left}, Pressed{Qt::Key_Left}, Typed{"!"}},
         "¤ !hi",
         {"Ann"},
         3},
        // Marks typed out of order are stored in order; Backspace takes back one mark.
        {"Myanmar marks typed out of order",
         "",
         0,
         0,
         {Typed{QString::fromUtf16(u"\u1000\u102F\u102D")}},
         QString::fromUtf16(u"\u1000\u102D\u102F"),
         {},
         3},
        {"Myanmar Backspace",
         "",
         0,
         0,
         {Typed{QString::fromUtf16(u"\u1000\u102D\u102F")}, Pressed{Qt::Key_Backspace}},
         QString::fromUtf16(u"\u1000\u102D"),
         {},
         2},
    };
    for (const Case& c : cases) {
        // Seeding replaces text and mentions, so nothing carries over from the case before. The
        // caret is placed afterwards, as its offsets refer to the new text.
        controller.seedFromRaw(c.raw);
        placeCaret(c.anchor, c.caret);
        for (const KeyStep& step : c.steps) {
            if (const auto* typed = std::get_if<Typed>(&step)) {
                typeInto(field, typed->text);
            } else {
                const Pressed& pressed = std::get<Pressed>(step);
                QTest::keyClick(&field, pressed.key, pressed.modifiers);
            }
        }
        EXPECT_EQ(shownPlaceholders(controller.text()), c.text) << c.name;
        QStringList names;
        for (const InputMention& mention : controller.mentions()) {
            names << mention.name;
        }
        EXPECT_EQ(names, c.names) << c.name;
        EXPECT_EQ(controller.selectionExtent(), c.expectedCaret) << c.name;
        expectInStep(c.name);
    }
}

TEST_F(MentionTextFieldTest, TypedTextNeverTakesAChipsOrAnUnderlinesFormat) {
    controller.seedFromRaw("helo @[Ann](1)");
    controller.setMisspelledRanges({{0, 4, "helo"}});
    // The text is "helo ¤", with the chip at 5 and the caret right behind it. Qt gives inserted
    // text the format of the character before it, which here would be the chip's.
    placeCaret(6, 6);
    QTest::keyClicks(&field, "x");
    placeCaret(2, 2);
    QTest::keyClicks(&field, "l");
    EXPECT_EQ(shownPlaceholders(field.toPlainText()), "hello ¤x");
    // After both keys the text is "hello ¤x": the new "l" is at 2, the chip at 6 and the "x" at 7.
    const QList<QTextCharFormat> formats = formatsOf(0, 8);
    // Comparing with a default format is stricter than looking for an underline: no property may
    // be left over.
    EXPECT_EQ(formats.at(2), QTextCharFormat()) << "typed inside an underlined word";
    EXPECT_EQ(formats.at(7), QTextCharFormat()) << "typed after a chip";
    // The chip has to keep its object type through the edits around it, since the document draws
    // it by that type.
    EXPECT_EQ(formats.at(6).objectType(), rich_text_embed_format::kObjectType);
    expectInStep("after typing");

    // Text an input method commits takes no neighbour's format either.
    placeCaret(7, 7);
    QInputMethodEvent commit;
    commit.setCommitString("y");
    QApplication::sendEvent(&field, &commit);
    placeCaret(1, 1);
    QApplication::sendEvent(&field, &commit);
    EXPECT_EQ(shownPlaceholders(field.toPlainText()), "hyello ¤yx");
    // The first commit gives "hello ¤yx". The second goes in at 1 and moves everything behind it
    // by one, so the letters to look at are 1 and 8.
    const QList<QTextCharFormat> committed = formatsOf(0, 10);
    EXPECT_EQ(committed.at(1), QTextCharFormat()) << "committed inside an underlined word";
    EXPECT_EQ(committed.at(8), QTextCharFormat()) << "committed after a chip";
    expectInStep("after the input method");
}

TEST_F(MentionTextFieldTest, PastedTextArrivesPlainWithoutPlaceholders) {
    controller.seedFromRaw("@[Ann](1)");
    placeCaret(0, 0);
    QMimeData mime;
    mime.setText(withPlaceholders("a¤¤b\r\nc"));
    mime.setHtml("<b>bold</b>");
    // The bare placeholders have no mention behind them and are dropped, "\r\n" becomes one line
    // feed, and the plain text is taken over the HTML. Four characters remain, which puts the
    // caret at 4, before Ann's chip.
    field.insertFromMimeData(&mime);
    EXPECT_EQ(shownPlaceholders(controller.text()), "ab\nc¤");
    EXPECT_EQ(controller.selectionExtent(), 4);
    expectInStep("after the paste");

    // Through the clipboard as a user pastes.
    QApplication::clipboard()->setText(withPlaceholders("¤ end"));
    placeCaret(5, 5);
    field.paste();
    EXPECT_EQ(shownPlaceholders(controller.text()), "ab\nc¤ end");
    expectInStep("after the clipboard paste");

    // Dropped files are the composer's, not text of the field.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/a.png")});
    files.setText("file:///tmp/a.png");
    // Both payloads carry a URL and a text form of it. The local file is refused even though it
    // has text; the web link is accepted.
    EXPECT_FALSE(field.canInsertFromMimeData(&files));
    QMimeData link;
    link.setUrls({QUrl("https://example.test/")});
    link.setText("https://example.test/");
    EXPECT_TRUE(field.canInsertFromMimeData(&link));
}

TEST_F(MentionTextFieldTest, ValuesSetByCodeShowWithTheirChipsAndCaret) {
    controller.seedFromRaw("Hi @[Ann](7), see #[Budget](k2)");
    expectInStep("seeded");
    EXPECT_EQ(drawnChips(), (QList<DrawnChip>{{false, "Ann"}, {true, "Budget"}}));

    // The same text loaded with other mentions draws the new chips.
    controller.seedFromRaw("Hi @[Bob](8), see #[Leave](k3)");
    // Both seeds give the very same characters, "Hi ¤, see ¤". A field that compared text alone
    // would go on showing Ann and Budget.
    EXPECT_EQ(drawnChips(), (QList<DrawnChip>{{false, "Bob"}, {true, "Leave"}}));

    controller.setText("Hi, @an");
    EXPECT_EQ(field.textCursor().position(), 7)
        << "an invalid selection shows the caret at the end";
    controller.setSelection(7, 7);
    // The "@" stands at 4 with two letters behind it. Those three characters give way to a
    // placeholder and a space, so the caret ends at 7 - 3 + 2 = 6.
    controller.insertMentionAt(2, 4, MentionableUser{"5", "Ann", "", std::nullopt});
    EXPECT_EQ(shownPlaceholders(field.toPlainText()), "Hi, ¤ ");
    EXPECT_EQ(field.textCursor().position(), 6);
    expectInStep("after choosing a member");

    controller.setSelection(1, 3);
    EXPECT_EQ(field.textCursor().selectionStart(), 1);
    EXPECT_EQ(field.textCursor().selectionEnd(), 3);

    // Carriage returns from code come out of the document as line feeds; the controller
    // is told so that both keep the same text.
    controller.setText("a\r\nb\rc");
    // The pair "\r\n" becomes one line feed, so six characters turn into five. Had the controller
    // kept its own text, its offsets would no longer fit the document's.
    EXPECT_EQ(controller.text(), "a\nb\nc");
    EXPECT_EQ(field.toPlainText(), "a\nb\nc");

    controller.clear();
    EXPECT_EQ(field.toPlainText(), "");
    EXPECT_TRUE(drawnChips().isEmpty());
}

TEST_F(MentionTextFieldTest, MisspelledRangesAreUnderlinedExceptOverChips) {
    controller.seedFromRaw("helo @[Ann](1) wrold x");
    // "helo ¤ wrold x"; the second range reaches into the chip.
    controller.setMisspelledRanges({{0, 4, "helo"}, {4, 12, " ¤ wrold"}});
    // Ranges are half-open. The first marks 0 to 3, the second 4 to 11 apart from the chip at 5;
    // the space and "x" at the end stay bare.
    EXPECT_EQ(underlined(), "~~~~~.~~~~~~..");
    // Underlining changes character formats, and the chip is found through its format, so it must
    // still be there afterwards.
    EXPECT_EQ(drawnChips(), (QList<DrawnChip>{{false, "Ann"}}));

    controller.setMisspelledRanges({{7, 12, "wrold"}});
    // A new list replaces the one before: the marks on "helo" are gone, not added to.
    EXPECT_EQ(underlined(), ".......~~~~~..");

    // Ranges beyond the text are cut to it.
    controller.setMisspelledRanges({{13, 40, "x"}});
    EXPECT_EQ(underlined(), ".............~");

    controller.setMisspelledRanges({});
    EXPECT_EQ(underlined(), "..............");

    // New text from code gets the ranges drawn again at their offsets.
    controller.setMisspelledRanges({{0, 2, "ab"}});
    controller.setText("ab cd");
    EXPECT_EQ(underlined(), "~~...");
}

TEST_F(MentionTextFieldTest, GrowsLineByLineToItsLimitThenScrolls) {
    field.setLineRange(1, 4);
    QApplication::processEvents();
    const int oneLine = field.height();
    QList<int> heights;
    // The texts have 1, 2, 3, 4 and 6 lines against a limit of 4, so the last height equals the
    // fourth and the rest is reached by scrolling.
    for (const char* text : {"a", "a\nb", "a\nb\nc", "a\nb\nc\nd", "a\nb\nc\nd\ne\nf"}) {
        controller.setText(QString::fromUtf8(text));
        QApplication::processEvents();
        heights.append(field.height());
    }
    EXPECT_EQ(heights.at(0), oneLine);
    EXPECT_GT(heights.at(1), heights.at(0));
    EXPECT_GT(heights.at(2), heights.at(1));
    EXPECT_GT(heights.at(3), heights.at(2));
    EXPECT_EQ(heights.at(4), heights.at(3));
    EXPECT_GT(field.verticalScrollBar()->maximum(), 0);
    // Each line adds the same height.
    EXPECT_NEAR(heights.at(2) - heights.at(1), heights.at(1) - heights.at(0), 1);

    // A long line wraps and grows the field the same way.
    controller.setText(QString("word ").repeated(200));
    QApplication::processEvents();
    // The text has no line feed, so the height must come from the wrapped lines and not from a
    // count of paragraphs.
    EXPECT_EQ(field.height(), heights.at(3));

    controller.clear();
    QApplication::processEvents();
    EXPECT_EQ(field.height(), oneLine);

    field.setLineRange(2, 3);
    QApplication::processEvents();
    // The field is empty here, so the lower bound of two lines alone sets the height, that of
    // "a\nb" above.
    EXPECT_NEAR(field.height(), heights.at(1), 1);
}

TEST_F(MentionTextFieldTest, KeyHandlerRunsFirstAndClicksReportTaps) {
    QList<int> seen;
    field.keyHandler = [&seen](QKeyEvent* event) {
        seen.append(event->key());
        // Returning true consumes the key: Return would otherwise add a line feed to "ab".
        return event->key() == Qt::Key_Return;
    };
    QTest::keyClicks(&field, "ab");
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(controller.text(), "ab") << "the handled key did nothing more";
    // Three clicks leave three entries, so the handler sees presses and not releases.
    EXPECT_EQ(seen, (QList<int>{Qt::Key_A, Qt::Key_B, Qt::Key_Return}));

    QSignalSpy taps(&field, &MentionTextField::tapped);
    // Taken while the caret is at the end of "ab", so a click here goes to offset 2 wherever the
    // caret has moved since.
    const QPoint start = field.cursorRect(field.textCursor()).center();
    placeCaret(1, 1);
    // A click on the caret's own place still reports where the caret is.
    controller.setSelection(-1, -1);
    placeCaret(2, 2);
    // The caret is already at 2, so Qt has no cursor change to signal; the tap and the
    // controller's selection are expected all the same.
    QTest::mouseClick(field.viewport(), Qt::LeftButton, {}, start);
    EXPECT_EQ(taps.count(), 1);
    EXPECT_EQ(controller.selectionBase(), field.textCursor().position());

    // A drag selects and is no tap.
    QTest::mousePress(field.viewport(), Qt::LeftButton, {}, QPoint(2, start.y()));
    // A move names no button of its own but lists the left one as held, which makes Qt extend the
    // selection from the press near the left edge.
    QMouseEvent move(QEvent::MouseMove, QPointF(start), field.viewport()->mapToGlobal(start),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field.viewport(), &move);
    QTest::mouseRelease(field.viewport(), Qt::LeftButton, {}, start);
    EXPECT_EQ(taps.count(), 1);
    EXPECT_TRUE(field.textCursor().hasSelection());
    EXPECT_EQ(controller.selectionBase(), field.textCursor().anchor());
    EXPECT_EQ(controller.selectionExtent(), field.textCursor().position());
}

TEST_F(MentionTextFieldTest, TabLeavesTheFieldAndTheRightInsetNarrowsTheText) {
    // Gives the focus somewhere to go. Created after the field, it follows it in the tab order.
    QLineEdit next(&window);
    next.show();
    field.setFocus();
    // hasFocus() is true only in the active window, so the window is activated before the check
    // that the test rests on.
    window.activateWindow();
    QApplication::processEvents();
    controller.setText("ab");
    ASSERT_TRUE(field.hasFocus());
    QTest::keyClick(&field, Qt::Key_Tab);
    // The unchanged text shows that Tab moved the focus and did not also insert a tab character.
    EXPECT_EQ(controller.text(), "ab");
    EXPECT_TRUE(next.hasFocus());

    const qreal fullWidth = field.document()->textWidth();
    field.setRightInset(40);
    QApplication::processEvents();
    // The inset is taken from the layout width, so lines wrap 40 pixels earlier; one pixel is
    // allowed for rounding.
    EXPECT_NEAR(field.document()->textWidth(), fullWidth - 40, 1);
}
