#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"

#include <QCoroTask>
#include <QMap>
#include <QString>

// The signed-in user's server-side settings ("/settings"). Never throws.
class SettingsRepository : public BaseAPIRepo {
public:
    static constexpr char logName[] = "SettingsRepository";

    using BaseAPIRepo::BaseAPIRepo;

    // The saved text values by key; rows the server marks "default" and rows without a text
    // key are skipped. A body that is JSON text is decoded first.
    QCoro::Task<Result<QMap<QString, QString>>> fetchSettings();
    QCoro::Task<Result<void>> updateSetting(QString key, QString value);

    // The text settings of a GET reply (the rules above); empty when it holds none.
    static QMap<QString, QString> textSettingsOf(const QJsonValue& body);
};
