#pragma once

#include <QCoroTask>
#include <QWidget>

class CommonButton;
class CommonOutlinedButton;
class CommonSearchField;
class CommonSelectDropdown;
class CompanyMemberTypeAhead;
class InkIconButton;
class ProviderContainer;
class QLabel;

// The filter's side sheet: the title with its close cross, the search field, the project
// dropdown, the participant picker, and "Search" / "Reset". It edits the filter's draft;
// only "Search" applies it, and "Reset" empties both at once while the sheet stays open.
class MeetingMinuteFilterSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int desktopWidth = 414;

    explicit MeetingMinuteFilterSheet(ProviderContainer& container, QWidget* parent = nullptr);

    CommonSearchField* searchField() const { return search_; }
    CommonSelectDropdown* projectDropdown() const { return project_; }
    CompanyMemberTypeAhead* participantPicker() const { return participants_; }
    CommonButton* searchButton() const { return apply_; }
    CommonOutlinedButton* resetButton() const { return reset_; }
    InkIconButton* closeButton() const { return close_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void followDraft();
    void followProjects();
    void closeSheet();

    ProviderContainer& container_;
    QLabel* title_;
    InkIconButton* close_;
    CommonSearchField* search_;
    QLabel* projectLabel_;
    CommonSelectDropdown* project_;
    CompanyMemberTypeAhead* participants_;
    CommonButton* apply_;
    CommonOutlinedButton* reset_;
};

// Starts the edit from the applied filter and shows the sheet at the right edge (414 px on
// desktop, the full width below); completes when it closes.
QCoro::Task<void> showMeetingMinuteFilterSideSheet(QWidget* context, ProviderContainer& container);
