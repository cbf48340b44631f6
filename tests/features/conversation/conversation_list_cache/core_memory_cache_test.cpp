/*
 * Runs the core memory cache against a real database, one company and two lists, "feed" and
 * "pending". Lists are ordered by creation time, while the sync position, called since, comes from
 * update times, so the helper sets the two separately. The tests cover the read limit, pruning by
 * page, separation of the lists and the choice between stored and derived sync text.
 */
#include "features/conversation/data/datasources/core_memory_local_data_source.h"
#include "features/conversation/data/db/cached_core_memories_dao.h"

#include "list_cache_fixture.h"

#include <QDateTime>

namespace {

const QDateTime memoryBase = QDateTime::fromString("2026-03-01T10:00:00Z", Qt::ISODate);

// Both offsets are minutes from 10:00 and may be negative. The 60LL makes the multiplication 64
// bits wide, as addSecs() expects.
CoreMemoryModel memory(const QString& id, int createdMinutes, int updatedMinutes = 0) {
    return CoreMemoryModel::fromJson(QJsonObject{
        {"id", id},
        {"type", "memory"},
        {"status", "sent"},
        {"content", "Remember " + id},
        {"created_at", memoryBase.addSecs(createdMinutes * 60LL).toString(Qt::ISODate)},
        {"updated_at", memoryBase.addSecs(updatedMinutes * 60LL).toString(Qt::ISODate)},
    });
}

QStringList memoryIds(const QList<CoreMemoryModel>& memories) {
    QStringList ids;
    for (const CoreMemoryModel& item : memories) {
        ids.append(item.id);
    }
    return ids;
}

class CoreMemoryCacheTest : public ListCacheFixture {
protected:
    void SetUp() override {
        ListCacheFixture::SetUp();
        source = std::make_unique<CoreMemoryLocalDataSource>(db->cachedCoreMemoriesDao(), prefs);
    }

    // Goes to company "co1" with the current time as the caching time, which plays no part in the
    // order.
    void upsert(const QString& type, QList<CoreMemoryModel> memories) {
        awaitCache(source->upsertCoreMemories(QDateTime::currentDateTime(), "co1", type,
                                              std::move(memories)));
    }
    QStringList feed() { return memoryIds(awaitCache(source->getCoreMemories("co1", "feed"))); }

    std::unique_ptr<CoreMemoryLocalDataSource> source;
};

// Memory number i is created i minutes after the base, so of m0 to m44 the thirty newest run from
// m44 down to m15.
TEST_F(CoreMemoryCacheTest, ReadsTheThirtyNewestAndCountsAll) {
    QList<CoreMemoryModel> many;
    for (int i = 0; i < 45; ++i) {
        many.append(memory(QStringLiteral("m%1").arg(i), i));
    }
    upsert("feed", many);
    const QStringList ids = feed();
    EXPECT_EQ(ids.size(), 30);
    EXPECT_EQ(ids.first(), "m44");
    EXPECT_EQ(ids.last(), "m15");
    EXPECT_EQ(awaitCache(source->countCoreMemories("co1", "feed")), 45);
    EXPECT_EQ(awaitCache(source->countCoreMemories("co1", "pending")), 0);

    // Counting works on rows and does not parse them, whereas reading does. That is why the two
    // disagree after this.
    exec("UPDATE cached_core_memories SET raw_json = 'nope' WHERE memory_id = 'm44'");
    EXPECT_EQ(feed().first(), "m43") << "an unreadable row is skipped";
    EXPECT_EQ(awaitCache(source->countCoreMemories("co1", "feed")), 45) << "but still counted";
}

// A page that is not complete removes only rows it does not name that were created at or after its
// oldest memory. Each step below continues from the list the previous one left.
TEST_F(CoreMemoryCacheTest, ReconcilePrunesInsideThePageWindow) {
    upsert("feed", {memory("old", -60), memory("mid", 60), memory("keep", 30)});
    upsert("pending", {memory("mid", 60)});

    // The page reaches back to 10:20: "mid" (11:00) goes, "old" (09:00) stays.
    awaitCache(source->reconcileCoreMemories(QDateTime::currentDateTime(), "co1", false, "feed",
                                             {memory("keep", 30), memory("new", 20)}));
    EXPECT_EQ(feed(), QStringList({"keep", "new", "old"}));
    // The unnamed memory is not stored but moves the floor to 10:00, so "new" goes.
    awaitCache(source->reconcileCoreMemories(QDateTime::currentDateTime(), "co1", false, "feed",
                                             {memory("keep", 30), memory("", 0)}));
    EXPECT_EQ(feed(), QStringList({"keep", "old"}));
    EXPECT_EQ(scalarInt("SELECT COUNT(*) FROM cached_core_memories WHERE memory_id = ''"), 0);

    // A complete page has no floor, so "old" is now removed as well.
    awaitCache(source->reconcileCoreMemories(QDateTime::currentDateTime(), "co1", true, "feed",
                                             {memory("keep", 30)}));
    EXPECT_EQ(feed(), QStringList({"keep"}));
    // An empty page clears the list even when it is not marked complete.
    awaitCache(
        source->reconcileCoreMemories(QDateTime::currentDateTime(), "co1", false, "feed", {}));
    EXPECT_TRUE(feed().isEmpty());
    EXPECT_EQ(awaitCache(source->countCoreMemories("co1", "pending")), 1) << "other list stays";
}

TEST_F(CoreMemoryCacheTest, ListsAreSeparateAndRawlessWritesSkipped) {
    upsert("feed", {memory("a", 0)});
    upsert("pending", {memory("a", 0)});
    CoreMemoryModel rawless = memory("b", 1);
    // The id stays set, so the empty raw object is the only reason for skipping this memory.
    rawless.raw = QJsonObject();
    upsert("feed", {rawless});
    // The same id exists in both lists, and deleting it from one must leave the other.
    awaitCache(source->deleteById("co1", "pending", "a"));
    EXPECT_EQ(feed(), QStringList({"a"}));
    EXPECT_EQ(awaitCache(source->countCoreMemories("co1", "pending")), 0);
}

TEST_F(CoreMemoryCacheTest, SinceNeedsRowsThenPrefersTheStoredText) {
    // The text is stored but not handed out while the list has no rows, because a sync from that
    // point would miss the memories that are gone.
    awaitCache(source->setSince("co1", "feed", "2026-01-01T00:00:00.000000Z"));
    EXPECT_FALSE(awaitCache(source->getSince("co1", "feed")));

    // Creation times are equal, so only the update times of 10:05, 10:09 and 10:09 can decide the
    // derived value.
    upsert("feed", {memory("a", 0, 5), memory("b", 0, 9), memory("c", 0, 9)});
    EXPECT_EQ(awaitCache(source->getSince("co1", "feed")), "2026-01-01T00:00:00.000000Z");

    // An empty stored text counts as absent, and the newest update time, 10:09, is used instead.
    savePref("core_memory_sync_cursor_co1_feed", "");
    EXPECT_EQ(awaitCache(source->getSince("co1", "feed")),
              memoryBase.addSecs(9 * 60).toString(Qt::ISODate))
        << "newest update, ties by the larger id";

    awaitCache(source->clearSince("co1", "feed"));
    // The key itself is removed, not just emptied.
    EXPECT_FALSE(prefs->containsKey("core_memory_sync_cursor_co1_feed"));
}

} // namespace
