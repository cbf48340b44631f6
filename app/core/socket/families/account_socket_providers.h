#pragma once

#include "core/socket/families/socket_family.h"

#include <QCoroTask>
#include <QJsonValue>

#include <memory>

class ProviderContainer;

// The handlers of the profile, role-permission and Google Calendar families: each event
// makes its state be read again; the payloads are not read.
class AccountSocketHandlers : public std::enable_shared_from_this<AccountSocketHandlers> {
public:
    explicit AccountSocketHandlers(ProviderContainer& container);

    void onUserProfileUpdated(const QJsonValue& payload);
    void onGoogleCalendarConnected(const QJsonValue& payload);
    // Refetches the role and patches the current company's role with it; runs on after
    // the handler returns (see patchCompanyRole).
    void onRolePermissionUpdated(const QJsonValue& payload);
    QCoro::Task<void> patchCompanyRole();

private:
    ProviderContainer& container_;
};

// Activated by the main layout; keyed by the signed-in user's id.
extern const UserChannelSocketFamily userProfileSocketProvider;
extern const UserChannelSocketFamily rolePermissionSocketProvider;
extern const UserChannelSocketFamily googleCalendarSocketProvider;
