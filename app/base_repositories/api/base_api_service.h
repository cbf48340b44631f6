#pragma once

#include "base_repositories/api/transient_fault.h"

#include <QString>

#include <functional>
#include <memory>

class HttpClient;
class HttpInterceptor;
class TimeSource;
struct SessionLinks;

// The configured HTTP client for one base address: connect time-out 10 s, receive
// time-out 20 s, JSON by default, and the interceptors in this order: offline guard,
// token headers, the error-report recorder, the connectivity probe, the retry policy
// (3 retries, 1 s base delay, exponential jitter, shouldRetryTransientFault).
//
// The base address must be https; plain http is accepted only for loopback addresses
// (tests and the dev backend).
class BaseAPIService {
public:
    struct Config {
        QString apiKey;
        // Sent as X-VERSION.
        QString versionName;
        std::shared_ptr<SessionLinks> links;
        // Takes the recorder's place in the chain.
        std::shared_ptr<HttpInterceptor> callRecorder;
        // Null: RealTimeSource::instance().
        TimeSource* timeSource = nullptr;
        RandomDraw randomDraw = defaultRandomDraw();
    };
    using RecorderFactory = std::function<std::shared_ptr<HttpInterceptor>()>;

    // The API key from Env, the application's version, the installed session links, a
    // recorder from the recorder factory, real time.
    static Config defaultConfig();
    // Each service gets its own recorder from this factory (default: a
    // ReportRecorderInterceptor on real time).
    // Set it at start-up, before the first service is made.
    static void setRecorderFactory(RecorderFactory factory);

    // Throws std::invalid_argument for an address that is not https (or loopback http).
    explicit BaseAPIService(const QString& baseUrl, Config config = defaultConfig());
    virtual ~BaseAPIService();
    BaseAPIService(const BaseAPIService&) = delete;
    BaseAPIService& operator=(const BaseAPIService&) = delete;

    // The service of the API base address (Env::defaultUrl()), made on first use and kept
    // for the process; every remote data source shares it.
    static BaseAPIService& shared();

    HttpClient& client() const { return *client_; }
    const QString& baseUrl() const { return baseUrl_; }

    // https, or http to a loopback address.
    static bool isAcceptedBaseUrl(const QString& baseUrl);

private:
    QString baseUrl_;
    std::unique_ptr<HttpClient> client_;
};
