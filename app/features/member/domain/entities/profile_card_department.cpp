/*
 * Reads a department leniently in its outer shape and strictly inside: a value that is no object
 * gives none, while a wrongly typed field within an object throws.
 */
#include "features/member/domain/entities/profile_card_department.h"

#include "core/types/json_fields.h"

#include <QJsonObject>

std::optional<ProfileCardDepartment> ProfileCardDepartment::fromJsonOrNull(const QJsonValue& json) {
    using json_fields::strictText;
    if (!json.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = json.toObject();
    const QString id = strictText(object, QStringLiteral("id"), QString());
    const QString name = strictText(object, QStringLiteral("name"), QString()).trimmed();
    strictText(object, QStringLiteral("color"));
    // Checked after all the reads, so a badly typed "id" or "color" throws even when the name is
    // blank.
    if (name.isEmpty()) {
        return std::nullopt;
    }
    return ProfileCardDepartment{id, name};
}
