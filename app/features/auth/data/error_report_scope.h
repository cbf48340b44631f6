#pragma once

#include "framework/state/provider.h"

#include <QJsonObject>
#include <QString>

#include <memory>

// The error-report service's user scope, as the session keeps it in step with the
// signed-in user. The default forwards to ErrorReportService.
class ErrorReportScope {
public:
    virtual ~ErrorReportScope() = default;
    virtual void setUser(const QString& email, const QString& id, const QString& userName) = 0;
    virtual void setRoleTag(const QString& role) = 0;
    virtual void setUserInfoTag(const QJsonObject& info) = 0;
    virtual void clearUser() = 0;
    virtual void removeRoleTag() = 0;
    virtual void removeUserInfoTag() = 0;
};

extern const Provider<std::shared_ptr<ErrorReportScope>> errorReportScopeProvider;
