#include "http/http_call.h"

namespace faultwick {

namespace {

void complete(HttpCall& call, const QDateTime& now) {
    call.receivedAt = now.toUTC();
    call.duration = std::chrono::milliseconds(call.sentAt.msecsTo(*call.receivedAt));
    call.loading = false;
}

} // namespace

HttpCall HttpCall::withResponse(HttpPayload payload, int status, const QDateTime& now) const {
    HttpCall call = *this;
    complete(call, now);
    call.response = std::move(payload);
    call.statusCode = status;
    return call;
}

HttpCall HttpCall::withFailure(HttpFailure failure, const QDateTime& now) const {
    HttpCall call = *this;
    complete(call, now);
    call.error = std::move(failure);
    return call;
}

} // namespace faultwick
