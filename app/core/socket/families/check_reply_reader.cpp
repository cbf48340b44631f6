#include "core/socket/families/check_reply_reader.h"

#include "core/socket/families/family_payload.h"

namespace {

const QLatin1String kLatest("latest_updated_at");
const QLatin1String kReset("reset");
const QLatin1String kNeedToSync("need_to_sync");

void setLatest(SocketCheckResult& result, const QString& raw) {
    result.latestUpdatedAtRaw = raw;
    if (const auto parsed = json_fields::parseUtcDateTime(raw)) {
        result.latestUpdatedAt = *parsed;
    }
}

SocketCheckResult readFlags(const QJsonObject& body) {
    SocketCheckResult result;
    result.reset = json_fields::frameBool(body, kReset).value_or(false);
    result.needToSync = json_fields::frameBool(body, kNeedToSync);
    return result;
}

SocketCheckResult readStrictBody(const QJsonObject& body) {
    SocketCheckResult result = readFlags(body);
    if (const auto raw = json_fields::frameText(body, kLatest)) {
        setLatest(result, *raw);
    }
    return result;
}

} // namespace

bool hasCheckGateFields(const QJsonObject& reply) {
    return reply.contains(kNeedToSync) || reply.contains(kLatest);
}

SocketCheckResult readCheckReply(const QJsonObject& reply) {
    return readStrictBody(innerDataObject(reply));
}

SocketCheckResult readConversationCheckReply(const QJsonObject& reply) {
    const QJsonObject body = innerDataObject(reply);
    SocketCheckResult result = readFlags(body);
    const QJsonValue latest = body.value(kLatest);
    if (latest.isString()) {
        setLatest(result, latest.toString());
    }
    return result;
}

SocketCheckResult readPinnedCheckReply(const QJsonObject& reply) {
    const QJsonObject body = innerDataObject(reply);
    SocketCheckResult result;
    if (const QJsonValue latest = body.value(kLatest); latest.isString()) {
        setLatest(result, latest.toString());
    }
    if (const QJsonValue reset = body.value(kReset); reset.isBool()) {
        result.reset = reset.toBool();
    }
    if (const QJsonValue need = body.value(kNeedToSync); need.isBool()) {
        result.needToSync = need.toBool();
    }
    return result;
}

MessageCheckResult readMessageCheckReply(const QJsonObject& reply) {
    const QJsonObject body = innerDataObject(reply);
    MessageCheckResult result;
    result.check = readStrictBody(body);
    result.lastSeenPresent = body.contains(QLatin1String("last_seen"));
    const QJsonValue lastSeen = body.value(QLatin1String("last_seen"));
    if (lastSeen.isObject()) {
        const QJsonObject seen = lastSeen.toObject();
        const QString messageId = jsonValueText(seen.value(QLatin1String("message_id")));
        const QJsonValue time = seen.value(QLatin1String("message_created_at"));
        const auto parsed = json_fields::lenientUtcTime(time);
        if (!messageId.isEmpty() && parsed) {
            result.lastSeen = LastSeen{messageId, *parsed};
        }
    }
    return result;
}

QString checkFlagText(const std::optional<bool>& flag) {
    return flag ? checkFlagText(*flag) : QStringLiteral("null");
}

QString checkFlagText(bool flag) {
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}
