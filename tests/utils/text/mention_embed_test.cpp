#include "qstring_print.h"
#include "shared/delta/mention_embed.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <random>

namespace {

QJsonArray mentionOps(const char* json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    EXPECT_TRUE(document.isArray()) << json;
    return document.array();
}

QString compactOps(const QJsonArray& array) {
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// The insert texts concatenated; embeds stand out as "<embed>".
QString insertsText(const QJsonArray& array) {
    QString text;
    for (const QJsonValue& op : array) {
        const QJsonValue insert = op.toObject().value(QStringLiteral("insert"));
        text += insert.isString() ? insert.toString() : QStringLiteral("<embed>");
    }
    return text;
}

// The stored form of the two embeds, written out by hand: two levels of JSON text.
constexpr const char* kAnnEmbed =
    R"J({"insert":{"custom":"{\"mention\":\"{\\\"id\\\":\\\"42\\\",\\\"name\\\":\\\"Ann\\\",\\\"profile\\\":null}\"}"}})J";
constexpr const char* kLeaveEmbed =
    R"J({"insert":{"custom":"{\"keywordMention\":\"{\\\"id\\\":\\\"k9\\\",\\\"name\\\":\\\"Leave\\\"}\"}"}})J";

QString arrayOf(std::initializer_list<const char*> items) {
    QStringList parts;
    for (const char* item : items) {
        parts << QString::fromUtf8(item);
    }
    return u'[' + parts.join(u',') + u']';
}

} // namespace

TEST(MentionEmbed, PayloadsAreNestedCompactJson) {
    const MentionEmbed ann = MentionEmbed::fromMention("42", "Ann", std::nullopt);
    EXPECT_EQ(ann.type(), "mention");
    EXPECT_EQ(ann.data(), R"J({"id":"42","name":"Ann","profile":null})J");
    EXPECT_EQ(compactOps(QJsonArray{ann.toOperation()}), arrayOf({kAnnEmbed}));

    const MentionEmbed withPicture = MentionEmbed::fromMention("7", "Bo \"B\"", "p/7.png");
    EXPECT_EQ(withPicture.data(), R"J({"id":"7","name":"Bo \"B\"","profile":"p/7.png"})J");

    const KeywordMentionEmbed leave = KeywordMentionEmbed::fromKeyword("k9", "Leave");
    EXPECT_EQ(leave.type(), "keywordMention");
    EXPECT_EQ(leave.data(), R"J({"id":"k9","name":"Leave"})J");
    EXPECT_EQ(compactOps(QJsonArray{leave.toOperation()}), arrayOf({kLeaveEmbed}));

    // Reading the embed back gives the same inner type and data.
    const auto read =
        CustomBlockEmbed::fromEmbedObject(ann.toOperation().value("insert").toObject());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, static_cast<const CustomBlockEmbed&>(ann));
    EXPECT_FALSE(CustomBlockEmbed::fromEmbedObject(QJsonObject{{"custom", "not json"}}));
    EXPECT_FALSE(
        CustomBlockEmbed::fromEmbedObject(QJsonObject{{"custom", R"J({"a":"1","b":"2"})J"}}));
    EXPECT_FALSE(CustomBlockEmbed::fromEmbedObject(QJsonObject{{"image", "x.png"}}));
}

TEST(MentionEmbed, ParsePayloadNeverFails) {
    struct Case {
        const char* data;
        MentionPayload expected;
    };
    const Case cases[] = {
        {R"J({"id":"42","name":"Ann","profile":"a.png"})J", {"42", "Ann", QString("a.png")}},
        {R"J({"id":"42","name":"Ann","profile":null})J", {"42", "Ann", std::nullopt}},
        {R"J({"id":"k9","name":"Leave"})J", {"k9", "Leave", std::nullopt}},
        {R"J({"id":null,"name":null})J", {"", "", std::nullopt}},
        {R"J({"name":"Ann"})J", {"", "Ann", std::nullopt}},
        {R"J({"id":"","name":"","profile":""})J", {"", "", QString("")}},
        // Any value of another type makes the whole payload unreadable.
        {R"J({"id":42,"name":"Ann"})J", {}},
        {R"J({"id":"42","name":"Ann","profile":7})J", {}},
        {R"J({"id":"42","name":["Ann"]})J", {}},
        {R"J(["42","Ann"])J", {}},
        {R"J("text")J", {}},
        {"", {}},
        {"{not json", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MentionEmbed::parsePayload(QString::fromUtf8(c.data)), c.expected) << c.data;
    }
}

TEST(MentionEmbed, TokensBecomeEmbeds) {
    const auto json = [](std::initializer_list<const char*> items) { return arrayOf(items); };
    struct Case {
        const char* name;
        QString input;
        QString expected;
    };
    const Case cases[] = {
        {"one token is one embed and nothing else", json({R"J({"insert":"@[Ann](42)"})J"}),
         json({kAnnEmbed})},
        {"keyword token", json({R"J({"insert":"#[Leave](k9)"})J"}), json({kLeaveEmbed})},
        {"tokens side by side", json({R"J({"insert":"@[Ann](42)#[Leave](k9)"})J"}),
         json({kAnnEmbed, kLeaveEmbed})},
        {"surrounding text keeps its attributes, the embed has none",
         json({R"J({"attributes":{"bold":true},"insert":"Hi @[Ann](42)!"})J"}),
         json({R"J({"attributes":{"bold":true},"insert":"Hi "})J", kAnnEmbed,
               R"J({"attributes":{"bold":true},"insert":"!"})J"})},
        {"unclosed id stays text", json({R"J({"insert":"@[Ann](42"})J"}),
         json({R"J({"insert":"@[Ann](42"})J"})},
        {"empty name stays text", json({R"J({"insert":"@[](42)"})J"}),
         json({R"J({"insert":"@[](42)"})J"})},
        {"empty id stays text", json({R"J({"insert":"@[Ann]()"})J"}),
         json({R"J({"insert":"@[Ann]()"})J"})},
        {"parentheses belong to the name", json({R"J({"insert":"@[Ann (HR)](42)"})J"}),
         json(
             {R"J({"insert":{"custom":"{\"mention\":\"{\\\"id\\\":\\\"42\\\",\\\"name\\\":\\\"Ann (HR)\\\",\\\"profile\\\":null}\"}"}})J"})},
        {"a bracket may sit in the id", json({R"J({"insert":"#[K](a]b)"})J"}),
         json(
             {R"J({"insert":{"custom":"{\"keywordMention\":\"{\\\"id\\\":\\\"a]b\\\",\\\"name\\\":\\\"K\\\"}\"}"}})J"})},
        {"other embeds and non-objects pass",
         json({R"J({"insert":{"image":"x.png"}})J", "3", R"J({"retain":2})J", kAnnEmbed}),
         json({R"J({"insert":{"image":"x.png"}})J", "3", R"J({"retain":2})J", kAnnEmbed})},
    };
    for (const Case& c : cases) {
        const QJsonArray in = QJsonDocument::fromJson(c.input.toUtf8()).array();
        EXPECT_EQ(compactOps(mentionTokensToEmbeds(in)), c.expected) << c.name;
    }
}

TEST(MentionEmbed, EmbedsBecomeTokens) {
    const auto json = [](std::initializer_list<const char*> items) { return arrayOf(items); };
    struct Case {
        const char* name;
        QString input;
        QString expected;
    };
    const Case cases[] = {
        {"member and keyword", json({R"J({"insert":"Hi "})J", kAnnEmbed, kLeaveEmbed}),
         json({R"J({"insert":"Hi "})J", R"J({"insert":"@[Ann](42)"})J",
               R"J({"insert":"#[Leave](k9)"})J"})},
        {"formatting on an embed is dropped",
         json(
             {R"J({"attributes":{"bold":true},"insert":{"custom":"{\"mention\":\"{\\\"id\\\":\\\"1\\\",\\\"name\\\":\\\"A\\\"}\"}"}})J"}),
         json({R"J({"insert":"@[A](1)"})J"})},
        {"mention wins over keyword",
         json(
             {R"J({"insert":{"custom":"{\"keywordMention\":\"{\\\"id\\\":\\\"k\\\",\\\"name\\\":\\\"K\\\"}\",\"mention\":\"{\\\"id\\\":\\\"1\\\",\\\"name\\\":\\\"A\\\"}\"}"}})J"}),
         json({R"J({"insert":"@[A](1)"})J"})},
        {"numeric id reads as an empty token",
         json(
             {R"J({"insert":{"custom":"{\"mention\":\"{\\\"id\\\":42,\\\"name\\\":\\\"Ann\\\"}\"}"}})J"}),
         json({R"J({"insert":"@[]()"})J"})},
        {"null and unreadable payloads give empty tokens",
         json({R"J({"insert":{"custom":"{\"mention\":null}"}})J",
               R"J({"insert":{"custom":"{\"keywordMention\":\"oops\"}"}})J"}),
         json({R"J({"insert":"@[]()"})J", R"J({"insert":"#[]()"})J"})},
        {"a mention value that is an object stays an embed",
         json({R"J({"insert":{"custom":"{\"mention\":{\"id\":\"1\"}}"}})J"}),
         json({R"J({"insert":{"custom":"{\"mention\":{\"id\":\"1\"}}"}})J"})},
        {"broken custom JSON, other inner types and other embeds stay",
         json({R"J({"insert":{"custom":"{nope"}})J",
               R"J({"insert":{"custom":"{\"signature\":\"s\"}"}})J", R"J({"insert":{"custom":7}})J",
               R"J({"insert":{"image":"x.png"}})J", R"J("plain")J"}),
         json({R"J({"insert":{"custom":"{nope"}})J",
               R"J({"insert":{"custom":"{\"signature\":\"s\"}"}})J", R"J({"insert":{"custom":7}})J",
               R"J({"insert":{"image":"x.png"}})J", R"J("plain")J"})},
    };
    for (const Case& c : cases) {
        const QJsonArray in = QJsonDocument::fromJson(c.input.toUtf8()).array();
        ASSERT_FALSE(in.isEmpty()) << c.name;
        EXPECT_EQ(compactOps(mentionEmbedsToTokens(in)), c.expected) << c.name;
    }
}

TEST(MentionEmbed, ResolverFillsMemberProfilesOnly) {
    const auto resolve = [](const QString& id) -> std::optional<QString> {
        if (id == "42") {
            return QStringLiteral("profiles/42.png");
        }
        return std::nullopt;
    };
    const QJsonArray out = mentionTokensToEmbeds(
        mentionOps(R"J([{"insert":"@[Ann](42) @[Bo](7) #[Leave](42)"}])J"), resolve);
    ASSERT_EQ(out.size(), 5);
    const auto payloadAt = [&](int index) {
        const auto embed =
            CustomBlockEmbed::fromEmbedObject(out.at(index).toObject().value("insert").toObject());
        EXPECT_TRUE(embed) << index;
        return embed ? MentionEmbed::parsePayload(embed->data()) : MentionPayload{};
    };
    EXPECT_EQ(payloadAt(0), (MentionPayload{"42", "Ann", QString("profiles/42.png")}));
    EXPECT_EQ(payloadAt(2), (MentionPayload{"7", "Bo", std::nullopt}));
    EXPECT_EQ(payloadAt(4), (MentionPayload{"42", "Leave", std::nullopt}));

    // The profile found on the way in is not stored in the token.
    EXPECT_EQ(
        compactOps(mentionEmbedsToTokens(out)),
        R"J([{"insert":"@[Ann](42)"},{"insert":" "},{"insert":"@[Bo](7)"},{"insert":" "},{"insert":"#[Leave](42)"}])J");
}

// Generated texts of plain runs and well-formed tokens, with names and ids over
// the characters that matter: JSON escapes, brackets the grammar allows,
// Myanmar, a surrogate pair and the sigils themselves.
TEST(MentionEmbed, TokensSurviveTheRoundTrip) {
    const QStringList nameAlphabet = {
        "a", "Z", " ", "(",  ")",      "[",      "\"",           "\\",         "/", "@",
        "#", "{", "}", "\t", "\u1019", "\u103c", "\u1014\u103a", "\U0001F600", "0"};
    QStringList idAlphabet = nameAlphabet;
    idAlphabet.removeAll("(");
    idAlphabet.removeAll(")");
    idAlphabet << "]";
    QStringList plainAlphabet = {"x", " ", "\n", "]", ")", "(", "\u1000", "!"};

    std::mt19937 random(20261216);
    const auto draw = [&](const QStringList& alphabet, int min, int max) {
        QString text;
        const int length = std::uniform_int_distribution<int>(min, max)(random);
        for (int i = 0; i < length; ++i) {
            text += alphabet.at(
                std::uniform_int_distribution<qsizetype>(0, alphabet.size() - 1)(random));
        }
        return text;
    };
    for (int round = 0; round < 400; ++round) {
        QJsonArray input;
        QString expected;
        int tokens = 0;
        const int pieces = std::uniform_int_distribution<int>(1, 6)(random);
        for (int p = 0; p < pieces; ++p) {
            QString text = draw(plainAlphabet, 0, 4);
            const int inPiece = std::uniform_int_distribution<int>(0, 3)(random);
            for (int t = 0; t < inPiece; ++t) {
                text += QString(random() % 2 ? u'@' : u'#') + u'[' + draw(nameAlphabet, 1, 6) +
                        QStringLiteral("](") + draw(idAlphabet, 1, 5) + u')';
                text += draw(plainAlphabet, 0, 3);
                ++tokens;
            }
            if (text.isEmpty()) {
                continue;
            }
            QJsonObject op{{"insert", text}};
            if (random() % 2) {
                op.insert("attributes", QJsonObject{{"italic", true}});
            }
            input.append(op);
            expected += text;
        }
        const QJsonArray embedded = mentionTokensToEmbeds(input);
        EXPECT_EQ(insertsText(embedded).count(QStringLiteral("<embed>")), tokens)
            << "round " << round;
        const QJsonArray back = mentionEmbedsToTokens(embedded);
        ASSERT_EQ(insertsText(back), expected) << "round " << round;
        // Converting again changes nothing.
        EXPECT_EQ(mentionTokensToEmbeds(back), mentionTokensToEmbeds(input)) << "round " << round;
    }
}
