#pragma once

#include "update_config.h"
#include "update_response.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

class QNetworkReply;
class TimeSource;

// A manifest fetch that got no usable answer: a status other than 200 ("Version check
// failed: HTTP <status>"), no answer at all, or a body that is not a JSON object.
class UpdateFetchError : public std::runtime_error {
public:
    UpdateFetchError(const QString& message, QString url, int status = 0);

    const QString& url() const { return url_; }
    // The HTTP status; 0 when the server gave none.
    int status() const { return status_; }

private:
    QString url_;
    int status_;
};

// Fetches the manifest with a plain HTTP client of its own: no interceptors and no
// API headers, since the manifest lives outside the API.
class UpdateRepository {
public:
    static constexpr std::int64_t kTimeoutMs = 15000;

    // Without a client, one of its own is made. `time` runs the time-out and must
    // outlive the repository.
    UpdateRepository(UpdateConfig config, TimeSource& time,
                     std::unique_ptr<QNetworkAccessManager> client = nullptr);
    ~UpdateRepository();
    UpdateRepository(const UpdateRepository&) = delete;
    UpdateRepository& operator=(const UpdateRepository&) = delete;

    const UpdateConfig& config() const { return config_; }

    // Nothing when no address is configured; throws UpdateFetchError when the fetch
    // fails. A closed repository fails at once.
    QCoro::Task<std::optional<UpdateResponse>> fetchLatest();

    // Ends a fetch in flight (it fails) and lets the client go.
    void close();
    bool isClosed() const { return !client_; }

private:
    UpdateConfig config_;
    TimeSource& time_;
    std::unique_ptr<QNetworkAccessManager> client_;
    QPointer<QNetworkReply> inFlight_;
};
