#include "features/ask/presentation/providers/llm_message_state.h"

namespace ask {

LlmMessageState LlmMessageState::copyWith(const LlmMessageStateChanges& changes) const {
    LlmMessageState next = *this;
    if (changes.messages) {
        next.messages = *changes.messages;
    }
    if (changes.typingIndicators) {
        next.typingIndicators = *changes.typingIndicators;
    }
    if (changes.isLoading) {
        next.isLoading = *changes.isLoading;
    }
    if (changes.isSending) {
        next.isSending = *changes.isSending;
    }
    next.error = changes.error;
    next.streamError = changes.streamError;
    if (changes.sessionId) {
        next.sessionId = changes.sessionId;
    }
    if (changes.sessionTitle) {
        next.sessionTitle = changes.sessionTitle;
    }
    if (changes.hasLoadedOnce) {
        next.hasLoadedOnce = *changes.hasLoadedOnce;
    }
    if (changes.clearStreamingMessageId) {
        next.streamingMessageId.reset();
    } else if (changes.streamingMessageId) {
        next.streamingMessageId = changes.streamingMessageId;
    }
    return next;
}

} // namespace ask
