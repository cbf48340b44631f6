/*
 * Drives the API service and its interceptor chain against fake servers: which requests carry the
 * API headers, which addresses are accepted, what is refused offline and which failures are sent
 * again. The harness makes a back-off draw return its maximum and records it in h.draws. A retry
 * test therefore waits for a new draw, advances virtual time by that amount and then counts
 * arrivals, while an empty h.draws means the chain planned no retry. Sends by the client, arrivals
 * at the backend and calls on the recorder are counted apart, since a refused connection is a send
 * that does not arrive.
 */
#include "api_harness.h"

#include "base_repositories/api/cancel_token.h"
#include "base_repositories/api/http_client.h"
#include "base_repositories/api/retry_interceptor.h"
#include "base_repositories/api/transient_fault.h"
#include "core/network/connectivity_providers.h"
#include "dev_log_capture.h"
#include "shared/env.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

FakeHttpReply okReply() {
    return FakeHttpReply::json(200, QJsonObject{{"data", QJsonObject{{"ok", true}}}});
}

// Answers `failures` times with `status`, then 200.
FakeHttpServer::Handler failingThenOk(int failures, int status) {
    // Shared through a pointer so that copies of the returned handler keep one common count.
    auto count = std::make_shared<int>(0);
    return [count, failures, status](const FakeHttpRequest&) {
        // With failures = 2, requests 1 and 2 get the error status and request 3 gets the 200.
        return ++*count <= failures ? FakeHttpReply::json(status, QJsonObject{}) : okReply();
    };
}

// Holds requests without ever answering them.
void neverAnswer(FakeBackend& backend, const QByteArray& method, const QString& path) {
    backend.onDeferred(method, path, [](const FakeHttpRequest&, FakeHttpResponder*) {});
}

// Builds options for client().fetch(), which lets a test set the method, the retry extras or a
// cancel token directly instead of going through the repository.
HttpRequestOptions request(const QByteArray& method, const QString& path, HttpBody body = {}) {
    HttpRequestOptions options;
    options.method = method;
    options.path = path;
    options.body = std::move(body);
    return options;
}

// Uses EXPECT checks so that one run reports all the headers that are wrong, not just the first.
void expectApiHeaders(const FakeHttpRequest& received) {
    EXPECT_EQ(received.header("X-API-KEY"), ApiHarness::apiKey) << received.path.toStdString();
    EXPECT_EQ(received.header("X-VERSION"), ApiHarness::versionName);
    EXPECT_EQ(received.header("Authorization"), QByteArray("Bearer ") + ApiHarness::token);
    EXPECT_EQ(received.header("X-DEVICE-ID"), ApiHarness::deviceId);
}

void expectNoApiHeaders(const FakeHttpRequest& received) {
    // Checks for presence, not value, so a header sent empty fails as well.
    for (const char* name : {"X-API-KEY", "X-VERSION", "Authorization", "X-DEVICE-ID"}) {
        EXPECT_FALSE(received.hasHeader(name))
            << name << " sent to " << received.path.toStdString();
    }
}

} // namespace

TEST(BaseApiServiceHeaders, EveryKindOfRequestToTheApiCarriesTheFourHeaders) {
    ApiHarness h;
    // The "*" route answers any method, so one route serves the GET, both POSTs and the DELETE.
    h.backend.on("*", QStringLiteral("/things"), [](const FakeHttpRequest&) { return okReply(); });
    HttpFormData form;
    form.setField(QStringLiteral("name"), QStringLiteral("x"));

    ASSERT_TRUE(finish(h.repo->get(QStringLiteral("/things"))).isDone());
    ASSERT_TRUE(finish(h.repo->post(QStringLiteral("/things"), QJsonObject{{"a", 1}})).isDone());
    ASSERT_TRUE(finish(h.repo->post(QStringLiteral("/things"), HttpBody(form))).isDone());
    ASSERT_TRUE(finish(h.repo->deleteRequest(QStringLiteral("/things"))).isDone());

    // The requests were awaited one after another, so their positions are fixed: 1 is the JSON
    // post and 2 is the form post.
    ASSERT_EQ(h.backend.requests().size(), 4);
    for (const FakeHttpRequest& received : h.backend.requests()) {
        expectApiHeaders(received);
    }
    EXPECT_EQ(h.backend.requests().at(1).header("Content-Type"), "application/json");
    // Compares the start alone, because a boundary that differs between requests follows the type.
    EXPECT_TRUE(
        h.backend.requests().at(2).header("Content-Type").startsWith("multipart/form-data"));
}

TEST(BaseApiServiceHeaders, WithoutATokenNoAuthorizationIsSent) {
    ApiHarness h;
    // Cleared after the service was built: the token must be read when a request is sent, not kept
    // from construction.
    h.tokens->clear();
    h.backend.on("GET", QStringLiteral("/public"),
                 [](const FakeHttpRequest&) { return okReply(); });

    ASSERT_TRUE(finish(h.repo->get(QStringLiteral("/public"))).isDone());

    ASSERT_EQ(h.backend.requests().size(), 1);
    EXPECT_FALSE(h.backend.requests().first().hasHeader("Authorization"));
    // A missing token drops its own header and leaves the API key in place.
    EXPECT_EQ(h.backend.requests().first().header("X-API-KEY"), ApiHarness::apiKey);
}

TEST(BaseApiServiceHeaders, NoneGoToAnotherOriginNotEvenTheSameHostOnAnotherPortOrName) {
    ApiHarness h;
    // A second server on the loopback address with a port of its own, and therefore another
    // origin.
    FakeBackend other;
    ASSERT_TRUE(other.start());
    other.on("GET", QStringLiteral("/file"), [](const FakeHttpRequest&) { return okReply(); });
    h.backend.on("GET", QStringLiteral("/file"), [](const FakeHttpRequest&) { return okReply(); });

    // Another port of the same address, and the same server under another host name.
    ASSERT_TRUE(finish(h.repo->get(other.httpBaseUrl() + QStringLiteral("/file"))).isDone());
    const QString byName = QStringLiteral("http://localhost:%1/file").arg(h.backend.httpPort());
    // The outcome is not checked, because the connection by name may fail on some machines; the
    // headers are checked if the request did arrive.
    const TaskResult<HttpResponse> viaName = finish(h.repo->get(byName));

    ASSERT_EQ(other.requests().size(), 1);
    expectNoApiHeaders(other.requests().first());
    if (!h.backend.requests().isEmpty()) { // "localhost" may resolve to ::1 only
        expectNoApiHeaders(h.backend.requests().first());
    }
}

TEST(BaseApiServiceHeaders, ARedirectToAnotherOriginDropsTheCredentialsButASameOriginOneKeepsThem) {
    ApiHarness h;
    FakeBackend other;
    ASSERT_TRUE(other.start());
    other.on("GET", QStringLiteral("/landing"), [](const FakeHttpRequest&) { return okReply(); });
    h.backend.on("GET", QStringLiteral("/landing"),
                 [](const FakeHttpRequest&) { return okReply(); });
    // An absolute address on the other server, so following it leaves the API's origin.
    const QByteArray away = (other.httpBaseUrl() + QStringLiteral("/landing")).toUtf8();
    h.backend.on("GET", QStringLiteral("/away"), [away](const FakeHttpRequest&) {
        return FakeHttpReply::empty(302).withHeader("Location", away);
    });
    h.backend.on("GET", QStringLiteral("/home"), [](const FakeHttpRequest&) {
        // A relative address resolves against the request it answers, so this redirect stays on
        // the same origin.
        return FakeHttpReply::empty(302).withHeader("Location", "/landing");
    });

    TaskResult<HttpResponse> awayResult = finish(h.repo->get(QStringLiteral("/away")));
    TaskResult<HttpResponse> homeResult = finish(h.repo->get(QStringLiteral("/home")));

    ASSERT_TRUE(awayResult.isDone() && !awayResult.hasFailed());
    ASSERT_TRUE(homeResult.isDone() && !homeResult.hasFailed());
    EXPECT_EQ(awayResult.get().statusCode, 200);
    ASSERT_EQ(other.requests().size(), 1);
    // The request to /away was itself for the API origin, so the headers have to be decided again
    // for the redirect target.
    expectNoApiHeaders(other.requests().first());
    // Picks out the landing request from the /away and /home requests in the same log.
    const auto landed = h.backend.requestsTo(QStringLiteral("/landing"));
    ASSERT_EQ(landed.size(), 1);
    expectApiHeaders(landed.first());
}

TEST(BaseApiServiceAddress, OnlyHttpsOrLoopbackHttpIsAccepted) {
    struct Case {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://api.example.com/api", true}, {"http://127.0.0.1:8080", true},
        {"http://localhost:8000/api", true},   {"http://[::1]:9000", true},
        {"http://api.example.com/api", false}, {"http://10.0.0.5/api", false},
        {"ftp://127.0.0.1/api", false},        {"not an address", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BaseAPIService::isAcceptedBaseUrl(QString::fromLatin1(c.url)), c.accepted)
            << c.url;
    }
    BaseAPIService::Config config;
    config.apiKey = QStringLiteral("k");
    config.links = std::make_shared<SessionLinks>(SessionLinks::standIns());
    // The constructor applies the same rule and throws, so a service on a refused address cannot
    // come into being.
    EXPECT_THROW(BaseAPIService(QStringLiteral("http://api.example.com/api"), config),
                 std::invalid_argument);
}

TEST(BaseApiServiceShared, OneServicePerProcessOnTheConfiguredAddress) {
    // The overrides have to be set before the first shared() call in the process, since that call
    // settles the address for the one instance.
    Env::setOverrideForTesting(QStringLiteral("DEFAULT_URL"),
                               QStringLiteral("https://api.example.com/api"));
    Env::setOverrideForTesting(QStringLiteral("X_API_KEY"), QStringLiteral("k"));
    BaseAPIService& first = BaseAPIService::shared();
    EXPECT_EQ(&first, &BaseAPIService::shared());
    EXPECT_EQ(first.baseUrl(), QStringLiteral("https://api.example.com/api"));
    // Pins the length of the interceptor chain; adding or removing an interceptor means changing
    // this number too.
    EXPECT_EQ(first.client().interceptors().size(), 5u);
    Env::clearOverridesForTesting();
}

TEST(BaseApiServiceOfflineGuard, RefusesAtOnceWhileOfflineWithoutRecordingProbingOrRetrying) {
    ApiHarness h;
    h.backend.on("GET", QStringLiteral("/x"), [](const FakeHttpRequest&) { return okReply(); });
    // False means known to be offline. The test below covers the state before any value is set,
    // which lets requests through.
    h.container.read(checkHasInternetProvider).set(false);

    TaskResult<HttpResponse> result(h.repo->get(QStringLiteral("/x")));

    // Refused without touching the network or the clock.
    ASSERT_TRUE(result.isDone());
    // The refusal looks like a connection error with a socket cause, so callers can handle it like
    // any other lost connection.
    const auto error = requestErrorOf(result);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), HttpErrorKind::ConnectionError);
    EXPECT_EQ(error->underlying().type, HttpUnderlyingError::Type::Socket);
    EXPECT_EQ(error->underlying().message, QStringLiteral("Device is offline"));
    EXPECT_EQ(h.service->client().sentCount(), 0);
    // The guard stands before the recorder in the chain, so a refused request shows up neither as
    // a request nor as an error.
    EXPECT_EQ(h.recorder->requests + h.recorder->errors, 0);
    EXPECT_TRUE(h.draws.empty());
}

TEST(BaseApiServiceOfflineGuard, UnknownAndOnlineLetRequestsPass) {
    ApiHarness h;
    h.backend.on("GET", QStringLiteral("/x"), [](const FakeHttpRequest&) { return okReply(); });

    // Runs before the provider is given a value, so it covers the unknown state.
    EXPECT_FALSE(finish(h.repo->get(QStringLiteral("/x"))).hasFailed()); // never probed
    h.container.read(checkHasInternetProvider).set(true);
    EXPECT_FALSE(finish(h.repo->get(QStringLiteral("/x"))).hasFailed());
    EXPECT_EQ(h.backend.requests().size(), 2);
    EXPECT_EQ(h.recorder->requests, 2);
    EXPECT_EQ(h.recorder->responses, 2);
}

TEST(BaseApiServiceRetry, GetOn503IsRetriedAfterTheDrawnBackOffUnderVirtualTime) {
    ApiHarness h;
    h.backend.on("GET", QStringLiteral("/flaky"), failingThenOk(2, 503));

    TaskResult<HttpResponse> result(h.repo->get(QStringLiteral("/flaky")));

    // The draw is the sign that the first 503 has come back and the chain has begun its back-off.
    ASSERT_TRUE(spinUntil([&] { return h.draws.size() == 1; }));
    EXPECT_EQ(h.draws.back(), 1000); // first wait drawn from 0-1000 ms
    EXPECT_EQ(h.time.nextDueInMs(), 1000);
    // One millisecond before the wait ends. The 50 ms of real time after it would let a retry sent
    // too early reach the server.
    h.time.advance(999);
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(h.backend.requests().size(), 1);
    h.time.advance(1);

    // A second draw means the second 503 has been handled too, so exactly two requests have
    // arrived by now.
    ASSERT_TRUE(spinUntil([&] { return h.draws.size() == 2; }));
    EXPECT_EQ(h.draws.back(), 2000); // second wait drawn from 0-2000 ms
    EXPECT_EQ(h.backend.requests().size(), 2);
    h.time.advance(2000);

    ASSERT_TRUE(spinUntil([&] { return result.isDone(); }));
    ASSERT_FALSE(result.hasFailed());
    EXPECT_EQ(result.get().statusCode, 200);
    EXPECT_EQ(h.backend.requests().size(), 3);
    // Every attempt passes the recorder's place in the chain.
    EXPECT_EQ(h.recorder->requests, 3);
    // The two 503 replies pass the recorder as errors and the final 200 as a response, which
    // accounts for all three requests.
    EXPECT_EQ(h.recorder->errors, 2);
    EXPECT_EQ(h.recorder->responses, 1);
    // The counter travels with the request: the answer came to the second retry.
    EXPECT_EQ(result.get().request.extra.value(RetryInterceptor::attemptKey).toInt(), 2);
}

TEST(BaseApiServiceRetry, AtMostThreeRetriesThenTheLastErrorComesBack) {
    ApiHarness h;
    // 100 failures are far more than the tries allowed, so the 200 behind them is out of reach.
    h.backend.on("GET", QStringLiteral("/down"), failingThenOk(100, 502));

    TaskResult<HttpResponse> result(h.repo->get(QStringLiteral("/down")));
    // Each round waits for draw n before advancing; moving time earlier would pass before the
    // back-off timer exists.
    for (std::size_t n = 1; n <= 3; ++n) {
        ASSERT_TRUE(spinUntil([&] { return h.draws.size() == n; })) << n;
        h.time.advance(h.draws.back());
    }
    ASSERT_TRUE(spinUntil([&] { return result.isDone(); }));

    // The upper bound doubles with each retry: 1000, 2000, then 4000 ms.
    EXPECT_EQ(h.draws, (std::vector<std::int64_t>{1000, 2000, 4000}));
    // The first attempt plus three retries.
    EXPECT_EQ(h.backend.requests().size(), 4);
    const auto error = requestErrorOf(result);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), HttpErrorKind::BadResponse);
    EXPECT_EQ(error->response()->statusCode, 502);
}

TEST(BaseApiServiceRetry, GetOnARefusedConnectionIsRetriedUntilTheServerIsBack) {
    ApiHarness h;
    h.backend.on("GET", QStringLiteral("/x"), [](const FakeHttpRequest&) { return okReply(); });
    h.refuseConnections();

    TaskResult<HttpResponse> result(h.repo->get(QStringLiteral("/x")));
    ASSERT_TRUE(spinUntil([&] { return h.draws.size() == 1; }));
    // The refused attempt counts as sent by the client although the server has no record of it.
    EXPECT_EQ(h.service->client().sentCount(), 1);
    // The server has to be back before the back-off ends, so that the second attempt finds it.
    h.acceptConnections();
    h.time.advance(1000);

    ASSERT_TRUE(spinUntil([&] { return result.isDone(); }));
    ASSERT_FALSE(result.hasFailed());
    EXPECT_EQ(h.service->client().sentCount(), 2);
    // Two sends but one arrival: the first was refused at the connection.
    EXPECT_EQ(h.backend.requests().size(), 1);
}

TEST(BaseApiServiceRetry, PostIsRetriedOnlyWhenItProvablyNeverReachedTheServer) {
    ApiHarness h;
    // Fails the first arrival alone, so the post sent again in the second half gets a 200.
    h.backend.on("POST", QStringLiteral("/send"), failingThenOk(1, 503));

    // A 503 means the server had the request: not replayed.
    TaskResult<HttpResponse> unavailable =
        finish(h.repo->post(QStringLiteral("/send"), QJsonObject{{"m", "hi"}}));
    ASSERT_TRUE(unavailable.isDone());
    EXPECT_EQ(requestErrorOf(unavailable)->response()->statusCode, 503);
    EXPECT_EQ(h.backend.requests().size(), 1);
    // No draw means that no retry was even planned.
    EXPECT_TRUE(h.draws.empty());

    // A refused connection: it never left, so it is sent again.
    h.refuseConnections();
    TaskResult<HttpResponse> refused(
        h.repo->post(QStringLiteral("/send"), QJsonObject{{"m", "again"}}));
    ASSERT_TRUE(spinUntil([&] { return h.draws.size() == 1; }));
    h.acceptConnections();
    h.time.advance(h.draws.back());
    ASSERT_TRUE(spinUntil([&] { return refused.isDone(); }));
    ASSERT_FALSE(refused.hasFailed());
    // One arrival from the 503 half and one from the post sent again; the refused attempt left no
    // trace here.
    ASSERT_EQ(h.backend.requests().size(), 2);
    EXPECT_EQ(h.backend.requests().last().jsonObject().value("m").toString(), "again");
}

// A time-out after sending leaves open whether the server acted on the request. Repeating a GET
// does no harm, while a repeated POST could act twice.
TEST(BaseApiServiceRetry, ReceiveTimeOutRetriesAGetButNotAPost) {
    struct Case {
        QByteArray method;
        int expectedRequestsBeforeGivingUp;
    };
    for (const Case& c : {Case{"POST", 1}, Case{"GET", 2}}) {
        ApiHarness h;
        neverAnswer(h.backend, c.method, QStringLiteral("/slow"));
        HttpRequestOptions options = request(c.method, QStringLiteral("/slow"));
        options.extra.insert(RetryInterceptor::attemptKey, 2); // one retry left for the GET

        TaskResult<HttpResponse> result(h.service->client().fetch(options));
        // The request is out: only the receive time-out runs, not the connect one.
        ASSERT_TRUE(spinUntil([&] { return h.backend.requests().size() == 1; }));
        ASSERT_TRUE(waitForOnlyTimerDueIn(h.time, 20000)) << c.method.constData();
        // One millisecond short of the 20-second limit, followed by a little real time in which an
        // early time-out would show.
        h.time.advance(19999);
        spinUntil([] { return false; }, 20);
        EXPECT_FALSE(result.isDone()) << c.method.constData();
        h.time.advance(1);
        if (c.method == "GET") {
            // The GET goes into its last back-off here, while the POST has already failed for
            // good.
            ASSERT_TRUE(spinUntil([&] { return h.draws.size() == 1; }));
            h.time.advance(h.draws.back());
            ASSERT_TRUE(spinUntil([&] { return h.backend.requests().size() == 2; }));
            // The retry gets a full receive limit of its own, so another 20,000 ms have to pass
            // before it gives up.
            ASSERT_TRUE(waitForOnlyTimerDueIn(h.time, 20000));
            h.time.advance(20000);
        }
        ASSERT_TRUE(spinUntil([&] { return result.isDone(); })) << c.method.constData();
        const auto error = requestErrorOf(result);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), HttpErrorKind::ReceiveTimeout);
        EXPECT_EQ(h.backend.requests().size(), c.expectedRequestsBeforeGivingUp);
    }
}

TEST(BaseApiServiceRetry, MultipartBodiesAndNoRetryRequestsAreNeverRetried) {
    ApiHarness h;
    h.backend.on("GET", QStringLiteral("/busy"), failingThenOk(5, 503));
    h.refuseConnections();
    HttpFormData form;
    form.setFileBytes(QStringLiteral("file"), "bytes", QStringLiteral("a.txt"));

    // Refused, which would make any replayable request retry.
    TaskResult<HttpResponse> multipart =
        finish(h.service->client().fetch(request("PUT", QStringLiteral("/up"), HttpBody(form))));
    ASSERT_TRUE(multipart.isDone());
    EXPECT_EQ(requestErrorOf(multipart)->kind(), HttpErrorKind::ConnectionError);

    h.acceptConnections();
    HttpRequestOptions noRetry = request("GET", QStringLiteral("/busy"));
    // The 503 on a GET would be retried without this mark, as the back-off test above shows.
    noRetry.extra.insert(RetryInterceptor::noRetryKey, true);
    TaskResult<HttpResponse> busy = finish(h.service->client().fetch(noRetry));
    ASSERT_TRUE(busy.isDone());
    EXPECT_EQ(requestErrorOf(busy)->response()->statusCode, 503);

    EXPECT_TRUE(h.draws.empty());
    // One send for the refused PUT and one for the GET.
    EXPECT_EQ(h.service->client().sentCount(), 2);
}

// Unlike 502 and 503, a 500 is not taken as a passing fault, not even for idempotent methods.
TEST(BaseApiServiceRetry, AnyMethodFailingWith500IsNotRetried) {
    ApiHarness h;
    h.backend.on("*", QStringLiteral("/broken"), [](const FakeHttpRequest&) {
        return FakeHttpReply::json(500, QJsonObject{{"message", "boom"}});
    });
    for (const QByteArray method : {"GET", "HEAD", "DELETE", "POST"}) {
        TaskResult<HttpResponse> result =
            finish(h.service->client().fetch(request(method, QStringLiteral("/broken"))));
        ASSERT_TRUE(result.isDone()) << method.constData();
        EXPECT_EQ(requestErrorOf(result)->response()->statusCode, 500);
    }
    EXPECT_TRUE(h.draws.empty());
    // One arrival for each of the four methods.
    EXPECT_EQ(h.backend.requests().size(), 4);
}

TEST(BaseApiServiceCancel, ACancelledRequestEndsAsCancelled) {
    ApiHarness h;
    neverAnswer(h.backend, "GET", QStringLiteral("/wait"));
    auto token = std::make_shared<CancelToken>();
    HttpRequestOptions options = request("GET", QStringLiteral("/wait"));
    options.cancelToken = token;

    TaskResult<HttpResponse> result(h.service->client().fetch(options));
    // Wait until the request has arrived, so that the cancel meets one in flight and not one still
    // to be sent.
    ASSERT_TRUE(spinUntil([&] { return h.backend.requests().size() == 1; }));
    token->cancel();
    ASSERT_TRUE(spinUntil([&] { return result.isDone(); }));

    EXPECT_EQ(requestErrorOf(result)->kind(), HttpErrorKind::Cancelled);
    // A cancel must not be taken for a connection fault and retried.
    EXPECT_TRUE(h.draws.empty());
}

TEST(BaseApiServiceNoResend, ARequestThatIsNotIdempotentReachesTheServerOnceWhenItsReplyIsLost) {
    // The server takes the request in, then drops the connection without answering.
    struct Case {
        const char* name;
        QByteArray method;
        HttpBody body;
        // Whether a GET first leaves an open connection behind. A lost reply on a reused
        // connection is where a network stack may resend by itself, below the retry chain.
        bool warmConnection;
        int expectedArrivals;
    };
    HttpFormData form;
    form.setField(QStringLiteral("text"), QStringLiteral("hello"));
    form.setFileBytes(QStringLiteral("file"), "bytes", QStringLiteral("a.txt"));
    const QJsonObject json{{"content", "hello"}};
    const std::vector<Case> cases = {
        {"POST json on a kept-alive connection", "POST", HttpBody(json), true, 1},
        {"POST json on a new connection", "POST", HttpBody(json), false, 1},
        {"PATCH bytes", "PATCH", HttpBody::fromBytes("x=1", "text/plain"), true, 1},
        {"POST multipart", "POST", HttpBody(form), true, 1},
        // Idempotent: the stack may send it again, and the second answer counts.
        {"PUT json", "PUT", HttpBody(json), true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case, so that the case on a new connection cannot pick up one
        // left open by the case before.
        ApiHarness h;
        h.backend.on("GET", QStringLiteral("/warm"),
                     [](const FakeHttpRequest&) { return okReply(); });
        auto arrivals = std::make_shared<int>(0);
        h.backend.onDeferred(c.method, QStringLiteral("/send"),
                             [arrivals](const FakeHttpRequest&, FakeHttpResponder* responder) {
                                 // The first arrival is cut off without a reply. A second one is
                                 // answered, so a resend would turn the failure into a success.
                                 if (++*arrivals == 1) {
                                     responder->abort();
                                 } else {
                                     responder->send(okReply());
                                 }
                             });
        if (c.warmConnection) {
            ASSERT_FALSE(finish(h.repo->get(QStringLiteral("/warm"))).hasFailed());
        }

        TaskResult<HttpResponse> result =
            finish(h.service->client().fetch(request(c.method, QStringLiteral("/send"), c.body)));
        ASSERT_TRUE(result.isDone());
        spinUntil([] { return false; }, 200); // a late resend would arrive meanwhile
        EXPECT_EQ(*arrivals, c.expectedArrivals);
        // Compares the handler's own count with the backend's log of the same path.
        EXPECT_EQ(h.backend.requestsTo(QStringLiteral("/send")).size(), c.expectedArrivals);
        if (c.expectedArrivals == 1) {
            const auto error = requestErrorOf(result);
            // The caller sees a connection fault and has to decide for itself whether to send
            // again.
            EXPECT_TRUE(error && isConnectionFault(*error));
            EXPECT_TRUE(h.draws.empty()); // nor retried by the chain
        } else {
            EXPECT_FALSE(result.hasFailed());
        }
    }
}

TEST(BaseApiServiceBoundedLists, AListReplyKeepsThePageItAskedForAndLabelsTheScreensCanShow) {
    ApiHarness h;
    // Ten mebibytes, or 10,485,760 characters, far more than a label on a screen can hold.
    const QString huge(10 * 1024 * 1024, 'x');
    QJsonArray rows;
    // The same huge text under two keys: "name" is treated as a label and cut, while "message" is
    // content and must come through whole.
    rows.append(QJsonObject{{"id", 0}, {"name", huge}, {"message", huge}});
    // The id equals the row's index, so the ids that are left show which rows were kept; with row
    // 0 there are 100,000.
    for (int i = 1; i < 100000; ++i) {
        rows.append(QJsonObject{{"id", i}});
    }
    const QJsonObject reply{{"data", rows}, {"meta", QJsonObject{{"current_page", 1}}}};
    h.backend.onJson("GET", QStringLiteral("/list"), 200, reply);
    // Must exist before the fetch, since the line about the dropped rows is logged while the reply
    // is handled.
    DevLogCapture log;

    HttpRequestOptions paged = request("GET", QStringLiteral("/list"));
    paged.queryParameters.insert("per_page", 30);
    // Allows 30 seconds of real time, because building, sending and parsing a reply of over 20 MiB
    // is slow.
    TaskResult<HttpResponse> page = finish(h.service->client().fetch(paged), 30000);
    ASSERT_TRUE(page.isDone());
    ASSERT_FALSE(page.hasFailed());
    const HttpResponse response = page.get();
    const QJsonArray kept = response.data.toObject().value("data").toArray();
    ASSERT_EQ(kept.size(), 30);
    // The first 30 rows are kept in their order, so index 29 still has id 29.
    EXPECT_EQ(kept.at(29).toObject().value("id").toInt(), 29);
    EXPECT_EQ(kept.at(0).toObject().value("name").toString().size(), HttpClient::maxListLabelChars);
    EXPECT_EQ(kept.at(0).toObject().value("message").toString().size(), huge.size());
    // The reply as sent held the huge text twice. A body smaller than two copies shows that the
    // raw bytes were cut down as well, not just the decoded data.
    EXPECT_LT(response.body.size(), 2 * huge.size());
    // 100,000 rows less the 30 kept gives 99,970, reported in a single log line.
    EXPECT_EQ(log.lines.filter(QStringLiteral("HttpClient: /list: 99970 rows")).size(), 1)
        << log.lines.join('\n').toStdString();

    // "limit" names the page as well; a request that names none keeps every row.
    HttpRequestOptions limited = request("GET", QStringLiteral("/list"));
    limited.queryParameters.insert("limit", 100);
    EXPECT_EQ(finish(h.service->client().fetch(limited), 30000)
                  .get()
                  .data.toObject()
                  .value("data")
                  .toArray()
                  .size(),
              100);
    EXPECT_EQ(finish(h.service->client().fetch(request("GET", QStringLiteral("/list"))), 30000)
                  .get()
                  .data.toObject()
                  .value("data")
                  .toArray()
                  .size(),
              100000);
}
