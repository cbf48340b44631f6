#include "api_harness.h"

#include "base_repositories/api/http_client.h"

QCoro::Task<std::optional<HttpOutcome>> CountingInterceptor::onRequest(HttpRequestOptions&) {
    ++requests;
    co_return std::nullopt;
}

QCoro::Task<void> CountingInterceptor::onResponse(const HttpResponse&) {
    ++responses;
    co_return;
}

QCoro::Task<std::optional<HttpResponse>> CountingInterceptor::onError(HttpRequestError&) {
    ++errors;
    co_return std::nullopt;
}

ApiHarness::ApiHarness()
    : tokens(std::make_shared<InMemoryTokenStore>(QString::fromLatin1(token))),
      links(std::make_shared<SessionLinks>(SessionLinks::standIns())),
      recorder(std::make_shared<CountingInterceptor>()) {
    if (!backend.start()) {
        qFatal("fake backend: %s", qPrintable(backend.errorString()));
    }
    httpPort_ = backend.httpPort();
    socketPort_ = backend.socketPort();
    links->tokenStore = tokens;
    links->deviceId = []() -> QCoro::Task<QString> { co_return QString::fromLatin1(deviceId); };
    links->sessionContainer = [this] { return &container; };

    BaseAPIService::Config config;
    config.apiKey = QString::fromLatin1(apiKey);
    config.versionName = QString::fromLatin1(versionName);
    config.links = links;
    config.callRecorder = recorder;
    config.timeSource = &time;
    config.randomDraw = [this](std::int64_t max) {
        draws.push_back(max);
        return max;
    };
    service = std::make_unique<BaseAPIService>(backend.httpBaseUrl(), config);
    repo = std::make_unique<BaseAPIRepo>(*service);
}

ApiHarness::~ApiHarness() = default;

void ApiHarness::refuseConnections() {
    backend.stop();
    // The client learns of its kept-alive connection's close a few turns of the event loop
    // later. A request sent before that goes out on the dead connection, and a POST there is
    // (rightly) not sent again: the test would be about that race instead of a refusal.
    spinUntil([] { return false; }, 100);
}

void ApiHarness::acceptConnections() {
    if (!backend.start(QHostAddress::LocalHost, httpPort_, socketPort_)) {
        qFatal("fake backend restart: %s", qPrintable(backend.errorString()));
    }
}

bool spinUntil(const std::function<bool()>& done, int maxWaitMs) {
    return asyncdetail::spinEventLoopUntil(done, maxWaitMs);
}

bool waitForOnlyTimerDueIn(VirtualTimeSource& time, std::int64_t ms) {
    return spinUntil([&time, ms] { return time.pendingTimers() == 1 && time.nextDueInMs() == ms; });
}
