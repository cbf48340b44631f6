/*
 * Renames a company and publishes the progress as state. updateCompany admits one run at a time
 * and turns exceptions into an error message, while run validates the name, sends it and brings
 * the current company up to date. After each wait in run, the lifetime token is checked before
 * state or providers are used.
 */
#include "features/company/presentation/company_list/company_update_controller.h"

#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "features/company/data/company_repository.h"
#include "features/company/domain/company.h"
#include "features/company/presentation/company_providers.h"
#include "features/company/presentation/current_company_providers.h"

#include "framework/state/ref.h"

namespace {
const QString kCompanyUpdateControllerLogName = QStringLiteral("CompanyUpdateController");
}

const NotifierProvider<CompanyUpdateController> companyUpdateProvider({.name = "companyUpdate"});

CompanyUpdateController::CompanyUpdateController() = default;

CompanyUpdateController::~CompanyUpdateController() = default;

CompanyUpdateState CompanyUpdateController::build(Ref&) {
    return {};
}

QCoro::Task<bool> CompanyUpdateController::updateCompany(QString companyId, QString name) {
    // One update at a time; the running one tells its own outcome.
    if (state().isUpdating) {
        co_return false;
    }
    // Taken before the wait, so the catch block can tell whether there is still a state to write
    // to.
    const LifetimeToken alive = guard();
    try {
        auto task = run(std::move(companyId), std::move(name));
        const bool updated = co_await std::move(task);
        co_return updated;
    } catch (...) {
        const QString message = ExceptionHandler::handleException(std::current_exception());
        devLog(QStringLiteral("error updating company: ") + message,
               kCompanyUpdateControllerLogName);
        if (alive) {
            setState(state().copyWith(false, message));
        }
        co_return false;
    }
}

QCoro::Task<bool> CompanyUpdateController::run(QString companyId, QString name) {
    const LifetimeToken alive = guard();
    // Nothing suspends between the isUpdating check and this line, so a second call finds the flag
    // set.
    setState(state().copyWith(true, std::nullopt, false));
    const QString trimmed = name.trimmed();
    // A name of spaces alone ends here, without a request.
    if (trimmed.isEmpty()) {
        setState(state().copyWith(false, QString::fromLatin1(kEmptyNameMessage)));
        co_return false;
    }
    const std::shared_ptr<CompanyRepository> repository = ref().read(companyRepositoryProvider);
    auto task = repository->updateCompany(companyId, CompanyUpdate{.name = trimmed});
    const Result<Company> result = co_await std::move(task);
    if (!alive) {
        // The server may have accepted the name already; false only means that no outcome is
        // published.
        co_return false;
    }
    if (const Failure* failure = result.failure()) {
        setState(state().copyWith(false, failure->message));
        co_return false;
    }
    const Company updated = result.success()->data;
    devLog(QStringLiteral("result updating company: ") + updated.toString(),
           kCompanyUpdateControllerLogName);

    // Read after the request, so a company switch made meanwhile is respected.
    const std::optional<Company> current = ref().read(currentCompanyProvider);
    if (current && current->id == companyId) {
        auto& currentNotifier = ref().read(currentCompanyNotifierProvider);
        Company renamed = *current;
        // The other fields keep their current values. The server's name is preferred, with the
        // sent one as fallback.
        renamed.name = updated.name.value_or(trimmed);
        auto apply = currentNotifier.updateCurrentCompany(renamed);
        co_await std::move(apply);
        if (!alive) {
            co_return false;
        }
    }
    // Success is published only after the current company has been updated too.
    setState(state().copyWith(false, std::nullopt, true));
    co_return true;
}
