/*
 * Checks that rich text survives the trip from Quill delta operations into a QTextDocument and
 * back. Each input is parsed by QuillDeltaParser, written into a document by
 * rich_text_bridge::load and read out again by rich_text_bridge::save. The first test compares
 * that result with what the parser alone makes of the same input, so a difference points at the
 * bridge rather than at the parser. The second test looks inside the loaded document instead, at
 * its positions, block formats, character formats and lists.
 */
#include "common_widget/rich_text/rich_text_bridge.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "shared/delta/mention_embed.h"
#include "shared/delta/quill_delta_parser.h"
#include "shared/theme/app_theme.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

namespace {

// Turns a JSON literal into an operation array. A literal that does not parse fails the test with
// its own text in the message, but execution goes on with an empty array.
QJsonArray ops(const char* json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return doc.array();
}

// Compact JSON makes two arrays comparable as strings and readable in a failure message.
// QJsonObject keeps its keys sorted, so the order in which attributes were written does not affect
// the comparison.
std::string text(const QJsonArray& array) {
    return QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString();
}

// What the document model makes of the operations: the round trip must give
// exactly this back.
QJsonArray normalised(const QJsonArray& input) {
    return QuillDeltaParser::documentFromOps(input).toDelta();
}

// Loads into a fresh document on each call, so no format or list can leak from one case to the
// next. The styles are default constructed here; the delta that comes back must not depend on a
// theme having been supplied.
QJsonArray roundTrip(const QJsonArray& input) {
    QTextDocument document;
    rich_text_bridge::load(&document, QuillDeltaParser::documentFromOps(input), RichTextStyles{});
    return rich_text_bridge::save(&document).toDelta();
}

} // namespace

TEST(RichTextBridgeTest, EveryAttributeAndEmbedSurvivesLoadingAndSaving) {
    // QJsonDocument prints arrays and objects, so the single operation is wrapped in an array. The
    // two brackets are cut off again with mid(1, size - 2) where the text is spliced into the
    // mention case.
    const QString mention = QString::fromStdString(
        text(QJsonArray{MentionEmbed::fromMention("42", "Ann", std::nullopt).toOperation()}));
    const QString keyword = QString::fromStdString(
        text(QJsonArray{KeywordMentionEmbed::fromKeyword("k9", "Leave").toOperation()}));
    struct Case {
        const char* name;
        QJsonArray input;
    };
    // Inputs that stress the bridge in different ways. The colour "#12345" has five digits, which
    // fits no hex form QColor reads, so the original string itself has to be carried through the
    // document. Two equal image embeds side by side must not melt into one, although their formats
    // are the same. The mention case fills %1 and %2 in one arg call, so a percent sign inside the
    // first embed would not be taken for a placeholder.
    const Case cases[] = {
        {"bold",
         ops(R"([{"insert":"a "},{"insert":"bold","attributes":{"bold":true}},{"insert":"\n"}])")},
        {"italic", ops(R"([{"insert":"it","attributes":{"italic":true}},{"insert":"\n"}])")},
        {"underline", ops(R"([{"insert":"u","attributes":{"underline":true}},{"insert":"\n"}])")},
        {"strike", ops(R"([{"insert":"s","attributes":{"strike":true}},{"insert":"\n"}])")},
        {"inline code", ops(R"([{"insert":"x = 1","attributes":{"code":true}},{"insert":"\n"}])")},
        {"link",
         ops(R"([{"insert":"site","attributes":{"link":"https://example.com/a?b=1"}},{"insert":"\n"}])")},
        {"colour", ops(R"([{"insert":"red","attributes":{"color":"#FFFF0000"}},{"insert":"\n"}])")},
        {"unreadable colour kept",
         ops(R"([{"insert":"odd","attributes":{"color":"#12345"}},{"insert":"\n"}])")},
        {"highlight",
         ops(R"([{"insert":"hi","attributes":{"background":"#FFFFF59D"}},{"insert":"\n"}])")},
        {"sizes",
         ops(R"([{"insert":"s","attributes":{"size":"small"}},{"insert":"l","attributes":{"size":"large"}},{"insert":"h","attributes":{"size":"huge"}},{"insert":"\n"}])")},
        {"several inline at once",
         ops(R"([{"insert":"all","attributes":{"bold":true,"italic":true,"underline":true,"color":"#FF1D2AA6"}},{"insert":"\n"}])")},
        {"headings",
         ops(R"([{"insert":"One"},{"insert":"\n","attributes":{"header":1}},{"insert":"Two"},{"insert":"\n","attributes":{"header":2}},{"insert":"Three"},{"insert":"\n","attributes":{"header":3}}])")},
        {"ordered list",
         ops(R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"b"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"after\n"}])")},
        {"bullet then ordered",
         ops(R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"b"},{"insert":"\n","attributes":{"list":"ordered"}}])")},
        {"nested list",
         ops(R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"b"},{"insert":"\n","attributes":{"list":"bullet","indent":1}},{"insert":"c"},{"insert":"\n","attributes":{"list":"bullet"}}])")},
        {"code block",
         ops(R"([{"insert":"int x;"},{"insert":"\n","attributes":{"code-block":true}},{"insert":"x++;"},{"insert":"\n","attributes":{"code-block":true}}])")},
        {"blockquote",
         ops(R"([{"insert":"said"},{"insert":"\n","attributes":{"blockquote":true}}])")},
        {"alignments",
         ops(R"([{"insert":"c"},{"insert":"\n","attributes":{"align":"center"}},{"insert":"r"},{"insert":"\n","attributes":{"align":"right"}},{"insert":"j"},{"insert":"\n","attributes":{"align":"justify"}}])")},
        {"indent", ops(R"([{"insert":"in"},{"insert":"\n","attributes":{"indent":2}}])")},
        {"empty lines between", ops(R"([{"insert":"a\n\n\nb\n"}])")},
        {"formatted run across lines",
         ops(R"([{"insert":"a\nb","attributes":{"bold":true}},{"insert":"\n"}])")},
        {"image embed",
         ops(R"([{"insert":"see "},{"insert":{"image":"https://x.test/p.png"}},{"insert":"\n"}])")},
        {"embed with attributes",
         ops(R"([{"insert":{"image":"p.png"},"attributes":{"width":"120"}},{"insert":"\n"}])")},
        {"custom embed without a builder",
         ops(R"([{"insert":{"custom":"{\"signature\":\"{\\\"url\\\":\\\"s.png\\\"}\"}"}},{"insert":"\n"}])")},
        {"mention and keyword embeds",
         QJsonDocument::fromJson(
             QStringLiteral(
                 "[{\"insert\":\"Hi \"},%1,{\"insert\":\" and \"},%2,{\"insert\":\"\\n\"}]")
                 .arg(mention.mid(1, mention.size() - 2), keyword.mid(1, keyword.size() - 2))
                 .toUtf8())
             .array()},
        {"two embeds side by side",
         ops(R"([{"insert":{"image":"a"}},{"insert":{"image":"a"}},{"insert":"\n"}])")},
        {"Myanmar text",
         ops(R"([{"insert":"မြန်မာ "},{"insert":"စာ","attributes":{"bold":true}},{"insert":"\n","attributes":{"header":2}}])")},
        {"missing final line break",
         ops(R"([{"insert":"Hello "},{"insert":"you","attributes":{"italic":true}}])")},
        {"empty document", ops(R"([{"insert":"\n"}])")},
    };
    // The expected side is the parsed input, not the literal, because parsing may already change
    // the form: an input without a final line break gains one.
    for (const Case& c : cases) {
        EXPECT_EQ(text(roundTrip(c.input)), text(normalised(c.input))) << c.name;
    }
    // The normalised form of a missing line break is the document's own.
    EXPECT_EQ(text(roundTrip(ops(R"([{"insert":"Hello"}])"))), R"([{"insert":"Hello\n"}])");
}

TEST(RichTextBridgeTest, PositionsMatchTheDeltaAndLooksFollowTheAttributes) {
    QTextDocument document;
    // Character positions after loading: T 0, break 1, a 2, image 3, b 4, break 5, x 6, break 7, y
    // 8, break 9, c 10, break 11. The image takes one position like a letter, which keeps delta
    // offsets and cursor positions equal.
    rich_text_bridge::load(
        &document,
        QuillDeltaParser::documentFromOps(ops(
            R"([{"insert":"T"},{"insert":"\n","attributes":{"header":1}},{"insert":"a"},{"insert":{"image":"p"}},{"insert":"b","attributes":{"bold":true,"color":"#FFFF0000"}},{"insert":"\n"},{"insert":"x"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"y"},{"insert":"\n","attributes":{"list":"ordered"}},{"insert":"c"},{"insert":"\n","attributes":{"align":"center"}}])")),
        RichTextStyles::defaultsFor(AppTheme::lightTheme()));
    // "T\n" + "a" + embed + "b\n" + "x\n" + "y\n" + "c\n": 12 positions.
    EXPECT_EQ(document.characterCount(), 12);
    const QTextBlock title = document.firstBlock();
    EXPECT_EQ(title.blockFormat().headingLevel(), 1);
    const QTextBlock body = title.next();
    QTextCursor cursor(&document);
    // QTextCursor::charFormat reports the character before the cursor. The body starts at 2, so
    // position 5 lies just after the "b" at 4 and yields its format; position 4 would yield the
    // image's.
    cursor.setPosition(body.position() + 3);
    const QTextCharFormat bold = cursor.charFormat();
    EXPECT_EQ(bold.fontWeight(), QFont::Bold);
    // The delta writes colours with the alpha first, so "#FFFF0000" is opaque red.
    EXPECT_EQ(bold.foreground().color(), QColor(Qt::red));
    const QTextBlock x = body.next();
    const QTextBlock y = x.next();
    ASSERT_NE(x.textList(), nullptr);
    // Consecutive items share one list, so numbering runs on.
    EXPECT_EQ(x.textList(), y.textList());
    // itemNumber counts from zero, so the second item answers 1. Had y started a list of its own
    // it would answer 0.
    EXPECT_EQ(y.textList()->itemNumber(y), 1);
    // The mask drops any vertical alignment bits, leaving the horizontal part that the align
    // attribute sets.
    EXPECT_EQ(y.next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}
