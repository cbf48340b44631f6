/*
 * Drives a member repository against scripted REST replies and judges each call by what it
 * returns, by the rows and cursor the cache holds afterwards, and for reloads by what was logged.
 * The fixture seeds company c1 with two old rows and cursor-0, so an untouched cache can be told
 * apart from a rewritten one. The reload and sync tests run tables of cases and seed that state
 * again before each case. The fake backend outlives this reseeding, so its routes and recorded
 * requests carry over from case to case.
 */
#include "api_harness.h"
#include "dev_log_capture.h"
#include "list_cache_fixture.h"

#include "core/socket/reverb_service.h"
#include "features/member/data/datasources/member_local_data_source.h"
#include "features/member/data/datasources/member_remote_datasource.h"
#include "features/member/data/repositories/member_repository_impl.h"

#include <QJsonArray>

namespace {

// The company is a JSON value rather than text so that a case can give it a wrong type:
// QJsonValue() makes company_id null, and 7 makes it a number.
QJsonObject repoRow(const char* id, const char* name, const QJsonValue& company = "c1") {
    return QJsonObject{{"id", id}, {"name", name}, {"active", true}, {"company_id", company}};
}

// A failure reads as an empty list here, so the names alone cannot tell it from an empty roster;
// the table tests look at isFailure() as well.
QStringList repoNames(const Result<QList<CompanyMember>>& result) {
    QStringList names;
    for (const CompanyMember& member : result.dataOr(QList<CompanyMember>())) {
        names << member.name;
    }
    return names;
}

// The repository over the fake backend, a real database file and preferences, and no
// realtime socket.
class MemberRepositoryTest : public ListCacheFixture {
protected:
    void SetUp() override {
        ListCacheFixture::SetUp();
        // The test and the repository share this data source, so what the repository writes can be
        // read back without going through it.
        local = std::make_shared<MemberLocalDataSource>(db->cachedCompanyMembersDao(), prefs);
        repository = std::make_unique<MemberRepositoryImpl>(
            std::make_shared<MemberRemoteDatasource>(*h.service, h.time), nullptr, local, h.time);
        // What the cache held before each case.
        awaitCache(local->replaceMembers(QDateTime::currentDateTime(), "c1",
                                         {repoRow("1", "Old Aye"), repoRow("2", "Old Bo")}));
        awaitCache(local->setCursor("c1", QString("cursor-0")));
    }

    void serveRoster(const QString& path, const QJsonArray& rows) {
        h.backend.onJson("GET", path, 200, QJsonObject{{"data", rows}});
    }
    // Sorted, so expected lists are written alphabetically and do not depend on the order in which
    // the cache returns its rows.
    QStringList cachedNames() {
        QStringList names;
        for (const CompanyMember& member : awaitCache(local->getMembers("c1"))) {
            names << member.name;
        }
        names.sort();
        return names;
    }

    ApiHarness h;
    std::shared_ptr<MemberLocalDataSource> local;
    std::unique_ptr<MemberRepositoryImpl> repository;
    bool current = true;
    // Reads the flag at the moment of the call, so a case can change current after the repository
    // has been built.
    MemberRepository::StillCurrent stillCurrent = [this] { return current; };
};

TEST_F(MemberRepositoryTest, AReloadWritesOnlyTheCompanysParsedRowsWhileCurrent) {
    struct Case {
        const char* name;
        QJsonArray rows;
        std::optional<QString> cursor;
        bool current;
        // The names joined in the order the result gives them, or "failure " followed by the
        // message.
        const char* outcome;
        QStringList cached;
        std::optional<QString> storedCursor;
        const char* logLine;
    };
    const QStringList old{"Old Aye", "Old Bo"};
    // Result and cache are separate expectations: in "no longer current" the caller still gets Aye
    // while the cache keeps both old rows and cursor-0. One row with a null company among three is
    // enough to refuse the whole reply, so Aye and Bo are not written either.
    const Case cases[] = {
        {"replaced with the new cursor",
         {repoRow("1", "Aye"), repoRow("3", "Cy")},
         "cursor-1",
         true,
         "Aye,Cy",
         {"Aye", "Cy"},
         "cursor-1",
         "MemberRepository: reloadCompanyMembers companyId=c1 count=2"},
        {"no cursor removes the stored one",
         {repoRow("1", "Aye")},
         std::nullopt,
         true,
         "Aye",
         {"Aye"},
         std::nullopt,
         "MemberRepository: reloadCompanyMembers companyId=c1 count=1"},
        {"no longer current",
         {repoRow("1", "Aye")},
         "cursor-1",
         false,
         "Aye",
         old,
         "cursor-0",
         "MemberRepository: reloadCompanyMembers companyId=c1 count=1"},
        {"no rows", {}, "cursor-1", true, "", old, "cursor-0", ""},
        {"all rows foreign",
         {repoRow("1", "Aye", "c2")},
         "cursor-1",
         true,
         "failure unexpected_error",
         old,
         "cursor-0",
         "MemberRepository: roster rows not for company c1 — dropped"},
        {"one foreign row among many",
         {repoRow("1", "Aye"), repoRow("2", "Bo"), repoRow("3", "Cy", QJsonValue())},
         "cursor-1",
         true,
         "failure unexpected_error",
         old,
         "cursor-0",
         "MemberRepository: roster rows not for company c1 — dropped"},
        {"an active flag as text",
         {repoRow("1", "Aye"), QJsonObject{{"id", "2"}, {"active", "yes"}, {"company_id", "c1"}}},
         "cursor-1",
         true,
         "failure unexpected_error",
         old,
         "cursor-0",
         "MemberRepository: roster parse failed"},
    };
    for (const Case& c : cases) {
        // An earlier case may have replaced the rows or removed the cursor, so both are seeded
        // again; gtest itself calls SetUp() just once per test.
        SetUp();
        serveRoster("/company/member-list/select", c.rows);
        current = c.current;
        DevLogCapture log;
        const auto result =
            awaitCache(repository->reloadCompanyMembers("c1", c.cursor, stillCurrent));
        EXPECT_EQ(result.isFailure() ? "failure " + result.failure()->message
                                     : repoNames(result).join(','),
                  QString::fromUtf8(c.outcome))
            << c.name;
        EXPECT_EQ(cachedNames(), c.cached) << c.name;
        EXPECT_EQ(local->getCursor("c1"), c.storedCursor) << c.name;
        const QStringList ours = log.lines.filter("MemberRepository: ");
        // The first character decides: a text that has one demands exactly one repository line
        // starting with that text, and a text without any demands that the repository logged
        // nothing.
        if (*c.logLine) {
            // This has to stop the test on a mismatch, because ours[0] below needs a line to
            // exist.
            ASSERT_EQ(ours.size(), 1) << c.name << ours.join('\n').toStdString();
            EXPECT_TRUE(ours[0].startsWith(QString::fromUtf8(c.logLine))) << c.name;
        } else {
            EXPECT_TRUE(ours.isEmpty()) << c.name;
        }
    }
    // A number never equals the text id.
    EXPECT_FALSE(MemberRepositoryImpl::allRowsBelongTo({repoRow("1", "Aye", 7)}, "7"));
    // With no rows there is none that could belong elsewhere, so the check holds.
    EXPECT_TRUE(MemberRepositoryImpl::allRowsBelongTo({}, "7"));
}

TEST_F(MemberRepositoryTest, ASyncUpsertsMovesTheCursorAndGivesTheWholeCachedRoster) {
    struct Case {
        const char* name;
        QJsonArray rows;
        bool current;
        // The order of the names does not matter here, since both sides are sorted before they are
        // compared.
        const char* outcome;
        QStringList cached;
        std::optional<QString> storedCursor;
    };
    const QStringList old{"Old Aye", "Old Bo"};
    // Rows merge by id: cached 1 Old Aye and 2 Old Bo with incoming 2 Bo and 3 Cy give Old Aye, Bo
    // and Cy. An empty delta still moves the cursor to cursor-1. Unlike a reload, a sync that is
    // no longer current fails instead of returning rows.
    const Case cases[] = {
        {"rows changed",
         {repoRow("2", "Bo"), repoRow("3", "Cy")},
         true,
         "Cy,Bo,Old Aye",
         {"Bo", "Cy", "Old Aye"},
         "cursor-1"},
        {"nothing changed", {}, true, "Old Aye,Old Bo", old, "cursor-1"},
        {"no longer current",
         {repoRow("3", "Cy")},
         false,
         "failure Roster write skipped — session changed",
         old,
         "cursor-0"},
        {"foreign rows",
         {repoRow("3", "Cy", "c9")},
         true,
         "failure unexpected_error",
         old,
         "cursor-0"},
    };
    for (const Case& c : cases) {
        SetUp();
        serveRoster("/company/member-list/select/sync", c.rows);
        current = c.current;
        // The third argument is the cursor to store on success; the last is the one sent to the
        // server as since.
        const auto result = awaitCache(
            repository->syncCompanyMembers("c1", stillCurrent, QString("cursor-1"), "cursor-0"));
        QStringList names = repoNames(result);
        names.sort();
        QStringList expected = QString::fromUtf8(c.outcome).split(',');
        expected.sort();
        // When a failure was expected but rows came back, the names are compared with the message
        // split at its commas, so the case still fails.
        if (result.isFailure()) {
            EXPECT_EQ("failure " + result.failure()->message, QString::fromUtf8(c.outcome))
                << c.name;
        } else {
            EXPECT_EQ(names, expected) << c.name;
        }
        EXPECT_EQ(cachedNames(), c.cached) << c.name;
        EXPECT_EQ(local->getCursor("c1"), c.storedCursor) << c.name;
    }
    // The backend has recorded a request for each case by now, so this looks at the one from the
    // last case.
    const auto request = h.backend.requestsTo("/company/member-list/select/sync").last();
    EXPECT_EQ(request.query.queryItemValue("since"), "cursor-0");
    EXPECT_EQ(request.query.queryItemValue("status"), "active");
    EXPECT_FALSE(request.query.hasQueryItem("since_id"));
}

TEST_F(MemberRepositoryTest, TheSocketCheckNeedsAUserAndAConnectedSocket) {
    DevLogCapture log;
    // The user id is checked before the socket: both are missing here, yet the message names the
    // user id.
    EXPECT_EQ(repository->sendCompanyMemberCheck("cursor-0", "").error(),
              QString("Member check not sent — no user id"));
    EXPECT_EQ(repository->sendCompanyMemberCheck("cursor-0", "7").error(),
              QString("Member check not sent — socket unavailable"));
    // A service that exists but has not been connected must give the same answer as having no
    // service.
    const std::shared_ptr<ReverbService> idle = ReverbService::create(
        nullptr, [] { return true; }, h.time);
    MemberRepositoryImpl withIdleSocket(
        std::make_shared<MemberRemoteDatasource>(*h.service, h.time), idle, local, h.time);
    EXPECT_EQ(withIdleSocket.sendCompanyMemberCheck("cursor-0", "7").error(),
              QString("Member check not sent — socket unavailable"));
    EXPECT_TRUE(log.lines.filter("whisper sent").isEmpty());
    EXPECT_EQ(repository->getCompanyMemberCursor("c1"), QString("cursor-0"));
}

TEST_F(MemberRepositoryTest, PassThroughsHandBackTheDataSourcesOutcome) {
    // The message in the 403 body is expected back unchanged as the error text.
    h.backend.onJson("POST", "/company/update-member-role", 403,
                     QJsonObject{{"message", "permission_denied"}});
    h.backend.onJson("GET", "/chat-roles/list", 200,
                     QJsonObject{{"roles", QJsonArray{QJsonObject{{"value", "owner"}}}}});
    EXPECT_EQ(awaitCache(repository->updateMemberRole("r1", "7")).error(),
              QString("permission_denied"));
    EXPECT_EQ(awaitCache(repository->fetchChatRoles()).valueOrThrow().value(0).value, "owner");
    h.backend.onJson("GET", "/company/member-list/select", 200,
                     QJsonObject{{"data", QJsonArray{repoRow("5", "Five")}}});
    EXPECT_EQ(repoNames(awaitCache(repository->fetchActiveCompanyMembers())), QStringList{"Five"});
}

} // namespace
