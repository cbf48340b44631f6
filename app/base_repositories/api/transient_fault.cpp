/*
 * Judges from a failed request's kind, cause, status and method whether sending it again may help
 * without repeating a side effect, and computes back-off waits. shouldRetryTransientFault() joins
 * three tests that must all pass: the fault, the body and the method. isConnectionFault() asks
 * isTlsCertificateFailure() so that a refused certificate is not taken for a passing fault. Socket
 * and handshake reasons are matched in lower case, HTTP protocol messages as they stand.
 */
#include "base_repositories/api/transient_fault.h"

#include "base_repositories/api/http_request_error.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>

namespace {

bool isPreSendSocketFault(const HttpUnderlyingError& socket) {
    // Each of these means that no connection was made. Entries must be in lower case, because the
    // reason they are searched in is.
    static const std::array<QLatin1String, 5> reasons = {
        QLatin1String("connection refused"), QLatin1String("no route to host"),
        QLatin1String("network is unreachable"), QLatin1String("host is unreachable"),
        QLatin1String("failed host lookup")};
    const QString reason = normalizedFaultReason(socket.message, socket.osMessage);
    return std::any_of(reasons.begin(), reasons.end(),
                       [&reason](QLatin1String r) { return reason.contains(r); });
}

bool isTransientForRetry(const HttpRequestError& error) {
    if (isConnectionFault(error)) {
        return true;
    }
    if (error.kind() != HttpErrorKind::BadResponse || !error.response()) {
        return false;
    }
    const int status = error.response()->statusCode;
    // Any other status, 500 and 429 included, is final here.
    return status == 502 || status == 503 || status == 504;
}

bool isReplaySafeForMethod(const HttpRequestError& error) {
    const QByteArray method = error.request().method.toUpper();
    // PUT is not listed, so it has to pass the stricter tests below, as POST does.
    if (method == "GET" || method == "HEAD" || method == "DELETE") {
        return true;
    }
    // A response proves that the request arrived: a POST answered with 503 is not sent again.
    if (error.response()) {
        return false;
    }
    // Other methods only when the request provably never reached the server.
    const HttpUnderlyingError& cause = error.underlying();
    const bool socket = cause.type == HttpUnderlyingError::Type::Socket;
    switch (error.kind()) {
    // The connection was never made, so nothing was sent; send and receive time-outs fall to the
    // default and are refused.
    case HttpErrorKind::ConnectionTimeout:
        return true;
    case HttpErrorKind::ConnectionError:
        return socket && isPreSendSocketFault(cause);
    case HttpErrorKind::Unknown:
        // The handshake comes before the request is sent. Certificate failures were already turned
        // away by isTransientForRetry().
        return cause.type == HttpUnderlyingError::Type::TlsHandshake ||
               (socket && isPreSendSocketFault(cause));
    default:
        return false;
    }
}

} // namespace

RandomDraw defaultRandomDraw() {
    return [](std::int64_t maxInclusive) -> std::int64_t {
        if (maxInclusive <= 0) {
            return 0;
        }
        // bounded() leaves out its upper limit, so the + 1 lets `maxInclusive` itself be drawn;
        // adding it as unsigned avoids an overflow at the largest value.
        return static_cast<std::int64_t>(
            QRandomGenerator::global()->bounded(static_cast<quint64>(maxInclusive) + 1));
    };
}

bool shouldRetryTransientFault(const HttpRequestError& error, int) {
    return isTransientForRetry(error) && error.request().body.isReplayable() &&
           isReplaySafeForMethod(error);
}

std::int64_t transientRetryBackoff(int attempt, const RandomDraw& draw) {
    // 500 ms doubles up to the 8000 ms cap at attempt 4; every later attempt stays there.
    const int exponent = std::clamp(attempt, 0, 4);
    const std::int64_t cap = std::min<std::int64_t>(500LL << exponent, 8000);
    // Attempt 2 has a cap of 2000 and a half of 1000, so it waits 1000 to 2000 ms.
    const std::int64_t half = cap / 2;
    return half + draw(half);
}

bool isConnectionFault(const HttpRequestError& error) {
    switch (error.kind()) {
    case HttpErrorKind::ConnectionTimeout:
    case HttpErrorKind::SendTimeout:
    case HttpErrorKind::ReceiveTimeout:
    case HttpErrorKind::ConnectionError:
        return true;
    // Only this kind needs a look at the underlying cause; the others are settled by the kind
    // alone.
    case HttpErrorKind::Unknown:
        break;
    default:
        return false;
    }
    const HttpUnderlyingError& cause = error.underlying();
    switch (cause.type) {
    case HttpUnderlyingError::Type::Socket:
        return true;
    case HttpUnderlyingError::Type::TlsHandshake:
        return !isTlsCertificateFailure(error);
    case HttpUnderlyingError::Type::HttpProtocol:
        return cause.message.contains(QLatin1String("Connection closed before full header")) ||
               cause.message.contains(QLatin1String("Operation timed out"));
    default:
        return false;
    }
}

bool isTlsCertificateFailure(const HttpRequestError& error) {
    const HttpUnderlyingError& cause = error.underlying();
    if (cause.type == HttpUnderlyingError::Type::Certificate) {
        return true;
    }
    // A handshake failure counts only when its text names a certificate; others stay connection
    // faults.
    return cause.type == HttpUnderlyingError::Type::TlsHandshake &&
           normalizedFaultReason(cause.message, cause.osMessage)
               .contains(QLatin1String("certificate"));
}

QString normalizedFaultReason(const QString& message, const std::optional<QString>& osMessage) {
    // Without an OS message the result ends in a space, so search it with contains() and do not
    // compare for equality.
    return (message + QLatin1Char(' ') + osMessage.value_or(QString())).toLower();
}
