#pragma once

#include "features/announcement/domain/entities/announcement_tag.h"

#include <QCoroTask>
#include <QWidget>

class AnnouncementTagListView;
class CommonAppBar;
class CommonButton;
class CommonDatePicker;
class CommonSearchField;
class ProviderContainer;
class QStackedWidget;

// Searches the member's tags by name and creation days when asked (Enter or "Search"); a
// result opens the tag sheet, and the search runs again after it closes when one was run.
// Its state goes with the page.
class AnnouncementTagSearchPage : public QWidget {
    Q_OBJECT
public:
    enum class Shown { hint, none, results };

    explicit AnnouncementTagSearchPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~AnnouncementTagSearchPage() override;

    CommonAppBar* appBar() const { return appBar_; }
    CommonSearchField* queryField() const { return query_; }
    CommonDatePicker* startField() const { return start_; }
    CommonDatePicker* endField() const { return end_; }
    CommonButton* searchButton() const { return search_; }
    AnnouncementTagListView* results() const { return results_; }
    Shown shown() const { return shown_; }

    void runSearch();
    // The tag sheet over this page; the search runs again once it closes, if one was run.
    QCoro::Task<void> openTag(AnnouncementTag tag);

protected:
    void changeEvent(QEvent* event) override;

private:
    void onState();
    void retranslate();

    ProviderContainer& container_;
    CommonAppBar* appBar_ = nullptr;
    CommonSearchField* query_ = nullptr;
    CommonDatePicker* start_ = nullptr;
    CommonDatePicker* end_ = nullptr;
    CommonButton* search_ = nullptr;
    QStackedWidget* area_ = nullptr;
    QWidget* hint_ = nullptr;
    QWidget* none_ = nullptr;
    AnnouncementTagListView* results_ = nullptr;
    Shown shown_ = Shown::hint;
};
