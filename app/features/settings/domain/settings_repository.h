#pragma once

#include "core/types/result.h"
#include "features/settings/domain/entities/app_settings.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

// The signed-in user's server-side settings. Never throws.
class SettingsRepository {
public:
    virtual ~SettingsRepository() = default;

    virtual QCoro::Task<Result<AppSettings>> fetchSettings() = 0;
    virtual QCoro::Task<Result<void>> updateSetting(QString key, QString value) = 0;
    // A list-valued setting (e.g. "auto_download"); an empty list is sent as [].
    virtual QCoro::Task<Result<void>> updateListSetting(QString key, QStringList values) = 0;
};
