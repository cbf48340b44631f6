#include "features/conversation/data/models/comment_response_model.h"

#include "core/types/json_fields.h"

#include <QJsonArray>

namespace {

QString textOr(const QJsonObject& json, const char* key) {
    return json_fields::looseText(json, QLatin1String(key)).value_or(QString());
}

QDateTime timeOr(const QJsonValue& value, const QDateTime& now) {
    if (value.isString() && !value.toString().isEmpty()) {
        if (const auto parsed = json_fields::parseIsoDateTime(value.toString())) {
            return *parsed;
        }
    }
    return now;
}

} // namespace

CommentReactModel CommentReactModel::fromJson(const QJsonObject& json) {
    CommentReactModel model;
    model.id = textOr(json, "id");
    model.userId = textOr(json, "user_id");
    model.name = textOr(json, "user_name");
    model.type = textOr(json, "type");
    return model;
}

CommentResponseModel CommentResponseModel::fromReply(const QJsonValue& reply,
                                                     const QDateTime& now) {
    const QJsonValue data = reply.toObject().value(QLatin1String("data"));
    return fromRow(data.isObject() ? data : reply, now);
}

CommentResponseModel CommentResponseModel::fromRow(const QJsonValue& row, const QDateTime& now) {
    CommentResponseModel model;
    model.createdAt = now;
    model.updatedAt = now;
    if (!row.isObject()) {
        return model;
    }
    const QJsonObject json = row.toObject();
    model.id = textOr(json, "id");
    model.userId = textOr(json, "user_id");
    model.name = textOr(json, "user_name");
    model.content = textOr(json, "content");
    model.profile = json_fields::looseText(json, QStringLiteral("profile"));
    const QJsonValue reacts = json.value(QLatin1String("reacts"));
    if (reacts.isArray()) {
        for (const QJsonValue& react : reacts.toArray()) {
            if (react.isObject()) {
                model.reactions.append(CommentReactModel::fromJson(react.toObject()));
            }
        }
    }
    model.createdAt = timeOr(json.value(QLatin1String("created_at")), now);
    model.updatedAt = timeOr(json.value(QLatin1String("updated_at")), now);
    return model;
}
