/*
 * Keeps a view of the session's current company and carries out changes to it. Changes are written
 * to the session, which build watches, so they come back as new state instead of being set here.
 * switchCompanyAndReset wraps switchCompany and, on success, schedules the reset of the session
 * scope.
 */
#include "features/company/presentation/current_company_notifier.h"

#include "core/logging/dev_log.h"
#include "core/session/session_scope_controller.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/presentation/current_company_providers.h"

#include <QCoreApplication>
#include <QTimer>

// Two empty states are equal and an empty one differs from a filled one. After the first test both
// sides are filled or both empty, so other.company can be dereferenced below.
bool CurrentCompanyState::operator==(const CurrentCompanyState& other) const {
    if (company.has_value() != other.company.has_value()) {
        return false;
    }
    return !company || company->sameContent(*other.company);
}

CurrentCompanyNotifier::~CurrentCompanyNotifier() = default;

CurrentCompanyState CurrentCompanyNotifier::build(Ref& ref) {
    // The controller is only read, while the session is watched: a change of session rebuilds this
    // state.
    scopeController_ = ref.read(sessionScopeControllerProvider);
    return CurrentCompanyState{ref.watch(sessionProvider).state().currentCompany};
}

QCoro::Task<Result<SwitchCompanyResult>>
CurrentCompanyNotifier::switchCompanyAndReset(Company company) {
    if (state().company && state().company->id == company.id) {
        devLogAs<CurrentCompanyNotifier>(QStringLiteral("skipping switch — already on \"%1\"")
                                             .arg(company.name.value_or(QString())));
        co_return Success<SwitchCompanyResult>{SwitchCompanyResult{company}};
    }
    // A local copy, because the notifier may be gone after the wait and its member with it.
    std::shared_ptr<SessionScopeController> controller = scopeController_;
    QCoro::Task<Result<SwitchCompanyResult>> switching = switchCompany(company);
    const Result<SwitchCompanyResult> result = co_await switching;
    if (const Failure* failure = result.failure()) {
        devLogAs<CurrentCompanyNotifier>(QStringLiteral("switch failed, scope not reset: ") +
                                         failure->message);
        co_return result;
    }
    // Deferred so the caller finishes on the old container before it is replaced.
    QTimer::singleShot(0, QCoreApplication::instance(), [controller] {
        if (controller) {
            controller->reset();
        }
    });
    co_return result;
}

QCoro::Task<Result<SwitchCompanyResult>> CurrentCompanyNotifier::switchCompany(Company company) {
    // The notifier may go with its container while the request runs.
    // Read when needed: the notifier also serves edits and role updates, which need no API.
    std::shared_ptr<SwitchCompanyUseCase> useCase;
    // A use case that cannot be built turns into a Failure, so callers handle it like a failed
    // request.
    try {
        useCase = ref().read(switchCompanyUseCaseProvider);
    } catch (const std::exception& error) {
        devLogAs<CurrentCompanyNotifier>(QStringLiteral("switch unavailable: ") +
                                         QString::fromUtf8(error.what()));
        co_return Failure{QStringLiteral("unexpected_error"), std::current_exception()};
    }
    const LifetimeToken alive = guard();
    QCoro::Task<Result<SwitchCompanyResult>> call = useCase->call(company);
    const Result<SwitchCompanyResult> result = co_await call;
    // The result is still returned, only the session write is left out. The caller above then goes
    // on to schedule its reset.
    if (!alive) {
        co_return result;
    }
    if (const auto* success = result.success()) {
        // Stores the company from the response, not the one passed in.
        ref().read(sessionProvider).updateCurrentCompany(success->data.company);
    }
    co_return result;
}

QCoro::Task<void> CurrentCompanyNotifier::updateCurrentCompany(Company company) {
    ref().read(sessionProvider).updateCurrentCompany(company);
    co_return;
}

QCoro::Task<void> CurrentCompanyNotifier::updateCurrentCompanyRole(Role role) {
    const std::optional<Company> company = state().company;
    if (!company) {
        devLogAs<CurrentCompanyNotifier>(
            QStringLiteral("updateCurrentCompanyRole skipped — no current company"));
        co_return;
    }
    // Both fields are set together so that roleName keeps matching the role.
    const Company updated = company->copyWith({.role = role, .roleName = role.name});
    QCoro::Task<void> update = updateCurrentCompany(updated);
    co_await update;
}
