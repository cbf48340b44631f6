/*
 * Checks the conversation data source against a fake backend: which query, path and body each call
 * sends, and how replies become models or error texts. Each test registers a reply, awaits a call
 * on the shared source, then inspects the result and the recorded requests. Registering the same
 * method and path again puts the newer reply in force, which several tests rely on to send one
 * call through different outcomes. The update retry test also steps the virtual clock through the
 * waits between attempts.
 */
#include "conversation_repository_fixture.h"

#include "core/network/exception_handler.h"
#include "dev_log_capture.h"
#include "features/conversation/data/datasources/conversation_remote_data_source.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

#include <algorithm>
#include <functional>

namespace {

QJsonObject conversationJson(const QString& id, const QString& slug) {
    return QJsonObject{{"id", id},
                       {"slug", slug},
                       {"name", "Chat " + id},
                       {"created_at", "2026-01-01T00:00:00Z"},
                       {"updated_at", "2026-02-01T10:00:00Z"}};
}

// Pairs sort by name and then value, so comparisons do not depend on the order in which the
// parameters were added.
QList<QPair<QString, QString>> sortedQuery(const FakeHttpRequest& request) {
    auto items = request.query.queryItems(QUrl::FullyDecoded);
    std::sort(items.begin(), items.end());
    return items;
}

class ConversationRemoteTest : public ConversationRepoTest {
protected:
    // The last argument returns the upper bound it is given instead of a random value, so retry
    // waits are exact and the update test can name them.
    ConversationRemoteDataSourceImpl source{*h.service, h.time,
                                            [](std::int64_t max) { return max; }};
};

} // namespace

TEST_F(ConversationRemoteTest, ListParametersLeaveOutEmptyScopeAndSearchAndAlwaysAskForThirty) {
    h.backend.onJson("GET", "/conversation/list", 200,
                     QJsonObject{{"data", QJsonArray{conversationJson("c1", "s1")}}});
    // Company and search are empty strings here and filled in the second call, so the two requests
    // show both sides of the rule.
    auto first = await(source.getConversations("feed", "", true, 2, QString("")));
    ASSERT_TRUE(first.isSuccess());
    auto second = await(source.getConversations("chat", "co-9", false, 1, QString("ops")));
    ASSERT_EQ(second.data()->size(), 1);
    EXPECT_EQ(second.data()->first().slug, "s1");

    const auto requests = h.backend.requestsTo("/conversation/list", "GET");
    ASSERT_EQ(requests.size(), 2);
    using Items = QList<QPair<QString, QString>>;
    // The blank company and search are absent rather than sent as empty values, and the boolean
    // travels as 1 or 0.
    EXPECT_EQ(sortedQuery(requests[0]), (Items{{"ai_action", "feed"},
                                               {"is_external_enabled", "1"},
                                               {"page", "2"},
                                               {"per_page", "30"}}));
    EXPECT_EQ(sortedQuery(requests[1]), (Items{{"ai_action", "chat"},
                                               {"company_id", "co-9"},
                                               {"is_external_enabled", "0"},
                                               {"page", "1"},
                                               {"per_page", "30"},
                                               {"search", "ops"}}));
}

TEST_F(ConversationRemoteTest, EachCallReportsItsOwnTextForAnUnexpectedStatus) {
    // Each call is reduced to its optional error text, so methods with different result types fit
    // in one table.
    struct Case {
        const char* method;
        const char* path;
        std::function<QCoro::Task<std::optional<QString>>(ConversationRemoteDataSourceImpl&)> call;
        const char* expected;
    };
    // 201 is a status the HTTP client accepts, so the data source's own check decides.
    const Case cases[] = {
        {"GET", "/conversation/list",
         [](ConversationRemoteDataSourceImpl& s) -> QCoro::Task<std::optional<QString>> {
             auto call = s.getConversations("chat", "c", false, 1, std::nullopt);
             auto outcome = co_await call;
             co_return outcome.error();
         },
         "Failed to fetch conversations"},
        {"GET", "/conversation/sync",
         [](ConversationRemoteDataSourceImpl& s) -> QCoro::Task<std::optional<QString>> {
             auto call = s.syncConversations("chat", "c", false, std::nullopt, std::nullopt);
             auto outcome = co_await call;
             co_return outcome.error();
         },
         "Failed to sync conversations"},
        {"GET", "/conversation/check",
         [](ConversationRemoteDataSourceImpl& s) -> QCoro::Task<std::optional<QString>> {
             auto call = s.checkConversations("chat", "c", false, QString("2026-01-01T00:00:00Z"));
             auto outcome = co_await call;
             co_return outcome.error();
         },
         "Failed to check conversations"},
        {"GET", "/conversation/archived",
         [](ConversationRemoteDataSourceImpl& s) -> QCoro::Task<std::optional<QString>> {
             auto call = s.getArchivedConversations(1);
             auto outcome = co_await call;
             co_return outcome.error();
         },
         "Failed to fetch archived conversations"},
        {"GET", "/conversation/forward-targets",
         [](ConversationRemoteDataSourceImpl& s) -> QCoro::Task<std::optional<QString>> {
             auto call = s.getForwardTargets();
             auto outcome = co_await call;
             co_return outcome.error();
         },
         "Failed to fetch forward targets"},
        {"POST", "/conversation/s1/archive",
         [](ConversationRemoteDataSourceImpl& s) -> QCoro::Task<std::optional<QString>> {
             auto call = s.archiveConversation("s1");
             auto outcome = co_await call;
             co_return outcome.error();
         },
         "Failed to archive conversation"},
        {"POST", "/conversation/s1/unarchive",
         [](ConversationRemoteDataSourceImpl& s) -> QCoro::Task<std::optional<QString>> {
             auto call = s.unarchiveConversation("s1");
             auto outcome = co_await call;
             co_return outcome.error();
         },
         "Failed to unarchive conversation"},
        {"POST", "/conversation/s1/confidential",
         [](ConversationRemoteDataSourceImpl& s) -> QCoro::Task<std::optional<QString>> {
             auto call = s.setConfidential("s1");
             auto outcome = co_await call;
             co_return outcome.error();
         },
         "Failed to activate confidentiality"},
    };
    // Each endpoint goes through three refusals with three sources of text: the data source's own
    // wording, the server's message, and the general server error.
    for (const Case& c : cases) {
        // Archive, unarchive and confidentiality accept 201; 202 is refused by all.
        h.backend.onJson(c.method, c.path, 202, QJsonObject{{"data", QJsonArray{}}});
        // The client lets 202 through as a success status, so the method's own check refuses it
        // and its own text appears.
        EXPECT_EQ(await(c.call(source)), QString(c.expected)) << c.path;
        // A refused status is the HTTP client's error: the server's message wins.
        h.backend.onJson(c.method, c.path, 422, QJsonObject{{"message", "Name is taken "}});
        // The trailing space in the server's message is trimmed: "Name is taken " becomes "Name is
        // taken".
        EXPECT_EQ(await(c.call(source)), QString("Name is taken")) << c.path;
        h.backend.onJson(c.method, c.path, 500, QJsonObject{});
        // The empty body offers no message to show, so the general text for a server error is
        // used.
        EXPECT_EQ(await(c.call(source)), QString(ExceptionHandler::serverError)) << c.path;
    }
}

TEST_F(ConversationRemoteTest, ArchiveAccepts201AndAListWithANonObjectEntryFailsWhole) {
    h.backend.onJson("POST", "/conversation/s1/archive", 201,
                     QJsonObject{{"data", conversationJson("c1", "s1")}});
    auto archived = await(source.archiveConversation("s1"));
    ASSERT_TRUE(archived.isSuccess());
    EXPECT_EQ(archived.data()->id, "c1");

    // The second entry is a string, not an object. The valid row before it is not returned either:
    // the call fails as a whole instead of giving a shortened list.
    h.backend.onJson("GET", "/conversation/list", 200,
                     QJsonObject{{"data", QJsonArray{conversationJson("c1", "s1"), "oops"}}});
    EXPECT_EQ(await(source.getConversations("chat", "", false, 1, std::nullopt)).error(),
              QString(ExceptionHandler::somethingWentWrong));
    // A reply without a data key counts as an empty list, not as a failure.
    h.backend.onJson("GET", "/conversation/list", 200, QJsonObject{{"meta", QJsonObject{}}});
    auto empty = await(source.getConversations("chat", "", false, 1, std::nullopt));
    ASSERT_TRUE(empty.isSuccess());
    EXPECT_TRUE(empty.data()->isEmpty());
}

TEST_F(ConversationRemoteTest, EverySlugAndIdInAPathIsOneEncodedSegment) {
    // Each special character would change the request if left raw: the slash would add a segment,
    // the question mark would start a query and the hash a fragment.
    const QString slug = QStringLiteral("team a/b?x#1");
    const QString encoded = QStringLiteral("team%20a%2Fb%3Fx%231");
    struct Case {
        std::function<QCoro::Task<bool>(ConversationRemoteDataSourceImpl&)> call;
        QString rawPath;
    };
    // These lambdas are coroutines that read the captured slug through their closure, so the
    // closure must live until the task has finished. The array keeps it alive for the whole loop.
    const Case cases[] = {
        {[slug](ConversationRemoteDataSourceImpl& s) -> QCoro::Task<bool> {
             auto call = s.archiveConversation(slug);
             auto outcome = co_await call;
             co_return outcome.isSuccess();
         },
         "/conversation/" + encoded + "/archive"},
        {[slug](ConversationRemoteDataSourceImpl& s) -> QCoro::Task<bool> {
             auto call = s.unarchiveConversation(slug);
             auto outcome = co_await call;
             co_return outcome.isSuccess();
         },
         "/conversation/" + encoded + "/unarchive"},
        {[slug](ConversationRemoteDataSourceImpl& s) -> QCoro::Task<bool> {
             auto call = s.setConfidential(slug);
             auto outcome = co_await call;
             co_return outcome.isSuccess();
         },
         "/conversation/" + encoded + "/confidential"},
        {[slug](ConversationRemoteDataSourceImpl& s) -> QCoro::Task<bool> {
             auto call = s.updateConversation(slug, QString("New"), std::nullopt);
             auto outcome = co_await call;
             co_return outcome.isSuccess();
         },
         "/conversation/" + encoded},
        {[slug](ConversationRemoteDataSourceImpl& s) -> QCoro::Task<bool> {
             auto call = s.acceptInvitation(slug);
             auto outcome = co_await call;
             co_return outcome.isSuccess();
         },
         "/conversation/accept-invitation/" + encoded},
        {[slug](ConversationRemoteDataSourceImpl& s) -> QCoro::Task<bool> {
             auto call = s.declineInvitation(slug);
             auto outcome = co_await call;
             co_return outcome.isSuccess();
         },
         "/conversation/decline-invitation/" + encoded},
    };
    // Serves the update call, whose path has a single segment after the prefix. The row is sent
    // without a data wrapper, and the calls accept that form too.
    h.backend.on("POST", "/conversation/{slug}", [](const FakeHttpRequest&) {
        return FakeHttpReply::json(200, conversationJson("c1", "x"));
    });
    // Matches both orders of the two-segment paths: slug then action for archiving, and action
    // then slug for the invitations. An unencoded slash in the slug would add a segment and fit
    // neither pattern.
    h.backend.on("POST", "/conversation/{slug}/{action}", [](const FakeHttpRequest&) {
        return FakeHttpReply::json(200, conversationJson("c1", "x"));
    });
    for (const Case& c : cases) {
        // Starting from an empty list lets the size check prove that one call sends one request.
        h.backend.clearRequests();
        EXPECT_TRUE(await(c.call(source))) << c.rawPath.toStdString();
        ASSERT_EQ(h.backend.requests().size(), 1);
        // The raw path is compared because a decoded one would hide whether the slug had been
        // encoded.
        EXPECT_EQ(h.backend.requests().first().rawPath, c.rawPath);
    }
    // An empty slug would name another resource: refused before anything is sent.
    h.backend.clearRequests();
    EXPECT_TRUE(await(source.archiveConversation("")).isFailure());
    EXPECT_TRUE(h.backend.requests().isEmpty());
}

TEST_F(ConversationRemoteTest, UpdateRetriesWhileTheUploadSettlesAndGivesUpAfterFourAttempts) {
    int served = 0;
    // The reply stays the same for every attempt, so the call can end only by running out of
    // retries.
    h.backend.on("POST", "/conversation/s1", [&served](const FakeHttpRequest&) {
        ++served;
        return FakeHttpReply::json(422, QJsonObject{{"message", "upload_not_completed"}});
    });
    DevLogCapture log;
    // Starts the update without blocking on it, so the test can move the clock while the call is
    // waiting to retry.
    TaskResult<Result<ConversationModel>> result(
        source.updateConversation("s1", std::nullopt, QString("up-1")));
    // Each wait is twice the one before: 500, 1000 and 2000 ms, 3500 in all. With the first
    // attempt that makes four requests. The timer must be pending before each advance, or the step
    // would be lost.
    for (const std::int64_t wait : {500, 1000, 2000}) {
        ASSERT_TRUE(waitForOnlyTimerDueIn(h.time, wait)) << wait;
        h.time.advance(wait);
    }
    ASSERT_TRUE(spinUntil([&] { return result.isDone(); }));
    EXPECT_EQ(served, 4);
    // After the last attempt the caller gets the server's message itself, with no separate text
    // for giving up.
    EXPECT_EQ(result.get().error(), QString("upload_not_completed"));
    const auto requests = h.backend.requestsTo("/conversation/s1", "POST");
    // The name was null, so the body holds just the upload id; a null field is left out, not sent
    // as null.
    EXPECT_EQ(requests.last().jsonObject(), (QJsonObject{{"upload_id", "up-1"}}));
    // Each failed attempt logs one error, the last included, so the count equals the number of
    // requests served.
    EXPECT_EQ(log.lines.count("ConversationRemoteDataSource: ConversationRemoteDataSource: "
                              "updateConversation error"),
              4);
}

TEST_F(ConversationRemoteTest, UpdateReadsAnObjectReplyAndRefusesAnyOtherBody) {
    h.backend.onJson("POST", "/conversation/s1", 200,
                     QJsonObject{{"data", conversationJson("c1", "s1")}});
    auto updated = await(source.updateConversation("s1", QString("Renamed"), std::nullopt));
    ASSERT_TRUE(updated.isSuccess());
    EXPECT_EQ(updated.data()->slug, "s1");
    // The reverse of the upload case: a null upload id leaves only the name in the body.
    EXPECT_EQ(h.backend.requestsTo("/conversation/s1").last().jsonObject(),
              (QJsonObject{{"name", "Renamed"}}));

    // The status is accepted and the JSON is valid, but an array cannot be read as a conversation,
    // so the call fails with its own text.
    h.backend.onJson("POST", "/conversation/s1", 200, QJsonArray{1});
    EXPECT_EQ(await(source.updateConversation("s1", QString("x"), std::nullopt)).error(),
              QString("Unexpected updateConversation response"));
}

TEST_F(ConversationRemoteTest, CreateAlwaysSendsAGroupAndLeavesAnEmptyNameOut) {
    h.backend.onJson("POST", "/conversation/create", 200,
                     QJsonObject{{"data", QJsonObject{{"slug", "new-one"}}}});
    // The third argument becomes include_company_owner and the fourth is_external_enabled. They
    // have opposite values here, so swapping them would show up in the body.
    auto created = await(source.createConversation("report", "co-1", true, false, ""));
    ASSERT_TRUE(created.isSuccess());
    // The result keeps the whole reply body as raw JSON, so the slug has to be read from under its
    // data key.
    EXPECT_EQ(created.data()->data.toObject()["data"].toObject()["slug"], "new-one");
    EXPECT_EQ(h.backend.requestsTo("/conversation/create").last().jsonObject(),
              (QJsonObject{{"type", "group"},
                           {"company_id", "co-1"},
                           {"ai_action", "report"},
                           {"is_external_enabled", 0},
                           {"include_company_owner", 1}}));
}
