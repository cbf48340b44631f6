#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/settings/domain/settings_repository.h"

#include <QCoroTask>
#include <QMap>
#include <QString>

// "/settings" over the shared HTTP service.
class SettingsRepositoryImpl final : public SettingsRepository, public BaseAPIRepo {
public:
    static constexpr char logName[] = "SettingsRepository";

    using BaseAPIRepo::BaseAPIRepo;

    // Rows the server marks "default" and rows without a text key are skipped; a body that
    // is JSON text is decoded first.
    QCoro::Task<Result<ServerSettings>> fetchSettings() override;
    QCoro::Task<Result<void>> updateSetting(QString key, QString value) override;
    QCoro::Task<Result<void>> updateListSetting(QString key, QStringList values) override;

    // The text settings of a GET reply (the rules above); empty when it holds none.
    static QMap<QString, QString> textSettingsOf(const QJsonValue& body);
    // The list settings of a GET reply whose every element is a text; other lists are
    // skipped.
    static QMap<QString, QStringList> listSettingsOf(const QJsonValue& body);
};
