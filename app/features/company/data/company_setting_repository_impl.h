#pragma once

#include "features/company/data/company_setting_repository.h"

#include <memory>

class CompanySettingRemoteDataSource;

// Forwards every call unchanged to the remote data source.
class CompanySettingRepositoryImpl final : public CompanySettingRepository {
public:
    explicit CompanySettingRepositoryImpl(std::shared_ptr<CompanySettingRemoteDataSource> remote);

    QCoro::Task<Result<QList<CompanySetting>>> getSettings() override;
    QCoro::Task<Result<CompanySetting>> updateSetting(QString key, QString value) override;

private:
    std::shared_ptr<CompanySettingRemoteDataSource> remote_;
};
