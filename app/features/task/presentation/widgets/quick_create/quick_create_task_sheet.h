#pragma once

#include "features/task/domain/entities/task_enums.h"

#include <QCoroTask>
#include <QWidget>

class ProviderContainer;
class QuickCreateClearCross;
class QuickCreateTaskForm;

// Opens the scope's quick-create form in a bottom sheet; completes when the sheet closes.
QCoro::Task<void> showQuickCreateTaskSheet(QWidget* context, ProviderContainer& container,
                                           TaskScope scope);

// The sheet: its header with the close cross over the form in its sheet layout. It closes
// itself once quick creation collapses; dismissed another way, the input stays.
class QuickCreateTaskSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr double kHeightFactor = 0.86;

    QuickCreateTaskSheet(ProviderContainer& container, TaskScope scope, QWidget* parent = nullptr);

    QuickCreateTaskForm* form() const { return form_; }
    QuickCreateClearCross* closeCross() const { return close_; }
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    ProviderContainer& container_;
    TaskScope scope_;
    class ElidedLabel* title_;
    QuickCreateClearCross* close_;
    QuickCreateTaskForm* form_;
    bool closing_ = false;
};
