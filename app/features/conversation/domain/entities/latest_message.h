#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The summary of a conversation's newest message.
struct LatestMessage {
    QString id;
    QString sender; // display name; empty when absent
    std::optional<QString> senderId;
    QString type = QStringLiteral("received");
    QString messageType = QStringLiteral("text");
    std::optional<QString> message;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;

    // The message text, else "Photo", "Audio" or "File" by message type, else "".
    QString previewText() const;

    bool operator==(const LatestMessage&) const = default;
};
