/*
 * Creates the assistant's waiting row and derives updated versions of it. A copy keeps the id and
 * timestamp, so progress updates still belong to the same row.
 */
#include "features/ask/domain/entities/typing_indicator.h"

#include "utils/common/apply_change.h"

#include <array>

namespace ask {

TypingIndicator TypingIndicator::thinking(const QString& conversationId, const QDateTime& now) {
    static const std::array<const char*, 6> kThinkingPhrases = {
        "AI is thinking",      "Processing your request", "Analyzing your question",
        "Generating response", "Let me think about that", "Working on your answer",
    };
    const qint64 ms = now.toMSecsSinceEpoch();
    TypingIndicator indicator;
    indicator.id = QStringLiteral("thinking_") + QString::number(ms);
    indicator.conversationId = conversationId;
    // Adding 6 keeps the index in range for times before 1970: -1 gives 5, and 1000 gives 4. The 6
    // must match the array's size.
    indicator.message = QString::fromLatin1(kThinkingPhrases[std::size_t(((ms % 6) + 6) % 6)]);
    indicator.timestamp = now;
    return indicator;
}

TypingIndicator TypingIndicator::copyWith(std::optional<int> newStep, const QString& newMessage,
                                          std::optional<int> newTotal) const {
    TypingIndicator copy = *this;
    // Replaced unconditionally, so an empty text clears the phrase.
    copy.message = newMessage;
    applyChange(copy.step, newStep);
    applyChange(copy.total, newTotal);
    return copy;
}

} // namespace ask
