/*
 * Shows the tasks of one scope as a board, as lists or as a table, under a toolbar and status
 * tabs. The chosen tab and view mode live in the notifier of myTasksNotifierProvider: a tab press
 * writes there, and the listener calls follow(), which brings the tabs and the body in line. The
 * tasks come from taskListNotifierProvider through showList() into a TaskListPane inside
 * listFrame_, while the board is a widget of its own. A narrow window shows lists whatever mode is
 * stored. openCreateTask runs the create sheet and refreshes the list afterwards.
 */
#include "features/task/presentation/offered/my_tasks_page.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/scaffold/common_tab_bar.h"
#include "common_widget/scaffold/tab_controller.h"
#include "common_widget/views/async_value_widget.h"
#include "features/request_ticket/presentation/offered/request_ticket_create_task_side_sheet.h"
#include "features/task/presentation/pages/assigned_tasks_page.h"
#include "features/task/presentation/providers/quick_create_task_providers.h"
#include "features/task/presentation/providers/task_state_providers.h"
#include "features/task/presentation/widgets/board/task_board.h"
#include "features/task/presentation/widgets/my_tasks_progress_banner.h"
#include "features/task/presentation/widgets/quick_create/quick_create_task_form.h"
#include "features/task/presentation/widgets/quick_create/quick_create_task_row.h"
#include "features/task/presentation/widgets/task_filter_side_sheet.h"
#include "features/task/presentation/widgets/task_list_row.h"
#include "features/task/presentation/widgets/task_table.h"
#include "features/task/presentation/widgets/task_view_mode_switcher.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/todo_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A toolbar button's face: the icon and the text in one colour.
QWidget* myTasksButtonFace(const QString& icon, const QString& text, const QColor& ink,
                           const AppThemeData& theme) {
    auto* face = new QWidget;
    // The face lies on top of the button, so mouse events have to pass through it to reach the
    // button.
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(face);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    row->addStretch();
    row->addWidget(new CommonSvg(icon, 18, 18, ink));
    auto* label = new QLabel(text);
    label->setFont(AppTheme::font(theme, AppTextStyle{14, 600}));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ink);
    label->setPalette(palette);
    row->addWidget(label);
    row->addStretch();
    return face;
}

// The error is an API error key or text; it is resolved in the language of the context widget
// before it is shown.
void toastError(const QWidget* context, const QString& error) {
    AppToast::Options options;
    options.isError = true;
    AppToast::show(
        AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(context), error),
        options);
}

} // namespace

// ---- the page

MyTasksPage::MyTasksPage(ProviderContainer& container, TaskScope scope, Options options,
                         QWidget* parent)
    : QWidget(parent), container_(container), scope_(scope), options_(std::move(options)),
      statuses_(TaskScopeViews::boardStatuses(scope)), toolbar_(new QWidget(this)),
      switcher_(new TaskViewModeSwitcher(container, scope, toolbar_)),
      assigned_(new CommonButton(QString(), toolbar_)),
      filter_(new CommonButton(QString(), toolbar_)),
      create_(new CommonButton(QString(), toolbar_)), tabs_(nullptr), tabBar_(nullptr),
      body_(new QStackedLayout), listFrame_(new AsyncValueWidget) {
    setObjectName(scope_ == TaskScope::mine ? QStringLiteral("myTasksPage")
                                            : QStringLiteral("assignedTasksPage"));
    setAutoFillBackground(true);
    // The page has no real size of its own yet, so the parent is measured if there is one;
    // resizeEvent measures the page itself later.
    narrow_ = !ScreenSizeUtil::isDesktopSize(parent ? parent : this);
    const MyTasksState initial = container_.read(myTasksNotifierProvider(scope_)).state();
    const int at = int(statuses_.indexOf(initial.boardTab));
    // indexOf gives -1 when the stored tab is not among the statuses of this scope, and the clamp
    // turns that into the first tab. The clamp needs at least one status, or its upper bound would
    // fall below 0.
    tabs_ = new TabController(int(statuses_.size()), std::clamp(at, 0, int(statuses_.size()) - 1),
                              this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 0);
    column->setSpacing(0);

    auto* tools = new QHBoxLayout(toolbar_);
    tools->setContentsMargins(0, 0, 0, 16);
    tools->setSpacing(12);
    tools->addWidget(switcher_);
    tools->addStretch();
    assigned_->setObjectName(QStringLiteral("myTasksAssignedButton"));
    assigned_->setFixedHeight(46);
    assigned_->setOnPressed(
        [this] { openAssignedTasksPage(this, container_, options_.emptyView); });
    tools->addWidget(assigned_);
    filter_->setObjectName(QStringLiteral("myTasksFilterButton"));
    filter_->setFixedSize(130, 46);
    filter_->setOnPressed([this] { openFilterSheet(); });
    tools->addWidget(filter_);
    create_->setObjectName(QStringLiteral("myTasksCreateButton"));
    create_->setFixedSize(150, 46);
    create_->setOnPressed([this] {
        QCoro::Task<void> opened = openCreateTask(this, container_, scope_);
        Q_UNUSED(opened);
    });
    tools->addWidget(create_);
    assigned_->setVisible(scope_ == TaskScope::mine);
    column->addWidget(toolbar_);

    CommonTabBarOptions tabOptions;
    tabOptions.fontSize = 14;
    tabOptions.indicatorWeight = 1.8;
    tabOptions.isScrollable = true;
    tabOptions.tabAlignment = TabAlignment::start;
    // Starts without labels; retranslate() at the end of the constructor fills in one per status.
    tabBar_ = new CommonTabBar(tabs_, {}, tabOptions, this);
    tabBar_->setObjectName(QStringLiteral("myTasksStatusTabs"));
    column->addWidget(tabBar_);
    connect(tabs_, &TabController::indexChanged, this, [this](int index) { onTabChanged(index); });

    if (scope_ == TaskScope::mine) {
        column->addSpacing(16);
        banner_ = new MyTasksProgressBanner(container_, this);
        column->addWidget(banner_);
    }
    column->addSpacing(16);

    listFrame_->setObjectName(QStringLiteral("myTasksListFrame"));
    listFrame_->setSkipLoadingOnRefresh(true);
    listFrame_->setSkipLoadingOnReload(true);
    listFrame_->setSkipError(false);
    // Invalidating the provider makes it build the list anew, and the listener set up in
    // showBody() then shows the outcome.
    listFrame_->setOnRetry([this] { container_.invalidate(taskListNotifierProvider(scope_)); });
    body_->addWidget(listFrame_);
    column->addLayout(body_, 1);

    container_.listen(
        myTasksNotifierProvider(scope_), this, [this](const MyTasksState&) { follow(); }, false);
    container_.listen(
        hasPermissionProvider(QStringLiteral("create_task")), this,
        [this](const bool&) { updateCreate(); }, false);
    // The tabs, toolbar buttons and banner must exist before these two calls. retranslate() also
    // sets the first visibility of the create button, and follow() applies the stored state
    // without waiting for a change.
    retranslate();
    follow();
}

MyTasksPage::~MyTasksPage() = default;

// Null while the toolbar is hidden, as on narrow windows, and in the scope createdByMe. Asking
// relative to the page gives the right answer even before the window is shown.
CommonButton* MyTasksPage::assignedTasksButton() const {
    return assigned_->isVisibleTo(this) && toolbar_->isVisibleTo(this) ? assigned_ : nullptr;
}

CommonButton* MyTasksPage::filterButton() const {
    return toolbar_->isVisibleTo(this) ? filter_ : nullptr;
}

CommonButton* MyTasksPage::createButton() const {
    return create_->isVisibleTo(this) && toolbar_->isVisibleTo(this) ? create_ : nullptr;
}

TaskBoard* MyTasksPage::board() const {
    return board_.data();
}

MyTasksProgressBanner* MyTasksPage::banner() const {
    return banner_ && banner_->isVisibleTo(this) ? banner_ : nullptr;
}

// The mode on screen, which may differ from the stored one: with a stored column, a narrow page
// still reports lists. Code that picks widgets asks this method rather than the state.
TaskViewMode MyTasksPage::shownViewMode() const {
    return narrow_ ? TaskViewMode::lists
                   : container_.read(myTasksNotifierProvider(scope_)).state().viewMode;
}

void MyTasksPage::openFilterSheet() {
    QCoro::Task<void> sheet = showTaskFilterSideSheet(this, container_, scope_);
    Q_UNUSED(sheet);
}

void MyTasksPage::updateCreate() {
    create_->setVisible(scope_ == TaskScope::mine &&
                        container_.read(hasPermissionProvider(QStringLiteral("create_task"))));
}

void MyTasksPage::onTabChanged(int index) {
    // An index outside statuses_, such as -1, has no status to select.
    if (index < 0 || index >= statuses_.size()) {
        return;
    }
    // Already the state's tab when the change came from the state: ignored there.
    container_.read(myTasksNotifierProvider(scope_)).selectBoardTab(statuses_.at(index));
}

void MyTasksPage::syncTab() {
    const WorkRequestBoardStatus tab =
        container_.read(myTasksNotifierProvider(scope_)).state().boardTab;
    const int at = int(statuses_.indexOf(tab));
    // Setting the index emits indexChanged, which comes back through onTabChanged() with the
    // status the state already holds. A stored status without a tab leaves the current tab as it
    // is.
    if (at >= 0 && at != tabs_->index()) {
        tabs_->setIndex(at);
    }
}

// Runs after each change of the page state and when the width crosses the desktop limit. It may be
// called freely, as it rebuilds the body just when the shown mode or the width class differs from
// the last time.
void MyTasksPage::follow() {
    syncTab();
    const TaskViewMode mode = container_.read(myTasksNotifierProvider(scope_)).state().viewMode;
    if (narrow_ && mode != TaskViewMode::lists) {
        QPointer<MyTasksPage> self(this);
        // The write waits for the next turn of the event loop, because follow() can run while the
        // notifier is still telling its listeners of a change. By then the window may be wide
        // again, so narrow_ is checked once more. The stored mode itself becomes lists, so a board
        // left by narrowing the window does not return on widening.
        QTimer::singleShot(0, this, [self] {
            if (self && self->narrow_) {
                self->container_.read(myTasksNotifierProvider(self->scope_))
                    .selectViewMode(TaskViewMode::lists);
            }
        });
    }
    // The width class is part of the key: going from wide to narrow in lists mode keeps the mode
    // but must still hide the toolbar and change the margins.
    const std::pair<TaskViewMode, bool> shown{shownViewMode(), narrow_};
    if (shown != shownBody_) {
        shownBody_ = shown;
        showBody();
    }
}

void MyTasksPage::showBody() {
    const TaskViewMode mode = shownViewMode();
    toolbar_->setVisible(!narrow_);
    if (banner_) {
        banner_->setVisible(!narrow_);
    }
    // The board has a column for each status, so tabs for the same statuses would be of no use
    // beside it.
    tabBar_->setVisible(mode != TaskViewMode::column);
    layout()->setContentsMargins(narrow_ ? 12 : 20, narrow_ ? 0 : 16, narrow_ ? 12 : 20, 0);
    if (mode == TaskViewMode::column) {
        // Made on first need, and made again after each return to the board, since leaving it
        // deletes the widget.
        if (!board_) {
            board_ = new TaskBoard(container_, scope_);
            body_->addWidget(board_);
        }
        body_->setCurrentWidget(board_);
        return;
    }
    if (board_) {
        // The lanes let their providers go.
        body_->removeWidget(board_);
        // Deferred, because the change of mode may have begun in an event that is still being
        // handled. Clearing board_ at once keeps a quick switch back from reusing the widget that
        // is about to go.
        board_->deleteLater();
        board_ = nullptr;
    }
    body_->setCurrentWidget(listFrame_);
    // Subscribes once, on the first display of lists or table, so a page that opens on the board
    // does not listen to the task list yet. The subscription stays when the board comes back, and
    // showList() then returns early.
    if (!listening_) {
        listening_ = true;
        container_.listen(
            taskListNotifierProvider(scope_), listFrame_,
            [this](const AsyncValue<TaskListState>&) { showList(); }, false);
    }
    // Needed even with the listener in place: switching from lists to table changes the mode but
    // not the task list, so no notification would come.
    showList();
}

void MyTasksPage::showList() {
    const TaskViewMode mode = shownViewMode();
    if (mode == TaskViewMode::column) {
        return;
    }
    const AsyncValue<TaskListState> value =
        container_.read(taskListNotifierProvider(scope_)).state();
    // A value can carry old tasks and an error at once; that counts as a failure here, and the
    // frame gets to show the error.
    const bool showsData = value.hasValue() && !value.hasError();
    // Fast path: a pane of the right mode that is still on display takes the new state in place,
    // so the page keeps its widgets instead of building them again with every loaded page.
    if (showsData && pane_ && pane_->mode() == mode && listFrame_->content() == pane_) {
        pane_->setListState(value.value());
        return;
    }
    listFrame_->setValue<TaskListState>(
        value,
        [this, mode](const TaskListState& state) -> QWidget* {
            // The same test as above, for values that did not take the fast path, such as a reload
            // that still carries tasks. After a change of mode, or when the frame shows something
            // other than the pane, a new pane is built.
            if (pane_ && pane_->mode() == mode && listFrame_->content() == pane_) {
                pane_->setListState(state);
                return pane_;
            }
            auto* pane = new TaskListPane(container_, scope_, mode, options_.emptyView, listFrame_);
            pane->setCompact(narrow_);
            // The floating create button of the narrow page covers none of the rows.
            pane->setBottomRoom(narrow_ ? 88 : 0);
            pane->setListState(state);
            pane_ = pane;
            return pane;
        },
        AsyncValueWidget::LoadingCause::reload);
}

void MyTasksPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool narrow = !ScreenSizeUtil::isDesktopSize(this);
    // Acts on crossing the desktop limit alone; other resizes are left to the layouts.
    if (narrow != narrow_) {
        narrow_ = narrow;
        // The pane is updated before follow(), which may keep it: a pane in lists mode survives
        // the crossing and would otherwise hold on to its old row style and bottom room.
        if (pane_) {
            pane_->setCompact(narrow_);
            pane_->setBottomRoom(narrow_ ? 88 : 0);
        }
        follow();
    }
}

// Sets every text that depends on the language and, along the way, the colours of the current
// theme. The button faces are built anew because icon, text and ink are fixed when a face is made.
void MyTasksPage::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor lightInk =
        theme.colorScheme.isDark() ? theme.colorScheme.onSurface : theme.colors.brandText;
    const QColor lightBg = theme.colorScheme.isDark() ? theme.colorScheme.surfaceContainerHigh()
                                                      : theme.colors.brandTintBg;
    const QString assigned = texts.todoTexts().task_assigned_tasks();
    assigned_->setBgColor(lightBg);
    assigned_->setChild(
        myTasksButtonFace(QStringLiteral("assets/svgs/nav/todo_tickets_assign_control_icon.svg"),
                          assigned, lightInk, theme));
    assigned_->setTooltip(assigned);
    assigned_->setAccessibleName(assigned);
    // 74 covers the two side margins of the face (12 + 12), the icon (18) and the gap (8),
    // together 50, and leaves 24 to spare. A text 100 wide gives a button 174 wide.
    assigned_->setFixedWidth(
        QFontMetrics(AppTheme::font(theme, AppTextStyle{14, 600})).horizontalAdvance(assigned) +
        74);
    const QString filter = texts.todoTexts().task_filter();
    filter_->setBgColor(lightBg);
    filter_->setChild(myTasksButtonFace(QStringLiteral("assets/svgs/billing_filter_icon.svg"),
                                        filter, lightInk, theme));
    filter_->setTooltip(filter);
    filter_->setAccessibleName(filter);
    create_->setChild(myTasksButtonFace(QStringLiteral("assets/svgs/plus_bold_icon.svg"),
                                        texts.create(), Qt::white, theme));
    create_->setTooltip(texts.create());
    create_->setAccessibleName(texts.create());
    QStringList labels;
    // Labels follow the order of statuses_, the same order by which onTabChanged() and syncTab()
    // map an index to a status.
    for (WorkRequestBoardStatus status : statuses_) {
        labels << WorkRequestBoardStatusApi::localizedTitle(status, texts);
    }
    tabBar_->setLabels(labels);
    updateCreate();
}

void MyTasksPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// ---- the list pane

TaskListPane::TaskListPane(ProviderContainer& container, TaskScope scope, TaskViewMode mode,
                           std::function<QWidget*()> emptyView, QWidget* parent)
    : QWidget(parent), container_(container), scope_(scope), mode_(mode),
      emptyViewFactory_(std::move(emptyView)), stack_(new QStackedLayout(this)) {
    setObjectName(QStringLiteral("taskListPane"));
    // The pane fills this stack on demand in showState(): an empty view, a list or a table frame,
    // each made once and then kept.
    stack_->setContentsMargins(0, 0, 0, 0);
    container_.listen(
        taskListNotifierProvider(scope_), this,
        [this](const AsyncValue<TaskListState>& value) {
            if (value.hasValue() && value.value().loadMoreError) {
                toastError(this, *value.value().loadMoreError);
                // Clearing the error makes sure it is shown once and that the same error can be
                // reported again later. The clearing notifies this listener too, which then finds
                // no error and stops.
                container_.read(taskListNotifierProvider(scope_)).clearLoadMoreError();
            }
        },
        false);
    if (scope_ == TaskScope::mine) {
        container_.listen(
            quickCreateTaskNotifierProvider(scope_), this,
            [this](const QuickCreateTaskState& state) {
                if (state.error) {
                    toastError(this, *state.error);
                    container_.read(quickCreateTaskNotifierProvider(scope_)).clearError();
                }
            },
            false);
        // The previous state is needed to tell a new tab from a new view mode; the quick create
        // row collapses for a new tab alone.
        container_.listenWithPrevious(
            myTasksNotifierProvider(scope_), this,
            [this](const MyTasksState& previous, const MyTasksState& next) {
                if (previous.boardTab != next.boardTab) {
                    container_.read(quickCreateTaskNotifierProvider(scope_)).collapse();
                }
            });
    }
}

TaskListPane::~TaskListPane() = default;

TaskListView* TaskListPane::listView() const {
    // Compares with the current widget of the stack, since a list made earlier lives on hidden
    // while the empty view shows.
    return list_ && stack_->currentWidget() == list_ ? list_.data() : nullptr;
}

TaskTable* TaskListPane::table() const {
    return table_ && stack_->currentWidget() == tableFrame_ ? table_.data() : nullptr;
}

QWidget* TaskListPane::emptyView() const {
    return empty_ && stack_->currentWidget() == empty_ ? empty_.data() : nullptr;
}

QWidget* TaskListPane::loadingRow() const {
    return tableLoading_ && tableLoading_->isVisibleTo(this) ? tableLoading_.data() : nullptr;
}

void TaskListPane::setBottomRoom(int room) {
    // Kept as well as passed on, because the list may not exist yet; showState() applies the
    // stored value when it makes one.
    bottomRoom_ = room;
    if (list_) {
        list_->setBottomRoom(room);
    }
}

void TaskListPane::setCompact(bool compact) {
    compact_ = compact;
    if (list_) {
        list_->setCompact(compact);
    }
}

void TaskListPane::setListState(const TaskListState& state) {
    showState(state);
}

void TaskListPane::showState(const TaskListState& state) {
    // The quick create row sits inside the list, so the user's own list stays up even without
    // tasks. With no tasks, mine in lists mode shows the list, while mine as a table and
    // createdByMe in both modes show the empty view.
    const bool withQuick = scope_ == TaskScope::mine && mode_ == TaskViewMode::lists;
    const bool empty = state.tasks.isEmpty() && !withQuick;
    if (empty) {
        if (!empty_) {
            QWidget* view = emptyViewFactory_ ? emptyViewFactory_() : nullptr;
            // Covers both a missing factory and one that returns null.
            if (!view) {
                auto* label = new QLabel(AppLocalizations::orEnglish(this).no_data_here());
                label->setAlignment(Qt::AlignCenter);
                view = label;
            }
            empty_ = view;
            stack_->addWidget(view);
        }
        stack_->setCurrentWidget(empty_);
        return;
    }
    if (mode_ == TaskViewMode::lists) {
        if (!list_) {
            // Made inside the window, so it measures the window it shows in from the start.
            QWidget* quick = withQuick ? new QuickCreateTaskRow(container_, scope_, this) : nullptr;
            list_ = new TaskListView(container_, scope_, quick, this);
            list_->setCompact(compact_);
            list_->setBottomRoom(bottomRoom_);
            stack_->addWidget(list_);
        }
        stack_->setCurrentWidget(list_);
        list_->setListState(state);
        return;
    }
    if (!tableFrame_) {
        tableFrame_ = new QWidget(this);
        auto* column = new QVBoxLayout(tableFrame_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // The first tasks go in through the constructor; later states take the else branch and
        // reuse the table with its scroll connection.
        table_ = new TaskTable(container_, state.tasks, tableFrame_);
        column->addWidget(table_, 1);
        tableLoading_ = AppLoadingIndicator::centered(35, tableFrame_);
        tableLoading_->setObjectName(QStringLiteral("taskListLoadingRow"));
        column->addWidget(tableLoading_);
        connect(table_->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this] { onTableScrolled(); });
        stack_->addWidget(tableFrame_);
    } else {
        table_->setTasks(state.tasks);
    }
    tableLoading_->setVisible(state.isLoadingMore);
    stack_->setCurrentWidget(tableFrame_);
}

void TaskListPane::onTableScrolled() {
    const QScrollBar* bar = table_->verticalScrollBar();
    // Compares what is left to scroll: at value 1900 of maximum 2000 that is 100. Each movement
    // within the distance calls loadMore() again, as nothing here remembers an earlier call.
    if (bar->maximum() - bar->value() <= TaskListView::kLoadAheadPx) {
        QCoro::Task<void> more = container_.read(taskListNotifierProvider(scope_)).loadMore();
        Q_UNUSED(more);
    }
}

// ---- opening the create sheet

QCoro::Task<void> openCreateTask(QWidget* context, ProviderContainer& container, TaskScope scope) {
    // The sheet can stay open longer than the page lives, and the QPointer turns null when the
    // page is destroyed.
    QPointer<QWidget> page(context);
    QCoro::Task<bool> sheet = showRequestTicketCreateTaskSideSheet(context, container);
    const bool created = co_await std::move(sheet);
    // A cancelled sheet changes nothing, and without the page there is no list to refresh. The
    // container is held by reference across the wait, so it has to live at least as long as the
    // page.
    if (created && page) {
        container.read(taskListNotifierProvider(scope)).refreshAfterCreate();
    }
}
