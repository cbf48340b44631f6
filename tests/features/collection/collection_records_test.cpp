/*
 * Feeds literal JSON to the collection models and compares the values they produce, with no
 * network, database or widget involved. Apart from the equality test, the tests turn a text into
 * an object with parsed() and hand it to a fromJson or fromData call. The rules for a single
 * collection come first; the sync page, check answer and detail tests then cover what those
 * replies add around it. Malformed input that throws JsonShapeError is kept apart from malformed
 * input that is tolerated.
 */
#include "core/types/json_fields.h"
#include "features/collection/data/models/collection_model.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Text that is not valid JSON does not fail here: fromJson gives a null document and object() an
// empty object, so a typo in a case shows up as absent fields.
QJsonObject parsed(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The collection object as the replies and socket payloads carry it.
TEST(CollectionRecordsTest, ReadsTheCollectionObjectByItsRules) {
    struct Case {
        const char* name;
        const char* json;
        QString id;
        QString title;
        // An absent count is expected as nullopt, not as 0.
        std::optional<int> count;
        bool passwordProtected;
        std::optional<QString> updatedAtRaw;
    };
    // A numeric id becomes text, so 42 is compared with "42", and a null title becomes an empty
    // string. Counts may arrive as reals and lose their fraction without rounding: 2.9 gives 2,
    // not 3.
    const Case cases[] = {
        {"numeric id and null title", R"({"id":42,"title":null})", "42", "", std::nullopt, false,
         std::nullopt},
        {"count as a real", R"({"id":"a","title":"T","conversations_count":3.0})", "a", "T", 3,
         false, std::nullopt},
        {"fraction dropped", R"({"id":"a","conversations_count":2.9})", "a", "", 2, false,
         std::nullopt},
        {"absent id", R"({"title":"T","is_password_protected":true})", "", "T", std::nullopt, true,
         std::nullopt},
        {"raw update time kept", R"({"id":"a","updated_at":"2026-03-02T09:00:00.123456Z"})", "a",
         "", std::nullopt, false, QStringLiteral("2026-03-02T09:00:00.123456Z")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Collection collection = CollectionModel::fromJson(parsed(c.json));
        EXPECT_EQ(collection.id, c.id);
        EXPECT_EQ(collection.title, c.title);
        EXPECT_EQ(collection.conversationsCount, c.count);
        EXPECT_EQ(collection.isPasswordProtected, c.passwordProtected);
        EXPECT_EQ(collection.updatedAtRaw, c.updatedAtRaw);
        // No case sends is_deleted, so this pins the default that an absent key gives.
        EXPECT_FALSE(collection.isDeleted);
    }
    // A wrong JSON type fails the whole object.
    EXPECT_THROW(CollectionModel::fromJson(parsed(R"({"id":"a","title":5})")), JsonShapeError);
    // The text "yes" is not read as true: a flag must be a JSON boolean.
    EXPECT_THROW(CollectionModel::fromJson(parsed(R"({"id":"a","is_deleted":"yes"})")),
                 JsonShapeError);
    // An unparsable time is no time, but its text is still the raw one.
    const Collection odd = CollectionModel::fromJson(parsed(R"({"id":"a","updated_at":"soon"})"));
    EXPECT_FALSE(odd.updatedAt);
    EXPECT_EQ(odd.updatedAtRaw, QStringLiteral("soon"));
}

TEST(CollectionRecordsTest, CollectionsAreEqualByIdAlone) {
    // The extra parentheses keep the commas inside the braces from being taken as separators
    // between macro arguments.
    EXPECT_EQ((Collection{.id = "1", .title = "A"}), (Collection{.id = "1", .title = "B"}));
    EXPECT_NE((Collection{.id = "1"}), (Collection{.id = "2"}));
    EXPECT_EQ((Collection{.id = "9", .title = "Clients"}).toString(),
              QStringLiteral("Collection(id: 9, title: Clients)"));
}

TEST(CollectionRecordsTest, SyncPagesReadFromAnInnerDataObjectAndSkipNonObjects) {
    // Here the rows and the paging marks all sit one level down, inside the outer data object. Of
    // the three entries the string is dropped, which leaves two rows.
    const CollectionSyncResponseModel wrapped = CollectionSyncResponseModel::fromJson(parsed(
        R"({"data":{"data":[{"id":"1"},"stray",{"id":"2","is_deleted":true}],"has_next":true,
            "next_since":"2026-03-02T09:00:00Z","next_since_id":"2"}})"));
    ASSERT_EQ(wrapped.rows.size(), 2);
    // A deleted row stays in the page with its flag set, and index 1 is id 2 because the stray
    // entry takes no place.
    EXPECT_TRUE(wrapped.rows.at(1).isDeleted);
    EXPECT_TRUE(wrapped.hasNext);
    EXPECT_EQ(wrapped.nextSince, QStringLiteral("2026-03-02T09:00:00Z"));
    EXPECT_EQ(wrapped.nextSinceId, QStringLiteral("2"));

    const CollectionSyncResponseModel flat =
        CollectionSyncResponseModel::fromJson(parsed(R"({"data":[{"id":"1"}]})"));
    // When data is the list itself and no paging marks are sent, they fall back to false or
    // nullopt.
    EXPECT_EQ(flat.rows.size(), 1);
    EXPECT_FALSE(flat.hasNext);
    EXPECT_FALSE(flat.nextSince);
    EXPECT_FALSE(flat.reset);

    // A data value that is no list gives no rows rather than a failure.
    EXPECT_TRUE(
        CollectionSyncResponseModel::fromJson(parsed(R"({"data":{"data":"x"}})")).rows.isEmpty());
}

TEST(CollectionRecordsTest, CheckAnswersFollowResetThenVerdictThenTimes) {
    const QDateTime cursor(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    struct Case {
        const char* name;
        const char* json;
        std::optional<bool> needToSync;
        bool withCursor;
        bool changes;
    };
    // The cursor is 09:00 UTC. Without a verdict 10:00 counts as a change and 09:00 does not, so
    // the comparison is strict; without a cursor even 08:00 counts.
    const Case cases[] = {
        {"reset wins over the verdict", R"({"reset":true,"need_to_sync":false})", false, true,
         true},
        {"the verdict wins over a later time",
         R"({"need_to_sync":false,"latest_updated_at":"2026-03-02T10:00:00Z"})", false, true,
         false},
        {"no verdict: a later time", R"({"data":{"latest_updated_at":"2026-03-02T10:00:00Z"}})",
         std::nullopt, true, true},
        {"no verdict: an equal time", R"({"latest_updated_at":"2026-03-02T09:00:00Z"})",
         std::nullopt, true, false},
        {"no verdict, no time", R"({})", std::nullopt, true, false},
        {"no cursor: any time", R"({"latest_updated_at":"2026-03-02T08:00:00Z"})", std::nullopt,
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CollectionCheckResponseModel answer =
            CollectionCheckResponseModel::fromJson(parsed(c.json));
        EXPECT_EQ(answer.needToSync, c.needToSync);
        EXPECT_EQ(answer.hasChangesSince(c.withCursor ? std::optional(cursor) : std::nullopt),
                  c.changes);
    }
}

TEST(CollectionRecordsTest, DetailReadsItsConversations) {
    const CollectionWithChats detail = CollectionDetailMapper::fromData(parsed(
        R"({"id":"5","title":"Clients","conversations":[
            {"id":"c1","slug":"s1","created_at":"2026-03-02T09:00:00Z","updated_at":"2026-03-02T09:00:00Z"}]})"));
    EXPECT_EQ(detail.collection.title, QStringLiteral("Clients"));
    ASSERT_EQ(detail.conversations.size(), 1);
    EXPECT_EQ(detail.conversations.first().slug, QStringLiteral("s1"));
    // A missing conversations key gives an empty list, but an entry that is not an object throws,
    // unlike a stray entry in a sync page.
    EXPECT_TRUE(CollectionDetailMapper::fromData(parsed(R"({"id":"5"})")).conversations.isEmpty());
    EXPECT_THROW(CollectionDetailMapper::fromData(parsed(R"({"id":"5","conversations":[1]})")),
                 JsonShapeError);
}

} // namespace
