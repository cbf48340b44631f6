/*
 * Loads one page of tags for a fixed name text. Building the notifier queues the load, and the
 * load writes its rows or its error into the state.
 */
#include "features/announcement/presentation/providers/tag_page_list_notifier.h"

#include "core/logging/dev_log.h"
#include "features/announcement/domain/repositories/announcement_tag_repository.h"
#include "features/announcement/presentation/providers/announcement_tag_providers.h"
#include "framework/state/ref.h"

#include <QMetaObject>

TagPageListState TagPageListNotifier::build(Ref& ref) {
    repository_ = ref.read(announcementTagRepositoryProvider);
    // Queued, so the load runs after build has returned its first state. The call is tied to the
    // lifetime object and is dropped if that is destroyed first.
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this] {
            QCoro::Task<void> loading = loadFirstPage();
            Q_UNUSED(loading);
        },
        Qt::QueuedConnection);
    return {};
}

QCoro::Task<void> TagPageListNotifier::loadFirstPage() {
    TagPageListState loading = state();
    loading.isLoading = true;
    loading.error.reset();
    loading.loadMoreError.reset();
    setState(loading);
    const LifetimeToken alive = guard();
    const std::shared_ptr<AnnouncementTagRepository> repository = repository_;
    // An empty name is sent as no name at all, so it asks for unfiltered tags.
    QCoro::Task<Result<PaginatedAnnouncementTags>> fetching = repository->getTags(
        name_.isEmpty() ? std::nullopt : std::optional<QString>(name_), true, 1, true);
    const Result<PaginatedAnnouncementTags> result = co_await std::move(fetching);
    if (!alive) {
        co_return;
    }
    // Starts from the current state, not the copy made before the wait. On failure the rows and
    // page details of an earlier load stay beside the new error.
    TagPageListState next = state();
    next.isLoading = false;
    if (const auto* done = result.success()) {
        devLogAs<TagPageListNotifier>(
            QStringLiteral("Tag page 1: %1 rows").arg(done->data.tags.size()));
        next.rows = done->data.tags;
        next.meta = done->data.meta;
    } else {
        devLogAs<TagPageListNotifier>(QStringLiteral("Tag page 1 failed: ") +
                                      result.failure()->message);
        next.error = result.failure()->message;
    }
    setState(std::move(next));
}
