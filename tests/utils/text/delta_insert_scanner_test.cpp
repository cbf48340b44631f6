/*
 * Holds the strict JSON check and the insert scanner to the rules of JSON, first on fixed texts,
 * then against QJsonDocument on generated ones. Accepted samples must also decode in Qt, and
 * refused samples must fail in both isStrictJson and scanDeltaInserts. Generated deltas are
 * encoded by Qt, scanned whole and compared insert by insert, then cut at each shorter length to
 * compare the verdicts.
 */
#include "qstring_print.h"
#include "shared/delta/delta_insert_scanner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <random>

TEST(DeltaInsertScanner, AcceptsOnlyStrictJson) {
    const char* valid[] = {
        "[]",
        " [1, -0.5e+3, 0, 2E-2, true, false, null, \"a\\u00e9\\n\\\"\\/\", {\"k\":[{}]}] ",
        "{\"a\":1}",
        "\"x\"",
        "0",
        "[\"\xe1\x80\x80\"]",
    };
    for (const char* json : valid) {
        EXPECT_TRUE(isStrictJson(QString::fromUtf8(json))) << json;
        // A Qt document has an array or object at its top level, so the sample is wrapped first:
        // "0" is decoded as "[0]".
        EXPECT_FALSE(QJsonDocument::fromJson(QByteArray("[") + json + "]").isNull()) << json;
    }
    const char* invalid[] = {
        "",      " ",     "[",     "[1,]",  "{\"a\":1,}",  "[01]",     "[\"\\x\"]", "[\"a\nb\"]",
        "[1] x", "[+1]",  "[.5]",  "[1.]",  "[1e]",        "[-]",      "[tru]",     "{\"a\"}",
        "{a:1}", "['a']", "[NaN]", "[1 2]", "[\"\\u12\"]", "{\"a\":}", "[,1]",      "[\"open]",
    };
    for (const char* json : invalid) {
        EXPECT_FALSE(isStrictJson(QString::fromUtf8(json))) << json;
        // The whole text has to be valid: "[1] x" starts with a complete array and still gives no
        // result.
        EXPECT_FALSE(scanDeltaInserts(QString::fromUtf8(json))) << json;
    }
    // Hostile nesting is refused instead of exhausting the stack.
    EXPECT_FALSE(isStrictJson(QString(100000, u'[') + QString(100000, u']')));
    // Together with the check above, this pins the nesting limit between 100 and 100000 levels.
    EXPECT_TRUE(isStrictJson(QString(100, u'[') + QString(100, u']')));
}

TEST(DeltaInsertScanner, ReadsTheInsertOfEachElement) {
    const auto elements = scanDeltaInserts(
        uR"([{"insert":"a"},{"insert":{"image":"x"}},{"x":1},3,)"
        uR"({"insert":"b","insert":"c"},{"in\u0073ert":"d"},{"insert":"e","insert":null}])");
    ASSERT_TRUE(elements);
    struct Expected {
        bool isObject;
        bool hasInsert;
        std::optional<QString> text;
    };
    const Expected expected[] = {{true, true, "a"},           {true, true, std::nullopt},
                                 {true, false, std::nullopt}, {false, false, std::nullopt},
                                 {true, true, "c"},           {true, true, "d"},
                                 {true, true, std::nullopt}};
    // Has to stop the test on a mismatch, because the loop indexes expected by the scanned size.
    ASSERT_EQ(elements->size(), std::size(expected));
    for (qsizetype i = 0; i < elements->size(); ++i) {
        EXPECT_EQ(elements->at(i).isObject, expected[i].isObject) << i;
        EXPECT_EQ(elements->at(i).hasInsert, expected[i].hasInsert) << i;
        EXPECT_EQ(elements->at(i).textInsert, expected[i].text) << i;
    }
    EXPECT_FALSE(scanDeltaInserts(u"{\"insert\":\"a\"}")); // not an array
}

// Against the toolkit's decoder: the same inserts for encoder-made deltas, and
// the same verdict on every cut of them.
TEST(DeltaInsertScanner, AgreesWithTheJsonDecoderOnDeltasAndTheirCuts) {
    std::mt19937 random(99);
    const QString pieces[] = {"a",
                              "Hi ",
                              "\n",
                              "\"",
                              "\\",
                              "\t",
                              "/",
                              "é",
                              "ကို",
                              "😀",
                              "@[A](1)",
                              QString(QChar(0x01)),
                              QString(QChar(0x7F))};
    std::uniform_int_distribution<int> pick(0, int(std::size(pieces)) - 1);
    std::uniform_int_distribution<int> count(0, 5);
    for (int round = 0; round < 300; ++round) {
        QJsonArray ops;
        for (int op = count(random) + 1; op > 0; --op) {
            if (pick(random) == 0) {
                ops.append(QJsonObject{{"insert", QJsonObject{{"image", "x.png"}}}});
                continue;
            }
            QString text;
            for (int n = count(random) + 1; n > 0; --n) {
                text += pieces[pick(random)];
            }
            QJsonObject operation{{"insert", text}};
            if (pick(random) < 3) {
                operation.insert("attributes", QJsonObject{{"bold", true}, {"size", 1.5}});
            }
            ops.append(operation);
        }
        // Odd rounds are indented, which puts line breaks and spaces between the JSON tokens.
        const QString json = QString::fromUtf8(QJsonDocument(ops).toJson(
            round % 2 ? QJsonDocument::Indented : QJsonDocument::Compact));
        const auto elements = scanDeltaInserts(json);
        ASSERT_TRUE(elements) << json.toStdString();
        ASSERT_EQ(elements->size(), ops.size());
        for (qsizetype i = 0; i < ops.size(); ++i) {
            // Each generated text has at least one piece, so an empty string on the expected side
            // always stands for an image.
            const QJsonValue insert = ops[i].toObject().value("insert");
            EXPECT_EQ(elements->at(i).textInsert.value_or(QString()),
                      insert.isString() ? insert.toString() : QString());
        }
        // Cuts run from the empty text to one unit short of the whole. Indented output ends in a
        // newline, so its longest cut is still a complete array and must be accepted.
        for (qsizetype cut = 0; cut < json.size(); ++cut) {
            const QString part = json.left(cut);
            const bool decodes = QJsonDocument::fromJson(part.toUtf8()).isArray();
            ASSERT_EQ(scanDeltaInserts(part).has_value(), decodes) << part.toStdString();
        }
    }
}
