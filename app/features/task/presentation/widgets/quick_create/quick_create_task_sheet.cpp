/*
 * Hosts the quick-create form in a modal sheet and ties the sheet's life to the notifier's
 * expanded flag. Opening sets the flag and then shows the sheet. The cross only clears the flag,
 * and the sheet's listener turns that into closing the route, so a collapse from elsewhere closes
 * it the same way.
 */
#include "features/task/presentation/widgets/quick_create/quick_create_task_sheet.h"

#include "common_widget/elided_label.h"
#include "features/task/presentation/providers/quick_create_task_providers.h"
#include "features/task/presentation/widgets/quick_create/quick_create_sheet_chips.h"
#include "features/task/presentation/widgets/quick_create/quick_create_task_form.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/todo_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

QuickCreateTaskSheet::QuickCreateTaskSheet(ProviderContainer& container, TaskScope scope,
                                           QWidget* parent)
    : QWidget(parent), container_(container), scope_(scope),
      title_(new ElidedLabel(QString(), this)),
      close_(new QuickCreateClearCross(
          24, [this] { container_.read(quickCreateTaskNotifierProvider(scope_)).collapse(); }, 17,
          this)),
      form_(new QuickCreateTaskForm(container, scope, true, this)) {
    setObjectName(QStringLiteral("quickCreateTaskSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 0);
    column->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 0, 12, 0);
    applyTextStyle(title_, AppTextStyle{16, 600});
    // Ignored lets the title shrink below its full text, so a long translation is elided instead
    // of widening the sheet or pushing the cross out.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(title_, 1);
    close_->setObjectName(QStringLiteral("quickCreateSheetClose"));
    header->addWidget(close_);
    column->addLayout(header);
    column->addWidget(form_, 1);
    retranslate();
    // Closes itself once quick creation collapses: a create, the cross, or the host.
    container_.listen(quickCreateTaskNotifierProvider(scope_), this,
                      [this](const QuickCreateTaskState& state) {
                          if (!state.isExpanded && !closing_) {
                              // Set once and never reset, so further state changes before the
                              // route is gone do not ask for a second close.
                              closing_ = true;
                              QPointer<QuickCreateTaskSheet> self(this);
                              // The close waits a turn so the sheet is not taken down while the
                              // notifier is still telling its listeners. The guard covers a sheet
                              // that has gone by then.
                              QTimer::singleShot(0, this, [self] {
                                  if (self) {
                                      Route::closeRouteOf(self);
                                  }
                              });
                          }
                      });
}

QSize QuickCreateTaskSheet::sizeHint() const {
    // The height is a share of the screen, cut to whole pixels: 805 gives 692.3 and so 692.
    return {QWidget::sizeHint().width(),
            int(ScreenSizeUtil::getScreenHeight(this) * kHeightFactor)};
}

void QuickCreateTaskSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void QuickCreateTaskSheet::retranslate() {
    const QString text = AppLocalizations::orEnglish(this).todoTexts().task_quick_create_new_task();
    title_->setFullText(text);
    title_->setAccessibleName(text);
    // The cross has no text of its own set here, so it needs a name for screen readers.
    close_->setAccessibleName(AppLocalizations::orEnglish(this).close());
}

QCoro::Task<void> showQuickCreateTaskSheet(QWidget* context, ProviderContainer& container,
                                           TaskScope scope) {
    // Must come before the sheet is made. The sheet closes on any state change that finds the flag
    // unset, so without this the first typed letter could close it.
    container.read(quickCreateTaskNotifierProvider(scope)).expand();
    // The sheet's own listener keeps the scope's input while it is shown.
    const int height =
        int(ScreenSizeUtil::getScreenHeight(context) * QuickCreateTaskSheet::kHeightFactor);
    QCoro::Task<QVariant> shown = AppSideSheet::modal(
        context,
        [&container, scope, height](QWidget* sheet) -> QWidget* {
            auto* body = new QuickCreateTaskSheet(container, scope, sheet);
            // Fixes the height worked out at opening, so it does not follow later changes of the
            // screen size.
            body->setFixedHeight(height);
            return body;
        },
        {.backgroundColor = ThemeController::themeOf(context).colorScheme.surface,
         .isScrollControlled = true,
         .topCornerRadius = 10});
    // Waits until the sheet is gone, however it was closed, and ignores its result. Nothing is
    // collapsed here, so after another kind of dismissal the flag and the input stay as they were.
    co_await shown;
}
