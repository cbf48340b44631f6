/*
 * Reads session, originate and presence replies. Most keys go through the strict readers, which
 * throw on a wrong kind, while the originate ids and the line state go through the loose one.
 * Sessions and presences become entities directly; an originate reply stops at a model first, so
 * that its ids can be tested before toEntity().
 */
#include "features/call/data/models/voice_call_models.h"

#include "core/types/json_fields.h"

#include <QJsonValue>

namespace {

using json_fields::strictText;

void requireCallText(const QJsonObject& json, const QString& key) {
    // Present only to be checked: the client does nothing else with it.
    (void)strictText(json, key);
}

QList<IceServer> callSessionIceServers(const QJsonArray& items) {
    QList<IceServer> servers;
    for (const QJsonValue& item : items) {
        if (!item.isObject()) {
            continue;
        }
        const QJsonObject server = item.toObject();
        const QJsonValue urls = server.value(QLatin1String("urls"));
        // A single text is wrapped as a one-item list, so both forms share the loop below; a
        // missing "urls" becomes one item that is no text and is skipped there.
        const QJsonArray candidates = urls.isArray() ? urls.toArray() : QJsonArray{urls};
        IceServer ice;
        for (const QJsonValue& url : candidates) {
            if (url.isString() && !url.toString().isEmpty()) {
                ice.urls.append(url.toString());
            }
        }
        // Without a usable URL the server is dropped before its username and credential are read,
        // so their kinds are not checked then.
        if (ice.urls.isEmpty()) {
            continue;
        }
        ice.username = strictText(server, QStringLiteral("username"));
        ice.credential = strictText(server, QStringLiteral("credential"));
        servers.append(std::move(ice));
    }
    return servers;
}

} // namespace

CallSession CallSessionModel::fromJson(const QJsonObject& data) {
    // A missing "sip" gives an empty object, so its four fields become empty texts instead of
    // failing the session.
    const QJsonObject sip =
        json_fields::strictObject(data, QStringLiteral("sip")).value_or(QJsonObject());
    const QJsonValue ice = data.value(QLatin1String("ice_servers"));
    // Checked here because toArray() would quietly turn another kind into an empty list; a missing
    // list is allowed and gives no servers.
    if (!json_fields::isMissing(ice) && !ice.isArray()) {
        throw JsonShapeError("call session key \"ice_servers\" is not a list");
    }
    requireCallText(data, QStringLiteral("token"));
    requireCallText(data, QStringLiteral("websocketd_url"));

    CallSession session;
    session.wazoUserUuid = strictText(data, QStringLiteral("wazo_user_uuid"), QString());
    session.username = strictText(sip, QStringLiteral("username"), QString());
    session.password = strictText(sip, QStringLiteral("password"), QString());
    session.domain = strictText(sip, QStringLiteral("domain"), QString());
    session.wsUrl = strictText(sip, QStringLiteral("ws_url"), QString());
    const QJsonValue expires = data.value(QLatin1String("expires_at"));
    // More lenient than the other keys: a number or an unparsable text leaves the session without
    // an expiry.
    if (expires.isString()) {
        session.expiresAt = json_fields::parseIsoDateTime(expires.toString());
    }
    session.iceServers = callSessionIceServers(ice.toArray());
    return session;
}

OriginatedCallModel OriginatedCallModel::fromJson(const QJsonObject& data) {
    OriginatedCallModel model;
    model.callId = json_fields::looseText(data, QStringLiteral("call_id")).value_or(QString());
    model.dialUri = json_fields::looseText(data, QStringLiteral("dial_uri")).value_or(QString());
    const QJsonValue video = data.value(QLatin1String("is_video"));
    // Accepts true and the number 1; the text "1" and other numbers give false.
    model.isVideo =
        (video.isBool() && video.toBool()) || (video.isDouble() && video.toDouble() == 1);
    return model;
}

OriginatedCall OriginatedCallModel::toEntity() const {
    OriginatedCall call;
    if (!callId.isEmpty()) {
        call.callId = callId;
    }
    if (!dialUri.isEmpty()) {
        call.dialUri = dialUri;
    }
    return call;
}

CallPresence CallPresenceModel::fromJson(const QJsonObject& json) {
    CallPresence presence;
    presence.userId = strictText(json, QStringLiteral("user_id"), QString());
    presence.hasAccount =
        json_fields::strictBool(json, QStringLiteral("has_account")).value_or(false);
    presence.connected = json_fields::strictBool(json, QStringLiteral("connected")).value_or(false);
    presence.doNotDisturb =
        json_fields::strictBool(json, QStringLiteral("do_not_disturb")).value_or(false);
    // An absent line state reaches callLineStateFromText as an empty text.
    presence.lineState = callLineStateFromText(
        json_fields::looseText(json, QStringLiteral("line_state")).value_or(QString()));
    return presence;
}

QList<CallPresence> CallPresenceModel::listFromJson(const QJsonArray& items) {
    QList<CallPresence> presences;
    presences.reserve(items.size());
    for (const QJsonValue& item : items) {
        if (item.isObject()) {
            // A wrong kind inside one item throws from fromJson and loses the whole list.
            presences.append(fromJson(item.toObject()));
        }
    }
    return presences;
}
