#pragma once

#include <QString>

// Delivery state shown beside a message.
enum class MessageStatus {
    sending,   // optimistic, not yet confirmed
    sent,      // own message nobody has seen
    delivered, // someone else's message, not yet seen
    read,      // seen by at least one member
    failed,    // send failed; kept in the outbox
};

QString messageStatusName(MessageStatus status);
