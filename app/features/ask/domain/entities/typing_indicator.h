#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace ask {

enum class TypingIndicatorType { dots };

// The assistant's "thinking" row. Equality leaves out the progress (step and total).
struct TypingIndicator {
    QString id;
    QString conversationId;
    // A fixed phrase, or a progress key from the server that the page translates.
    QString message;
    TypingIndicatorType type = TypingIndicatorType::dots;
    QDateTime timestamp;
    std::optional<int> step;
    std::optional<int> total;

    // A new indicator made `now`, its phrase picked by the milliseconds.
    static TypingIndicator thinking(const QString& conversationId, const QDateTime& now);
    // The message always; step and total when given.
    TypingIndicator copyWith(std::optional<int> newStep, const QString& newMessage,
                             std::optional<int> newTotal) const;

    bool operator==(const TypingIndicator& other) const {
        return id == other.id && conversationId == other.conversationId &&
               message == other.message && type == other.type && timestamp == other.timestamp;
    }
};

} // namespace ask
