#pragma once

#include "core/types/result.h"
#include "features/company/domain/company.h"
#include "features/company/domain/switch_company_use_case.h"

#include "framework/state/notifier.h"

#include <QCoroTask>

#include <memory>
#include <optional>

class SessionScopeController;

// The notifier's state. Unlike Company itself (equal by id) two states differ whenever any
// field differs, so an edit or a role change of the same company reaches the watchers.
struct CurrentCompanyState {
    std::optional<Company> company;

    bool operator==(const CurrentCompanyState& other) const;
};

// The current company's operations: switching, editing, a changed role. The session holds
// (and stores) the current company; this state reads it and every change is written there.
class CurrentCompanyNotifier : public Notifier<CurrentCompanyState> {
public:
    static constexpr char logName[] = "CurrentCompanyNotifier";
    CurrentCompanyNotifier() = default;
    ~CurrentCompanyNotifier() override;

    const std::optional<Company>& company() const { return state().company; }

    // Tells the server, stores the company, then resets the session scope after the next
    // frame so every company-scoped provider is rebuilt. The current company succeeds at
    // once without a request or a reset.
    QCoro::Task<Result<SwitchCompanyResult>> switchCompanyAndReset(Company company);
    // The switch without the reset; on success the state becomes the company.
    QCoro::Task<Result<SwitchCompanyResult>> switchCompany(Company company);
    // Makes it the session's current company, which stores it.
    QCoro::Task<void> updateCurrentCompany(Company company);
    // The current company with the role and its name.
    QCoro::Task<void> updateCurrentCompanyRole(Role role);

protected:
    CurrentCompanyState build(Ref& ref) override;

private:
    std::shared_ptr<SessionScopeController> scopeController_;
};
