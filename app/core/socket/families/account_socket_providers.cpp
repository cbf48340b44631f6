#include "core/socket/families/account_socket_providers.h"

#include "core/socket/families/account_socket_ports.h"
#include "core/socket/families/company_socket_port.h"
#include "framework/state/provider_container.h"

namespace {

const FamilyLog& profileLog() {
    static const FamilyLog log = FamilyLog::tagged(QStringLiteral("UserProfileSocket"));
    return log;
}
const FamilyLog& roleLog() {
    static const FamilyLog log = FamilyLog::tagged(QStringLiteral("RolePermSocket"));
    return log;
}
const FamilyLog& calendarLog() {
    static const FamilyLog log = FamilyLog::tagged(QStringLiteral("GoogleCalendarSocket"));
    return log;
}

UserChannelSocketFamily::Factory
accountFamily(const FamilyLog& log, const char* event,
              void (AccountSocketHandlers::*handler)(const QJsonValue&)) {
    const QString name = QString::fromLatin1(event);
    return userChannelFamily(log, [name, handler](ProviderContainer& container) {
        auto handlers = std::make_shared<AccountSocketHandlers>(container);
        ReverbHandlerMap map{{name, familyHandler(handlers, handler)}};
        return SocketFamilyBinding{{}, std::move(map), {}};
    });
}

} // namespace

AccountSocketHandlers::AccountSocketHandlers(ProviderContainer& container) : container_(container) {
}

void AccountSocketHandlers::onUserProfileUpdated(const QJsonValue&) {
    profileLog()(QStringLiteral("UserProfileUpdated received — invalidating fetchProfileProvider"));
    container_.read(profileSocketPortProvider)->invalidateProfile();
}

void AccountSocketHandlers::onGoogleCalendarConnected(const QJsonValue&) {
    calendarLog()(
        QStringLiteral("GoogleCalendarConnected received — invalidating googleCalendarProvider"));
    container_.read(googleCalendarSocketPortProvider)->invalidateConnection();
}

void AccountSocketHandlers::onRolePermissionUpdated(const QJsonValue&) {
    // Runs to its end on its own; it holds what it uses.
    patchCompanyRole();
}

QCoro::Task<void> AccountSocketHandlers::patchCompanyRole() {
    const auto self = shared_from_this();
    const FamilyLog& log = roleLog();
    log(QStringLiteral("RolePermissionUpdated received — invalidating currentRoleProvider"));
    try {
        const std::shared_ptr<RoleSocketPort> roles = container_.read(roleSocketPortProvider);
        const std::shared_ptr<CompanySocketPort> companies =
            container_.read(companySocketPortProvider);
        QCoro::Task<std::optional<RoleDetail>> refetch = roles->refetchCurrentRole();
        const std::optional<RoleDetail> detail = co_await refetch;
        if (!detail) {
            log(QStringLiteral("refetch returned null — keeping previous company.role"));
            co_return;
        }
        const Role role{detail->id, detail->name, detail->slug, detail->systemType,
                        detail->permissions};
        QCoro::Task<void> update = companies->updateCurrentCompanyRole(role);
        co_await update;
        log(QStringLiteral("company.role patched to slug=\"%1\" systemType=\"%2\"")
                .arg(role.slug.value_or(QString()), role.systemType.value_or(QString())));
    } catch (const std::exception&) {
        log(QStringLiteral("failed to patch company.role after refetch"));
    }
}

const UserChannelSocketFamily userProfileSocketProvider(
    accountFamily(profileLog(), "UserProfileUpdated", &AccountSocketHandlers::onUserProfileUpdated),
    {.name = "userProfileSocket"});
const UserChannelSocketFamily
    rolePermissionSocketProvider(accountFamily(roleLog(), "RolePermissionUpdated",
                                               &AccountSocketHandlers::onRolePermissionUpdated),
                                 {.name = "rolePermissionSocket"});
const UserChannelSocketFamily
    googleCalendarSocketProvider(accountFamily(calendarLog(), "GoogleCalendarConnected",
                                               &AccountSocketHandlers::onGoogleCalendarConnected),
                                 {.name = "googleCalendarSocket"});
