/*
 * Drives a shown editor with key presses, pastes and formatting calls, and checks what reaches the
 * controller's document. Tests build a controller from a delta, hand it to the fixture's show, act
 * through the editor or the controller, and compare the controller's delta with expected JSON.
 * Offsets are shared by both sides: a letter, an embed and a line break take one position each.
 * Embeds are drawn through builders registered on the editor, while their data stays in the
 * document whether or not a builder exists.
 */
#include "common_widget/images/memory_image_cache.h"
#include "common_widget/mention/keyword_chip.h"
#include "common_widget/mention/mention_chip_span.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "common_widget/rich_text/rich_text_editor.h"
#include "shared/delta/mention_embed.h"
#include "shared/delta/quill_delta_parser.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QJsonDocument>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Malformed JSON yields an empty array without a failure here, so a typo in a literal shows up
// later as a wrong delta.
QJsonArray parseOps(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).array();
}

QString compact(const QJsonArray& array) {
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

std::string deltaText(const RichTextController& controller) {
    return compact(controller.toDelta()).toStdString();
}

// The delta as the document gives it back (keys in JSON order).
std::string canon(const char* json) {
    // QJsonObject sorts its keys, so an operation typed as insert then attributes prints with
    // attributes first. Passing the literal through the same parser and printer gives it the order
    // that deltaText produces.
    return QJsonDocument::fromJson(QByteArray(json)).toJson(QJsonDocument::Compact).toStdString();
}

// One operation's JSON text, to splice into an expected delta.
QString opText(const QJsonObject& op) {
    // The operation is printed as a one element array, then the opening and closing brackets are
    // dropped.
    return compact(QJsonArray{op}).mid(1).chopped(1);
}

// "a", a member mention, "b", a keyword mention, "c".
RichTextDocument mentionDocument() {
    // Positions the tests below rely on: a 0, member mention 1, b 2, keyword mention 3, c 4, line
    // break 5. A caret at n stands in front of the character at n.
    QJsonArray list;
    list.append(QJsonObject{{"insert", "a"}});
    list.append(MentionEmbed::fromMention("42", "Ann", std::nullopt).toOperation());
    list.append(QJsonObject{{"insert", "b"}});
    list.append(KeywordMentionEmbed::fromKeyword("k9", "Leave").toOperation());
    list.append(QJsonObject{{"insert", "c\n"}});
    return QuillDeltaParser::documentFromOps(list);
}

// Reaches the editor's paste entry point as the clipboard would.
class PastingEditor : public RichTextEditor {
public:
    using RichTextEditor::insertFromMimeData;
    using RichTextEditor::RichTextEditor;
    // Exposes what a copy would put on the clipboard without touching the real one. The returned
    // object is new and belongs to the caller.
    QMimeData* copiedSelection() const { return createMimeDataFromSelection(); }
};

class RichTextEditorTest : public ::testing::Test {
protected:
    // Makes the editor ready for input. The mention builders are registered before the window is
    // shown, and the pending events are run last so that showing and focusing have been handled
    // before a test sends keys or measures geometry. The controller is a local of the test body,
    // so it is destroyed before the fixture's editor.
    void show(RichTextController& controller) {
        editor = std::make_unique<PastingEditor>(&controller);
        editor->addEmbedBuilders(mentionEmbedBuilders(cache));
        editor->resize(400, 200);
        editor->show();
        editor->activateWindow();
        editor->setFocus();
        QApplication::processEvents();
    }

    // Declared before the editor, so the fixture releases the editor first and its own hold on the
    // cache afterwards.
    std::shared_ptr<MemoryImageCache> cache = std::make_shared<MemoryImageCache>();
    std::unique_ptr<PastingEditor> editor;
};

} // namespace

TEST_F(RichTextEditorTest, AMentionIsOneCaretPositionAndIsDeletedWhole) {
    RichTextController controller(mentionDocument());
    show(controller);
    // Caret 1 is between "a" and the member chip.
    controller.setCaret(1);
    QTest::keyClick(editor.get(), Qt::Key_Right);
    EXPECT_EQ(controller.selectionExtent(), 2) << "the caret steps over the chip at once";
    QTest::keyClick(editor.get(), Qt::Key_Left);
    EXPECT_EQ(controller.selectionExtent(), 1);
    QTest::keyClick(editor.get(), Qt::Key_Right);
    // The caret is at 2, right behind the chip at 1, so one Backspace takes the whole mention. "a"
    // and "b" then touch and come back as a single insert.
    QTest::keyClick(editor.get(), Qt::Key_Backspace);
    const QString keyword = opText(KeywordMentionEmbed::fromKeyword("k9", "Leave").toOperation());
    EXPECT_EQ(deltaText(controller),
              QStringLiteral("[{\"insert\":\"ab\"},%1,{\"insert\":\"c\\n\"}]")
                  .arg(keyword)
                  .toStdString());
    // Delete in front of the keyword chip removes it whole as well.
    controller.setCaret(2);
    // With the member mention gone the order is a 0, b 1, keyword 2, c 3, so caret 2 is directly
    // in front of the remaining chip.
    QTest::keyClick(editor.get(), Qt::Key_Delete);
    EXPECT_EQ(deltaText(controller), canon(R"([{"insert":"abc\n"}])"));
}

TEST_F(RichTextEditorTest, ChipsAreDrawnInlineWithTheirPlacement) {
    RichTextController controller(mentionDocument());
    show(controller);
    RichTextEmbedHandler* handler = RichTextEmbedHandler::of(controller.textDocument());
    ASSERT_NE(handler, nullptr);
    const QJsonObject mention =
        MentionEmbed::fromMention("42", "Ann", std::nullopt).toEmbedObject();
    const QJsonObject keyword = KeywordMentionEmbed::fromKeyword("k9", "Leave").toEmbedObject();
    EXPECT_EQ(handler->placementOf(mention), InlineEmbedSpan::Placement::bottom);
    EXPECT_EQ(handler->placementOf(keyword), InlineEmbedSpan::Placement::middle);
    // The keyword chip is centred on its line through the format the layout reads.
    QTextCursor at(controller.textDocument());
    // charFormat looks at the character before the cursor, so position 4 reads the keyword chip at
    // 3 and, further down, position 2 reads the member chip at 1.
    at.setPosition(4);
    const QTextCharFormat keywordFormat = at.charFormat();
    EXPECT_EQ(keywordFormat.verticalAlignment(), QTextCharFormat::AlignMiddle);
    at.setPosition(2);
    const QTextCharFormat mentionFormat = at.charFormat();
    EXPECT_EQ(mentionFormat.verticalAlignment(), QTextCharFormat::AlignNormal);

    // A larger text scale grows the member chip only.
    const QSizeF keywordSize = handler->intrinsicSize(controller.textDocument(), 3, keywordFormat);
    // intrinsicSize takes the position of the embed character itself, 3 for the keyword and 1 for
    // the member, not the cursor position behind it. The keyword is measured before the scale
    // changes so that there is a size to compare with.
    handler->setTextScale(2.0);
    const QSizeF mentionScaled =
        handler->intrinsicSize(controller.textDocument(), 1, mentionFormat);
    // The widget keeps its own width and the scale is applied when the size is asked for: a chip
    // 50 wide would be reported as 100.
    EXPECT_DOUBLE_EQ(mentionScaled.width(), 2.0 * handler->spanFor(mention).widget->width());
    EXPECT_EQ(handler->intrinsicSize(controller.textDocument(), 3, keywordFormat), keywordSize);

    // The keyword chip's fill shows in the editor between the caret positions around it.
    handler->setTextScale(1.0);
    // The scale is back at 1, and the pending events let the editor settle before caret rectangles
    // and pixels are read.
    QApplication::processEvents();
    QTextCursor c(controller.textDocument());
    c.setPosition(3);
    const QRect left = editor->cursorRect(c);
    c.setPosition(4);
    const QRect right = editor->cursorRect(c);
    // Stops the test if the chip reserved no real width, since the pixel scan below would then
    // have little or nothing to look at.
    ASSERT_GT(right.left() - left.left(), 20);
    // cursorRect answers in viewport coordinates, so the viewport is grabbed and not the whole
    // editor with its frame. The coordinates match image pixels at a device pixel ratio of 1.
    const QImage image = editor->viewport()->grab().toImage();
    const QColor fill =
        static_cast<KeywordChip*>(handler->spanFor(keyword).widget.get())->backgroundColor();
    // One row of pixels through the middle of the line is scanned, from just right of the caret in
    // front of the chip to the caret behind it. More than 4 matches are enough, so the label may
    // cover part of the row.
    const int y = left.center().y();
    int filled = 0;
    for (int x = left.left() + 1; x < right.left(); ++x) {
        filled += image.pixelColor(x, y) == fill ? 1 : 0;
    }
    EXPECT_GT(filled, 4) << "keyword chip not painted in its place";
}

TEST_F(RichTextEditorTest, EmbedWithoutBuilderIsInertButKept) {
    RichTextController controller(QuillDeltaParser::documentFromOps(parseOps(
        R"([{"insert":"x"},{"insert":{"custom":"{\"signature\":\"s\"}"}},{"insert":"y\n"}])")));
    show(controller);
    // x is 0, the embed 1 and y 2, so caret 3 is at the end of the line. The typed letter must
    // join "y" and leave the custom data as it was.
    controller.setCaret(3);
    QTest::keyClicks(editor.get(), "z");
    EXPECT_EQ(
        deltaText(controller),
        canon(
            R"([{"insert":"x"},{"insert":{"custom":"{\"signature\":\"s\"}"}},{"insert":"yz\n"}])"));
}

TEST_F(RichTextEditorTest, FormattingTheSelectionAndTypingWithIt) {
    RichTextController controller(QuillDeltaParser::plainTextDocument("hello world"));
    show(controller);
    // The arguments are a start and an end that is not included: 0 to 5 covers "hello". The later
    // range 3 to 8 covers "lo wo", half bold and half plain, and a style is reported only when the
    // whole range has it.
    controller.setSelection(0, 5);
    controller.formatSelection("bold", true);
    EXPECT_EQ(controller.selectionStyle().value("bold"), QJsonValue(true));
    controller.setSelection(3, 8);
    EXPECT_FALSE(controller.selectionStyle().contains("bold")) << "only part of it is bold";
    // Typing right after bold text continues bold; at the end, after plain
    // text, it is plain again.
    controller.setCaret(5);
    QTest::keyClicks(editor.get(), "!");
    // The length counts the final line break, so length - 1 is the last place for typing: "hello!
    // world" has 12 letters and signs, the length is 13 and the caret goes to 12.
    controller.setCaret(controller.length() - 1);
    QTest::keyClicks(editor.get(), "?");
    EXPECT_EQ(deltaText(controller),
              canon(R"([{"insert":"hello!","attributes":{"bold":true}},{"insert":" world?\n"}])"));
    // A caret format applies to what is typed next only.
    controller.formatSelection("italic", true);
    // Nothing is selected, so the italic is held for the next input. The style must report it
    // already, before a character carries it.
    EXPECT_EQ(controller.selectionStyle().value("italic"), QJsonValue(true));
    QTest::keyClicks(editor.get(), "it");
    controller.setSelection(0, 2);
    // Null takes the attribute away. "he" comes back without attributes instead of with bold set
    // to false.
    controller.formatSelection("bold", QJsonValue::Null);
    EXPECT_EQ(
        deltaText(controller),
        canon(
            R"([{"insert":"he"},{"insert":"llo!","attributes":{"bold":true}},{"insert":" world?"},{"insert":"it","attributes":{"italic":true}},{"insert":"\n"}])"));
}

TEST_F(RichTextEditorTest, LineFormatsApplyToEveryTouchedLineAndOneKindAtATime) {
    RichTextController controller(QuillDeltaParser::plainTextDocument("one\ntwo\nthree"));
    show(controller);
    // 1 to 5 starts inside "one" and ends inside "two", whose first letter is at 4. Line formats
    // cover both lines in full, and "three", starting at 8, stays untouched.
    controller.setSelection(1, 5);
    controller.formatSelection("list", "bullet");
    EXPECT_EQ(controller.selectionStyle().value("list"), QJsonValue("bullet"));
    // A header and a list exclude each other, so setting the header drops the bullet from both
    // lines.
    controller.formatSelection("header", 2);
    EXPECT_EQ(
        deltaText(controller),
        canon(
            R"([{"insert":"one"},{"insert":"\n","attributes":{"header":2}},{"insert":"two"},{"insert":"\n","attributes":{"header":2}},{"insert":"three\n"}])"));
    controller.setCaret(0);
    controller.formatSelection("align", "center");
    // Alignment is not one of the exclusive kinds: it was added next to the header and remains
    // when the header is cleared. Only the caret's line changes, so "two" keeps its header.
    controller.formatSelection("header", QJsonValue::Null);
    EXPECT_EQ(
        deltaText(controller),
        canon(
            R"([{"insert":"one"},{"insert":"\n","attributes":{"align":"center"}},{"insert":"two"},{"insert":"\n","attributes":{"header":2}},{"insert":"three\n"}])"));
    // Enter inside a list item makes another item of the same list.
    controller.setCaret(3);
    controller.formatSelection("list", "ordered");
    // The caret is at the end of "one", so Enter opens a new line that inherits both the list and
    // the alignment.
    QTest::keyClick(editor.get(), Qt::Key_Return);
    QTest::keyClicks(editor.get(), "x");
    EXPECT_EQ(
        deltaText(controller),
        canon(
            R"([{"insert":"one"},{"insert":"\n","attributes":{"align":"center","list":"ordered"}},{"insert":"x"},{"insert":"\n","attributes":{"align":"center","list":"ordered"}},{"insert":"two"},{"insert":"\n","attributes":{"header":2}},{"insert":"three\n"}])"));
    const QTextBlock first = controller.textDocument()->firstBlock();
    // The delta would read the same with two separate lists, so the list objects are compared too.
    // Sharing one is what makes the second item number 2.
    EXPECT_EQ(first.textList(), first.next().textList());
}

TEST_F(RichTextEditorTest, ChangeStreamReadOnlyAndPaste) {
    RichTextController controller;
    show(controller);
    editor->setPlaceholder("Write here");
    EXPECT_TRUE(editor->isShowingPlaceholder());
    // The spy starts after the editor is set up, so it counts the typing alone: one signal for
    // each of the two keys.
    QSignalSpy changes(&controller, &RichTextController::documentChanged);
    QTest::keyClicks(editor.get(), "ab");
    EXPECT_EQ(changes.size(), 2);
    EXPECT_FALSE(editor->isShowingPlaceholder());
    EXPECT_EQ(controller.selectionExtent(), 2);
    controller.setReadOnly(true);
    QTest::keyClicks(editor.get(), "cd");
    // Read-only also stops formatting through the controller, not just keys arriving at the
    // editor.
    controller.formatSelection("header", 1);
    EXPECT_EQ(deltaText(controller), canon(R"([{"insert":"ab\n"}])"));
    controller.setReadOnly(false);
    // Pasted text is plain and lands at the caret.
    QMimeData mime;
    mime.setText("x\ny");
    // Three characters go in at caret 2: x, a line break and y. The caret therefore ends at 5,
    // behind the pasted text.
    editor->insertFromMimeData(&mime);
    EXPECT_EQ(deltaText(controller), canon(R"([{"insert":"abx\ny\n"}])"));
    EXPECT_EQ(controller.selectionExtent(), 5);
}

TEST_F(RichTextEditorTest, CopyAndPasteKeepMentionsAndFormats) {
    RichTextController controller(QuillDeltaParser::documentFromOps(parseOps(
        R"([{"insert":"x"},{"insert":"Hi ","attributes":{"bold":true}},{"insert":{"custom":"{\"mention\":\"{\\\"id\\\":\\\"42\\\",\\\"name\\\":\\\"Ann\\\",\\\"profile\\\":null}\"}"}},{"insert":"one"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"two\n"}])")));
    // Positions: x 0, "Hi " 1 to 3, mention 4, "one" 5 to 7, list break 8, "two" 9 to 11, final
    // break 12. The selection from 1 to 9 thus includes the break that carries the bullet.
    show(controller);
    // From "Hi" through the line break of the list item.
    controller.setSelection(1, 9);
    std::unique_ptr<QMimeData> copied(editor->copiedSelection());
    // The mention adds nothing to the plain text form, which leaves the space of "Hi " in front of
    // "one". Bold, mention and bullet must therefore travel in the mime data by another way than
    // its text.
    EXPECT_EQ(copied->text(), QStringLiteral("Hi one\n"));
    controller.setCaret(controller.length() - 1);
    // Pasting at 12, the end of "two", puts in 8 characters. The pasted break turns the joined
    // line into a bullet item, and the document's own final break is left behind as an empty plain
    // line, with the caret on it at 20.
    editor->insertFromMimeData(copied.get());
    EXPECT_EQ(
        deltaText(controller),
        canon(
            R"([{"insert":"x"},{"insert":"Hi ","attributes":{"bold":true}},{"insert":{"custom":"{\"mention\":\"{\\\"id\\\":\\\"42\\\",\\\"name\\\":\\\"Ann\\\",\\\"profile\\\":null}\"}"}},{"insert":"one"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"two"},{"insert":"Hi ","attributes":{"bold":true}},{"insert":{"custom":"{\"mention\":\"{\\\"id\\\":\\\"42\\\",\\\"name\\\":\\\"Ann\\\",\\\"profile\\\":null}\"}"}},{"insert":"one"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"\n"}])"));
    EXPECT_EQ(controller.selectionBase(), controller.length() - 1);
    // Plain text from elsewhere stays plain.
    QMimeData plain;
    plain.setText("z");
    editor->insertFromMimeData(&plain);
    EXPECT_EQ(controller.plainText().right(3), QStringLiteral("\nz\n"));
}

TEST_F(RichTextEditorTest, AnEmbedWhosePictureChangesIsDrawnAgain) {
    QObject picture;
    int watched = 0;
    RichTextController controller(QuillDeltaParser::documentFromOps(
        parseOps(R"([{"insert":{"custom":"{\"stamp\":\"s\"}"}},{"insert":"\n"}])")));
    show(controller);
    // The builder is added after the editor is shown, so the document already holds the embed when
    // its builder arrives. watchChanges receives a repaint callback and a context object; the
    // connection ends when that context is destroyed.
    editor->addEmbedBuilders({{"stamp", [&](const QString&) {
                                   InlineEmbedSpan span;
                                   span.widget = std::make_shared<QWidget>();
                                   span.widget->setFixedSize(10, 10);
                                   span.watchChanges = [&](QObject* context,
                                                           std::function<void()> repaint) {
                                       ++watched;
                                       QObject::connect(&picture, &QObject::objectNameChanged,
                                                        context, std::move(repaint));
                                   };
                                   return span;
                               }}});
    QApplication::processEvents();
    EXPECT_EQ(watched, 1) << "one span, watched once";
    // Attached after the first drawing has settled, so that only the update caused by the picture
    // is counted.
    QSignalSpy repaints(controller.textDocument()->documentLayout(),
                        &QAbstractTextDocumentLayout::update);
    // objectNameChanged stands in for a picture arriving. It fires because the name really differs
    // from the empty one before.
    picture.setObjectName("arrived");
    EXPECT_EQ(repaints.size(), 1);
}
