#pragma once

#include "features/company/data/company_setting.h"

#include <QJsonObject>
#include <QString>

// The JSON form of a CompanySetting.
struct CompanySettingModel {
    QString key;
    QString value;

    // `key` and `value` must be text when present; missing gives the empty text. Throws
    // JsonShapeError otherwise.
    static CompanySettingModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    CompanySetting toEntity() const { return {key, value}; }
};
