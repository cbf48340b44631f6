/*
 * Builds the next chat state from a copy of the current one and a set of changes, leaving the
 * original untouched.
 */
#include "features/ask/presentation/providers/llm_message_state.h"

#include "utils/common/apply_change.h"

namespace ask {

LlmMessageState LlmMessageState::copyWith(const LlmMessageStateChanges& changes) const {
    LlmMessageState next = *this;
    applyChange(next.messages, changes.messages);
    applyChange(next.typingIndicators, changes.typingIndicators);
    applyChange(next.isLoading, changes.isLoading);
    applyChange(next.isSending, changes.isSending);
    // Assigned directly, so passing only isLoading = false to a state with an error returns one
    // without it.
    next.error = changes.error;
    next.streamError = changes.streamError;
    applyChange(next.sessionId, changes.sessionId);
    applyChange(next.sessionTitle, changes.sessionTitle);
    applyChange(next.hasLoadedOnce, changes.hasLoadedOnce);
    applyChange(next.streamingMessageId, changes.streamingMessageId,
                changes.clearStreamingMessageId);
    return next;
}

} // namespace ask
