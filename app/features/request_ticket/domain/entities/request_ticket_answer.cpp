/*
 * Decides when a field counts as answered and makes edited copies that leave the original as it
 * was.
 */
#include "features/request_ticket/domain/entities/request_ticket_answer.h"

bool RequestTicketAnswer::isAnswered() const {
    return !text.trimmed().isEmpty() || !ticked.isEmpty();
}

RequestTicketAnswer
RequestTicketAnswer::copyWith(const std::optional<QString>& newText,
                              const std::optional<QStringList>& newTicked) const {
    RequestTicketAnswer copy = *this;
    if (newText) {
        copy.text = *newText;
    }
    if (newTicked) {
        copy.ticked = *newTicked;
        // The first of each repeat stays: ticks b, a, b become b, a.
        copy.ticked.removeDuplicates();
    }
    return copy;
}
