/*
 * Feeds literal JSON, timestamps and ids to the Ask feature's record code and compares the
 * results, with no backend involved. Message bodies go through ChatMessageModel::fromJson and
 * stream events through AskSseParser::parseEvent, which may also return nothing or throw
 * JsonShapeError. Each test builds its own values, so they share no state and can run in any
 * order.
 */
#include "core/types/json_fields.h"
#include "features/ask/data/datasources/ask_sse_parser.h"
#include "features/ask/data/models/chat_message_model.h"
#include "features/ask/domain/entities/typing_indicator.h"
#include "features/ask/presentation/providers/message_state.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <algorithm>

using ask::AskSseParser;
using ask::AskStreamEventKind;
using ask::ChatMessage;
using ask::ChatMessageModel;

namespace {

// Text that fails to parse gives an empty object and no error, so literals must be valid JSON: a
// typo in the rejected list below would still throw, but for its missing id.
QJsonObject askRecordJson(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

TEST(AskRecordsTest, MessagesAreReadWithTheirKeyFallbacks) {
    struct Case {
        const char* name;
        const char* json;
        QString id;
        QString senderId;
        QString senderName;
        QString content;
        MessageType type;
        MessageStatus status;
        bool isMe;
    };
    // The status follows type and not isMe: the last row is the user's own by is_me, yet its type
    // is receive and it stays delivered. A type of send gives sent, or read once seen has an
    // entry. The text may come from message, content or text, and message_type is also matched in
    // capitals.
    const Case cases[] = {
        {"wrapped in data, sender_id a number",
         R"({"data":{"id":"a1","sender_id":7,"sender_name":"Aye","message":"hi",
             "created_at":"2024-03-01T09:00:00Z"}})",
         "a1", "7", "Aye", "hi", MessageType::text, MessageStatus::delivered, false},
        {"type send without message_type is the user's own text",
         R"({"id":"a2","type":"send","content":"q","timestamp":"2024-03-01T09:00:00Z"})", "a2", "",
         "", "q", MessageType::text, MessageStatus::sent, true},
        {"own and seen is read",
         R"({"id":"a3","type":"send","text":"q","seen":["x"],"created_at":"2024-03-01T09:00:00Z"})",
         "a3", "", "", "q", MessageType::text, MessageStatus::read, true},
        {"sender is the id beside a sender_name (the written form)",
         R"({"id":"a4","sender":"u1","sender_name":"Aye","message_type":"IMAGE",
             "created_at":"2024-03-01T09:00:00Z"})",
         "a4", "u1", "Aye", "", MessageType::image, MessageStatus::delivered, false},
        {"a textual sender alone is the name",
         R"({"id":"a5","sender":"Velmora AI","type":"receive","is_me":true,
             "created_at":"2024-03-01T09:00:00Z"})",
         "a5", "", "Velmora AI", "", MessageType::text, MessageStatus::delivered, true},
    };
    for (const Case& c : cases) {
        const ChatMessageModel m = ChatMessageModel::fromJson(askRecordJson(c.json));
        EXPECT_EQ(m.id, c.id) << c.name;
        EXPECT_EQ(m.senderId, c.senderId) << c.name;
        EXPECT_EQ(m.senderName, c.senderName) << c.name;
        EXPECT_EQ(m.content, c.content) << c.name;
        EXPECT_EQ(m.type, c.type) << c.name;
        EXPECT_EQ(m.status, c.status) << c.name;
        EXPECT_EQ(m.isMe, c.isMe) << c.name;
        // The assertion guards the dereference below. In the first row the id sits inside data, so
        // finding a1 at the top of the source shows that the unwrapped object is kept.
        ASSERT_TRUE(m.sourceJson) << c.name;
        EXPECT_EQ(m.sourceJson->value("id").toString(), c.id) << c.name;
    }

    // Id and time are required, and a wrongly typed value is an error, not an absent one. A number
    // is accepted for sender_id, as with 7 above, but not for id or message.
    const char* broken[] = {
        R"({"message":"no id","created_at":"2024-03-01T09:00:00Z"})",
        R"({"id":"b1","message":"no time"})",
        R"({"id":"b2","created_at":"yesterday"})",
        R"({"id":7,"created_at":"2024-03-01T09:00:00Z"})",
        R"({"data":[1],"id":"b3"})",
        R"({"id":"b4","message":5,"created_at":"2024-03-01T09:00:00Z"})",
    };
    for (const char* json : broken) {
        EXPECT_THROW(ChatMessageModel::fromJson(askRecordJson(json)), JsonShapeError) << json;
    }
}

TEST(AskRecordsTest, WrittenMessagesReadBackAndFullBodiesReplaceTheSourceText) {
    ChatMessageModel m = ChatMessageModel::fromJson(askRecordJson(
        R"({"id":"w1","sender_id":"u1","sender_name":"Aye","message":"short…","see_more":true,
            "type":"send","seen":["x"],"metadata":{"k":1},"created_at":"2024-03-01T09:00:00Z",
            "attachments":[{"id":"f1","file_url":"a.png","data_type":"image"}]})"));
    const ChatMessageModel back = ChatMessageModel::fromJson(m.toJson());
    // Attachments and see_more are not written; everything else reads back the same.
    EXPECT_EQ(back, m.copyWith({.attachments = QList<Attachment>(), .seeMore = false}));

    // The new text has to reach both the field and the stored source, while metadata survives.
    // toBool() is false for an absent key too, so see_more may be removed or set to false.
    const ChatMessageModel full = m.withFullBody("the whole answer");
    EXPECT_EQ(full.content, "the whole answer");
    EXPECT_FALSE(full.seeMore);
    EXPECT_EQ(full.sourceJson->value("message").toString(), "the whole answer");
    EXPECT_FALSE(full.sourceJson->value("see_more").toBool());
    EXPECT_EQ(full.sourceJson->value("metadata"), m.sourceJson->value("metadata"));

    // The source takes no part in equality; a plain message's copy never gains one.
    ChatMessage plain = m;
    plain.sourceJson.reset();
    EXPECT_EQ(plain, m);
    // Without a source, copyWith ignores both a supplied source and a changed isMe, so isMe
    // remains true as read from type send. The same change on m, which has its source, takes
    // effect.
    EXPECT_FALSE(plain.copyWith({.isMe = false, .sourceJson = QJsonObject()}).isModel());
    EXPECT_TRUE(plain.copyWith({.isMe = false}).isMe);
    EXPECT_FALSE(m.copyWith({.isMe = false}).isMe);
}

TEST(AskRecordsTest, StreamEventsBecomeChunks) {
    struct Case {
        const char* name;
        std::optional<QString> event;
        const char* data;
        // An empty kind means parseEvent must return no chunk, and check is then not called. A row
        // that expects a kind has to supply a check, because calling an empty std::function
        // throws.
        std::optional<AskStreamEventKind> kind;
        std::function<void(const ask::AskStreamChunk&)> check;
    };
    const Case cases[] = {
        {"delta with only content", "delta", R"({"content":"piece"})", AskStreamEventKind::delta,
         [](const auto& c) { EXPECT_EQ(c.text, "piece"); }},
        {"delta of an empty object", "delta", "{}", AskStreamEventKind::delta,
         [](const auto& c) { EXPECT_EQ(c.text, ""); }},
        {"progress with a real step and a textual total", "progress",
         R"({"step":2.7,"total":"5","message":"searching_memory"})", AskStreamEventKind::progress,
         [](const auto& c) {
             // The real number is cut, not rounded, so 2.7 becomes 2. The text "5" is not
             // converted, which leaves total empty.
             EXPECT_EQ(c.step, 2);
             EXPECT_EQ(c.total, std::nullopt);
             EXPECT_EQ(c.progressMessage, "searching_memory");
         }},
        {"bare done", "done", "{}", AskStreamEventKind::done,
         [](const auto& c) { EXPECT_FALSE(c.message); }},
        {"done with an unreadable time", "done",
         R"({"message":{"id":"a9","content":"answer","created_at":"soon"}})",
         AskStreamEventKind::done,
         [](const auto& c) {
             EXPECT_EQ(c.messageId, "a9");
             EXPECT_EQ(c.content, "answer");
             // An unreadable time costs only createdAt here, and a message is still produced.
             // ChatMessageModel::fromJson, by contrast, throws when created_at is yesterday.
             EXPECT_FALSE(c.createdAt);
             ASSERT_TRUE(c.message);
         }},
        {"meta from the session and the question", "meta",
         R"({"session":{"id":"c1"},"user_message":{"id":"q1"}})", AskStreamEventKind::meta,
         [](const auto& c) {
             EXPECT_EQ(c.conversationId, "c1");
             EXPECT_EQ(c.questionMessageId, "q1");
         }},
        {"meta from the flat keys", "meta",
         R"({"conversation_id":"c2","question_message_id":"q2"})", AskStreamEventKind::meta,
         [](const auto& c) {
             EXPECT_EQ(c.conversationId, "c2");
             EXPECT_EQ(c.questionMessageId, "q2");
         }},
        {"error without a text", "error", R"({"message":3})", AskStreamEventKind::error,
         [](const auto& c) { EXPECT_FALSE(c.errorMessage); }},
        {"no event name", std::nullopt, R"({"text":"x"})", std::nullopt, {}},
        {"unknown event", "ping", R"({"text":"x"})", std::nullopt, {}},
        {"not an object", "delta", "[1]", std::nullopt, {}},
        {"not JSON", "delta", "piece", std::nullopt, {}},
        {"empty data", "delta", "  ", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const std::optional<ask::AskStreamChunk> chunk = AskSseParser::parseEvent(c.event, c.data);
        ASSERT_EQ(chunk.has_value(), c.kind.has_value()) << c.name;
        if (chunk) {
            EXPECT_EQ(chunk->kind, *c.kind) << c.name;
            c.check(*chunk);
        }
    }
    // These events are known and their data is an object, but a field has the wrong type, which
    // throws instead of giving no chunk. An error event is more lenient: its message of 3 above
    // merely leaves errorMessage empty.
    for (const char* data : {R"({"text":5})", R"({"message":"flat"})"}) {
        const QString event = QString::fromLatin1(data).contains("text") ? "delta" : "done";
        EXPECT_THROW(AskSseParser::parseEvent(event, data), JsonShapeError) << data;
    }
    EXPECT_THROW(AskSseParser::parseEvent(QStringLiteral("meta"), R"({"session":"s"})"),
                 JsonShapeError);
}

TEST(AskRecordsTest, ThinkingPhrasesFollowTheClockAndProgressIsNotIdentity) {
    const QStringList phrases{"AI is thinking",          "Processing your request",
                              "Analyzing your question", "Generating response",
                              "Let me think about that", "Working on your answer"};
    for (int i = 0; i < 6; ++i) {
        // The start time leaves remainder 4 when divided by 6, so the loop visits phrases 4, 5, 0,
        // 1, 2 and 3, each once. The remainder is the index, so the list's order matters.
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(1'700'000'000'002LL + i, Qt::UTC);
        const ask::TypingIndicator t = ask::TypingIndicator::thinking("s", now);
        EXPECT_EQ(t.message, phrases[int(now.toMSecsSinceEpoch() % 6)]);
        EXPECT_EQ(t.id, "thinking_" + QString::number(now.toMSecsSinceEpoch()));
        const ask::TypingIndicator progressed = t.copyWith(2, t.message, 5);
        // Equality holds although a step was set, so comparing indicators does not reveal
        // progress. An empty argument to copyWith keeps the old value, hence the step stays 2.
        EXPECT_EQ(progressed, t);
        EXPECT_EQ(progressed.copyWith(std::nullopt, "searching_note", std::nullopt).step, 2);
    }
}

TEST(AskRecordsTest, EqualTimesAreOrderedByIdAsText) {
    const QDateTime at = QDateTime(QDate(2024, 3, 1), QTime(9, 0), Qt::UTC);
    QList<ChatMessage> list;
    for (const char* id : {"m9", "m10", "a"}) {
        ChatMessage m;
        m.id = id;
        // As text, a sorts before both other ids, so its later time proves that time is compared
        // first. Between the equal times, m10 precedes m9 because the character 1 sorts before 9.
        m.timestamp = QString(id) == "a" ? at.addSecs(1) : at;
        list.append(m);
    }
    std::sort(list.begin(), list.end(), ask::compareMessagesChronologically);
    QStringList ids;
    for (const ChatMessage& m : list) {
        ids << m.id;
    }
    EXPECT_EQ(ids, (QStringList{"m10", "m9", "a"}));
}
