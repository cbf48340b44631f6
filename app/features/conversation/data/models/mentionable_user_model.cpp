#include "features/conversation/data/models/mentionable_user_model.h"

#include "core/types/json_fields.h"

MentionableUserModel MentionableUserModel::fromJson(const QJsonObject& json) {
    MentionableUserModel model;
    model.id = json_fields::strictText(json, QStringLiteral("id"), QString());
    model.name = json_fields::strictText(json, QStringLiteral("name"), QString());
    model.email = json_fields::strictText(json, QStringLiteral("email"), QString());
    model.profile = json_fields::strictText(json, QStringLiteral("profile"));
    model.token = json_fields::strictText(json, QStringLiteral("token"), QString());
    if (const std::optional<QString> updatedAt =
            json_fields::strictText(json, QStringLiteral("updated_at"))) {
        model.updatedAt = json_fields::parseIsoDateTime(*updatedAt);
    }
    model.isRemoved = json_fields::strictBool(json, QStringLiteral("is_removed")).value_or(false);
    model.raw = json;
    return model;
}

QJsonObject MentionableUserModel::toJson() const {
    QJsonObject json{
        {QStringLiteral("id"), id},       {QStringLiteral("name"), name},
        {QStringLiteral("email"), email}, {QStringLiteral("profile"), json_fields::orNull(profile)},
        {QStringLiteral("token"), token},
    };
    if (updatedAt) {
        json.insert(QStringLiteral("updated_at"), updatedAt->toString(Qt::ISODateWithMs));
    }
    json.insert(QStringLiteral("is_removed"), isRemoved);
    return json;
}

MentionableUser MentionableUserModel::toEntity() const {
    return MentionableUser{.id = id, .name = name, .email = email, .profile = profile};
}
