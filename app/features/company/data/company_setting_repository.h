#pragma once

#include "core/types/result.h"
#include "features/company/data/company_setting.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// The current company's settings. Every call completes with a Result and never throws.
class CompanySettingRepository {
public:
    virtual ~CompanySettingRepository() = default;

    virtual QCoro::Task<Result<QList<CompanySetting>>> getSettings() = 0;
    virtual QCoro::Task<Result<CompanySetting>> updateSetting(QString key, QString value) = 0;
};
