#pragma once

#include <QCoroTask>
#include <QWidget>

class CommonButton;
class CommonCheckBox;
class CommonDatePicker;
class CommonOutlinedButton;
class CommonSearchField;
class CommonSelectDropdown;
class InkIconButton;
class ProviderContainer;
class QLabel;
struct TicketsState;

// A filter's label above its control, 4 apart, taking only the height it needs.
class TicketLabelledField : public QWidget {
    Q_OBJECT
public:
    TicketLabelledField(const QString& label, QWidget* field, QWidget* parent = nullptr);

    QLabel* label() const { return label_; }
    QWidget* field() const { return field_; }

private:
    QLabel* label_;
    QWidget* field_;
};

// The tickets' filter sheet: "Filter" with a close cross (closing keeps the filters in
// force), the fields (title, creator, status, priority, the two dates, "Internal" and
// "External") writing the draft at once, and "Reset" (while the draft has a filter; takes
// effect at once, the sheet stays) and "Search" (while the draft differs from the filters in
// force; applies and closes).
class TicketFilterSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopWidth = 520;

    explicit TicketFilterSheet(ProviderContainer& container, QWidget* parent = nullptr);
    ~TicketFilterSheet() override;

    CommonSearchField* titleField() const { return title_; }
    CommonSelectDropdown* creatorField() const { return creator_; }
    CommonSelectDropdown* statusField() const { return status_; }
    CommonSelectDropdown* priorityField() const { return priority_; }
    CommonDatePicker* startField() const { return start_; }
    CommonDatePicker* endField() const { return end_; }
    CommonCheckBox* internalBox() const { return internal_; }
    CommonCheckBox* externalBox() const { return external_; }
    CommonOutlinedButton* resetButton() const { return reset_; }
    CommonButton* searchButton() const { return search_; }
    InkIconButton* closeButton() const { return close_; }

private:
    void follow(const TicketsState& state);
    void followCreators();
    void closeSheet();

    ProviderContainer& container_;
    QLabel* heading_;
    InkIconButton* close_;
    CommonSearchField* title_;
    CommonSelectDropdown* creator_;
    CommonSelectDropdown* status_;
    CommonSelectDropdown* priority_;
    CommonDatePicker* start_;
    CommonDatePicker* end_;
    CommonCheckBox* internal_;
    CommonCheckBox* external_;
    CommonOutlinedButton* reset_;
    CommonButton* search_;
};

// Copies the filters in force into the draft, then opens the sheet from the right: 520 wide
// on desktop size, the full width otherwise, corners 5. Completes when it closes.
QCoro::Task<void> showTicketFilterSideSheet(QWidget* context, ProviderContainer& container);
