/*
 * Loads the tags of one search text page by page into a single growing list. Page 1 starts by
 * itself in a queued call after build, and loadMore then appends the page that follows the one in
 * meta. firstPages_ numbers the first-page loads; both loaders compare their number with it after
 * the wait, so rows that come too late are dropped. State changes go through copyWith, which
 * leaves the fields that are not named as they were.
 */
#include "features/knowledge/presentation/providers/knowledge_tag_page_notifier.h"

#include "core/logging/dev_log.h"
#include "features/knowledge/domain/repositories/knowledge_tag_repository.h"
#include "features/knowledge/presentation/providers/knowledge_tag_providers.h"

#include "framework/state/ref.h"

#include <QMetaObject>

KnowledgeTagPageState KnowledgeTagPageState::copyWith(const Changes& changes) const {
    KnowledgeTagPageState next = *this;
    if (changes.rows) {
        next.rows = *changes.rows;
    }
    if (changes.meta) {
        next.meta = *changes.meta;
    }
    if (changes.isLoading) {
        next.isLoading = *changes.isLoading;
    }
    if (changes.isLoadingMore) {
        next.isLoadingMore = *changes.isLoadingMore;
    }
    // Clearing needs an inner none, written std::optional<QString>() by the callers. A plain
    // std::nullopt would leave the outer optional unset and so keep the old message.
    if (changes.error) {
        next.error = *changes.error;
    }
    if (changes.loadMoreError) {
        next.loadMoreError = *changes.loadMoreError;
    }
    return next;
}

KnowledgeTagPageState KnowledgeTagPageNotifier::build(Ref& ref) {
    repository_ = ref.watch(knowledgeTagRepositoryProvider);
    const int startedWith = firstPages_.current();
    // loadFirstPage reads state(), which build has yet to return, so the call is queued. If
    // another first page was started in between, the number has moved on and this load is skipped.
    // Qt drops the queued call if the lifetime object is destroyed first.
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this, startedWith] {
            if (firstPages_.isLatest(startedWith)) {
                QCoro::Task<void> loading = loadFirstPage();
                Q_UNUSED(loading);
            }
        },
        Qt::QueuedConnection);
    KnowledgeTagPageState initial;
    // True from the start, so canLoadMore refuses until page 1 has answered.
    initial.isLoading = true;
    return initial;
}

std::optional<QString> KnowledgeTagPageNotifier::nameQuery() const {
    return text_.isEmpty() ? std::nullopt : std::optional<QString>(text_);
}

QCoro::Task<void> KnowledgeTagPageNotifier::loadFirstPage() {
    const int request = firstPages_.start();
    setState(state().copyWith({.isLoading = true,
                               .error = std::optional<QString>(),
                               .loadMoreError = std::optional<QString>()}));
    // The local share keeps the repository alive over the wait, whatever becomes of the notifier.
    const std::shared_ptr<KnowledgeTagRepository> repository = repository_;
    const LifetimeToken alive = guard();
    QCoro::Task<Result<PaginatedKnowledgeTags>> call =
        repository->getTags({.name = nameQuery(), .page = 1, .paginate = true});
    const Result<PaginatedKnowledgeTags> result = co_await std::move(call);
    // The order matters: firstPages_ is a member and must not be touched once the notifier is
    // gone.
    if (!alive || !firstPages_.isLatest(request)) {
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        devLogAs<KnowledgeTagPageNotifier>(
            QStringLiteral("Knowledge tag page 1 failed: %1").arg(failure->message));
        // Rows and meta stay, so a failed reload leaves the former list in place.
        setState(state().copyWith({.isLoading = false, .error = failure->message}));
        co_return;
    }
    const PaginatedKnowledgeTags& page = result.success()->data;
    devLogAs<KnowledgeTagPageNotifier>(
        QStringLiteral("Knowledge tag page 1: %1 rows").arg(page.tags.size()));
    setState(state().copyWith({.rows = page.tags, .meta = page.meta, .isLoading = false}));
}

QCoro::Task<void> KnowledgeTagPageNotifier::loadMore() {
    if (!state().canLoadMore()) {
        co_return;
    }
    const int page = int(state().meta.currentPage) + 1;
    // Only read, not advanced: a further page must not make a first page count as overtaken.
    const int firstPage = firstPages_.current();
    setState(state().copyWith({.isLoadingMore = true, .loadMoreError = std::optional<QString>()}));
    const std::shared_ptr<KnowledgeTagRepository> repository = repository_;
    const LifetimeToken alive = guard();
    QCoro::Task<Result<PaginatedKnowledgeTags>> call =
        repository->getTags({.name = nameQuery(), .page = page, .paginate = true});
    const Result<PaginatedKnowledgeTags> result = co_await std::move(call);
    if (!alive) {
        co_return;
    }
    // loadFirstPage leaves isLoadingMore alone, so it has to be reset on this path too. Left true,
    // it would make canLoadMore refuse from then on.
    if (!firstPages_.isLatest(firstPage)) {
        // A new first page replaced the rows this page would extend.
        setState(state().copyWith({.isLoadingMore = false}));
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        devLogAs<KnowledgeTagPageNotifier>(
            QStringLiteral("Knowledge tag page %1 failed: %2").arg(page).arg(failure->message));
        setState(state().copyWith({.isLoadingMore = false, .loadMoreError = failure->message}));
        co_return;
    }
    const PaginatedKnowledgeTags& next = result.success()->data;
    devLogAs<KnowledgeTagPageNotifier>(
        QStringLiteral("Knowledge tag page %1: +%2").arg(page).arg(next.tags.size()));
    // With meta at page 2 the request was for page 3. Its rows go to the end and its meta replaces
    // the old one, so the next call counts on from there.
    setState(state().copyWith(
        {.rows = state().rows + next.tags, .meta = next.meta, .isLoadingMore = false}));
}

QCoro::Task<void> KnowledgeTagPageNotifier::retryLoadMore() {
    // loadMore clears the message only when it goes on to load; clearing it here also covers a
    // call that canLoadMore turns away.
    setState(state().copyWith({.loadMoreError = std::optional<QString>()}));
    QCoro::Task<void> loading = loadMore();
    co_await std::move(loading);
}
