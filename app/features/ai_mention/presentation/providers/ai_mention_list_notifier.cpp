/*
 * Holds the paged, searchable keyword list and fetches it from the repository. refresh() replaces
 * the rows with page 1 and takes a new request number; loadMore() appends the next page under the
 * current number. After its wait each of the two checks that the notifier is alive and its number
 * still the latest, and otherwise leaves without writing. The search text enters the state at once
 * and reaches the repository through a delayed refresh().
 */
#include "features/ai_mention/presentation/providers/ai_mention_list_notifier.h"

#include "core/logging/dev_log.h"
#include "features/ai_mention/domain/repositories/ai_mention_repository.h"
#include "features/ai_mention/presentation/providers/ai_mention_providers.h"
#include "utils/common/debouncer.h"

#include "framework/state/ref.h"

#include <chrono>

namespace {

bool hasMoreOf(const PageMeta& meta) {
    return meta.hasNextPage();
}

} // namespace

// An unset field keeps its old value, so an unset error cannot mean "no error". clearError says
// that, and it is applied after error, so it wins if both are given.
AiMentionListState AiMentionListState::copyWith(const Changes& changes) const {
    AiMentionListState next = *this;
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
        next.error = changes.error;
    }
    if (changes.clearError) {
        next.error.reset();
    }
    if (changes.hasFetched) {
        next.hasFetched = *changes.hasFetched;
    }
    if (changes.searchQuery) {
        next.searchQuery = *changes.searchQuery;
    }
    return next;
}

AiMentionListNotifier::AiMentionListNotifier() = default;
AiMentionListNotifier::~AiMentionListNotifier() = default;

AiMentionListState AiMentionListNotifier::build(Ref& ref) {
    repository_ = ref.watch(aiMentionRepositoryProvider);
    search_ =
        std::make_unique<Debouncer>(std::chrono::milliseconds(searchDelayMs), ref.timeSource());
    // Stops a search that is still waiting when the notifier goes.
    ref.onDispose([this] { search_->dispose(); });
    return AiMentionListState{};
}

QCoro::Task<void> AiMentionListNotifier::ensureLoaded() {
    // A failed first fetch also sets hasFetched, so this does not try again; a later refresh()
    // does.
    if (state().isLoading || state().hasFetched) {
        co_return;
    }
    QCoro::Task<void> refreshing = refresh();
    co_await refreshing;
}

QCoro::Task<void> AiMentionListNotifier::refresh() {
    const int request = requests_.start();
    const LifetimeToken alive = guard();
    // A page still on its way is dropped (its number is old): its loading row goes now,
    // so paging resumes once this page is in.
    setState(state().copyWith({.isLoading = true, .isLoadingMore = false, .clearError = true}));
    // The local copy keeps the repository alive through the wait, even if the notifier goes
    // meanwhile.
    const std::shared_ptr<AiMentionRepository> repository = repository_;
    const QString query = state().searchQuery;
    QCoro::Task<Result<KeywordPage>> fetching =
        repository->getKeywords(1, query.isEmpty() ? std::nullopt : std::optional(query));
    const Result<KeywordPage> result = co_await fetching;
    // An overtaken refresh leaves isLoading alone, since clearing it is up to the newer one.
    if (!alive || !requests_.isLatest(request)) {
        co_return;
    }
    if (const auto* success = result.success()) {
        const KeywordPage& page = success->data;
        setState(state().copyWith({.items = page.data,
                                   .isLoading = false,
                                   .hasMore = hasMoreOf(page.meta),
                                   .currentPage = int(page.meta.currentPage),
                                   .hasFetched = true}));
        devLogAs<AiMentionListNotifier>(QStringLiteral("List refreshed: page=%1/%2 items=%3")
                                            .arg(page.meta.currentPage)
                                            .arg(page.meta.lastPage)
                                            .arg(page.data.size()));
        co_return;
    }
    // Rows, page and hasMore stay as they were after a failure. value_or() makes sure error is set
    // even when the result carries no message.
    setState(state().copyWith(
        {.isLoading = false, .error = result.error().value_or(QString()), .hasFetched = true}));
}

QCoro::Task<void> AiMentionListNotifier::loadMore() {
    // No page starts during a refresh, while another page is under way or after the last one.
    if (state().isLoading || state().isLoadingMore || !state().hasMore) {
        co_return;
    }
    // A page takes no number of its own: only a refresh overtakes it.
    const int request = requests_.current();
    const LifetimeToken alive = guard();
    setState(state().copyWith({.isLoadingMore = true}));
    const std::shared_ptr<AiMentionRepository> repository = repository_;
    const QString query = state().searchQuery;
    // currentPage moves only on success: if page 3 fails it stays 2, and the next call asks for 3
    // again.
    QCoro::Task<Result<KeywordPage>> fetching = repository->getKeywords(
        state().currentPage + 1, query.isEmpty() ? std::nullopt : std::optional(query));
    const Result<KeywordPage> result = co_await fetching;
    // The refresh that overtook this page has already cleared isLoadingMore, so leaving early does
    // not block paging.
    if (!alive || !requests_.isLatest(request)) {
        co_return;
    }
    if (const auto* success = result.success()) {
        const KeywordPage& page = success->data;
        QList<AiMention> items = state().items;
        items.append(page.data);
        setState(state().copyWith({.items = items,
                                   .isLoadingMore = false,
                                   .hasMore = hasMoreOf(page.meta),
                                   .currentPage = int(page.meta.currentPage)}));
        devLogAs<AiMentionListNotifier>(QStringLiteral("Loaded more: page=%1/%2 new=%3")
                                            .arg(page.meta.currentPage)
                                            .arg(page.meta.lastPage)
                                            .arg(page.data.size()));
        co_return;
    }
    setState(
        state().copyWith({.isLoadingMore = false, .error = result.error().value_or(QString())}));
}

void AiMentionListNotifier::setSearchQuery(const QString& text) {
    const QString trimmed = text.trimmed();
    // Compared after trimming, so typing a space behind "foo" starts no new search.
    if (trimmed == state().searchQuery) {
        return;
    }
    setState(state().copyWith({.searchQuery = trimmed}));
    search_->run([this, alive = guard()] {
        if (alive) {
            QCoro::Task<void> refreshing = refresh();
            Q_UNUSED(refreshing);
        }
    });
}

// The settings view calls this once it has shown the error, so a later failure with the same
// message counts as new.
void AiMentionListNotifier::clearError() {
    if (state().error) {
        setState(state().copyWith({.clearError = true}));
    }
}

const NotifierProvider<AiMentionListNotifier> aiMentionListProvider({.name = "aiMentionList",
                                                                     .autoDispose = true});
