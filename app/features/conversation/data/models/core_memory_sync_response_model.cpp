#include "features/conversation/data/models/core_memory_sync_response_model.h"

#include "core/types/json_fields.h"

#include <QJsonArray>
#include <QJsonObject>

CoreMemorySyncResponseModel CoreMemorySyncResponseModel::fromJson(const QJsonObject& outer) {
    const QJsonValue wrapped = outer.value(QStringLiteral("data"));
    const QJsonObject envelope = wrapped.isObject() ? wrapped.toObject() : outer;
    CoreMemorySyncResponseModel model;
    const QJsonValue reset = envelope.value(QStringLiteral("reset"));
    model.reset = reset.isBool() && reset.toBool();
    const QJsonValue list = envelope.value(QStringLiteral("data"));
    if (!list.isArray()) {
        return model;
    }
    std::optional<QDateTime> newest;
    for (const QJsonValue& value : list.toArray()) {
        if (!value.isObject()) {
            continue;
        }
        const QJsonObject entry = value.toObject();
        // Deleted entries count for the cursor too: their removal is a change.
        const QJsonValue updatedAt = entry.value(QStringLiteral("updated_at"));
        if (updatedAt.isString()) {
            const std::optional<QDateTime> time =
                json_fields::parseIsoDateTime(updatedAt.toString());
            if (time && (!newest || *time > *newest)) {
                newest = time;
                model.newestUpdatedAt = updatedAt.toString();
            }
        }
        const QJsonValue deleted = entry.value(QStringLiteral("is_deleted"));
        if (deleted.isBool() && deleted.toBool()) {
            const QJsonValue id = entry.value(QStringLiteral("id"));
            const QString text = json_fields::isMissing(id) ? QString() : json_fields::textOf(id);
            if (!text.isEmpty()) {
                model.deletedIds.append(text);
            }
            continue;
        }
        model.items.append(CoreMemoryModel::fromJson(entry));
    }
    return model;
}
