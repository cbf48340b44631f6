/*
 * Keeps a paged list of draft entries in step with the server and passes changes in their number
 * on to knowledgeListProvider. build publishes a loading state and queues load, which replaces the
 * list with page one; loadMore then appends the page after currentPage. The requests share one
 * path: publish the busy state, await the repository, stop if the lifetime token has lapsed, then
 * read the state afresh and publish the outcome. A failed further page sets loadMoreError, which
 * blocks loadMore until retryLoadMore or load clears it.
 */
#include "features/knowledge/presentation/providers/knowledge_drafts_notifier.h"

#include "core/logging/dev_log.h"
#include "features/knowledge/domain/repositories/knowledge_repository.h"
#include "features/knowledge/presentation/providers/knowledge_providers.h"

#include "framework/state/ref.h"

#include <QMetaObject>

// Starts from a copy and overwrites only the fields that are set. For the nested optionals the
// outer level says whether to write and the inner one what: leaving .error out keeps the old
// message, std::optional<QString>() writes none over it, and a QString sets a new one.
KnowledgeDraftsState KnowledgeDraftsState::copyWith(const Changes& changes) const {
    KnowledgeDraftsState next = *this;
    if (changes.items) {
        next.items = *changes.items;
    }
    if (changes.isLoading) {
        next.isLoading = *changes.isLoading;
    }
    if (changes.isLoadingMore) {
        next.isLoadingMore = *changes.isLoadingMore;
    }
    if (changes.hasMore) {
        next.hasMore = *changes.hasMore;
    }
    if (changes.currentPage) {
        next.currentPage = *changes.currentPage;
    }
    if (changes.error) {
        next.error = *changes.error;
    }
    if (changes.loadMoreError) {
        next.loadMoreError = *changes.loadMoreError;
    }
    if (changes.deletingIds) {
        next.deletingIds = *changes.deletingIds;
    }
    if (changes.successMessageKey) {
        next.successMessageKey = *changes.successMessageKey;
    }
    return next;
}

KnowledgeDraftsState KnowledgeDraftsNotifier::build(Ref& ref) {
    repository_ = ref.watch(knowledgeRepositoryProvider);
    loadMoreRunning_ = false;
    // After build has returned, so that the load has a state to replace.
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this] {
            // A QCoro task starts running when called and goes on after its handle is destroyed,
            // so the load completes although nothing awaits it.
            QCoro::Task<void> loading = load();
            Q_UNUSED(loading);
        },
        Qt::QueuedConnection);
    // Marked as loading from the start, so that the first state's empty items are not taken for a
    // finished load without drafts.
    KnowledgeDraftsState initial;
    initial.isLoading = true;
    return initial;
}

QCoro::Task<void> KnowledgeDraftsNotifier::load() {
    setState(state().copyWith({.isLoading = true,
                               .error = std::optional<QString>(),
                               .loadMoreError = std::optional<QString>()}));
    // The local copy keeps the repository alive through the suspension, even if repository_ is
    // reassigned or the notifier goes away meanwhile.
    const std::shared_ptr<KnowledgeRepository> repository = repository_;
    const LifetimeToken alive = guard();
    QCoro::Task<Result<KnowledgePage>> call =
        repository->getKnowledges(1, std::nullopt, KnowledgeStatus::draft);
    const Result<KnowledgePage> result = co_await std::move(call);
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        devLogAs<KnowledgeDraftsNotifier>(
            QStringLiteral("Load drafts error: %1").arg(failure->message));
        setState(state().copyWith({.isLoading = false, .error = failure->message}));
        co_return;
    }
    const KnowledgePage& page = result.success()->data;
    setState(state().copyWith({.items = page.items,
                               .isLoading = false,
                               .hasMore = page.hasMore(),
                               .currentPage = int(page.meta.currentPage)}));
    // The count comes from the reply's own draftCount, not from items.size(), which covers just
    // one page.
    ref().read(knowledgeListProvider).setDraftCount(page.draftCount);
    devLogAs<KnowledgeDraftsNotifier>(QStringLiteral("Drafts loaded: %1").arg(page.items.size()));
}

QCoro::Task<void> KnowledgeDraftsNotifier::loadMore() {
    if (loadMoreRunning_ || !state().hasMore || state().isLoading || state().loadMoreError) {
        co_return;
    }
    // Set before the await, so that a second call made while this page is out returns at the check
    // above; otherwise both would request the same page and append it twice.
    loadMoreRunning_ = true;
    // currentPage moves on only with a success: after page 2, a failed request for 3 leaves it at
    // 2, and the retry asks for 3 again.
    const int requested = state().currentPage + 1;
    setState(state().copyWith({.isLoadingMore = true, .loadMoreError = std::optional<QString>()}));
    const std::shared_ptr<KnowledgeRepository> repository = repository_;
    const LifetimeToken alive = guard();
    QCoro::Task<Result<KnowledgePage>> call =
        repository->getKnowledges(requested, std::nullopt, KnowledgeStatus::draft);
    const Result<KnowledgePage> result = co_await std::move(call);
    if (!alive) {
        co_return;
    }
    loadMoreRunning_ = false;
    if (const Failure* failure = result.failure()) {
        devLogAs<KnowledgeDraftsNotifier>(
            QStringLiteral("Load more drafts error: %1").arg(failure->message));
        setState(state().copyWith({.isLoadingMore = false, .loadMoreError = failure->message}));
        co_return;
    }
    const KnowledgePage& page = result.success()->data;
    QList<Knowledge> items = state().items;
    items.append(page.items);
    setState(state().copyWith({.items = std::move(items),
                               .isLoadingMore = false,
                               .hasMore = page.hasMore(),
                               .currentPage = int(page.meta.currentPage)}));
    devLogAs<KnowledgeDraftsNotifier>(
        QStringLiteral("Drafts page %1: +%2").arg(requested).arg(page.items.size()));
}

QCoro::Task<void> KnowledgeDraftsNotifier::retryLoadMore() {
    if (!state().loadMoreError) {
        co_return;
    }
    // loadMore returns at once while loadMoreError is set, so the error has to go first.
    setState(state().copyWith({.loadMoreError = std::optional<QString>()}));
    co_await loadMore();
}

QCoro::Task<void> KnowledgeDraftsNotifier::deleteDraft(QString id) {
    if (state().deletingIds.contains(id)) {
        co_return;
    }
    QSet<QString> deleting = state().deletingIds;
    deleting.insert(id);
    setState(state().copyWith({.deletingIds = deleting}));
    const std::shared_ptr<KnowledgeRepository> repository = repository_;
    const LifetimeToken alive = guard();
    QCoro::Task<Result<void>> call = repository->deleteKnowledge(id);
    const Result<void> result = co_await std::move(call);
    if (!alive) {
        co_return;
    }
    // Taken afresh from the state, since other deletes may have started or ended during the await:
    // with {a, b} in deletion, a's reply leaves {b}, whereas the set copied before the call could
    // lack b.
    QSet<QString> remaining = state().deletingIds;
    remaining.remove(id);
    if (const Failure* failure = result.failure()) {
        devLogAs<KnowledgeDraftsNotifier>(
            QStringLiteral("Delete draft error: %1").arg(failure->message));
        // The entry stays in items and its id leaves deletingIds, so the same draft can be deleted
        // again after a failure.
        setState(state().copyWith({.error = failure->message, .deletingIds = remaining}));
        co_return;
    }
    QList<Knowledge> items = state().items;
    items.removeIf([&id](const Knowledge& entry) { return entry.id == id; });
    setState(state().copyWith({.items = std::move(items),
                               .deletingIds = remaining,
                               .successMessageKey = QStringLiteral("draft_deleted_successfully")}));
    // The shared list is touched only once the server has confirmed the delete. remove changes
    // nothing if the id is not listed there.
    KnowledgeListNotifier& list = ref().read(knowledgeListProvider);
    list.remove(id);
    list.bumpDraftCount(-1);
    devLogAs<KnowledgeDraftsNotifier>(QStringLiteral("Draft deleted: %1").arg(id));
}

void KnowledgeDraftsNotifier::clearError() {
    if (state().error) {
        setState(state().copyWith({.error = std::optional<QString>()}));
    }
}

void KnowledgeDraftsNotifier::consumeSuccessMessage() {
    if (state().successMessageKey) {
        setState(state().copyWith({.successMessageKey = std::optional<QString>()}));
    }
}
