/*
 * Gives the application a device token and passes pushes from the shared feed to the current
 * notification handler. Setting a handler also attaches the client to the feed, and destruction
 * detaches it again. Registration tries the configured failure, then the configured token, then a
 * token file that is created on first need, and calls back before it returns.
 */
#include "local_push_client.h"

#include "local_push_feed.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>

LocalPushClient::LocalPushClient(QString token, QString failure,
                                 std::shared_ptr<LocalPushFeed> feed, QString tokenFile)
    : token_(std::move(token)), failure_(std::move(failure)), feed_(std::move(feed)),
      tokenFile_(tokenFile.isEmpty() ? defaultTokenFile() : std::move(tokenFile)) {
}

LocalPushClient::~LocalPushClient() {
    // Tickets start at 1, so 0 means this client never attached. Detaching matters because the
    // sink holds a bare pointer to this object.
    if (feed_ && feedTicket_) {
        feed_->detach(feedTicket_);
    }
}

std::unique_ptr<LocalPushClient>
LocalPushClient::fromEnvironment(std::shared_ptr<LocalPushFeed> feed) {
    return std::make_unique<LocalPushClient>(qEnvironmentVariable("VELMORA_PUSH_TOKEN"),
                                             qEnvironmentVariable("VELMORA_PUSH_ERROR"),
                                             std::move(feed));
}

QString LocalPushClient::defaultTokenFile() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/local_push_token");
}

QString LocalPushClient::installationToken(const QString& path) {
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly)) {
        const QString kept = QString::fromUtf8(existing.readAll()).trimmed();
        // An empty or blank file counts as no token, so a new one is made and replaces it.
        if (!kept.isEmpty()) {
            return kept;
        }
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return {};
    }
    const QString made =
        QStringLiteral("local-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The text goes to a temporary file that replaces the target only on commit, so a failed write
    // leaves no half-written token behind. The new id is returned only if the commit succeeds;
    // otherwise the next start would present a different one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {};
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(made.toUtf8());
    return file.commit() ? made : QString();
}

void LocalPushClient::setNotificationHandler(NotificationHandler handler) {
    handler_ = std::move(handler);
    if (feed_) {
        // The sink looks up handler_ at delivery time through deliver(). Each call here attaches
        // anew and keeps only the latest ticket, the one that can still detach.
        feedTicket_ = feed_->attach([this](const EncodableMap& payload) { deliver(payload); });
    }
}

void LocalPushClient::registerDevice(RegistrationCallback callback) {
    if (!callback) {
        return;
    }
    qInfo().noquote() << "[LocalPushClient] push client: LocalPushClient, fed by the session's "
                         "realtime connection";
    if (!failure_.isEmpty()) {
        qInfo().noquote() << "[LocalPushClient] registration fails:" << failure_;
        callback(failure_, QString());
        return;
    }
    if (token_.isEmpty()) {
        // Kept in the member, so a second registration on this client reuses the token without
        // reading the file.
        token_ = installationToken(tokenFile_);
    }
    if (token_.isEmpty()) {
        const QString reason = QStringLiteral("No push token could be kept for this installation");
        qInfo().noquote() << "[LocalPushClient] registration fails:" << reason;
        callback(reason, QString());
        return;
    }
    callback(std::nullopt, token_);
}

void LocalPushClient::deliver(const EncodableMap& payload) {
    if (handler_) {
        handler_(payload);
    }
}
