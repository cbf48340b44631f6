#pragma once

#include "features/attachment/domain/entities/attachment_model.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

enum class LlmStreamEventKind { meta, delta, done, error };

// One decoded event of a personal answer stream. Fields not set for a kind stay absent.
struct LlmStreamChunk {
    LlmStreamEventKind kind = LlmStreamEventKind::error;
    std::optional<QString> sessionId;
    std::optional<QString> sessionTitle;
    std::optional<QString> userMessageId;
    std::optional<QString> messageId;
    std::optional<QString> text;
    std::optional<QString> content;
    std::optional<QDateTime> createdAt;
    QList<AttachmentModel> attachments;
    std::optional<QString> errorMessage;

    static LlmStreamChunk failure(const QString& message) {
        LlmStreamChunk chunk;
        chunk.errorMessage = message;
        return chunk;
    }
};
