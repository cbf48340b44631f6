/*
 * Runs the bot data source against a fake HTTP backend and checks what it sends, reads, retries
 * and logs. Two plain tests cover the mapping between records and JSON; the others register routes
 * on the backend, run a coroutine of the source to its end and then look at the Result and the
 * recorded requests. Routes and recorded requests stay in the backend between the cases of a test,
 * so the table-driven tests reset routes, requests or counters before they count. The retry test
 * moves a fake clock by hand instead of waiting in real time.
 */
#include "api_harness.h"
#include "dev_log_capture.h"

#include "core/services/error_report_service.h"
#include "core/types/json_fields.h"
#include "features/member/data/datasources/bot_remote_datasource.h"
#include "features/member/data/models/bot_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "http/http_call.h"

namespace {

// The user id is derived from the bot id, so botRow("7") gives user "u-7" and the name "Bot 7".
QJsonObject botRow(const QString& id) {
    return QJsonObject{{"id", id}, {"user_id", "u-" + id}, {"name", "Bot " + id}};
}

// Ids run upwards from `from`: botRows(200, 2) gives "200" and "201". Callers pass a multiple of
// the page number, which lets an expected id list show which page a row came from.
QJsonArray botRows(int from, int count) {
    QJsonArray rows;
    for (int i = 0; i < count; ++i) {
        rows.append(botRow(QString::number(from + i)));
    }
    return rows;
}

// Keeps the order of the list, so a comparison also catches pages joined in the wrong order.
QStringList idsOf(const QList<CompanyBot>& bots) {
    QStringList ids;
    for (const CompanyBot& bot : bots) {
        ids << bot.id;
    }
    return ids;
}

class BotRemoteDatasourceTest : public ::testing::Test {
protected:
    // Runs the coroutine until it ends or the limit given to runTask passes. An empty result means
    // it did not end; the throw then stops the test at this point, which a value-returning helper
    // cannot do with ASSERT.
    template <class T> T await(QCoro::Task<T> task) {
        auto result = runTask(std::move(task), 10000);
        if (!result) {
            throw std::runtime_error("the request did not finish");
        }
        return std::move(*result);
    }
    // Serves "/bots" pages from `pages` by the requested page number (1-based).
    void servePages(std::function<FakeHttpReply(int page)> reply) {
        // The handler is stored in the backend and runs after servePages has returned, so `reply`
        // is captured by value. A request without a page parameter reaches it as page 0.
        h.backend.on("GET", "/bots", [reply](const FakeHttpRequest& request) {
            return reply(request.query.queryItemValue("page").toInt());
        });
    }

    // Must stay declared before `source`, which is built from the service and clock inside it.
    // Members are destroyed in reverse order, so the source also goes first.
    ApiHarness h;
    // The last argument hands back the number it is given, which leaves nothing random in the
    // source and lets the retry test name its waits exactly.
    BotRemoteDatasource source{*h.service, h.time, [](std::int64_t max) { return max; }};
};

// Shows the two ways of reading a field. Optional texts and the conversation list turn a wrong
// type into "not there", while the id, the flags, the status and the member count throw.
TEST(BotRecordsTest, TextsCountOnlyWhenNonEmptyWhileStrictKeysFailTheRead) {
    const CompanyBot bot = companyBotFromJson(QJsonObject{{"id", "b1"},
                                                          {"profile", ""},
                                                          {"webhook_url", 7},
                                                          {"status", "active"},
                                                          {"conversations", "none"}});
    EXPECT_EQ(bot.profile, std::nullopt);
    EXPECT_EQ(bot.webhookUrl, std::nullopt);
    EXPECT_FALSE(bot.hasWebhookSecret);
    EXPECT_TRUE(bot.conversations.isEmpty());
    // An unusable list is empty but also marked unknown, so callers can tell it from a bot that
    // really has no conversations.
    EXPECT_FALSE(bot.conversationsKnown);
    EXPECT_EQ(companyBotFromJson(QJsonObject{{"profile", 3}}).profile, std::nullopt);

    // The bare 5 in the array is skipped without failing the read, so three entries give two
    // conversations. Counts lose their fraction towards zero: -2.7 becomes -2, where rounding down
    // would give -3.
    const CompanyBot listed = companyBotFromJson(QJsonObject{
        {"conversations",
         QJsonArray{QJsonObject{{"slug", "a"}, {"member_count", 12.0}}, 5,
                    QJsonObject{{"slug", "b"}, {"member_count", -2.7}, {"image", "p.png"}}}}});
    ASSERT_TRUE(listed.conversationsKnown);
    ASSERT_EQ(listed.conversations.size(), 2);
    EXPECT_EQ(listed.conversations[0].memberCount, 12);
    EXPECT_EQ(listed.conversations[1].memberCount, -2);
    EXPECT_EQ(listed.conversations[1].image, QString("p.png"));

    // Every object here holds one bad field and nothing else, so the throw can be traced to that
    // field. The last one shows that strictness reaches into the conversation entries.
    const QJsonObject strictFailures[] = {
        {{"id", 5}},
        {{"has_webhook_secret", "yes"}},
        {{"status", 1}},
        {{"conversations", QJsonArray{QJsonObject{{"member_count", "3"}}}}},
    };
    for (const QJsonObject& json : strictFailures) {
        EXPECT_THROW(companyBotFromJson(json), JsonShapeError)
            << QJsonDocument(json).toJson(QJsonDocument::Compact).toStdString();
    }
    EXPECT_THROW(conversationBotFromJson(QJsonObject{{"can_detach", "no"}}), JsonShapeError);
    // A flag that is missing reads as false, unlike a flag of the wrong type, which throws just
    // above.
    const ConversationBot inConversation = conversationBotFromJson(
        QJsonObject{{"id", "b"}, {"status", "active"}, {"is_attached", true}, {"profile", ""}});
    EXPECT_TRUE(inConversation.isAttached);
    EXPECT_FALSE(inConversation.canAttach);
    EXPECT_EQ(inConversation.profile, std::nullopt);
}

// The fields are set in a different order from the one expected in the text. The comparison is on
// raw text because a QJsonObject sorts its keys and would hide the order.
TEST(BotRecordsTest, ThePayloadWritesPresentFieldsInItsOwnOrder) {
    BotPayload create;
    create.webhookSecret = "s3cret";
    create.uploadId = "up-1";
    create.name = "Monitor";
    create.webhookUrl = "https://hooks.example.com/webhook";
    EXPECT_EQ(
        botPayloadToJson(create).toJsonText(),
        R"({"name":"Monitor","upload_id":"up-1","webhook_url":"https://hooks.example.com/webhook","webhook_secret":"s3cret"})");
    // An empty text is still a present value and is written, which is how a description can be
    // emptied. The fields left unset do not appear at all.
    BotPayload emptiedDescription;
    emptiedDescription.description = QString("");
    EXPECT_EQ(botPayloadToJson(emptiedDescription).toJsonText(), R"({"description":""})");
}

// Each case gives the paging loop another reason to stop, and the request count proves that it
// stopped there and did not ask for one page more.
TEST_F(BotRemoteDatasourceTest, TheDrainEndsOnNoNextPageAnEmptyPageOrAnEarlierPage) {
    struct Case {
        const char* name;
        std::function<FakeHttpReply(int)> reply;
        // Left empty, it skips the comparison of rows for that case and leaves the request count
        // as the check.
        QStringList ids;
        int requests;
    };
    const Case cases[] = {
        {"one page without meta or link",
         [](int) {
             // Twenty rows fill a page of the requested size, yet a full page alone does not make
             // the loop go on: without meta or links there is no second request.
             return FakeHttpReply::json(200, QJsonObject{{"data", botRows(1, 20)}});
         },
         {},
         1},
        {"links until the last page",
         [](int page) {
             // Pages 1 and 2 carry a next link and page 3 has null there, so the loop makes three
             // requests and collects two rows from each.
             return FakeHttpReply::json(
                 200, QJsonObject{{"data", botRows(page * 100, 2)},
                                  {"links", QJsonObject{{"next", page < 3 ? QJsonValue("n")
                                                                          : QJsonValue()}}}});
         },
         {"100", "101", "200", "201", "300", "301"},
         3},
        {"a reply reporting page 1 for page 2",
         [](int page) {
             // The reply to page 2 claims to be page 1 of 5. Its row 200 is kept, but the loop
             // ends there; following the reported number would ask for page 2 again and again.
             return FakeHttpReply::json(
                 200, QJsonObject{{"data", botRows(page * 100, 1)},
                                  {"meta", QJsonObject{{"current_page", 1}, {"last_page", 5}}}});
         },
         {"100", "200"},
         2},
        {"an empty page below the last page",
         [](int page) {
             // Page 2 of 9 has no rows, and that ends the loop although meta promises seven more
             // pages.
             return FakeHttpReply::json(
                 200, QJsonObject{{"data", page == 1 ? botRows(1, 1) : QJsonArray{}},
                                  {"meta", QJsonObject{{"current_page", page}, {"last_page", 9}}}});
         },
         {"1"},
         2},
    };
    for (const Case& c : cases) {
        servePages(c.reply);
        // Requests of the case before would otherwise be added to this count.
        h.backend.clearRequests();
        const Result<QList<CompanyBot>> result = await(source.fetchBots());
        ASSERT_TRUE(result.isSuccess()) << c.name;
        if (!c.ids.isEmpty()) {
            EXPECT_EQ(idsOf(*result.data()), c.ids) << c.name;
        }
        const auto requests = h.backend.requestsTo("/bots", "GET");
        EXPECT_EQ(requests.size(), c.requests) << c.name;
        EXPECT_EQ(requests.first().query.queryItemValue("per_page"), "20") << c.name;
    }
}

// Pages 1 and 2 succeed with 20 rows each, and page 3 is refused. The caller gets the error and
// not the 40 rows read so far, so a partial list cannot pass for a whole one.
TEST_F(BotRemoteDatasourceTest, AFailedPageDropsEveryRowAndIsLogged) {
    servePages([](int page) {
        if (page == 3) {
            return FakeHttpReply::json(422, QJsonObject{{"message", "bots_unavailable"}});
        }
        return FakeHttpReply::json(
            200, QJsonObject{{"data", botRows(page * 10, 20)},
                             {"meta", QJsonObject{{"current_page", page}, {"last_page", 4}}}});
    });
    // Has to exist before the fetch, since it is there to collect the lines written during it.
    DevLogCapture log;
    const Result<QList<CompanyBot>> result = await(source.fetchBots());
    EXPECT_EQ(result.error(), QString("bots_unavailable"));
    EXPECT_EQ(h.backend.requestsTo("/bots", "GET").size(), 3);
    EXPECT_TRUE(
        log.lines.filter("BotRemoteDatasource: fetchBots failed: page=3 error=bots_unavailable")
            .size() == 1)
        << log.lines.join('\n').toStdString();

    // A row of the wrong shape fails the list the same way.
    h.backend.onJson("GET", "/conversation/{slug}/bots", 200,
                     QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 1}}}}});
    EXPECT_TRUE(await(source.fetchConversationBots("team")).isFailure());
}

// Covers where the key may stand in the reply. Once "credentials" is present, even as null, the
// top level is no longer looked at: the "x" in the null case is ignored and the key comes out
// empty.
TEST_F(BotRemoteDatasourceTest, CreateTakesTheKeyFromCredentialsOrTheTopLevelAndNeverLogsIt) {
    struct Case {
        const char* name;
        QJsonObject reply;
        std::optional<QString> key; // none: the read fails
    };
    const QJsonObject bot = botRow("b9");
    const Case cases[] = {
        {"credentials object",
         {{"data", bot}, {"credentials", QJsonObject{{"api_key", "key-credentials-123"}}}},
         QString("key-credentials-123")},
        {"top level without credentials",
         {{"data", bot}, {"api_key", "key-top-456"}},
         QString("key-top-456")},
        {"credentials null",
         {{"data", bot}, {"credentials", QJsonValue()}, {"api_key", "x"}},
         QString()},
        {"credentials not an object", {{"data", bot}, {"credentials", "k"}}, QString()},
        {"credentials without a key", {{"data", bot}, {"credentials", QJsonObject{}}}, QString()},
        {"a key of another type",
         {{"data", bot}, {"credentials", QJsonObject{{"api_key", 42}}}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        h.backend.onJson("POST", "/bots", 201, c.reply);
        h.backend.clearRequests();
        DevLogCapture log;
        BotPayload payload;
        payload.name = "Monitor";
        const Result<CreatedBot> result = await(source.createBot(payload));
        // No expected key means that the whole create must fail, as with the number 42. An empty
        // expected key means success without a key, so the two must not be mixed up.
        if (!c.key) {
            EXPECT_TRUE(result.isFailure()) << c.name;
            continue;
        }
        ASSERT_TRUE(result.isSuccess()) << c.name;
        EXPECT_EQ(result.data()->apiKey, *c.key) << c.name;
        EXPECT_EQ(result.data()->bot.id, "b9") << c.name;
        EXPECT_EQ(h.backend.requestsTo("/bots", "POST").first().body, R"({"name":"Monitor"})");
        // Every string contains the empty string, so without this condition the log check would
        // fail for the cases that have no key.
        if (!c.key->isEmpty()) {
            EXPECT_FALSE(log.lines.join('\n').contains(*c.key)) << c.name;
        }
    }
}

// Takes the body that the source really sent and puts it through the masking of the error report,
// so the field names written by the payload and those known to the masking are tested against each
// other.
TEST_F(BotRemoteDatasourceTest, TheRecordedCallOfACreateShowsTheKeyMasked) {
    h.backend.onJson("POST", "/bots", 201,
                     QJsonObject{{"data", botRow("b1")},
                                 {"credentials", QJsonObject{{"api_key", "key-live-abcdef"}}}});
    BotPayload payload;
    payload.name = "Monitor";
    payload.webhookSecret = "hook-secret-77";
    ASSERT_TRUE(await(source.createBot(payload)).isSuccess());
    const FakeHttpRequest sent = h.backend.requestsTo("/bots", "POST").first();
    faultwick::HttpCall call;
    call.method = "POST";
    call.url = QUrl(h.url("/bots"));
    faultwick::HttpPayload request;
    request.body = faultwick::HttpBody{};
    request.body->bytes = sent.body;
    faultwick::HttpPayload reply;
    reply.body = faultwick::HttpBody{};
    reply.body->bytes = R"({"data":{"id":"b1"},"credentials":{"api_key":"key-live-abcdef"}})";
    call.request = request;
    call.response = reply;
    const faultwick::HttpCall masked = ErrorReportService::maskHttpCall(call);
    EXPECT_FALSE(masked.request->body->bytes.contains("hook-secret-77"));
    EXPECT_FALSE(masked.response->body->bytes.contains("key-live-abcdef"));
    // The mask characters show that the body was kept and rewritten; a body dropped altogether
    // would pass the two checks above.
    EXPECT_TRUE(masked.response->body->bytes.contains("***"));
}

// A 422 with "upload_not_completed" is tried again after 500, 1000 and 2000. The fourth refusal is
// handed to the caller, so a call makes at most four requests here.
TEST_F(BotRemoteDatasourceTest,
       CreateAndUpdateRetryWhileTheUploadSettlesAndReturnTheFourthRefusal) {
    // Counts the requests of both routes, which share one handler, and is therefore set back to
    // zero for each case.
    int served = 0;
    const auto settling = [&served](const FakeHttpRequest&) {
        ++served;
        return FakeHttpReply::json(422, QJsonObject{{"message", "upload_not_completed"}});
    };
    h.backend.on("POST", "/bots", settling);
    h.backend.on("POST", "/bots/{id}", settling);
    BotPayload payload;
    payload.name = "Monitor";
    payload.uploadId = "up-1";
    struct Case {
        const char* name;
        std::function<QCoro::Task<std::optional<QString>>()> call;
        QString label;
    };
    // These lambdas are coroutines that use their captures after being suspended. The captures
    // live in the lambda object, so the array has to outlive the running calls, as it does here.
    const Case cases[] = {
        {"create",
         [&]() -> QCoro::Task<std::optional<QString>> {
             const Result<CreatedBot> r = co_await source.createBot(payload);
             co_return r.error();
         },
         "/bots"},
        {"update",
         [&]() -> QCoro::Task<std::optional<QString>> {
             // The space in the id shows that the path is escaped: the log label has to read
             // "/bots/b%201".
             const Result<void> r = co_await source.updateBot("b 1", payload);
             co_return r.error();
         },
         "/bots/b%201"},
    };
    for (const Case& c : cases) {
        served = 0;
        DevLogCapture log;
        TaskResult<std::optional<QString>> result(c.call());
        for (int wait = 500, i = 0; i < 3; ++i, wait *= 2) {
            // The clock may be moved only after the retry has set its timer. Advancing earlier
            // would let the time pass unseen, and the timer would then wait for an advance that
            // never comes.
            ASSERT_TRUE(waitForOnlyTimerDueIn(h.time, wait)) << c.name << " " << wait;
            h.time.advance(wait);
        }
        ASSERT_TRUE(spinUntil([&] { return result.isDone(); })) << c.name;
        EXPECT_EQ(result.get(), QString("upload_not_completed")) << c.name;
        EXPECT_EQ(served, 4) << c.name;
        // One line is logged per retry, so four refusals leave three lines; the last refusal
        // starts no further wait.
        EXPECT_EQ(log.lines.filter(c.label + ": upload not registered yet").size(), 3)
            << c.name << "\n"
            << log.lines.join('\n').toStdString();
    }
}

TEST_F(BotRemoteDatasourceTest, AttachSendsTheWholeSetAndOneBotIsReadFromItsEnvelope) {
    h.backend.onJson("POST", "/bots/{id}/conversations", 200, QJsonObject{});
    // An empty set is sent as an empty "slugs" array and not skipped, because the request states
    // the complete set of conversations.
    ASSERT_TRUE(await(source.attachConversations("b1", {})).isSuccess());
    ASSERT_TRUE(await(source.attachConversations("b1", {"a", "b"})).isSuccess());
    const auto sent = h.backend.requestsTo("/bots/b1/conversations", "POST");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].jsonObject(), (QJsonObject{{"slugs", QJsonArray{}}}));
    EXPECT_EQ(sent[1].jsonObject(), (QJsonObject{{"slugs", QJsonArray{"a", "b"}}}));

    h.backend.onJson(
        "GET", "/bots/{id}", 200,
        QJsonObject{{"data", QJsonObject{{"id", "b1"}, {"has_webhook_secret", true}}}});
    const Result<CompanyBot> bot = await(source.fetchBot("b1"));
    ASSERT_TRUE(bot.isSuccess());
    EXPECT_TRUE(bot.data()->hasWebhookSecret);
    // The body is valid JSON with status 200 but is an array and not the expected envelope. It
    // comes back as a failed Result with a general error code, not as an exception.
    h.backend.onJson("GET", "/bots/{id}", 200, QJsonArray{});
    EXPECT_EQ(await(source.fetchBot("b1")).error(), QString("unexpected_error"));
    h.backend.onJson("POST", "/bots/{id}/conversations", 403,
                     QJsonObject{{"message", "permission_denied_attach"}});
    EXPECT_EQ(await(source.attachConversations("b1", {"a"})).error(),
              QString("permission_denied_attach"));
}

} // namespace
