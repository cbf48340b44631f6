/*
 * Wires up the company providers and the recovery of a stale company list. The recovery listens to
 * the stale generation and to connectivity, and in both cases refetches by invalidating
 * companyListProvider. Its listeners and timer share one CompanyListRecovery, which counts the
 * timed attempts and holds the waiting timer.
 */
#include "features/company/presentation/current_company_providers.h"

#include "base_repositories/api/transient_fault.h"
#include "core/logging/dev_log.h"
#include "core/network/connectivity_providers.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/domain/switch_company_use_case.h"
#include "features/company/presentation/company_providers.h"
#include "utils/shared_pref_utils.h"

#include "framework/async/time_source.h"

namespace {

// Limits timed retries until the count is reset; the return of the connection still triggers a
// refetch after that.
constexpr int kMaxTimedRetries = 4;

// What the recovery keeps between changes of the stale generation.
struct CompanyListRecovery {
    int attempts = 0;
    std::optional<TimeSource::TimerId> pending;

    // Clears the id as well, so a second call does nothing.
    void cancelPending(TimeSource& time) {
        if (pending) {
            time.cancel(*pending);
            pending.reset();
        }
    }
};

} // namespace

const NotifierProvider<CurrentCompanyNotifier>
    currentCompanyNotifierProvider({.name = "currentCompanyNotifier"});

const Provider<std::optional<Company>> currentCompanyProvider(
    [](Ref& ref) { return ref.watch(sessionProvider).state().currentCompany; },
    {.name = "currentCompany"});

// Watches the session itself: a role change keeps the company's id, so it would not reach
// a watcher of currentCompanyProvider.
const Provider<bool> isCurrentCompanyOwnerProvider(
    [](Ref& ref) {
        const std::optional<Company>& company = ref.watch(sessionProvider).state().currentCompany;
        // No company or no role gives false.
        return company && company->role && company->role->isOwner();
    },
    {.name = "isCurrentCompanyOwner"});

const Provider<std::shared_ptr<SwitchCompanyUseCase>> switchCompanyUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<SwitchCompanyUseCase>(ref.watch(companyRepositoryProvider));
    },
    {.name = "switchCompanyUseCase"});

const AsyncNotifierProvider<CompanyListNotifier> companyListProvider({.name = "companyList",
                                                                      .autoDispose = true});

const NotifierProvider<CompanyListStaleGenNotifier>
    companyListStaleGenProvider({.name = "companyListStaleGen"});

// The value carries nothing; the provider exists for the listeners it sets up.
const Provider<std::monostate> companyListRecoveryProvider(
    [](Ref& ref) {
        auto recovery = std::make_shared<CompanyListRecovery>();
        TimeSource& time = ref.timeSource();
        QObject* lifetime = ref.lifetime();
        ref.listen(companyListStaleGenProvider, [&ref, &time, lifetime, recovery](const int& gen) {
            // Generation 0 means nothing is stale: the count starts over and a waiting retry is
            // dropped.
            if (gen == 0) {
                recovery->attempts = 0;
                recovery->cancelPending(time);
                return;
            }
            if (recovery->attempts >= kMaxTimedRetries) {
                return;
            }
            // A newer generation replaces the waiting timer, so at most one is pending.
            recovery->cancelPending(time);
            // The count is used before it is raised: the four delays come from attempts 0, 1, 2
            // and 3, and a fifth change stops at the limit.
            const std::int64_t delay = transientRetryBackoff(recovery->attempts);
            ++recovery->attempts;
            recovery->pending = time.singleShot(delay, lifetime, [&ref, recovery] {
                // The timer has fired, so its id must not be cancelled later.
                recovery->pending.reset();
                ref.invalidate(companyListProvider);
            });
        });
        ref.listen(checkHasInternetProvider, [&ref, recovery](const std::optional<bool>& online) {
            // An unknown connection counts as offline, and a list that is not stale is left alone.
            if (!online.value_or(false) || ref.read(companyListStaleGenProvider).state() == 0) {
                return;
            }
            // Being online again grants a full new set of timed retries.
            recovery->attempts = 0;
            devLog(QStringLiteral("internet restored — refetching company list"),
                   QStringLiteral("CompanyList"));
            ref.invalidate(companyListProvider);
        });
        ref.onDispose([recovery, &time] { recovery->cancelPending(time); });
        return std::monostate{};
    },
    {.name = "companyListRecovery"});
