#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One row of message_expiries.
struct MessageExpiryRow {
    QString messageId;
    QString conversationSlug;
    qint64 windowSeconds = 0;
    QDateTime startedAt;
    bool isFired = false;

    bool operator==(const MessageExpiryRow&) const = default;
};

// Insert-and-update values of message_expiries: each column present or absent.
struct MessageExpiriesCompanion {
    std::optional<QString> messageId;
    std::optional<QString> conversationSlug;
    std::optional<qint64> windowSeconds;
    std::optional<QDateTime> startedAt;
    std::optional<bool> isFired;

    // A new clock: is_fired is left to its default (false).
    static MessageExpiriesCompanion insert(QString messageId, QString conversationSlug,
                                           qint64 windowSeconds, QDateTime startedAt) {
        MessageExpiriesCompanion companion;
        companion.messageId = std::move(messageId);
        companion.conversationSlug = std::move(conversationSlug);
        companion.windowSeconds = windowSeconds;
        companion.startedAt = std::move(startedAt);
        return companion;
    }

    bool operator==(const MessageExpiriesCompanion&) const = default;
};
