#pragma once

#include "features/auth/domain/user.h"
#include "features/company/domain/company.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The reply of sign-in and registration (and the parsed reply of a one-time-code request).
struct LoginResponse {
    std::optional<QString> token;
    std::optional<User> user;
    std::optional<bool> hasCompany;
    std::optional<bool> hasInvitation;
    std::optional<bool> hasExternalConversation;
    std::optional<QList<Company>> companies;
    std::optional<Company> currentCompany;
    std::optional<bool> isTolvikConnected;

    // Throws JsonShapeError when a present value has the wrong JSON type.
    static LoginResponse fromJson(const QJsonObject& json);
    // For log lines only: the token is written as "***".
    QJsonObject toJson() const;
};
