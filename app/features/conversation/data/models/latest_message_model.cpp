#include "features/conversation/data/models/latest_message_model.h"

#include "core/types/json_fields.h"
#include "utils/format/date_time_context.h"

#include <QJsonArray>
#include <QJsonObject>

using json_fields::strictText;

namespace {

// "seen" and "reacts" are not kept, but a malformed one still fails the read.
void checkEntries(const QJsonObject& json, const QString& key,
                  std::initializer_list<const char*> texts) {
    const std::optional<QJsonArray> list = json_fields::strictArray(json, key);
    if (!list) {
        return;
    }
    for (const QJsonValue& element : *list) {
        if (!element.isObject()) {
            continue;
        }
        const QJsonObject entry = element.toObject();
        for (const char* text : texts) {
            strictText(entry, QLatin1String(text));
        }
    }
}

} // namespace

LatestMessageModel LatestMessageModel::fromJson(const QJsonObject& json) {
    LatestMessageModel model;
    const QJsonValue id = json.value(QStringLiteral("id"));
    if (!id.isString()) {
        json_fields::wrongType(QStringLiteral("id"), "a text");
    }
    model.id = id.toString();
    model.sender = strictText(json, QStringLiteral("sender"), QString());
    model.senderId = strictText(json, QStringLiteral("sender_id"));
    model.type = strictText(json, QStringLiteral("type"), QStringLiteral("received"));
    model.messageType = strictText(json, QStringLiteral("message_type"), QStringLiteral("text"));
    model.message = strictText(json, QStringLiteral("message"));
    const std::optional<QDateTime> created =
        json_fields::strictAppZoneTime(json, QStringLiteral("created_at"));
    model.createdAt = created.value_or(DateTimeContext::now());
    model.updatedAt = json_fields::strictAppZoneTime(json, QStringLiteral("updated_at"));
    if (!model.updatedAt) {
        model.updatedAt = created;
    }
    checkEntries(json, QStringLiteral("seen"), {"user_id", "name", "profile", "seen_at"});
    checkEntries(json, QStringLiteral("reacts"), {"id", "type", "user_id", "user_name"});
    strictText(json, QStringLiteral("profile"));
    json_fields::strictBool(json, QStringLiteral("see_more"));
    return model;
}
