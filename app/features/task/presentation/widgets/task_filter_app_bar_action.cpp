/*
 * Shows the filter button and opens the filter sheet for the given scope when tapped.
 */
#include "features/task/presentation/widgets/task_filter_app_bar_action.h"

#include "features/task/presentation/widgets/task_filter_side_sheet.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/todo_texts.h"

#include <QEvent>

TaskFilterAppBarAction::TaskFilterAppBarAction(ProviderContainer& container, TaskScope scope,
                                               QWidget* parent)
    : TaskAppBarAction(
          QStringLiteral("assets/svgs/filter_sliders_icon.svg"),
          AppLocalizations::orEnglish(parent).todoTexts().task_filter(),
          [this, &container, scope] {
              // The coroutine starts at once and nobody waits for it; dropping the returned task
              // does not stop the sheet.
              QCoro::Task<void> sheet = showTaskFilterSideSheet(this, container, scope);
              Q_UNUSED(sheet);
          },
          parent) {
    setObjectName(QStringLiteral("taskFilterAppBarAction"));
}

void TaskFilterAppBarAction::changeEvent(QEvent* event) {
    TaskAppBarAction::changeEvent(event);
    // The label was read once in the constructor, so the tooltip and the accessible name are set
    // again when the language changes.
    if (event->type() == QEvent::LanguageChange) {
        const QString filter = AppLocalizations::orEnglish(this).todoTexts().task_filter();
        setToolTip(filter);
        setAccessibleName(filter);
    }
}
