#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class HttpRequestError;

// Draws a whole number uniformly from 0 to `maxInclusive`. Injected where tests need to
// know the draw.
using RandomDraw = std::function<std::int64_t(std::int64_t maxInclusive)>;
RandomDraw defaultRandomDraw();

// Whether a failed request may be sent again: the fault is transient (a connection fault,
// or 502/503/504), the body can be replayed (no multipart or streamed body), and the
// request is replay-safe (GET, HEAD or DELETE, or any method that provably never reached
// the server). `retriesLeft` is not used.
bool shouldRetryTransientFault(const HttpRequestError& error, int retriesLeft);

// The "equal jitter" back-off for callers that retry on their own: attempt n (0 for the
// first retry) waits half of min(500 ms * 2^n, 8000 ms) plus a draw up to that half.
std::int64_t transientRetryBackoff(int attempt, const RandomDraw& draw = defaultRandomDraw());

// The connection was lost or could not be made (time-outs included).
bool isConnectionFault(const HttpRequestError& error);
// The server's certificate was refused.
bool isTlsCertificateFailure(const HttpRequestError& error);
// The message and the OS message ("" when none) joined by a space, in lower case.
QString normalizedFaultReason(const QString& message, const std::optional<QString>& osMessage);
