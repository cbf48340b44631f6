/*
 * Answers a failed request by sending a copy of it through the client again after a random wait.
 * The attempt number travels in the copy's `extra`, so a nested fetch that fails meets onError()
 * with a higher count, and the recursion stops once no retries are left.
 */
#include "base_repositories/api/retry_interceptor.h"

#include "base_repositories/api/http_client.h"
#include "framework/async/coro.h"

#include <algorithm>

RetryInterceptor::RetryInterceptor(HttpClient& client, TimeSource& time, Settings settings)
    : client_(client), time_(time), settings_(std::move(settings)) {
}

std::int64_t RetryInterceptor::retryDelayMs(int attempt, JitterStrategy strategy) const {
    const std::int64_t base = settings_.baseDelayMs;
    if (base < 1) {
        return 0;
    }
    // With a base of 1000, exponential attempts 0, 1 and 2 give caps of 1000, 2000 and 4000.
    const int exponent =
        (strategy == JitterStrategy::Constant || attempt <= 0) ? 0 : std::min(attempt, 30);
    // base * 2^30 stays far inside 64 bits for any sensible base.
    const std::int64_t cap = base << exponent;
    return settings_.random(cap);
}

QCoro::Task<std::optional<HttpResponse>> RetryInterceptor::onError(HttpRequestError& error) {
    const QVariantMap& extra = error.request().extra;
    const int attempt = extra.value(QLatin1String(attemptKey), 0).toInt();
    const int left = settings_.retries - attempt;
    // With 3 retries, attempts 0, 1 and 2 may pass and attempt 3 leaves 0, so a request goes out
    // four times at most.
    if (extra.value(QLatin1String(noRetryKey)).toBool() || left <= 0 ||
        !settings_.evaluator(error, left)) {
        co_return std::nullopt;
    }

    HttpRequestOptions again = error.request();
    again.extra.insert(QLatin1String(attemptKey), attempt + 1);
    const QVariant override = extra.value(QLatin1String(jitterStrategyKey));
    const JitterStrategy strategy =
        override.isValid() ? static_cast<JitterStrategy>(override.toInt()) : settings_.strategy;
    const std::int64_t wait = retryDelayMs(attempt, strategy);
    if (wait > 0) {
        // Ends with ContextDestroyedError should the client go first.
        co_await delay(time_, wait, client_.lifetime());
    }

    try {
        // The whole chain runs again, this interceptor with the raised counter included.
        co_return co_await client_.fetch(std::move(again));
    } catch (HttpRequestError& failure) {
        // Hands the last attempt's failure back through the reference in place of the first one.
        error = std::move(failure);
    }
    co_return std::nullopt;
}
