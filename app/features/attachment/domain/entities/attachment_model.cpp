/*
 * Reads attachments from JSON and writes them back. Text fields go through strict readers that
 * reject other kinds of value, while size, flags and dates fall back to a default when they don't
 * fit. Type words pass through one parser on the way in and attachmentTypeName on the way out. The
 * local path takes no part in either direction.
 */
#include "features/attachment/domain/entities/attachment_model.h"

#include "core/types/json_fields.h"
#include "utils/format/util_date_time_parser.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

using json_fields::strictText;

AttachmentType AttachmentModel::parseAttachmentType(const std::optional<QString>& text) {
    if (!text) {
        return AttachmentType::unknown;
    }
    if (*text == QLatin1String("image")) {
        return AttachmentType::image;
    }
    if (*text == QLatin1String("audio")) {
        return AttachmentType::audio;
    }
    if (*text == QLatin1String("video")) {
        return AttachmentType::video;
    }
    // Three wire words fold into one kind, so an attachment read as "document" is written back as
    // "file".
    if (*text == QLatin1String("file") || *text == QLatin1String("document") ||
        *text == QLatin1String("media")) {
        return AttachmentType::file;
    }
    return AttachmentType::unknown;
}

AttachmentModel AttachmentModel::fromJson(const QJsonObject& json) {
    AttachmentModel model;
    // "type" is only a fallback: an unknown "data_type" is not overridden by it.
    std::optional<QString> typeText = strictText(json, QStringLiteral("data_type"));
    // With "data_type" set to "sticker" and "type" to "image" the result is unknown, because
    // "type" is read only when the first key gives no text.
    if (!typeText) {
        typeText = strictText(json, QStringLiteral("type"));
    }
    model.type = parseAttachmentType(typeText);
    model.id = strictText(json, QStringLiteral("id"), QString());
    model.fileUrl = strictText(json, QStringLiteral("file_url"), QString());
    model.fileResizeUrl = strictText(json, QStringLiteral("file_resize_url"));
    model.fileName = strictText(json, QStringLiteral("file_name"));
    const QJsonValue size = json.value(QStringLiteral("size"));
    // A size that is missing, null or text stays unset, which keeps it apart from a real 0.
    // Fractions are cut toward zero: 12.9 becomes 12.
    if (size.isDouble() && std::isfinite(size.toDouble())) {
        model.size = static_cast<qint64>(std::trunc(size.toDouble()));
    }
    // Only a JSON true counts; 1, "true" or a missing key gives false.
    model.isPurged = json.value(QStringLiteral("is_purged")) == QJsonValue(true);
    if (const auto purgedAt = strictText(json, QStringLiteral("purged_at"))) {
        const QDateTime parsed = UtilDateTimeParser::parseIso8601(*purgedAt);
        // A date text that can't be parsed leaves purgedAt unset and doesn't reject the
        // attachment.
        if (parsed.isValid()) {
            model.purgedAt = parsed;
        }
    }
    model.isSpotlight = json.value(QStringLiteral("is_spotlight")) == QJsonValue(true);
    return model;
}

// An exception from one element's fromJson isn't caught here, so it ends the whole call and no
// partial list is returned.
QList<AttachmentModel> AttachmentModel::listFromJson(const QJsonValue& value) {
    QList<AttachmentModel> models;
    if (!value.isArray()) {
        return models;
    }
    for (const QJsonValue& element : value.toArray()) {
        if (element.isObject()) {
            models.append(fromJson(element.toObject()));
        }
    }
    return models;
}

QJsonObject AttachmentModel::toJson() const {
    QJsonObject json;
    json.insert(QStringLiteral("id"), id);
    json.insert(QStringLiteral("data_type"), attachmentTypeName(type));
    json.insert(QStringLiteral("file_url"), fileUrl);
    json.insert(QStringLiteral("file_resize_url"), json_fields::orNull(fileResizeUrl));
    json.insert(QStringLiteral("file_name"), json_fields::orNull(fileName));
    // JSON numbers are written from a double, which holds whole byte counts exactly up to 2^53. An
    // unset size is written as null, so the key is present either way.
    json.insert(QStringLiteral("size"),
                size ? QJsonValue(static_cast<double>(*size)) : QJsonValue(QJsonValue::Null));
    json.insert(QStringLiteral("is_purged"), isPurged);
    json.insert(QStringLiteral("purged_at"),
                purgedAt ? QJsonValue(UtilDateTimeParser::formatForApiUtc(*purgedAt))
                         : QJsonValue(QJsonValue::Null));
    json.insert(QStringLiteral("is_spotlight"), isSpotlight);
    return json;
}
