/*
 * Holds the edit and save cycle of the key mode as a chosen mode against a saved baseline. build()
 * seeds both from the current company, selectMode() moves only the chosen one, and confirmUpdate()
 * sends it and sets both to the accepted value. Errors and success travel in the state as one-shot
 * flags that a listener drops again with clearTransientFlags().
 */
#include "features/ai_usage_policy/presentation/ai_usage_policy_notifier.h"

#include "core/logging/dev_log.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ai_usage_policy/presentation/ai_usage_policy_providers.h"
#include "features/company/data/company_repository.h"
#include "features/company/presentation/company_providers.h"
#include "features/company/presentation/current_company_providers.h"

namespace {

constexpr char kAiUsageCompanyMode[] = "company";
constexpr char kAiUsageNoCompany[] = "no_active_company_found";
constexpr char kAiUsageUnexpected[] = "unexpected_error";

} // namespace

const NotifierProvider<AiUsagePolicyNotifier> aiUsagePolicyProvider({.name = "aiUsagePolicy",
                                                                     .autoDispose = true});

// Without a current company, or with one that has no mode, the page starts on "company". Mode and
// baseline start equal, so hasChanges() is false until another mode is selected.
AiUsagePolicyState AiUsagePolicyNotifier::build(Ref& ref) {
    // Read once: the page starts from the company as it is when opened.
    const std::optional<Company> company = ref.read(currentCompanyProvider);
    const QString mode = company && company->llmConfigMode
                             ? *company->llmConfigMode
                             : QString::fromLatin1(kAiUsageCompanyMode);
    AiUsagePolicyState initial;
    initial.mode = mode;
    initial.baselineMode = mode;
    return initial;
}

void AiUsagePolicyNotifier::selectMode(const QString& mode) {
    // Choosing the mode already shown must not reach copyWith(), which would drop a pending
    // announcement. During a save the choice is frozen, so the mode being sent and the mode on
    // display stay the same.
    if (state().isLoading || state().mode == mode) {
        return;
    }
    setState(state().copyWith({.mode = mode}));
}

void AiUsagePolicyNotifier::clearTransientFlags() {
    // An empty change is enough: mode, baseline and loading carry over, and only the announcement
    // flags fall back to their defaults.
    setState(state().copyWith({}));
}

// Runs in three stages: checks that need no server, the request, then the update of the session's
// company. After each wait the lifetime token is tested before state() or ref() is used again.
QCoro::Task<void> AiUsagePolicyNotifier::confirmUpdate() {
    if (state().isLoading || !state().hasChanges()) {
        co_return;
    }
    const std::optional<Company> company = ref().read(currentCompanyProvider);
    if (!company || company->id.value_or(QString()).isEmpty()) {
        setState(state().copyWith({.errorKey = QString::fromLatin1(kAiUsageNoCompany)}));
        co_return;
    }
    const QString companyId = *company->id;
    const QString chosen = state().mode;
    // Set before the request starts, so a second call made during the wait ends at the first
    // check.
    setState(state().copyWith({.isLoading = true}));
    // The mode the server accepts must reach the session even when the page has closed; a
    // replaced container disposes the notifier all the same.
    KeepAliveLink hold = ref().keepAlive();
    const LifetimeToken alive = guard();
    const std::shared_ptr<CompanyRepository> repository = ref().read(companyRepositoryProvider);
    QCoro::Task<Result<Company>> request =
        repository->updateCompany(companyId, CompanyUpdate{.llmConfigMode = chosen});
    const Result<Company> result = co_await request;
    if (!alive) {
        co_return;
    }
    const Success<Company>* success = result.success();
    // A reply that names no company is no confirmation.
    if (!success || success->data.id.value_or(QString()).isEmpty()) {
        // A success without a company id and a failure with an empty message both become
        // "unexpected_error". result.failure() is dereferenced only when there is no success.
        const QString message = success || result.failure()->message.isEmpty()
                                    ? QString::fromLatin1(kAiUsageUnexpected)
                                    : result.failure()->message;
        devLogAs<AiUsagePolicyNotifier>(QStringLiteral("updateCompany (llmConfigMode) failed: ") +
                                        message);
        // The baseline is left alone, so the chosen mode still counts as a change and can be
        // submitted again.
        setState(state().copyWith({.isLoading = false, .errorKey = message}));
        co_return;
    }
    std::optional<QString> saved = success->data.llmConfigMode;
    // Read again because the current company may have changed during the request.
    const std::optional<Company> current = ref().read(currentCompanyProvider);
    // Another company chosen meanwhile keeps its own mode and its own provider list.
    if (current && current->id == companyId) {
        const Company copy = current->copyWith({.llmConfigMode = saved});
        QCoro::Task<void> updating =
            ref().read(currentCompanyNotifierProvider).updateCurrentCompany(copy);
        co_await updating;
        if (!alive) {
            co_return;
        }
        saved = copy.llmConfigMode;
        ref().invalidate(aiProvidersProvider);
        ref().invalidate(botBehaviorResponseProvider);
    }
    // If the reply carried no mode and nothing else supplied one, the mode that was sent counts as
    // saved. Equal mode and baseline make hasChanges() false again.
    const QString mode = saved.value_or(chosen);
    setState(state().copyWith(
        {.mode = mode, .baselineMode = mode, .isLoading = false, .justSucceeded = true}));
}
