#include "update_repository.h"

#include "framework/async/coro.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

UpdateFetchError::UpdateFetchError(const QString& message, QString url, int status)
    : std::runtime_error(message.toStdString()), url_(std::move(url)), status_(status) {
}

UpdateRepository::UpdateRepository(UpdateConfig config, TimeSource& time,
                                   std::unique_ptr<QNetworkAccessManager> client)
    : config_(std::move(config)), time_(time),
      client_(client ? std::move(client) : std::make_unique<QNetworkAccessManager>()) {
}

UpdateRepository::~UpdateRepository() {
    close();
}

void UpdateRepository::close() {
    if (inFlight_) {
        // Finishes the reply, so its fetch resumes and fails instead of waiting forever.
        inFlight_->abort();
    }
    if (client_) {
        // Deferred: this may run inside the reply's own finished signal.
        client_.release()->deleteLater();
    }
}

QCoro::Task<std::optional<UpdateResponse>> UpdateRepository::fetchLatest() {
    const QString url = config_.url;
    if (url.isEmpty()) {
        co_return std::nullopt;
    }
    if (!client_) {
        throw UpdateFetchError(QStringLiteral("Version check failed: client closed"), url);
    }
    QNetworkRequest request{QUrl(url)};
    QPointer<QNetworkReply> reply = client_->get(request);
    inFlight_ = reply;
    TimeSource& time = time_;
    co_await awaitReply(reply.data(), time, kTimeoutMs);
    if (!reply) {
        throw UpdateFetchError(QStringLiteral("Version check failed: no reply"), url);
    }
    // Freed with the client at the latest; the repository may be gone by now.
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        const QString reason = replyTimedOut(reply)
                                   ? QStringLiteral("timed out after %1 s").arg(kTimeoutMs / 1000)
                                   : reply->errorString();
        throw UpdateFetchError(QStringLiteral("Version check failed: ") + reason, url);
    }
    if (status.toInt() != 200) {
        throw UpdateFetchError(QStringLiteral("Version check failed: HTTP %1").arg(status.toInt()),
                               url, status.toInt());
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        throw UpdateFetchError(
            QStringLiteral("Version check failed: the manifest is not a JSON object"), url, 200);
    }
    co_return UpdateResponse::fromJson(document.object());
}
