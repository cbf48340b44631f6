/*
 * Turns a delivery state into its lowercase name through a switch without a default, so a compiler
 * that warns on unhandled enumerators points out a state missing here.
 */
#include "features/conversation/domain/entities/message_status.h"

QString messageStatusName(MessageStatus status) {
    switch (status) {
    case MessageStatus::sending:
        return QStringLiteral("sending");
    case MessageStatus::sent:
        return QStringLiteral("sent");
    case MessageStatus::delivered:
        return QStringLiteral("delivered");
    case MessageStatus::read:
        return QStringLiteral("read");
    // Leaves the switch for the last return, which also answers for a value outside the enum.
    case MessageStatus::failed:
        break;
    }
    return QStringLiteral("failed");
}
