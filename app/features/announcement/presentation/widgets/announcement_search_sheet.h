#pragma once

#include "features/conversation/domain/entities/core_memory.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AnnouncementCardList;
class CommonDatePicker;
class CommonSearchField;
class ProviderContainer;
class QVBoxLayout;

// The loaded announcements that hold a query (in the title, else in the readable body, never
// in a delta's JSON) and fall on a day (the shown date, local time). The readable text is
// worked out once per item and kept.
class AnnouncementSearchFilter {
public:
    // Trimmed and lower-cased: what the filter compares.
    static QString normalized(const QString& query) { return query.trimmed().toLower(); }
    // Both empty: nothing to search yet.
    static bool isIdle(const QString& query, const std::optional<QDate>& day) {
        return normalized(query).isEmpty() && !day;
    }
    QList<CoreMemory> filter(const QList<CoreMemory>& items, const QString& query,
                             const std::optional<QDate>& day);
    int cachedTexts() const { return int(readable_.size()); }

private:
    struct Readable {
        QDateTime updatedAt;
        QString title;
        QString body;
    };
    const Readable& readableText(const CoreMemory& item);

    // By id; the version tells an edited item.
    QHash<QString, Readable> readable_;
};

// "Search Announcement": a query written on every change and a day, over what the list has
// loaded; a chosen result closes the sheet and then goes to `onChosen`.
class AnnouncementSearchSheet : public QWidget {
    Q_OBJECT
public:
    using OnChosen = std::function<void(const CoreMemory&)>;

    AnnouncementSearchSheet(ProviderContainer& container, OnChosen onChosen,
                            QWidget* parent = nullptr);
    ~AnnouncementSearchSheet() override;

    CommonSearchField* searchField() const { return search_; }
    // The painted result cards.
    AnnouncementCardList* resultList() const { return resultList_; }
    const QList<CoreMemory>& results() const { return found_; }
    void setDay(const std::optional<QDate>& day);

    static QCoro::Task<void> open(QWidget* context, ProviderContainer& container,
                                  OnChosen onChosen);

private:
    void showResults();

    ProviderContainer& container_;
    OnChosen onChosen_;
    AnnouncementSearchFilter filter_;
    CommonSearchField* search_ = nullptr;
    CommonDatePicker* date_ = nullptr;
    QWidget* messages_ = nullptr;
    QVBoxLayout* resultColumn_ = nullptr;
    AnnouncementCardList* resultList_ = nullptr;
    QList<CoreMemory> found_;
};
