#pragma once

#include "core/types/result.h"

#include <QCoroTask>
#include <QMap>
#include <QString>

// The signed-in user's server-side settings. Never throws.
class SettingsRepository {
public:
    virtual ~SettingsRepository() = default;

    // The saved text values by key.
    virtual QCoro::Task<Result<QMap<QString, QString>>> fetchSettings() = 0;
    virtual QCoro::Task<Result<void>> updateSetting(QString key, QString value) = 0;
};
