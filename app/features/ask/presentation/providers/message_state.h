#pragma once

#include "features/ask/domain/entities/chat_message.h"
#include "features/ask/domain/entities/typing_indicator.h"
#include "features/ask/presentation/providers/message_list.h"

#include <QList>
#include <QString>

#include <optional>

namespace ask {

// The fields a copy may replace. `clearError` empties the error even when one is given;
// the stream error is never carried over, so it lives for exactly one state.
struct MessageStateChanges {
    std::optional<MessageList> messages;
    std::optional<QList<TypingIndicator>> typingIndicators;
    std::optional<bool> isLoading;
    std::optional<bool> isSending;
    std::optional<QString> error;
    bool clearError = false;
    std::optional<bool> hasMore;
    std::optional<int> currentPage;
    std::optional<bool> hasLoadedOnce;
    std::optional<QString> streamError;
};

// The company assistant conversation as the page shows it: messages oldest first.
struct MessageState {
    MessageList messages;
    QList<TypingIndicator> typingIndicators;
    bool isLoading = false;
    bool isSending = false;
    std::optional<QString> error;
    bool hasMore = true;
    int currentPage = 1;
    bool hasLoadedOnce = false;
    std::optional<QString> streamError;

    MessageState copyWith(const MessageStateChanges& changes) const;
    const ChatMessage* messageById(const QString& id) const;

    // Unlike the indicators' own equality, a change of their progress is a change of state.
    bool operator==(const MessageState& other) const;
};

// Creation time ascending, then id as text.
bool compareMessagesChronologically(const ChatMessage& a, const ChatMessage& b);

// The server's copy of a question, keeping the files shown while sending when the server's
// copy has none.
ChatMessage reconcileOptimisticAttachments(const ChatMessage& optimistic,
                                           const ChatMessage& server);

} // namespace ask
