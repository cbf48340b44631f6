/*
 * Puts two alternative title bars over one task page fixed to the createdByMe scope and shows the
 * bar that suits the current width. Both bars are built once and kept; placeBars only flips their
 * visibility, and construction, show and resize all go through it. openAssignedTasksPage wraps a
 * new instance in a route and pushes it on the navigator found from the caller's widget.
 */
#include "features/task/presentation/pages/assigned_tasks_page.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "features/request_ticket/presentation/widgets/review/request_ticket_top_bar.h"
#include "features/task/presentation/offered/my_tasks_page.h"
#include "features/task/presentation/widgets/task_filter_app_bar_action.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/todo_texts.h"
#include "utils/layout/screen_size_util.h"

#include <QVBoxLayout>

AssignedTasksPage::AssignedTasksPage(ProviderContainer& container,
                                     std::function<QWidget*()> emptyView, QWidget* parent)
    : QWidget(parent), container_(container), topBar_(nullptr), appBar_(new CommonAppBar),
      page_(nullptr) {
    setObjectName(QStringLiteral("assignedTasksRoute"));
    setAutoFillBackground(true);
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    const QString title = texts.todoTexts().task_assigned_tasks();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = new RequestTicketTopBar(title, this);
    // Named, so screen readers can leave the page too.
    top->backButton()->setAccessibleName(texts.back());
    topBar_ = top;
    column->addWidget(topBar_);
    appBar_->setParent(this);
    appBar_->setContainer(&container_);
    appBar_->setTitle(title);
    appBar_->setActions({new TaskFilterAppBarAction(container_, TaskScope::createdByMe)});
    column->addWidget(appBar_);
    MyTasksPage::Options options;
    options.emptyView = std::move(emptyView);
    page_ = new MyTasksPage(container_, TaskScope::createdByMe, std::move(options), this);
    column->addWidget(page_, 1);
    placeBars();
}

CommonAppBar* AssignedTasksPage::appBar() const {
    // isVisibleTo asks whether the bar would show if this page did, so the answer holds even
    // before the page itself is on screen.
    return appBar_->isVisibleTo(this) ? appBar_ : nullptr;
}

void AssignedTasksPage::placeBars() {
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    topBar_->setVisible(desktop);
    appBar_->setVisible(!desktop);
}

// The constructor runs before the page has its place in a window, so the bars are chosen again
// once it shows.
void AssignedTasksPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeBars();
}

void AssignedTasksPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBars();
}

void openAssignedTasksPage(QWidget* context, ProviderContainer& container,
                           std::function<QWidget*()> emptyView) {
    Navigator* navigator = Navigator::of(context);
    // Without a navigator around the context nothing is built, and the emptyView callback is
    // dropped unused.
    if (!navigator) {
        return;
    }
    navigator->push(new PageRoute(new AssignedTasksPage(container, std::move(emptyView)),
                                  QStringLiteral("assignedTasks")));
}
