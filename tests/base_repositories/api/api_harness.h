#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "base_repositories/api/base_api_service.h"
#include "base_repositories/api/http_interceptor.h"
#include "core/network/in_memory_token_store.h"
#include "core/network/session_links.h"
#include "fake_backend.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Counts what reaches the recorder's place in the chain.
class CountingInterceptor final : public HttpInterceptor {
public:
    QCoro::Task<std::optional<HttpOutcome>> onRequest(HttpRequestOptions& options) override;
    QCoro::Task<void> onResponse(const HttpResponse& response) override;
    QCoro::Task<std::optional<HttpResponse>> onError(HttpRequestError& error) override;

    int requests = 0;
    int responses = 0;
    int errors = 0;
};

// A fake backend, virtual time, a session container and the API service on top of them.
// The random draw returns its maximum and records every maximum asked for, so retry
// waits are known.
struct ApiHarness {
    static constexpr char apiKey[] = "test-api-key";
    static constexpr char versionName[] = "9.8.7";
    static constexpr char token[] = "session-token-1";
    static constexpr char deviceId[] = "device-1234";

    ApiHarness();
    ~ApiHarness();

    // Stops the HTTP server (connections are refused) or starts it again on its port.
    void refuseConnections();
    void acceptConnections();

    QString url(const QString& path) const { return backend.httpBaseUrl() + path; }

    FakeBackend backend;
    VirtualTimeSource time;
    ProviderContainer container{&time};
    std::shared_ptr<InMemoryTokenStore> tokens;
    std::shared_ptr<SessionLinks> links;
    std::shared_ptr<CountingInterceptor> recorder;
    std::vector<std::int64_t> draws;
    std::unique_ptr<BaseAPIService> service;
    std::unique_ptr<BaseAPIRepo> repo;

private:
    quint16 httpPort_ = 0;
    quint16 socketPort_ = 0;
};

// Spins the event loop (real time, bounded) until `done` holds.
bool spinUntil(const std::function<bool()>& done, int maxWaitMs = 5000);
// Spins until the only timer left is one due in `ms`: a request that is out on the
// network has swapped its connect time-out for its receive time-out.
bool waitForOnlyTimerDueIn(VirtualTimeSource& time, std::int64_t ms);

// The request error a finished task failed with, if it failed with one.
template <class T> std::optional<HttpRequestError> requestErrorOf(TaskResult<T>& result) {
    if (!result.isDone() || !result.hasFailed()) {
        return std::nullopt;
    }
    try {
        result.get();
    } catch (const HttpRequestError& error) {
        return error;
    } catch (...) {
    }
    return std::nullopt;
}

// Awaits a task on real time (nothing in it waits on the virtual clock).
template <class T> TaskResult<T> finish(QCoro::Task<T> task, int maxWaitMs = 5000) {
    TaskResult<T> result(std::move(task));
    spinUntil([&result] { return result.isDone(); }, maxWaitMs);
    return result;
}
