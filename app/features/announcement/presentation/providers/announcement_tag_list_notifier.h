#pragma once

#include "features/announcement/domain/entities/announcement_tag.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class AnnouncementTagRepository;

// The day filters every tag screen shares: a day counts whole, in local time.
namespace announcement_tag_days {
// The instants of a day range, worked out once per filtering: from the local start of `start`
// to the local start of the day after `end`; an unset end lets everything through.
class Window {
public:
    Window(const std::optional<QDate>& start, const std::optional<QDate>& end);
    bool holds(const QDateTime& createdAt) const;

private:
    std::optional<qint64> fromMs_;
    std::optional<qint64> untilMs_;
};
bool within(const QDateTime& createdAt, const std::optional<QDate>& start,
            const std::optional<QDate>& end);
} // namespace announcement_tag_days

// What copyWith changes; the four optional fields can be set back to none.
struct AnnouncementTagListChange {
    std::optional<QList<AnnouncementTag>> tags;
    std::optional<QString> searchQuery;
    std::optional<std::optional<QString>> filterTagId;
    std::optional<std::optional<QDate>> filterStartDate;
    std::optional<std::optional<QDate>> filterEndDate;
    std::optional<bool> isSaving;
    std::optional<bool> isLoading;
    std::optional<std::optional<QString>> error;
};

struct AnnouncementTagListState {
    // In server order; a created tag comes first.
    QList<AnnouncementTag> tags;
    // Stored trimmed.
    QString searchQuery;
    std::optional<QString> filterTagId;
    std::optional<QDate> filterStartDate;
    std::optional<QDate> filterEndDate;
    bool isSaving = false;
    bool isLoading = false;
    std::optional<QString> error;

    AnnouncementTagListState copyWith(const AnnouncementTagListChange& change) const;
    // The tags the four filters let through, in list order.
    QList<AnnouncementTag> visibleTags() const;

    bool operator==(const AnnouncementTagListState&) const = default;
};

// The member's own tags for the session: fetched once, patched in place by create, rename
// and delete; each change invalidates the paged lists.
class AnnouncementTagListNotifier : public Notifier<AnnouncementTagListState> {
public:
    static constexpr char logName[] = "AnnouncementTagListNotifier";

    QCoro::Task<void> fetchTags();
    // The new tag, or none on failure (`error` then says why).
    QCoro::Task<std::optional<AnnouncementTag>> createTag(QString name);
    QCoro::Task<bool> updateTag(QString id, QString name);
    QCoro::Task<bool> deleteTag(QString id);
    void setSearchQuery(const QString& text);
    void setFilterTag(std::optional<QString> id);
    void setFilterStartDate(std::optional<QDate> date);
    void setFilterEndDate(std::optional<QDate> date);
    void clearError();

protected:
    AnnouncementTagListState build(Ref& ref) override;

private:
    void invalidateSearch();

    std::shared_ptr<AnnouncementTagRepository> repository_;
};
