/*
 * Loads announcements page by page and publishes them as one state. fetchPage() replaces the rows
 * and loadMore() adds to them; the other loading methods lead to one of these two. Both take a new
 * number from generation_ before they ask, and drop their answer if the number has moved on during
 * the wait. pageLoading_ blocks appends while a page load runs, so a page load can be overtaken
 * only by another page load.
 */
#include "features/announcement/presentation/providers/announcement_list_notifier.h"

#include "core/logging/dev_log.h"
#include "features/conversation/domain/usecases/get_announcements_use_case.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "framework/state/ref.h"

#include <QMetaObject>

// Released is requested as "sent", while announcementTabName() calls it "released" in the log
// lines.
std::optional<QString> announcementTabStatus(AnnouncementTab tab) {
    switch (tab) {
    case AnnouncementTab::scheduled:
        return QStringLiteral("scheduled");
    case AnnouncementTab::released:
        return QStringLiteral("sent");
    case AnnouncementTab::all:
        break;
    }
    return std::nullopt;
}

QString announcementTabName(AnnouncementTab tab) {
    switch (tab) {
    case AnnouncementTab::scheduled:
        return QStringLiteral("scheduled");
    case AnnouncementTab::released:
        return QStringLiteral("released");
    case AnnouncementTab::all:
        break;
    }
    return QStringLiteral("all");
}

// fetchPage() reads and sets the state, so it is queued to run after build() has returned the
// first one. Qt drops the queued call if ref.lifetime() is destroyed before that.
AnnouncementListState AnnouncementListNotifier::build(Ref& ref) {
    useCase_ = ref.watch(getAnnouncementsUseCaseProvider);
    // Page 1 of All as soon as the page watches the list.
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this] {
            QCoro::Task<void> loading = fetchPage(1);
            Q_UNUSED(loading);
        },
        Qt::QueuedConnection);
    return {};
}

QCoro::Task<void> AnnouncementListNotifier::fetchPage(int page) {
    const qint64 generation = ++generation_;
    pageLoading_ = true;
    AnnouncementListState loading = state();
    loading.isLoading = true;
    loading.error.reset();
    // An append still under way has just become stale and will return without touching the state,
    // so its flag must be reset here.
    loading.isLoadingMore = false;
    loading.loadMoreError.reset();
    loading.pageLoadFailed = false;
    setState(loading);
    const AnnouncementTab tab = loading.tab;
    const LifetimeToken alive = guard();
    // This copy keeps the use case alive during the wait, whatever happens to the member.
    const std::shared_ptr<GetAnnouncementsUseCase> useCase = useCase_;
    QCoro::Task<Result<PaginatedCoreMemories>> fetching =
        useCase->call(page, kPerPage, announcementTabStatus(tab));
    const Result<PaginatedCoreMemories> result = co_await std::move(fetching);
    // The token is tested first, so generation_ is not read once the notifier is gone.
    if (!alive || generation != generation_) {
        // A later page load owns the flags.
        co_return;
    }
    pageLoading_ = false;
    // Read again after the wait, so that a change made meanwhile, such as clearError(), is not
    // undone.
    AnnouncementListState next = state();
    next.isLoading = false;
    if (const auto* done = result.success()) {
        next.items.clear();
        next.items.reserve(done->data.memories.size());
        for (const CoreMemoryModel& row : done->data.memories) {
            next.items.append(row);
        }
        // The page numbers come from the answer, not from the page that was asked for.
        next.currentPage = int(done->data.meta.currentPage);
        next.totalPages = int(done->data.meta.lastPage);
        next.total = int(done->data.meta.total);
        devLogAs<AnnouncementListNotifier>(
            QStringLiteral("Page %1 of %2 (%3 in all): %4 items, tab %5")
                .arg(next.currentPage)
                .arg(next.totalPages)
                .arg(next.total)
                .arg(next.items.size())
                .arg(announcementTabName(tab)));
    } else {
        devLogAs<AnnouncementListNotifier>(
            QStringLiteral("Page %1 failed: %2").arg(page).arg(result.failure()->message));
        // The rows and page numbers already in the state stay as they are after a failure.
        next.error = result.failure()->message;
        next.pageLoadFailed = true;
    }
    setState(std::move(next));
}

// With page 2 of 3 loaded this allows page 3, and then stops at 3 of 3. The initial 1 of 1 allows
// nothing.
bool AnnouncementListNotifier::canAppend() const {
    return !pageLoading_ && !state().isLoadingMore && state().currentPage < state().totalPages;
}

QCoro::Task<void> AnnouncementListNotifier::loadMore() {
    // After a failed append, further calls do nothing until retryLoadMore() or a page load clears
    // the error.
    if (!canAppend() || state().loadMoreError) {
        co_return;
    }
    const qint64 generation = ++generation_;
    AnnouncementListState loading = state();
    loading.isLoadingMore = true;
    loading.loadMoreError.reset();
    setState(loading);
    const AnnouncementTab tab = loading.tab;
    const int page = loading.currentPage + 1;
    const LifetimeToken alive = guard();
    const std::shared_ptr<GetAnnouncementsUseCase> useCase = useCase_;
    QCoro::Task<Result<PaginatedCoreMemories>> fetching =
        useCase->call(page, kPerPage, announcementTabStatus(tab));
    const Result<PaginatedCoreMemories> result = co_await std::move(fetching);
    if (!alive || generation != generation_) {
        co_return;
    }
    AnnouncementListState next = state();
    next.isLoadingMore = false;
    if (const auto* done = result.success()) {
        // Overlapping pages are kept as the server sent them: no repeats are removed.
        for (const CoreMemoryModel& row : done->data.memories) {
            next.items.append(row);
        }
        next.currentPage = int(done->data.meta.currentPage);
        next.totalPages = int(done->data.meta.lastPage);
        next.total = int(done->data.meta.total);
        devLogAs<AnnouncementListNotifier>(
            QStringLiteral("Appended page %1 of %2 (%3 in all): %4 new, %5 loaded, tab %6")
                .arg(next.currentPage)
                .arg(next.totalPages)
                .arg(next.total)
                .arg(done->data.memories.size())
                .arg(next.items.size())
                .arg(announcementTabName(tab)));
    } else {
        devLogAs<AnnouncementListNotifier>(QStringLiteral("Append of page %1 failed: %2")
                                               .arg(page)
                                               .arg(result.failure()->message));
        next.loadMoreError = result.failure()->message;
    }
    setState(std::move(next));
}

QCoro::Task<void> AnnouncementListNotifier::retryLoadMore() {
    if (!state().loadMoreError || !canAppend()) {
        co_return;
    }
    AnnouncementListState cleared = state();
    // loadMore() refuses to run while this error is set, so it has to go first.
    cleared.loadMoreError.reset();
    setState(cleared);
    co_await loadMore();
}

// Asks for the page last reported by the server, while reload() goes back to page 1.
QCoro::Task<void> AnnouncementListNotifier::refresh() {
    co_await fetchPage(state().currentPage);
}

QCoro::Task<void> AnnouncementListNotifier::reload() {
    co_await fetchPage(1);
}

// Choosing the current tab again does not reload it. The new tab must be in the state before
// fetchPage(), which takes the status filter from there.
QCoro::Task<void> AnnouncementListNotifier::setTab(AnnouncementTab tab) {
    if (tab == state().tab) {
        co_return;
    }
    AnnouncementListState switched = state();
    switched.tab = tab;
    switched.items.clear();
    switched.currentPage = 1;
    setState(switched);
    co_await fetchPage(1);
}

// Only the message goes; pageLoadFailed stays set until the next page load starts.
void AnnouncementListNotifier::clearError() {
    if (!state().error) {
        return;
    }
    AnnouncementListState cleared = state();
    cleared.error.reset();
    setState(cleared);
}
