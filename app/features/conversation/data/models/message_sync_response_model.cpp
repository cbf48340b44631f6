/*
 * Reads one delta page of a sync reply and converts it for the domain layer. The rows go through
 * rowObjects() and a row parser, either inside the one-argument fromJson() or beforehand by the
 * caller; the two-argument fromJson() then adds cursors, flags and total. Rows and "reset" come
 * from the body, the paging figures from the reply's meta.
 */
#include "features/conversation/data/models/message_sync_response_model.h"

#include "core/types/api_envelope.h"
#include "features/conversation/data/models/parse_message_model_batch.h"

#include <cmath>

namespace {

// Handles both nestings: {"data":{"data":[...],"reset":true}} yields the inner object, while in
// {"data":[...],"reset":true} the list is no object, so the reply itself is the body.
QJsonObject syncBody(const QJsonObject& reply) {
    const QJsonValue data = reply.value(QLatin1String("data"));
    return data.isObject() ? data.toObject() : reply;
}

} // namespace

std::optional<QString> syncCursorText(const QJsonValue& value) {
    if (value.isString()) {
        return value.toString();
    }
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Whole numbers are written as plain digits; the general form below would turn 1e17 into
        // "1e+17".
        if (std::isfinite(number) && number == std::trunc(number)) {
            return QString::number(static_cast<qint64>(number));
        }
        // 17 significant digits are enough to read the same double back.
        return QString::number(number, 'g', 17);
    }
    return std::nullopt;
}

QJsonArray MessageSyncResponseModel::rowObjects(const QJsonObject& reply) {
    const QJsonValue rows = syncBody(reply).value(QLatin1String("data"));
    QJsonArray objects;
    // A missing list counts as an empty page, not as an error.
    if (!rows.isArray()) {
        return objects;
    }
    for (const QJsonValue& row : rows.toArray()) {
        if (row.isObject()) {
            objects.append(row);
        }
    }
    return objects;
}

MessageSyncResponseModel MessageSyncResponseModel::fromJson(const QJsonObject& reply) {
    return fromJson(reply, parseMessageModelRows(rowObjects(reply)));
}

MessageSyncResponseModel MessageSyncResponseModel::fromJson(const QJsonObject& reply,
                                                            QList<ChatMessageModel> messages) {
    const QJsonObject body = syncBody(reply);
    const QJsonObject meta = ApiEnvelope::meta(reply);

    MessageSyncResponseModel model;
    model.messages = std::move(messages);
    model.hasMeta = !meta.isEmpty();
    // Needs a real boolean: a has_more of 1 or "true" reads as false.
    model.hasMore = meta.value(QLatin1String("has_more")).toBool(false);
    model.nextSince = syncCursorText(meta.value(QLatin1String("next_since")));
    model.nextSinceId = syncCursorText(meta.value(QLatin1String("next_since_id")));
    model.reset = body.value(QLatin1String("reset")).toBool(false);
    const QJsonValue total = meta.value(QLatin1String("total"));
    if (total.isDouble() && std::isfinite(total.toDouble())) {
        // A fraction is cut off, so 12.9 becomes 12.
        model.total = static_cast<qint64>(total.toDouble());
    }
    return model;
}

// total and hasMeta are not carried over, so a caller has to look at them on the model before
// converting.
MessageSyncResult MessageSyncResponseModel::toEntity() const {
    MessageSyncResult result;
    result.messages.reserve(messages.size());
    for (const ChatMessageModel& message : messages) {
        result.messages.append(message);
    }
    result.hasMore = hasMore;
    result.nextSince = nextSince;
    result.nextSinceId = nextSinceId;
    result.reset = reset;
    return result;
}
