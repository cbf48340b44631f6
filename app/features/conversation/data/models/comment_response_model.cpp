/*
 * Reads a comment and its reactions from server JSON. fromReply finds the comment inside the reply
 * and hands it to fromRow, which fills the fields and passes each reaction object to
 * CommentReactModel. Missing texts become empty and missing times become the `now` given by the
 * caller, so the result does not depend on a clock read here.
 */
#include "features/conversation/data/models/comment_response_model.h"

#include "core/types/json_fields.h"

#include <QJsonArray>

CommentReactModel CommentReactModel::fromJson(const QJsonObject& json) {
    CommentReactModel model;
    model.id = json_fields::looseText(json, QLatin1String("id")).value_or(QString());
    model.userId = json_fields::looseText(json, QLatin1String("user_id")).value_or(QString());
    model.name = json_fields::looseText(json, QLatin1String("user_name")).value_or(QString());
    model.type = json_fields::looseText(json, QLatin1String("type")).value_or(QString());
    return model;
}

CommentResponseModel CommentResponseModel::fromReply(const QJsonValue& reply,
                                                     const QDateTime& now) {
    // toObject() on a value that is no object gives an empty object, so such a reply reaches
    // fromRow unchanged and ends as an empty comment.
    const QJsonValue data = reply.toObject().value(QLatin1String("data"));
    return fromRow(data.isObject() ? data : reply, now);
}

CommentResponseModel CommentResponseModel::fromRow(const QJsonValue& row, const QDateTime& now) {
    CommentResponseModel model;
    // Set before the early return so that even an empty comment has both times.
    model.createdAt = now;
    model.updatedAt = now;
    if (!row.isObject()) {
        return model;
    }
    const QJsonObject json = row.toObject();
    model.id = json_fields::looseText(json, QLatin1String("id")).value_or(QString());
    model.userId = json_fields::looseText(json, QLatin1String("user_id")).value_or(QString());
    model.name = json_fields::looseText(json, QLatin1String("user_name")).value_or(QString());
    model.content = json_fields::looseText(json, QLatin1String("content")).value_or(QString());
    // Stays optional, unlike the texts above, so a missing profile can be told from an empty one.
    model.profile = json_fields::looseText(json, QStringLiteral("profile"));
    const QJsonValue reacts = json.value(QLatin1String("reacts"));
    if (reacts.isArray()) {
        for (const QJsonValue& react : reacts.toArray()) {
            // Elements that are not objects, such as plain ids, are skipped.
            if (react.isObject()) {
                model.reactions.append(CommentReactModel::fromJson(react.toObject()));
            }
        }
    }
    model.createdAt =
        json_fields::lenientTime(json.value(QLatin1String("created_at"))).value_or(now);
    model.updatedAt =
        json_fields::lenientTime(json.value(QLatin1String("updated_at"))).value_or(now);
    return model;
}
