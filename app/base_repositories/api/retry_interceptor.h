#pragma once

#include "base_repositories/api/http_interceptor.h"
#include "base_repositories/api/transient_fault.h"

#include <cstdint>
#include <functional>

class HttpClient;
class TimeSource;

// How the cap of the retry delay grows: Constant keeps it at the base delay,
// Exponential doubles it with each attempt.
enum class JitterStrategy { Constant, Exponential };

// Sends a failed request again through the whole chain when the evaluator allows it,
// after a delay drawn from 0 to the cap. The attempt counter lives in the request's
// `extra`, so concurrent requests never share it.
class RetryInterceptor final : public HttpInterceptor {
public:
    using Evaluator = std::function<bool(const HttpRequestError& error, int retriesLeft)>;

    // Keys of HttpRequestOptions::extra.
    static constexpr char attemptKey[] = "__quib_dio_retry_attempt__"; // int, absent = 0
    static constexpr char noRetryKey[] = "__quib_dio_no_retry__";      // bool
    // int value of a JitterStrategy; overrides the interceptor's strategy
    static constexpr char jitterStrategyKey[] = "__quib_dio_jitter_strategy__";

    struct Settings {
        int retries = 3;
        std::int64_t baseDelayMs = 1000;
        JitterStrategy strategy = JitterStrategy::Exponential;
        Evaluator evaluator = shouldRetryTransientFault;
        RandomDraw random = defaultRandomDraw();
    };

    // `client` sends the retries; it owns this interceptor.
    RetryInterceptor(HttpClient& client, TimeSource& time, Settings settings);

    QCoro::Task<std::optional<HttpResponse>> onError(HttpRequestError& error) override;

    // The wait before retry number attempt + 1 (attempt 0 = the first retry).
    std::int64_t retryDelayMs(int attempt, JitterStrategy strategy) const;

private:
    HttpClient& client_;
    TimeSource& time_;
    Settings settings_;
};
