/*
 * Turns conversation JSON into models and checks every step after that: field defaults, failures,
 * copying, writing back, previews and unread totals. Input is a fixture file or a JSON literal,
 * passes through a fromJson, and is then compared field by field or first turned into an entity
 * with toEntity. Two outcomes are kept apart: a lenient field that can't be read falls back to
 * nullopt or a default, while a typed field of the wrong kind throws JsonShapeError and fails the
 * whole parse. The tests share no state, so they can run in any order.
 */
#include "core/types/json_fields.h"
#include "features/conversation/data/models/conversation_check_response_model.h"
#include "features/conversation/data/models/conversation_model.h"
#include "features/conversation/data/models/conversation_sync_response_model.h"
#include "features/conversation/data/models/forward_target_model.h"
#include "features/conversation/data/models/latest_message_model.h"
#include "features/conversation/domain/entities/conversation_unread_totals.h"
#include "json_fixture.h"
#include "test_env_path.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

QJsonObject conversationFixture(const char* name) {
    return jsonFixture(testEnvPath("CONVERSATION_MODELS_FIXTURES_DIR"), QLatin1String(name))
        .toObject();
}

// Text that isn't a JSON object comes back as an empty object, since Qt reports a bad parse only
// through a null document. A typo in a literal therefore looks like missing keys, and in a table
// of expected throws it could pass for the wrong reason.
QJsonObject conversationJson(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

TEST(ConversationModel, AWrappedMinimalConversationTakesEveryDefault) {
    const QJsonObject outer = conversationFixture("conversation_minimal.json");
    // The outer object goes in whole, because fromJson takes off the "data" wrapper itself.
    const ConversationModel c = ConversationModel::fromJson(outer);
    EXPECT_EQ(c.id, QStringLiteral("c1"));
    EXPECT_EQ(c.slug, QStringLiteral("team-a"));
    EXPECT_TRUE(c.lastMessage.isEmpty());
    EXPECT_EQ(c.lastMessageType, QStringLiteral("text"));
    // The timestamp is text and keeps its +06:30 offset. The same instant written as 02:00 UTC
    // would fail here, whereas updatedAt below is a parsed date and compares by instant.
    EXPECT_EQ(c.timestamp, QStringLiteral("2024-05-01T08:30:00+06:30"));
    EXPECT_EQ(c.unreadCount, 0);
    EXPECT_FALSE(c.isBaseConversation || c.isExternalEnabled || c.isConfidential ||
                 c.isChatRoleParticipant || c.isBanned || c.isArchived);
    EXPECT_EQ(c.participantStatus, std::nullopt);
    // The raw map is the inner object without its wrapper, so later lookups by key need no extra
    // step.
    EXPECT_EQ(c.data, outer.value("data").toObject());
    EXPECT_EQ(c.updatedAt, QDateTime(QDate(2024, 5, 3), QTime(10, 0), QTimeZone::utc()));
    EXPECT_EQ(c.avatarLetter(), QStringLiteral("?"));
}

TEST(ConversationModel, LenientFieldsFallBackAndTheLatestMessageGivesThePreview) {
    const ConversationModel c =
        ConversationModel::fromJson(conversationFixture("conversation_full.json"));
    // "Photo" is the label previewText gives an image message that has no text, so the list
    // preview is taken from the latest message.
    EXPECT_EQ(c.lastMessage, QStringLiteral("Photo"));
    EXPECT_EQ(c.lastMessageType, QStringLiteral("image"));
    EXPECT_EQ(c.timestamp, QStringLiteral("2024-05-02T12:00:00.000Z"));
    EXPECT_EQ(c.collectionId, QStringLiteral("42"));
    EXPECT_EQ(c.archivedBy, std::nullopt);
    EXPECT_EQ(c.confidentialAt, std::nullopt);
    ASSERT_TRUE(c.archivedAt);
    EXPECT_EQ(c.participants.size(), 2);
    EXPECT_EQ(c.participantStatus, ParticipantStatus::pending);
    EXPECT_EQ(c.avatarLetter(), QStringLiteral("Z"));
    // This has to be an ASSERT: the next lines dereference the optional, and an EXPECT would carry
    // on into an empty one.
    ASSERT_TRUE(c.latestMessage);
    EXPECT_EQ(c.latestMessage->updatedAt, c.latestMessage->createdAt);
    // There are three answers, not two: without a current user the result is nullopt, so a caller
    // must not treat "unknown" as "someone else's".
    EXPECT_EQ(c.latestMessageIsMine(QStringLiteral("u7")), true);
    EXPECT_EQ(c.latestMessageIsMine(QStringLiteral("u1")), false);
    EXPECT_EQ(c.latestMessageIsMine(std::nullopt), std::nullopt);
}

TEST(ConversationModel, CollectionIdAndArchivedByRules) {
    // Only a non-empty JSON string counts as a collection id: 7, "" and an object all give
    // nullopt, and none of them fails the parse. An archived_by whose id is 5 instead of text
    // loses the whole user, name included, rather than keeping half of it.
    const struct {
        const char* json;
        std::optional<QString> collection;
        bool archivedBy;
    } cases[] = {
        {R"({"id":"c","slug":"s","collection_id":7})", std::nullopt, false},
        {R"({"id":"c","slug":"s","collection_id":""})", std::nullopt, false},
        {R"({"id":"c","slug":"s","collection_id":"f1"})", QStringLiteral("f1"), false},
        {R"({"id":"c","slug":"s","collection_id":{"name":"x"}})", std::nullopt, false},
        {R"({"id":"c","slug":"s","archived_by":{"id":"u","name":"Aye"}})", std::nullopt, true},
        {R"({"id":"c","slug":"s","archived_by":{"id":5,"name":"Aye"}})", std::nullopt, false},
    };
    for (const auto& c : cases) {
        const ConversationModel m = ConversationModel::fromJson(conversationJson(c.json));
        // Streaming the JSON into the failure message tells which row of the table broke.
        EXPECT_EQ(m.collectionId, c.collection) << c.json;
        EXPECT_EQ(m.archivedBy.has_value(), c.archivedBy) << c.json;
    }
}

TEST(ConversationModel, TypedKeysOfAnotherKindFailTheParse) {
    // Each row breaks one thing. The first two leave out a required key, and the following ones
    // give a key the wrong kind of value or a date that can't be parsed. The last five show that a
    // fault inside latest_message, even one as deep as a reaction's user_id, fails the whole
    // conversation instead of just dropping the message.
    for (const char* text : {
             R"({"slug":"s"})",
             R"({"id":"c"})",
             R"({"id":1,"slug":"s"})",
             R"({"id":"c","slug":"s","name":5})",
             R"({"id":"c","slug":"s","is_archived":"true"})",
             R"({"id":"c","slug":"s","created_at":"soon"})",
             R"({"id":"c","slug":"s","updated_at":"soon"})",
             R"({"id":"c","slug":"s","unseen_messages_count":"2"})",
             R"({"id":"c","slug":"s","latest_message":"hi"})",
             R"({"id":"c","slug":"s","latest_message":{"message":"no id"}})",
             R"({"id":"c","slug":"s","latest_message":{"id":"m","seen":{}}})",
             R"({"id":"c","slug":"s","latest_message":{"id":"m","reacts":[{"user_id":3}]}})",
             R"({"id":"c","slug":"s","latest_message":{"id":"m","see_more":"no"}})",
         }) {
        EXPECT_THROW(ConversationModel::fromJson(conversationJson(text)), JsonShapeError) << text;
    }
    // Lenient dates never fail.
    EXPECT_NO_THROW(ConversationModel::fromJson(
        conversationJson(R"({"id":"c","slug":"s","archived_at":5,"confidential_at":"x"})")));
}

TEST(ConversationModel, CopyWithLeavesTheRawMapAndToJsonDropsTheLatestMessage) {
    const ConversationModel c =
        ConversationModel::fromJson(conversationFixture("conversation_full.json"));
    // A change set carries only what differs. Zero is a real new value here, not "unset", while an
    // empty set must give back an equal model, as checked below.
    ConversationChanges changes;
    changes.unreadCount = 0;
    const ConversationModel copy = c.copyWith(changes);
    EXPECT_EQ(copy.unreadCount, 0);
    // The raw map still says 5 although the copy's count is 0. Code that needs the current count
    // must read the field, never the map.
    EXPECT_EQ(copy.data.value("unseen_messages_count").toInt(), 5);
    EXPECT_NE(copy, c);
    EXPECT_EQ(c.copyWith({}), c);

    const QJsonObject written = c.toJson();
    EXPECT_EQ(written.value("participant_status").toString(), QStringLiteral("pending"));
    EXPECT_EQ(written.value("collection_id").toString(), QStringLiteral("42"));
    // isNull is false for a key that is absent, so this also proves that archived_by is written
    // out as an explicit null.
    EXPECT_TRUE(written.value("archived_by").isNull());
    // Writing and reading back is not a full round trip: the latest message isn't written, and the
    // preview text that came from it is empty afterwards.
    const ConversationModel reread = ConversationModel::fromJson(written);
    EXPECT_EQ(reread.latestMessage, std::nullopt);
    EXPECT_TRUE(reread.lastMessage.isEmpty());
    EXPECT_EQ(reread.participantStatus, ParticipantStatus::pending);
}

TEST(ConversationModel, PreviewTextByMessageType) {
    // The label stands in only when the message has no text. A type without a label, such as
    // video, gives an empty preview rather than an error.
    const struct {
        const char* type;
        const char* preview;
    } cases[] = {{"image", "Photo"}, {"audio", "Audio"}, {"file", "File"}, {"video", ""}};
    for (const auto& c : cases) {
        LatestMessage latest;
        latest.message = QString();
        latest.messageType = QLatin1String(c.type);
        EXPECT_EQ(latest.previewText(), QLatin1String(c.preview)) << c.type;
    }
    // Text wins over the type: an image message with the caption "hi" shows "hi", not "Photo".
    LatestMessage text;
    text.message = QStringLiteral("hi");
    text.messageType = QStringLiteral("image");
    EXPECT_EQ(text.previewText(), QStringLiteral("hi"));
}

TEST(ConversationModel, PendingInvitationsAddNothingToTheUnreadTotal) {
    Conversation pending;
    pending.unreadCount = 5;
    pending.participantStatus = ParticipantStatus::pending;
    // "left" is not a status the parser knows. It reads as nullopt instead of throwing, and such a
    // conversation still counts towards the total.
    Conversation unknownStatus = ConversationModel::fromJson(conversationJson(
        R"({"id":"c","slug":"s","participant_status":"left","unseen_messages_count":3})"));
    EXPECT_EQ(unknownStatus.participantStatus, std::nullopt);
    Conversation active;
    active.unreadCount = 2;
    active.participantStatus = ParticipantStatus::active;
    // The pending 5 is left out and the other two are added: 3 + 2 = 5.
    EXPECT_EQ(ConversationUnreadTotals::unreadTotal({pending, unknownStatus, active}), 5);
}

TEST(ConversationCheck, ResetThenNeedToSyncThenTheNewestChangeDecide) {
    const QDateTime cursor(QDate(2024, 5, 1), QTime(0, 0), QTimeZone::utc());
    // The rows follow the order of the decision. A reset of true wins even over need_to_sync
    // false; next, need_to_sync false wins over a June change that is newer than the May cursor.
    // With neither deciding, the dates are compared: June is after the cursor, April is not.
    // Without a cursor a readable date is enough to mean changes, but "garbage" counts as no date
    // and gives false.
    const struct {
        const char* json;
        std::optional<QDateTime> cursor;
        bool changes;
    } cases[] = {
        {R"({"reset":false,"need_to_sync":false,"latest_updated_at":"2024-06-01T00:00:00Z"})",
         cursor, false},
        {R"({"data":{"latest_updated_at":"2024-06-01T00:00:00Z"}})", cursor, true},
        {R"({"latest_updated_at":"2024-04-01T00:00:00Z"})", cursor, false},
        {R"({"latest_updated_at":"2024-04-01T00:00:00Z"})", std::nullopt, true},
        {R"({"reset":false})", cursor, false},
        {R"({"reset":true,"need_to_sync":false})", cursor, true},
        {R"({"latest_updated_at":"garbage"})", std::nullopt, false},
    };
    for (const auto& c : cases) {
        const ConversationCheckResult result =
            ConversationCheckResponseModel::fromJson(conversationJson(c.json)).toEntity();
        EXPECT_EQ(result.hasChangesSince(c.cursor), c.changes) << c.json;
    }
    // The text is kept as it arrived even when it can't be read as a date. The flags are stricter:
    // a "yes" in place of a boolean throws.
    const ConversationCheckResponseModel raw = ConversationCheckResponseModel::fromJson(
        conversationJson(R"({"latest_updated_at":"garbage"})"));
    EXPECT_EQ(raw.latestUpdatedAtRaw, QStringLiteral("garbage"));
    EXPECT_THROW(ConversationCheckResponseModel::fromJson(conversationJson(R"({"reset":"yes"})")),
                 JsonShapeError);
}

TEST(ConversationSync, PagesSkipNonObjectsAndMayComeWrappedOnce) {
    // An entry that is not an object, here "x", is skipped, so one odd entry doesn't cost the rest
    // of the page.
    const ConversationSyncResult page =
        ConversationSyncResponseModel::fromJson(
            conversationJson(
                R"({"data":[{"id":"c","slug":"s"},"x"],"has_next":true,"next_since":"t","next_since_id":"c"})"))
            .toEntity();
    ASSERT_EQ(page.conversations.size(), 1);
    EXPECT_TRUE(page.hasNext);
    EXPECT_EQ(page.nextSinceId, QStringLiteral("c"));

    // "data" can be the list itself, as above, or an object that holds the list and its flags. In
    // the second form the flags are read from the inner object, and a has_next that is absent
    // reads as false, which ends the paging.
    const ConversationSyncResponseModel wrapped = ConversationSyncResponseModel::fromJson(
        conversationJson(R"({"data":{"data":[],"reset":true}})"));
    EXPECT_TRUE(wrapped.conversations.isEmpty());
    EXPECT_TRUE(wrapped.reset);
    EXPECT_FALSE(wrapped.hasNext);
}

TEST(ForwardTargetModel, ReadsTextsWithEmptyDefaults) {
    // The letter is the first one of the name in upper case, "bo" giving "B". With no name at all
    // it is "?".
    const ForwardTarget target =
        ForwardTargetModel::fromJson(conversationJson(R"({"slug":"s","name":"bo"})")).toEntity();
    EXPECT_EQ(target.avatarLetter(), QStringLiteral("B"));
    EXPECT_EQ(ForwardTargetModel::fromJson(QJsonObject()).toEntity().avatarLetter(),
              QStringLiteral("?"));
    EXPECT_THROW(ForwardTargetModel::fromJson(conversationJson(R"({"slug":1})")), JsonShapeError);
}
