/*
 * Sends hand-built HTTP calls through the recorder chain of the shared fixture and checks where
 * they end up: rows in the database, breadcrumbs on the hub's scope, events in the recording
 * transport and log lines. No network is involved, and the clock is virtual, so durations are
 * exact. A call passes recordStart first and then recordFinish or recordFailure. Storage and event
 * capture are judged separately: ignored hosts, the hook and storage faults can cost a call its
 * row or breadcrumb while its event is still sent.
 */
#include "capture_test_support.h"

#include "db/tables/http_bodies_table.h"
#include "db/tables/http_calls_table.h"
#include "db/tables/http_headers_table.h"
#include "http/http_capture_rules.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace faultwick {
namespace {

using test::await;

// The status is a plain int here, so a response from this helper carries one in every case. A call
// without any status comes from fail() with no info.
HttpResponseInfo response(int status, HttpHeaders headers = {}, QVariant data = {}) {
    return HttpResponseInfo{std::move(headers), std::move(data), status};
}

// The stored header rows of one side as "name: value".
QStringList headerLines(test::TempReportDatabase& db, const QString& direction) {
    // Rows are not filtered by call, so the result is clear just for a test that records a single
    // call. A header with two values gives two lines.
    const auto rows = db.run([direction](SQLite::Database& c) {
        return HttpHeadersTable::select(c, "WHERE direction = ? ORDER BY seq", {direction});
    });
    QStringList lines;
    for (const HttpHeaderRow& row : rows) {
        lines << row.name + QStringLiteral(": ") + row.value;
    }
    return lines;
}

// Adds builders for the two stages of a call and record(), which plays both through the chain. The
// builders touch no recorder: they return values and, for the completed stage, move the clock that
// the hub and the recorders share.
class HttpRecorderTest : public test::HttpCaptureTest {
protected:
    // Takes the current virtual time as the send time, so it must run before finish() or fail(),
    // which advance the same clock and then stamp the completion.
    HttpCall start(const QString& url, QList<std::pair<QString, QVariant>> headers = {},
                   QVariant data = {}, const QString& method = QStringLiteral("GET")) {
        return HttpCaptureRules::toStartCall(
            HttpRequestInfo{method, QUrl(url), std::move(headers), std::move(data), {}},
            time_.now());
    }
    // The clock moves by 40 ms on every use, so a call finished right after its start lasts 40 ms.
    // With two calls started together and finished in turn, the second would last 80 ms.
    HttpCall finish(const HttpCall& call, const HttpResponseInfo& info) {
        time_.advance(40);
        // A missing status becomes 0, which the event side treats like any other status outside
        // 2xx.
        return call.withResponse(HttpCaptureRules::responsePayload(info),
                                 info.statusCode.value_or(0), time_.now());
    }
    // A failure may still come with a response, for example a rejected 404. withFailure() takes no
    // response, so payload and status are set on the new call afterwards; without info they stay
    // empty, as they were at the start.
    HttpCall fail(const HttpCall& call, const QString& reason,
                  const std::optional<HttpResponseInfo>& info = std::nullopt) {
        time_.advance(40);
        HttpCall failed =
            call.withFailure(HttpFailure{reason, QStringLiteral("#0 send")}, time_.now());
        if (info) {
            failed.response = HttpCaptureRules::responsePayload(*info);
            failed.statusCode = info->statusCode;
        }
        return failed;
    }
    // The completed call is already built when this runs, so the clock stands at completion time
    // even while the start is being recorded. The error field alone picks the second stage: a 500
    // from finish() goes to recordFinish, a call from fail() to recordFailure.
    void record(const HttpCall& started, const HttpCall& completed) {
        await(chain_->recordStart(started));
        if (completed.error) {
            await(chain_->recordFailure(completed));
        } else {
            await(chain_->recordFinish(completed));
        }
    }
    std::vector<HttpCallRow> calls() {
        return db_.run(
            [](SQLite::Database& c) { return HttpCallsTable::select(c, "ORDER BY id"); });
    }
};

// The fixture's deny list is in lower case, yet AUTHORIZATION, Cookie and X-Api-Key are all
// masked: names are compared without regard to case and stored as sent. Masking replaces values,
// not rows, so the two values of Set-Cookie leave two masked rows.
TEST_F(HttpRecorderTest, DenyListedHeadersAreStoredMaskedUnderTheirOwnNames) {
    const HttpCall started = start("https://api.test/v1/me",
                                   {{"AUTHORIZATION", "Bearer t0ken"},
                                    {"Cookie", "sid=1"},
                                    {"X-Api-Key", "k-123"},
                                    {"Accept", QVariantList{"application/json", "text/plain"}}});
    const HttpCall finished = finish(started, response(200,
                                                       {{"Set-Cookie", {"a=1", "b=2"}},
                                                        {"content-type", {"application/json"}},
                                                        {"Authorization", {"echo"}}},
                                                       QStringLiteral("{\"ok\":true}")));
    record(started, finished);

    EXPECT_EQ(headerLines(db_, "request"),
              (QStringList{"AUTHORIZATION: ***REDACTED***", "Cookie: ***REDACTED***",
                           "X-Api-Key: ***REDACTED***", "Accept: application/json",
                           "Accept: text/plain"}));
    // The response side has its own deny list.
    EXPECT_EQ(headerLines(db_, "response"),
              (QStringList{"Set-Cookie: ***REDACTED***", "Set-Cookie: ***REDACTED***",
                           "content-type: application/json", "Authorization: echo"}));
    // Masking is a matter of headers; the response text is stored byte for byte.
    const auto body = db_.run([](SQLite::Database& c) {
        return HttpBodiesTable::selectFirst(c, "WHERE direction = 'response'");
    });
    ASSERT_TRUE(body);
    EXPECT_EQ(body->bytes, QByteArray("{\"ok\":true}"));
}

TEST(HostMatchesAny, TextsMatchInsideTheHostAndExpressionsAnywhere) {
    struct Case {
        ReportPattern pattern;
        QString host;
        bool ignored;
    };
    const std::vector<Case> cases = {
        {"uploads.test", "uploads.test", true},
        {"uploads.test", "cdn.uploads.test", true},
        {"uploads.test", "uploads.test.evil", true},
        {"Uploads.test", "uploads.test", false},
        {"uploads.test", "api.test", false},
        {QRegularExpression("^cdn\\d+\\.example$"), "cdn7.example", true},
        {QRegularExpression("^cdn\\d+\\.example$"), "xcdn7.example", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hostMatchesAny(c.host, {c.pattern}), c.ignored)
            << c.pattern.text().toStdString() << " / " << c.host.toStdString();
    }
    // An empty list ignores no host, and one matching entry is enough in a longer one: "nope"
    // fails, but "api" is inside api.test.
    EXPECT_FALSE(hostMatchesAny("api.test", {}));
    EXPECT_TRUE(hostMatchesAny("api.test", {"nope", "api"}));
}

// The 200 raises no event, so the single event sent must come from the 500. Event capture does not
// consult ignoredHosts; rows and breadcrumbs do.
TEST_F(HttpRecorderTest, IgnoredHostsAreNotRecordedButTheirFailuresAreReported) {
    options_->ignoredHosts = {"uploads.test"};
    const HttpCall ok = start("https://cdn.uploads.test/file");
    record(ok, finish(ok, response(200)));
    const HttpCall broken = start("https://uploads.test/file");
    record(broken, finish(broken, response(500)));

    EXPECT_EQ(db_.count("http_calls"), 0);
    EXPECT_TRUE(breadcrumbs().isEmpty());
    ASSERT_EQ(transport_->sent().size(), 1);
    EXPECT_EQ(transport_->lastEvent().message->formatted, "HTTP GET 500 https://uploads.test/file");
}

TEST_F(HttpRecorderTest, TheHookSeesRedactedCallsAndShapesEveryStoredStage) {
    QList<HttpCall> seen;
    options_->beforeHttpRecord = [&seen](HttpCall call) -> QCoro::Task<std::optional<HttpCall>> {
        // The copy is taken before the bodies are masked, so `seen` shows the call as the recorder
        // handed it over, with its headers already redacted.
        seen.append(call);
        for (std::optional<HttpPayload>* side : {&call.request, &call.response}) {
            // At the start stage there is no response yet, and a payload may lack a body, so both
            // are checked before the write.
            if (*side && (*side)->body) {
                (*side)->body->bytes = "***";
            }
        }
        co_return call;
    };
    const HttpCall started = start("https://api.test/login", {{"Authorization", "Bearer x"}},
                                   QVariantMap{{"password", "hunter2"}}, QStringLiteral("POST"));
    record(started, finish(started, response(200, {}, QStringLiteral("{\"token\":\"abc\"}"))));

    // One call runs the hook twice, at the start and at the finish, and `loading` tells the two
    // apart.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].loading);
    EXPECT_FALSE(seen[1].loading);
    EXPECT_EQ(seen[0].request->headers.first().second, QStringList{"***REDACTED***"});
    const auto bodies = db_.run(
        [](SQLite::Database& c) { return HttpBodiesTable::select(c, "ORDER BY direction"); });
    ASSERT_EQ(bodies.size(), 2u);
    for (const HttpBodyRow& body : bodies) {
        EXPECT_EQ(body.bytes, QByteArray("***")) << body.direction.toStdString();
    }
    // The size still tells the length as captured.
    EXPECT_EQ(calls()[0].requestSize, 22);
    EXPECT_EQ(breadcrumbs().size(), 1);
}

// The start stage passes the hook and leaves a row with loading set. The failure stage throws
// inside the hook, so that row is not updated: it keeps loading, has no error message, and no
// breadcrumb is added.
TEST_F(HttpRecorderTest, AFailingHookDropsOnlyItsOwnStage) {
    options_->beforeHttpRecord = [](HttpCall call) -> QCoro::Task<std::optional<HttpCall>> {
        if (!call.loading) {
            throw std::runtime_error("mask broke");
        }
        co_return call;
    };
    const HttpCall started = start("https://api.test/v1");
    const HttpCall failed = fail(started, "boom", response(500));
    record(started, failed);

    const std::vector<HttpCallRow> rows = calls();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].loading);
    EXPECT_FALSE(rows[0].errorMessage);
    EXPECT_TRUE(breadcrumbs().isEmpty());
    EXPECT_EQ(logs_.lines("faultwick.http.recorder"),
              QStringList{"WARNING http.beforeRecord.fail call_id=" + started.callId +
                          " reason=mask broke"});
    // The event does not depend on the hook.
    EXPECT_EQ(transport_->sent().size(), 1);
}

// The hook answers none at the start as well, so not even a loading row is written, unlike a hook
// that fails at completion.
TEST_F(HttpRecorderTest, AHookAnsweringNoneDropsTheCallButNotItsEvent) {
    options_->beforeHttpRecord = [](HttpCall) -> QCoro::Task<std::optional<HttpCall>> {
        co_return std::nullopt;
    };
    const HttpCall started = start("https://api.test/v1");
    record(started, fail(started, "Connection refused"));
    EXPECT_EQ(db_.count("http_calls"), 0);
    EXPECT_TRUE(breadcrumbs().isEmpty());
    EXPECT_EQ(transport_->sent().size(), 1);

    // Switched off, the hook is not consulted.
    options_->beforeHttpRecordEnabled = false;
    const HttpCall again = start("https://api.test/v1");
    record(again, finish(again, response(200)));
    EXPECT_EQ(db_.count("http_calls"), 1);
}

// The trigger blocks updates but not inserts, so the start row goes in and the finish fails. The
// service logs the fault and lets it out; the recorder logs the same text under its own logger,
// contains it and still adds the breadcrumb.
TEST_F(HttpRecorderTest, AStorageFailureIsLoggedTwiceAndTheBreadcrumbStillComes) {
    db_.exec("CREATE TRIGGER refuse_updates BEFORE UPDATE ON http_calls BEGIN "
             "SELECT RAISE(ABORT, 'read-only'); END");
    const HttpCall started = start("https://api.test/v1");
    record(started, finish(started, response(200)));

    const QString line = "http.persist_finish.fail call_id=" + started.callId + " reason=read-only";
    // The service has already logged the successful start, hence last(). The recorder's list is
    // compared whole, so a line for the start would fail the test.
    EXPECT_EQ(logs_.lines("faultwick.http.service").last(), "SEVERE " + line);
    EXPECT_EQ(logs_.lines("faultwick.http.recorder"), QStringList{"SEVERE " + line});
    EXPECT_EQ(breadcrumbs().size(), 1);
}

TEST_F(HttpRecorderTest, CompletedCallsLeaveOneBreadcrumbEach) {
    const HttpCall started = start("https://api.test/v1/items?page=2", {}, QStringLiteral("abc"),
                                   QStringLiteral("POST"));
    await(chain_->recordStart(started));
    EXPECT_TRUE(breadcrumbs().isEmpty());
    await(chain_->recordFinish(finish(started, response(302, {}, QStringLiteral("moved")))));
    const HttpCall other = start("https://api.test/slow");
    await(chain_->recordStart(other));
    await(chain_->recordFailure(fail(other, "Socket operation timed out")));

    const QList<ReportBreadcrumb> crumbs = breadcrumbs();
    ASSERT_EQ(crumbs.size(), 2);
    EXPECT_EQ(crumbs[0].type, "http");
    EXPECT_EQ(crumbs[0].category, "http");
    // A 302 gives an Info breadcrumb, though the same status raises an event at level Error: the
    // two sides rate a call differently.
    EXPECT_EQ(crumbs[0].level, ReportLevel::Info);
    EXPECT_EQ(crumbs[0].message, "POST https://api.test/v1/items?page=2");
    // With T as the first start, the clock now stands at T+80, 40 ms for each call. The expected
    // time is thus T+40, when the first call completed, not T, when it was sent.
    EXPECT_EQ(crumbs[0].timestamp, time_.now().addMSecs(-40));
    // Object keys come out sorted, so the compact text can be compared whole. "abc" is 3 bytes and
    // "moved" is 5.
    EXPECT_EQ(QJsonDocument(*crumbs[0].data).toJson(QJsonDocument::Compact),
              QByteArray("{\"duration_ms\":40,\"method\":\"POST\",\"reason\":null,"
                         "\"request_body_size\":3,\"response_body_size\":5,\"status_code\":302,"
                         "\"url\":\"https://api.test/v1/items?page=2\"}"));
    EXPECT_EQ(crumbs[1].level, ReportLevel::Error);
    // Without a response, its size and the status are null rather than 0, whereas a request
    // without a body has size 0.
    EXPECT_EQ(QJsonDocument(*crumbs[1].data).toJson(QJsonDocument::Compact),
              QByteArray("{\"duration_ms\":40,\"method\":\"GET\","
                         "\"reason\":\"Socket operation timed out\",\"request_body_size\":0,"
                         "\"response_body_size\":null,\"status_code\":null,"
                         "\"url\":\"https://api.test/slow\"}"));
}

TEST_F(HttpRecorderTest, SwitchesDecideWhatIsStoredAndTold) {
    struct Case {
        const char* name;
        bool enabled, httpCapture, breadcrumbs, httpBreadcrumbs;
        std::int64_t stored;
        int crumbs;
        // Checked where the chain decides it; the start builds no event chain without capture.
        std::optional<int> events;
    };
    // Either breadcrumb switch being off is enough to lose the breadcrumb, while the row and the
    // event stay.
    const std::vector<Case> cases = {
        {"all on", true, true, true, true, 1, 1, 1},
        {"http breadcrumbs off", true, true, true, false, 1, 0, 1},
        {"breadcrumbs off", true, true, false, true, 1, 0, 1},
        {"http capture off", true, false, true, true, 0, 0, std::nullopt},
        {"library off", false, true, true, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db_.exec("DELETE FROM http_calls");
        // Breadcrumbs and events pile up over the loop, so differences are compared; the table is
        // emptied for each case instead.
        const int crumbsBefore = breadcrumbs().size();
        const int eventsBefore = transport_->sent().size();
        options_->enabled = c.enabled;
        options_->httpCapture = c.httpCapture;
        options_->breadcrumbs = c.breadcrumbs;
        options_->httpBreadcrumbs = c.httpBreadcrumbs;
        const HttpCall started = start("https://api.test/v1");
        // With everything on, a 503 gives a row, a breadcrumb and an event, so a zero in the table
        // above is the work of that case's switches.
        record(started, finish(started, response(503)));
        EXPECT_EQ(db_.count("http_calls"), c.stored);
        EXPECT_EQ(breadcrumbs().size() - crumbsBefore, c.crumbs);
        if (c.events) {
            EXPECT_EQ(transport_->sent().size() - eventsBefore, *c.events);
        }
    }
}

TEST_F(HttpRecorderTest, PruneRunsOnlyWhileCaptureIsOnAndContainsItsFailure) {
    const HttpCall old = start("https://api.test/old");
    await(chain_->recordStart(old));
    // Eight days are 691,200,000 ms, past the limit of seven. One row is far below the count limit
    // of 500, so age alone can remove it.
    time_.advance(std::chrono::milliseconds(std::chrono::days(8)).count());

    // With capture off the prune leaves the expired row in place; the same request removes it once
    // capture is on again.
    options_->httpCapture = false;
    await(chain_->pruneByCountAndAge(std::chrono::days(7), 500));
    EXPECT_EQ(db_.count("http_calls"), 1);

    options_->httpCapture = true;
    await(chain_->pruneByCountAndAge(std::chrono::days(7), 500));
    EXPECT_EQ(db_.count("http_calls"), 0);

    // A closed database makes the prune fail. The recorder turns this into one SEVERE line and
    // lets nothing out, whereas a failed prune in the service throws.
    db_.database()->close();
    EXPECT_NO_THROW(await(chain_->pruneByCountAndAge(std::chrono::days(7), 500)));
    const auto failures = logs_.find("faultwick.http.recorder", "http.prune.fail reason=");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].level, LogLevel::Severe);
}

// Each completed call against the event it raises, through the hub to the transport.
TEST_F(HttpRecorderTest, FailedAndNon2xxCallsBecomeEvents) {
    struct Case {
        const char* name;
        std::optional<int> status;        // of the response seen
        std::optional<QString> failure;   // transport failure reason
        std::optional<ReportLevel> level; // none: no event
        QString type;
        QString value;
        QString message;
    };
    const QString url = QStringLiteral("https://api.test/v1/items");
    // A failure reason wins over a status: the type is HttpClientError, the value is the reason
    // and the message says "failed". The level still follows the status, so a rejected 404 is a
    // Warning and a rejected 500 an Error. Without a reason, 302 and 0 both count as errors
    // because they lie outside 2xx.
    const std::vector<Case> cases = {
        {"204", 204, {}, {}, {}, {}, {}},
        {"200", 200, {}, {}, {}, {}, {}},
        {"302 accepted",
         302,
         {},
         ReportLevel::Error,
         "HttpError",
         "Server responded 302",
         "HTTP GET 302 " + url},
        {"no status",
         0,
         {},
         ReportLevel::Error,
         "HttpError",
         "Server responded 0",
         "HTTP GET 0 " + url},
        {"timeout",
         {},
         QStringLiteral("Socket operation timed out"),
         ReportLevel::Error,
         "HttpClientError",
         "Socket operation timed out",
         "HTTP GET failed " + url},
        {"rejected 404", 404, QStringLiteral("Not Found"), ReportLevel::Warning, "HttpClientError",
         "Not Found", "HTTP GET failed " + url},
        {"rejected 500", 500, QStringLiteral("Internal Server Error"), ReportLevel::Error,
         "HttpClientError", "Internal Server Error", "HTTP GET failed " + url},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = transport_->sent().size();
        const HttpCall started = start(url);
        std::optional<HttpResponseInfo> seen;
        if (c.status) {
            seen = response(*c.status);
        }
        // `seen` is empty for the timeout, and the finish() branch dereferences it, so a case
        // without a failure reason must have a status.
        const HttpCall completed =
            c.failure ? fail(started, *c.failure, seen) : finish(started, *seen);
        record(started, completed);
        if (!c.level) {
            EXPECT_EQ(transport_->sent().size(), before);
            continue;
        }
        ASSERT_EQ(transport_->sent().size(), before + 1);
        const ReportEvent& event = transport_->lastEvent();
        EXPECT_EQ(event.level, *c.level);
        EXPECT_EQ(event.message->formatted, c.message);
        EXPECT_EQ(event.timestamp, *completed.receivedAt);
        ASSERT_EQ(event.exceptions.size(), 1);
        EXPECT_EQ(event.exceptions[0].type, c.type);
        EXPECT_EQ(event.exceptions[0].value, c.value);
        EXPECT_EQ(event.exceptions[0].mechanism.type, "http");
        EXPECT_TRUE(event.exceptions[0].mechanism.handled);
        // fail() supplies the stack text "#0 send", yet the exception carries no stack trace for
        // failures either.
        EXPECT_FALSE(event.exceptions[0].stacktrace);
        EXPECT_EQ(event.tags.value("http.method"), "GET");
        EXPECT_EQ(event.tags.value("http.client"), "qt_network");
        // The tag depends on whether a response was seen, not on its value: status 0 gives the tag
        // "0".
        EXPECT_EQ(event.tags.contains("http.status"), c.status.has_value());
        const QJsonObject http = event.contexts.contexts.value("http");
        EXPECT_EQ(http.value("url").toString(), url);
        EXPECT_EQ(http.value("duration_ms").toInt(), 40);
        if (c.status) {
            EXPECT_EQ(event.tags.value("http.status"), QString::number(*c.status));
            EXPECT_EQ(http.value("status_code").toInt(), *c.status);
        } else {
            EXPECT_FALSE(http.contains("status_code"));
        }
        EXPECT_EQ(http.contains("error"), c.failure.has_value());
    }
}

TEST_F(HttpRecorderTest, AFailingCaptureIsLogged) {
    auto failing =
        std::make_shared<EventCapturingHttpRecorder>(drift_, [](HttpCall) -> QCoro::Task<void> {
            // The co_return below is not reached, but it makes the lambda a coroutine. The
            // exception is therefore held in the task and comes out where the recorder awaits it,
            // not at the call itself.
            throw std::runtime_error("hub gone");
            co_return;
        });
    const HttpCall started = start("https://api.test/v1");
    await(failing->recordStart(started));
    EXPECT_NO_THROW(await(failing->recordFinish(finish(started, response(500)))));
    EXPECT_EQ(logs_.lines("faultwick.http.capture"),
              QStringList{"WARNING report.http.capture.fail call_id=" + started.callId +
                          " reason=hub gone"});
    // This chain wraps the same storing recorder, so the row exists although the capture failed.
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(HttpRecorderTest, BeforeTheStartTheCaptureFunctionDoesNothing) {
    // Undoes the attach made in the fixture's constructor; the destructor then closes a second
    // time, so close() has to bear being repeated.
    ErrorReport::close();
    const HttpCall started = start("https://api.test/v1");
    EXPECT_NO_THROW(await(captureHttpError(fail(started, "refused"))));
    EXPECT_TRUE(transport_->sent().isEmpty());
}

} // namespace
} // namespace faultwick
