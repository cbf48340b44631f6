/*
 * Adapts the note repository and the note list to the port the socket check works through. Cursor
 * reads and sends go to the repository, while a recheck goes to the list's notifier in the given
 * container. The provider watches the repository provider, so a replaced repository gives a new
 * port.
 */
#include "features/notes/presentation/providers/note_check_port_impl.h"

#include "core/socket/check/socket_check_providers.h"
#include "features/notes/domain/repositories/note_repository.h"
#include "features/notes/presentation/providers/note_list_notifier.h"
#include "features/notes/presentation/providers/note_providers.h"
#include "framework/state/provider_container.h"

#include <utility>

NoteCheckPortImpl::NoteCheckPortImpl(std::shared_ptr<NoteRepository> repository)
    : repository_(std::move(repository)) {
}

QCoro::Task<std::optional<QString>> NoteCheckPortImpl::cachedSince(QString companyId, QString) {
    // The local copy keeps the repository alive across the await, even if this port is destroyed
    // meanwhile.
    const std::shared_ptr<NoteRepository> repository = repository_;
    QCoro::Task<std::optional<QString>> reading = repository->getCachedNoteSince(companyId);
    const std::optional<QString> since = co_await std::move(reading);
    co_return since;
}

QCoro::Task<Result<bool>> NoteCheckPortImpl::sendCheck(QString since, QString, QString userId) {
    co_return repository_->sendNoteCheck(since, userId);
}

void NoteCheckPortImpl::recheck(ProviderContainer& container) {
    if (!container.exists(noteListProvider)) {
        return;
    }
    // Not awaited: a QCoro task starts at once and runs on after its handle is dropped.
    QCoro::Task<void> rechecking = container.read(noteListProvider).recheck();
    Q_UNUSED(rechecking);
}

const Provider<std::shared_ptr<SocketCheckPort>> noteCheckPortProvider(
    [](Ref& ref) -> std::shared_ptr<SocketCheckPort> {
        return std::make_shared<NoteCheckPortImpl>(ref.watch(noteRepositoryProvider));
    },
    {.name = "noteCheckPort"});
