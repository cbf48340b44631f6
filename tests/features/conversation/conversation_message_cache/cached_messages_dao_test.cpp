/*
 * Checks the table of cached messages against the real database file that the fixture opens. A
 * test builds companions with daoRow or seedRows, writes them through the DAO, runs queries,
 * prunes or updates, and compares the returned values with the rows left behind. Times are given
 * as seconds before startTime(), so the age of a row is exact. A message id is unique across
 * conversations: writing an id again under another slug moves the row, so loops that reuse ids
 * have to check a slug before they seed the next one.
 */
#include "message_cache_fixture.h"

#include <QStringList>

#include <algorithm>

namespace {

class CachedMessagesDaoTest : public MessageCacheFixture {
protected:
    // A row of `slug` created `secondsAgo` before the start time.
    CachedMessagesCompanion daoRow(const QString& id, const QString& slug, qint64 secondsAgo,
                                   const QString& raw = QStringLiteral("{}"),
                                   qint64 cachedSecondsAgo = 0) {
        const QDateTime base = startTime();
        return CachedMessagesCompanion::insert(id, slug, base.addSecs(-secondsAgo), raw,
                                               base.addSecs(-cachedSecondsAgo));
    }

    // `count` rows "<prefix>0000".. of one slug; row i is i seconds newer than row 0.
    void seedRows(const QString& slug, int count, qint64 oldestSecondsAgo,
                  const QString& prefix = QStringLiteral("m")) {
        // Ids are padded to four digits so that text order agrees with age order. With
        // oldestSecondsAgo 1000, m0000 is 1000 s old and m0003 is 997 s old.
        QList<CachedMessagesCompanion> rows;
        for (int i = 0; i < count; ++i) {
            rows << daoRow(prefix + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), slug,
                           oldestSecondsAgo - i);
        }
        awaitMsg(messagesDao().upsertAll(rows));
    }

    QStringList ids(const QList<CachedMessageRow>& rows) {
        QStringList result;
        for (const CachedMessageRow& row : rows) {
            result << row.messageId;
        }
        return result;
    }
};

// One run of the cap: the rows seeded, the limit given to the prune and the number of deletions it
// must report.
struct CapCase {
    int rows;
    int keep;
    int deleted;
};

TEST_F(CachedMessagesDaoTest, CapKeepsExactlyTheNewestRowsAtItsBoundary) {
    // 2001 rows under a limit of 2000 lose one, m0000, which leaves m0001 as the oldest; 3 rows
    // under a limit of 10 lose none.
    const CapCase cases[] = {{2000, 2000, 0}, {2001, 2000, 1}, {2005, 2000, 5}, {3, 10, 0}};
    int caseNo = 0;
    for (const CapCase& c : cases) {
        const QString slug = QStringLiteral("cap%1").arg(caseNo++);
        seedRows(slug, c.rows, 100000);
        EXPECT_EQ(awaitMsg(messagesDao().pruneSlugBeyond(c.keep, slug)), c.deleted) << c.rows;
        // The read limit of 5000 lies above the largest seed of 2005, so a shorter list here means
        // deleted rows, not a truncated read.
        const QList<CachedMessageRow> left = awaitMsg(messagesDao().messagesForSlug(5000, slug));
        ASSERT_EQ(left.size(), std::min(c.rows, c.keep));
        // The oldest ones went: the survivors are the newest, in order.
        EXPECT_EQ(left.last().messageId,
                  QStringLiteral("m%1").arg(c.rows - left.size(), 4, 10, QLatin1Char('0')));
    }
}

TEST_F(CachedMessagesDaoTest, SameSecondRowsOrderByIdAsText) {
    // "9" sorts after "10" as text, so it is the newer of the two.
    awaitMsg(messagesDao().upsertAll({daoRow("10", "s", 50), daoRow("9", "s", 50)}));
    EXPECT_EQ(ids(awaitMsg(messagesDao().messagesForSlug(10, "s"))), QStringList({"9", "10"}));
    // The prune has to break ties the same way as the read; otherwise the cap could delete a row
    // that the read lists ahead of a kept one.
    EXPECT_EQ(awaitMsg(messagesDao().pruneSlugBeyond(1, "s")), 1);
    EXPECT_EQ(ids(awaitMsg(messagesDao().messagesForSlug(10, "s"))), QStringList({"9"}));
}

TEST_F(CachedMessagesDaoTest, AgePruneKeepsTheNewest500AndRowsNewerThanTheCutoff) {
    const qint64 day = 86400;
    const QDateTime cutoff = startTime().addSecs(-7 * day);
    struct Case {
        int rows;
        qint64 oldestAgo; // row i is i seconds newer
        int deleted;
    };
    // A row goes when it lies beyond the newest 500 and was also created before the cutoff. In the
    // last case rows 0 to 99 are between 100 and 1 seconds past the cutoff and go, while row 100
    // sits exactly on it and stays.
    const Case cases[] = {
        {500, 30 * day, 0},        // never below 500 rows, however old
        {800, 7 * day - 1, 0},     // the 300 beyond the newest 500 are all after the cutoff
        {800, 30 * day, 300},      // all old: exactly the 300 beyond the newest 500 go
        {800, 7 * day + 100, 100}, // only the rows created before the cutoff go
    };
    int caseNo = 0;
    for (const Case& c : cases) {
        const QString slug = QStringLiteral("age%1").arg(caseNo++);
        seedRows(slug, c.rows, c.oldestAgo);
        EXPECT_EQ(awaitMsg(messagesDao().pruneAgedBeyond(cutoff, slug)), c.deleted)
            << slug.toStdString();
        EXPECT_EQ(awaitMsg(messagesDao().messagesForSlug(5000, slug)).size(), c.rows - c.deleted);
    }
}

TEST_F(CachedMessagesDaoTest, WindowBeforeIsInclusiveAndAtMost15) {
    // Rows 0 to 20 are at least 980 s old, which makes 21 candidates; the newest 15 of them run
    // from m0020 down to m0006.
    seedRows("w", 40, 1000);
    // m0000 was created 1000 s ago, m0020 980 s ago.
    const QList<CachedMessageRow> rows =
        awaitMsg(messagesDao().messagesBefore(startTime().addSecs(-980), "w"));
    ASSERT_EQ(rows.size(), 15);
    EXPECT_EQ(rows.first().messageId, "m0020");
    EXPECT_EQ(rows.last().messageId, "m0006");
}

TEST_F(CachedMessagesDaoTest, NewestRowPutsRowsWithoutUpdateTimeLast) {
    const QDateTime t = startTime();
    // The five rows share one creation time, so the winner is decided by update time and then by
    // id as text. In slug n, z has the highest id but no update time and loses; b beats a on the
    // tie.
    awaitMsg(messagesDao().upsertAll({
        CachedMessagesCompanion::insert("a", "n", t, "{}", t, std::optional<QDateTime>(t)),
        CachedMessagesCompanion::insert("z", "n", t, "{}", t, std::optional<QDateTime>()),
        CachedMessagesCompanion::insert("b", "n", t, "{}", t, std::optional<QDateTime>(t)),
        CachedMessagesCompanion::insert("y", "only-null", t, "{}", t),
        CachedMessagesCompanion::insert("x", "only-null", t, "{}", t),
    }));
    EXPECT_EQ(awaitMsg(messagesDao().newestRowForSlug("n"))->messageId, "b");
    EXPECT_EQ(awaitMsg(messagesDao().newestRowForSlug("only-null"))->messageId, "y");
    EXPECT_FALSE(awaitMsg(messagesDao().newestRowForSlug("none")).has_value());
}

TEST_F(CachedMessagesDaoTest, SeenMarkTouchesOnlyObjectsNotYetSeenUpToTheTime) {
    struct Case {
        const char* id;
        const char* raw;
        qint64 ago;
        const char* after; // nullptr: unchanged
    };
    // The expected texts also fix the key's position: an existing is_seen changes in place, a
    // missing one is appended. Age 50 sits exactly on the time passed below and counts; 49 is one
    // second too new.
    const Case cases[] = {
        {"false", R"({"is_seen":false,"x":1})", 100, R"({"is_seen":true,"x":1})"},
        {"missing", R"({"x":1})", 100, R"({"x":1,"is_seen":true})"},
        {"true", R"({"is_seen":true})", 100, nullptr},
        {"broken", R"({"is_seen":fa)", 100, nullptr},
        {"list", R"([1,2])", 100, nullptr},
        {"at-time", R"({})", 50, R"({"is_seen":true})"},
        {"later", R"({})", 49, nullptr},
    };
    QList<CachedMessagesCompanion> rows;
    for (const Case& c : cases) {
        rows << daoRow(c.id, "seen", c.ago, c.raw);
    }
    rows << daoRow("other-slug", "elsewhere", 100, "{}");
    awaitMsg(messagesDao().upsertAll(rows));

    // The three changed rows are "false", "missing" and "at-time".
    EXPECT_EQ(awaitMsg(messagesDao().markSeenUpTo("seen", startTime().addSecs(-50))), 3);
    for (const Case& c : cases) {
        const QString raw = awaitMsg(messagesDao().rowById(c.id))->rawJson;
        // Compares the text, not parsed JSON, because "broken" cannot be parsed and an untouched
        // row must keep its exact content.
        EXPECT_EQ(raw, QString::fromUtf8(c.after ? c.after : c.raw)) << c.id;
    }
    EXPECT_EQ(awaitMsg(messagesDao().rowById("other-slug"))->rawJson, "{}");
}

TEST_F(CachedMessagesDaoTest, UpsertChangesOnlyTheCarriedColumns) {
    // The first write sets the deleted flag and the update time, so a second write that reset them
    // would show.
    CachedMessagesCompanion first = daoRow("m", "s", 10, R"({"v":1})");
    first.isDeleted = true;
    first.updatedAt = std::optional<QDateTime>(startTime());
    awaitMsg(messagesDao().upsert(first));
    // Same id, another slug, no is_deleted and no updated_at: those stay.
    awaitMsg(messagesDao().upsert(daoRow("m", "moved", 5, R"({"v":2})")));
    const CachedMessageRow row = *awaitMsg(messagesDao().rowById("m"));
    EXPECT_EQ(row, (CachedMessageRow{"m", "moved", startTime().addSecs(-5), startTime(), true,
                                     R"({"v":2})", startTime()}));
}

TEST_F(CachedMessagesDaoTest, BatchIsAllOrNothingAndLogsItsSize) {
    DevLogCapture log;
    awaitMsg(messagesDao().upsertAll({}));
    EXPECT_TRUE(log.lines.isEmpty());

    // Only the id is set. The incomplete row stands after a valid one, so a batch that wrote row
    // by row would leave "a" behind.
    CachedMessagesCompanion incomplete;
    incomplete.messageId = QStringLiteral("no-slug");
    EXPECT_THROW(awaitMsg(messagesDao().upsertAll({daoRow("a", "s", 1), incomplete})),
                 std::invalid_argument);
    EXPECT_FALSE(awaitMsg(messagesDao().rowById("a")).has_value());

    awaitMsg(messagesDao().upsertAll({daoRow("a", "s", 1), daoRow("b", "s", 2)}));
    // The whole list is compared, so the failed batch must not have logged a count either.
    EXPECT_EQ(log.lines, QStringList({"CachedMessagesDao: [CachedMessagesDao] upsertAll count=2"}));
}

TEST_F(CachedMessagesDaoTest, DeletesAndGroupedQueries) {
    awaitMsg(messagesDao().upsertAll({
        daoRow("a1", "a", 1, "{}", 7 * 86400), // cached exactly at the cut-off
        daoRow("b1", "b", 1, "{}", 7 * 86400 + 1),
        daoRow("b2", "b", 1, "{}", 7 * 86400 + 5),
        daoRow("c1", "c", 1, "{}", 0),
        daoRow("c2", "c", 2, "{}", 9 * 86400),
    }));
    const QDateTime cutoff = startTime().addSecs(-7 * 86400);
    // A slug is idle when its rows were all cached before the cutoff: a1 sits exactly on it and
    // does not count, and c1, cached just now, keeps c off the list despite the old c2.
    EXPECT_EQ(awaitMsg(messagesDao().idleSlugs(cutoff)), QStringList({"b"}));
    EXPECT_EQ(awaitMsg(messagesDao().slugsWithMoreThan(1)), QStringList({"b", "c"}));
    // From here each count depends on the deletes before it: this call takes c2, the id list takes
    // a1 and b1, the slug delete finds just b2, and deleteAll is left with c1.
    EXPECT_EQ(awaitMsg(messagesDao().deleteIdleBySlug("c", cutoff)), 1);
    EXPECT_EQ(awaitMsg(messagesDao().deleteByIds({})), 0);
    EXPECT_EQ(awaitMsg(messagesDao().deleteByIds({"a1", "b1", "zz"})), 2);
    EXPECT_EQ(awaitMsg(messagesDao().deleteBySlug("b")), 1);
    EXPECT_EQ(awaitMsg(messagesDao().updateRawJson("c1", R"({"k":1})")), 1);
    EXPECT_EQ(awaitMsg(messagesDao().rowById("c1"))->rawJson, R"({"k":1})");
    EXPECT_EQ(awaitMsg(messagesDao().deleteAll()), 1);
}

} // namespace
