/*
 * Runs the tag search page on tags already in memory, without a server call of its own. A search
 * takes the session list as it stands, filters it with the stored days and keeps the results; the
 * day setters only store a day for the next search.
 */
#include "features/announcement/presentation/providers/announcement_tag_search_notifier.h"

#include "features/announcement/presentation/providers/announcement_tag_list_notifier.h"
#include "features/announcement/presentation/providers/announcement_tag_providers.h"
#include "framework/state/ref.h"

QList<AnnouncementTag> AnnouncementTagSearchNotifier::matching(const QList<AnnouncementTag>& tags,
                                                               const QString& query,
                                                               const std::optional<QDate>& start,
                                                               const std::optional<QDate>& end) {
    // The query is trimmed here because callers may pass raw text. A query of spaces alone becomes
    // empty and matches every name.
    const QString wanted = query.trimmed();
    const announcement_tag_days::Window days(start, end);
    QList<AnnouncementTag> found;
    for (const AnnouncementTag& tag : tags) {
        if ((wanted.isEmpty() || tag.name.contains(wanted, Qt::CaseInsensitive)) &&
            days.holds(tag.createdAt)) {
            found.append(tag);
        }
    }
    return found;
}

void AnnouncementTagSearchNotifier::search(const QString& query) {
    const QList<AnnouncementTag> tags = ref().read(announcementTagListProvider).state().tags;
    AnnouncementTagSearchState next = state();
    next.results = matching(tags, query, next.startDate, next.endDate);
    // Tells a search that found nothing from a page where none has run yet, as the results are
    // empty in both cases.
    next.hasSearched = true;
    setState(std::move(next));
}

const AnnouncementTagSearchState&
AnnouncementTagSearchNotifier::setStartDate(std::optional<QDate> date) {
    AnnouncementTagSearchState next = state();
    next.startDate = date;
    setState(std::move(next));
    // The local copy has been moved from, so the answer is the stored state, which already holds
    // the new day.
    return state();
}

const AnnouncementTagSearchState&
AnnouncementTagSearchNotifier::setEndDate(std::optional<QDate> date) {
    AnnouncementTagSearchState next = state();
    next.endDate = date;
    setState(std::move(next));
    return state();
}
