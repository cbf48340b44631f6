/*
 * Table-driven checks of whether a failed HTTP request may be sent again and how long to wait
 * before that. Each row of the fault tables holds a compact Fault that make() turns into a full
 * HttpRequestError for the predicates under test, while describe() turns the same row into the
 * text shown on a mismatch. The delay tests pass in their own random function, so the exact lower
 * and upper bounds can be compared instead of a random value.
 */
#include "base_repositories/api/http_client.h"
#include "base_repositories/api/http_request_error.h"
#include "base_repositories/api/retry_interceptor.h"
#include "base_repositories/api/transient_fault.h"
#include "framework/async/virtual_time_source.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

using Kind = HttpErrorKind;
using Cause = HttpUnderlyingError::Type;

// Table rows fill this by position, so the field order is part of each row: {"GET",
// Kind::BadResponse, Cause::None, {}, {}, 502} puts 502 in status. Trailing fields may be left out
// and then keep these defaults. A new field belongs at the end, or the values of existing rows
// shift.
struct Fault {
    QByteArray method = "GET";
    Kind kind = Kind::Unknown;
    Cause cause = Cause::None;
    QString message;
    std::optional<QString> osMessage;
    int status = 0; // a response with this status when not 0
    HttpBody::Type body = HttpBody::Type::None;
};

// Form, Stream and Json attach a body of that type; with any other type the options keep their
// default body.
HttpRequestError make(const Fault& f) {
    HttpRequestOptions options;
    options.method = f.method;
    options.path = QStringLiteral("/x");
    if (f.body == HttpBody::Type::Form) {
        options.body = HttpBody(HttpFormData());
    } else if (f.body == HttpBody::Type::Stream) {
        // The buffer is empty and stays unopened here; a Stream row is about the type of the body,
        // not its bytes.
        options.body = HttpBody::fromStream(std::make_shared<QBuffer>(), "text/plain");
    } else if (f.body == HttpBody::Type::Json) {
        options.body = QJsonObject{{"a", 1}};
    }
    // Stays empty for status 0, so a fault without an answer from the server differs from one that
    // carries a response.
    std::optional<HttpResponse> response;
    if (f.status != 0) {
        response.emplace();
        response->statusCode = f.status;
    }
    // The message goes in twice, as the error's own text and as the text of the underlying cause;
    // osMessage goes to the cause alone.
    return {f.kind, options, f.message, {f.cause, f.message, f.osMessage}, response};
}

std::string describe(const Fault& f) {
    return (f.method + " " + httpErrorKindName(f.kind).toUtf8() + " " + f.message.toUtf8() +
            " status " + QByteArray::number(f.status))
        .toStdString();
}

} // namespace

// Fault, method and body decide together. ReceiveTimeout gives true for GET and DELETE but false
// for POST, because the server may already have acted on the request; ConnectionTimeout gives true
// for POST too, as nothing was sent yet. A Form body turns even the GET ConnectionTimeout row into
// false, while a Json body leaves the POST one true. The lower-case "get" row shows that the
// method is matched without regard to case.
TEST(TransientFault, RetryIsAllowedOnlyForTransientReplayableReplaySafeFaults) {
    struct Case {
        Fault fault;
        bool retry;
    };
    const QString refused = QStringLiteral("Connection refused");
    // Gives opposite results by method: true for GET, false for POST. The connection was already
    // open when it closed, so the request may have reached the server.
    const QString closedEarly = QStringLiteral("Connection closed before full header was received");
    const Case cases[] = {
        // Replay-safe methods: any connection fault and 502/503/504.
        {{"GET", Kind::ConnectionTimeout}, true},
        {{"GET", Kind::ReceiveTimeout}, true},
        {{"get", Kind::SendTimeout}, true},
        {{"HEAD", Kind::ConnectionError, Cause::Socket, refused}, true},
        {{"DELETE", Kind::ReceiveTimeout}, true},
        {{"GET", Kind::BadResponse, Cause::None, {}, {}, 502}, true},
        {{"GET", Kind::BadResponse, Cause::None, {}, {}, 503}, true},
        {{"DELETE", Kind::BadResponse, Cause::None, {}, {}, 504}, true},
        {{"GET", Kind::BadResponse, Cause::None, {}, {}, 500}, false},
        {{"GET", Kind::BadResponse, Cause::None, {}, {}, 429}, false},
        {{"GET", Kind::Cancelled}, false},
        {{"GET", Kind::BadCertificate}, false},
        {{"GET", Kind::Unknown, Cause::HttpProtocol, closedEarly}, true},
        {{"GET", Kind::Unknown, Cause::HttpProtocol,
          QStringLiteral("Connection closed while receiving data")},
         false},
        // Other methods: only when the request provably never reached the server.
        {{"POST", Kind::ConnectionTimeout}, true},
        {{"POST", Kind::ConnectionError, Cause::Socket, refused}, true},
        {{"PUT", Kind::ConnectionError, Cause::Socket, QStringLiteral("x"),
          QStringLiteral("No route to host")},
         true},
        {{"PATCH", Kind::ConnectionError, Cause::Socket, QStringLiteral("Network is unreachable")},
         true},
        {{"POST", Kind::Unknown, Cause::Socket, QStringLiteral("Failed host lookup: 'api'")}, true},
        {{"POST", Kind::Unknown, Cause::TlsHandshake, QStringLiteral("Handshake error")}, true},
        {{"POST", Kind::ConnectionError, Cause::Socket, QStringLiteral("Connection reset by peer")},
         false},
        {{"POST", Kind::ConnectionError}, false},
        {{"POST", Kind::ReceiveTimeout}, false},
        {{"POST", Kind::SendTimeout}, false},
        {{"POST", Kind::BadResponse, Cause::None, {}, {}, 503}, false},
        {{"POST", Kind::Unknown, Cause::HttpProtocol, closedEarly}, false},
        {{"POST", Kind::ConnectionTimeout, Cause::None, {}, {}, 0, HttpBody::Type::Json}, true},
        // Bodies that cannot be replayed, whatever the method.
        {{"GET", Kind::ConnectionTimeout, Cause::None, {}, {}, 0, HttpBody::Type::Form}, false},
        {{"POST", Kind::ConnectionError, Cause::Socket, refused, {}, 0, HttpBody::Type::Form},
         false},
        {{"POST", Kind::ConnectionTimeout, Cause::None, {}, {}, 0, HttpBody::Type::Stream}, false},
    };
    for (const Case& c : cases) {
        // The second argument is the same 3 for each row, so the results differ by fault alone.
        EXPECT_EQ(shouldRetryTransientFault(make(c.fault), 3), c.retry) << describe(c.fault);
    }
}

// No row is both kinds of fault, and several are neither. For a TLS handshake the texts decide: a
// mention of the certificate, in the message or in osMessage, makes it a certificate failure,
// otherwise it counts as a connection fault. Kind::BadCertificate without a cause gives false
// twice, and so does "Connection refused" under Cause::Other, where the text alone is not enough.
TEST(TransientFault, ConnectionFaultsAndCertificateFailuresAreToldApart) {
    struct Case {
        Fault fault;
        bool connection;
        bool certificate;
    };
    const Case cases[] = {
        {{"GET", Kind::ConnectionTimeout}, true, false},
        {{"GET", Kind::ConnectionError}, true, false},
        {{"GET", Kind::BadCertificate}, false, false},
        {{"GET", Kind::BadResponse, Cause::None, {}, {}, 503}, false, false},
        {{"GET", Kind::Cancelled}, false, false},
        {{"GET", Kind::Unknown, Cause::Socket, QStringLiteral("Broken pipe")}, true, false},
        {{"GET", Kind::Unknown, Cause::TlsHandshake, QStringLiteral("Handshake error in client")},
         true,
         false},
        {{"GET", Kind::Unknown, Cause::TlsHandshake,
          QStringLiteral("HandshakeException: CERTIFICATE_VERIFY_FAILED")},
         false,
         true},
        {{"GET", Kind::Unknown, Cause::TlsHandshake, QStringLiteral("handshake"),
          QStringLiteral("The certificate has expired")},
         false,
         true},
        {{"GET", Kind::Unknown, Cause::Certificate, QStringLiteral("bad chain")}, false, true},
        {{"GET", Kind::Unknown, Cause::HttpProtocol, QStringLiteral("Operation timed out")},
         true,
         false},
        // The protocol tests are case-sensitive.
        {{"GET", Kind::Unknown, Cause::HttpProtocol, QStringLiteral("operation timed out")},
         false,
         false},
        {{"GET", Kind::Unknown, Cause::Other, QStringLiteral("Connection refused")}, false, false},
        {{"GET", Kind::Unknown}, false, false},
    };
    for (const Case& c : cases) {
        const HttpRequestError error = make(c.fault);
        EXPECT_EQ(isConnectionFault(error), c.connection) << describe(c.fault);
        EXPECT_EQ(isTlsCertificateFailure(error), c.certificate) << describe(c.fault);
    }
    // Both texts are lower-cased and joined with one space. The space stays when there is no
    // second text, hence the trailing blank in the expected value.
    EXPECT_EQ(normalizedFaultReason(QStringLiteral("Connection Refused"), std::nullopt),
              QStringLiteral("connection refused "));
    EXPECT_EQ(normalizedFaultReason(QStringLiteral("A"), QStringLiteral("Errno = 111")),
              QStringLiteral("a errno = 111"));
}

// The cap starts at 500, doubles per attempt and stops at 8000. For attempt 2 it is 2000: a draw
// of 0 gives 1000, and the largest draw adds the other 1000. Attempt -1 counts as 0, and 64 and
// 1000 stay at the last cap, although doubling that often would overflow 64 bits.
TEST(TransientFault, BackOffIsHalfTheCapPlusADrawUpToTheOtherHalf) {
    struct Case {
        int attempt;
        std::int64_t low;
        std::int64_t high;
    };
    const Case cases[] = {{-1, 250, 500},   {0, 250, 500},    {1, 500, 1000},
                          {2, 1000, 2000},  {3, 2000, 4000},  {4, 4000, 8000},
                          {10, 4000, 8000}, {64, 4000, 8000}, {1000, 4000, 8000}};
    for (const Case& c : cases) {
        EXPECT_EQ(transientRetryBackoff(c.attempt, [](std::int64_t) { return 0; }), c.low)
            << c.attempt;
        EXPECT_EQ(transientRetryBackoff(c.attempt, [](std::int64_t max) { return max; }), c.high)
            << c.attempt;
        // Without a random function the value can't be predicted, so just the range is checked.
        const std::int64_t drawn = transientRetryBackoff(c.attempt);
        EXPECT_GE(drawn, c.low);
        EXPECT_LE(drawn, c.high);
    }
}

// The exponential cap is the base times two to the attempt: 1000 at attempt 2 gives 4000. Attempt
// -3 counts as 0, and attempt 45 with base 1 ends at 2^30 instead of 2^45. The constant strategy
// keeps 1000 whatever the attempt.
TEST(TransientFault, RetryDelayCapDoublesPerAttemptForExponentialOnly) {
    VirtualTimeSource time;
    HttpClient client({}, time);
    struct Case {
        std::int64_t base;
        int attempt;
        JitterStrategy strategy;
        std::int64_t cap;
    };
    const Case cases[] = {
        {1000, 0, JitterStrategy::Exponential, 1000},
        {1000, 1, JitterStrategy::Exponential, 2000},
        {1000, 2, JitterStrategy::Exponential, 4000},
        {1000, -3, JitterStrategy::Exponential, 1000},
        {1, 45, JitterStrategy::Exponential, std::int64_t{1} << 30},
        {1000, 2, JitterStrategy::Constant, 1000},
        {0, 2, JitterStrategy::Exponential, 0},
    };
    for (const Case& c : cases) {
        // Serves as the mark for "not asked", since the callback overwrites it with the requested
        // maximum.
        std::int64_t asked = -1;
        RetryInterceptor::Settings settings;
        settings.baseDelayMs = c.base;
        // Returning the maximum yields the longest delay, which is the cap the row expects.
        settings.random = [&asked](std::int64_t max) {
            asked = max;
            return max;
        };
        RetryInterceptor retry(client, time, settings);
        EXPECT_EQ(retry.retryDelayMs(c.attempt, c.strategy), c.cap) << c.base << "/" << c.attempt;
        if (c.base == 0) {
            EXPECT_EQ(asked, -1); // no draw at all
        }
    }
}
