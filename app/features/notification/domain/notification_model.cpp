#include "features/notification/domain/notification_model.h"

std::optional<ConversationCollectionHint>
NotificationModel::collectionHintFrom(const QJsonObject& payload) {
    const QJsonValue value = payload.value(QStringLiteral("collection_id"));
    if (value.isString() && !value.toString().isEmpty()) {
        return ConversationCollectionHint{value.toString()};
    }
    if (value.isNull() || value.isString()) {
        return ConversationCollectionHint{};
    }
    // Missing, or a value that is no id: whether it sits in a collection is not known, so
    // the opener looks it up rather than ruling collections out.
    return std::nullopt;
}
