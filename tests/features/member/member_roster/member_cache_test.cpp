/*
 * Checks the member cache through a real SQL table and the stored preferences. Before each test
 * the fixture builds a MemberLocalDataSource over the database's DAO and prefs. The tests write
 * through that source or with plain SQL, then read back in two ways: members() gives the rows that
 * decode, while rowCount() and the scalar queries look at the table itself. The gap between the
 * two shows rows that are stored but unreadable. Some tests also hold the global thread pool or
 * queue work without waiting, to fix the order in which reads and writes run.
 */
#include "dev_log_capture.h"
#include "list_cache_fixture.h"

#include "features/member/data/datasources/member_local_data_source.h"
#include "features/member/data/db/cached_company_members_dao.h"

#include <QDateTime>
#include <QJsonArray>
#include <QSemaphore>
#include <QThreadPool>

namespace {

// Only an undefined id leaves the key out. QJsonValue() is null, not undefined, so the rows named
// "No id" carry "id": null. The company written into the row is separate from the company the row
// is stored under.
QJsonObject rosterRow(const QJsonValue& id, const QString& name, const QString& company = "A") {
    QJsonObject row{{"name", name}, {"active", true}, {"company_id", company}};
    if (!id.isUndefined()) {
        row.insert("id", id);
    }
    return row;
}

// Sorted, so comparisons do not depend on the order of rows; namesInOrder keeps that order for
// tests that check it.
QStringList memberNames(const QList<CompanyMember>& members) {
    QStringList names;
    for (const CompanyMember& member : members) {
        names << member.name;
    }
    names.sort();
    return names;
}

class MemberCacheTest : public ListCacheFixture {
protected:
    // The base set-up has to come first, because the source is built from db and prefs.
    void SetUp() override {
        ListCacheFixture::SetUp();
        source = std::make_unique<MemberLocalDataSource>(db->cachedCompanyMembersDao(), prefs);
    }

    QList<CompanyMember> members(const QString& companyId) {
        return awaitCache(source->getMembers(companyId));
    }
    // Tests that check cached_at pass a fixed time; the others take the current one.
    bool replace(const QString& companyId, const QList<QJsonObject>& rows,
                 const QDateTime& at = QDateTime::currentDateTime()) {
        return awaitCache(source->replaceMembers(at, companyId, rows));
    }
    // Counts stored rows, including those that members() skips because their JSON does not read.
    int rowCount(const QString& companyId) {
        return scalarInt("SELECT COUNT(*) FROM cached_company_members WHERE company_id = '" +
                         companyId.toStdString() + "'");
    }

    // Rows of companies A and B alternating in the table, so every part of one company's read
    // also spans rows of the other; named "<company> <nnnn>".
    void interleaveTwoCompanies(int perCompany) {
        // Even x goes to A and odd x to B, and x / 2 is the member id in four digits: with 3000
        // per company, x = 3000 is A's "1500" and x = 3001 is B's "1500". json('true') writes a
        // JSON boolean, which "active" must be for the row to read. The insert names no columns,
        // so the values follow the table's order: company, member id, JSON, time.
        exec("WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < " +
             std::to_string(2 * perCompany - 1) +
             ") INSERT INTO cached_company_members "
             "SELECT c, printf('%04d', x / 2), json_object('id', printf('%04d', x / 2), "
             "'name', printf('%s %04d', c, x / 2), 'active', json('true')), 0 "
             "FROM (SELECT x, CASE x % 2 WHEN 0 THEN 'A' ELSE 'B' END AS c FROM n)");
    }

    std::unique_ptr<MemberLocalDataSource> source;
};

TEST_F(MemberCacheTest, ReplacingOneCompanyKeepsTheOthersAndLeavesOutRowsWithoutId) {
    // Declared before the first replacement, since the log lines checked at the end come from
    // these calls.
    DevLogCapture log;
    ASSERT_TRUE(replace("A", {rosterRow("1", "Aye"), rosterRow("2", "Bo")}));
    // Both companies hold an id "1", so a key on the member id alone would make them collide. Of
    // B's four rows the null and the empty id are left out, which leaves "1" and 9: two rows.
    ASSERT_TRUE(replace("B", {rosterRow("1", "Aye", "B"), rosterRow(QJsonValue(), "No id", "B"),
                              rosterRow("", "Empty id", "B"), rosterRow(9, "Nine", "B")}));
    EXPECT_EQ(memberNames(members("A")), (QStringList{"Aye", "Bo"}));
    EXPECT_EQ(rowCount("B"), 2);
    EXPECT_EQ(scalar("SELECT member_id FROM cached_company_members WHERE raw_json LIKE '%Nine%'"),
              "9")
        << "a numeric id is stored under its text";
    EXPECT_EQ(memberNames(members("B")), QStringList{"Aye"})
        << "a row whose id is a number is kept but does not read as a member";

    // An empty list is still a replacement: it empties company A and leaves B's two rows alone.
    ASSERT_TRUE(replace("A", {}));
    EXPECT_EQ(rowCount("A"), 0);
    EXPECT_EQ(rowCount("B"), 2);
    // The logged count is of rows stored, not of rows given: B was handed four and logs 2.
    EXPECT_TRUE(
        log.lines.contains("CachedCompanyMembersDao: replaceForCompany companyId=B count=2"))
        << log.lines.join('\n').toStdString();
    EXPECT_TRUE(
        log.lines.contains("CachedCompanyMembersDao: replaceForCompany companyId=A count=0"));
    EXPECT_TRUE(log.lines.filter("Nine").isEmpty()) << "rows are never logged";
}

TEST_F(MemberCacheTest, UpsertReplacesRawJsonAndTimeAndBrokenRowsAreSkippedOnRead) {
    // Whole seconds, so the stored cached_at can be compared exactly.
    const QDateTime first = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    const QDateTime later = first.addSecs(3600);
    ASSERT_TRUE(replace("A", {rosterRow("1", "Aye"), rosterRow("2", "Bo")}, first));
    // Row 2 is overwritten, row 3 is added and the row with a null id is left out. Row 1 is not in
    // the list, so it keeps its JSON and its first time.
    ASSERT_TRUE(awaitCache(source->upsertMembers(
        later, "A",
        {rosterRow("2", "Bo Bo"), rosterRow("3", "Cy"), rosterRow(QJsonValue(), "No id")})));
    EXPECT_EQ(memberNames(members("A")), (QStringList{"Aye", "Bo Bo", "Cy"}));
    EXPECT_EQ(scalarInt("SELECT cached_at FROM cached_company_members WHERE member_id = '2'"),
              later.toSecsSinceEpoch());
    EXPECT_EQ(scalarInt("SELECT cached_at FROM cached_company_members WHERE member_id = '1'"),
              first.toSecsSinceEpoch());
    // Nothing to write counts as success.
    EXPECT_TRUE(awaitCache(source->upsertMembers(later, "A", {})));

    // Broken and wrong-shaped rows are skipped, and stay until the next replacement.
    exec("UPDATE cached_company_members SET raw_json = '{broken' WHERE member_id = '1'");
    // With the row before and the one after, this gives three kinds of bad row: text that does not
    // parse, JSON that is not an object, and an object whose "active" has the wrong type.
    exec("UPDATE cached_company_members SET raw_json = '[1,2]' WHERE member_id = '2'");
    exec("UPDATE cached_company_members SET raw_json = '{\"id\":\"3\",\"active\":\"yes\"}' "
         "WHERE member_id = '3'");
    // An upsert touches only the ids it is given, so the three bad rows stay beside Dee: four
    // stored, one readable.
    ASSERT_TRUE(awaitCache(source->upsertMembers(later, "A", {rosterRow("4", "Dee")})));
    EXPECT_EQ(memberNames(members("A")), (QStringList{"Dee"}));
    EXPECT_EQ(rowCount("A"), 4);
    ASSERT_TRUE(replace("A", {rosterRow("4", "Dee")}));
    EXPECT_EQ(rowCount("A"), 1);
}

TEST_F(MemberCacheTest, AnEmptyCompanyStartsNoWorkerAndAFullOneDecodesEveryRow) {
    // Every pool thread held: a read that needed one could not finish.
    QThreadPool* pool = QThreadPool::globalInstance();
    // Starts with no permits, so each job blocks its thread until the release below.
    QSemaphore held;
    const int threads = pool->maxThreadCount();
    for (int i = 0; i < threads; ++i) {
        pool->start([&held] { held.acquire(); });
    }
    // The time limit turns a read that is stuck behind the pool into an empty optional instead of
    // a hang.
    const auto none = runTask(source->getMembers("nobody"), 10000);
    // Released before any assertion: ASSERT_TRUE returns on failure, and the jobs would then still
    // refer to a semaphore that is gone, with the pool left blocked.
    held.release(threads);
    pool->waitForDone();
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->isEmpty());

    QList<QJsonObject> rows;
    for (int i = 0; i < 2000; ++i) {
        rows << rosterRow(QString::number(i),
                          QStringLiteral("Member %1").arg(i, 4, 10, QChar('0')));
    }
    ASSERT_TRUE(replace("A", rows));
    EXPECT_EQ(members("A").size(), 2000);
}

// Keeps the order of the read, so a part put together in the wrong place shows up.
QStringList namesInOrder(const QList<CompanyMember>& members) {
    QStringList names;
    for (const CompanyMember& member : members) {
        names << member.name;
    }
    return names;
}

// The prefix goes before the company: ("A", 2, "New ") gives "New A 0000" and "New A 0001".
QStringList expectedNames(const QString& company, int count, const QString& prefix = {}) {
    QStringList names;
    for (int i = 0; i < count; ++i) {
        names << prefix + company + QStringLiteral(" %1").arg(i, 4, 10, QChar('0'));
    }
    return names;
}

TEST_F(MemberCacheTest, ALargeRosterReadsWholeInTableOrderAndOnlyItsCompany) {
    interleaveTwoCompanies(3000);
    exec("UPDATE cached_company_members SET raw_json = '{broken' "
         "WHERE company_id = 'A' AND member_id = '1500'");
    QStringList expectedA = expectedNames("A", 3000);
    // Ids count from 0, so id 1500 is also index 1500. One bad row in the middle must cost one
    // name and shift nothing else.
    expectedA.removeAt(1500);
    EXPECT_EQ(namesInOrder(members("A")), expectedA);
    EXPECT_EQ(namesInOrder(members("B")), expectedNames("B", 3000));
}

TEST_F(MemberCacheTest, ALargeRosterReadsWhileEveryPoolThreadIsBusy) {
    interleaveTwoCompanies(2000);
    // The database thread reads every part itself when no pool thread comes to help.
    QThreadPool* pool = QThreadPool::globalInstance();
    QSemaphore held;
    const int threads = pool->maxThreadCount();
    for (int i = 0; i < threads; ++i) {
        pool->start([&held] { held.acquire(); });
    }
    const auto read = runTask(source->getMembers("A"), 10000);
    held.release(threads);
    pool->waitForDone();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(namesInOrder(*read), expectedNames("A", 2000));
}

TEST_F(MemberCacheTest, AReplacementQueuedBehindAReadIsNeverHalfSeen) {
    interleaveTwoCompanies(3000);
    QList<QJsonObject> renamed;
    for (int i = 0; i < 3000; ++i) {
        const QString id = QStringLiteral("%1").arg(i, 4, 10, QChar('0'));
        renamed << rosterRow(id, "New A " + id);
    }
    // Rows encoded first, so the replacement reaches the database right behind the read.
    const std::vector<CachedCompanyMembersCompanion> rows =
        MemberLocalDataSource::toCompanions("A", renamed, QDateTime::currentDateTime());
    // Neither task is awaited here, so the replacement is queued while the read is still
    // outstanding.
    TaskResult<QList<CompanyMember>> before(source->getMembers("A"));
    TaskResult<void> replacing(db->cachedCompanyMembersDao().replaceForCompany("A", rows));
    // An empty job queued last: once it has run, both tasks before it should be done, which the
    // next line asserts.
    awaitCache(db->run([](SQLite::Database&) { return 0; }));
    ASSERT_TRUE(before.isDone() && replacing.isDone());
    // The read gives old names throughout and the later one new names throughout; a mix in either
    // list would mean the replacement was seen halfway.
    EXPECT_EQ(namesInOrder(before.get()), expectedNames("A", 3000));
    EXPECT_EQ(namesInOrder(members("A")), expectedNames("A", 3000, "New "));
}

TEST_F(MemberCacheTest, CursorsArePerCompanyAndEmptyMeansNone) {
    EXPECT_EQ(source->getCursor("A"), std::nullopt);
    awaitCache(source->setCursor("A", QString("2024-05-01T00:00:00.000000Z")));
    // An empty cursor reads back as none, just like one that was not set.
    awaitCache(source->setCursor("B", QString()));
    EXPECT_EQ(source->getCursor("A"), QString("2024-05-01T00:00:00.000000Z"));
    EXPECT_EQ(source->getCursor("B"), std::nullopt);
    EXPECT_EQ(prefs->getString("member_sync_cursor_A"), QString("2024-05-01T00:00:00.000000Z"));
    // Setting no cursor removes the preference itself rather than storing an empty text.
    awaitCache(source->setCursor("A", std::nullopt));
    EXPECT_FALSE(prefs->getString("member_sync_cursor_A").has_value());
}

TEST_F(MemberCacheTest, ClearAllRemovesEveryCursorEvenWhenTheTableCannotBeEmptied) {
    // The trigger is not dropped afterwards, so the pass with the broken table has to be the last.
    for (const bool tableBroken : {false, true}) {
        ASSERT_TRUE(replace("A", {rosterRow("1", "Aye")}));
        ASSERT_TRUE(replace("B", {rosterRow("1", "Aye", "B")}));
        awaitCache(source->setCursor("A", QString("c-a")));
        awaitCache(source->setCursor("B", QString("c-b")));
        // This key shares the "sync_cursor_" part with the member cursors, so clearing by too
        // loose a match would remove it.
        savePref("mention_sync_cursor_s1", "kept");
        savePref("language", "my");
        if (tableBroken) {
            // Aborts the delete of any row, so clearAll has to get past a database error and still
            // remove the cursors. It is created after the replacements, which need to work.
            exec("CREATE TRIGGER keep_members BEFORE DELETE ON cached_company_members "
                 "BEGIN SELECT RAISE(ABORT, 'locked'); END");
        }
        DevLogCapture log;
        awaitCache(source->clearAll());
        EXPECT_FALSE(source->getCursor("A")) << tableBroken;
        EXPECT_FALSE(source->getCursor("B")) << tableBroken;
        EXPECT_EQ(prefs->getString("mention_sync_cursor_s1"), QString("kept"));
        EXPECT_EQ(prefs->getString("language"), QString("my"));
        // In the broken pass both rows survive, and the failure shows only as one log line, not as
        // an exception.
        EXPECT_EQ(rowCount("A") + rowCount("B"), tableBroken ? 2 : 0);
        EXPECT_EQ(log.lines.filter("MemberLocalDataSource: clearAll failed").size(),
                  tableBroken ? 1 : 0);
    }
}

} // namespace
