/*
 * Tests the local store of collections, which keeps rows in the table cached_collections and a
 * sync cursor per company in the preferences. Rows are written in three ways: cacheCollections
 * stores a list, upsertDeltaPage merges a page of changes, and reconcileCollections makes the
 * cache equal to a full list. The tests check the stored positions, since these decide the order
 * in which getCollections returns rows. Cursor tests go through setCursor and getCursor, or put
 * raw text under the key to see how it is read.
 */
#include "list_cache_fixture.h"

#include "features/collection/data/datasources/collection_local_data_source.h"
#include "features/collection/data/db/cached_collections_dao.h"

#include <gtest/gtest.h>

namespace {

Collection folder(const QString& id, const QString& title = QStringLiteral("Folder")) {
    return Collection{.id = id, .title = title, .colorCode = "#2437E0", .icon = "x"};
}

QStringList idsOf(const QList<Collection>& rows) {
    QStringList ids;
    for (const Collection& row : rows) {
        ids << row.id;
    }
    return ids;
}

// Builds the data source on the database and preferences of the base fixture. The helpers work on
// company "c1" unless another one is passed, and setCursor and cursor use "c1" in every call.
class CollectionCacheTest : public ListCacheFixture {
protected:
    void SetUp() override {
        // Has to run before the next line, which takes db and prefs from the base fixture.
        ListCacheFixture::SetUp();
        local = std::make_shared<CollectionLocalDataSource>(db->cachedCollectionsDao(), prefs);
    }
    QList<Collection> rows(const QString& company = QStringLiteral("c1")) {
        return awaitCache(local->getCollections(company));
    }
    // Reads the table directly, so gaps in the numbering stay visible that getCollections would
    // hide. Rows a at 0 and c at 2 give "a:0,c:2".
    QString positions(const QString& company = QStringLiteral("c1")) {
        return scalar("SELECT group_concat(collection_id || ':' || position, ',') FROM (SELECT * "
                      "FROM cached_collections WHERE company_id = '" +
                      company.toStdString() + "' ORDER BY position, collection_id)");
    }
    void setCursor(const QString& since, const QString& id) {
        awaitCache(local->setCursor(QStringLiteral("c1"), CollectionCursor{since, id}));
    }
    std::optional<CollectionCursor> cursor() {
        return awaitCache(local->getCursor(QStringLiteral("c1")));
    }

    std::shared_ptr<CollectionLocalDataSource> local;
    QDateTime now = QDateTime::currentDateTime();
};

// A position is the index in the list passed in. The empty id at index 1 is dropped, and c keeps 2
// instead of moving up to 1.
TEST_F(CollectionCacheTest, AnEmptyIdIsSkippedButUsesItsPosition) {
    awaitCache(local->cacheCollections(now, {folder("a"), folder(""), folder("c")}, "c1"));
    EXPECT_EQ(positions(), QStringLiteral("a:0,c:2"));
    EXPECT_EQ(idsOf(rows()), (QStringList{"a", "c"}));
}

// On an empty cache a delta page counts from 0. On a filled one, known rows stay in place and new
// rows go after the highest position.
TEST_F(CollectionCacheTest, DeltaPagesKeepPositionsAndAppendNewRows) {
    awaitCache(local->upsertDeltaPage(now, {folder("x"), folder("y"), folder("z")}, "c1"));
    EXPECT_EQ(positions(), QStringLiteral("x:0,y:1,z:2"));

    // Replaces x, y and z completely, leaving a to e at positions 0 to 4 for the next step.
    awaitCache(local->reconcileCollections(
        now, {folder("a"), folder("b"), folder("c"), folder("d"), folder("e")}, "c1"));
    awaitCache(
        local->upsertDeltaPage(now, {folder("n1"), folder("c", "Renamed"), folder("n2")}, "c1"));
    // The highest position was 4, so n1 gets 5. Next comes n2 with 6, not 7, because c between
    // them was already known and uses up no number.
    EXPECT_EQ(positions(), QStringLiteral("a:0,b:1,c:2,d:3,e:4,n1:5,n2:6"));
    EXPECT_EQ(rows().at(2).title, QStringLiteral("Renamed"));
}

// Both companies hold a row with id "a", so a delete that looked at the id alone would also damage
// c2.
TEST_F(CollectionCacheTest, ReconcilingAnEmptyListEmptiesOnlyThatCompany) {
    awaitCache(local->cacheCollections(now, {folder("a"), folder("b")}, "c1"));
    awaitCache(local->cacheCollections(now, {folder("a"), folder("z")}, "c2"));
    awaitCache(local->reconcileCollections(now, {}, "c1"));
    EXPECT_TRUE(rows("c1").isEmpty());
    EXPECT_EQ(idsOf(rows("c2")), (QStringList{"a", "z"}));

    // Covers removing, moving and adding at once: a goes, z moves from 1 to 0, and q is new.
    awaitCache(local->reconcileCollections(now, {folder("z"), folder("q")}, "c2"));
    EXPECT_EQ(idsOf(rows("c2")), (QStringList{"z", "q"}));
}

TEST_F(CollectionCacheTest, ReadsBackWhatItWroteWithoutUpdateTimes) {
    Collection written = folder("a", "Clients");
    written.isPasswordProtected = true;
    written.conversationsCount = 3;
    written.createdAt = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    written.updatedAtRaw = QStringLiteral("2026-03-02T09:00:00Z");
    awaitCache(local->cacheCollections(now, {written}, "c1"));
    const Collection read = rows().first();
    EXPECT_EQ(read.title, QStringLiteral("Clients"));
    EXPECT_TRUE(read.isPasswordProtected);
    EXPECT_EQ(read.conversationsCount, 3);
    // Compared as points in time, so the time zone of the value read back does not matter.
    EXPECT_EQ(read.createdAt->toSecsSinceEpoch(), written.createdAt->toSecsSinceEpoch());
    // The raw update time is not kept with the row, so code that needs it cannot take it from the
    // cache.
    EXPECT_FALSE(read.updatedAtRaw);
    awaitCache(local->deleteCollection("a", "c1"));
    EXPECT_TRUE(rows().isEmpty());
}

// Cursors are ordered by time first and by id when the times are equal. A time that cannot be
// parsed never replaces a stored cursor, but is accepted when there is none.
TEST_F(CollectionCacheTest, TheCursorOnlyMovesForward) {
    struct Case {
        const char* name;
        std::optional<CollectionCursor> stored;
        CollectionCursor offered;
        std::optional<CollectionCursor> after;
    };
    const QString t = QStringLiteral("2026-03-02T09:00:00Z");
    const Case cases[] = {
        {"same time, smaller id", CollectionCursor{t, "5"}, {t, "4"}, CollectionCursor{t, "5"}},
        {"same time, larger id", CollectionCursor{t, "5"}, {t, "6"}, CollectionCursor{t, "6"}},
        {"a later time",
         CollectionCursor{t, "5"},
         {"2026-03-02T10:00:00Z", "1"},
         CollectionCursor{"2026-03-02T10:00:00Z", "1"}},
        {"an unparsable time over a stored one",
         CollectionCursor{t, "5"},
         {"soon", "9"},
         CollectionCursor{t, "5"}},
        {"an unparsable time over none",
         std::nullopt,
         {"soon", "9"},
         CollectionCursor{"soon", "9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed between cases because setCursor refuses to go back: the 10:00 cursor left by the
        // third case would block the 09:00 one that the fourth case stores.
        awaitCache(local->clearCursor("c1"));
        if (c.stored) {
            setCursor(c.stored->updatedSince, c.stored->sinceId);
        }
        setCursor(c.offered.updatedSince, c.offered.sinceId);
        EXPECT_EQ(cursor(), c.after);
    }
}

// The texts cover broken JSON, a missing id, a null time and a time that is a number. Each must
// read as no cursor instead of a half-filled one.
TEST_F(CollectionCacheTest, AStoredCursorThatDoesNotReadIsNoCursor) {
    const QString key = CollectionLocalDataSource::cursorKey("c1");
    for (const char* stored :
         {"not json", R"({"updated_since":"2026-03-02T09:00:00Z"})",
          R"({"updated_since":null,"since_id":"1"})", R"({"updated_since":5,"since_id":"1"})"}) {
        SCOPED_TRACE(stored);
        savePref(key, QString::fromLatin1(stored));
        EXPECT_FALSE(cursor());
    }
    // The counterpart under the same key: it shows that the texts above were rejected for their
    // content and not because the key was wrong.
    savePref(key, R"({"updated_since":"2026-03-02T09:00:00Z","since_id":"1"})");
    EXPECT_EQ(cursor(), (CollectionCursor{"2026-03-02T09:00:00Z", "1"}));
}

TEST_F(CollectionCacheTest, ClearAllWipesRowsAndEveryCompanysCursorOnly) {
    awaitCache(local->cacheCollections(now, {folder("a")}, "c1"));
    awaitCache(local->cacheCollections(now, {folder("b")}, "c2"));
    setCursor("2026-03-02T09:00:00Z", "1");
    awaitCache(local->setCursor("c2", CollectionCursor{"2026-03-02T09:00:00Z", "2"}));
    // These two keys belong to other data and must survive, so clearAll has to pick out the cursor
    // keys rather than empty the preferences.
    savePref(QStringLiteral("note_sync_cursor_c1"), QStringLiteral("keep"));
    savePref(QStringLiteral("collection_other"), QStringLiteral("keep"));
    awaitCache(local->clearAll());
    EXPECT_EQ(scalarInt("SELECT COUNT(*) FROM cached_collections"), 0);
    EXPECT_FALSE(prefs->containsKey(CollectionLocalDataSource::cursorKey("c1")));
    EXPECT_FALSE(prefs->containsKey(CollectionLocalDataSource::cursorKey("c2")));
    EXPECT_TRUE(prefs->containsKey(QStringLiteral("note_sync_cursor_c1")));
    EXPECT_TRUE(prefs->containsKey(QStringLiteral("collection_other")));
}

} // namespace
