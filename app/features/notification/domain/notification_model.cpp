#include "features/notification/domain/notification_model.h"

std::optional<ConversationCollectionHint>
NotificationModel::collectionHintFrom(const QJsonObject&) {
    return std::nullopt;
}
