#pragma once

#include "common_widget/buttons/task_app_bar_action.h"
#include "features/task/domain/entities/task_enums.h"

class ProviderContainer;

// The app-bar filter of the narrow task pages: opens the filter sheet of its scope.
class TaskFilterAppBarAction : public TaskAppBarAction {
    Q_OBJECT
public:
    TaskFilterAppBarAction(ProviderContainer& container, TaskScope scope,
                           QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
};
