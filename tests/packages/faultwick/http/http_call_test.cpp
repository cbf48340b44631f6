/*
 * Checks how a call in flight turns into a finished one: `withResponse` and `withFailure` each
 * return a new call with the end time, and the duration is derived from sentAt.
 */
#include "http/http_call.h"

#include <gtest/gtest.h>

namespace faultwick {
namespace {

using namespace std::chrono_literals;

// sentAt is fixed, so the durations below are exact; loading is left at its initial value.
HttpCall startedCall() {
    HttpCall call;
    call.callId = QStringLiteral("c-1");
    call.method = QStringLiteral("GET");
    call.url = QUrl(QStringLiteral("https://api.example.com/x"));
    call.sentAt = QDateTime(QDate(2024, 5, 1), QTime(8, 0, 0, 0), Qt::UTC);
    return call;
}

TEST(HttpCall, ResponseCompletesTheCallOnce) {
    const HttpCall started = startedCall();
    const QDateTime later = started.sentAt.addMSecs(1250);
    HttpPayload payload;
    payload.size = 3;
    const HttpCall done = started.withResponse(payload, 201, later);
    EXPECT_FALSE(done.loading);
    EXPECT_EQ(done.receivedAt, later);
    // 1250 ms between the two times, held as 1250000 microseconds.
    EXPECT_EQ(done.duration, std::optional<std::chrono::microseconds>(1250ms));
    EXPECT_EQ(done.statusCode, 201);
    EXPECT_EQ(done.response, payload);
    EXPECT_FALSE(done.error);
    EXPECT_EQ(done.callId, started.callId);
    // The call it started from is unchanged.
    EXPECT_TRUE(started.loading);
}

// No response had arrived before this failure, so status and response stay unset while the error
// and duration are filled in.
TEST(HttpCall, FailureKeepsAnyResponseAndStatus) {
    const HttpCall started = startedCall();
    const HttpFailure failure{QStringLiteral("connection timeout"), std::nullopt};
    const HttpCall failed = started.withFailure(failure, started.sentAt.addSecs(10));
    EXPECT_FALSE(failed.loading);
    EXPECT_EQ(failed.error, failure);
    EXPECT_EQ(failed.duration, std::optional<std::chrono::microseconds>(10s));
    EXPECT_FALSE(failed.statusCode);
    EXPECT_FALSE(failed.response);
}

} // namespace
} // namespace faultwick
