/*
 * Assembles an HTTP client from a configuration: checks the base address, fills the gaps in the
 * configuration, sets time-outs and default headers, then adds the interceptors. The client runs
 * them in the order in which they are added here, for requests, responses and errors alike, so
 * moving a line changes behaviour. shared() keeps one service for each base address it has met,
 * built from defaultConfig().
 */
#include "base_repositories/api/base_api_service.h"

#include "base_repositories/api/connectivity_probe_interceptor.h"
#include "base_repositories/api/http_client.h"
#include "base_repositories/api/offline_guard_interceptor.h"
#include "base_repositories/api/pass_through_interceptor.h"
#include "base_repositories/api/report_recorder_interceptor.h"
#include "base_repositories/api/retry_interceptor.h"
#include "base_repositories/api/token_interceptor.h"
#include "core/network/session_links.h"
#include "framework/async/real_time_source.h"
#include "shared/env.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QUrl>

#include <map>
#include <stdexcept>

#ifndef VELMORA_VERSION_NAME
#define VELMORA_VERSION_NAME "0.0.0"
#endif

namespace {

// Returned by reference to a function-local static, so setRecorderFactory() can replace the
// factory in place and a call during static initialisation still finds it built.
BaseAPIService::RecorderFactory& recorderFactory() {
    // Each service records its calls with the error-reporting library (a no-op until the
    // library is started), on the process-wide clock.
    static BaseAPIService::RecorderFactory factory = [] {
        return std::make_shared<ReportRecorderInterceptor>(RealTimeSource::instance());
    };
    return factory;
}

// The build-time version stands in while the application has set none.
QString applicationVersionName() {
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(VELMORA_VERSION_NAME) : version;
}

} // namespace

BaseAPIService::Config BaseAPIService::defaultConfig() {
    Config config;
    config.apiKey = Env::apiKey();
    config.versionName = applicationVersionName();
    config.links = SessionLinks::installed();
    config.callRecorder = recorderFactory()();
    return config;
}

// Reaches only configurations made afterwards; a service that exists already holds its recorder.
void BaseAPIService::setRecorderFactory(RecorderFactory factory) {
    recorderFactory() = std::move(factory);
}

bool BaseAPIService::isAcceptedBaseUrl(const QString& baseUrl) {
    const QUrl url(baseUrl, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) {
        return true;
    }
    if (scheme != QLatin1String("http")) {
        return false;
    }
    // A host name that is not a literal IP address gives a null QHostAddress, which is not
    // loopback, so "localhost" needs its own comparison.
    const QString host = url.host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           QHostAddress(host).isLoopback();
}

BaseAPIService::BaseAPIService(const QString& baseUrl, Config config) : baseUrl_(baseUrl) {
    // Thrown before the client exists, so no request can go to a refused address.
    if (!isAcceptedBaseUrl(baseUrl)) {
        throw std::invalid_argument(
            "the API base address must be https (plain http only for loopback addresses)");
    }
    if (!config.links) {
        config.links = SessionLinks::installed();
    }
    if (!config.callRecorder) {
        // A configuration made by hand without a recorder records nothing.
        config.callRecorder = std::make_shared<PassThroughInterceptor>();
    }
    // A raw pointer without ownership: whoever supplies a time source also keeps it alive.
    TimeSource& time = config.timeSource ? *config.timeSource : RealTimeSource::instance();

    HttpClient::Settings settings;
    settings.baseUrl = baseUrl;
    settings.connectTimeoutMs = 10000;
    settings.receiveTimeoutMs = 20000;
    settings.headers = {{"Accept", "application/json"}, {"Content-Type", "application/json"}};
    client_ = std::make_unique<HttpClient>(std::move(settings), time);

    RetryInterceptor::Settings retry;
    retry.retries = 3;
    retry.baseDelayMs = 1000;
    retry.strategy = JitterStrategy::Exponential;
    retry.evaluator = shouldRetryTransientFault;
    retry.random = config.randomDraw ? config.randomDraw : defaultRandomDraw();

    // The retry policy comes last because the first interceptor that resolves an error ends the
    // error pass; placed earlier, a successful retry would hide the failure from the recorder and
    // the probe.
    client_->addInterceptor(std::make_shared<OfflineGuardInterceptor>(config.links));
    client_->addInterceptor(std::make_shared<TokenInterceptor>(QUrl(baseUrl), config.apiKey,
                                                               config.versionName, config.links));
    client_->addInterceptor(config.callRecorder);
    client_->addInterceptor(std::make_shared<ConnectivityProbeInterceptor>(config.links));
    client_->addInterceptor(std::make_shared<RetryInterceptor>(*client_, time, retry));
}

BaseAPIService::~BaseAPIService() = default;

BaseAPIService& BaseAPIService::shared() {
    static std::map<QString, std::unique_ptr<BaseAPIService>> registry;
    const QString baseUrl = Env::defaultUrl();
    // operator[] inserts a null entry for a new address. If the constructor throws, that entry
    // stays null and the next call tries again.
    auto& service = registry[baseUrl];
    if (!service) {
        service = std::make_unique<BaseAPIService>(baseUrl);
    }
    return *service;
}
