/*
 * Defines the providers behind the core memory lists, detail, creation and forced items, plus two
 * helpers that work on a container from outside any notifier. Both lists run the same notifier
 * class and differ only in the config passed to it.
 */
#include "features/conversation/presentation/core_memory/providers/core_memory_providers.h"

#include "core/types/api_message_exception.h"
#include "features/conversation/data/services/core_memory_draft_persistence_service.h"
#include "features/conversation/domain/usecases/get_core_memory_by_id_use_case.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "framework/state/provider_container.h"
#include "framework/state/ref.h"

#include <memory>

const NotifierProvider<CoreMemoryListNotifier> coreMemoryListProvider(
    [] { return std::make_unique<CoreMemoryListNotifier>(CoreMemoryListConfig::feed()); },
    {.name = "coreMemoryList", .autoDispose = true});

const NotifierProvider<CoreMemoryListNotifier> coreMemoryPendingListProvider(
    [] { return std::make_unique<CoreMemoryListNotifier>(CoreMemoryListConfig::pending()); },
    {.name = "coreMemoryPendingList", .autoDispose = true});

QCoro::Task<CoreMemory> CoreMemoryDetailNotifier::build(Ref& ref) {
    const std::shared_ptr<GetCoreMemoryByIdUseCase> getById =
        ref.watch(getCoreMemoryByIdUseCaseProvider);
    QCoro::Task<Result<CoreMemoryModel>> fetching = getById->call(memoryId_);
    const Result<CoreMemoryModel> result = co_await std::move(fetching);
    // The task's return type has no place for a failure, so a failed result leaves as an exception
    // carrying its message.
    if (const Failure* failure = result.failure()) {
        throw ApiMessageException(failure->message);
    }
    // Copies just the entity part out of the model.
    co_return static_cast<const CoreMemory&>(result.success()->data);
}

const AsyncNotifierProviderFamily<CoreMemoryDetailNotifier, QString>
    announcementDetailProvider({.name = "announcementDetail", .autoDispose = true});

const NotifierProvider<CreateCoreMemoryNotifier>
    createCoreMemoryProvider({.name = "createCoreMemory", .autoDispose = true});

// Unlike the other providers here, this one does not ask for autoDispose.
const NotifierProvider<PendingForcedNotifier>
    pendingForcedNotifierProvider({.name = "pendingForcedNotifier"});

// The company id is read at the moment of the call, so the names are stored under whichever
// company the provider gives then.
void saveCoreMemoryDraftTagNames(ProviderContainer& container,
                                 const QMap<QString, QString>& names) {
    container.read(coreMemoryDraftServiceProvider)
        ->saveTagNames(container.read(coreMemoryDraftCompanyIdProvider), names);
}

void reloadCoreMemoryLists(ProviderContainer& container) {
    for (const NotifierProvider<CoreMemoryListNotifier>* list :
         {&coreMemoryListProvider, &coreMemoryPendingListProvider}) {
        // Reading a provider would create its notifier, so a list that does not exist yet is
        // skipped rather than built just to be reloaded.
        if (container.exists(*list)) {
            // A QCoro task starts at once and runs on after its handle is dropped, so this
            // function returns without waiting for either reload to finish.
            QCoro::Task<void> loading = container.read(*list).load(true);
            Q_UNUSED(loading);
        }
    }
}
