/*
 * Implements the error-report user scope by passing each call straight to the static
 * ErrorReportService, and offers it through a provider as the abstract interface. The adapter
 * holds no state, so whatever user or tags are set live in the service.
 */
#include "features/auth/data/error_report_scope.h"

#include "core/services/error_report_service.h"

namespace {

class ServiceErrorReportScope final : public ErrorReportScope {
public:
    void setUser(const QString& email, const QString& id, const QString& userName) override {
        ErrorReportService::setUser(email, id, userName);
    }
    // The service call takes only the value, and its removal takes no argument, so setting and
    // removing the role need no shared key here.
    void setRoleTag(const QString& role) override { ErrorReportService::setTag(role); }
    void setUserInfoTag(const QJsonObject& info) override {
        ErrorReportService::setStructuredTag(info);
    }
    void clearUser() override { ErrorReportService::clearUser(); }
    void removeRoleTag() override { ErrorReportService::removeTag(); }
    void removeUserInfoTag() override { ErrorReportService::removeStructuredTag(); }
};

} // namespace

const Provider<std::shared_ptr<ErrorReportScope>> errorReportScopeProvider(
    [](Ref&) -> std::shared_ptr<ErrorReportScope> {
        return std::make_shared<ServiceErrorReportScope>();
    },
    {.name = "errorReportScope"});
