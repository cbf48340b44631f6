#pragma once

#include "features/announcement/domain/entities/announcement_tag.h"

#include <QCoroTask>
#include <QDate>
#include <QWidget>

#include <optional>

class AnnouncementTagListView;
class CommonAppBar;
class CommonButton;
class CommonFloatingActionButton;
class CommonScaffold;
class CommonSearchField;
class CommonSelectDropdown;
class NoDataWidget;
class ProviderContainer;
class QAbstractButton;
class QStackedWidget;

// One day filter of the tags page's toolbar: "dd MMM yyyy" or the muted placeholder, with a
// calendar icon, and a clear icon while a day is set (those days outlive the visit).
class AnnouncementTagDayField : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 190;
    static constexpr int kHeight = 46;

    AnnouncementTagDayField(QString placeholder, QWidget* parent = nullptr);

    void setValue(std::optional<QDate> value);
    std::optional<QDate> value() const { return value_; }
    void setPlaceholder(QString placeholder);
    void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }
    void setOnClear(std::function<void()> onClear) { onClear_ = std::move(onClear); }
    QString shownText() const;
    // Empty while no day is set.
    QRect clearRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString placeholder_;
    std::optional<QDate> value_;
    std::function<void()> onTap_;
    std::function<void()> onClear_;
};

// The member's own announcement tags: on desktop sizes a toolbar (search, tag filter, start
// and end day, create) over the rows; on smaller sizes a search page, a create button and
// pull to refresh. Rows rename through the tag sheet and delete after a confirmation.
class AnnouncementTagsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr char logName[] = "AnnouncementTagsPage";
    static constexpr int kSheetWidth = 428;

    explicit AnnouncementTagsPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~AnnouncementTagsPage() override;

    bool isDesktopLayout() const { return desktop_; }
    CommonAppBar* appBar() const { return appBar_; }
    // Desktop only (null otherwise).
    CommonSearchField* searchField() const { return search_; }
    CommonSelectDropdown* tagFilter() const { return filter_; }
    AnnouncementTagDayField* startField() const { return start_; }
    AnnouncementTagDayField* endField() const { return end_; }
    CommonButton* createButton() const { return create_; }
    // Smaller sizes only.
    QWidget* searchAction() const { return searchAction_; }
    CommonFloatingActionButton* floatingButton() const { return fab_; }

    AnnouncementTagListView* list() const { return list_; }
    // What the list area shows now: the loading indicator, the rows or "No tags yet".
    QWidget* shownArea() const;
    QWidget* loadingView() const { return loading_; }
    QWidget* emptyView() const { return emptyBox_; }

    void openTagSheet(std::optional<AnnouncementTag> tag);
    // The "Are you sure?" dialog; "Delete" deletes without waiting.
    QCoro::Task<void> confirmDelete(AnnouncementTag tag);
    QCoro::Task<void> pickStartDate();
    QCoro::Task<void> pickEndDate();
    // Pull to refresh: a fetch of all tags.
    QCoro::Task<void> refresh();

protected:
    void changeEvent(QEvent* event) override;

private:
    void onState();
    void reportError();
    void retranslate();

    ProviderContainer& container_;
    bool desktop_;
    std::optional<QString> lastError_;
    bool refreshing_ = false;
    CommonScaffold* scaffold_ = nullptr;
    CommonAppBar* appBar_ = nullptr;
    CommonSearchField* search_ = nullptr;
    CommonSelectDropdown* filter_ = nullptr;
    AnnouncementTagDayField* start_ = nullptr;
    AnnouncementTagDayField* end_ = nullptr;
    CommonButton* create_ = nullptr;
    QWidget* searchAction_ = nullptr;
    CommonFloatingActionButton* fab_ = nullptr;
    QStackedWidget* area_ = nullptr;
    QWidget* loading_ = nullptr;
    AnnouncementTagListView* list_ = nullptr;
    NoDataWidget* empty_ = nullptr;
    QWidget* emptyBox_ = nullptr;
};
