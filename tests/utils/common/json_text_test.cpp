/*
 * Holds the JSON string writer and reader to Qt's own JSON classes, which serve as the reference.
 * Writing is compared over chosen samples and seeded random texts, and reading over escaped and
 * raw string bodies. The last test lists bodies for which the reader must give no value.
 */
#include "utils/common/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <random>

namespace {

// What Qt's document writer makes of a string value, brackets dropped.
QString writerText(const QString& text) {
    // QJsonDocument takes only an array or an object at the top, hence the array. For the text ab
    // the writer gives ["ab"], six bytes, and mid(1, 4) leaves "ab" with its quotes.
    const QByteArray wrapped = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

} // namespace

TEST(JsonText, StringsAreWrittenAsTheDocumentWriterWritesThem) {
    const QString samples[] = {
        QString(),
        QStringLiteral("plain"),
        QStringLiteral("quote \" backslash \\ slash /"),
        QStringLiteral("\b\f\n\r\t"),
        QString(QChar(0x01)) + QChar(0x1F) + QChar(0x7F),
        QStringLiteral("ကျေးဇူး 😀"),
        QString(QChar(0xD83D)) + u'x',          // lone high surrogate
        QString(u'x') + QChar(0xDE00),          // lone low surrogate
        QString(QChar(0xDE00)) + QChar(0xD83D), // pair in the wrong order
    };
    for (const QString& sample : samples) {
        EXPECT_EQ(compactJsonString(sample), writerText(sample)) << sample.toStdString();
        EXPECT_EQ(compactJsonText(QJsonValue(sample)), writerText(sample));
    }

    // Random texts over the units that matter, surrogates included.
    const char16_t units[] = {u'a', u' ', u'"', u'\\',  u'/',   0x00,   0x08,   0x0A,   0x1B,
                              0x1F, 0x7F, 0x80, 0x1000, 0xD83D, 0xDE00, 0xFFFD, 0xFEFF, 0xFFFF};
    // The fixed seed repeats the same texts on every run with the same standard library, so a
    // reported round can be reproduced.
    std::mt19937 random(1216);
    for (int round = 0; round < 2000; ++round) {
        QString text;
        const int length = std::uniform_int_distribution<int>(0, 12)(random);
        for (int i = 0; i < length; ++i) {
            // The distribution includes both ends, so the last index is 17 for the 18 units.
            // Drawing unit by unit lets surrogates land alone, swapped or as a pair.
            text +=
                QChar(units[std::uniform_int_distribution<int>(0, std::size(units) - 1)(random)]);
        }
        ASSERT_EQ(compactJsonString(text), writerText(text)) << "round " << round;
    }

    // Appending must keep the text already there and add the quotes itself.
    QString appended = QStringLiteral("x=");
    appendJsonString(appended, u"a\"b");
    EXPECT_EQ(appended, QStringLiteral("x=\"a\\\"b\""));
}

TEST(JsonText, StringBodiesReadAsTheParserReadsThem) {
    // Each body as it stands between a string's quotes in a document.
    const QString bodies[] = {
        QString(),
        QStringLiteral("plain"),
        QStringLiteral(R"(quote \" backslash \\ slash \/ /)"),
        QStringLiteral(R"(\b\f\n\r\t)"),
        QStringLiteral(R"(caf\u00e9 \ud83d\ude00 \u65E5 \u0000)"),
        QStringLiteral("ကျေးဇူး 😀 raw"),
        QStringLiteral(R"({\"t\":\"x\"})"),
    };
    for (const QString& body : bodies) {
        const QByteArray document = "[\"" + body.toUtf8() + "\"]";
        QJsonParseError error;
        const QJsonArray parsed = QJsonDocument::fromJson(document, &error).array();
        // Had the parser failed, the array would be empty and toString would give an empty text, a
        // false reference to compare with.
        ASSERT_EQ(error.error, QJsonParseError::NoError) << body.toStdString();
        EXPECT_EQ(decodeJsonStringBody(body), std::optional<QString>(parsed.at(0).toString()))
            << body.toStdString();
    }
}

TEST(JsonText, StringBodiesTheParserRefusesOrReadsApartGiveNothing) {
    const QString bodies[] = {
        QStringLiteral(R"(cut \)"),    QStringLiteral(R"(\x unknown)"), QStringLiteral(R"(\u12)"),
        QStringLiteral(R"(\u12G4)"),   QStringLiteral("raw\nbreak"),    QString(QChar(0x01)),
        QString(QChar(0xD83D)) + u'x', // lone high surrogate
        QString(u'x') + QChar(0xDE00), // lone low surrogate
        QString(QChar(0xD83D)),        // high surrogate at the end
    };
    for (const QString& body : bodies) {
        EXPECT_EQ(decodeJsonStringBody(body), std::nullopt) << body.toStdString();
    }
}
