#pragma once

#include "features/request_ticket/domain/entities/record_history.h"

#include <QJsonValue>
#include <QList>

// The readers of the change and status histories of tickets and tasks; here rather than in
// data/ because the task records read their histories with them. A value that is not an array
// gives an empty list and only its objects are read. "id", "actor_name" and "actor_profile"
// must be strings when present (JsonShapeError otherwise); every other key is tolerant.
class RecordHistoryModel {
public:
    static QList<RecordHistoryEntry> historyFromJson(const QJsonValue& value);
    static QList<RecordStatusChange> statusHistoryFromJson(const QJsonValue& value);
};
