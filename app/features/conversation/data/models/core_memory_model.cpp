#include "features/conversation/data/models/core_memory_model.h"

#include "core/types/json_fields.h"
#include "features/conversation/data/models/core_memory_author_model.h"
#include "utils/format/date_time_context.h"

#include <QJsonArray>

using json_fields::strictText;

namespace {

QList<CoreMemoryTag> tagsOf(const QJsonValue& list) {
    QList<CoreMemoryTag> tags;
    if (!list.isArray()) {
        return tags;
    }
    for (const QJsonValue& entry : list.toArray()) {
        if (!entry.isObject()) {
            continue;
        }
        const QJsonObject object = entry.toObject();
        CoreMemoryTag tag;
        tag.id = json_fields::looseText(object, QStringLiteral("id")).value_or(QString());
        tag.name = strictText(object, QStringLiteral("name"), QString());
        tag.color = strictText(object, QStringLiteral("color"));
        if (!tag.id.isEmpty()) {
            tags.append(std::move(tag));
        }
    }
    return tags;
}

} // namespace

CoreMemoryModel CoreMemoryModel::fromJson(const QJsonObject& outer) {
    const QJsonValue inner = outer.value(QStringLiteral("data"));
    const QJsonObject json = inner.isObject() ? inner.toObject() : outer;
    CoreMemoryModel m;
    m.raw = json;
    m.id = strictText(json, QStringLiteral("id"), QString());
    m.type = strictText(json, QStringLiteral("type"), QString());
    m.title = strictText(json, QStringLiteral("title"));
    m.content = strictText(json, QStringLiteral("content"), QString());
    m.uploadIds = json_fields::lenientTextArray(json.value(QStringLiteral("upload_ids")));
    m.attachments = AttachmentModel::listFromJson(json.value(QStringLiteral("attachments")));
    m.audienceMode = strictText(json, QStringLiteral("audience_mode"), QString());
    const QJsonValue audience = json.value(QStringLiteral("audience_meta"));
    if (audience.isObject()) {
        const QJsonObject meta = audience.toObject();
        m.audienceSystemRoles =
            json_fields::lenientTextArray(meta.value(QStringLiteral("system_roles")));
        m.audienceUserIds = json_fields::lenientTextArray(meta.value(QStringLiteral("user_ids")));
        m.audienceDepartmentIds =
            json_fields::lenientTextArray(meta.value(QStringLiteral("department_ids")));
    }
    m.status = strictText(json, QStringLiteral("status"), QString());
    m.scheduledAt = json_fields::lenientAppZoneTime(json.value(QStringLiteral("scheduled_at")));
    m.sentAt = json_fields::lenientAppZoneTime(json.value(QStringLiteral("sent_at")));
    const QJsonValue author = json.value(QStringLiteral("author"));
    if (author.isObject()) {
        m.author = CoreMemoryAuthorModel::fromJson(author.toObject());
    }
    const QDateTime now = DateTimeContext::now();
    m.createdAt =
        json_fields::lenientAppZoneTime(json.value(QStringLiteral("created_at"))).value_or(now);
    m.updatedAt =
        json_fields::lenientAppZoneTime(json.value(QStringLiteral("updated_at"))).value_or(now);
    m.forceRead = json_fields::strictBool(json, QStringLiteral("force_read")).value_or(false);
    m.tags = tagsOf(json.value(QStringLiteral("tags")));
    return m;
}
