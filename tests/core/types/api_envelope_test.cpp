/*
 * Feeds small JSON replies to ApiEnvelope and checks what it takes out of them: rows, a single
 * object, paging figures, a text message and integers, and how it cuts a reply down to a bounded
 * page. Several tests walk a table of bodies in which each row holds the input and the expected
 * result. `json` builds bodies from text, and LogCapture listens to the development log while
 * `rows` runs, so a wrong shape is checked by its log line as well as by its empty result.
 */
#include "core/logging/dev_log.h"
#include "core/types/api_envelope.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Text that does not parse leaves a null document, whose object() is empty, so broken input looks
// the same as "{}". Cases that need a plain string or a null body build the QJsonValue themselves.
QJsonValue json(const char* text) {
    const auto doc = QJsonDocument::fromJson(text);
    if (doc.isArray()) {
        return doc.array();
    }
    return doc.object();
}

// Collects the lines written under the "ApiEnvelope" log name.
class LogCapture {
public:
    // The sink holds `this`, so the capture has to stay at one address from here until the
    // destructor takes the sink away.
    LogCapture() {
        id_ = addDevLogSink([this](const QString& name, const QString& message) {
            // Lines under other names are skipped, so unrelated logging cannot upset the
            // comparisons.
            if (name == QLatin1String("ApiEnvelope")) {
                lines.append(message);
            }
        });
    }
    // The destructor body runs before the members are destroyed, so the sink is gone before
    // `lines` is.
    ~LogCapture() { removeDevLogSink(id_); }
    QStringList lines;

private:
    // Handle from addDevLogSink, needed to remove this very sink again.
    int id_;
};

} // namespace

TEST(ApiEnvelopeRows, ReadsEveryListShape) {
    struct Case {
        const char* name;
        QJsonValue body;
        int expectedCount;
        QString expectedLog; // empty: nothing logged
    };
    // A null "data" counts as an empty list and logs nothing, while a map without "data", even an
    // empty one, is logged with its keys. A body that is no map is logged by its type.
    const Case cases[] = {
        {"bare list", json(R"([{"id":1},{"id":2}])"), 2, {}},
        {"data list", json(R"({"data":[{"id":1}],"meta":{}})"), 1, {}},
        {"data null", json(R"({"data":null})"), 0, {}},
        {"paginator in data", json(R"({"data":{"current_page":1,"data":[1,2,3]}})"), 3, {}},
        {"empty map", json("{}"), 0, QStringLiteral("Unexpected rows shape: Map keys=[]")},
        {"map with other keys", json(R"({"a":1,"b":2})"), 0,
         QStringLiteral("Unexpected rows shape: Map keys=[a, b]")},
        {"data is text", json(R"({"data":"x"})"), 0,
         QStringLiteral("Unexpected rows shape: Map keys=[data]")},
        {"plain text", QJsonValue(QStringLiteral("oops")), 0,
         QStringLiteral("Unexpected rows shape: String")},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the lines of one body out of the next comparison.
        LogCapture log;
        const QJsonArray rows = ApiEnvelope::rows(c.body);
        EXPECT_EQ(rows.size(), c.expectedCount) << c.name;
        if (c.expectedLog.isEmpty()) {
            EXPECT_TRUE(log.lines.isEmpty()) << c.name;
        } else {
            // The whole list is compared, so a second line or a repeated one fails too.
            EXPECT_EQ(log.lines, QStringList{c.expectedLog}) << c.name;
        }
    }
}

// Where `rows` gives an empty array for {"data":null}, `listRows` gives nullopt, so a caller can
// tell "no rows" from "no usable reply". A map without "data" still counts as a list of 0 rows.
TEST(ApiEnvelopeListRows, AnUnreadableReplyIsNoListNotAnEmptyOne) {
    struct Case {
        const char* name;
        QJsonValue body;
        int expectedCount; // -1: unreadable
    };
    // The undecoded body is given as a string on purpose: `json` would turn that text into an
    // empty object, which has no "data" key.
    const Case cases[] = {
        {"bare list", json(R"([{"id":1},{"id":2}])"), 2},
        {"data list", json(R"({"data":[{"id":1}]})"), 1},
        {"paginator in data", json(R"({"data":{"current_page":1,"data":[1,2,3]}})"), 3},
        {"no data key", json(R"({"meta":{}})"), 0},
        {"data null", json(R"({"data":null})"), -1},
        {"data is text", json(R"({"data":"x"})"), -1},
        {"paginator without rows", json(R"({"data":{"current_page":1}})"), -1},
        {"body that did not decode", QJsonValue(QStringLiteral("{\"data\": [")), -1},
        {"empty body", QJsonValue(QJsonValue::Null), -1},
    };
    for (const auto& c : cases) {
        const std::optional<QJsonArray> rows = ApiEnvelope::listRows(c.body);
        if (c.expectedCount < 0) {
            EXPECT_FALSE(rows) << c.name;
        } else {
            // ASSERT rather than EXPECT, because the next line dereferences the optional.
            ASSERT_TRUE(rows) << c.name;
            EXPECT_EQ(rows->size(), c.expectedCount) << c.name;
        }
    }
}

TEST(ApiEnvelopeObject, PicksTheObjectOrTheBody) {
    // Without a "data" key the body itself is the object.
    const QJsonValue bare = json(R"({"id":7,"name":"x"})");
    ASSERT_TRUE(ApiEnvelope::object(bare).has_value());
    EXPECT_EQ(ApiEnvelope::object(bare)->value("id").toInt(), 7);

    // Once "data" is there it decides: null, a list or text gives nothing, with no falling back to
    // the body. A body that is itself a list gives nothing either.
    EXPECT_FALSE(ApiEnvelope::object(json(R"({"data":null})")).has_value());
    EXPECT_FALSE(ApiEnvelope::object(json(R"({"data":[1]})")).has_value());
    EXPECT_FALSE(ApiEnvelope::object(json(R"({"data":"text"})")).has_value());
    EXPECT_FALSE(ApiEnvelope::object(json(R"([1,2])")).has_value());

    // The result is the inner object alone, so fields beside "data" are not carried over.
    const auto inner = ApiEnvelope::object(json(R"({"data":{"id":3},"message":"ok"})"));
    ASSERT_TRUE(inner.has_value());
    EXPECT_EQ(inner->value("id").toInt(), 3);
    EXPECT_FALSE(inner->contains("message"));

    // The second argument names the key to read instead of "data", hence 9 and not 1.
    const auto item =
        ApiEnvelope::object(json(R"({"data":{"id":1},"item":{"id":9}})"), QStringLiteral("item"));
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->value("id").toInt(), 9);
}

// A "meta" object is found at the top or inside "data"; with neither, the paging figures are read
// from the body.
TEST(ApiEnvelopeMeta, FindsPagingFiguresWhereverTheyAre) {
    EXPECT_EQ(ApiEnvelope::meta(json(R"({"meta":{"total":4},"data":[]})")).value("total").toInt(),
              4);
    EXPECT_EQ(ApiEnvelope::meta(json(R"({"data":{"meta":{"total":5}}})")).value("total").toInt(),
              5);
    // Here the whole body comes back, which is why it still contains "data".
    const QJsonObject top = ApiEnvelope::meta(json(R"({"current_page":2,"data":[]})"));
    EXPECT_EQ(top.value("current_page").toInt(), 2);
    EXPECT_TRUE(top.contains("data"));
    EXPECT_TRUE(ApiEnvelope::meta(json("[1,2]")).isEmpty());
    // A "meta" of the wrong type gives an empty object and not the body, which would have held the
    // "meta" key.
    EXPECT_TRUE(ApiEnvelope::meta(json(R"({"meta":[1]})")).isEmpty());
}

TEST(ApiEnvelopeMessage, OnlyTextMessages) {
    EXPECT_EQ(ApiEnvelope::message(json(R"({"message":"upload_not_completed"})")),
              QStringLiteral("upload_not_completed"));
    // A number is not turned into "12"; a message that is not text counts as none.
    EXPECT_FALSE(ApiEnvelope::message(json(R"({"message":12})")).has_value());
    EXPECT_FALSE(ApiEnvelope::message(json(R"({"message":null})")).has_value());
    EXPECT_FALSE(ApiEnvelope::message(json(R"(["message"])")).has_value());
}

TEST(ApiEnvelopeReadInt, IntegerReadingRules) {
    struct Case {
        QJsonValue value;
        std::optional<qint64> expected;
    };
    // Fractions in numbers are cut toward zero, so -5.9 gives -5, but text must be a whole number,
    // so "3.5" gives nothing. The last value is 2^53 + 1, which a double cannot hold; reading it
    // through one would give 9007199254740992.
    const Case cases[] = {
        {QJsonValue(3), 3},
        {QJsonValue(5.0), 5},
        {QJsonValue(5.9), 5},
        {QJsonValue(-5.9), -5},
        {QJsonValue(QStringLiteral("3")), 3},
        {QJsonValue(QStringLiteral("-12")), -12},
        {QJsonValue(QStringLiteral("3.5")), std::nullopt},
        {QJsonValue(QStringLiteral("abc")), std::nullopt},
        {QJsonValue(true), std::nullopt},
        {QJsonValue(), std::nullopt},
        {QJsonValue(QJsonValue::Undefined), std::nullopt},
        {QJsonValue(qint64(9007199254740993LL)), 9007199254740993LL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ApiEnvelope::readInt(c.value), c.expected)
            << c.value.toVariant().toString().toStdString();
    }
}

TEST(ApiEnvelopeBound, KeepsThePageAndShortensLabelsButNotBodies) {
    const QString longText(12, 'n');
    const QString cut(10, 'n');
    // Four labels per row are over the limit of 10: name, sender.first_name, sender.email and
    // reply_to.title. The texts under "message" and "description", and those inside the "tags"
    // list, are just as long but must stay whole.
    const QJsonObject row{{"id", 1},
                          {"name", longText},
                          {"message", longText},
                          {"description", longText},
                          {"tags", QJsonArray{longText}},
                          {"sender", QJsonObject{{"first_name", longText}, {"email", longText}}},
                          {"reply_to", QJsonObject{{"message", longText}, {"title", longText}}}};
    QJsonArray rows;
    // The ids 0 to 4 show later which rows were kept and in what order.
    for (int i = 0; i < 5; ++i) {
        QJsonObject r = row;
        r.insert("id", i);
        rows.append(r);
    }
    struct Case {
        const char* name;
        QJsonValue body;
    };
    const Case cases[] = {
        {"bare list", rows},
        {"data list", QJsonObject{{"data", rows}, {"meta", QJsonObject{{"total", 5}}}}},
        {"paginator in data",
         QJsonObject{{"data", QJsonObject{{"current_page", 1}, {"data", rows}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `bound` changes its argument in place, so it gets a copy and c.body stays as the
        // reference.
        QJsonValue body = c.body;
        const ApiEnvelope::Trimmed trimmed = ApiEnvelope::bound(body, 2, 10);
        // Five rows with a limit of two leave three dropped.
        EXPECT_EQ(trimmed.rowsDropped, 3);
        // Labels are counted in the kept rows alone: 2 rows with 4 labels make 8, not the 20 of
        // all five rows.
        EXPECT_EQ(trimmed.labelsShortened, 2 * 4);
        const QJsonArray kept = ApiEnvelope::rows(body);
        ASSERT_EQ(kept.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QJsonObject r = kept.at(i).toObject();
            EXPECT_EQ(r.value("id").toInt(), i);
            EXPECT_EQ(r.value("name").toString(), cut);
            EXPECT_EQ(r.value("sender").toObject().value("first_name").toString(), cut);
            EXPECT_EQ(r.value("sender").toObject().value("email").toString(), cut);
            EXPECT_EQ(r.value("reply_to").toObject().value("title").toString(), cut);
            // Bodies are stored and edited as they came.
            EXPECT_EQ(r.value("message").toString(), longText);
            EXPECT_EQ(r.value("description").toString(), longText);
            EXPECT_EQ(r.value("tags").toArray().at(0).toString(), longText);
            EXPECT_EQ(r.value("reply_to").toObject().value("message").toString(), longText);
        }
        // What is not a row stays.
        EXPECT_EQ(ApiEnvelope::meta(body), ApiEnvelope::meta(c.body));
    }

    // A page within its bounds, and replies that are no list, come back as they were.
    for (QJsonValue body :
         {QJsonValue(QJsonArray{1, 2}), QJsonValue(QJsonObject{{"name", longText}}),
          QJsonValue(QJsonObject{{"data", QJsonObject{{"name", longText}}}})}) {
        // Two of these bodies hold a 12-character name, over the limit of 10, yet stay whole
        // because they carry no rows.
        const QJsonValue before = body;
        EXPECT_FALSE(ApiEnvelope::bound(body, 2, 10).any());
        EXPECT_EQ(body, before);
    }
    // A cut never splits a character made of two UTF-16 units.
    QJsonValue emoji = QJsonArray{QJsonObject{{"name", QString(9, 'a') + QString::fromUtf8("😀")}}};
    // Nine letters and a surrogate pair make 11 units. A cut at 10 would keep half the pair, so
    // the text ends at 9.
    ApiEnvelope::bound(emoji, 2, 10);
    EXPECT_EQ(ApiEnvelope::rows(emoji).at(0).toObject().value("name").toString(), QString(9, 'a'));
}
