#include "core/push/push_payload.h"

#include "core/logging/dev_log.h"
#include "utils/common/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

const QString kPushPayloadLog = QStringLiteral("PushyService");

PushNotificationModelParser& parserSlot() {
    static PushNotificationModelParser parser;
    return parser;
}

// A non-empty text that decodes to an object or a list becomes it; anything else stays.
QJsonValue jsonIfText(const QJsonValue& value) {
    if (!value.isString() || value.toString().isEmpty()) {
        return value;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(value.toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        return value;
    }
    if (document.isObject()) {
        return document.object();
    }
    if (document.isArray()) {
        return document.array();
    }
    return value;
}

QString textForm(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        const auto whole = static_cast<qint64>(number);
        return static_cast<double>(whole) == number ? QString::number(whole)
                                                    : QString::number(number);
    }
    case QJsonValue::Array:
    case QJsonValue::Object:
        return compactJsonText(value);
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

// The first key holding a value decides: its text form; no key: the fallback.
QString readString(const QJsonObject& json, std::initializer_list<const char*> keys,
                   const QString& fallback) {
    for (const char* key : keys) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (!value.isNull() && !value.isUndefined()) {
            return textForm(value);
        }
    }
    return fallback;
}

QString nestedText(const QJsonObject& json, std::initializer_list<const char*> path) {
    QJsonValue current = json;
    for (const char* key : path) {
        if (!current.isObject() || !current.toObject().contains(QLatin1String(key))) {
            return {};
        }
        current = current.toObject().value(QLatin1String(key));
    }
    return current.isString() ? current.toString() : QString();
}

QString singleText(const QJsonObject& json, const char* key) {
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isString()) {
        return value.toString();
    }
    if (value.isDouble() || value.isBool()) {
        return textForm(value);
    }
    return {};
}

QString humanizedEvent(const QString& event) {
    QString text = QString(event).replace(QLatin1Char('_'), QLatin1Char(' ')).trimmed();
    if (text.isEmpty()) {
        return QStringLiteral("Notification");
    }
    text[0] = text[0].toUpper();
    return text;
}

QString avatarOf(const QJsonObject& meta) {
    for (const char* holder : {"conversation", "mentioned_by", "replied_by", "commented_by",
                               "reacted_by", "sender", "buzzed_by"}) {
        const QString profile = nestedText(meta, {holder, "profile"});
        if (!profile.isEmpty()) {
            return profile;
        }
    }
    if (const QString text = singleText(meta, "inviter_profile"); !text.isEmpty()) {
        return text;
    }
    if (const QString text = nestedText(meta, {"user", "profile"}); !text.isEmpty()) {
        return text;
    }
    if (const QString text = singleText(meta, "user_profile"); !text.isEmpty()) {
        return text;
    }
    if (const QString text = nestedText(meta, {"author", "profile"}); !text.isEmpty()) {
        return text;
    }
    return singleText(meta, "profile");
}

} // namespace

void installPushNotificationModelParser(PushNotificationModelParser parser) {
    parserSlot() = std::move(parser);
}

PushNotificationContent basicPushNotificationContent(const QJsonObject& json) {
    PushNotificationContent content;
    content.rawEvent =
        readString(json, {"event", "type", "notification_type", "kind"}, {}).toLower();
    content.title =
        readString(json, {"title", "name", "subject"}, humanizedEvent(content.rawEvent));
    content.subtitle = readString(json, {"subtitle", "message", "body", "description"}, {});
    content.avatarUrl = avatarOf(json.value(QStringLiteral("meta")).toObject());
    return content;
}

QJsonObject preparePushPayloadForModel(const QJsonObject& payload) {
    QJsonObject copy = payload;
    const QJsonValue meta = copy.value(QStringLiteral("meta"));
    if (meta.isString() && !meta.toString().isEmpty()) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(meta.toString().toUtf8(), &error);
        if (error.error != QJsonParseError::NoError) {
            devLog(QStringLiteral("failed to decode push meta: ") + error.errorString(),
                   kPushPayloadLog);
        } else if (document.isObject()) {
            copy.insert(QStringLiteral("meta"), document.object());
        }
    }

    QJsonObject newMeta = copy.value(QStringLiteral("meta")).toObject();
    for (const QString& key :
         {QStringLiteral("conversation"), QStringLiteral("sender"), QStringLiteral("preview")}) {
        if (!newMeta.contains(key) && payload.contains(key)) {
            newMeta.insert(key, jsonIfText(payload.value(key)));
        }
    }
    if (!newMeta.isEmpty()) {
        copy.insert(QStringLiteral("meta"), newMeta);
    }
    const QJsonValue conversation = copy.value(QStringLiteral("conversation"));
    if (conversation.isString()) {
        copy.insert(QStringLiteral("conversation"), jsonIfText(conversation));
    }
    return copy;
}

PushNotificationContent notificationFromPushPayload(const QJsonObject& payload) {
    const QJsonObject prepared = preparePushPayloadForModel(payload);
    const PushNotificationModelParser& parser = parserSlot();
    return parser ? parser(prepared) : basicPushNotificationContent(prepared);
}

bool isBackendPush(const PushNotificationContent& notification) {
    return !notification.rawEvent.isEmpty();
}

bool isCallPush(const QJsonObject& payload) {
    const QString type = payload.value(QStringLiteral("type")).toString();
    return type == QLatin1String("incoming_call") || type == QLatin1String("call_ended");
}
