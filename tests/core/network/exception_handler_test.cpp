/*
 * Pins the text a user sees for each kind of failed request, and the line that goes to the log.
 * Some faults are produced for real, by sending requests through ApiHarness to a fake backend, and
 * others are built by hand with transportError(). Both end in ExceptionHandler::handleException,
 * which picks a server message or a fixed text. The log tests then check that the address loses
 * its query and that long bodies are cut.
 */
#include "api_harness.h"
#include "network_test_support.h"

#include "base_repositories/api/cancel_token.h"
#include "base_repositories/api/http_client.h"
#include "base_repositories/api/retry_interceptor.h"
#include "core/network/connectivity_providers.h"
#include "core/network/exception_handler.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The user-facing message of a finished call (empty when it did not fail).
template <class T> QString messageOf(TaskResult<T>& result) {
    // A call that has not finished also gives an empty text, so callers assert isDone() first or
    // compare with a text that is not empty.
    if (!result.isDone() || !result.hasFailed()) {
        return {};
    }
    try {
        // get() rethrows the stored error, which makes it the current exception that the handler
        // below receives.
        result.get();
    } catch (...) {
        return ExceptionHandler::handleException(std::current_exception());
    }
    return {};
}

// The handler's texts are UTF-8 char arrays, so they are converted before being compared with a
// QString.
QString fixed(const char* text) {
    return QString::fromUtf8(text);
}

// Builds an error without any request. The one message is used both as the error's own text and as
// its underlying cause's, so a test can steer the handler through either.
HttpRequestError transportError(HttpErrorKind kind, HttpUnderlyingError::Type cause = {},
                                const QString& message = {}) {
    HttpRequestOptions options;
    options.baseUrl = QStringLiteral("https://api.example.com/api");
    options.path = QStringLiteral("/otp/send");
    // The query holds an address on purpose: a log line that failed to drop it would contain
    // "someone".
    options.queryParameters = {{"email", "someone@example.com"}};
    return {kind, options, message, {cause, message, std::nullopt}};
}

// Session-expiry links that do nothing: no token is stored.
class ExceptionHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { SessionLinks::install(SessionLinks::standIns()); }
    // Installed links outlive a test, so they are put back here as well as before each test.
    void TearDown() override { SessionLinks::install(SessionLinks::standIns()); }
};

} // namespace

TEST_F(ExceptionHandlerTest, EachStatusMapsToItsFixedTextAndAServerMessageWinsExceptFor401) {
    struct Case {
        int status;
        QJsonValue body; // undefined: no body at all
        QString expected;
    };
    const Case cases[] = {
        {400, QJsonObject{}, fixed(ExceptionHandler::badRequest)},
        {400, QJsonObject{{"message", "Slug is taken"}}, QStringLiteral("Slug is taken")},
        {401, apiFixture(QStringLiteral("unauthenticated_401.json")),
         fixed(ExceptionHandler::sessionExpired)},
        {403, QJsonObject{}, fixed(ExceptionHandler::forbidden)},
        {403, apiFixture(QStringLiteral("permission_denied_403.json")),
         QStringLiteral("permission_denied_to_edit_company")},
        {404, QJsonObject{}, fixed(ExceptionHandler::notFound)},
        {409, QJsonObject{}, fixed(ExceptionHandler::conflict)},
        {422, apiFixture(QStringLiteral("validation_error_422.json")),
         QStringLiteral("The email field is required.")},
        {422, apiFixture(QStringLiteral("blank_message_422.json")),
         fixed(ExceptionHandler::unprocessable)},
        {422, apiFixture(QStringLiteral("upload_not_completed_422.json")),
         QStringLiteral("upload_not_completed")},
        {429, QJsonObject{}, fixed(ExceptionHandler::tooManyRequests)},
        {500, apiFixture(QStringLiteral("server_error_list_500.json")),
         fixed(ExceptionHandler::serverError)},
        {500, QJsonObject{{"message", "Database is down"}}, QStringLiteral("Database is down")},
        {503, QJsonValue::Undefined, fixed(ExceptionHandler::somethingWentWrong)},
        {502, QJsonObject{{"message", 12}}, fixed(ExceptionHandler::somethingWentWrong)},
        {418, QJsonObject{{"message", "  I am a teapot (and 1 more error)"}},
         QStringLiteral("I am a teapot")},
    };
    ApiHarness h;
    for (const Case& c : cases) {
        // Rows with the same status share a path, so each one registers its own reply just before
        // its request.
        const QString path = QStringLiteral("/status/%1").arg(c.status);
        // The row is captured by value, so the handler stays valid after the loop has moved on.
        h.backend.on("POST", path, [c](const FakeHttpRequest&) {
            // An undefined body gives a reply with no content, which is different from the empty
            // JSON object in other rows.
            return c.body.isUndefined() ? FakeHttpReply::empty(c.status)
                                        : FakeHttpReply::json(c.status, c.body);
        });
        TaskResult<HttpResponse> result = finish(h.repo->post(path));
        ASSERT_TRUE(result.isDone()) << c.status;
        EXPECT_EQ(messageOf(result), c.expected) << c.status;
    }
}

TEST_F(ExceptionHandlerTest, TransportFaultsMapToTheirFixedTexts) {
    ApiHarness h;
    // The flag in extra turns retrying off for the request, so the first fault is the result and
    // no retry timers mix with the ones the test waits for.
    auto noRetry = [](const QString& path) {
        HttpRequestOptions options;
        options.path = path;
        options.extra.insert(RetryInterceptor::noRetryKey, true);
        return options;
    };

    // Refused connection.
    h.refuseConnections();
    TaskResult<HttpResponse> refused =
        finish(h.service->client().fetch(noRetry(QStringLiteral("/x"))));
    EXPECT_EQ(messageOf(refused), fixed(ExceptionHandler::checkInternet));
    // The next request has to reach the backend again, otherwise it would be refused instead of
    // timing out.
    h.acceptConnections();

    // Receive time-out, on virtual time.
    h.backend.onDeferred("GET", QStringLiteral("/slow"),
                         [](const FakeHttpRequest&, FakeHttpResponder*) {});
    // Not wrapped in finish(), because this call cannot end until the clock is moved by hand.
    TaskResult<HttpResponse> slow(h.service->client().fetch(noRetry(QStringLiteral("/slow"))));
    // The refused request did not get as far as the backend, so the slow one is the first it has
    // seen.
    ASSERT_TRUE(spinUntil([&] { return h.backend.requests().size() == 1; }));
    // Waits until the receive time-out is the single timer left; moving the clock earlier could
    // fire a different one and test another fault.
    ASSERT_TRUE(waitForOnlyTimerDueIn(h.time, 20000));
    h.time.advance(20000);
    ASSERT_TRUE(spinUntil([&] { return slow.isDone(); }));
    EXPECT_EQ(messageOf(slow), fixed(ExceptionHandler::checkInternet));

    // Cancelled.
    HttpRequestOptions cancelled = noRetry(QStringLiteral("/slow"));
    // The token is cancelled before the request starts, so the request has to notice a token that
    // was already cancelled.
    cancelled.cancelToken = std::make_shared<CancelToken>();
    cancelled.cancelToken->cancel();
    TaskResult<HttpResponse> cancelledResult = finish(h.service->client().fetch(cancelled));
    EXPECT_EQ(messageOf(cancelledResult), fixed(ExceptionHandler::requestCancelled));

    // The offline guard's refusal.
    h.container.read(checkHasInternetProvider).set(false);
    // Goes through the repository, unlike the calls above, and with the backend accepting
    // connections again, so the refusal comes from the offline flag alone.
    TaskResult<HttpResponse> offline = finish(h.repo->get(QStringLiteral("/x")));
    EXPECT_EQ(messageOf(offline), fixed(ExceptionHandler::checkInternet));
}

TEST_F(ExceptionHandlerTest, UnknownFaultsAreSplitIntoCertificateConnectionAndOther) {
    using Kind = HttpErrorKind;
    using Cause = HttpUnderlyingError::Type;
    struct Case {
        HttpRequestError error;
        QString expected;
    };
    // For unknown faults the cause alone does not decide; its text can matter too. A TLS handshake
    // error counts as a certificate error when the text mentions the certificate, else as a
    // connection problem. A protocol error counts as a connection problem when the connection
    // closed before the full header, but not while data was being received.
    const Case cases[] = {
        {transportError(Kind::BadCertificate), fixed(ExceptionHandler::certificateError)},
        {transportError(Kind::Unknown, Cause::TlsHandshake,
                        QStringLiteral("SSL handshake failed: The certificate is self-signed")),
         fixed(ExceptionHandler::certificateError)},
        {transportError(Kind::Unknown, Cause::Certificate, QStringLiteral("chain")),
         fixed(ExceptionHandler::certificateError)},
        {transportError(Kind::Unknown, Cause::TlsHandshake, QStringLiteral("handshake reset")),
         fixed(ExceptionHandler::checkInternet)},
        {transportError(Kind::Unknown, Cause::HttpProtocol,
                        QStringLiteral("Connection closed before full header was received")),
         fixed(ExceptionHandler::checkInternet)},
        {transportError(Kind::Unknown, Cause::HttpProtocol,
                        QStringLiteral("Connection closed while receiving data")),
         fixed(ExceptionHandler::somethingWentWrong)},
        {transportError(Kind::Unknown, Cause::Other, QStringLiteral("?")),
         fixed(ExceptionHandler::somethingWentWrong)},
        {transportError(Kind::SendTimeout), fixed(ExceptionHandler::checkInternet)},
        {transportError(Kind::BadResponse), fixed(ExceptionHandler::somethingWentWrong)},
    };
    for (const Case& c : cases) {
        // Passes the error itself and not an exception_ptr, so nothing has to be thrown here.
        EXPECT_EQ(ExceptionHandler::handleException(c.error), c.expected)
            << c.error.message().toStdString();
    }
}

TEST_F(ExceptionHandlerTest, AnythingElseIsSomethingWentWrongWithoutALogLine) {
    LogCapture log(QStringLiteral("ExceptionHandler"));
    EXPECT_EQ(
        ExceptionHandler::handleException(std::make_exception_ptr(std::runtime_error("disk full"))),
        fixed(ExceptionHandler::somethingWentWrong));
    // An int does not derive from std::exception, so a handler that catches just that type would
    // let it through.
    EXPECT_EQ(ExceptionHandler::handleException(std::make_exception_ptr(42)),
              fixed(ExceptionHandler::somethingWentWrong));
    // Rethrowing a null exception_ptr is undefined behaviour, so the handler has to deal with null
    // before it looks inside.
    EXPECT_EQ(ExceptionHandler::handleException(std::exception_ptr()),
              fixed(ExceptionHandler::somethingWentWrong));
    // Checked after all three calls, so it covers each of them.
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(ExceptionHandlerTest, TheFaultLogLineNeverCarriesTheQueryOfTheAddress) {
    ApiHarness h;
    LogCapture log(QStringLiteral("ExceptionHandler"));
    h.backend.onJson("GET", QStringLiteral("/otp/send"), 404, QJsonObject{{"message", "nope"}});

    // The query goes out with the request but must be absent from the logged address below.
    TaskResult<HttpResponse> result = finish(h.repo->get(
        QStringLiteral("/otp/send"), {{"email", "someone@example.com"}, {"phone", "+95911"}}));
    EXPECT_EQ(messageOf(result), QStringLiteral("nope"));

    // Stops the test on a wrong count, since first() must not be called on an empty list.
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_EQ(log.lines().first(),
              QStringLiteral("uri: %1/otp/send, type: badResponse, statusCode: 404, message: The "
                             "server answered with status 404, data: {\"message\":\"nope\"}")
                  .arg(h.backend.httpBaseUrl()));

    // Qt's own error texts embed the address; its query goes too.
    const HttpRequestError embedded = transportError(
        HttpErrorKind::Unknown, HttpUnderlyingError::Type::Other,
        QStringLiteral("Error transferring https://api.example.com/api/otp/send?email=someone%40"
                       "example.com - server replied: Gone"));
    const QString line = ExceptionHandler::faultLogLine(embedded);
    // The address can leak from two places, the request's own query parameters and the text of the
    // message, and this check covers both.
    EXPECT_FALSE(line.contains(QStringLiteral("someone"))) << line.toStdString();
    // Just the query is removed from the message: the cut runs from the question mark to the next
    // space, so " - server replied: Gone" stays. With no response, status and data are both
    // written as null.
    EXPECT_EQ(line, QStringLiteral("uri: https://api.example.com/api/otp/send, type: unknown, "
                                   "statusCode: null, message: Error transferring "
                                   "https://api.example.com/api/otp/send - server replied: Gone, "
                                   "data: null"));
}

TEST_F(ExceptionHandlerTest, ALongBodyIsCutTo500CharactersInTheLog) {
    HttpRequestOptions options;
    options.baseUrl = QStringLiteral("https://api.example.com/api");
    options.path = QStringLiteral("/x");
    HttpResponse response;
    response.statusCode = 500;
    // Well over the limit, and of one repeated letter, so the expected text is easy to build.
    response.body = QByteArray(1200, 'x');
    // Set by hand, as no client has parsed the body here; it is plain text and so appears in the
    // line without JSON quotes.
    response.data = QString::fromLatin1(response.body);
    const HttpRequestError error(HttpErrorKind::BadResponse, options, QStringLiteral("m"), {},
                                 response);
    const QString line = ExceptionHandler::faultLogLine(error);
    // The first 500 of 1200 characters remain, and the note gives the full length, so a reader can
    // tell that the body was cut.
    EXPECT_TRUE(line.endsWith(QStringLiteral(", data: ") + QString(500, QLatin1Char('x')) +
                              QStringLiteral("… (1200 chars total)")))
        << line.toStdString();
}
