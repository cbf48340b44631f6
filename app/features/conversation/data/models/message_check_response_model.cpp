#include "features/conversation/data/models/message_check_response_model.h"

#include "core/types/json_fields.h"

MessageCheckResponseModel MessageCheckResponseModel::fromJson(const QJsonObject& reply) {
    const QJsonValue data = reply.value(QLatin1String("data"));
    const QJsonObject body = data.isObject() ? data.toObject() : reply;

    MessageCheckResponseModel model;
    if (const auto latest = json_fields::strictText(body, QStringLiteral("latest_updated_at"))) {
        model.latestUpdatedAtText = *latest;
        model.latestUpdatedAt = json_fields::parseIsoDateTime(*latest);
    }
    model.reset = json_fields::strictBool(body, QStringLiteral("reset")).value_or(false);
    model.needToSync = json_fields::strictBool(body, QStringLiteral("need_to_sync"));
    model.lastSeenPresent = body.contains(QLatin1String("last_seen"));
    const QJsonValue lastSeen = body.value(QLatin1String("last_seen"));
    if (lastSeen.isObject()) {
        model.lastSeen = LastSeenModel::fromJson(lastSeen.toObject());
    }
    return model;
}

MessageCheckResult MessageCheckResponseModel::toEntity() const {
    MessageCheckResult result;
    result.check.needToSync = needToSync;
    result.check.reset = reset;
    result.check.latestUpdatedAtRaw = latestUpdatedAtText;
    if (latestUpdatedAt) {
        result.check.latestUpdatedAt = *latestUpdatedAt;
    }
    result.lastSeenPresent = lastSeenPresent;
    if (lastSeen) {
        result.lastSeen = lastSeen->toEntity();
    }
    return result;
}

bool MessageCheckResponseModel::hasChangesSince(const std::optional<QDateTime>& cursorTime) const {
    return messageCheckHasChangesSince(toEntity(), cursorTime);
}
