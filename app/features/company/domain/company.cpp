#include "features/company/domain/company.h"

#include "core/types/json_fields.h"
#include "utils/common/apply_change.h"

using json_fields::looseText;
using json_fields::orNull;

namespace {

// true, 1 and the text "true" only.
bool readFlag(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (value.isBool()) {
        return value.toBool();
    }
    if (value.isDouble()) {
        return value.toDouble() == 1.0;
    }
    return !json_fields::isMissing(value) && json_fields::textOf(value) == QStringLiteral("true");
}

std::optional<int> readCount(const QJsonObject& json, const QString& key) {
    const std::optional<QString> text = looseText(json, key);
    if (!text) {
        return std::nullopt;
    }
    bool ok = false;
    const int count = text->toInt(&ok, 10);
    return ok ? std::optional<int>(count) : std::nullopt;
}

QJsonValue dateOrNull(const std::optional<QDateTime>& value) {
    return value ? QJsonValue(json_fields::formatIsoDateTime(*value))
                 : QJsonValue(QJsonValue::Null);
}

QString show(const std::optional<QString>& value) {
    return value ? *value : QStringLiteral("null");
}

} // namespace

Company Company::fromJson(const QJsonObject& json) {
    Company company;
    company.id = looseText(json, QStringLiteral("id"));
    company.name = looseText(json, QStringLiteral("name"));
    company.profile = looseText(json, QStringLiteral("profile"));
    if (const std::optional<QJsonObject> role =
            json_fields::strictObject(json, QStringLiteral("role"))) {
        company.role = Role::fromJson(*role);
    }
    company.email = looseText(json, QStringLiteral("email"));
    company.phone = looseText(json, QStringLiteral("phone"));
    company.address = looseText(json, QStringLiteral("address"));
    company.description = looseText(json, QStringLiteral("description"));
    company.ownerName = looseText(json, QStringLiteral("owner_name"));
    company.ownerEmail = looseText(json, QStringLiteral("owner_email"));
    company.memberCount = readCount(json, QStringLiteral("member_count"));
    company.llmConfigMode = looseText(json, QStringLiteral("llm_config_mode"));
    company.roleName = looseText(json, QStringLiteral("role_name"));
    company.canCancelRegistration = readFlag(json, QStringLiteral("can_cancel_registration"));
    company.isVendorCompany = readFlag(json, QStringLiteral("is_vendor_company"));
    company.isWazoConfigured = readFlag(json, QStringLiteral("is_wazo_configured"));
    company.createdAt = json_fields::lenientTime(json.value(QStringLiteral("created_at")));
    company.updatedAt = json_fields::lenientTime(json.value(QStringLiteral("updated_at")));
    return company;
}

QJsonObject Company::toJson() const {
    return {
        {QStringLiteral("id"), orNull(id)},
        {QStringLiteral("name"), orNull(name)},
        {QStringLiteral("profile"), orNull(profile)},
        {QStringLiteral("role"), role ? QJsonValue(role->toJson()) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("email"), orNull(email)},
        {QStringLiteral("phone"), orNull(phone)},
        {QStringLiteral("address"), orNull(address)},
        {QStringLiteral("description"), orNull(description)},
        {QStringLiteral("owner_name"), orNull(ownerName)},
        {QStringLiteral("owner_email"), orNull(ownerEmail)},
        {QStringLiteral("member_count"),
         memberCount ? QJsonValue(*memberCount) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("llm_config_mode"), orNull(llmConfigMode)},
        {QStringLiteral("role_name"), orNull(roleName)},
        {QStringLiteral("can_cancel_registration"), canCancelRegistration},
        {QStringLiteral("is_vendor_company"), isVendorCompany},
        {QStringLiteral("is_wazo_configured"), isWazoConfigured},
        {QStringLiteral("created_at"), dateOrNull(createdAt)},
        {QStringLiteral("updated_at"), dateOrNull(updatedAt)},
    };
}

Company Company::copyWith(const Changes& changes) const {
    Company copy = *this;
    applyChange(copy.name, changes.name);
    applyChange(copy.profile, changes.profile);
    applyChange(copy.role, changes.role);
    applyChange(copy.roleName, changes.roleName);
    applyChange(copy.llmConfigMode, changes.llmConfigMode);
    return copy;
}

QString Company::toString() const {
    const auto date = [](const std::optional<QDateTime>& value) {
        return value ? json_fields::formatIsoDateTime(*value) : QStringLiteral("null");
    };
    return QStringLiteral("Company(id: %1, name: %2, email: %3, phone: %4, address: %5, "
                          "description: %6, ownerName: %7, ownerEmail: %8, memberCount: %9, "
                          "llmConfigMode: %10, roleName: %11, createdAt: %12, updatedAt: %13)")
        .arg(show(id), show(name), show(email), show(phone), show(address), show(description),
             show(ownerName), show(ownerEmail),
             memberCount ? QString::number(*memberCount) : QStringLiteral("null"))
        .arg(show(llmConfigMode), show(roleName), date(createdAt), date(updatedAt));
}

bool Company::sameContent(const Company& other) const {
    const bool sameRole =
        role.has_value() == other.role.has_value() && (!role || role->sameContent(*other.role));
    return sameRole && id == other.id && name == other.name && profile == other.profile &&
           email == other.email && phone == other.phone && address == other.address &&
           description == other.description && ownerName == other.ownerName &&
           ownerEmail == other.ownerEmail && memberCount == other.memberCount &&
           llmConfigMode == other.llmConfigMode && roleName == other.roleName &&
           canCancelRegistration == other.canCancelRegistration &&
           isVendorCompany == other.isVendorCompany && isWazoConfigured == other.isWazoConfigured &&
           createdAt == other.createdAt && updatedAt == other.updatedAt;
}
