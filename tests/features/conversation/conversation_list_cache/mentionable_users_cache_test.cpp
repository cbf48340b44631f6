/*
 * Runs the cache of mentionable users, kept per conversation slug, against a real database. A full
 * replacement and a page of changes are the two ways to write, and reads return the newest update
 * first. The cursor tests show which source wins, the stored preference or the newest row. The
 * last test checks the model's own JSON rules without touching the stores.
 */
#include "core/types/json_fields.h"
#include "features/conversation/data/datasources/mentionable_users_local_data_source.h"
#include "features/conversation/data/db/cached_mentionable_users_dao.h"

#include "dev_log_capture.h"
#include "list_cache_fixture.h"

#include <QDateTime>

namespace {

// The time is a raw JSON value so that tests can pass text that is no time. A null value leaves
// the key out.
MentionableUserModel mentionable(const QString& id, const QJsonValue& updatedAt = QJsonValue(),
                                 bool removed = false) {
    QJsonObject json{{"id", id}, {"name", "User " + id}, {"email", id + "@example.com"}};
    if (!updatedAt.isNull()) {
        json.insert("updated_at", updatedAt);
    }
    if (removed) {
        json.insert("is_removed", true);
    }
    return MentionableUserModel::fromJson(json);
}

QStringList mentionableIds(const QList<MentionableUserModel>& users) {
    QStringList ids;
    for (const MentionableUserModel& user : users) {
        ids.append(user.id);
    }
    return ids;
}

class MentionableUsersCacheTest : public ListCacheFixture {
protected:
    void SetUp() override {
        ListCacheFixture::SetUp();
        source = std::make_unique<MentionableUsersLocalDataSource>(db->cachedMentionableUsersDao(),
                                                                   prefs);
    }

    QList<MentionableUserModel> users(const QString& slug = "s1") {
        return awaitCache(source->getMentionableUsers(slug));
    }
    QString storedUpdatedAt(const QString& userId) {
        return jsonObject(scalar("SELECT raw_json FROM cached_mentionable_users WHERE user_id = '" +
                                 userId.toStdString() + "'")
                              .toUtf8()
                              .constData())
            .value("updated_at")
            .toString("<none>");
    }

    std::unique_ptr<MentionableUsersLocalDataSource> source;
};

// A user without a usable time takes the fallback: u2 has none and the "soon" of u3 cannot be
// read. u1 keeps its own text, even with a space in place of the T. The removed u4 and the user
// without an id are not stored.
TEST_F(MentionableUsersCacheTest, ReplaceAllAppliesTheFallbackTime) {
    const QString fallback = "2026-01-06T09:00:00.000000Z";
    const bool written = awaitCache(source->replaceAllForSlug(
        QDateTime::currentDateTime(), fallback, "s1",
        {mentionable("u1", "2026-01-05 08:00:00"), mentionable("u2"), mentionable("u3", "soon"),
         mentionable("u4", QJsonValue(), true), mentionable("")}));
    EXPECT_TRUE(written);
    // Same fallback second: the larger id first; then the user with its own time.
    EXPECT_EQ(mentionableIds(users()), QStringList({"u3", "u2", "u1"}));
    EXPECT_EQ(storedUpdatedAt("u1"), "2026-01-05 08:00:00");
    EXPECT_EQ(storedUpdatedAt("u2"), fallback) << "the server's text, not a reformatted time";
    EXPECT_EQ(storedUpdatedAt("u3"), fallback);
    EXPECT_EQ(users().first().updatedAt, json_fields::parseIsoDateTime(fallback));

    // Here the fallback cannot be read either, so u2 is stored with no time and sorts after u1
    // despite its larger id.
    awaitCache(
        source->replaceAllForSlug(QDateTime::currentDateTime(), "not a time", "s2",
                                  {mentionable("u1", "2026-01-05T08:00:00Z"), mentionable("u2")}));
    EXPECT_EQ(mentionableIds(users("s2")), QStringList({"u1", "u2"})) << "no time sorts last";
    EXPECT_EQ(scalarInt("SELECT COUNT(*) FROM cached_mentionable_users WHERE user_id = 'u2' "
                        "AND conversation_slug = 's2' AND updated_at IS NULL"),
              1);

    // Replacing with an empty list is a valid write: it empties s1, reports success and leaves s2
    // alone.
    EXPECT_TRUE(awaitCache(
        source->replaceAllForSlug(QDateTime::currentDateTime(), std::nullopt, "s1", {})));
    EXPECT_TRUE(users().isEmpty());
    EXPECT_EQ(users("s2").size(), 2);
}

// Users flagged as removed are deleted and the rest are inserted or updated. u1 moves to January 4
// and so passes u5 at January 3.
TEST_F(MentionableUsersCacheTest, DeltaPagesUpsertAndRemove) {
    awaitCache(source->replaceAllForSlug(
        QDateTime::currentDateTime(), std::nullopt, "s1",
        {mentionable("u1", "2026-01-01T00:00:00Z"), mentionable("u2", "2026-01-02T00:00:00Z")}));
    DevLogCapture log;
    awaitCache(source->reconcileMentionableUsers(
        QDateTime::currentDateTime(), "s1",
        {mentionable("u2", QJsonValue(), true), mentionable("ghost", QJsonValue(), true),
         mentionable("", QJsonValue(), true), mentionable("u5", "2026-01-03T00:00:00Z"),
         mentionable("u1", "2026-01-04T00:00:00Z")}));
    EXPECT_EQ(mentionableIds(users()), QStringList({"u1", "u5"}));
    // The count of removals is of requests, not of deleted rows: "ghost" was never cached but
    // counts beside u2. The entry with an empty id is dropped before counting.
    EXPECT_TRUE(log.lines.contains("CachedMentionableUsersDao: [CachedMentionableUsersDao] "
                                   "reconcile slug=s1 upserts=2 removed=2"))
        << log.lines.join('\n').toStdString();
}

// Unlike the conversation cursor, a stored cursor is returned here even when the slug has no rows.
TEST_F(MentionableUsersCacheTest, CursorPrefersThePersistedOne) {
    EXPECT_FALSE(awaitCache(source->getCursor("s1")));
    awaitCache(source->setSyncCursor({"2026-02-01T00:00:00Z", ""}, "s1"));
    EXPECT_EQ(awaitCache(source->getCursor("s1")),
              (MentionableUsersCursor{"2026-02-01T00:00:00Z", ""}))
        << "kept without rows, empty id accepted";

    awaitCache(source->replaceAllForSlug(
        QDateTime::currentDateTime(), std::nullopt, "s2",
        {mentionable("u1", "2026-01-01T00:00:00Z"), mentionable("u2", "2026-01-01T00:00:00Z")}));
    // A stored cursor with an empty time is passed over, so the rows decide. Both have the same
    // time, and the larger id u2 wins.
    savePref("mention_sync_cursor_s2", "{\"updated_since\":\"\",\"since_id\":\"x\"}");
    EXPECT_EQ(awaitCache(source->getCursor("s2")),
              (MentionableUsersCursor{"2026-01-01T00:00:00Z", "u2"}));

    awaitCache(source->setSyncCursor({"2025-01-01T00:00:00Z", "u0"}, "s2"));
    EXPECT_EQ(awaitCache(source->getCursor("s2"))->updatedSince, "2025-01-01T00:00:00Z")
        << "this cursor may move back";

    awaitCache(source->clearSyncCursor("s2"));
    // The time column still holds its value, but the cursor takes its text from the JSON, where
    // the time is now missing, so there is no cursor.
    exec("UPDATE cached_mentionable_users SET raw_json = '{\"id\":\"u2\"}'");
    EXPECT_FALSE(awaitCache(source->getCursor("s2")));
}

// Wrong types are refused, such as a number as id or 1 as a flag, while a null name becomes an
// empty string. Unknown keys survive in raw.
TEST_F(MentionableUsersCacheTest, ModelReadsStrictlyAndWritesItsKeys) {
    EXPECT_THROW(MentionableUserModel::fromJson(jsonObject("{\"id\":5}")), JsonShapeError);
    EXPECT_THROW(MentionableUserModel::fromJson(jsonObject("{\"id\":\"a\",\"is_removed\":1}")),
                 JsonShapeError);
    const MentionableUserModel user =
        MentionableUserModel::fromJson(jsonObject("{\"id\":\"a\",\"name\":null,\"extra\":1}"));
    EXPECT_EQ(user.name, "");
    EXPECT_EQ(user.raw.value("extra").toInt(), 1);
    const QJsonObject json = user.toJson();
    // A missing time is left out of the written JSON, whereas a missing profile is written as
    // null.
    EXPECT_FALSE(json.contains("updated_at"));
    EXPECT_TRUE(json.value("profile").isNull());
    EXPECT_EQ(user.toEntity(), (MentionableUser{"a", "", "", std::nullopt}));
}

} // namespace
