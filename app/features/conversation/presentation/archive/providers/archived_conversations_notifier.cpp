/*
 * Loads the archived conversations page by page and keeps rows, flags and errors in one state
 * value. Both loads publish a busy state, await the use case, then copy state() afresh and edit
 * that copy, so fields changed during the wait are not overwritten from an old snapshot. A further
 * page also compares the first-page count it started with, and its rows are merged by id.
 * addLocal() and removeLocal() change the rows without asking the server.
 */
#include "features/conversation/presentation/archive/providers/archived_conversations_notifier.h"

#include "core/logging/dev_log.h"
#include "features/conversation/domain/usecases/get_archived_conversations_use_case.h"
#include "features/conversation/presentation/report/providers/report_providers.h"

#include "framework/state/ref.h"

#include <QSet>

ArchivedConversationsState ArchivedConversationsNotifier::build(Ref& ref) {
    ref.watch(getArchivedConversationsUseCaseProvider);
    // The default state has currentPage 0, which isEmpty() does not report as an empty list.
    return {};
}

QCoro::Task<void> ArchivedConversationsNotifier::loadFirstPage() {
    // A call made during a running load returns at once; it does not wait for that load's result.
    if (state().isLoading) {
        co_return;
    }
    // Counted before the await, so a further page already on its way finds a different number when
    // it resumes: it kept 1, and now reads 2.
    ++firstPageLoads_;
    ArchivedConversationsState loading = state();
    loading.isLoading = true;
    loading.error.reset();
    loading.pagingError.reset();
    setState(std::move(loading));
    const std::shared_ptr<GetArchivedConversationsUseCase> useCase =
        ref().read(getArchivedConversationsUseCaseProvider);
    // Taken before the coroutine suspends. After the await the notifier may be gone, so the token
    // is checked before state() or another member is touched.
    const LifetimeToken alive = guard();
    QCoro::Task<Result<PaginatedConversations>> call = useCase->call(1);
    const Result<PaginatedConversations> result = co_await call;
    if (!alive) {
        co_return;
    }
    ArchivedConversationsState next = state();
    next.isLoading = false;
    if (const Failure* failure = result.failure()) {
        // After a failure the old rows, currentPage and hasNext stay as they were.
        next.error = failure->message;
        devLogAs<ArchivedConversationsNotifier>(
            QStringLiteral("Archived list load failed: %1").arg(failure->message));
        setState(std::move(next));
        co_return;
    }
    const PaginatedConversations& page = result.success()->data;
    next.conversations.clear();
    for (const ConversationModel& row : page.conversations) {
        next.conversations.append(row);
    }
    next.currentPage = int(page.meta.currentPage);
    next.hasNext = page.meta.hasNextPage();
    devLogAs<ArchivedConversationsNotifier>(
        QStringLiteral("Loaded %1 archived chats (page %2/%3, total %4)")
            .arg(next.conversations.size())
            .arg(page.meta.currentPage)
            .arg(page.meta.lastPage)
            .arg(page.meta.total));
    setState(std::move(next));
}

QCoro::Task<void> ArchivedConversationsNotifier::loadMore() {
    // hasNext starts false, so this does nothing before a first page has loaded.
    if (state().isLoading || state().isLoadingMore || !state().hasNext) {
        co_return;
    }
    const int pageNumber = state().currentPage + 1;
    const std::uint64_t askedAfter = firstPageLoads_;
    ArchivedConversationsState loading = state();
    loading.isLoadingMore = true;
    loading.pagingError.reset();
    setState(std::move(loading));
    const std::shared_ptr<GetArchivedConversationsUseCase> useCase =
        ref().read(getArchivedConversationsUseCaseProvider);
    const LifetimeToken alive = guard();
    QCoro::Task<Result<PaginatedConversations>> call = useCase->call(pageNumber);
    const Result<PaginatedConversations> result = co_await call;
    if (!alive) {
        co_return;
    }
    ArchivedConversationsState next = state();
    next.isLoadingMore = false;
    // Tested before the failure check, so an outdated request that failed leaves no paging error
    // either.
    if (askedAfter != firstPageLoads_) {
        // Page 1 was reloaded meanwhile: this page belongs to the old list, and appending it
        // would skip the rows between page 1 and it.
        devLogAs<ArchivedConversationsNotifier>(
            QStringLiteral("Archived list page %1 dropped: page 1 reloaded meanwhile")
                .arg(pageNumber));
        setState(std::move(next));
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        next.pagingError = failure->message;
        devLogAs<ArchivedConversationsNotifier>(QStringLiteral("Archived list page %1 failed: %2")
                                                    .arg(pageNumber)
                                                    .arg(failure->message));
        setState(std::move(next));
        co_return;
    }
    const PaginatedConversations& page = result.success()->data;
    // Rows can shift between pages, for example after addLocal() put one on top. With a and b
    // listed, a page holding b and c adds c alone.
    QSet<QString> listed;
    for (const Conversation& row : next.conversations) {
        listed.insert(row.id);
    }
    for (const ConversationModel& row : page.conversations) {
        if (!listed.contains(row.id)) {
            listed.insert(row.id);
            next.conversations.append(row);
        }
    }
    next.currentPage = int(page.meta.currentPage);
    next.hasNext = page.meta.hasNextPage();
    setState(std::move(next));
}

void ArchivedConversationsNotifier::addLocal(const Conversation& conversation) {
    ArchivedConversationsState next = state();
    next.conversations.removeIf([&](const Conversation& row) { return row.id == conversation.id; });
    next.conversations.prepend(conversation);
    // A list that holds a local row counts as loaded, so removing that row later lets isEmpty()
    // become true.
    if (next.currentPage == 0) {
        next.currentPage = 1;
    }
    setState(std::move(next));
}

void ArchivedConversationsNotifier::removeLocal(const QString& conversationId) {
    ArchivedConversationsState next = state();
    // removeIf() returns how many rows went; with none removed, no new state is published.
    if (next.conversations.removeIf(
            [&](const Conversation& row) { return row.id == conversationId; }) == 0) {
        return;
    }
    setState(std::move(next));
}

const NotifierProvider<ArchivedConversationsNotifier>
    archivedConversationsProvider({.name = "archivedConversations"});
