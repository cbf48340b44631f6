#pragma once

#include "features/attachment/domain/entities/attachment_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A message (mostly a report) kept on the server as a draft of a conversation.
struct MessageDraft {
    QString id;
    QString conversationId;
    QString conversationSlug;
    QString messageType = QStringLiteral("text");
    QString message;
    std::optional<QString> replyToId;
    QStringList uploadIds;
    QList<AttachmentModel> attachments;
    std::optional<QDateTime> scheduledAt; // none for a plain draft
    QDateTime createdAt;

    bool operator==(const MessageDraft&) const = default;
};
