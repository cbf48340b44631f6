#include "features/conversation/data/models/core_memory_check_response_model.h"

#include "core/socket/check/socket_check_result.h"
#include "core/types/json_fields.h"

#include <QJsonObject>

CoreMemoryCheckResponseModel CoreMemoryCheckResponseModel::fromJson(const QJsonObject& outer) {
    const QJsonValue inner = outer.value(QStringLiteral("data"));
    const QJsonObject json = inner.isObject() ? inner.toObject() : outer;
    CoreMemoryCheckResponseModel model;
    const QJsonValue latest = json.value(QStringLiteral("latest_updated_at"));
    if (latest.isString()) {
        model.latestUpdatedAt = json_fields::parseIsoDateTime(latest.toString());
    }
    const QJsonValue reset = json.value(QStringLiteral("reset"));
    model.reset = reset.isBool() && reset.toBool();
    const QJsonValue needToSync = json.value(QStringLiteral("need_to_sync"));
    if (needToSync.isBool()) {
        model.needToSync = needToSync.toBool();
    }
    return model;
}

CoreMemoryCheckResponseModel
CoreMemoryCheckResponseModel::fromSocketCheck(const SocketCheckResult& result) {
    CoreMemoryCheckResponseModel model;
    if (result.latestUpdatedAt.isValid()) {
        model.latestUpdatedAt = result.latestUpdatedAt;
    }
    model.reset = result.reset;
    model.needToSync = result.needToSync;
    return model;
}
