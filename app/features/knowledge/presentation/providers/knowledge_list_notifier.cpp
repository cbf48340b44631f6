/*
 * Holds the published entries, loaded page by page, and the draft count, and lets other notifiers
 * correct both without a reload. load and loadMore fetch from the repository; upsert, remove,
 * setDraftCount and bumpDraftCount only edit the state in memory. load numbers its requests
 * through loads_ so that only the newest first page is applied, while loadMoreRunning_ keeps
 * loadMore to one request at a time. Updates copy the current state with a few changes, so fields
 * a step does not mention stay as they were.
 */
#include "features/knowledge/presentation/providers/knowledge_list_notifier.h"

#include "core/logging/dev_log.h"
#include "features/knowledge/domain/repositories/knowledge_repository.h"
#include "features/knowledge/presentation/providers/knowledge_providers.h"

#include "framework/state/ref.h"

#include <QMetaObject>

KnowledgeListState KnowledgeListState::copyWith(const Changes& changes) const {
    KnowledgeListState next = *this;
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
    if (changes.draftCount) {
        next.draftCount = *changes.draftCount;
    }
    if (changes.error) {
        next.error = *changes.error;
    }
    if (changes.loadMoreError) {
        next.loadMoreError = *changes.loadMoreError;
    }
    return next;
}

// With items [a, b], a selected b gives b, while no selection or an id that is no longer listed
// gives a. An empty list gives a null QString.
QString KnowledgeListState::selectedOrFirstId(const std::optional<QString>& selectedId) const {
    if (selectedId) {
        for (const Knowledge& entry : items) {
            if (entry.id == *selectedId) {
                return entry.id;
            }
        }
    }
    return items.isEmpty() ? QString() : items.first().id;
}

KnowledgeListState KnowledgeListNotifier::build(Ref& ref) {
    repository_ = ref.watch(knowledgeRepositoryProvider);
    loadMoreRunning_ = false;
    // After build has returned, so that the load has a state to replace.
    const int startedWith = loads_.current();
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this, startedWith] {
            // If load was called between build and this queued call, loads_ has moved on and the
            // automatic first load is skipped, which avoids a second request for page one.
            if (loads_.isLatest(startedWith)) {
                QCoro::Task<void> loading = load();
                Q_UNUSED(loading);
            }
        },
        Qt::QueuedConnection);
    KnowledgeListState initial;
    initial.isLoading = true;
    return initial;
}

QCoro::Task<void> KnowledgeListNotifier::load() {
    // Makes earlier first-page requests stale: with two loads out, the older one's reply fails
    // isLatest below and only the newer one writes the state, whichever arrives first.
    const int request = loads_.start();
    setState(state().copyWith({.isLoading = true,
                               .error = std::optional<QString>(),
                               .loadMoreError = std::optional<QString>()}));
    const std::shared_ptr<KnowledgeRepository> repository = repository_;
    const LifetimeToken alive = guard();
    QCoro::Task<Result<KnowledgePage>> call =
        repository->getKnowledges(1, std::nullopt, KnowledgeStatus::published);
    const Result<KnowledgePage> result = co_await std::move(call);
    // alive is tested first because loads_ belongs to the notifier and may be read only while that
    // exists. An overtaken reply leaves isLoading alone, as the newer load owns that flag.
    if (!alive || !loads_.isLatest(request)) {
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        devLogAs<KnowledgeListNotifier>(
            QStringLiteral("Load knowledges error: %1").arg(failure->message));
        // items and currentPage are kept, so after a failed reload the entries loaded before are
        // still there beside the error.
        setState(state().copyWith({.isLoading = false, .error = failure->message}));
        co_return;
    }
    const KnowledgePage& page = result.success()->data;
    devLogAs<KnowledgeListNotifier>(QStringLiteral("Knowledges loaded: %1").arg(page.items.size()));
    setState(state().copyWith({.items = page.items,
                               .isLoading = false,
                               .hasMore = page.hasMore(),
                               .currentPage = int(page.meta.currentPage),
                               .draftCount = page.draftCount}));
}

QCoro::Task<void> KnowledgeListNotifier::loadMore() {
    // isLoading counts here because a first page on its way is about to replace items. A set
    // loadMoreError keeps repeated calls from requesting a failing page over and over.
    if (loadMoreRunning_ || !state().hasMore || state().isLoading || state().loadMoreError) {
        co_return;
    }
    loadMoreRunning_ = true;
    const int requested = state().currentPage + 1;
    setState(state().copyWith({.isLoadingMore = true, .loadMoreError = std::optional<QString>()}));
    const std::shared_ptr<KnowledgeRepository> repository = repository_;
    const LifetimeToken alive = guard();
    QCoro::Task<Result<KnowledgePage>> call =
        repository->getKnowledges(requested, std::nullopt, KnowledgeStatus::published);
    const Result<KnowledgePage> result = co_await std::move(call);
    if (!alive) {
        co_return;
    }
    // Cleared before the outcome is looked at, so that both success and failure let a later call
    // through. The early return above leaves it set; build resets it.
    loadMoreRunning_ = false;
    if (const Failure* failure = result.failure()) {
        devLogAs<KnowledgeListNotifier>(
            QStringLiteral("Load more error: %1").arg(failure->message));
        setState(state().copyWith({.isLoadingMore = false, .loadMoreError = failure->message}));
        co_return;
    }
    const KnowledgePage& page = result.success()->data;
    // Read after the await, so that what upsert or remove changed while the page was loading is
    // kept.
    QList<Knowledge> items = state().items;
    items.append(page.items);
    devLogAs<KnowledgeListNotifier>(
        QStringLiteral("Knowledges page %1: +%2").arg(requested).arg(page.items.size()));
    setState(state().copyWith({.items = items,
                               .isLoadingMore = false,
                               .hasMore = page.hasMore(),
                               .currentPage = int(page.meta.currentPage)}));
}

QCoro::Task<void> KnowledgeListNotifier::retryLoadMore() {
    if (!state().loadMoreError) {
        co_return;
    }
    setState(state().copyWith({.loadMoreError = std::optional<QString>()}));
    QCoro::Task<void> loading = loadMore();
    co_await std::move(loading);
}

// Position and status together decide the outcome: with items [a, b], a published b is replaced at
// index 1, a published c gives [c, a, b], a draft b gives [a], and a draft c changes nothing.
void KnowledgeListNotifier::upsert(const Knowledge& entry) {
    QList<Knowledge> items = state().items;
    qsizetype at = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).id == entry.id) {
            at = i;
            break;
        }
    }
    if (entry.status == KnowledgeStatus::draft) {
        if (at < 0) {
            return;
        }
        items.removeAt(at);
    } else if (at < 0) {
        items.prepend(entry);
    } else {
        items[at] = entry;
    }
    setState(state().copyWith({.items = items}));
}

void KnowledgeListNotifier::remove(const QString& id) {
    QList<Knowledge> items = state().items;
    // removeIf returns how many entries it took out; on zero the state is left alone, so an
    // unlisted id causes no update.
    if (items.removeIf([&](const Knowledge& entry) { return entry.id == id; }) == 0) {
        return;
    }
    setState(state().copyWith({.items = items}));
}

void KnowledgeListNotifier::setDraftCount(int count) {
    const int next = count < 0 ? 0 : count;
    if (next != state().draftCount) {
        setState(state().copyWith({.draftCount = next}));
    }
}

// Goes through setDraftCount for its lower bound: a count of 0 with a delta of -1 comes to -1 and
// is stored as 0.
void KnowledgeListNotifier::bumpDraftCount(int delta) {
    if (delta != 0) {
        setDraftCount(state().draftCount + delta);
    }
}
