/*
 * Picks a preview for a message: its own text first, otherwise a label for its type.
 */
#include "features/conversation/domain/entities/latest_message.h"

QString LatestMessage::previewText() const {
    // An image with a text shows that text, not "Photo".
    if (message && !message->isEmpty()) {
        return *message;
    }
    if (messageType == QLatin1String("image")) {
        return QStringLiteral("Photo");
    }
    if (messageType == QLatin1String("audio")) {
        return QStringLiteral("Audio");
    }
    if (messageType == QLatin1String("file")) {
        return QStringLiteral("File");
    }
    return QString();
}
