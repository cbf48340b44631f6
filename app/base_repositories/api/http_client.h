#pragma once

#include "base_repositories/api/http_interceptor.h"

#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QNetworkAccessManager;
class QObject;
class QNetworkReply;
class TimeSource;

// The HTTP client under the API service: base options, an interceptor chain and the
// transfer itself on Qt Network, with its time-outs on a TimeSource.
//
// Requests go out as HTTP/1.1. Redirects are followed for GET and HEAD only (at most 5); a
// redirect to another origin drops the credential headers, and one from https to http is
// refused.
//
// A JSON list reply to a request that names its page size ("per_page" or "limit") keeps at
// most that many rows, and their labels (names, titles) at most `maxListLabelChars`; bodies
// stay whole. What is dropped is logged in one line.
class HttpClient {
public:
    static constexpr char logName[] = "HttpClient";
    static constexpr qsizetype maxListLabelChars = 1024;

    struct Settings {
        QString baseUrl;
        std::int64_t connectTimeoutMs = 10000;
        std::int64_t receiveTimeoutMs = 20000;
        // Sent unless the request sets a header of the same name.
        HttpHeaderList headers;
    };

    HttpClient(Settings settings, TimeSource& time);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Interceptors see requests, responses and errors in the order they were added.
    void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);
    const std::vector<std::shared_ptr<HttpInterceptor>>& interceptors() const {
        return interceptors_;
    }
    const Settings& settings() const { return settings_; }
    TimeSource& timeSource() const { return time_; }

    // Fills in what `options` leaves open from the settings, runs the request hooks,
    // sends, and runs the response or error hooks. Throws HttpRequestError.
    QCoro::Task<HttpResponse> fetch(HttpRequestOptions options);

    // Requests handed to the network so far (each retry and redirect counts).
    int sentCount() const { return sentCount_; }
    // Lives as long as the client: the context of waits that must end with it.
    const QObject* lifetime() const;

private:
    HttpRequestOptions withDefaults(HttpRequestOptions options) const;
    QCoro::Task<HttpResponse> send(const HttpRequestOptions& options);
    QNetworkReply* start(const HttpRequestOptions& options, const QUrl& url,
                         const QByteArray& method, const HttpHeaderList& headers);

    Settings settings_;
    TimeSource& time_;
    std::unique_ptr<QNetworkAccessManager> network_;
    std::vector<std::shared_ptr<HttpInterceptor>> interceptors_;
    int sentCount_ = 0;
};
