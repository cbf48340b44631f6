#include "qstring_print.h"
#include "shared/delta/delta_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QJsonObject line(const QString& text, const char* list = nullptr) {
    QJsonObject op{{"insert", text}};
    if (list) {
        op.insert("attributes", QJsonObject{{"list", QString::fromLatin1(list)}});
    }
    return op;
}

QString json(const QJsonArray& ops) {
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

} // namespace

TEST(DeltaText, PlainTextOfStoredBodies) {
    struct Case {
        QString text;
        QString plain;
    };
    const Case cases[] = {
        {"just text", "just text"},
        {"", ""},
        // Not a delta: unchanged.
        {"[]", "[]"},
        {"[1,2]", "[1,2]"},
        {" [{\"insert\":\"x\\n\"}]", " [{\"insert\":\"x\\n\"}]"},
        {"[not json", "[not json"},
        {"[{\"insert\":\"a\"},{\"retain\":3}]", "[{\"insert\":\"a\"},{\"retain\":3}]"},
        {"[see] above", "[see] above"},
        // Embeds contribute nothing; trailing white space goes, leading stays.
        {R"([{"insert":"Hi @[Alpha](u1)\n"},{"insert":{"image":"x"}}])", "Hi @[Alpha](u1)"},
        {R"([{"insert":"  two\n"},{"insert":"lines \n\n","attributes":{"list":"bullet"}}])",
         "  two\nlines"},
        {R"([{"insert":{"image":"x"}}])", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(deltaToPlainText(c.text), c.plain) << c.text.toStdString();
    }
    EXPECT_EQ(deltaToReadableText(R"([{"insert":"Hi @[Alpha](u1)\n"},{"insert":{"image":"x"}}])"),
              "Hi @Alpha");
    EXPECT_EQ(deltaToReadableText("Hi #[Budget](k7)"), "Hi #Budget");
}

TEST(DeltaText, PreviewReadsDeltasCutAtALengthLimit) {
    struct Case {
        QString text;
        QString preview;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {R"([{"insert":"Hello world\n"}])", "Hello world"},
        // Cut inside the second value: only complete values count.
        {R"([{"insert":"Hello "},{"insert":"wor)", "Hello"},
        // Missing closing bracket; escapes are resolved.
        {R"([{"insert":"caf\u00e9\n"})", "café"},
        {R"([{"insert":"a\"b"},{"insert" : "\tc\n"},{"insert":{"image":"x"}},{"ins)", "a\"b\tc"},
        // A bad escape keeps the raw value.
        {R"([{"insert":"bad \x escape"},)", R"(bad \x escape)"},
        // Elements are not checked for being operations here.
        {R"([{"insert":"ok\n"},3])", "ok"},
        // Nothing readable: the input itself.
        {R"([{"insert":{"image":"x"}}])", R"([{"insert":{"image":"x"}}])"},
        {"[1,2]", "[1,2]"},
        {R"([{"insert":"unterminated)", R"([{"insert":"unterminated)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(deltaPreviewText(c.text), c.preview) << c.text.toStdString();
    }
}

TEST(DeltaText, OutlineNumbersOrderedItemsAndMarksBullets) {
    const QJsonArray plan{line("Plan\na"), line("\n", "ordered"), line("b"), line("\n", "ordered"),
                          line("c"),       line("\n", "bullet"),  line("d"), line("\n", "ordered")};
    EXPECT_EQ(deltaToOutlineText(json(plan)), "Plan\n1. a\n2. b\n• c\n3. d");

    // An empty line restarts the numbering.
    const QJsonArray restarted{
        line("Plan\na"), line("\n", "ordered"), line("b"), line("\n", "ordered"), line("\n"),
        line("d"),       line("\n", "ordered")};
    EXPECT_EQ(deltaToOutlineText(json(restarted)), "Plan\n1. a\n2. b\n1. d");

    // A plain line between items restarts it too; lines are trimmed; embeds skipped.
    const QJsonArray mixed{line("  x  "),  line("\n", "ordered"),
                           line("note\n"), QJsonObject{{"insert", QJsonObject{{"image", "i"}}}},
                           line("y"),      line("\n", "ordered")};
    EXPECT_EQ(deltaToOutlineText(json(mixed)), "1. x\nnote\n1. y");
}

TEST(DeltaText, OutlineFallsBackForTextsThatAreNotDeltas) {
    EXPECT_EQ(deltaToOutlineText("a plain note"), "a plain note");
    EXPECT_EQ(deltaToOutlineText("[1,2]"), "[1,2]");
    EXPECT_EQ(deltaToOutlineText("[]"), "[]");
    // Invalid JSON goes through the preview reader.
    EXPECT_EQ(deltaToOutlineText(R"([{"insert":"Hello "},{"insert":"wor)"), "Hello");
}
