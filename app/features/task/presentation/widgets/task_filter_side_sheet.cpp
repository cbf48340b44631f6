/*
 * Builds the filter form of a task scope and keeps it in step with the drafts held by that scope's
 * notifier. Data runs in a circle: a control's callback writes a draft, the notifier's change
 * reaches follow, and follow sets the controls and the two action buttons. Drafts become the
 * applied filters through the search button. showTaskFilterSideSheet has to start the edit before
 * it creates the form, because the constructor reads the drafts.
 */
#include "features/task/presentation/widgets/task_filter_side_sheet.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/pickers/common_date_picker.h"
#include "features/member/presentation/member_providers.h"
#include "features/task/presentation/providers/task_state_providers.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/request_ticket_texts.h"
#include "l10n/texts/todo_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr QRgb kTaskFilterResetBorder = 0xFF1D2AA6;

// Used both above the fields on desktop and as the labels of the two check boxes.
QLabel* taskFilterCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(AppTheme::font(ThemeController::themeOf(parent), AppTextStyle{14, 500}));
    applyTextColor(label, AppTextColorRole::onSurface);
    return label;
}

} // namespace

// Takes over the control by making it a child, so the caller may pass one created without a
// parent.
TaskLabelledField::TaskLabelledField(const QString& caption, QWidget* control, QWidget* parent)
    : QWidget(parent), caption_(taskFilterCaption(caption, this)), control_(control) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(caption_);
    control_->setParent(this);
    column->addWidget(control_);
    // With Maximum the height hint is also the upper limit, so spare room in the column goes to
    // the stretch at its end and not between caption and control.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

// Builds the controls from top to bottom, then connects to the providers, then calls follow for
// the first fill. The callbacks look the notifier up again through container_ and scope_, so they
// hold no reference to the one read here.
TaskFilterSheet::TaskFilterSheet(ProviderContainer& container, TaskScope scope, QWidget* parent)
    : QWidget(parent), container_(container), scope_(scope) {
    setObjectName(QStringLiteral("taskFilterSheet"));
    // The parent decides between desktop and narrow, once: a later resize does not rebuild the
    // form.
    const bool desktop = ScreenSizeUtil::isDesktopSize(parent ? parent : this);
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    const RequestTicketTexts& ticketTexts = texts.requestTicketTexts();
    const TodoTexts& todo = texts.todoTexts();
    MyTasksNotifier& filters = container_.read(myTasksNotifierProvider(scope_));
    const AppThemeData& theme = ThemeController::themeOf(parent ? parent : this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(0);

    // The header: the title and a cross on desktop, a chevron and the title otherwise.
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    heading_ = new QLabel(todo.task_filter(), this);
    heading_->setObjectName(QStringLiteral("taskFilterTitle"));
    heading_->setFont(AppTheme::font(theme, AppTextStyle{qreal(desktop ? 20 : 16), 600}));
    QPalette palette = heading_->palette();
    palette.setColor(QPalette::WindowText, theme.colors.brandText);
    heading_->setPalette(palette);
    if (desktop) {
        close_ = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), this);
        close_->setIconSize(24);
        header->addWidget(heading_, 1);
        header->addWidget(close_);
    } else {
        close_ = new InkIconButton(QStringLiteral("assets/svgs/chevron_left_icon.svg"), this);
        close_->setIconColor(theme.colors.brandText);
        close_->setCircular(true);
        close_->setIconSize(24);
        header->addWidget(close_);
        header->addWidget(heading_, 1);
    }
    close_->setObjectName(QStringLiteral("taskFilterClose"));
    close_->setCursor(Qt::PointingHandCursor);
    close_->setOnTap([this] { closeSheet(); });
    layout->addLayout(header);
    layout->addSpacing(24);

    // The fields, scrolling in the free height.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* fields = new QWidget(scroll);
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // On desktop a control gets a caption above it. On narrow screens it is returned bare, and its
    // hint has to say what it filters; that is why the hints of the title and date fields differ
    // between the two.
    const auto placed = [&](const QString& caption, QWidget* control) -> QWidget* {
        return desktop ? new TaskLabelledField(caption, control, fields) : control;
    };
    const MyTasksState& state = filters.state();

    title_ = new CommonSearchField(nullptr, &container_.timeSource());
    title_->setObjectName(QStringLiteral("taskFilterTitleField"));
    title_->setFixedHeight(41);
    title_->setHintText(desktop ? ticketTexts.request_ticket_search_title()
                                : todo.task_column_title());
    // The stored draft goes in before the change handler is attached, so this first fill cannot be
    // taken for typing.
    title_->setText(state.draftSearch.value_or(QString()));
    title_->setOnChanged([this](const QString& text) {
        container_.read(myTasksNotifierProvider(scope_)).setDraftSearch(text);
    });
    column->addWidget(placed(todo.task_column_title(), title_));

    // Outside this scope creator_ stays null, and the code that touches it later checks for that.
    if (scope_ == TaskScope::mine) {
        creator_ = new CommonSelectDropdown;
        creator_->setObjectName(QStringLiteral("taskFilterCreator"));
        creator_->setHint(ticketTexts.request_ticket_select_creator());
        creator_->setSearchHint(texts.search());
        creator_->setFieldWidth(std::nullopt);
        creator_->setOnChanged([this](const CommonSelectOption& option) {
            container_.read(myTasksNotifierProvider(scope_)).setDraftCreatorId(option.id);
        });
        column->addWidget(placed(todo.task_column_creator(), creator_));
    }

    status_ = new CommonSelectDropdown;
    status_->setObjectName(QStringLiteral("taskFilterStatus"));
    status_->setHint(ticketTexts.request_ticket_select_status());
    status_->setFieldWidth(std::nullopt);
    QList<CommonSelectOption> statuses;
    // The API value serves as the option's id, which lets the callback below find the status
    // again.
    for (WorkRequestBoardStatus status : TaskScopeViews::boardStatuses(scope_)) {
        statuses.append({WorkRequestBoardStatusApi::apiValue(status),
                         WorkRequestBoardStatusApi::localizedTitle(status, texts),
                         {}});
    }
    status_->setOptions(statuses);
    status_->setOnChanged([this](const CommonSelectOption& option) {
        // Turns the chosen id back into a status by going through the same list the options were
        // made from. An id that matches none leaves the draft as it was.
        for (WorkRequestBoardStatus status : TaskScopeViews::boardStatuses(scope_)) {
            if (WorkRequestBoardStatusApi::apiValue(status) == option.id) {
                container_.read(myTasksNotifierProvider(scope_)).setDraftStatus(status);
            }
        }
    });
    column->addWidget(placed(todo.task_column_status(), status_));

    priority_ = new CommonSelectDropdown;
    priority_->setObjectName(QStringLiteral("taskFilterPriority"));
    priority_->setHint(ticketTexts.request_ticket_select_priority());
    priority_->setFieldWidth(std::nullopt);
    QList<CommonSelectOption> priorities;
    for (TaskPriority priority : TaskPriorityApi::values) {
        // The task priorities are the ticket priorities, value for value.
        priorities.append({TaskPriorityApi::apiValue(priority),
                           WorkRequestPriorityApi::localizedTitle(
                               static_cast<WorkRequestPriority>(priority), texts),
                           {}});
    }
    priority_->setOptions(priorities);
    priority_->setOnChanged([this](const CommonSelectOption& option) {
        // Works like the status callback: the id is compared with each priority's API value, and
        // no match changes nothing.
        for (TaskPriority priority : TaskPriorityApi::values) {
            if (TaskPriorityApi::apiValue(priority) == option.id) {
                container_.read(myTasksNotifierProvider(scope_)).setDraftPriority(priority);
            }
        }
    });
    column->addWidget(placed(todo.task_column_priority(), priority_));

    if (scope_ == TaskScope::createdByMe) {
        assignee_ = new CommonSelectDropdown;
        assignee_->setObjectName(QStringLiteral("taskFilterAssignee"));
        // The same in both languages.
        assignee_->setHint(QStringLiteral("Select Assignee"));
        assignee_->setSearchHint(texts.search());
        assignee_->setFieldWidth(std::nullopt);
        assignee_->setOnChanged([this](const CommonSelectOption& option) {
            // The name is stored along with the id, so follow can show the chosen assignee even
            // while the roster is not loaded. The creator draft holds just an id and needs a
            // lookup.
            container_.read(myTasksNotifierProvider(scope_))
                .setDraftAssignee(TaskMemberChoice{option.id, option.label});
        });
        column->addWidget(placed(todo.task_board_assignee(), assignee_));
    }

    auto* dates = new QHBoxLayout;
    dates->setSpacing(16);
    start_ = new CommonDatePicker(desktop ? texts.report_picker_select_date()
                                          : texts.report_range_start_date());
    start_->setObjectName(QStringLiteral("taskFilterStart"));
    start_->setAllowBackDate(true);
    start_->setOnChanged([this](QDate date) {
        container_.read(myTasksNotifierProvider(scope_)).setDraftStartDate(date);
    });
    start_->setOnClear([this] {
        // Clearing sends an empty optional, which removes this bound and leaves the other one
        // alone.
        container_.read(myTasksNotifierProvider(scope_)).setDraftStartDate(std::nullopt);
    });
    dates->addWidget(placed(texts.report_range_start_date(), start_), 1);
    end_ = new CommonDatePicker(desktop ? texts.report_picker_select_date()
                                        : texts.company_filter_end_date());
    end_->setObjectName(QStringLiteral("taskFilterEnd"));
    end_->setAllowBackDate(true);
    end_->setOnChanged([this](QDate date) {
        container_.read(myTasksNotifierProvider(scope_)).setDraftEndDate(date);
    });
    end_->setOnClear(
        [this] { container_.read(myTasksNotifierProvider(scope_)).setDraftEndDate(std::nullopt); });
    dates->addWidget(placed(texts.company_filter_end_date(), end_), 1);
    column->addLayout(dates);

    auto* lanes = new QVBoxLayout;
    lanes->setSpacing(12);
    // Both boxes start unticked and get their real value from follow. A press toggles the lane in
    // the draft, and the box shows the result when the state comes back.
    internal_ = new CommonCheckBox(
        false,
        [this] {
            container_.read(myTasksNotifierProvider(scope_)).toggleDraftLane(TaskLane::internal);
        },
        taskFilterCaption(ticketTexts.request_ticket_internal(), fields), fields);
    internal_->setObjectName(QStringLiteral("taskFilterInternal"));
    external_ = new CommonCheckBox(
        false,
        [this] {
            container_.read(myTasksNotifierProvider(scope_)).toggleDraftLane(TaskLane::external);
        },
        taskFilterCaption(ticketTexts.request_ticket_external(), fields), fields);
    external_->setObjectName(QStringLiteral("taskFilterExternal"));
    lanes->addWidget(internal_);
    lanes->addWidget(external_);
    column->addLayout(lanes);
    // Keeps the fields together at the top when the sheet is taller than they are.
    column->addStretch(1);
    scroll->setWidget(fields);
    layout->addWidget(scroll, 1);
    layout->addSpacing(16);

    // The actions, of equal width.
    auto* actions = new QHBoxLayout;
    actions->setSpacing(16);
    reset_ = new CommonOutlinedButton(todo.task_reset(), this);
    reset_->setObjectName(QStringLiteral("taskFilterReset"));
    // The constant carries its alpha in the top byte, so it goes through fromRgba, which keeps it;
    // the plain QColor constructor ignores it.
    reset_->setBorderColor(QColor::fromRgba(kTaskFilterResetBorder));
    search_ = new CommonButton(texts.search(), this);
    search_->setObjectName(QStringLiteral("taskFilterSearch"));
    const int height = desktop ? 46 : 41;
    reset_->setFixedHeight(height);
    search_->setFixedHeight(height);
    actions->addWidget(reset_, 1);
    actions->addWidget(search_, 1);
    layout->addLayout(actions);

    container_.listen(
        myTasksNotifierProvider(scope_), this, [this](const MyTasksState& shown) { follow(shown); },
        false);
    // These listeners exist just for the field the scope has, as followCreators and followRoster
    // use their field without a null check.
    if (creator_) {
        container_.listen(
            taskCreatorOptionsProvider(scope_), this,
            [this](const QList<TaskMemberChoice>&) { followCreators(); }, false);
    }
    if (assignee_) {
        container_.listen(
            companySelectMembersProvider, this,
            [this](const AsyncValue<QList<CompanyMember>>&) { followRoster(); }, false);
        // The roster may have been loaded before this sheet opened, so the options are filled once
        // by hand and not left to the next change.
        followRoster();
    }
    // Comes last because follow touches nearly all the controls made above, and brings them to the
    // drafts as they stand now.
    follow(state);
}

TaskFilterSheet::~TaskFilterSheet() = default;

// Copies the drafts into the controls, never the other way round. It runs for each change of the
// state, including those caused by this form's own callbacks, so setting a value that is already
// shown must do no harm.
void TaskFilterSheet::follow(const MyTasksState& state) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // A change from outside the field (a reset) reaches it; typing is never overwritten.
    const QString search = state.draftSearch.value_or(QString());
    // Both sides are compared without outer spaces. While the user types "roof " and the draft
    // holds "roof", the field keeps its space; rewriting it would pull the space away before the
    // next word. After a reset the draft is empty, the texts differ and the field is cleared.
    if (search.trimmed() != title_->text().trimmed()) {
        title_->setText(search);
    }
    // The dropdown is given the localized title and not the id; an empty text stands for no
    // choice.
    status_->setValue(state.draftStatus
                          ? WorkRequestBoardStatusApi::localizedTitle(*state.draftStatus, texts)
                          : QString());
    priority_->setValue(state.draftPriority
                            ? WorkRequestPriorityApi::localizedTitle(
                                  static_cast<WorkRequestPriority>(*state.draftPriority), texts)
                            : QString());
    if (assignee_) {
        assignee_->setValue(state.draftAssignee ? state.draftAssignee->name : QString());
    }
    start_->setValue(state.draftStartDate);
    end_->setValue(state.draftEndDate);
    internal_->setValue(state.draftLanes.contains(TaskLane::internal));
    external_->setValue(state.draftLanes.contains(TaskLane::external));
    // The buttons have an action only while it would change something: Reset while a draft filter
    // is set, Search while hasFilterChanges holds.
    if (state.hasDraftFilters()) {
        reset_->setOnPressed(
            [this] { container_.read(myTasksNotifierProvider(scope_)).resetFilters(); });
    } else {
        reset_->clearOnPressed();
    }
    if (state.hasFilterChanges()) {
        search_->setOnPressed([this] {
            // The drafts are applied before the sheet is closed, while the sheet and its scope are
            // still there to reach the notifier.
            container_.read(myTasksNotifierProvider(scope_)).applyFilters();
            closeSheet();
        });
    } else {
        search_->clearOnPressed();
    }
    if (creator_) {
        // The chosen creator is part of this state, so its shown name is worked out again here as
        // well as when the options change.
        followCreators();
    }
}

// Rebuilds the options and looks up the name for the drafted id in the same pass. If the id is not
// among the options, the field shows no name, but the draft itself is kept.
void TaskFilterSheet::followCreators() {
    const std::optional<QString> chosen =
        container_.read(myTasksNotifierProvider(scope_)).state().draftCreatorId;
    QList<CommonSelectOption> options;
    QString shown;
    for (const TaskMemberChoice& option : container_.read(taskCreatorOptionsProvider(scope_))) {
        options.append({option.id, option.name, {}});
        if (chosen && option.id == *chosen) {
            shown = option.name;
        }
    }
    creator_->setOptions(options);
    creator_->setValue(shown);
}

// A roster without a value, as while it is loading, gives an empty list. The shown value is not
// touched here; it comes from the draft in follow.
void TaskFilterSheet::followRoster() {
    const AsyncValue<QList<CompanyMember>> roster =
        container_.read(companySelectMembersProvider).state();
    QList<CommonSelectOption> options;
    if (roster.hasValue()) {
        for (const CompanyMember& member : roster.value()) {
            options.append({member.id, member.name, {}});
        }
    }
    assignee_->setOptions(options);
}

// Pops the top route of the navigator around the sheet. Without a navigator it does nothing.
void TaskFilterSheet::closeSheet() {
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop();
    }
}

QCoro::Task<void> showTaskFilterSideSheet(QWidget* context, ProviderContainer& container,
                                          TaskScope scope) {
    // Must come before the sheet is created: its constructor fills the fields from the drafts.
    container.read(myTasksNotifierProvider(scope)).beginFilterEdit();
    // The sheet is given the context as parent so that its constructor can read theme, language
    // and screen size from it. It is detached right after, before it is handed to the side sheet.
    auto* sheet = new TaskFilterSheet(container, scope, context);
    sheet->setParent(nullptr);
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? TaskFilterSheet::kDesktopWidth
                             : (context->window() ? context->window()->width() : context->width());
    RightSheetOptions options;
    options.sheetBorderRadius = 5;
    QCoro::Task<QVariant> shown = AppSideSheet::right(context, sheet, width, options);
    // Waiting here is what makes the returned task last as long as the sheet is open.
    co_await std::move(shown);
}
