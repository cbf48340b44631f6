/*
 * Keeps the session's tag list and turns its filters into the tags to show. Building the notifier
 * queues a fetch; each server call first marks the state busy and clears the old error, then
 * waits, then writes a result or an error message. After a wait the code checks that the notifier
 * is still alive and reads the state afresh, since it may have changed meanwhile. Successful edits
 * patch the list in place and invalidate the paged lists. The day window here is shared with the
 * tag search.
 */
#include "features/announcement/presentation/providers/announcement_tag_list_notifier.h"

#include "core/logging/dev_log.h"
#include "features/announcement/domain/repositories/announcement_tag_repository.h"
#include "features/announcement/presentation/providers/announcement_tag_providers.h"
#include "framework/state/ref.h"
#include "utils/common/apply_change.h"

#include <QMetaObject>

namespace {

void logTagList(const QString& line) {
    devLogAs<AnnouncementTagListNotifier>(line);
}

QDateTime localStartOf(const QDate& day) {
    return QDateTime(day, QTime(0, 0));
}

} // namespace

// Turns whole days into a half-open range of instants. With start and end both 5 May, it runs from
// 5 May 00:00 up to, but not including, 6 May 00:00 local time.
announcement_tag_days::Window::Window(const std::optional<QDate>& start,
                                      const std::optional<QDate>& end) {
    if (start) {
        fromMs_ = localStartOf(*start).toMSecsSinceEpoch();
    }
    if (end) {
        // Adding a day to the date, not 24 hours to the instant, keeps the limit at a local
        // midnight when the clocks change.
        untilMs_ = localStartOf(end->addDays(1)).toMSecsSinceEpoch();
    }
}

bool announcement_tag_days::Window::holds(const QDateTime& createdAt) const {
    // With neither side set, the creation time is not converted at all.
    if (!fromMs_ && !untilMs_) {
        return true;
    }
    const qint64 at = createdAt.toMSecsSinceEpoch();
    // The start is included and the end is not, so a tag made at 23:59 on the end day passes and
    // one made at the next midnight does not. A start later than the end lets nothing through.
    return (!fromMs_ || at >= *fromMs_) && (!untilMs_ || at < *untilMs_);
}

bool announcement_tag_days::within(const QDateTime& createdAt, const std::optional<QDate>& start,
                                   const std::optional<QDate>& end) {
    return Window(start, end).holds(createdAt);
}

// A field left unset in the change keeps its old value. For the fields that can be none, an outer
// value holding an empty inner one clears the field, which is how a call drops the error.
AnnouncementTagListState
AnnouncementTagListState::copyWith(const AnnouncementTagListChange& change) const {
    AnnouncementTagListState next = *this;
    applyChange(next.tags, change.tags);
    applyChange(next.searchQuery, change.searchQuery);
    applyChange(next.filterTagId, change.filterTagId);
    applyChange(next.filterStartDate, change.filterStartDate);
    applyChange(next.filterEndDate, change.filterEndDate);
    applyChange(next.isSaving, change.isSaving);
    applyChange(next.isLoading, change.isLoading);
    applyChange(next.error, change.error);
    return next;
}

QList<AnnouncementTag> AnnouncementTagListState::visibleTags() const {
    // The window is built once, outside the loop, so the date conversions are not repeated for
    // each tag. A tag must pass all the filters, and an unset one passes every tag.
    const announcement_tag_days::Window days(filterStartDate, filterEndDate);
    QList<AnnouncementTag> shown;
    for (const AnnouncementTag& tag : tags) {
        if ((searchQuery.isEmpty() || tag.name.contains(searchQuery, Qt::CaseInsensitive)) &&
            (!filterTagId || tag.id == *filterTagId) && days.holds(tag.createdAt)) {
            shown.append(tag);
        }
    }
    return shown;
}

AnnouncementTagListState AnnouncementTagListNotifier::build(Ref& ref) {
    repository_ = ref.read(announcementTagRepositoryProvider);
    // After build has returned, so the fetch has a state to change.
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this] {
            // The coroutine runs on after this handle is gone, so nothing waits for the fetch; its
            // outcome shows only in the state.
            QCoro::Task<void> fetching = fetchTags();
            Q_UNUSED(fetching);
        },
        Qt::QueuedConnection);
    return {};
}

QCoro::Task<void> AnnouncementTagListNotifier::fetchTags() {
    setState(state().copyWith({.isLoading = true, .error = std::optional<QString>()}));
    // Taken before the wait, while the notifier surely exists. When it no longer holds afterwards,
    // the method must leave without touching any member.
    const LifetimeToken alive = guard();
    // This copy lives in the coroutine, so the repository stays alive through the wait even if the
    // notifier goes.
    const std::shared_ptr<AnnouncementTagRepository> repository = repository_;
    QCoro::Task<Result<PaginatedAnnouncementTags>> fetching =
        repository->getTags(std::nullopt, true, 1, false);
    const Result<PaginatedAnnouncementTags> result = co_await std::move(fetching);
    if (!alive) {
        co_return;
    }
    if (const auto* done = result.success()) {
        logTagList(QStringLiteral("Announcement tags fetched: %1").arg(done->data.tags.size()));
        // A fetch replaces the whole list. On failure the tags already held stay, and only the
        // error is added.
        setState(state().copyWith({.tags = done->data.tags, .isLoading = false}));
        co_return;
    }
    const QString message = result.failure()->message;
    logTagList(QStringLiteral("Fetch tags error: ") + message);
    setState(state().copyWith({.isLoading = false, .error = message}));
}

QCoro::Task<std::optional<AnnouncementTag>> AnnouncementTagListNotifier::createTag(QString name) {
    setState(state().copyWith({.isSaving = true, .error = std::optional<QString>()}));
    const LifetimeToken alive = guard();
    const std::shared_ptr<AnnouncementTagRepository> repository = repository_;
    QCoro::Task<Result<AnnouncementTag>> creating = repository->createTag(name.trimmed());
    const Result<AnnouncementTag> result = co_await std::move(creating);
    if (!alive) {
        // The tag may exist on the server by now, but there is no list left to add it to.
        co_return std::nullopt;
    }
    if (const auto* done = result.success()) {
        const AnnouncementTag tag = done->data;
        logTagList(QStringLiteral("Tag created: ") + tag.name);
        // The list is read after the wait, so changes made meanwhile are kept: a new C before A, B
        // gives C, A, B.
        QList<AnnouncementTag> tags{tag};
        tags.append(state().tags);
        setState(state().copyWith({.tags = tags, .isSaving = false}));
        invalidateSearch();
        co_return tag;
    }
    const QString message = result.failure()->message;
    logTagList(QStringLiteral("Create tag error: ") + message);
    setState(state().copyWith({.isSaving = false, .error = message}));
    co_return std::nullopt;
}

QCoro::Task<bool> AnnouncementTagListNotifier::updateTag(QString id, QString name) {
    setState(state().copyWith({.isSaving = true, .error = std::optional<QString>()}));
    const LifetimeToken alive = guard();
    const std::shared_ptr<AnnouncementTagRepository> repository = repository_;
    QCoro::Task<Result<AnnouncementTag>> updating = repository->updateTag(id, name.trimmed());
    const Result<AnnouncementTag> result = co_await std::move(updating);
    if (!alive) {
        co_return false;
    }
    if (const auto* done = result.success()) {
        logTagList(QStringLiteral("Tag updated: ") + done->data.name);
        QList<AnnouncementTag> tags = state().tags;
        for (AnnouncementTag& tag : tags) {
            // The server's answer replaces the whole entry, not just its name, and the tag keeps
            // its place. If the id is no longer listed, the list stays as it is and the call still
            // succeeds.
            if (tag.id == id) {
                tag = done->data;
            }
        }
        setState(state().copyWith({.tags = tags, .isSaving = false}));
        invalidateSearch();
        co_return true;
    }
    const QString message = result.failure()->message;
    logTagList(QStringLiteral("Update tag error: ") + message);
    setState(state().copyWith({.isSaving = false, .error = message}));
    co_return false;
}

QCoro::Task<bool> AnnouncementTagListNotifier::deleteTag(QString id) {
    setState(state().copyWith({.isSaving = true, .error = std::optional<QString>()}));
    const LifetimeToken alive = guard();
    const std::shared_ptr<AnnouncementTagRepository> repository = repository_;
    QCoro::Task<Result<void>> deleting = repository->deleteTag(id);
    const Result<void> result = co_await std::move(deleting);
    if (!alive) {
        co_return false;
    }
    if (result.success()) {
        logTagList(QStringLiteral("Tag deleted: ") + id);
        QList<AnnouncementTag> tags = state().tags;
        tags.removeIf([&](const AnnouncementTag& tag) { return tag.id == id; });
        AnnouncementTagListChange change{.tags = tags, .isSaving = false};
        // A filter on the deleted tag would match nothing and leave the visible list empty, so it
        // goes in the same state change as the tag.
        if (state().filterTagId == id) {
            change.filterTagId = std::optional<QString>();
        }
        setState(state().copyWith(change));
        invalidateSearch();
        co_return true;
    }
    const QString message = result.failure()->message;
    logTagList(QStringLiteral("Delete tag error: ") + message);
    setState(state().copyWith({.isSaving = false, .error = message}));
    co_return false;
}

void AnnouncementTagListNotifier::setSearchQuery(const QString& text) {
    setState(state().copyWith({.searchQuery = text.trimmed()}));
}

void AnnouncementTagListNotifier::setFilterTag(std::optional<QString> id) {
    setState(state().copyWith({.filterTagId = id}));
}

void AnnouncementTagListNotifier::setFilterStartDate(std::optional<QDate> date) {
    setState(state().copyWith({.filterStartDate = date}));
}

void AnnouncementTagListNotifier::setFilterEndDate(std::optional<QDate> date) {
    setState(state().copyWith({.filterEndDate = date}));
}

void AnnouncementTagListNotifier::clearError() {
    setState(state().copyWith({.error = std::optional<QString>()}));
}

void AnnouncementTagListNotifier::invalidateSearch() {
    // The whole family is invalidated, not one name's entry, because a new, renamed or deleted tag
    // can alter the matches of any text. It runs only after a success.
    ref().invalidate(tagPageListProvider);
}
