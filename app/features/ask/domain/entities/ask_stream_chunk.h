#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace ask {

enum class AskStreamEventKind { meta, progress, delta, done, error };

// One decoded event of the company assistant's answer stream; only the fields of its kind
// are set.
struct AskStreamChunk {
    AskStreamEventKind kind = AskStreamEventKind::error;
    std::optional<QString> conversationId;
    std::optional<QString> questionMessageId;
    std::optional<int> step;
    std::optional<int> total;
    std::optional<QString> progressMessage;
    QString text;
    std::optional<QJsonObject> message;
    std::optional<QString> messageId;
    std::optional<QString> content;
    std::optional<QDateTime> createdAt;
    std::optional<QString> errorMessage;

    static AskStreamChunk failure(std::optional<QString> message) {
        AskStreamChunk chunk;
        chunk.errorMessage = std::move(message);
        return chunk;
    }
};

} // namespace ask
