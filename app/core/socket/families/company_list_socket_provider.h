#pragma once

#include "core/socket/families/socket_family.h"

#include <QJsonValue>

class ProviderContainer;

// The handlers of the company-list family: companies added to the user.
class CompanyListSocketHandlers {
public:
    explicit CompanyListSocketHandlers(ProviderContainer& container);

    void onNewCompany(const QJsonValue& payload);
    // Nothing to do: the reply is received and dropped.
    void onHasCurrentCompanyCheckResult(const QJsonValue& payload);

private:
    ProviderContainer& container_;
    FamilyLog log_;
};

// Activated by the main layout; keyed by the signed-in user's id. It also holds a reconnect
// listener that does nothing.
extern const UserChannelSocketFamily companyListSocketProvider;
