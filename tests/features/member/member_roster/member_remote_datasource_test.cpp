/*
 * Checks what the member data source sends to the server and how it turns replies into results.
 * Each test gives the fake backend canned replies by method and path, runs a call to its end with
 * await, and then compares the result with the requests the backend recorded. Several tests also
 * capture the developer log, since some failures must be logged and others not. The profile test
 * does not use await for its retries, because it has to move the fake clock while the call is
 * still waiting.
 */
#include "api_harness.h"
#include "dev_log_capture.h"
#include "result_data.h"

#include "features/member/data/datasources/member_remote_datasource.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Fully decoded, so cases can write "ko ko" and "[]" as they are instead of in percent form.
QList<QPair<QString, QString>> queryOf(const FakeHttpRequest& request) {
    return request.query.queryItems(QUrl::FullyDecoded);
}

// The id is a text and "active" a boolean because a member with other types there does not parse.
QJsonArray memberRows(int count) {
    QJsonArray rows;
    for (int i = 0; i < count; ++i) {
        rows.append(QJsonObject{{"id", QString::number(i)}, {"name", "M"}, {"active", true}});
    }
    return rows;
}

class MemberRemoteDatasourceFixture : public ::testing::Test {
protected:
    // Throws when the time runs out, so a stuck request fails its test with a message instead of
    // reading an empty optional. The value is moved out, as the result is not needed again.
    template <class T> T await(QCoro::Task<T> task) {
        auto result = runTask(std::move(task), 10000);
        if (!result) {
            throw std::runtime_error("the request did not finish");
        }
        return std::move(*result);
    }

    // Declared before the source, which takes the service and the clock from it: members are built
    // in this order and destroyed in reverse.
    ApiHarness h;
    // The function answers with the very bound it is given, so whatever the source asks it for is
    // the same on each run.
    MemberRemoteDatasource source{*h.service, h.time, [](std::int64_t max) { return max; }};
};

TEST_F(MemberRemoteDatasourceFixture, TheMemberListSendsOnlyTheFiltersGiven) {
    // An empty list is enough, as this test looks only at the query.
    h.backend.onJson("GET", "/company/member-list", 200, QJsonObject{{"data", QJsonArray{}}});
    struct Case {
        const char* name;
        // A function and not a started task, so the request goes out only when the loop calls it,
        // after the old requests are cleared.
        std::function<QCoro::Task<Result<CompanyMemberListResponse>>()> call;
        QList<QPair<QString, QString>> query;
    };
    // A missing or empty filter leaves its key out altogether, even the status, while page and
    // per_page are sent in each case. Two excluded conversations give two entries under the same
    // key, not one joined value.
    const Case cases[] = {
        {"nothing but the page",
         [&] { return source.fetchCompanyMembers(1, "active", QString(), std::nullopt, {}); },
         {{"page", "1"}, {"per_page", "30"}, {"status", "active"}}},
        {"not even the status",
         [&] { return source.fetchCompanyMembers(2, QString()); },
         {{"page", "2"}, {"per_page", "30"}}},
        {"every filter, exclusions repeated",
         [&] {
             return source.fetchCompanyMembers(1, "banned", QString("ko ko"), QString("r9"),
                                               {"s-1", "s 2"});
         },
         {{"except_conversation_slugs[]", "s-1"},
          {"except_conversation_slugs[]", "s 2"},
          {"page", "1"},
          {"per_page", "30"},
          {"role_id", "r9"},
          {"search", "ko ko"},
          {"status", "banned"}}},
    };
    for (const Case& c : cases) {
        // Without this the count of one below would include the requests of earlier cases.
        h.backend.clearRequests();
        ASSERT_TRUE(await(c.call()).isSuccess()) << c.name;
        const auto requests = h.backend.requestsTo("/company/member-list", "GET");
        ASSERT_EQ(requests.size(), 1) << c.name;
        auto query = queryOf(requests[0]);
        // Both sides are sorted, so the order of the parameters is free; repeated keys remain
        // separate pairs and still count.
        std::sort(query.begin(), query.end());
        auto expected = c.query;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(query, expected) << c.name;
    }
}

TEST_F(MemberRemoteDatasourceFixture, PagingIsProbedWithoutMetaAndOtherRepliesGiveAnEmptyPage) {
    struct Case {
        const char* name;
        int status;
        QJsonValue body;
        int page;
        std::optional<PageMeta> meta; // none: a Failure
        int members;
    };
    // Without meta the last page is worked out from the row count. Page 2 with 30 rows is full, so
    // a page 3 is assumed; with 29 rows page 2 is the last. The total is then just the rows of
    // this page. Given meta wins, and its last_page may be a text: "4" reads as 4. No content is a
    // success with an empty page, while 404 is a failure.
    const Case cases[] = {
        {"a full page without meta", 200, QJsonObject{{"data", memberRows(30)}}, 2,
         PageMeta{2, 3, 30, 30, std::nullopt}, 30},
        {"a short page without meta", 200, QJsonObject{{"data", memberRows(29)}}, 2,
         PageMeta{2, 2, 30, 29, std::nullopt}, 29},
        {"meta beside the rows", 200,
         QJsonObject{{"data", memberRows(2)},
                     {"meta", QJsonObject{{"current_page", 1},
                                          {"last_page", "4"},
                                          {"per_page", 30},
                                          {"total", 92}}}},
         1, PageMeta{1, 4, 30, 92, std::nullopt}, 2},
        {"no content", 204, QJsonValue(), 1, CompanyMemberListResponse::empty().meta, 0},
        {"not found", 404, QJsonObject{{"message", "Nothing here."}}, 1, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        h.backend.onJson("GET", "/company/member-list", c.status, c.body);
        // Made anew for each case, so a line logged by an earlier case cannot satisfy a later one.
        DevLogCapture log;
        const auto result = await(source.fetchCompanyMembers(c.page, "active"));
        // The failure carries the server's own message, and the same message goes to the log.
        if (!c.meta) {
            ASSERT_TRUE(result.isFailure()) << c.name;
            EXPECT_EQ(result.failure()->message, "Nothing here.") << c.name;
            EXPECT_TRUE(log.lines.contains("Error fetching company members: Nothing here."))
                << c.name;
            continue;
        }
        ASSERT_TRUE(result.isSuccess()) << c.name;
        EXPECT_EQ(result.data()->meta, *c.meta) << c.name;
        // The guessed last page is what drives loading on: 2 < 3 asks for another page, 2 < 2
        // stops.
        EXPECT_EQ(result.data()->meta.hasNextPage(), c.meta->currentPage < c.meta->lastPage);
        EXPECT_EQ(result.data()->members.size(), c.members) << c.name;
    }
}

TEST_F(MemberRemoteDatasourceFixture, RosterRowsAndChecksFollowTheirStatusRules) {
    struct Case {
        const char* name;
        const char* path;
        int status;
        QJsonValue body;
        std::function<QString()> call;
        const char* outcome;
        const char* logLine; // empty: nothing logged
    };
    // Both calls give rows, so one helper serves them. The outcome becomes one line of text, which
    // lets the table hold successes and failures alike.
    const auto rows = [&](bool sync) {
        const auto result = await(sync ? source.syncCompanySelectRows("c-1", "active")
                                       : source.fetchCompanySelectRows("active"));
        return result.isFailure() ? "failure " + result.failure()->message
                                  : QStringLiteral("rows %1").arg(result.data()->size());
    };
    // Booleans print as 1 and 0, so "check t2 1 0" means a sync is needed and no reset.
    const auto check = [&] {
        const auto result = await(source.checkCompanySelectMembers("c-1", "active"));
        if (result.isFailure()) {
            return "failure " + result.failure()->message;
        }
        const MemberCheckResult r = *result.data();
        return QStringLiteral("check %1 %2 %3")
            .arg(r.latestUpdatedAt.value_or("-"))
            .arg(r.needToSync)
            .arg(r.reset);
    };
    const QJsonObject refusal{{"message", "Server is busy."}};
    // Row calls accept only 200 here: 204 and 202 fail with unexpected_error and are logged with
    // their status. Entries that are not objects are dropped, so three entries give one row, and
    // an object without "data" gives none. The sync reply may also be a bare list. A check that
    // comes as a list or without content fails with a fixed message and no log line, but a flag of
    // the wrong type gives the general message and is logged.
    const Case cases[] = {
        {"rows", "/company/member-list/select", 200,
         QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "1"}}, "stray", 4}}},
         [&] { return rows(false); }, "rows 1", ""},
        {"rows of another shape", "/company/member-list/select", 200,
         QJsonObject{{"members", QJsonArray{}}}, [&] { return rows(false); }, "rows 0", ""},
        {"rows, no content", "/company/member-list/select", 204, QJsonValue(),
         [&] { return rows(false); }, "failure unexpected_error",
         "MemberRemoteDatasource: company member select rows: HTTP 204"},
        {"rows refused", "/company/member-list/select", 500, refusal, [&] { return rows(false); },
         "failure Server is busy.",
         "MemberRemoteDatasource: Error fetching company member select rows: Server is busy."},
        {"sync, accepted", "/company/member-list/select/sync", 202, QJsonObject{},
         [&] { return rows(true); }, "failure unexpected_error",
         "MemberRemoteDatasource: company member sync rows: HTTP 202"},
        {"sync", "/company/member-list/select/sync", 200,
         QJsonArray{QJsonObject{{"id", "1"}}, QJsonObject{{"id", "2"}}}, [&] { return rows(true); },
         "rows 2", ""},
        {"check in data", "/company/member-list/select/check", 200,
         QJsonObject{{"data", QJsonObject{{"need_to_sync", true}, {"latest_updated_at", "t2"}}}},
         check, "check t2 1 0", ""},
        {"check as a list", "/company/member-list/select/check", 200, QJsonArray{1}, check,
         "failure Failed to check company members", ""},
        {"check, no content", "/company/member-list/select/check", 204, QJsonValue(), check,
         "failure Failed to check company members", ""},
        {"check with a flag of another type", "/company/member-list/select/check", 200,
         QJsonObject{{"reset", "yes"}}, check, "failure Something went wrong. Please try again.",
         "MemberRemoteDatasource: Error checking company members: Something went wrong. Please "
         "try again."},
    };
    for (const Case& c : cases) {
        h.backend.onJson("GET", c.path, c.status, c.body);
        DevLogCapture log;
        EXPECT_EQ(c.call(), QString::fromUtf8(c.outcome)) << c.name;
        // Other parts may log during the same request, so only the lines that name the data source
        // are compared.
        const QStringList ours = log.lines.filter("MemberRemoteDatasource");
        EXPECT_EQ(ours, *c.logLine ? QStringList{QString::fromUtf8(c.logLine)} : QStringList())
            << c.name;
    }
    // Requests are not cleared in the loop, so the first one recorded belongs to "check in data".
    // It shows that the first argument of the check is sent as "since".
    const auto checks = h.backend.requestsTo("/company/member-list/select/check", "GET");
    ASSERT_FALSE(checks.isEmpty());
    auto query = queryOf(checks[0]);
    std::sort(query.begin(), query.end());
    EXPECT_EQ(query, (QList<QPair<QString, QString>>{{"since", "c-1"}, {"status", "active"}}));
}

TEST_F(MemberRemoteDatasourceFixture, InvitationsAndChangesSendTheirBodies) {
    // The status codes differ on purpose between the calls below, since each call has its own rule
    // for which of them it reads.
    h.backend.onJson("POST", "/conversation/invite", 201, QJsonObject{{"message", "Invited."}});
    h.backend.onJson("POST", "/company/invite", 202, QJsonObject{});
    h.backend.onJson("POST", "/conversation/s 1/external-invite", 200, QJsonArray{});
    h.backend.onJson("POST", "/company/check-invite", 201, QJsonObject{{"exists", true}});
    h.backend.onJson("GET", "/chat-roles/list", 200, QJsonObject{{"data", QJsonArray{}}});

    // With the flag false the invitation goes to the conversation path. The chat role is sent in
    // lower case, "Admin" as "admin", and a missing role id is sent as null instead of being left
    // out.
    const auto invited = await(
        source.inviteMembers(QString("Admin"), {"a@x.mm"}, std::nullopt, "s1", false, {"7", "8"}));
    ASSERT_TRUE(invited.isSuccess());
    EXPECT_EQ(invited.data()->message, QString("Invited."));
    EXPECT_EQ(h.backend.requestsTo("/conversation/invite").last().jsonObject(),
              (QJsonObject{{"emails", QJsonArray{"a@x.mm"}},
                           {"slug", "s1"},
                           {"role_id", QJsonValue::Null},
                           {"chat_role", "admin"},
                           {"user_ids", QJsonArray{"7", "8"}}}));

    // With the flag true the same call goes to the company path. No chat role means no "chat_role"
    // key, unlike the role id above, and empty lists are still sent. This 202 reply counts as a
    // failure.
    const auto company =
        await(source.inviteMembers(std::nullopt, {}, QString("r2"), "c1", true, {}));
    EXPECT_EQ(company.error(), QString("Failed to invite members"));
    EXPECT_EQ(h.backend.requestsTo("/company/invite").last().jsonObject(),
              (QJsonObject{{"emails", QJsonArray{}},
                           {"slug", "c1"},
                           {"role_id", "r2"},
                           {"user_ids", QJsonArray{}}}));

    // The space in the slug has to be escaped in the path, "s 1" becoming "s%201"; the backend
    // itself is addressed by the decoded path.
    const auto external = await(source.inviteExternalMembers({"b@y.mm"}, "s 1"));
    EXPECT_EQ(external.error(), QString("Something went wrong. Please try again."))
        << "a reply that is not an object";
    EXPECT_EQ(h.backend.requestsTo("/conversation/s 1/external-invite").last().rawPath,
              "/conversation/s%201/external-invite");

    // The reply says that the invitation exists, but with status 201 the call succeeds with the
    // default, false.
    const auto checked = await(source.checkInvite("c@z.mm", "s1"));
    ASSERT_TRUE(checked.isSuccess());
    EXPECT_FALSE(checked.data()->exists) << "201 is not read";
    EXPECT_EQ(h.backend.requestsTo("/company/check-invite").last().jsonObject(),
              (QJsonObject{{"email", "c@z.mm"}, {"slug", "s1"}}));

    // The list is expected under "roles"; a reply without that key is an empty list and not a
    // failure.
    EXPECT_EQ(await(source.fetchChatRoles()).valueOrThrow().size(), 0) << "no \"roles\"";
    // The stray 3 is dropped, which leaves one role.
    h.backend.onJson("GET", "/chat-roles/list", 200,
                     QJsonObject{{"roles", QJsonArray{QJsonObject{{"value", "admin"}}, 3}}});
    EXPECT_EQ(await(source.fetchChatRoles()).valueOrThrow().size(), 1);
    // No content is a failure here, unlike for the member list, where it is an empty page.
    h.backend.onJson("GET", "/chat-roles/list", 204, QJsonValue());
    EXPECT_EQ(await(source.fetchChatRoles()).error(), QString("Failed to fetch chat roles"));

    // Even 202 is an error for a role change, and the message is a key-like text. The arguments
    // come as role and then user, so a swap would go unnoticed by the compiler; the body check
    // catches it.
    h.backend.onJson("POST", "/company/update-member-role", 202, QJsonObject{});
    EXPECT_EQ(await(source.updateMemberRole("r1", "7")).error(),
              QString("failed_to_update_role_please_try_again"));
    EXPECT_EQ(h.backend.requestsTo("/company/update-member-role").last().jsonObject(),
              (QJsonObject{{"user_id", "7"}, {"role_id", "r1"}}));

    // A count that is not given reads as 0, so the third value of the summary is 0.
    h.backend.onJson("GET", "/company/member-summary", 200,
                     QJsonObject{{"data", QJsonObject{{"total", 3}, {"active", 2}}}});
    EXPECT_EQ(await(source.fetchMemberSummary()).valueOrThrow(), (MemberSummary{3, 2, 0}));
    // A reply that is not an object still succeeds, with a summary of zeros.
    h.backend.onJson("GET", "/company/member-summary", 200, QJsonArray{});
    EXPECT_EQ(await(source.fetchMemberSummary()).valueOrThrow(), MemberSummary{});
}

TEST_F(MemberRemoteDatasourceFixture, ProfileUpdatesWaitForTheUploadToSettle) {
    // An upload that is still being processed is answered with 422, and the call tries again up to
    // three times. Two such answers end in success on the third request; four outlast the retries,
    // so the fourth request's error is the result.
    for (const int settlingAnswers : {2, 4}) {
        // Starts from zero in each pass, and the handler registered below replaces the one from
        // the pass before.
        int served = 0;
        h.backend.on("POST", "/company/member-list/{id}/profile",
                     [&served, settlingAnswers](const FakeHttpRequest&) {
                         if (served++ < settlingAnswers) {
                             return FakeHttpReply::json(
                                 422, QJsonObject{{"message", "upload_not_completed"}});
                         }
                         return FakeHttpReply::json(200, QJsonObject{{"message", "Saved."}});
                     });
        h.backend.clearRequests();
        // Held instead of awaited, because the call pauses on the fake clock and only this test
        // moves that clock.
        TaskResult<Result<std::optional<QString>>> result(
            source.updateMemberProfile("Ko Ko", QString("up-1"), "m 7"));
        // The wait doubles: two refusals wait 500 and 1000, and four refusals 500, 1000 and 2000.
        // The minimum with 3 stops the loop where the call gives up, as no further timer would
        // come.
        for (int wait = 500, i = 0; i < std::min(settlingAnswers, 3); ++i, wait *= 2) {
            // Waits until the retry timer has been set before moving the clock; moving it earlier
            // would pass by a timer that does not exist yet. It also shows that the delay is exact
            // and that nothing else is pending.
            ASSERT_TRUE(waitForOnlyTimerDueIn(h.time, wait)) << settlingAnswers << " " << wait;
            h.time.advance(wait);
        }
        // After the last wait the final request still has to travel through the event loop.
        ASSERT_TRUE(spinUntil([&] { return result.isDone(); }));
        const auto requests = h.backend.requestsTo("/company/member-list/m 7/profile", "POST");
        if (settlingAnswers == 2) {
            EXPECT_EQ(result.get().valueOrThrow(), std::optional<QString>("Saved."));
            EXPECT_EQ(requests.size(), 3);
        } else {
            EXPECT_EQ(result.get().error(), QString("upload_not_completed"));
            EXPECT_EQ(requests.size(), 4);
        }
        EXPECT_EQ(requests.last().jsonObject(),
                  (QJsonObject{{"name", "Ko Ko"}, {"upload_id", "up-1"}}));
    }
    // A success without a message: the outer optional says that the call succeeded, the inner one
    // that no message came. A failure would leave the outer one empty.
    h.backend.onJson("POST", "/company/member-list/9/profile", 200, QJsonObject{});
    EXPECT_EQ(dataCopy(await(source.updateMemberProfile("Mya", QString(), "9"))),
              std::optional<std::optional<QString>>(std::in_place, std::nullopt));
    // An empty upload id is left out of the body, so only the name is changed.
    EXPECT_EQ(h.backend.requestsTo("/company/member-list/9/profile").last().jsonObject(),
              (QJsonObject{{"name", "Mya"}}));
    // In a path ".." means one level up, so as a member id it would lead to another address; the
    // call has to fail.
    EXPECT_TRUE(await(source.updateMemberProfile("Mya", std::nullopt, "..")).isFailure());
}

} // namespace
