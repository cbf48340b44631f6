/*
 * Converts tags between server JSON and the Tag struct, and makes renamed copies. Reading accepts
 * more fields than writing gives back: the creator and the date are read but not written by
 * toJson.
 */
#include "features/tag/domain/entities/tag.h"

#include "core/types/json_fields.h"

Tag Tag::fromJson(const QJsonObject& json) {
    Tag tag;
    tag.id = json_fields::looseText(json, QStringLiteral("id"));
    tag.name = json_fields::strictText(json, QStringLiteral("name"));
    tag.createdBy = json_fields::strictText(json, QStringLiteral("created_by"));
    // With no "created_by", {"creator": {"name": "Ann"}} gives "Ann". A creator that is not an
    // object leaves the field empty instead of throwing.
    if (!tag.createdBy) {
        const QJsonValue creator = json.value(QStringLiteral("creator"));
        if (creator.isObject()) {
            tag.createdBy = json_fields::strictText(creator.toObject(), QStringLiteral("name"));
        }
    }
    if (const std::optional<QString> created =
            json_fields::looseText(json, QStringLiteral("created_at"))) {
        tag.createdAt = json_fields::parseIsoDateTime(*created);
    }
    return tag;
}

QJsonObject Tag::toJson() const {
    QJsonObject json;
    if (id) {
        json.insert(QStringLiteral("id"), *id);
    }
    if (name) {
        json.insert(QStringLiteral("name"), *name);
    }
    return json;
}

Tag Tag::copyWith(const QString& newName) const {
    // Id, creator and date are carried over, so the copy still equals the original under
    // operator==.
    Tag copy = *this;
    copy.name = newName;
    return copy;
}

QString Tag::toString() const {
    return QStringLiteral("Tag(id: ") + id.value_or(QStringLiteral("null")) +
           QStringLiteral(", name: ") + name.value_or(QStringLiteral("null")) + QLatin1Char(')');
}
