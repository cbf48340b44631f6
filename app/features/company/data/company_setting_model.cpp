#include "features/company/data/company_setting_model.h"

#include "core/types/json_fields.h"

CompanySettingModel CompanySettingModel::fromJson(const QJsonObject& json) {
    return {json_fields::strictText(json, QStringLiteral("key"), QString()),
            json_fields::strictText(json, QStringLiteral("value"), QString())};
}

QJsonObject CompanySettingModel::toJson() const {
    return {{QStringLiteral("key"), key}, {QStringLiteral("value"), value}};
}
