/*
 * Reads a tag from JSON without rejecting incomplete input, filling in a default for each field
 * that cannot be read.
 */
#include "features/announcement/data/models/announcement_tag_model.h"

#include "core/types/json_fields.h"

#include <QJsonObject>

AnnouncementTagModel AnnouncementTagModel::fromJson(const QJsonObject& json) {
    AnnouncementTagModel model;
    model.id = json_fields::looseText(json, QStringLiteral("id")).value_or(QString());
    model.name = json_fields::lenientText(json, QStringLiteral("name")).value_or(QString());
    const std::optional<QString> created =
        json_fields::lenientText(json, QStringLiteral("created_at"));
    // An absent date and an unparsable one both end as nullopt, so the fallback below covers
    // either.
    const std::optional<QDateTime> parsed =
        created ? json_fields::parseIsoDateTime(*created) : std::nullopt;
    model.createdAt = parsed ? *parsed : QDateTime::fromMSecsSinceEpoch(0).toLocalTime();
    return model;
}
