/*
 * Converts the backend's status text into the domain enum and the save request into an ordered
 * JSON object.
 */
#include "features/api_integration/domain/entities/wazo_config.h"

WazoConfigStatus WazoConfigStatusApi::fromApi(const std::optional<QString>& text) {
    // The optional is tested before it is read; the comparison is case-sensitive, so "Active"
    // gives disabled.
    return text && *text == QLatin1String("active") ? WazoConfigStatus::active
                                                    : WazoConfigStatus::disabled;
}

OrderedJsonObject WazoConfigRequest::toJson() const {
    OrderedJsonObject json;
    json.insert(QStringLiteral("host"), host.trimmed());
    json.insert(QStringLiteral("admin_username"), adminUsername.trimmed());
    json.insert(QStringLiteral("admin_password"), adminPassword);
    json.insert(QStringLiteral("tenant_uuid"), tenantUuid.trimmed());
    json.insert(QStringLiteral("dial_prefix"), dialPrefix.trimmed());
    return json;
}
