/*
 * Reads the pinned list's check reply from its "data" object, or from the reply itself when there
 * is none. A field is set just when its value has the expected kind:
 * {"reset":true,"need_to_sync":"yes"} sets reset and leaves needToSync at its default.
 */
#include "features/conversation/data/models/pinned_messages_check_response_model.h"

PinnedMessagesCheckResponseModel
PinnedMessagesCheckResponseModel::fromJson(const QJsonObject& reply) {
    const QJsonValue data = reply.value(QLatin1String("data"));
    const QJsonObject body = data.isObject() ? data.toObject() : reply;

    PinnedMessagesCheckResponseModel model;
    if (const QJsonValue latest = body.value(QLatin1String("latest_updated_at"));
        latest.isString()) {
        model.latestUpdatedAt = latest.toString();
    }
    if (const QJsonValue reset = body.value(QLatin1String("reset")); reset.isBool()) {
        model.reset = reset.toBool();
    }
    if (const QJsonValue need = body.value(QLatin1String("need_to_sync")); need.isBool()) {
        model.needToSync = need.toBool();
    }
    return model;
}
