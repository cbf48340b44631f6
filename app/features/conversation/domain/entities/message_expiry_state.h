/*
 * Immutable-style snapshot of a map of clocks: copyWith builds a new state around a replacement
 * map and leaves this one untouched, while clockFor looks up a single message.
 */
#pragma once

#include "features/conversation/domain/entities/expiring_message.h"

#include <QHash>
#include <QString>

#include <optional>

// The self-delete clocks of one open conversation, by message id.
struct MessageExpiryState {
    QHash<QString, ExpiringMessage> clocks;

    MessageExpiryState copyWith(QHash<QString, ExpiringMessage> newClocks) const {
        return MessageExpiryState{std::move(newClocks)};
    }
    // Returns a copy, so the result stays valid after the map changes; an unknown id gives none.
    std::optional<ExpiringMessage> clockFor(const QString& messageId) const {
        const auto it = clocks.constFind(messageId);
        if (it == clocks.constEnd()) {
            return std::nullopt;
        }
        return *it;
    }

    bool operator==(const MessageExpiryState&) const = default;
};
