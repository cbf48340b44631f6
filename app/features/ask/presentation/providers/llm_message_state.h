#pragma once

#include "features/ask/domain/entities/typing_indicator.h"
#include "features/ask/presentation/providers/message_list.h"

#include <QList>
#include <QString>

#include <optional>

namespace ask {

// The fields copyWith may replace. `error` and `streamError` are not kept: a change that
// does not name them clears them.
struct LlmMessageStateChanges {
    std::optional<MessageList> messages;
    std::optional<QList<TypingIndicator>> typingIndicators;
    std::optional<bool> isLoading;
    std::optional<bool> isSending;
    std::optional<QString> error;
    std::optional<QString> streamError;
    std::optional<QString> sessionId;
    std::optional<QString> sessionTitle;
    std::optional<bool> hasLoadedOnce;
    std::optional<QString> streamingMessageId;
    // Wins over streamingMessageId.
    bool clearStreamingMessageId = false;
};

// The open personal AI chat of one provider configuration. The initial state is a new chat.
struct LlmMessageState {
    // Oldest first.
    MessageList messages;
    QList<TypingIndicator> typingIndicators;
    bool isLoading = false;
    bool isSending = false;
    // The failure of the last session load.
    std::optional<QString> error;
    // The last stream error, shown once.
    std::optional<QString> streamError;
    std::optional<QString> sessionId;
    std::optional<QString> sessionTitle;
    bool hasLoadedOnce = true;
    std::optional<QString> streamingMessageId;

    LlmMessageState copyWith(const LlmMessageStateChanges& changes) const;

    bool operator==(const LlmMessageState& other) const = default;
};

} // namespace ask
