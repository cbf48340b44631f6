/*
 * Turns event data of varying shape into a JSON object and reads a message id from it. Text is
 * decoded first, and whatever is then not an object ends as nullopt after a log line. The id
 * lookup builds on that decoding and brings the id, number or text, to one string form.
 */
#include "core/socket/socket_payload.h"

#include "core/logging/dev_log.h"
#include "core/types/json_fields.h"
#include "utils/common/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>

#include <cmath>

namespace {

// Malformed text and bare scalars both come back as null, so the caller's object check rejects
// them without a separate error path.
QJsonValue tryJsonDecode(const QString& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        return QJsonValue(QJsonValue::Null);
    }
    if (document.isObject()) {
        return document.object();
    }
    if (document.isArray()) {
        return document.array();
    }
    // Qt parses a bare scalar too; fromJson of "42" gives a null document.
    return QJsonValue(QJsonValue::Null);
}

// A scalar as text: numbers without a needless fraction, like the server wrote them.
QString asText(const QJsonValue& value) {
    if (value.isString()) {
        return value.toString();
    }
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Below 2^53 a double holds whole numbers exactly, so the cast to qint64 loses nothing:
        // 42.0 becomes "42", while 1.5 takes the shortest-form branch.
        if (std::trunc(number) == number && std::abs(number) < 9007199254740992.0) {
            return QString::number(static_cast<qint64>(number));
        }
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    if (value.isBool()) {
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (value.isObject() || value.isArray()) {
        return compactJsonText(value);
    }
    return {};
}

} // namespace

std::optional<QJsonObject> decodeSocketPayload(const QJsonValue& payload, const QString& event) {
    const QJsonValue value = payload.isString() ? tryJsonDecode(payload.toString()) : payload;
    if (value.isObject()) {
        return value.toObject();
    }
    // The type logged is that of the decoded value: a text holding an array is reported as an
    // array, a malformed text as null.
    devLog(QStringLiteral("Unexpected socket payload for ") + event + QStringLiteral(": ") +
               json_fields::typeName(value),
           QStringLiteral("SocketPayload"));
    return std::nullopt;
}

std::optional<QString> socketMessageId(const QJsonValue& payload, const QString& event) {
    const std::optional<QJsonObject> decoded = decodeSocketPayload(payload, event);
    if (!decoded) {
        return std::nullopt;
    }
    QJsonObject object = *decoded;
    const QJsonValue nested = object.value(QLatin1String("data"));
    // A nested object replaces the outer one entirely, so {"id":1,"data":{"message_id":42}} gives
    // "42" and the outer id is no longer considered.
    if (nested.isObject()) {
        object = nested.toObject();
    }
    const QJsonValue messageId = object.value(QLatin1String("message_id"));
    // Only an absent or null message_id falls back to id; an empty string counts as held and ends
    // in nullopt below.
    const bool holdsMessageId = !messageId.isUndefined() && !messageId.isNull();
    const QString id = asText(holdsMessageId ? messageId : object.value(QLatin1String("id")));
    if (id.isEmpty()) {
        return std::nullopt;
    }
    return id;
}
