/*
 * Peels off at most one data wrapper: {"data":{"id":"7"}} gives {"id":"7"}, while
 * {"id":"7","data":[1]} comes back whole.
 */
#include "core/socket/families/family_payload.h"

std::optional<QJsonObject> unwrapDataObject(const QJsonValue& payload) {
    if (!payload.isObject()) {
        return std::nullopt;
    }
    return innerDataObject(payload.toObject());
}

QJsonObject innerDataObject(const QJsonObject& object) {
    const QJsonValue data = object.value(QLatin1String("data"));
    return data.isObject() ? data.toObject() : object;
}
