#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/settings/domain/settings_repository.h"

#include <QCoroTask>
#include <QString>

// "/settings" over the shared HTTP service.
class SettingsRepositoryImpl final : public SettingsRepository, public BaseAPIRepo {
public:
    static constexpr char logName[] = "SettingsRepository";

    using BaseAPIRepo::BaseAPIRepo;

    // The reply read by AppSettingsModel; a refusing status or a transport fault fails.
    QCoro::Task<Result<AppSettings>> fetchSettings() override;
    QCoro::Task<Result<void>> updateSetting(QString key, QString value) override;
    QCoro::Task<Result<void>> updateListSetting(QString key, QStringList values) override;
};
