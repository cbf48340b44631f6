#pragma once

#include "features/auth/data/error_report_scope.h"

// An error-report scope that keeps nothing: for sessions under test, where the
// report user and tags do not matter.
class SilentReportScope final : public ErrorReportScope {
public:
    void setUser(const QString&, const QString&, const QString&) override {}
    void setRoleTag(const QString&) override {}
    void setUserInfoTag(const QJsonObject&) override {}
    void clearUser() override {}
    void removeRoleTag() override {}
    void removeUserInfoTag() override {}
};
