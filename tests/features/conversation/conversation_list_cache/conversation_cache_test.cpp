/*
 * Runs the conversation cache against a real database file and preferences store. Writes go
 * through the data source, and results are read back through its list and cursor calls or, where a
 * row's exact columns matter, through plain SQL. Rows are grouped by company and list type, where
 * a type such as "collection:c1" holds the members of a collection. The tests cover how pages
 * prune old rows, how collection membership keeps rows out of the flat list, and how sync cursors
 * are derived, advanced and wiped.
 */
#include "features/conversation/data/datasources/conversation_local_data_source.h"
#include "features/conversation/data/datasources/core_memory_local_data_source.h"
#include "features/conversation/data/datasources/mentionable_users_local_data_source.h"
#include "features/conversation/data/db/cached_conversations_dao.h"
#include "features/conversation/data/db/cached_core_memories_dao.h"
#include "features/conversation/data/db/cached_mentionable_users_dao.h"

#include "dev_log_capture.h"
#include "list_cache_fixture.h"

#include <QDateTime>

#include <functional>
#include <vector>

namespace {

const QDateTime conversationBase = QDateTime::fromString("2026-02-01T10:00:00Z", Qt::ISODate);

// Keeps milliseconds in the text, which the page window test needs to place two conversations
// within the same second.
QString conversationTime(qint64 msFromBase) {
    return conversationBase.addMSecs(msFromBase).toString(Qt::ISODateWithMs);
}

constexpr qint64 minute = 60 * 1000;

// All conversations share one creation time, so only the offset given here, which becomes the
// update time, can order them.
ConversationModel conversation(const QString& id, qint64 msFromBase, int unseen = 0) {
    QJsonObject json{{"id", id},
                     {"slug", "slug-" + id},
                     {"name", "Chat " + id},
                     {"created_at", conversationTime(0)},
                     {"updated_at", conversationTime(msFromBase)}};
    // With a count of zero the key is left out altogether, which gives a row that marking as read
    // has no reason to rewrite.
    if (unseen > 0) {
        json.insert("unseen_messages_count", unseen);
    }
    return ConversationModel::fromJson(json);
}

QStringList conversationIds(const QList<ConversationModel>& models) {
    QStringList ids;
    for (const ConversationModel& model : models) {
        ids.append(model.id);
    }
    return ids;
}

class ConversationCacheTest : public ListCacheFixture {
protected:
    // The base SetUp() must run first, because it opens the database and the preferences that the
    // source is built from.
    void SetUp() override {
        ListCacheFixture::SetUp();
        source = std::make_unique<ConversationLocalDataSource>(db->cachedConversationsDao(), prefs);
    }

    void upsert(const QString& company, const QString& type, QList<ConversationModel> models) {
        awaitCache(source->upsertConversations(QDateTime::currentDateTime(), company,
                                               std::move(models), type));
    }
    // With complete set, the page is the whole list and whatever it lacks is removed. Otherwise
    // only rows as new as the page's oldest conversation, or newer, are candidates.
    void reconcile(const QString& company, const QString& type, QList<ConversationModel> models,
                   bool complete) {
        awaitCache(source->reconcileConversations(QDateTime::currentDateTime(), company,
                                                  std::move(models), complete, type));
    }
    // The limit of 200 is far above what these tests store, so a missing id means a missing or
    // unreadable row and not a cut list.
    QStringList list(const QString& company, const QString& type) {
        return conversationIds(awaitCache(source->getConversations(company, 200, type)));
    }
    // Takes a raw SQL condition and counts rows that the data source itself would hide, such as
    // markers; "1 = 1" counts the whole table.
    int rows(const QString& where) {
        return scalarInt("SELECT COUNT(*) FROM cached_conversations WHERE " + where.toStdString());
    }

    // As a member of the derived class it is destroyed before the base's database and preferences,
    // which it works on.
    std::unique_ptr<ConversationLocalDataSource> source;
};

TEST_F(ConversationCacheTest, ReconcilePrunesOnlyInsideThePageWindow) {
    // a 10:00, b 11:00, c 12:00, e 10:30:00.100 (stored as 10:30:00)
    const QList<ConversationModel> cached = {conversation("a", 0), conversation("b", 60 * minute),
                                             conversation("c", 120 * minute),
                                             conversation("e", 30 * minute + 100)};
    // The same rows go to two companies, so that pruning one can be seen to leave the other alone.
    upsert("co1", "chat", cached);
    upsert("co2", "chat", cached);
    EXPECT_EQ(list("co1", "chat"), QStringList({"c", "b", "e", "a"}));

    // The page's oldest conversation is at 10:30:00.700: e and b lie in the window.
    reconcile("co1", "chat",
              {conversation("c", 130 * minute), conversation("d", 30 * minute + 700)}, false);
    EXPECT_EQ(list("co1", "chat"), QStringList({"c", "d", "a"}));
    EXPECT_EQ(list("co2", "chat").size(), 4) << "other companies stay";

    // A complete page has no floor, so even a at 10:00 is removed now.
    reconcile("co1", "chat", {conversation("c", 130 * minute)}, true);
    EXPECT_EQ(list("co1", "chat"), QStringList({"c"}));

    // An empty page has no oldest conversation to set a floor, and it clears the list even though
    // it is not marked complete.
    reconcile("co2", "chat", {}, false);
    EXPECT_TRUE(list("co2", "chat").isEmpty()) << "an empty page empties the list";
}

TEST_F(ConversationCacheTest, UnwritableConversationStillGuardsItsRow) {
    upsert("co1", "chat", {conversation("a", 60 * minute), conversation("b", 120 * minute)});
    ConversationModel withoutJson = conversation("a", 90 * minute);
    // Without its JSON the model cannot be stored, but its id still counts as present in the page.
    withoutJson.data = QJsonObject();
    // The page reaches back to 10:30, so a's row at 11:00 lies in the window.
    reconcile("co1", "chat", {withoutJson, conversation("b", 30 * minute)}, false);
    EXPECT_EQ(list("co1", "chat"), QStringList({"a", "b"}));
    // The offset of 3600 seconds is the old 11:00. The page's 11:30 for this conversation must not
    // have reached the row.
    EXPECT_EQ(rows("conversation_id = 'a' AND updated_at = " +
                   QString::number(conversationBase.toSecsSinceEpoch() + 3600)),
              1)
        << "the old row is neither pruned nor rewritten";
}

// A conversation that belongs to a collection must not also appear in the company's flat "chat"
// list. Membership can be a full row or a bare marker, which records the collection but holds no
// conversation to show. Client rows are stored under an empty company and are not affected.
TEST_F(ConversationCacheTest, CollectionRowsExcludeFlatRows) {
    upsert("co1", "chat", {conversation("x", 0), conversation("y", 10 * minute)});
    upsert("", "client", {conversation("y", 10 * minute)});

    // Marking removes the flat row of x and leaves a marker in its place, so x is in neither of
    // the two lists read next.
    awaitCache(source->markConversationInCollection("c1", "co1", "x"));
    EXPECT_EQ(list("co1", "chat"), QStringList({"y"}));
    EXPECT_TRUE(list("co1", "collection:c1").isEmpty()) << "a marker decodes to nothing";

    upsert("co1", "chat", {conversation("x", 20 * minute)});
    EXPECT_EQ(list("co1", "chat"), QStringList({"y"})) << "flat writes skip collection members";

    // A stale flat row of a member is pruned by a reconcile whose window covers it.
    awaitCache(db->cachedConversationsDao().upsert(
        CachedConversationsCompanion{"x", "co1", "chat", "slug-x", conversationBase.addSecs(300),
                                     "{\"id\":\"x\"}", QDateTime::currentDateTime()}));
    // The page names x, yet that does not protect its flat row, since x is a member of c1.
    reconcile("co1", "chat", {conversation("x", 20 * minute), conversation("y", 0)}, false);
    EXPECT_EQ(list("co1", "chat"), QStringList({"y"}));

    upsert("co1", "collection:c2", {conversation("y", 10 * minute)});
    EXPECT_TRUE(list("co1", "chat").isEmpty());
    EXPECT_EQ(list("", "client"), QStringList({"y"})) << "client rows carry no company";

    // Marking y again must not replace the stored conversation with an empty marker.
    awaitCache(source->markConversationInCollection("c2", "co1", "y"));
    EXPECT_EQ(list("co1", "collection:c2"), QStringList({"y"})) << "a full row is kept";
}

TEST_F(ConversationCacheTest, MoveAndFindCollectionMembership) {
    upsert("co1", "chat", {conversation("x", 0)});
    upsert("", "client", {conversation("z", 0)});

    awaitCache(source->moveToCollection("c1", "co1", "x"));
    EXPECT_TRUE(list("co1", "chat").isEmpty());
    EXPECT_EQ(list("co1", "collection:c1"), QStringList({"x"}));

    // z has only a client row, and the move looks under co1, so it finds nothing to move and
    // creates no new row.
    awaitCache(source->moveToCollection("c1", "co1", "z"));
    EXPECT_EQ(rows("conversation_id = 'z'"), 1) << "only the client row, untouched";

    auto byId = awaitCache(source->findCollectionMembership("co1", QStringLiteral("x"), {}));
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->collectionId, "c1");
    ASSERT_TRUE(byId->conversation);
    EXPECT_EQ(byId->conversation->slug, "slug-x");
    // A null id makes the lookup go by slug alone.
    auto bySlug = awaitCache(source->findCollectionMembership("co1", QString(), "slug-x"));
    ASSERT_TRUE(bySlug);
    EXPECT_EQ(bySlug->collectionId, "c1");

    // m was not cached before, so only a marker is written: the lookup knows the collection but
    // has no conversation to return.
    awaitCache(source->markConversationInCollection("c9", "co1", "m"));
    auto marker = awaitCache(source->findCollectionMembership("co1", QStringLiteral("m"), {}));
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->collectionId, "c9");
    EXPECT_FALSE(marker->conversation);

    EXPECT_FALSE(awaitCache(source->findCollectionMembership("co1", {}, {})));
    // A list type that has the prefix but no collection id after it does not count as membership.
    exec("INSERT INTO cached_conversations VALUES ('n', 'co1', 'collection:', '', 0, '', 0)");
    EXPECT_FALSE(awaitCache(source->findCollectionMembership("co1", QStringLiteral("n"), {})));
}

// A cursor is given out only if the list has at least one real row. Then the stored preference
// comes first, and without one the newest row supplies the time and id.
TEST_F(ConversationCacheTest, CursorComesFromPreferenceOrNewestRow) {
    awaitCache(source->markConversationInCollection("c1", "co1", "m"));
    // Even a stored cursor is withheld here, since the list holds nothing but a marker.
    awaitCache(source->setSyncCursor("co1", {"2026-01-01T00:00:00Z", "m"}, "collection:c1"));
    EXPECT_FALSE(awaitCache(source->getCursor("co1", "collection:c1")))
        << "markers alone give no cursor";

    // a and b share the newest time, so the larger id b becomes the cursor's id; c is a minute
    // older.
    upsert("co1", "chat", {conversation("a", 0), conversation("b", 0), conversation("c", -minute)});
    const auto derived = awaitCache(source->getCursor("co1", "chat"));
    ASSERT_TRUE(derived);
    EXPECT_EQ(*derived, (ConversationCursor{conversationTime(0), "b"}));

    awaitCache(source->setSyncCursor("co1", {"2026-03-01T00:00:00Z", "c"}, "chat"));
    // Compares the exact text: QJsonObject writes its keys in sorted order, so since_id precedes
    // updated_since.
    EXPECT_EQ(prefs->getString("conv_sync_cursor_co1_chat"),
              QStringLiteral("{\"since_id\":\"c\",\"updated_since\":\"2026-03-01T00:00:00Z\"}"));
    EXPECT_EQ(awaitCache(source->getCursor("co1", "chat")),
              (ConversationCursor{"2026-03-01T00:00:00Z", "c"}));
}

// Cursors compare by time first and by id only when the times are equal. A step that is not ahead
// of the stored cursor leaves it unchanged.
TEST_F(ConversationCacheTest, CursorOnlyMovesForward) {
    struct Step {
        const char* name;
        ConversationCursor next;
        ConversationCursor stored;
    };
    const ConversationCursor start{"2026-03-01T10:00:00Z", "m"};
    // The order of the steps matters, because each starts from the cursor the previous one left.
    // The first four must leave 10:00 with "m"; then "n" advances the id, and 11:00 wins although
    // its id "a" is smaller.
    const std::vector<Step> steps = {
        {"equal", start, start},
        {"older", {"2026-03-01T09:59:59Z", "z"}, start},
        {"unparsable", {"yesterday", "z"}, start},
        {"same time, smaller id", {"2026-03-01T10:00:00Z", "a"}, start},
        {"same time, larger id", {"2026-03-01T10:00:00Z", "n"}, {"2026-03-01T10:00:00Z", "n"}},
        {"later", {"2026-03-01T11:00:00Z", "a"}, {"2026-03-01T11:00:00Z", "a"}},
    };
    // The row is needed for getCursor() to answer at all.
    upsert("co1", "chat", {conversation("a", 0)});
    awaitCache(source->setSyncCursor("co1", start, "chat"));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        awaitCache(source->setSyncCursor("co1", step.next, "chat"));
        EXPECT_EQ(awaitCache(source->getCursor("co1", "chat")), step.stored);
    }

    savePref("conv_sync_cursor_co1_chat", "{\"updated_since\":\"garbage\",\"since_id\":\"q\"}");
    awaitCache(source->setSyncCursor("co1", {"2020-01-01T00:00:00Z", "a"}, "chat"));
    EXPECT_EQ(awaitCache(source->getCursor("co1", "chat")),
              (ConversationCursor{"2020-01-01T00:00:00Z", "a"}))
        << "an unreadable stored time is replaced";

    // Clearing drops the value to compare with, so a cursor from 2019 is accepted after one from
    // 2020.
    awaitCache(source->clearSyncCursor("co1", "chat"));
    awaitCache(source->setSyncCursor("co1", {"2019-01-01T00:00:00Z", "a"}, "chat"));
    EXPECT_EQ(awaitCache(source->getCursor("co1", "chat"))->updatedSince, "2019-01-01T00:00:00Z");
}

// Reading a conversation sets its count to zero inside the stored JSON and leaves both time
// columns alone, so its place in the list does not change.
TEST_F(ConversationCacheTest, MarkConversationReadRewritesOnlyTheCount) {
    upsert("co1", "chat", {conversation("a", 0, 4), conversation("b", minute)});
    // Both times are joined into one text, so a single comparison covers them.
    const QString before = scalar("SELECT updated_at || '/' || cached_at FROM "
                                  "cached_conversations WHERE conversation_id = 'a'");

    awaitCache(source->markConversationRead("co1", "chat", "slug-a"));
    const QJsonObject json =
        jsonObject(scalar("SELECT raw_json FROM cached_conversations WHERE conversation_id = 'a'")
                       .toUtf8()
                       .constData());
    // The default of -1 tells a missing key apart from a stored zero.
    EXPECT_EQ(json.value("unseen_messages_count").toInt(-1), 0);
    EXPECT_EQ(json.value("name").toString(), "Chat a");
    EXPECT_EQ(scalar("SELECT updated_at || '/' || cached_at FROM cached_conversations WHERE "
                     "conversation_id = 'a'"),
              before);
    // last() is a, the older of the two rows.
    EXPECT_EQ(awaitCache(source->getConversations("co1", 200, "chat")).last().unreadCount, 0);

    // b has no unread count, so its JSON must stay identical to the character, and a slug that
    // matches no row is ignored.
    const QString untouched =
        scalar("SELECT raw_json FROM cached_conversations WHERE conversation_id = 'b'");
    awaitCache(source->markConversationRead("co1", "chat", "slug-b"));
    awaitCache(source->markConversationRead("co1", "chat", "missing"));
    EXPECT_EQ(scalar("SELECT raw_json FROM cached_conversations WHERE conversation_id = 'b'"),
              untouched);

    DevLogCapture log;
    awaitCache(source->markConversationInCollection("c1", "co1", "m"));
    // The marker gets a slug by hand so that the lookup finds it. Its JSON cannot be read, and
    // that failure is logged, not thrown.
    exec("UPDATE cached_conversations SET slug = 'marker' WHERE conversation_id = 'm'");
    awaitCache(source->markConversationRead("co1", "collection:c1", "marker"));
    EXPECT_TRUE(
        log.lines.filter("ConversationLocalDataSource: markConversationRead failed").size() == 1);
}

TEST_F(ConversationCacheTest, ReadsSkipBrokenRowsAndDeletesStayInTheirList) {
    upsert("co1", "chat",
           {conversation("a", 0), conversation("b", minute), conversation("c", 2 * minute)});
    upsert("co1", "report", {conversation("a", 0)});
    // The id has the wrong type, so this row no longer parses, while its own columns stay intact
    // and the deletes below can still find it.
    exec("UPDATE cached_conversations SET raw_json = '{\"id\":5}' WHERE conversation_id = 'b' "
         "AND list_type = 'chat'");
    DevLogCapture log;
    EXPECT_EQ(list("co1", "chat"), QStringList({"c", "a"}));
    EXPECT_EQ(log.lines.filter("row parse failed: b").size(), 1);
    EXPECT_EQ(conversationIds(awaitCache(source->getConversations("co1", 1, "chat"))),
              QStringList({"c"}));

    // Empty id and slug lists delete nothing; they do not mean the whole list. The count of 3
    // includes the broken row.
    awaitCache(source->deleteBatch("co1", {}, "chat", {}));
    EXPECT_EQ(rows("list_type = 'chat'"), 3);
    // Ids and slugs add up: a goes by id and c by slug, which leaves b. The report row of a has
    // another list type and stays.
    awaitCache(source->deleteBatch("co1", {"a"}, "chat", {"slug-c"}));
    EXPECT_EQ(rows("list_type = 'chat'"), 1);
    EXPECT_EQ(rows("list_type = 'report'"), 1);
    awaitCache(source->deleteBySlug("co1", "chat", "slug-b"));
    awaitCache(source->deleteById("co1", "a", "report"));
    EXPECT_EQ(rows("1 = 1"), 0);
}

TEST_F(ConversationCacheTest, ClearAllRemovesRowsAndExactlyItsCursorKeys) {
    MentionableUsersLocalDataSource mentions(db->cachedMentionableUsersDao(), prefs);
    CoreMemoryLocalDataSource memories(db->cachedCoreMemoriesDao(), prefs);
    // Includes near misses. "conv_sync_cursor" lacks the final underscore of the prefix and must
    // survive, while the double underscore in "conv_sync_cursor__client" comes from an empty
    // company and must go.
    const QStringList keys = {"conv_sync_cursor_co1_chat",
                              "conv_sync_cursor__client",
                              "mention_sync_cursor_s1",
                              "core_memory_sync_cursor_co1_feed",
                              "conv_sync_cursor",
                              "msg_sync_cursor_s1",
                              "app_language"};
    for (const QString& key : keys) {
        savePref(key, "{}");
    }
    upsert("co1", "chat", {conversation("a", 0)});

    struct Wipe {
        const char* name;
        std::function<QCoro::Task<void>()> clear;
        QString removedPrefix;
    };
    const std::vector<Wipe> wipes = {
        {"conversations", [this] { return source->clearAll(); }, "conv_sync_cursor_"},
        {"mentionable users", [&mentions] { return mentions.clearAll(); }, "mention_sync_cursor_"},
        {"core memories", [&memories] { return memories.clearAll(); }, "core_memory_sync_cursor_"},
    };
    // Shrinks with each wipe, so each step also shows that the keys of the caches not yet wiped
    // are still there.
    QStringList remaining = keys;
    for (const Wipe& wipe : wipes) {
        SCOPED_TRACE(wipe.name);
        awaitCache(wipe.clear());
        remaining.removeIf(
            [&wipe](const QString& key) { return key.startsWith(wipe.removedPrefix); });
        // The expected keys are sorted because the store returns its keys in that order.
        EXPECT_EQ(prefs->keys(), [&remaining] {
            QStringList sorted = remaining;
            sorted.sort();
            return sorted;
        }());
    }
    EXPECT_EQ(rows("1 = 1"), 0);
}

} // namespace
