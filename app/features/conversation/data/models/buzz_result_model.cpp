/*
 * Turns the server's answer to a buzz into a result, taking the fields from "data" or, when that
 * key is absent, from the reply itself.
 */
#include "features/conversation/data/models/buzz_result_model.h"

#include "core/types/json_fields.h"

#include <QJsonObject>

#include <cmath>

BuzzResultModel BuzzResultModel::fromJson(const QJsonValue& reply, const QString& requestedId) {
    // Stays empty when "data" is present but not an object: {"data": null, "message_id": "7"}
    // gives `requestedId`, not 7.
    QJsonObject body;
    if (reply.isObject()) {
        const QJsonObject object = reply.toObject();
        const QJsonValue data = object.value(QLatin1String("data"));
        if (data.isObject()) {
            body = data.toObject();
        } else if (!object.contains(QLatin1String("data"))) {
            body = object;
        }
    }

    BuzzResultModel model;
    model.messageId =
        json_fields::looseText(body, QStringLiteral("message_id")).value_or(requestedId);
    const QJsonValue count = body.value(QLatin1String("target_count"));
    // A missing, non-numeric or non-finite count leaves the field's default; a fraction is cut, so
    // 2.9 becomes 2.
    if (count.isDouble() && std::isfinite(count.toDouble())) {
        model.recipientCount = static_cast<int>(count.toDouble());
    }
    const QJsonValue buzzedAt = body.value(QLatin1String("buzzed_at"));
    if (buzzedAt.isString()) {
        model.buzzTime = json_fields::parseIsoDateTime(buzzedAt.toString());
    }
    return model;
}
