/*
 * Checks how Quill delta JSON is decoded, normalised and built into a RichTextDocument, and how
 * the style helpers derive colours and block styles. The parser tests write operations as JSON
 * literals, turn them into arrays with ops() and compare results as text through compact(). The
 * failure test also captures the development log, because an unusable delta yields an empty
 * document plus one log line instead of an error value.
 */
#include "dev_log_capture.h"
#include "qstring_print.h"
#include "shared/delta/quill_delta_parser.h"
#include "shared/delta/quill_styles.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Text that does not parse, or whose root is no array, becomes an empty array without complaint,
// so a typo in a literal silently tests the empty case.
QJsonArray ops(const char* json) {
    return QJsonDocument::fromJson(json).array();
}

// QJsonObject keeps its keys sorted, so putting both sides through this makes the key order and
// spacing of the literals irrelevant.
QString compact(const QJsonArray& array) {
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace

// Two levels of strictness are told apart: tryDecodeOps accepts an array with any content, such as
// [1,2], while tryDecodeDelta refuses [1] and [] because their elements do not form a delta.
TEST(QuillDeltaParser, DecodesOnlyDeltaArrays) {
    EXPECT_FALSE(QuillDeltaParser::tryDecodeOps(QString()));
    EXPECT_FALSE(QuillDeltaParser::tryDecodeOps(" \n\t"));
    EXPECT_FALSE(QuillDeltaParser::tryDecodeOps("{\"insert\":\"x\"}"));
    EXPECT_FALSE(QuillDeltaParser::tryDecodeOps("[1,"));
    EXPECT_FALSE(QuillDeltaParser::tryDecodeOps("\"text\""));
    // ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(QuillDeltaParser::tryDecodeOps(" [1,2] "));
    EXPECT_EQ(QuillDeltaParser::tryDecodeOps(" [1,2] ")->size(), 2);

    // A delta needs at least one operation, and one element that is not an insert object spoils
    // the whole array.
    EXPECT_FALSE(QuillDeltaParser::isDeltaOps(QJsonArray()));
    EXPECT_FALSE(QuillDeltaParser::isDeltaOps(ops(R"([{"insert":"a"},{"delete":1}])")));
    EXPECT_FALSE(QuillDeltaParser::isDeltaOps(ops(R"([{"insert":"a"},"b"])")));
    EXPECT_TRUE(QuillDeltaParser::isDeltaOps(ops(R"([{"insert":"a"},{"insert":{"image":"x"}}])")));

    EXPECT_FALSE(QuillDeltaParser::tryDecodeDelta("[]"));
    EXPECT_FALSE(QuillDeltaParser::tryDecodeDelta("[1]"));
    ASSERT_TRUE(QuillDeltaParser::tryDecodeDelta(R"([{"insert":"a\n"}])"));
}

// The last operation decides: unless it inserts text ending in a newline, a separate "\n" insert
// is appended. An embed at the end therefore gets one too, and elements that are no operations
// pass through untouched.
TEST(QuillDeltaParser, NormalizeAppendsTheLineTerminatorWhenMissing) {
    struct Case {
        const char* ops;
        const char* normalized;
    };
    const Case cases[] = {
        {"[]", R"([{"insert":"\n"}])"},
        {R"([{"insert":"a\n"}])", R"([{"insert":"a\n"}])"},
        {R"([{"insert":"a"}])", R"([{"insert":"a"},{"insert":"\n"}])"},
        {R"([{"insert":"a\n"},{"insert":{"image":"x"}}])",
         R"([{"insert":"a\n"},{"insert":{"image":"x"}},{"insert":"\n"}])"},
        {R"([{"insert":"a\n"},"odd"])", R"([{"insert":"a\n"},"odd",{"insert":"\n"}])"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compact(QuillDeltaParser::normalizeOps(ops(c.ops))), compact(ops(c.normalized)))
            << c.ops;
    }
}

TEST(QuillDeltaParser, DocumentsFromOperations) {
    const RichTextDocument doc = QuillDeltaParser::documentFromOps(
        ops(R"([{"insert":"Hi "},{"insert":"bold","attributes":{"bold":true}},)"
            R"({"insert":" "},{"insert":"you"},{"insert":{"image":"p.png"}}])"));
    // Runs with equal attributes merge; the line terminator is added.
    EXPECT_EQ(compact(doc.toDelta()),
              compact(ops(R"([{"insert":"Hi "},{"insert":"bold","attributes":{"bold":true}},)"
                          R"({"insert":" you"},{"insert":{"image":"p.png"}},{"insert":"\n"}])")));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Hi bold you\uFFFC\n"));
    // 11 characters of "Hi bold you", one for the image, which counts as a single U+FFFC, and one
    // for the added newline.
    EXPECT_EQ(doc.length(), 13);
    EXPECT_FALSE(doc.isEmpty());

    // Mention markup is kept as literal text here; only the newline is added.
    const RichTextDocument plain = QuillDeltaParser::plainTextDocument("@[Alpha](u1) hi");
    EXPECT_EQ(compact(plain.toDelta()), compact(ops(R"([{"insert":"@[Alpha](u1) hi\n"}])")));
    EXPECT_TRUE(QuillDeltaParser::plainTextDocument("").isEmpty());
    EXPECT_TRUE(QuillDeltaParser::documentFromOps(QJsonArray()).isEmpty());
}

// The rows are a retain, a bare string, a numeric insert, an embed with no key, an embed with two
// keys, and attributes that are no object. One bad operation discards the good ones before it as
// well.
TEST(QuillDeltaParser, UnusableOperationsGiveAnEmptyDocumentAndALogLine) {
    const char* unusable[] = {
        R"([{"insert":"a"},{"retain":2}])",
        R"([{"insert":"a"},"text"])",
        R"([{"insert":5}])",
        R"([{"insert":{}}])",
        R"([{"insert":{"image":"a","video":"b"}}])",
        R"([{"insert":"a\n","attributes":"bold"}])",
    };
    for (const char* json : unusable) {
        // Declared inside the loop so that each row counts its own log lines only.
        DevLogCapture log;
        const RichTextDocument doc = QuillDeltaParser::documentFromOps(ops(json));
        EXPECT_TRUE(doc.isEmpty()) << json;
        EXPECT_EQ(doc, RichTextDocument()) << json;
        ASSERT_EQ(log.lines.size(), 1) << json;
        // The number is the size of the input, 2 for the retain row. Just the start of the line is
        // compared, so text after it may vary.
        EXPECT_TRUE(log.lines[0].startsWith(
            QStringLiteral("QuillDeltaParser: Failed to build Quill document from %1 delta op(s)")
                .arg(ops(json).size())))
            << log.lines[0].toStdString();
    }
}

TEST(QuillStyles, ColoursFromHex) {
    // Six digits get full opacity; with eight, the first pair is the alpha, so #80FF0000 is
    // half-transparent red.
    EXPECT_EQ(quillColorFromHex("#FF0000"), QColor::fromRgba(0xFFFF0000));
    EXPECT_EQ(quillColorFromHex("#80FF0000"), QColor::fromRgba(0x80FF0000));
    EXPECT_EQ(quillColorFromHex("#1d2aa6"), QColor::fromRgba(0xFF1D2AA6));
    for (const char* bad :
         {"FF0000", "#F00", "#GGGGGG", "#", "", "#FF00001", "#-F0000", "# FF0000"}) {
        EXPECT_FALSE(quillColorFromHex(QString::fromLatin1(bad))) << bad;
    }
    EXPECT_FALSE(quillColorFromHex(QString()));
}

TEST(QuillStyles, HighlightKeepsTextReadable) {
    // White on #808080 places the switch to black above luminance 0.216. Choosing the higher WCAG
    // contrast would give black there, about 5.3 against 3.9.
    EXPECT_EQ(quillContrastOn(QColor("#FFFF00")), QColor(Qt::black));
    EXPECT_EQ(quillContrastOn(QColor("#1D2AA6")), QColor(Qt::white));
    EXPECT_EQ(quillContrastOn(QColor("#808080")), QColor(Qt::white)); // luminance 0.216

    const QTextCharFormat yellow = quillHighlightContrastStyle("background", "#FFFF00");
    EXPECT_EQ(yellow.foreground().color(), QColor(Qt::black));
    EXPECT_EQ(quillHighlightContrastStyle("background", "#1D2AA6").foreground().color(),
              QColor(Qt::white));
    // Another attribute, a colour name or a value that is no string leaves the format unstyled.
    EXPECT_EQ(quillHighlightContrastStyle("color", "#FFFF00"), QTextCharFormat());
    EXPECT_EQ(quillHighlightContrastStyle("background", "yellow"), QTextCharFormat());
    EXPECT_EQ(quillHighlightContrastStyle("background", 3), QTextCharFormat());
}

// Properties set in the body style replace those of the paragraph (size 10 becomes 14), and ones
// it leaves unset survive, here the bold weight. Spacing and decoration are not text properties
// and stay as they were.
TEST(QuillStyles, BodyStylesMergeIntoParagraphAndListsOnly) {
    QuillDefaultStyles defaults;
    QuillBlockStyle paragraph;
    paragraph.textStyle.setFontWeight(QFont::Bold);
    paragraph.textStyle.setFontPointSize(10);
    paragraph.verticalSpacing = {4, 6};
    paragraph.decoration = QuillBlockDecoration{QColor(Qt::gray), 8};
    defaults.paragraph = paragraph;
    // The code style starts out equal to the paragraph style, so a merge that leaked into it would
    // show in the last check.
    defaults.code = paragraph;

    QTextCharFormat body;
    body.setFontPointSize(14);
    const QuillDefaultStyles styled = quillBodyStyles(defaults, body);

    ASSERT_TRUE(styled.paragraph);
    EXPECT_EQ(styled.paragraph->textStyle.fontPointSize(), 14);
    EXPECT_EQ(styled.paragraph->textStyle.fontWeight(), QFont::Bold);
    EXPECT_EQ(styled.paragraph->verticalSpacing, (QuillSpacing{4, 6}));
    EXPECT_EQ(styled.paragraph->decoration, defaults.paragraph->decoration);
    EXPECT_FALSE(styled.lists); // absent stays absent
    EXPECT_EQ(styled.code, defaults.code);
}
