/*
 * Finds the navigator above a widget and pushes the detail page on it. The page is created only
 * after a navigator is found, so none is left without an owner.
 */
#include "features/task/presentation/widgets/task_detail_page_opener.h"

#include "features/task/presentation/pages/task_detail_page.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"

Route* openTaskDetailPage(QWidget* context, ProviderContainer& container, const QString& taskId) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        return nullptr;
    }
    return navigator->push(
        new PageRoute(new TaskDetailPage(container, taskId), QStringLiteral("taskDetail"), taskId));
}
