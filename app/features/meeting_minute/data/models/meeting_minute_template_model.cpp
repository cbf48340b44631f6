/*
 * Reads one template from JSON, decoding backend escapes in both content texts, and tells from the
 * status whether it is active.
 */
#include "features/meeting_minute/data/models/meeting_minute_template_model.h"

#include "core/types/json_fields.h"
#include "utils/common/markdown_utils.h"

MeetingMinuteTemplateModel MeetingMinuteTemplateModel::fromJson(const QJsonObject& json) {
    using namespace json_fields;
    MeetingMinuteTemplateModel model;
    model.id = looseText(json, QStringLiteral("id")).value_or(QString());
    model.name = strictText(json, QStringLiteral("name"), QString());
    model.content =
        MarkdownUtils::decodeBackendEscapes(strictText(json, QStringLiteral("content"), QString()));
    const std::optional<QString> mobile = strictText(json, QStringLiteral("mobile_content"));
    // A missing, null or blank text leaves mobileContent at its default. The trim serves this test
    // only; the untrimmed text is what gets decoded.
    if (mobile && !mobile->trimmed().isEmpty()) {
        model.mobileContent = MarkdownUtils::decodeBackendEscapes(*mobile);
    }
    return model;
}

bool MeetingMinuteTemplateModel::isActive(const QJsonObject& json) {
    const std::optional<QString> status = json_fields::strictText(json, QStringLiteral("status"));
    // The comparison is case-sensitive, so "Active" does not count as active.
    return !status || *status == QLatin1String("active");
}
