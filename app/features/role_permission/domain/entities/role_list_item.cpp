/*
 * Converts a row of the role list between JSON, text and its in-memory form, and compares two
 * rows. It reads more strictly than RoleDetail: id, name, slug, company and the first two dates
 * must be there, while permissions, system type and deletion date may be missing. The permission
 * list is read, printed and compared by the role_records helpers shared with RoleDetail.
 */
#include "features/role_permission/domain/entities/role_list_item.h"

#include "core/types/json_fields.h"
#include "features/role_permission/domain/entities/role_detail.h"

#include <QJsonArray>

namespace {

// A missing or non-text value already fails in requiredText; the check below catches text that is
// there but does not parse as an ISO date.
QDateTime requiredRoleDate(const QJsonObject& json, const char* key) {
    const std::optional<QDateTime> date =
        json_fields::parseIsoDateTime(json_fields::requiredText(json, QLatin1String(key)));
    if (!date) {
        throw JsonShapeError(
            QStringLiteral("\"%1\" is not a date").arg(QLatin1String(key)).toStdString());
    }
    return *date;
}

// Takes an optional so that one function serves all three dates. createdAt and updatedAt convert
// to a filled optional, so "null" can appear only for deletedAt.
QString roleDateText(const std::optional<QDateTime>& date) {
    return date ? json_fields::formatIsoDateTime(*date) : QStringLiteral("null");
}

} // namespace

RoleListItem RoleListItem::fromJson(const QJsonObject& json) {
    RoleListItem item;
    // The keys are read in this order and the first bad one throws, so the error names that key
    // and no half-filled item is returned.
    item.id = json_fields::requiredText(json, QLatin1String("id"));
    item.name = json_fields::requiredText(json, QLatin1String("name"));
    item.slug = json_fields::requiredText(json, QLatin1String("slug"));
    item.companyId = json_fields::requiredText(json, QLatin1String("company_id"));
    item.permissions = role_records::textList(json, QStringLiteral("permissions"));
    item.systemType = json_fields::strictText(json, QStringLiteral("system_type"));
    item.createdAt = requiredRoleDate(json, "created_at");
    item.updatedAt = requiredRoleDate(json, "updated_at");
    // An absent or null deleted_at leaves deletedAt empty. Once a value is there it must be a
    // valid date, as for the other two.
    if (!json_fields::isMissing(json.value(QStringLiteral("deleted_at")))) {
        item.deletedAt = requiredRoleDate(json, "deleted_at");
    }
    return item;
}

OrderedJsonObject RoleListItem::toJson() const {
    OrderedJsonObject json;
    // deleted_at is written even when there is no date, as an explicit null, which fromJson reads
    // back as no date.
    json.insert(QStringLiteral("id"), id)
        .insert(QStringLiteral("name"), name)
        .insert(QStringLiteral("slug"), slug)
        .insert(QStringLiteral("company_id"), companyId)
        .insert(QStringLiteral("permissions"), QJsonArray::fromStringList(permissions))
        .insert(QStringLiteral("system_type"), json_fields::orNull(systemType))
        .insert(QStringLiteral("created_at"), json_fields::formatIsoDateTime(createdAt))
        .insert(QStringLiteral("updated_at"), json_fields::formatIsoDateTime(updatedAt))
        .insert(QStringLiteral("deleted_at"),
                deletedAt ? QJsonValue(json_fields::formatIsoDateTime(*deletedAt))
                          : QJsonValue(QJsonValue::Null));
    return json;
}

QString RoleListItem::toString() const {
    return QStringLiteral("RoleListItem(id: %1, name: %2, slug: %3, companyId: %4, permissions: "
                          "%5, systemType: %6, createdAt: %7, updatedAt: %8, deletedAt: %9)")
        .arg(id, name, slug, companyId, role_records::listText(permissions),
             systemType.value_or(QStringLiteral("null")), roleDateText(createdAt),
             roleDateText(updatedAt), roleDateText(deletedAt));
}

bool RoleListItem::operator==(const RoleListItem& other) const {
    // Rows that differ only in a date count as equal, so this comparison cannot tell whether a
    // role has been deleted or updated in between.
    return id == other.id && name == other.name && slug == other.slug &&
           companyId == other.companyId &&
           role_records::samePermissions(permissions, other.permissions) &&
           systemType == other.systemType;
}
