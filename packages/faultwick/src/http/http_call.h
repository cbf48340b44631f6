#pragma once

#include "http/http_failure.h"
#include "http/http_payload.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

namespace faultwick {

// One HTTP exchange, from the moment the request is seen until its response or failure.
// A value: the interceptor, the recorders and the store each work on their own copy.
struct HttpCall {
    QString callId;
    // Fixed label of the HTTP client that carried the call.
    QString client;
    QString method;
    QUrl url;
    bool secure = false;
    QDateTime sentAt;
    std::optional<QDateTime> receivedAt;
    std::optional<std::chrono::microseconds> duration;
    // 0 for a response that came without a status.
    std::optional<int> statusCode;
    bool loading = true;
    std::optional<HttpPayload> request;
    std::optional<HttpPayload> response;
    std::optional<HttpFailure> error;

    bool operator==(const HttpCall& other) const = default;

    // Completed by a response seen at `now`.
    HttpCall withResponse(HttpPayload payload, int status, const QDateTime& now) const;
    // Completed by a transport failure seen at `now`; response and status stay as they were.
    HttpCall withFailure(HttpFailure failure, const QDateTime& now) const;
};

} // namespace faultwick
