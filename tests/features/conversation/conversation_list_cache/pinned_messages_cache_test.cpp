/*
 * Runs the local cache of pinned messages against a test database and checks what each write
 * leaves behind. A page travels from JSON-built messages through the data source's save, prepend,
 * remove or sync calls into one table, and is read back with getPage. The list, its total and its
 * cursor are stored together but change by different rules, so the tests check them separately.
 * Writes of fetched data carry a generation number taken beforehand, and clearAll raises it, so
 * late results cannot bring back a wiped list. Times are whole minutes around one fixed base,
 * which the sync tests also pass as the "since" time.
 */
#include "features/conversation/data/datasources/pinned_messages_local_data_source.h"
#include "features/conversation/data/db/cached_pinned_messages_dao.h"

#include "list_cache_fixture.h"

#include <QDateTime>
#include <QJsonArray>

#include <optional>
#include <vector>

namespace {

const QDateTime pinnedBase = QDateTime::fromString("2026-01-10T10:00:00Z", Qt::ISODate);

QString pinnedIso(int minutesFromBase) {
    // The 60LL factor makes the multiplication 64-bit. pinnedIso(-90) gives 08:30 on the same day,
    // as the base is 10:00 UTC.
    return pinnedBase.addSecs(minutesFromBase * 60LL).toString(Qt::ISODate);
}

// Tests fill this by position, so the order of the fields matters: {"x", -50, 2, false} is pinned
// at -50, updated at 2 and unpinned. An empty optional means the key is left out of the JSON.
struct PinnedRowSpec {
    QString id;
    std::optional<int> pinnedAt;  // minutes from the base
    std::optional<int> updatedAt; // minutes from the base
    std::optional<bool> isPinned;
    bool isDeleted = false;
};

// Going through fromJson keeps the raw JSON in the message, which is the form the cache stores.
// Unset fields must be absent rather than null, because some tests depend on a row that has no
// time at all.
ChatMessageModel pinnedMessage(const PinnedRowSpec& spec) {
    QJsonObject json{{"id", spec.id}, {"sender_id", "u-other"}, {"message", "hello"}};
    if (spec.pinnedAt) {
        json.insert("pinned_at", pinnedIso(*spec.pinnedAt));
    }
    if (spec.updatedAt) {
        json.insert("updated_at", pinnedIso(*spec.updatedAt));
    }
    if (spec.isPinned) {
        json.insert("is_pinned", *spec.isPinned);
    }
    if (spec.isDeleted) {
        json.insert("is_deleted", true);
    }
    return ChatMessageModel::fromJson(json);
}

// `count` cached pins "c1".."cN", c1 the newest (pinned 1 minute before the base,
// c2 two minutes before, ...).
QList<ChatMessageModel> cachedPins(int count) {
    QList<ChatMessageModel> messages;
    for (int i = 1; i <= count; ++i) {
        // The pin time and the update time are both -i, so a seeded page has c1 first and its
        // cursor is c1's time, pinnedIso(-1). A count of 0 yields an empty list, which can still
        // be saved as a fetched page.
        messages.append(pinnedMessage({QStringLiteral("c%1").arg(i), -i, -i}));
    }
    return messages;
}

QStringList pinnedIds(const PinnedMessagesPage& page) {
    QStringList ids;
    for (const ChatMessageModel& message : page.messages) {
        ids.append(message.id);
    }
    return ids;
}

class PinnedMessagesCacheTest : public ListCacheFixture {
protected:
    void SetUp() override {
        ListCacheFixture::SetUp();
        source = std::make_unique<PinnedMessagesLocalDataSource>(db->cachedPinnedMessagesDao());
    }

    void seed(int count, qint64 total) {
        // The generation is read at the moment of the save, so seeding works again after clearAll.
        // The total is independent of the count: seed(3, 5) stands for five pins of which three
        // are cached.
        awaitCache(source->savePage(source->generation(), cachedPins(count), "s1", total));
    }

    PinnedMessagesPage page() {
        auto read = awaitCache(source->getPage("s1", QStringLiteral("me")));
        // A missing page throws and so fails the test, instead of passing for an empty list. Tests
        // that expect no page call getPage directly.
        if (!read) {
            throw std::runtime_error("no cached page");
        }
        return *read;
    }

    std::unique_ptr<PinnedMessagesLocalDataSource> source;
};

TEST_F(PinnedMessagesCacheTest, GetPageReadsWhatWasStoredOrNothing) {
    EXPECT_FALSE(awaitCache(source->getPage("s1", std::nullopt)));

    auto mine = pinnedMessage({"m1", 1, 1});
    // Only the raw JSON is changed here, after the model was built. That m1 reads back as isMe
    // therefore shows that the flag is worked out on reading, from the stored sender and the user
    // id given to getPage.
    mine.rawJson.insert("sender_id", "me");
    awaitCache(
        source->savePage(source->generation(), {mine, pinnedMessage({"m2", 0, 5})}, "s1", 7));
    const PinnedMessagesPage read = page();
    EXPECT_EQ(pinnedIds(read), QStringList({"m1", "m2"}));
    EXPECT_EQ(read.total, 7);
    // m1 was updated at minute 1 and m2 at minute 5, so the cursor comes from the second message
    // although the first was pinned later.
    EXPECT_EQ(read.cursor, pinnedIso(5)); // newest "updated_at" of the page
    EXPECT_TRUE(read.messages.at(0).isMe);
    EXPECT_FALSE(read.messages.at(1).isMe);

    // Valid JSON that is not an array reads as a page without messages. The total survives because
    // it is not part of raw_json.
    exec("UPDATE cached_pinned_messages SET raw_json = '{\"id\":\"x\"}'");
    EXPECT_TRUE(page().messages.isEmpty());
    EXPECT_EQ(page().total, 7);

    // Text that cannot be parsed counts as no cached page at all, unlike the object above.
    exec("UPDATE cached_pinned_messages SET raw_json = '[{broken'");
    EXPECT_FALSE(awaitCache(source->getPage("s1", std::nullopt)));
}

TEST_F(PinnedMessagesCacheTest, PrependAndRemoveKeepTotalAndCap) {
    // Nothing happens before the list was fetched once.
    awaitCache(source->prependMessage(pinnedMessage({"n1", 5}), "s1"));
    awaitCache(source->removeMessage("n1", "s1"));
    EXPECT_FALSE(awaitCache(source->getPage("s1", std::nullopt)));

    // Thirty entries fill the cached page exactly, so the next new pin has to push one out.
    seed(30, 30);
    awaitCache(source->prependMessage(pinnedMessage({"c4", 5}), "s1"));
    EXPECT_EQ(page().total, 30) << "a known pin changes nothing";

    // n1 goes in front and c30 drops off the end, leaving c29 last. The total still rises from 30
    // to 31, since c30 is only uncached and not unpinned.
    awaitCache(source->prependMessage(pinnedMessage({"n1", 5}), "s1"));
    PinnedMessagesPage read = page();
    EXPECT_EQ(read.messages.size(), 30);
    EXPECT_EQ(read.messages.first().id, "n1");
    EXPECT_EQ(read.messages.last().id, "c29");
    EXPECT_EQ(read.total, 31);

    // c30 is no longer in the list, yet its removal takes the total from 31 to 30. An unpin counts
    // even when the entry lies past the cached page.
    awaitCache(source->removeMessage("c30", "s1")); // beyond the cached page
    EXPECT_EQ(page().total, 30);
    awaitCache(source->removeMessage("n1", "s1"));
    read = page();
    EXPECT_EQ(read.total, 29);
    EXPECT_EQ(read.messages.first().id, "c1");
    EXPECT_EQ(read.cursor, pinnedIso(-1)) << "pins and unpins leave the cursor alone";
}

TEST_F(PinnedMessagesCacheTest, TotalNeverGoesBelowZero) {
    seed(0, 0);
    // The unpinned id is not in the empty list, and a plain decrement would store -1.
    awaitCache(source->removeMessage("gone", "s1"));
    EXPECT_EQ(page().total, 0);
}

// One row of the sync table. cachedCount and cachedTotal go to seed(), and an empty serverTotal
// means the sync reported no total. totalAfter and firstIdsAfter are read only when applied is
// true, and firstIdsAfter may name just the start of the list.
struct SyncCase {
    const char* name;
    int cachedCount;
    qint64 cachedTotal;
    std::vector<PinnedRowSpec> rows;
    std::optional<qint64> serverTotal;
    bool applied;
    qint64 totalAfter;
    QStringList firstIdsAfter;
};

TEST_F(PinnedMessagesCacheTest, ApplySyncRowsMergesOrAsksForReload) {
    // The "since" time is minute 0. Without a server total, an unseen pin made at or after it is
    // new and adds one, so 3 becomes 4. A pin from minute -90 is ambiguous: a partial list refuses
    // it, while a full list of 30 ignores it because it sorts behind them all. An uncached unpin
    // updated at minute 0 is skipped, but at minute 2 it forces a reload. With a server total the
    // kept entries must account for it: 11 entries against 12 are refused, while 30 against 40 are
    // fine because of the cap.
    const std::vector<SyncCase> cases = {
        {"unpin of a cached pin", 3, 3, {{"c2", -2, 1, false}}, {}, true, 2, {"c1", "c3"}},
        {"deleted pin", 3, 3, {{"c1", -1, 1, {}, true}}, {}, true, 2, {"c2", "c3"}},
        {"new pin after the cursor", 3, 3, {{"n1", 5, 5}}, {}, true, 4, {"n1", "c1", "c2"}},
        {"new pin at the cursor", 3, 3, {{"n1", 0, 0}}, {}, true, 4, {"n1", "c1"}},
        {"known pin updated", 3, 3, {{"c3", -3, 4}}, {}, true, 3, {"c1", "c2", "c3"}},
        {"older unseen pin, partial list", 3, 3, {{"n1", -90, 1}}, {}, false, 0, {}},
        {"older unseen pin, full list", 30, 40, {{"n1", -90, 1}}, {}, true, 40, {"c1"}},
        {"unseen pin without pinned_at", 3, 3, {{"n1", {}, 1}}, {}, false, 0, {}},
        {"unpin of an uncached pin at the cursor",
         3,
         3,
         {{"x", -50, 0, false}},
         {},
         true,
         3,
         {"c1"}},
        {"unpin of an uncached pin after the cursor",
         3,
         5,
         {{"x", -50, 2, false}},
         {},
         false,
         0,
         {}},
        {"server total below the kept entries", 11, 11, {}, 12, false, 0, {}},
        {"server total above the cap", 30, 30, {}, 40, true, 40, {"c1"}},
        {"server total skips the since checks",
         3,
         3,
         {{"n1", -90, 1}},
         4,
         true,
         4,
         {"c1", "c2", "c3", "n1"}},
    };
    for (const SyncCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a wiped table. Without this, pins from the case before could make
        // an unseen id look known.
        awaitCache(source->clearAll());
        seed(c.cachedCount, c.cachedTotal);
        QList<ChatMessageModel> rows;
        for (const PinnedRowSpec& spec : c.rows) {
            rows.append(pinnedMessage(spec));
        }
        // The first argument is the server's next cursor, left empty here, and pinnedIso(0) is the
        // "since" time the table is written for.
        const bool applied = awaitCache(source->applySyncRows(
            std::nullopt, source->generation(), rows, c.serverTotal, pinnedIso(0), "s1"));
        EXPECT_EQ(applied, c.applied);
        if (!c.applied) {
            EXPECT_EQ(page().total, c.cachedTotal) << "a refused sync writes nothing";
            continue;
        }
        const PinnedMessagesPage read = page();
        EXPECT_EQ(read.total, c.totalAfter);
        EXPECT_LE(read.messages.size(), 30);
        // Only as many ids as the case lists are compared, so {"c1"} checks just the head of a
        // 30-entry page.
        EXPECT_EQ(pinnedIds(read).mid(0, c.firstIdsAfter.size()), c.firstIdsAfter);
    }
}

TEST_F(PinnedMessagesCacheTest, ApplySyncRowsWithoutSinceRefusesUnseenPins) {
    seed(3, 3);
    // The same n1 is accepted in the table when "since" is minute 0. With no such time, nothing
    // shows whether the stored total already counts it, so the caller has to reload.
    EXPECT_FALSE(awaitCache(source->applySyncRows(std::nullopt, source->generation(),
                                                  {pinnedMessage({"n1", 5, 5})}, std::nullopt,
                                                  std::nullopt, "s1")));
    EXPECT_FALSE(awaitCache(source->applySyncRows(std::nullopt, source->generation(), {},
                                                  std::nullopt, pinnedIso(0), "none")))
        << "no cached list, nothing to merge into";
}

TEST_F(PinnedMessagesCacheTest, UndatedEntriesGoLastAndCursorFollowsRows) {
    seed(2, 2);
    // A total of 4 matches the two seeded pins plus these two, so the merge goes through. u1 has
    // no pin time and sorts behind even the oldest dated entry.
    const bool applied = awaitCache(source->applySyncRows(
        std::nullopt, source->generation(),
        {pinnedMessage({"u1", {}, {}}), pinnedMessage({"n1", 3, {}})}, 4, pinnedIso(0), "s1"));
    ASSERT_TRUE(applied);
    PinnedMessagesPage read = page();
    EXPECT_EQ(pinnedIds(read), QStringList({"n1", "c1", "c2", "u1"}));
    EXPECT_EQ(read.cursor, pinnedIso(-1)) << "rows without a time keep the stored cursor";

    ASSERT_TRUE(awaitCache(source->applySyncRows(
        std::nullopt, source->generation(), {pinnedMessage({"n2", 8, 9})}, 5, pinnedIso(0), "s1")));
    EXPECT_EQ(page().cursor, pinnedIso(9));
    // A next cursor from the server wins over the one derived from rows, and it is stored even
    // when no rows came with it.
    ASSERT_TRUE(awaitCache(source->applySyncRows(QStringLiteral("next-cursor"),
                                                 source->generation(), {}, 5, pinnedIso(0), "s1")));
    EXPECT_EQ(page().cursor, "next-cursor");

    awaitCache(source->saveCursor("saved", "s1"));
    EXPECT_EQ(awaitCache(source->getCursor("s1")), QStringLiteral("saved"));
    // Saving a cursor for a list that was not fetched creates no entry, so reading it back gives
    // nothing.
    awaitCache(source->saveCursor("saved", "other"));
    EXPECT_EQ(awaitCache(source->getCursor("other")), std::nullopt);
}

TEST_F(PinnedMessagesCacheTest, WritesFromBeforeAWipeAreDropped) {
    // Taken before the wipe, this number plays the part of a request that was already under way
    // when the cache was cleared.
    const int before = source->generation();
    seed(3, 3);
    awaitCache(source->clearAll());
    EXPECT_GT(source->generation(), before);

    awaitCache(source->savePage(before, cachedPins(2), "s1", 2));
    EXPECT_FALSE(awaitCache(source->getPage("s1", std::nullopt)));

    // A list exists again, so the refusal below is due to the old generation and not to a missing
    // page.
    seed(3, 3);
    EXPECT_FALSE(awaitCache(source->applySyncRows(
        std::nullopt, before, {pinnedMessage({"n1", 5, 5})}, std::nullopt, pinnedIso(0), "s1")));
    EXPECT_EQ(page().total, 3);
}

TEST_F(PinnedMessagesCacheTest, AWipeDuringAMergeIsNotUndone) {
    seed(3, 3);
    // Each call has read the row when the wipe is queued behind it.
    auto sync =
        source->applySyncRows(std::nullopt, source->generation(), {pinnedMessage({"n1", 5, 5})},
                              std::nullopt, pinnedIso(0), "s1");
    // None of the calls is awaited until all four are started. Awaiting one earlier would let it
    // finish before the wipe, and the overlap would go untested.
    auto pin = source->prependMessage(pinnedMessage({"n2", 6, 6}), "s1");
    auto unpin = source->removeMessage("c1", "s1");
    auto wipe = source->clearAll();
    EXPECT_FALSE(awaitCache(std::move(sync)));
    awaitCache(std::move(pin));
    awaitCache(std::move(unpin));
    awaitCache(std::move(wipe));
    EXPECT_FALSE(awaitCache(source->getPage("s1", std::nullopt)));
    // Counting rows directly also catches a leftover row that getPage would report as no page.
    EXPECT_EQ(scalarInt("SELECT COUNT(*) FROM cached_pinned_messages"), 0);
}

} // namespace
