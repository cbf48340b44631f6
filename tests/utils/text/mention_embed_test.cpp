/*
 * Converts between mention tokens in delta text, such as "@[Ann](42)", and custom embeds that
 * store the same id and name as nested JSON, and checks both directions. Fixed tables settle the
 * exact stored form and the edge cases, and a resolver test covers profiles. Generated documents
 * then go from tokens to embeds and back, once as JSON arrays and once as DeltaOperation lists. At
 * the end, random JSON-like payloads compare the converters with small reference readers built on
 * QJsonDocument.
 */
#include "qstring_print.h"
#include "shared/delta/mention_embed.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <random>

namespace {

QJsonArray mentionOps(const char* json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // A non-fatal check, since the fatal ASSERT macros can't be used in a function that returns a
    // value. On bad JSON the caller goes on with an empty array.
    EXPECT_TRUE(document.isArray()) << json;
    return document.array();
}

// QJsonObject writes its keys in sorted order, so expected texts compared with this output need
// "attributes" before "insert" and no optional white space.
QString compactOps(const QJsonArray& array) {
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// The insert texts concatenated; embeds stand out as "<embed>".
QString insertsText(const QJsonArray& array) {
    QString text;
    for (const QJsonValue& op : array) {
        const QJsonValue insert = op.toObject().value(QStringLiteral("insert"));
        // An operation without any insert also counts as "<embed>" here, because its missing value
        // is not a string.
        text += insert.isString() ? insert.toString() : QStringLiteral("<embed>");
    }
    return text;
}

// The stored form of the two embeds, written out by hand: two levels of JSON text.
constexpr const char* kAnnEmbed =
    R"J({"insert":{"custom":"{\"mention\":\"{\\\"id\\\":\\\"42\\\",\\\"name\\\":\\\"Ann\\\",\\\"profile\\\":null}\"}"}})J";
// A keyword's inner object has only id and name. The member form above also writes "profile", as
// null when there is none.
constexpr const char* kLeaveEmbed =
    R"J({"insert":{"custom":"{\"keywordMention\":\"{\\\"id\\\":\\\"k9\\\",\\\"name\\\":\\\"Leave\\\"}\"}"}})J";

// Gives operation lists the same shape as the JSON overloads, so both can be compared with ==.
QJsonArray jsonOf(const QList<DeltaOperation>& ops) {
    QJsonArray array;
    for (const DeltaOperation& op : ops) {
        array.append(op.toJson());
    }
    return array;
}

// Items are joined as they stand, without parsing: "3" and "4" give "[3,4]". An item used as an
// expected result must therefore already be in compact form.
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

    // The quotes in the name are escaped once in data(). They are escaped again when the data
    // becomes a string inside "custom", and once more when the operation is written.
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
    // Compared as the base type, because fromEmbedObject returns a CustomBlockEmbed and not the
    // mention type it was made from.
    EXPECT_EQ(*read, static_cast<const CustomBlockEmbed&>(ann));
    // Reading needs a "custom" string that holds an object with a single key. Two keys are refused
    // here, although mentionEmbedsToTokens does convert such an embed when one of the keys is a
    // mention.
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
    // An expected {} is the default payload: empty id, empty name and no profile. An empty profile
    // string is kept apart from a missing one, so "" must come back as a set value and null as
    // none.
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
    // An unchanged expected text means the token breaks the grammar and has to stay as plain text.
    // Where a token sits inside other text, the operation is split around it: "Hi @[Ann](42)!"
    // becomes three operations, and the two outer ones each repeat the original attributes.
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
    // Three outcomes are possible for a custom embed. A readable payload gives a filled token, a
    // null or unreadable one gives an empty token such as "@[]()", and a mention value that is
    // neither string nor null leaves the operation as it was.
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
        // A mistake in a case's own JSON would parse to an empty array, and this reports it as
        // such instead of as a wrong conversion.
        ASSERT_FALSE(in.isEmpty()) << c.name;
        EXPECT_EQ(compactOps(mentionEmbedsToTokens(in)), c.expected) << c.name;
    }
}

TEST(MentionEmbed, ResolverFillsMemberProfilesOnly) {
    // Knows only id "42". The input below uses that id for a member and also for a keyword, so a
    // resolver wrongly applied to keywords would show up as a profile on "Leave".
    const auto resolve = [](const QString& id) -> std::optional<QString> {
        if (id == "42") {
            return QStringLiteral("profiles/42.png");
        }
        return std::nullopt;
    };
    const QJsonArray out = mentionTokensToEmbeds(
        mentionOps(R"J([{"insert":"@[Ann](42) @[Bo](7) #[Leave](42)"}])J"), resolve);
    // Ann, a space, Bo, a space, Leave: the embeds sit at the even indexes 0, 2 and 4 that are
    // read below.
    ASSERT_EQ(out.size(), 5);
    const auto payloadAt = [&](int index) {
        const auto embed =
            CustomBlockEmbed::fromEmbedObject(out.at(index).toObject().value("insert").toObject());
        // Does not stop the lambda, so the next line must still handle an empty result before it
        // is dereferenced.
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
    // "]" is left out because a name ends at the first one. Some entries are several UTF-16 units
    // long, such as the surrogate pair, so strings are drawn here and not single characters.
    const QStringList nameAlphabet = {
        "a", "Z", " ", "(",  ")",      "[",      "\"",           "\\",         "/", "@",
        "#", "{", "}", "\t", "\u1019", "\u103c", "\u1014\u103a", "\U0001F600", "0"};
    QStringList idAlphabet = nameAlphabet;
    idAlphabet.removeAll("(");
    idAlphabet.removeAll(")");
    // Ids have the opposite rule: they end at the first ")", and "]" is an ordinary character in
    // them.
    idAlphabet << "]";
    // Without a sigil or "[", plain runs can't start a token by accident, which keeps the count of
    // generated tokens exact.
    QStringList plainAlphabet = {"x", " ", "\n", "]", ")", "(", "\u1000", "!"};

    std::mt19937 random(20261216);
    // Both bounds are inclusive and count alphabet entries, not UTF-16 units. A minimum of 1 is
    // needed for names and ids, since a token with either one empty stays text.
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
        // The same document is built twice, as JSON in input and as operations here. Each append
        // to one list needs its match in the other, or the comparisons at the end of the round
        // fail.
        QList<DeltaOperation> documentOps;
        QString expected;
        int tokens = 0;
        int images = 0;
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
            // Leaves before any operation is added, so an empty text is missing from both lists
            // and from the expected text alike.
            if (text.isEmpty()) {
                continue;
            }
            QJsonObject op{{"insert", text}};
            QJsonObject attributes;
            if (random() % 2) {
                attributes = QJsonObject{{"italic", true}};
                op.insert("attributes", attributes);
            }
            input.append(op);
            // When no attributes were drawn, an empty object is passed while the JSON operation
            // has no such key. The two can only compare equal if toJson() leaves empty attributes
            // out.
            documentOps.append(DeltaOperation::text(text, attributes));
            expected += text;
            if (random() % 5 == 0) {
                const QJsonObject image{{"image", "p.png"}};
                input.append(QJsonObject{{"insert", image}});
                documentOps.append(DeltaOperation::embed(image));
                expected += QStringLiteral("<embed>");
                ++images;
            }
        }
        const QJsonArray embedded = mentionTokensToEmbeds(input);
        // Each generated token must have become an embed of its own, next to the images that were
        // there from the start.
        EXPECT_EQ(insertsText(embedded).count(QStringLiteral("<embed>")), tokens + images)
            << "round " << round;
        const QJsonArray back = mentionEmbedsToTokens(embedded);
        // Texts are joined before comparing because the operations don't come back in their first
        // grouping: "x@[Ann](42)" returns as two operations, "x" and the token.
        ASSERT_EQ(insertsText(back), expected) << "round " << round;
        // Converting again changes nothing.
        EXPECT_EQ(mentionTokensToEmbeds(back), mentionTokensToEmbeds(input)) << "round " << round;

        // A document's operations convert exactly as their JSON does.
        const QList<DeltaOperation> documentEmbedded = mentionTokensToEmbeds(documentOps);
        EXPECT_EQ(jsonOf(documentEmbedded), embedded) << "round " << round;
        EXPECT_EQ(jsonOf(mentionEmbedsToTokens(documentEmbedded)), back) << "round " << round;
    }
}

namespace {

// The payload and token rules read straight off a full JSON parse, to hold the
// converters' own reading against.
MentionPayload referencePayload(const QString& data) {
    const QJsonDocument document = QJsonDocument::fromJson(data.toUtf8());
    // Covers broken JSON too, since a failed parse gives a null document, which is not an object.
    if (!document.isObject()) {
        return {};
    }
    const QJsonObject object = document.object();
    // A missing key reads as undefined and is as acceptable as null. A value of any other type,
    // such as the number 42, voids the whole payload and not just its own field.
    const auto ok = [](const QJsonValue& v) {
        return v.isString() || v.isNull() || v.isUndefined();
    };
    if (!ok(object.value("id")) || !ok(object.value("name")) || !ok(object.value("profile"))) {
        return {};
    }
    // toString() gives an empty string for null and missing values, so neither needs a case of its
    // own.
    MentionPayload payload{object.value("id").toString(), object.value("name").toString(), {}};
    // Only a string sets the profile, and that includes the empty string.
    if (object.value("profile").isString()) {
        payload.profile = object.value("profile").toString();
    }
    return payload;
}

QJsonValue referenceToken(const QJsonObject& op) {
    // Each step tolerates a wrong shape: for an image embed "custom" comes out undefined, and the
    // operation is returned unchanged below.
    const QJsonValue custom = op.value("insert").toObject().value("custom");
    const QJsonDocument document = QJsonDocument::fromJson(custom.toString().toUtf8());
    if (!custom.isString() || !document.isObject()) {
        return op;
    }
    const QJsonObject inner = document.object();
    // The order matters: "mention" is looked up first and decides alone when present. If its value
    // is an object, the operation is returned as it is, without trying "keywordMention".
    for (const auto& [key, sigil] :
         {std::pair{"mention", u'@'}, std::pair{"keywordMention", u'#'}}) {
        if (!inner.contains(key)) {
            continue;
        }
        const QJsonValue value = inner.value(key);
        if (!value.isString() && !value.isNull()) {
            return op;
        }
        // A null value becomes an empty text here, which is no JSON object, so the token is
        // written with empty name and id.
        const MentionPayload payload = referencePayload(value.toString());
        return QJsonObject{
            {"insert", QString(sigil) + u'[' + payload.name + "](" + payload.id + u')'}};
    }
    return op;
}

// Random JSON-ish text of one object: mostly valid, with the shapes that
// decide a reading (escapes, \u, other value types, repeated keys, white
// space, cut or trailing text).
class JsonishGenerator {
public:
    // Keeps a reference, so the engine must outlive the generator and drawing here moves the
    // caller's sequence on.
    explicit JsonishGenerator(std::mt19937& random) : random_(random) {}

    QString object(const QStringList& keys, const std::function<QString()>& value) {
        QString text = space() + u'{';
        const int entries = pick(0, 3);
        for (int i = 0; i < entries; ++i) {
            // Keys are drawn independently, so one object may name the same key two or three
            // times. The converters then have to settle on the same value as QJsonDocument.
            text += (i ? QStringLiteral(",") : QString()) + space() +
                    quoted(keys.at(pick(0, keys.size() - 1))) + space() + u':' + space() + value();
        }
        text += space() + u'}' + space();
        // Of 13 equally likely outcomes, one cuts the text, one adds a trailing "x" and eleven
        // leave it whole. A cut may also fall at the very end or in the trailing space, where the
        // object is still complete.
        switch (pick(0, 12)) {
        case 0:
            return text.left(pick(0, text.size()));
        case 1:
            return text + u'x';
        default:
            return text;
        }
    }

    QString scalar() {
        // Half of the draws give something other than a string, enough to reach the rule that one
        // wrong type voids the payload.
        switch (pick(0, 9)) {
        case 0:
            return QStringLiteral("null");
        case 1:
            return QStringLiteral("42");
        case 2:
            return QStringLiteral("true");
        case 3:
            return QStringLiteral("{}");
        case 4:
            return QStringLiteral("[\"a\"]");
        default:
            return quotedRandom();
        }
    }

    // Adds quotes but escapes nothing, so raw must already be written as JSON source.
    QString quoted(const QString& raw) { return u'"' + raw + u'"'; }

    QString quotedRandom() {
        static const QStringList pieces = {"a",   "Ann", " ",   "\\\"",    "\\\\",
                                           "\\/", "\\n", "\\t", "\\u0041", "\\ud83d\\ude00",
                                           "ကျ",  "😀",   "]",   ")",       QString(QChar(0x01)),
                                           "\\x"};
        QString raw;
        for (int i = pick(0, 4); i > 0; --i) {
            raw += pieces.at(pick(0, pieces.size() - 1));
        }
        return quoted(raw);
    }

    // Takes qsizetype so that container sizes fit without a cast. Both ends are inclusive and from
    // must not exceed to, so a list passed to these helpers can't be empty.
    int pick(qsizetype from, qsizetype to) {
        return std::uniform_int_distribution<int>(int(from), int(to))(random_);
    }

private:
    QString space() {
        // Three of the five entries are empty, so most positions get no white space.
        static const QStringList spaces = {"", "", "", " ", "\n\t"};
        return spaces.at(pick(0, spaces.size() - 1));
    }

    std::mt19937& random_;
};

} // namespace

TEST(MentionEmbed, PayloadReadingAgreesWithAFullJsonParse) {
    std::mt19937 random(424242);
    JsonishGenerator generate(random);
    const QStringList payloadKeys = {"id", "name", "profile", "other"};
    for (int round = 0; round < 3000; ++round) {
        const QString data = generate.object(payloadKeys, [&] { return generate.scalar(); });
        ASSERT_EQ(MentionEmbed::parsePayload(data), referencePayload(data)) << data.toStdString();
    }

    const QStringList customKeys = {"mention", "keywordMention", "signature"};
    for (int round = 0; round < 3000; ++round) {
        const QString custom = generate.object(customKeys, [&]() -> QString {
            // One value in four is a bare scalar, which covers null, numbers and objects in the
            // place of the payload string.
            if (generate.pick(0, 3) == 0) {
                return generate.scalar();
            }
            // A payload object written as a JSON string, as stored.
            const QString payload = generate.object(payloadKeys, [&] { return generate.scalar(); });
            // QJsonDocument writes arrays and objects only, so the string is encoded as the one
            // item of an array and the outer brackets are taken off. The payload {} becomes ["{}"]
            // and then "{}" with its quotes.
            return compactOps(QJsonArray{payload}).mid(1).chopped(1);
        });
        const QJsonObject op{{"insert", QJsonObject{{"custom", custom}}}};
        // One operation goes in and one must come out, whether it was converted or left alone.
        ASSERT_EQ(mentionEmbedsToTokens(QJsonArray{op}).at(0), referenceToken(op))
            << custom.toStdString();
    }
}
