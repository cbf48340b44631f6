/*
 * Stacks an app bar over a MyTasksPage of the scope mine and floats a create button above the
 * page. The constructor builds all the widgets once; after that, resizes place the button,
 * permission changes show or hide it, and language changes renew the texts and the background
 * colour. The button sits in no layout, so placeCreate computes its geometry and raise() keeps it
 * on top.
 */
#include "features/task/presentation/offered/my_tasks_mobile_page.h"

#include "common_widget/buttons/common_floating_action_button.h"
#include "common_widget/buttons/task_app_bar_action.h"
#include "common_widget/common_svg.h"
#include "common_widget/permission/permission_widget_ref.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "features/task/presentation/offered/my_tasks_page.h"
#include "features/task/presentation/pages/assigned_tasks_page.h"
#include "features/task/presentation/widgets/task_filter_app_bar_action.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/todo_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QVBoxLayout>

namespace {

constexpr int kMyTasksFabMargin = 16;

} // namespace

MyTasksMobilePage::MyTasksMobilePage(ProviderContainer& container,
                                     std::unique_ptr<QWidget> sectionSwitch,
                                     std::function<QWidget*()> emptyView, QWidget* parent)
    : QWidget(parent), container_(container), permissions_(std::make_unique<PermissionWidgetRef>(
                                                  container, this, [this] { updateCreate(); })),
      emptyView_(std::move(emptyView)), appBar_(new CommonAppBar), assigned_(nullptr),
      filter_(nullptr), page_(nullptr), create_(nullptr) {
    setObjectName(QStringLiteral("myTasksMobilePage"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    appBar_->setContainer(&container_);
    appBar_->setIsMainTab(true);
    assigned_ =
        new TaskAppBarAction(QStringLiteral("assets/svgs/assigned_tasks_icon.svg"), QString(),
                             [this] { openAssignedTasksPage(this, container_, emptyView_); });
    assigned_->setObjectName(QStringLiteral("myTasksMobileAssigned"));
    filter_ = new TaskFilterAppBarAction(container_, TaskScope::mine);
    QList<QWidget*> actions;
    // The action list holds raw pointers, so the unique_ptr gives up the switch here; without a
    // switch the actions are just assigned_ and filter_.
    if (sectionSwitch) {
        actions.append(sectionSwitch.release());
    }
    actions << assigned_ << filter_;
    appBar_->setActions(actions);
    layout->addWidget(appBar_);
    MyTasksPage::Options options;
    // A copy, since the assigned tasks action hands emptyView_ on at each press and the member
    // must stay filled.
    options.emptyView = emptyView_;
    page_ = new MyTasksPage(container_, TaskScope::mine, std::move(options), this);
    layout->addWidget(page_, 1);
    create_ = new CommonFloatingActionButton(
        [this] {
            // A QCoro task starts at once and runs on after its handle is gone, so nothing here
            // waits for the sheet to close.
            QCoro::Task<void> opened = openCreateTask(this, container_, TaskScope::mine);
            Q_UNUSED(opened);
        },
        new CommonSvg(QStringLiteral("assets/svgs/plus_bold_icon.svg"), 24, 24, Qt::white), this);
    create_->setObjectName(QStringLiteral("myTasksMobileCreate"));
    // Both calls dereference create_, so they come after it is made.
    retranslate();
    updateCreate();
}

MyTasksMobilePage::~MyTasksMobilePage() = default;

CommonFloatingActionButton* MyTasksMobilePage::createButton() const {
    // isVisibleTo asks whether the button would show along with the page, so the answer also holds
    // before the window is shown.
    return create_->isVisibleTo(this) ? create_ : nullptr;
}

void MyTasksMobilePage::updateCreate() {
    create_->setVisible(permissions_->hasPermission(QStringLiteral("create_task")));
    create_->raise();
}

void MyTasksMobilePage::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    appBar_->setTitle(texts.todoTexts().todo_my_tasks());
    const QString assigned = texts.todoTexts().task_assigned_tasks();
    assigned_->setToolTip(assigned);
    assigned_->setName(assigned);
    create_->setToolTip(texts.create());
    create_->setAccessibleName(texts.create());
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme.colorScheme.isDark()
                                           ? theme.colorScheme.surfaceContainerLowest()
                                           : theme.colors.mobilePageBg);
    // This raises a PaletteChange event, which changeEvent hands to the base class without calling
    // retranslate again, so no loop starts.
    setPalette(palette);
}

void MyTasksMobilePage::placeCreate() {
    const QSize size = create_->sizeHint();
    // Bottom right corner, one margin from both edges: on a page 360 wide, a button 56 wide starts
    // at 360 - 56 - 16 = 288.
    create_->setGeometry(width() - size.width() - kMyTasksFabMargin,
                         height() - size.height() - kMyTasksFabMargin, size.width(), size.height());
    create_->raise();
}

void MyTasksMobilePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCreate();
}

void MyTasksMobilePage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}
