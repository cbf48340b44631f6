#include "features/company/data/company_setting_repository_impl.h"

#include "features/company/data/company_setting_remote_data_source.h"

CompanySettingRepositoryImpl::CompanySettingRepositoryImpl(
    std::shared_ptr<CompanySettingRemoteDataSource> remote)
    : remote_(std::move(remote)) {
}

QCoro::Task<Result<QList<CompanySetting>>> CompanySettingRepositoryImpl::getSettings() {
    const auto remote = remote_;
    auto task = remote->getSettings();
    co_return co_await task;
}

QCoro::Task<Result<CompanySetting>> CompanySettingRepositoryImpl::updateSetting(QString key,
                                                                                QString value) {
    const auto remote = remote_;
    auto task = remote->updateSetting(std::move(key), std::move(value));
    co_return co_await task;
}
