#pragma once

#include "features/task/domain/entities/task_enums.h"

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
struct MyTasksState;

// A filter's caption above its control, 4 apart, taking only the height it needs.
class TaskLabelledField : public QWidget {
    Q_OBJECT
public:
    TaskLabelledField(const QString& caption, QWidget* control, QWidget* parent = nullptr);

    QLabel* caption() const { return caption_; }
    QWidget* control() const { return control_; }

private:
    QLabel* caption_;
    QWidget* control_;
};

// The filter sheet of one task scope. It edits the scope's drafts only: "Search" applies them
// and closes, "Reset" clears every filter at once and stays open, and closing by the cross
// (desktop) or the chevron (narrow) leaves the applied filters as they were. Mine filters by
// creator, createdByMe by assignee.
class TaskFilterSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopWidth = 520;

    TaskFilterSheet(ProviderContainer& container, TaskScope scope, QWidget* parent = nullptr);
    ~TaskFilterSheet() override;

    TaskScope scope() const { return scope_; }
    QLabel* heading() const { return heading_; }
    InkIconButton* closeButton() const { return close_; }
    CommonSearchField* titleField() const { return title_; }
    // Null for the scope that has no such field.
    CommonSelectDropdown* creatorField() const { return creator_; }
    CommonSelectDropdown* assigneeField() const { return assignee_; }
    CommonSelectDropdown* statusField() const { return status_; }
    CommonSelectDropdown* priorityField() const { return priority_; }
    CommonDatePicker* startField() const { return start_; }
    CommonDatePicker* endField() const { return end_; }
    CommonCheckBox* internalBox() const { return internal_; }
    CommonCheckBox* externalBox() const { return external_; }
    CommonOutlinedButton* resetButton() const { return reset_; }
    CommonButton* searchButton() const { return search_; }

private:
    void follow(const MyTasksState& state);
    void followCreators();
    void followRoster();
    void closeSheet();

    ProviderContainer& container_;
    TaskScope scope_;
    QLabel* heading_;
    InkIconButton* close_;
    CommonSearchField* title_;
    CommonSelectDropdown* creator_ = nullptr;
    CommonSelectDropdown* assignee_ = nullptr;
    CommonSelectDropdown* status_;
    CommonSelectDropdown* priority_;
    CommonDatePicker* start_;
    CommonDatePicker* end_;
    CommonCheckBox* internal_;
    CommonCheckBox* external_;
    CommonOutlinedButton* reset_;
    CommonButton* search_;
};

// Copies the applied filters into the drafts, then opens the sheet from the right: 520 wide
// on desktop sizes, the full width otherwise, corners 5. Completes when it closes.
QCoro::Task<void> showTaskFilterSideSheet(QWidget* context, ProviderContainer& container,
                                          TaskScope scope);
