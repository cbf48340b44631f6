/*
 * Pages through the drafts of one slug and deletes single drafts, publishing each step as a new
 * state. build() queues fetchFirst() for page 1, load() repeats it and loadMore() adds the next
 * page. These share busy_ as a lock, taken before the request and released when its answer is
 * accepted. Deletes do not take the lock; they mark their ids in deletingIds instead.
 */
#include "features/conversation/presentation/report/providers/message_draft_list_notifier.h"

#include "core/logging/dev_log.h"
#include "features/conversation/domain/usecases/delete_message_draft_use_case.h"
#include "features/conversation/domain/usecases/get_message_drafts_use_case.h"
#include "features/conversation/presentation/report/providers/report_providers.h"

#include <QMetaObject>

MessageDraftListNotifier::MessageDraftListNotifier(QString slug) : slug_(std::move(slug)) {
}

MessageDraftListNotifier::~MessageDraftListNotifier() = default;

MessageDraftListState MessageDraftListNotifier::build(Ref& ref) {
    getDrafts_ = ref.watch(getMessageDraftsUseCaseProvider);
    deleteDraft_ = ref.watch(deleteMessageDraftUseCaseProvider);
    // A rebuild drops the answers of calls that the previous build started.
    const int generation = ++generation_;
    // Taken here and not in the queued call, so a load() arriving in between is dropped. After a
    // rebuild it also covers a lock left by the previous build, whose outdated answer will not
    // release it.
    busy_ = true;
    // Started once the state exists, so the answer never lands inside this build.
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this, alive = guard(), generation] {
            if (alive && current(alive, generation)) {
                QCoro::Task<void> loading = fetchFirst(this, alive, generation);
                Q_UNUSED(loading);
            }
        },
        Qt::QueuedConnection);
    return MessageDraftListState{};
}

// Maps each id to its position, so a repeated draft is replaced where it stands. For example, A, B
// merged with a newer B and C gives A, the newer B, C.
QList<MessageDraft> MessageDraftListNotifier::mergeById(const QList<MessageDraft>& current,
                                                        const QList<MessageDraft>& incoming) {
    QList<MessageDraft> merged = current;
    QHash<QString, qsizetype> at;
    for (qsizetype i = 0; i < merged.size(); ++i) {
        at.insert(merged.at(i).id, i);
    }
    for (const MessageDraft& draft : incoming) {
        if (const auto found = at.constFind(draft.id); found != at.constEnd()) {
            merged[*found] = draft;
        } else {
            // Recorded before the append, while size() is still the index the draft will get. A
            // repeat of the id within the same page then overwrites this entry.
            at.insert(draft.id, merged.size());
            merged.append(draft);
        }
    }
    return merged;
}

QCoro::Task<void> MessageDraftListNotifier::load() {
    if (busy_) {
        co_return;
    }
    busy_ = true;
    MessageDraftListState next = state();
    next.isLoading = true;
    next.error.reset();
    next.loadMoreError.reset();
    setState(std::move(next));
    QCoro::Task<void> loading = fetchFirst(this, guard(), generation_);
    co_await loading;
}

QCoro::Task<void> MessageDraftListNotifier::fetchFirst(MessageDraftListNotifier* self,
                                                       LifetimeToken alive, int generation) {
    const std::shared_ptr<GetMessageDraftsUseCase> useCase = self->getDrafts_;
    QCoro::Task<Result<PaginatedMessageDrafts>> request = useCase->call(self->slug_, 1);
    const Result<PaginatedMessageDrafts> result = co_await request;
    if (!alive || !self->current(alive, generation)) {
        // Leaves busy_ alone: after a rebuild the lock belongs to the newer build's fetch.
        co_return;
    }
    MessageDraftListState next = self->state();
    next.isLoading = false;
    if (const auto* success = result.success()) {
        // Page 1 replaces the whole list, including further pages loaded before. On failure the
        // list and page number stay as they were.
        next.drafts = success->data.drafts;
        next.currentPage = int(success->data.meta.currentPage);
        next.hasMore = success->data.hasNext();
    } else {
        devLog(QStringLiteral("MessageDraftListNotifier: load error - ") +
               result.failure()->message);
        next.error = result.failure()->message;
    }
    // Released before the state is published, so a listener that responds with loadMore() is not
    // turned away.
    self->busy_ = false;
    self->setState(std::move(next));
}

QCoro::Task<void> MessageDraftListNotifier::loadMore() {
    const MessageDraftListState& now = state();
    if (busy_ || !now.hasMore || now.isLoading || now.loadMoreError) {
        co_return;
    }
    busy_ = true;
    const LifetimeToken alive = guard();
    const int generation = generation_;
    MessageDraftListState loading = now;
    loading.isLoadingMore = true;
    setState(std::move(loading));
    const std::shared_ptr<GetMessageDraftsUseCase> useCase = getDrafts_;
    // currentPage moves only on success: at page 2 this asks for page 3, and a retry after a
    // failure asks for page 3 again.
    QCoro::Task<Result<PaginatedMessageDrafts>> request =
        useCase->call(slug_, state().currentPage + 1);
    const Result<PaginatedMessageDrafts> result = co_await request;
    if (!alive || !current(alive, generation)) {
        co_return;
    }
    MessageDraftListState next = state();
    next.isLoadingMore = false;
    if (const auto* success = result.success()) {
        // Merges into the state as it is now, not the copy from before the request, so deletes
        // finished meanwhile are kept.
        next.drafts = mergeById(next.drafts, success->data.drafts);
        next.currentPage = int(success->data.meta.currentPage);
        next.hasMore = success->data.hasNext();
    } else {
        devLog(QStringLiteral("MessageDraftListNotifier: loadMore error - ") +
               result.failure()->message);
        next.loadMoreError = result.failure()->message;
    }
    busy_ = false;
    setState(std::move(next));
}

QCoro::Task<void> MessageDraftListNotifier::retryLoadMore() {
    if (!state().loadMoreError) {
        co_return;
    }
    // The error must go first, because loadMore() returns at once while it is set.
    MessageDraftListState cleared = state();
    cleared.loadMoreError.reset();
    setState(std::move(cleared));
    QCoro::Task<void> loading = loadMore();
    co_await loading;
}

QCoro::Task<void> MessageDraftListNotifier::deleteDraft(QString draftId) {
    // The check is per draft, so deletes of different drafts may run side by side.
    if (state().deletingIds.contains(draftId)) {
        co_return;
    }
    const LifetimeToken alive = guard();
    const int generation = generation_;
    MessageDraftListState deleting = state();
    deleting.deletingIds.insert(draftId);
    deleting.error.reset();
    deleting.successMessageKey.reset();
    setState(std::move(deleting));
    const std::shared_ptr<DeleteMessageDraftUseCase> useCase = deleteDraft_;
    QCoro::Task<Result<QString>> request = useCase->call(draftId);
    const Result<QString> result = co_await request;
    if (!alive || !current(alive, generation)) {
        co_return;
    }
    MessageDraftListState next = state();
    // Removes only its own id from the fresh state, leaving the marks of other running deletes.
    next.deletingIds.remove(draftId);
    if (const auto* success = result.success()) {
        // Matched by id, since a load may have changed positions during the await.
        next.drafts.removeIf([&draftId](const MessageDraft& draft) { return draft.id == draftId; });
        next.successMessageKey = success->data;
    } else {
        devLog(QStringLiteral("MessageDraftListNotifier: delete error - ") +
               result.failure()->message);
        // The draft stays listed, and with its mark gone the delete can be tried again.
        next.error = result.failure()->message;
    }
    setState(std::move(next));
}

void MessageDraftListNotifier::clearError() {
    if (!state().error) {
        return;
    }
    MessageDraftListState next = state();
    next.error.reset();
    setState(std::move(next));
}

void MessageDraftListNotifier::consumeSuccessMessage() {
    if (!state().successMessageKey) {
        return;
    }
    MessageDraftListState next = state();
    next.successMessageKey.reset();
    setState(std::move(next));
}
