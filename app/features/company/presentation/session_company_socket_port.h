#pragma once

#include "core/socket/families/company_socket_port.h"

class ProviderContainer;

// The company socket events applied to the session and the current company of one
// provider container.
class SessionCompanySocketPort final : public CompanySocketPort {
public:
    explicit SessionCompanySocketPort(ProviderContainer& container);

    void onNewCompanyReceived(const CompanyFrame& company) override;
    void invalidateCompanyList() override;
    QCoro::Task<void> updateCurrentCompanyRole(Role role) override;

private:
    ProviderContainer& container_;
};
