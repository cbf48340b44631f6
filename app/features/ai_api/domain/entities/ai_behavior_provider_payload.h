#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The setting of one provider inside a behaviour, as sent to the server.
struct AiBehaviorProviderPayload {
    QString provider;
    QString model;
    std::optional<qint64> quota;
    bool enabled = true;

    // `provider`, `model`, `quota`, `enabled`.
    QJsonObject toJson() const;

    // The enabled flags are compared separately by the behaviour form.
    bool operator==(const AiBehaviorProviderPayload& other) const {
        return provider == other.provider && model == other.model && quota == other.quota;
    }
};
