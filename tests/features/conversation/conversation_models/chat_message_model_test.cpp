/*
 * Checks how server messages are turned into ChatMessageModel, from single objects, socket frames
 * and batches, and how the result is copied, compared and written back. Most tests are tables of
 * short JSON texts with one expected field, so a failing case prints its own input. The fixture
 * class replaces the global time source, because a message without a creation time takes the
 * current one. Readings differ by path: system events, ordinary messages and batch rows each have
 * their own rules for the same keys.
 */
#include "core/types/json_fields.h"
#include "features/conversation/data/models/chat_message_model.h"
#include "features/conversation/data/models/parse_message_model_batch.h"
#include "features/conversation/domain/entities/link_preview.h"
#include "json_fixture.h"

#include "framework/async/virtual_time_source.h"
#include "test_env_path.h"
#include "utils/format/date_time_context.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// A parse error is recorded as a test failure with the text, but the function still returns, then
// with an empty object.
QJsonObject messageJson(const char* text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return document.object();
}

QJsonObject messageFixture(const char* name) {
    return jsonFixture(testEnvPath("CONVERSATION_MODELS_FIXTURES_DIR"), QLatin1String(name))
        .toObject();
}

class ChatMessageModelTest : public ::testing::Test {
protected:
    // The time source is global while clock_ belongs to the test object, so TearDown must take it
    // out again or later code would hold a dangling pointer.
    void SetUp() override { DateTimeContext::setTimeSource(&clock_); }
    void TearDown() override { DateTimeContext::setTimeSource(nullptr); }

    // Must be declared before clock_: members are initialised in this order, and clock_ is built
    // from now_.
    const QDateTime now_{QDate(2024, 6, 1), QTime(12, 0), QTimeZone::utc()};
    VirtualTimeSource clock_{now_};
};

// Turns a failed batch into text that can be checked after waiting; an empty string means that
// nothing was thrown. The rows are taken by value so that the coroutine owns them across
// suspension.
QCoro::Task<QString> batchFailureText(QJsonArray rows) {
    try {
        QCoro::Task<QList<ChatMessageModel>> task = parseMessageModelBatch(std::move(rows));
        co_await std::move(task);
    } catch (const std::exception& error) {
        co_return QString::fromUtf8(error.what());
    }
    co_return QString();
}

} // namespace

TEST_F(ChatMessageModelTest, MissingAndNullKeysTakeTheirDefaults) {
    // Three shapes are covered: a bare message, a message wrapped in "data" with its keys null,
    // and a null "data", where the outer object is read instead. The third also shows that
    // reply_to, seen, mentions, reacts and seen_user_ids of the wrong kind count as missing.
    for (const char* text :
         {R"({"id":"m"})",
          R"({"data":{"id":"m","message":null,"sender":null,"is_pinned":null,"seen_count":null,
              "attachments":null,"created_at":null,"metadata":null,"auto_delete_seconds":null}})",
          R"({"data":null,"id":"m","reply_to":"m0","seen":"x","mentions":{},"reacts":"x",
              "seen_user_ids":"x"})"}) {
        const ChatMessageModel m = ChatMessageModel::fromJson(messageJson(text));
        EXPECT_EQ(m.id, QStringLiteral("m")) << text;
        EXPECT_TRUE(m.content.isEmpty()) << text;
        EXPECT_TRUE(m.senderName.isEmpty()) << text;
        EXPECT_EQ(m.messageType, MessageType::text) << text;
        EXPECT_EQ(m.status, MessageStatus::delivered) << text;
        // An exact comparison is possible only because the clock is virtual and stands at now_.
        EXPECT_EQ(m.timestamp, now_) << text;
        EXPECT_EQ(m.createdAt, now_) << text;
        EXPECT_FALSE(m.isMe || m.isPinned || m.wasEdited || m.seeMore) << text;
        EXPECT_EQ(m.replyTo, nullptr) << text;
        EXPECT_TRUE(m.seenBy.isEmpty() && m.seenUserIds.isEmpty() && m.reactions.isEmpty() &&
                    m.mentions.isEmpty() && m.attachments.isEmpty())
            << text;
        EXPECT_EQ(m.seenCount, 0) << text;
        // Absent metadata stays distinct from an empty object, and an absent timer from one of 0
        // seconds.
        EXPECT_EQ(m.metadata, std::nullopt) << text;
        EXPECT_EQ(m.autoDeleteSeconds, std::nullopt) << text;
    }
}

TEST_F(ChatMessageModelTest, AValueOfTheWrongKindFailsTheRead) {
    // These keys are strict where the reader lists above are lenient. A count must be a whole
    // number, so 1.5 fails like "3", a flag must be a real boolean, so 1 fails, and a date must be
    // text that parses. One bad attachment or one unreadable seen_at fails the whole message. The
    // id is the only key here that must be present.
    for (const char* text : {
             R"({"message":"no id"})",
             R"({"id":null})",
             R"({"id":12})",
             R"({"data":"m1"})",
             R"({"id":"m","created_at":"yesterday"})",
             R"({"id":"m","created_at":1714550000})",
             R"({"id":"m","seen":[{"user_id":"u","seen_at":"later"}]})",
             R"({"id":"m","seen_count":"3"})",
             R"({"id":"m","seen_count":1.5})",
             R"({"id":"m","is_pinned":1})",
             R"({"id":"m","attachments":{"id":"a"}})",
             R"({"id":"m","attachments":["a"]})",
             R"({"id":"m","attachments":[{"id":5}]})",
             R"({"id":"m","metadata":"x"})",
             R"({"id":"m","message":5})",
             R"({"id":"m","auto_delete_seconds":"10"})",
             R"({"id":"m","message_type":3})",
         }) {
        EXPECT_THROW(ChatMessageModel::fromJson(messageJson(text)), JsonShapeError) << text;
    }
}

TEST_F(ChatMessageModelTest, AFullMessageKeepsItsJsonAndReadsEveryPart) {
    const QJsonObject outer = messageFixture("message_full.json");
    const ChatMessageModel m = ChatMessageModel::fromJson(outer);
    // The kept JSON is the inner message without its "data" envelope.
    EXPECT_EQ(m.rawJson, outer.value("data").toObject());
    EXPECT_TRUE(m.isMe);
    EXPECT_EQ(m.status, MessageStatus::read);
    EXPECT_EQ(m.timestamp, QDateTime(QDate(2024, 5, 1), QTime(8, 30), QTimeZone::utc()));
    // Repeated user tokens count once; keyword tokens never.
    EXPECT_EQ(m.bodyMentionIds, (QStringList{"u2", "u3"}));
    ASSERT_EQ(m.seenBy.size(), 2);
    EXPECT_EQ(m.seenBy[1].profile, QStringLiteral("p3"));
    EXPECT_EQ(m.seenUserIds, (QStringList{"u2", "u3"}));
    EXPECT_EQ(m.unseenUserIds, (QStringList{"u4"}));
    // The entry exists but has no time, as this member has not read the message.
    EXPECT_EQ(m.unseenBy[0].seenTime, std::nullopt);
    EXPECT_EQ(m.seenCount, 2);
    EXPECT_EQ(m.unseenCount, 1);
    ASSERT_EQ(m.reactions.size(), 1);
    EXPECT_EQ(m.reactions[0].id, QStringLiteral("7"));
    EXPECT_EQ(m.reactions[0].name, QStringLiteral("Bo"));
    EXPECT_EQ(m.reactsCount, 1);
    ASSERT_EQ(m.mentions.size(), 1);
    EXPECT_EQ(m.mentions[0].userId, QStringLiteral("2"));
    // Fatal, because the next two lines dereference the pointer.
    ASSERT_NE(m.replyTo, nullptr);
    EXPECT_EQ(m.replyTo->content, QStringLiteral("earlier"));
    // The quoted message is read as a server message too, not reduced to a plain entity.
    EXPECT_TRUE(m.replyTo->isModel());
    EXPECT_EQ(m.commentsCount, 4);
    EXPECT_EQ(m.autoDeleteSeconds, 3600);
    EXPECT_TRUE(m.wasForwarded && m.wasEdited && m.isPinned);
    EXPECT_EQ(m.metadata->value("pinned_by").toString(), QStringLiteral("u1"));
}

TEST_F(ChatMessageModelTest, TheFirstAttachmentDecidesTheTypeElseTheNameWithoutCase) {
    // The first attachment overrides message_type: video followed by image gives file, although
    // the name says image. An unknown kind gives text and does not fall back to the name. Without
    // attachments the name decides, so "AUDIO" is audio and "sticker" is text.
    const struct {
        const char* json;
        MessageType type;
    } cases[] = {
        {R"({"id":"m","message_type":"image","attachments":[{"data_type":"video"},{"data_type":"image"}]})",
         MessageType::file},
        {R"({"id":"m","message_type":"image","attachments":[{"data_type":"sticker"}]})",
         MessageType::text},
        {R"({"id":"m","message_type":"text","attachments":[{"type":"audio"}]})",
         MessageType::audio},
        {R"({"id":"m","message_type":"AUDIO"})", MessageType::audio},
        {R"({"id":"m","message_type":"sticker"})", MessageType::text},
        // Not the system path: only the exact lower-case text is.
        {R"({"id":"m","message_type":"SYSTEM","system_message_type":"member_joined","is_pinned":true})",
         MessageType::system},
    };
    for (const auto& c : cases) {
        const ChatMessageModel m = ChatMessageModel::fromJson(messageJson(c.json));
        EXPECT_EQ(m.messageType, c.type) << c.json;
    }
    // Index 5 is the "SYSTEM" row, so entries added before it shift this lookup. The row gets the
    // system type but is read as an ordinary message, which is why its pin survives and no event
    // type is set.
    const ChatMessageModel upper = ChatMessageModel::fromJson(messageJson(cases[5].json));
    EXPECT_TRUE(upper.isPinned);
    EXPECT_EQ(upper.systemEventType, std::nullopt);
    // The ordinary path insists on an id; the lower-case system path accepts a message without
    // one.
    EXPECT_THROW(ChatMessageModel::fromJson(messageJson(R"({"message_type":"SYSTEM"})")),
                 JsonShapeError);
}

TEST_F(ChatMessageModelTest, AnExplicitSeenCountDecidesTheStatusBeforeTheReaderIds) {
    // A seen_count that is present wins, even at 0: with reader u2 listed, an own message is still
    // sent and a received one delivered. Without the count the ids decide, and empty ones are
    // ignored, so ["u2",""] is read and [""] is sent. Entries in seen_preview count as readers as
    // well.
    const struct {
        const char* json;
        MessageStatus status;
    } cases[] = {
        {R"({"id":"m","type":"send","seen_count":0,"seen_user_ids":["u2"]})", MessageStatus::sent},
        {R"({"id":"m","type":"receive","seen_count":0,"seen_user_ids":["u2"]})",
         MessageStatus::delivered},
        {R"({"id":"m","type":"send","seen_user_ids":["u2",""]})", MessageStatus::read},
        {R"({"id":"m","type":"send","seen_user_ids":[""]})", MessageStatus::sent},
        {R"({"id":"m","seen_count":2})", MessageStatus::read},
        {R"({"id":"m","seen_preview":[{"user_id":"u5"}]})", MessageStatus::read},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChatMessageModel::fromJson(messageJson(c.json)).status, c.status) << c.json;
    }
}

TEST_F(ChatMessageModelTest, ReactionsComeFromReactIdsOnlyWhenEveryEntryIsAReaction) {
    // react_ids is used only when it is a non-empty array of valid reactions. A plain "a" or a
    // numeric user_id in one entry rejects the whole list, and reacts takes over. An empty reacts,
    // in contrast, is final: the last case gives no reactions, although reacts_preview has one.
    const struct {
        const char* json;
        QStringList userIds;
    } cases[] = {
        {R"({"id":"m","react_ids":[{"user_id":"a","type":"x"}],"reacts":[{"user_id":"b"}]})",
         {"a"}},
        {R"({"id":"m","react_ids":["a"],"reacts":[{"user_id":"b"}]})", {"b"}},
        {R"({"id":"m","react_ids":[{"user_id":"a"},{"user_id":1}],"reacts":[{"user_id":"b"}]})",
         {"b"}},
        {R"({"id":"m","react_ids":[],"reacts":[{"user_id":"b"}]})", {"b"}},
        {R"({"id":"m","react_ids":"a","reacts_preview":[{"user_id":"c"}]})", {"c"}},
        {R"({"id":"m","reacts":[],"reacts_preview":[{"user_id":"c"}]})", {}},
    };
    for (const auto& c : cases) {
        const ChatMessageModel m = ChatMessageModel::fromJson(messageJson(c.json));
        QStringList ids;
        for (const MessageReaction& reaction : m.reactions) {
            ids.append(reaction.userId);
        }
        EXPECT_EQ(ids, c.userIds) << c.json;
        // None of the cases carries a count, so the number has to follow from the list that was
        // chosen.
        EXPECT_EQ(m.reactsCount, c.userIds.size()) << c.json;
    }
}

TEST_F(ChatMessageModelTest, SystemEventsBuildTheirText) {
    // An empty target name reads like a missing target, so both give "a member" or "a bot". The
    // last event has no sentence of its own and shows its name with spaces in place of the
    // underscores.
    const struct {
        const char* event;
        const char* target;
        const char* text;
    } cases[] = {
        {"member_joined", nullptr, "Aye joined the group"},
        {"member_invited", "Bo", "Aye invited Bo to the group"},
        {"member_invited", "", "Aye invited a member to the group"},
        {"member_invited", nullptr, "Aye invited a member to the group"},
        {"conversation_created", nullptr, "Aye created the conversation"},
        {"external_user_joined", nullptr, "Aye joined the conversation from an external source"},
        {"video_call", nullptr, "Video call"},
        {"voice_call", nullptr, "Voice call"},
        {"missed_call", nullptr, "Missed call"},
        {"missed_video_call", nullptr, "Missed video call"},
        {"bot_added", "Helper", "Aye added Helper"},
        {"bot_added", nullptr, "Aye added a bot"},
        {"group_photo_changed", nullptr, "group photo changed"},
    };
    for (const auto& c : cases) {
        // The type, pin, attachment and message text are there to be ignored. Had the ordinary
        // path been taken, they would show up as isMe, isPinned, an attachment and the content
        // "ignored".
        QJsonObject json{{"message_type", "system"},
                         {"system_message_type", c.event},
                         {"sender", "Aye"},
                         {"type", "send"},
                         {"is_pinned", true},
                         {"attachments", QJsonArray{QJsonObject{{"data_type", "image"}}}},
                         {"message", "ignored"}};
        // A null target leaves the key out, while an empty one adds an object with an empty name;
        // these are the two ways a name can be missing.
        if (c.target) {
            json.insert("target", QJsonObject{{"id", "t1"}, {"name", c.target}});
        }
        const ChatMessageModel m = ChatMessageModel::fromJson(json);
        EXPECT_EQ(m.content, QLatin1String(c.text)) << c.event;
        EXPECT_EQ(m.messageType, MessageType::system);
        // No id was given, and for a system event that is no error.
        EXPECT_TRUE(m.id.isEmpty());
        EXPECT_EQ(m.systemEventType, QLatin1String(c.event));
        EXPECT_FALSE(m.isMe);
        EXPECT_FALSE(m.isPinned);
        EXPECT_TRUE(m.attachments.isEmpty());
        EXPECT_EQ(m.status, MessageStatus::sent);
    }
}

TEST_F(ChatMessageModelTest, CallDurationsParseOnlyForCallEvents) {
    // The length may arrive as the text "95" or the number 120. Text that is no number, or null,
    // gives no duration instead of an exception. A missed call has none even when the value would
    // parse.
    const struct {
        const char* event;
        QJsonValue value;
        std::optional<int> seconds;
    } cases[] = {
        {"voice_call", QJsonValue("95"), 95},  {"video_call", QJsonValue(120), 120},
        {"voice_call", QJsonValue("abc"), {}}, {"voice_call", QJsonValue(), {}},
        {"missed_call", QJsonValue("95"), {}},
    };
    for (const auto& c : cases) {
        const QJsonObject json{
            {"message_type", "system"}, {"system_message_type", c.event}, {"value", c.value}};
        EXPECT_EQ(ChatMessageModel::fromJson(json).callDurationSeconds, c.seconds) << c.event;
    }
}

TEST_F(ChatMessageModelTest, OnlyAPlainTextFrameWithAnExplicitlyEmptyReplyIsShownWithoutDetail) {
    // Detail can be skipped only if nothing might be missing: message_type is exactly "text",
    // reply_to_id is present and null, and see_more, has_attachments and auto_delete_seconds are
    // absent, false or null. A missing reply_to_id is not the same as a null one, since it leaves
    // open whether there is a reply, and an empty string does not count as null either.
    const struct {
        const char* json;
        bool needsDetail;
    } cases[] = {
        {R"({"id":"m","message_type":"text","reply_to_id":null})", false},
        {R"({"data":{"id":"m","message_type":"text","reply_to_id":null,"see_more":false,
             "has_attachments":false,"auto_delete_seconds":null}})",
         false},
        {R"({"id":"m","message_type":"text"})", true},
        {R"({"id":"m","message_type":"text","reply_to_id":"m0"})", true},
        {R"({"id":"m","message_type":"text","reply_to_id":""})", true},
        {R"({"id":"m","message_type":"text","reply_to_id":null,"see_more":true})", true},
        {R"({"id":"m","message_type":"text","reply_to_id":null,"has_attachments":true})", true},
        {R"({"id":"m","message_type":"text","reply_to_id":null,"auto_delete_seconds":30})", true},
        {R"({"id":"m","reply_to_id":null})", true},
        {R"({"id":"m","message_type":"Text","reply_to_id":null})", true},
        {R"({"id":"m","message_type":"image","reply_to_id":null})", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChatMessageModel::parseSocketNewMessage(messageJson(c.json)).needsDetail,
                  c.needsDetail)
            << c.json;
    }
    // Only a null or absent "data" falls back to the outer object; an array there is an error.
    EXPECT_THROW(ChatMessageModel::parseSocketNewMessage(messageJson(R"({"data":[1]})")),
                 JsonShapeError);
}

TEST_F(ChatMessageModelTest, ASocketFrameGetsAnUpdateTimeForTheCacheCursor) {
    const SocketNewMessage parsed =
        ChatMessageModel::parseSocketNewMessage(messageFixture("socket_frame_plain_text.json"));
    EXPECT_FALSE(parsed.needsDetail);
    // The update time is looked up in rawJson because the kept JSON, not a field of the model, has
    // to carry it.
    EXPECT_EQ(parsed.message.rawJson.value("updated_at").toString(),
              QStringLiteral("2024-05-01T08:30:00Z"));
    EXPECT_EQ(parsed.message.content, QStringLiteral("hello"));

    // A frame that brings its own update time keeps it: 2 May stays, although the message was
    // created on 1 May.
    const SocketNewMessage kept = ChatMessageModel::parseSocketNewMessage(messageJson(
        R"({"id":"m","created_at":"2024-05-01T08:30:00Z","updated_at":"2024-05-02T00:00:00Z"})"));
    EXPECT_EQ(kept.message.rawJson.value("updated_at").toString(),
              QStringLiteral("2024-05-02T00:00:00Z"));
}

TEST_F(ChatMessageModelTest, CopyWithKeepsTheServerJsonAndTheClassDecidesEquality) {
    const ChatMessageModel model = ChatMessageModel::fromJson(messageFixture("message_full.json"));
    ChatMessageChanges changes;
    changes.status = MessageStatus::failed;
    // An empty value in the changes means "leave as it is", so the copy keeps the old avatar.
    // Clearing a field cannot be expressed this way.
    changes.senderAvatar = std::nullopt;
    const ChatMessageModel copy = model.copyWith(changes);
    EXPECT_EQ(copy.status, MessageStatus::failed);
    EXPECT_EQ(copy.senderAvatar, model.senderAvatar);
    // The copy still holds the server's JSON, which therefore does not show the changed status.
    EXPECT_EQ(copy.rawJson, model.rawJson);
    EXPECT_NE(copy, model);
    // With no changes set, the copy equals its source.
    EXPECT_EQ(model.copyWith({}), model);

    // rawJson takes no part; the class does.
    ChatMessageModel otherJson = model;
    // Two models with the same fields are equal whatever JSON they came from, so equality cannot
    // be used to detect a change in rawJson.
    otherJson.rawJson = QJsonObject{{"id", "other"}};
    EXPECT_EQ(otherJson, model);
    ChatMessage optimistic;
    optimistic.id = QStringLiteral("temp_1");
    ChatMessageModel sameFields;
    sameFields.id = QStringLiteral("temp_1");
    // Both objects have the same id and defaults, yet they differ because one is a plain entity
    // and the other a model. The cast makes this a comparison through the base type, where the
    // distinction must still hold.
    EXPECT_NE(optimistic, static_cast<const ChatMessage&>(sameFields));
    // Copying does not promote an entity to a server message.
    EXPECT_FALSE(optimistic.copyWith({}).isModel());
    // A server message handed on as an entity is still a server message.
    const ChatMessage handedOn = model;
    // Initialising a ChatMessage from a model slices off the derived part. The two still compare
    // equal, so the mark that tells a model from an entity has to live in the base.
    EXPECT_EQ(handedOn, model);
}

TEST_F(ChatMessageModelTest, ToJsonWritesItsOwnFormWithoutReadersOrReply) {
    const ChatMessageModel model = ChatMessageModel::fromJson(messageFixture("message_full.json"));
    const QJsonObject json = model.toJson();
    EXPECT_EQ(json.value("type").toString(), QStringLiteral("send"));
    EXPECT_EQ(json.value("message_type").toString(), QStringLiteral("text"));
    // Times are written with milliseconds even when these are zero, unlike the "08:30:00Z" form
    // used in the socket frames.
    EXPECT_EQ(json.value("created_at").toString(), QStringLiteral("2024-05-01T08:30:00.000Z"));
    // Readers are written as ids only; the detailed list under "seen" is left out.
    EXPECT_EQ(json.value("seen_user_ids").toArray().size(), 2);
    EXPECT_EQ(json.value("auto_delete_seconds").toInt(), 3600);
    // The output is not a full copy of the server's message: reading it back would lose the reply,
    // reactions and mentions. rawJson is what keeps those.
    for (const char* key : {"seen", "reply_to", "reacts", "mentions", "is_forwarded"}) {
        EXPECT_FALSE(json.contains(QLatin1String(key))) << key;
    }
}

TEST_F(ChatMessageModelTest, ABatchReadsEachRowAsTheMessageAndFailsOnANonObjectRow) {
    // Batch rows are not unwrapped. "data" is here a field of the message and stays in rawJson,
    // whereas fromJson treats the key as an envelope and throws when it holds text.
    const QJsonArray rows{QJsonObject{{"id", "a"}, {"data", "own payload"}},
                          QJsonObject{{"id", "b"}, {"message", "x"}}};
    QCoro::Task<QList<ChatMessageModel>> task = parseMessageModelBatch(rows);
    const QList<ChatMessageModel> models = QCoro::waitFor(task);
    // Fatal, as both entries are read by index; the models come in the order of the rows.
    ASSERT_EQ(models.size(), 2);
    EXPECT_EQ(models[0].id, QStringLiteral("a"));
    EXPECT_EQ(models[0].rawJson.value("data").toString(), QStringLiteral("own payload"));
    EXPECT_EQ(models[1].content, QStringLiteral("x"));

    // One row that is not an object fails the whole batch; the good row before it is not returned
    // on its own.
    QCoro::Task<QString> failed = batchFailureText(QJsonArray{QJsonObject{{"id", "a"}}, 5});
    EXPECT_FALSE(QCoro::waitFor(failed).isEmpty());
    // An object with a bad field, here a numeric id, fails the batch in the same way.
    QCoro::Task<QString> badRow = batchFailureText(QJsonArray{QJsonObject{{"id", 1}}});
    EXPECT_FALSE(QCoro::waitFor(badRow).isEmpty());

    // No rows is a valid batch and gives an empty list.
    QCoro::Task<QList<ChatMessageModel>> empty = parseMessageModelBatch(QJsonArray());
    EXPECT_TRUE(QCoro::waitFor(empty).isEmpty());
}

TEST(LinkPreviewContent, OnlyTitleDescriptionOrPictureCount) {
    // The address, a text of two spaces and "Site" are not enough for a preview worth showing.
    // Adding the picture address alone changes the answer.
    LinkPreview preview{QStringLiteral("https://a"), std::nullopt, QStringLiteral("  "),
                        std::nullopt, QStringLiteral("Site")};
    EXPECT_FALSE(preview.hasContent());
    preview.imageUrl = QStringLiteral("https://a/p.png");
    EXPECT_TRUE(preview.hasContent());
}
