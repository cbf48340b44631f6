#pragma once

#include "features/company/presentation/company_list_notifier.h"
#include "features/company/presentation/current_company_notifier.h"
#include "features/company/presentation/providers/company_list_stale_gen_notifier.h"

#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <memory>
#include <optional>
#include <variant>

class SwitchCompanyUseCase;

// Kept alive; the writable current company.
extern const NotifierProvider<CurrentCompanyNotifier> currentCompanyNotifierProvider;

// The session's current company. Its watchers hear of a change only when the company's id
// changes (Company equality), not when the same company is edited.
extern const Provider<std::optional<Company>> currentCompanyProvider;

// True when the current company's role is the owner's (system type or slug "owner").
extern const Provider<bool> isCurrentCompanyOwnerProvider;

extern const Provider<std::shared_ptr<SwitchCompanyUseCase>> switchCompanyUseCaseProvider;

// Auto-dispose: the user's companies; empty without a token.
extern const AsyncNotifierProvider<CompanyListNotifier> companyListProvider;

// Kept alive: how many list fetches in a row were served from the stored list.
extern const NotifierProvider<CompanyListStaleGenNotifier> companyListStaleGenProvider;

// Kept alive; watched by the main layout. Refetches a list served from storage: at most 4
// timed retries per failure streak, and once more when the internet comes back.
extern const Provider<std::monostate> companyListRecoveryProvider;
