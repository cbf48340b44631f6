/*
 * Connects the socket check to core memories: it reads a list's cursor, sends the check, and
 * starts a recheck over HTTP. The coroutines keep their own reference to the repository, so it
 * stays alive across a wait even if the port is released.
 */
#include "features/conversation/presentation/core_memory/providers/core_memory_check_port_impl.h"

#include "core/socket/check/socket_check_providers.h"
#include "features/conversation/domain/repositories/core_memory_repository.h"
#include "features/conversation/presentation/core_memory/providers/core_memory_providers.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "framework/state/provider_container.h"

#include <utility>

CoreMemoryCheckPortImpl::CoreMemoryCheckPortImpl(std::shared_ptr<CoreMemoryRepository> repository)
    : repository_(std::move(repository)) {
}

QCoro::Task<std::optional<QString>> CoreMemoryCheckPortImpl::cachedSince(QString companyId,
                                                                         QString listKind) {
    const std::shared_ptr<CoreMemoryRepository> repository = repository_;
    QCoro::Task<std::optional<QString>> reading =
        repository->getCachedCoreMemorySince(companyId, listKind);
    const std::optional<QString> since = co_await std::move(reading);
    co_return since;
}

// The company id is part of the port's interface but is not used here; the repository gets the
// cursor and the user id.
QCoro::Task<Result<bool>> CoreMemoryCheckPortImpl::sendCheck(QString since, QString,
                                                             QString userId) {
    const std::shared_ptr<CoreMemoryRepository> repository = repository_;
    QCoro::Task<Result<bool>> sending = repository->sendCoreMemoryCheck(since, userId);
    const Result<bool> sent = co_await std::move(sending);
    co_return sent;
}

void CoreMemoryCheckPortImpl::recheck(ProviderContainer& container) {
    // A list nobody shows is not created for a check.
    for (const NotifierProvider<CoreMemoryListNotifier>* list :
         {&coreMemoryListProvider, &coreMemoryPendingListProvider}) {
        // Each recheck runs on after its task is dropped, so both lists refresh side by side and
        // the caller waits for neither.
        if (container.exists(*list)) {
            QCoro::Task<void> rechecking = container.read(*list).recheck();
            Q_UNUSED(rechecking);
        }
    }
}

// Watching the repository provider means a new repository leads to a new port instead of one
// holding the old instance.
const Provider<std::shared_ptr<SocketCheckPort>> coreMemoryCheckPortProvider(
    [](Ref& ref) -> std::shared_ptr<SocketCheckPort> {
        return std::make_shared<CoreMemoryCheckPortImpl>(ref.watch(coreMemoryRepositoryProvider));
    },
    {.name = "coreMemoryCheckPort"});
