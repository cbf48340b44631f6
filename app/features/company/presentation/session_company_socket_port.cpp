/*
 * Hands company socket events on to the container's providers: a new company to the session, a
 * role change to the current company's notifier, and a list change as an invalidation of the
 * company list.
 */
#include "features/company/presentation/session_company_socket_port.h"

#include "features/auth/presentation/session_providers.h"
#include "features/company/presentation/current_company_providers.h"

#include "framework/state/provider_container.h"

SessionCompanySocketPort::SessionCompanySocketPort(ProviderContainer& container)
    : container_(container) {
}

void SessionCompanySocketPort::onNewCompanyReceived(const CompanyFrame& company) {
    // Throws on a malformed company; the family logs it.
    const Company parsed = Company::fromJson(company.data);
    // Reached after a successful parse, so a malformed frame leaves the session as it was.
    container_.read(sessionProvider).onNewCompanyReceived(parsed);
}

void SessionCompanySocketPort::invalidateCompanyList() {
    container_.invalidate(companyListProvider);
}

QCoro::Task<void> SessionCompanySocketPort::updateCurrentCompanyRole(Role role) {
    QCoro::Task<void> update =
        container_.read(currentCompanyNotifierProvider).updateCurrentCompanyRole(role);
    co_await update;
}

// The port keeps a reference to the container that built it and must not outlive it.
const Provider<std::shared_ptr<CompanySocketPort>> companySocketPortProvider(
    [](Ref& ref) -> std::shared_ptr<CompanySocketPort> {
        return std::make_shared<SessionCompanySocketPort>(ref.container());
    },
    {.name = "companySocketPort"});
