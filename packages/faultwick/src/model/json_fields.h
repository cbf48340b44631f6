#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace faultwick::json {

// Inserts `value` under `key` only when it is present.
template <class T>
void insertIfPresent(QJsonObject& object, const QString& key, const std::optional<T>& value) {
    if (value) {
        object.insert(key, QJsonValue(*value));
    }
}

} // namespace faultwick::json
