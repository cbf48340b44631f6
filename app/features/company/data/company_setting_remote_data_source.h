#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/company/data/company_setting.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// The current company's key/value settings. Every call completes with a Result and never
// throws.
class CompanySettingRemoteDataSource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "CompanySettingRemoteDataSource";
    static constexpr char unexpectedErrorKey[] = "unexpected_error";

    using BaseAPIRepo::BaseAPIRepo;

    QCoro::Task<Result<QList<CompanySetting>>> getSettings();
    // Success carries the setting as the server stored it.
    QCoro::Task<Result<CompanySetting>> updateSetting(QString key, QString value);
};
