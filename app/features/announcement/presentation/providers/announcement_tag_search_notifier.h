#pragma once

#include "features/announcement/domain/entities/announcement_tag.h"
#include "framework/state/notifier.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

struct AnnouncementTagSearchState {
    std::optional<QDate> startDate;
    std::optional<QDate> endDate;
    bool hasSearched = false;
    QList<AnnouncementTag> results;

    bool operator==(const AnnouncementTagSearchState&) const = default;
};

// The tag search page: a search filters a snapshot of the session's tag list by name and
// days; changing a day does not search again.
class AnnouncementTagSearchNotifier : public Notifier<AnnouncementTagSearchState> {
public:
    void search(const QString& query);
    const AnnouncementTagSearchState& setStartDate(std::optional<QDate> date);
    const AnnouncementTagSearchState& setEndDate(std::optional<QDate> date);

    // The rule of a search: trimmed, case-insensitive name, then the days.
    static QList<AnnouncementTag> matching(const QList<AnnouncementTag>& tags, const QString& query,
                                           const std::optional<QDate>& start,
                                           const std::optional<QDate>& end);

protected:
    AnnouncementTagSearchState build(Ref&) override { return {}; }
};
