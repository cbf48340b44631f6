/*
 * Drives an HTTP interceptor around real QNetworkAccessManager traffic to a local fake backend and
 * checks what reaches the database, the breadcrumbs and the sent events. The request hook hands
 * out a ticket, the request goes over the network, and the ticket comes back through either the
 * response or the error hook. Each recorded call yields two records, one at its start and one at
 * its end, and a test has to wait for them before it reads rows. Events take their own wait,
 * because the record count says nothing about the transport. The ticket test uses a recorder that
 * keeps lists instead, with no database or network.
 */
#include "capture_test_support.h"

#include "db/tables/http_bodies_table.h"
#include "db/tables/http_calls_table.h"
#include "db/tables/http_headers_table.h"
#include "http/interceptor/report_dio_interceptor.h"

#include "fake_backend.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTcpServer>

#include "counting_http_recorder.h"

#include <gtest/gtest.h>

namespace faultwick {
namespace {

using test::await;
using test::spinUntil;

using CountingRecorder = CountingHttpRecorder;

// What the interceptor saw, recorded without a database.
class ListRecorder final : public HttpRecorder {
public:
    // QCoro tasks start running when called and nothing is awaited here, so the call is in the
    // list by the time this returns. That is why the ticket test can read the lists without
    // waiting.
    QCoro::Task<void> recordStart(HttpCall call) override {
        starts.append(call);
        co_return;
    }
    QCoro::Task<void> recordFinish(HttpCall call) override {
        finishes.append(call);
        co_return;
    }
    QCoro::Task<void> recordFailure(HttpCall call) override {
        failures.append(call);
        co_return;
    }
    // Pruning does nothing, so every recorded call stays in the lists until the test has compared
    // them.
    QCoro::Task<void> pruneByCountAndAge(std::chrono::milliseconds, int) override { co_return; }

    QList<HttpCall> starts, finishes, failures;
};

// Feeds the interceptor the way the application's client adapter does, around real requests
// on QNetworkAccessManager against the fake backend.
class ReportDioInterceptorTest : public test::HttpCaptureTest {
protected:
    // Switching the proxy off keeps a system proxy setting from diverting the loopback requests.
    // The start is checked with EXPECT, as gtest's ASSERT macros return from the function and
    // cannot be used in a constructor. The interceptor is built from the clock alone, so the hub
    // and the recorder reach it through attach.
    ReportDioInterceptorTest() {
        nam_.setProxy(QNetworkProxy::NoProxy);
        EXPECT_TRUE(backend_.start()) << backend_.errorString().toStdString();
        ErrorReport::attach(hub_, counting_);
    }

    // The path is appended to the base URL as it stands, so it has to begin with a slash.
    QNetworkRequest request(const QString& pathAndQuery) const {
        return QNetworkRequest(QUrl(backend_.httpBaseUrl() + pathAndQuery));
    }

    // One request through the link: request hook, the traffic, then response or error hook.
    QNetworkReply::NetworkError send(const QNetworkRequest& request,
                                     const QByteArray& method = "GET", const QByteArray& body = {},
                                     bool omitBodies = false) {
        HttpRequestInfo info = ReportDioInterceptor::requestInfo(request, method, body);
        // Has to be set before the request hook, which is the step that takes the info in.
        info.omitBodies = omitBodies;
        const ReportDioInterceptor::Ticket ticket = link_.onRequest(info);
        QNetworkReply* reply = nam_.sendCustomRequest(request, method, body);
        await(awaitReply(reply));
        // Reading empties the reply, so the bytes are taken once, after it has finished, and
        // handed to the hook beside the reply.
        const QByteArray bytes = reply->readAll();
        // Qt also reports an HTTP status such as 404 or 503 as an error, so a rejected status
        // takes the error branch although the server answered.
        if (reply->error() == QNetworkReply::NoError) {
            link_.onResponse(ticket, ReportDioInterceptor::responseInfo(*reply, bytes));
        } else {
            link_.onError(ticket, ReportDioInterceptor::errorInfo(*reply, bytes));
        }
        // Deletion is put off to the event loop, which keeps the reply valid for the error() call
        // in the return statement.
        reply->deleteLater();
        return reply->error();
    }

    // The count covers all calls since the fixture was built, two for each recorded request: one
    // request needs 2, two requests need 4. A failed ASSERT leaves this helper but not the test
    // that called it.
    void waitForRecords(int count) {
        ASSERT_TRUE(spinUntil([&] { return counting_->done >= count; }))
            << counting_->done << " of " << count;
    }

    // Sorting by id lets the tests address calls by position, with the first request in row 0.
    std::vector<HttpCallRow> calls() {
        return db_.run(
            [](SQLite::Database& c) { return HttpCallsTable::select(c, "ORDER BY id"); });
    }
    // Reads the headers of all stored calls in one direction, not of a single call, so an exact
    // comparison makes sense only when the test sent one request. Names are lowered to make the
    // comparison independent of their case on the wire.
    QStringList headerLines(const QString& direction) {
        const auto rows = db_.run([direction](SQLite::Database& c) {
            return HttpHeadersTable::select(c, "WHERE direction = ? ORDER BY seq", {direction});
        });
        QStringList lines;
        for (const HttpHeaderRow& row : rows) {
            lines << row.name.toLower() + QStringLiteral(": ") + row.value;
        }
        return lines;
    }

    // Wraps the recorder chain of the base class and counts finished records, which is what
    // waitForRecords polls.
    std::shared_ptr<CountingRecorder> counting_ = std::make_shared<CountingRecorder>(chain_);
    FakeBackend backend_;
    QNetworkAccessManager nam_;
    ReportDioInterceptor link_{time_};
};

TEST_F(ReportDioInterceptorTest, BeforeTheStartRequestsPassWithoutRecording) {
    // The constructor has already attached a hub, so the state before the start has to be made by
    // closing it again.
    ErrorReport::close();
    backend_.onJson("GET", "/v1/ping", 200, QJsonObject{{"ok", true}});
    const QNetworkRequest ping = request("/v1/ping");
    const ReportDioInterceptor::Ticket ticket =
        link_.onRequest(ReportDioInterceptor::requestInfo(ping, "GET"));
    // Ticket 0 stands for a call that is not tracked. The send() below passes such a ticket on to
    // the response hook, which must let the traffic through and record nothing.
    EXPECT_EQ(ticket, 0u);
    EXPECT_EQ(link_.pendingCount(), 0u);
    EXPECT_EQ(send(ping), QNetworkReply::NoError);
    EXPECT_EQ(db_.count("http_calls"), 0);
    EXPECT_TRUE(transport_->sent().isEmpty());
}

TEST_F(ReportDioInterceptorTest, AFinishedCallIsStoredMaskedWithItsBreadcrumb) {
    backend_.on("GET", "/v1/items", [](const FakeHttpRequest&) {
        // The same header name is sent twice, and two stored rows are expected below, so repeated
        // headers must neither merge nor replace each other.
        return FakeHttpReply::json(200, QJsonObject{{"items", QJsonArray{1, 2}}})
            .withHeader("Set-Cookie", "sid=1; HttpOnly")
            .withHeader("Set-Cookie", "theme=dark");
    });
    // Secrets sit in the query, in Authorization and in X-Api-Key. The page parameter and the
    // Accept header are harmless and must come through unmasked.
    QNetworkRequest items = request("/v1/items?page=2&access_token=s3cret");
    items.setRawHeader("Authorization", "Bearer t0ken");
    items.setRawHeader("X-Api-Key", "key-1");
    items.setRawHeader("Accept", "application/json");
    ASSERT_EQ(send(items), QNetworkReply::NoError);
    waitForRecords(2);

    // The traffic itself is untouched.
    ASSERT_EQ(backend_.requestsTo("/v1/items").size(), 1);
    EXPECT_EQ(backend_.requestsTo("/v1/items")[0].query.queryItemValue("access_token"), "s3cret");
    EXPECT_EQ(backend_.requestsTo("/v1/items")[0].header("authorization"), "Bearer t0ken");

    const std::vector<HttpCallRow> rows = calls();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].host, "127.0.0.1");
    EXPECT_EQ(rows[0].port, backend_.httpPort());
    EXPECT_EQ(rows[0].query, "page=2&access_token=***REDACTED***");
    EXPECT_EQ(rows[0].statusCode, 200);
    EXPECT_FALSE(rows[0].loading);
    EXPECT_EQ(rows[0].client, "qt_network");
    // The exact list holds only the headers set by the test, in the order they were set. They are
    // taken from the request object, so headers that Qt adds while sending do not appear.
    EXPECT_EQ(headerLines("request"),
              (QStringList{"authorization: ***REDACTED***", "x-api-key: ***REDACTED***",
                           "accept: application/json"}));
    const QStringList response = headerLines("response");
    // Filtering leaves out whatever else the backend sends. The whole value is masked, including
    // attributes such as HttpOnly.
    EXPECT_EQ(response.filter("set-cookie"),
              (QStringList{"set-cookie: ***REDACTED***", "set-cookie: ***REDACTED***"}));
    const auto body = db_.run([](SQLite::Database& c) {
        return HttpBodiesTable::selectFirst(c, "WHERE direction = 'response'");
    });
    ASSERT_TRUE(body);
    EXPECT_EQ(body->encoding, "utf8");
    EXPECT_EQ(QJsonDocument::fromJson(body->bytes).object().value("items").toArray().size(), 2);

    ASSERT_EQ(breadcrumbs().size(), 1);
    EXPECT_EQ(breadcrumbs()[0].message,
              QStringLiteral("GET %1/v1/items?page=2&access_token=***REDACTED***")
                  .arg(backend_.httpBaseUrl()));
    // A successful call leaves a breadcrumb but sends no event.
    EXPECT_TRUE(transport_->sent().isEmpty());
    EXPECT_EQ(link_.pendingCount(), 0u);
}

TEST_F(ReportDioInterceptorTest, JsonRequestBodiesAreCapturedAsTextForTheMasker) {
    QList<QByteArray> bodiesSeen;
    // The hook gets the call by value and returns the version to be stored. Replacing hunter2
    // therefore changes the record only, while the backend still receives the real password.
    options_->beforeHttpRecord = [&](HttpCall call) -> QCoro::Task<std::optional<HttpCall>> {
        if (call.request && call.request->body &&
            call.request->body->encoding == HttpBodyEncoding::Utf8) {
            bodiesSeen.append(call.request->body->bytes);
            call.request->body->bytes.replace("hunter2", "***");
        }
        co_return call;
    };
    backend_.onJson("POST", "/v1/login", 200, QJsonObject{{"ok", true}});
    QNetworkRequest login = request("/v1/login");
    login.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    ASSERT_EQ(send(login, "POST", R"({"password":"hunter2"})"), QNetworkReply::NoError);
    waitForRecords(2);

    // The request body passes the hook twice, with the start record and again with the finish
    // record, so a masker has to clean it both times.
    EXPECT_EQ(bodiesSeen.size(), 2);
    EXPECT_EQ(backend_.requestsTo("/v1/login")[0].field("password"), "hunter2");
    const auto stored = db_.run([](SQLite::Database& c) {
        return HttpBodiesTable::selectFirst(c, "WHERE direction = 'request'");
    });
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->bytes, QByteArray(R"({"password":"***"})"));
    EXPECT_EQ(stored->contentType, "application/json");
}

TEST_F(ReportDioInterceptorTest, AnExchangeWithoutBodiesKeepsStatusAndHeadersOnly) {
    backend_.onJson("POST", "/v1/session", 200, QJsonObject{{"password", "pw-in-reply"}});
    backend_.onJson("POST", "/v1/refused", 500, QJsonObject{{"password", "pw-in-refusal"}});
    for (const char* path : {"/v1/session", "/v1/refused"}) {
        QNetworkRequest post = request(QString::fromLatin1(path));
        post.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // The result is not checked here because the two paths end differently: 200 goes through
        // the response hook and 500 through the error hook.
        send(post, "POST", R"({"pin":"pw-in-request"})", true);
    }
    waitForRecords(4);
    ASSERT_TRUE(spinUntil([&] { return !transport_->sent().isEmpty(); }));

    const std::vector<HttpCallRow> rows = calls();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].statusCode, 200);
    EXPECT_FALSE(headerLines("request").isEmpty());
    EXPECT_FALSE(headerLines("response").isEmpty());
    const auto bodies = db_.run([](SQLite::Database& c) { return HttpBodiesTable::select(c, ""); });
    // The table must be empty in both directions, for the accepted call as well as the refused
    // one.
    EXPECT_TRUE(bodies.empty());
    const ReportEvent& event = transport_->lastEvent();
    EXPECT_EQ(event.tags.value("http.status"), "500");
    // All three secrets begin with "pw-in" (reply, refusal, request), so this one search covers
    // each of them.
    EXPECT_FALSE(event.message->formatted.contains("pw-in"));
    for (const ReportException& exception : event.exceptions) {
        EXPECT_FALSE(exception.value.value_or(QString()).contains("pw-in"));
    }
}

TEST_F(ReportDioInterceptorTest, ARejectedStatusIsAFailureWithoutSecretsInItsText) {
    // No handler is registered for this path, and the backend answers 404. Qt puts the URL into
    // its error text, so the token would reach the stored message if that text were not masked
    // too.
    ASSERT_EQ(send(request("/missing?token=s3cret")), QNetworkReply::ContentNotFoundError);
    waitForRecords(2);
    ASSERT_TRUE(spinUntil([&] { return !transport_->sent().isEmpty(); }));

    const std::vector<HttpCallRow> rows = calls();
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_TRUE(rows[0].errorMessage);
    EXPECT_FALSE(rows[0].errorMessage->contains("s3cret")) << rows[0].errorMessage->toStdString();
    EXPECT_TRUE(rows[0].errorMessage->contains("/missing?token=***REDACTED***"))
        << rows[0].errorMessage->toStdString();
    // In the table a failed call has an error message but neither a status code nor response
    // headers, even though the server did answer.
    EXPECT_FALSE(rows[0].statusCode);
    EXPECT_TRUE(headerLines("response").isEmpty());

    // The breadcrumb and the event still tell the status.
    ASSERT_EQ(breadcrumbs().size(), 1);
    EXPECT_EQ(breadcrumbs()[0].data->value("status_code").toInt(), 404);
    const ReportEvent& event = transport_->lastEvent();
    // A 404 is reported as a warning, whereas a connection that never came about is reported as an
    // error in the next test.
    EXPECT_EQ(event.level, ReportLevel::Warning);
    EXPECT_EQ(event.exceptions[0].type, "HttpClientError");
    EXPECT_EQ(event.tags.value("http.status"), "404");
    EXPECT_FALSE(event.exceptions[0].value->contains("s3cret"));
    EXPECT_FALSE(event.message->formatted.contains("s3cret"));
}

TEST_F(ReportDioInterceptorTest, AConnectionFailureBecomesAnErrorEvent) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // Listening and closing again yields a local port that refuses connections. The number must be
    // read before close(), because a closed server reports port 0.
    const quint16 port = closed.serverPort();
    closed.close();
    const QString url = QStringLiteral("http://127.0.0.1:%1/v1/ping").arg(port);
    ASSERT_EQ(send(QNetworkRequest(QUrl(url))), QNetworkReply::ConnectionRefusedError);
    waitForRecords(2);
    ASSERT_TRUE(spinUntil([&] { return !transport_->sent().isEmpty(); }));

    EXPECT_EQ(calls()[0].errorMessage, "Connection refused");
    const ReportEvent& event = transport_->lastEvent();
    EXPECT_EQ(event.level, ReportLevel::Error);
    EXPECT_EQ(event.exceptions[0].type, "HttpClientError");
    EXPECT_EQ(event.exceptions[0].value, "Connection refused");
    EXPECT_EQ(event.message->formatted, "HTTP GET failed " + url);
    // No response arrived, so there is no status to tag.
    EXPECT_FALSE(event.tags.contains("http.status"));
    ASSERT_EQ(breadcrumbs().size(), 1);
    EXPECT_EQ(breadcrumbs()[0].level, ReportLevel::Error);
    EXPECT_EQ(breadcrumbs()[0].data->value("reason").toString(), "Connection refused");
}

TEST_F(ReportDioInterceptorTest, ARetriedRequestIsRecordedAsANewCall) {
    int attempts = 0;
    backend_.on("GET", "/v1/flaky", [&attempts](const FakeHttpRequest&) {
        // The first attempt gets 503 and later ones get 200.
        return ++attempts == 1 ? FakeHttpReply::json(503, QJsonObject{})
                               : FakeHttpReply::json(200, QJsonObject{});
    });
    const QNetworkRequest flaky = request("/v1/flaky");
    EXPECT_EQ(send(flaky), QNetworkReply::ServiceUnavailableError);
    EXPECT_EQ(send(flaky), QNetworkReply::NoError);
    waitForRecords(4);

    const std::vector<HttpCallRow> rows = calls();
    ASSERT_EQ(rows.size(), 2u);
    // The same request object is sent twice, yet each pass through the request hook starts a call
    // with an id of its own.
    EXPECT_NE(rows[0].callId, rows[1].callId);
    EXPECT_TRUE(rows[0].errorMessage);
    EXPECT_EQ(rows[1].statusCode, 200);
}

TEST_F(ReportDioInterceptorTest, TheFinishWaitsForASlowStartStage) {
    options_->beforeHttpRecord = [this](HttpCall call) -> QCoro::Task<std::optional<HttpCall>> {
        // Only the start record still has loading set, so the finish record passes the hook
        // without any delay of its own.
        if (call.loading) {
            QCoro::Task<void> waiting = delay(time_, 100);
            co_await waiting;
        }
        co_return call;
    };
    backend_.onJson("GET", "/v1/ping", 200, QJsonObject{});
    ASSERT_EQ(send(request("/v1/ping")), QNetworkReply::NoError);
    // The reply is already here, but the finish is held back behind the start, which is waiting
    // for the test clock. Nothing has been recorded yet.
    EXPECT_EQ(counting_->done, 0);

    time_.advance(100);
    waitForRecords(2);
    const std::vector<HttpCallRow> rows = calls();
    // Both records end in one row. A finish that overtook its start could leave that row marked as
    // loading.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0].loading);
    EXPECT_EQ(rows[0].statusCode, 200);
}

TEST_F(ReportDioInterceptorTest, UnknownForgottenAndOverflowingTicketsAreIgnored) {
    auto recorder = std::make_shared<ListRecorder>();
    // Replaces the counting recorder of the constructor, so from here on calls land in the lists
    // and not in the database.
    ErrorReport::attach(hub_, recorder);
    const HttpRequestInfo info{"GET", QUrl("https://api.test/v1"), {}, {}, {}};
    const HttpResponseInfo ok{{}, {}, 200};

    const auto forgotten = link_.onRequest(info);
    link_.forget(forgotten);
    link_.onResponse(forgotten, ok);
    // This number was never handed out. Together with the forgotten ticket and ticket 0 it must
    // produce no record.
    link_.onError(987654, HttpErrorInfo{"late", "TimeoutError", {}, {}});
    link_.onResponse(0, ok);
    EXPECT_TRUE(recorder->finishes.isEmpty());
    EXPECT_TRUE(recorder->failures.isEmpty());

    std::vector<ReportDioInterceptor::Ticket> tickets;
    // The bound is inclusive, so one ticket more than the limit is requested. The count then stays
    // at the limit because the oldest pending call was dropped.
    for (std::size_t i = 0; i <= ReportDioInterceptor::kMaxPending; ++i) {
        tickets.push_back(link_.onRequest(info));
    }
    EXPECT_EQ(link_.pendingCount(), ReportDioInterceptor::kMaxPending);
    link_.onResponse(tickets.front(), ok);
    // The newest ticket is still pending. With an empty message the reason falls back to the error
    // type, and the status is taken from the attached response.
    link_.onError(tickets.back(), HttpErrorInfo{{}, "OperationCanceledError", {}, ok});
    EXPECT_TRUE(recorder->finishes.isEmpty());
    ASSERT_EQ(recorder->failures.size(), 1);
    EXPECT_EQ(recorder->failures[0].error->reason, "OperationCanceledError");
    EXPECT_EQ(recorder->failures[0].statusCode, 200);
    EXPECT_EQ(recorder->failures[0].callId, recorder->starts.last().callId);
}

} // namespace
} // namespace faultwick
