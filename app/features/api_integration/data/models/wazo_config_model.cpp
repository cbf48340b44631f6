/*
 * Reads the PBX connection from its JSON object and reduces it to the entity that the rest of the
 * app gets.
 */
#include "features/api_integration/data/models/wazo_config_model.h"

#include "core/types/json_fields.h"

WazoConfigModel WazoConfigModel::fromJson(const QJsonObject& json) {
    using namespace json_fields;
    WazoConfigModel model;
    model.id = strictText(json, QStringLiteral("id"), QString());
    model.host = strictText(json, QStringLiteral("host"), QString());
    model.adminUsername = strictText(json, QStringLiteral("admin_username"), QString());
    // Tells only whether a password is stored; the password itself is not read from the reply.
    model.hasAdminPassword = strictBool(json, QStringLiteral("has_admin_password")).value_or(false);
    model.tenantUuid = strictText(json, QStringLiteral("tenant_uuid"), QString());
    // Some PBX set-ups store the prefix as a number.
    model.dialPrefix = textOf(json.value(QStringLiteral("dial_prefix")));
    model.status = strictText(json, QStringLiteral("status"));
    model.webhookSubscribed =
        strictBool(json, QStringLiteral("webhook_subscribed")).value_or(false);
    model.lastError = strictText(json, QStringLiteral("last_error"));
    return model;
}

// Passes on four of the values; the API's status text is turned into the app's status by
// WazoConfigStatusApi::fromApi.
WazoConfig WazoConfigModel::toEntity() const {
    return WazoConfig{id, host, WazoConfigStatusApi::fromApi(status), lastError};
}
