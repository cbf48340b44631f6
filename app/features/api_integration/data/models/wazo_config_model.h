#pragma once

#include "features/api_integration/domain/entities/wazo_config.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The connection object of the "/wazo-config" replies. A present key of the wrong type
// throws JsonShapeError.
struct WazoConfigModel {
    QString id;
    QString host;
    QString adminUsername;
    bool hasAdminPassword = false;
    QString tenantUuid;
    QString dialPrefix;
    std::optional<QString> status;
    bool webhookSubscribed = false;
    std::optional<QString> lastError;

    static WazoConfigModel fromJson(const QJsonObject& json);
    WazoConfig toEntity() const;
};
