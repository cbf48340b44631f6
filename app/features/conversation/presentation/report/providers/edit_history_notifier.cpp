/*
 * Loads the edit log of one message and publishes it as entries, a loading flag and an error. Both
 * build() and loadEditLogs() raise isLoading and then run fetch(), which lowers it again with the
 * answer. The generation number ties each fetch to the build that started it.
 */
#include "features/conversation/presentation/report/providers/edit_history_notifier.h"

#include "core/logging/dev_log.h"
#include "features/conversation/domain/repositories/message_repository.h"
#include "features/conversation/presentation/report/providers/report_providers.h"

#include <QMetaObject>

EditHistoryNotifier::EditHistoryNotifier(QString messageId) : messageId_(std::move(messageId)) {
}

EditHistoryNotifier::~EditHistoryNotifier() = default;

EditHistoryState EditHistoryNotifier::build(Ref& ref) {
    repository_ = ref.watch(messageRepositoryProvider);
    const int generation = ++generation_;
    // Started once the state exists, so the answer never lands inside this build.
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this, alive = guard(), generation] {
            auto task = fetch(this, alive, generation);
            Q_UNUSED(task);
        },
        Qt::QueuedConnection);
    // Already loading although the fetch is only queued, so a loadEditLogs() call made before the
    // event loop gets to it returns early.
    return EditHistoryState{.entries = {}, .isLoading = true, .error = std::nullopt};
}

void EditHistoryNotifier::loadEditLogs() {
    if (state().isLoading) {
        return;
    }
    setState(EditHistoryState{.entries = state().entries, .isLoading = true, .error = {}});
    auto task = fetch(this, guard(), generation_);
    Q_UNUSED(task);
}

QCoro::Task<void> EditHistoryNotifier::fetch(EditHistoryNotifier* self, LifetimeToken alive,
                                             int generation) {
    devLog(QStringLiteral("EditHistoryNotifier: Loading edit logs for message ") +
           self->messageId_);
    // A local share keeps the repository alive across the await, when the notifier may be gone.
    const std::shared_ptr<MessageRepository> repository = self->repository_;
    QCoro::Task<Result<QList<EditLogEntry>>> request = repository->getEditLogs(self->messageId_);
    const Result<QList<EditLogEntry>> result = co_await request;
    // The token is tested first: self may only be touched once the notifier is known to exist.
    if (!alive || generation != self->generation_) {
        co_return;
    }
    if (const auto* success = result.success()) {
        devLog(QStringLiteral("EditHistoryNotifier: Loaded %1 edit log entries")
                   .arg(success->data.size()));
        self->setState(EditHistoryState{.entries = success->data, .isLoading = false, .error = {}});
    } else {
        devLog(QStringLiteral("EditHistoryNotifier: Error loading edit logs - ") +
               result.failure()->message);
        // The entries stay, so a failed reload still shows the earlier log beside the error.
        self->setState(EditHistoryState{
            .entries = self->state().entries, .isLoading = false, .error = result.error()});
    }
}
