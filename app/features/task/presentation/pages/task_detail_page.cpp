/*
 * Shows one task with its details, comments and history, and offers the actions that its state and
 * the signed-in user allow. The page listens to the task provider and builds a body from the data;
 * the body works on its own copy of the task, so changed task data shows through a new body. What
 * changes in between, such as the busy flag and the proof note, lives in the task's detail
 * notifier, which the body follows to switch its controls on and off. The functions in task_detail
 * hold those rules apart from the widgets, and the page turns notifier errors into toasts.
 */
#include "features/task/presentation/pages/task_detail_page.h"

#include "common_widget/buttons/common_radio.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/views/async_value_widget.h"
#include "features/auth/presentation/session_providers.h"
#include "features/request_ticket/presentation/offered/request_ticket_create_task_side_sheet.h"
#include "features/request_ticket/presentation/widgets/attachments/request_ticket_attachment_list.h"
#include "features/request_ticket/presentation/widgets/board/ticket_chips.h"
#include "features/request_ticket/presentation/widgets/cards/request_ticket_card.h"
#include "features/request_ticket/presentation/widgets/comments/record_comment_panel.h"
#include "features/request_ticket/presentation/widgets/detail/request_ticket_description_text.h"
#include "features/request_ticket/presentation/widgets/detail/request_ticket_tracking_code.h"
#include "features/request_ticket/presentation/widgets/history/record_history_log_list.h"
#include "features/request_ticket/presentation/widgets/history/record_status_history_list.h"
#include "features/request_ticket/presentation/widgets/request_ticket_avatar.h"
#include "features/request_ticket/presentation/widgets/request_ticket_wrap_layout.h"
#include "features/request_ticket/presentation/widgets/review/request_ticket_top_bar.h"
#include "features/task/presentation/providers/task_state_providers.h"
#include "features/task/presentation/widgets/board/task_pill_widget.h"
#include "features/task/presentation/widgets/board/task_priority_chip.h"
#include "features/task/presentation/widgets/task_reject_side_sheet.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/todo_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The top byte is the alpha, FF for opaque. QColor::fromRgba reads it, so a value without it would
// give an invisible button colour.
constexpr QRgb kTaskDetailBrand = 0xFF1D2AA6;

// A task's lane as a chip.
class TaskLaneChip : public TaskPillWidget {
public:
    TaskLaneChip(WorkRequestBoardStatus lane, QWidget* parent)
        : TaskPillWidget(parent), lane_(lane) {
        // The first refresh has to run here, not in the base constructor: until this body runs,
        // neither this class's lookFor nor lane_ would be ready.
        refresh();
    }

protected:
    TaskPillLook lookFor(const AppThemeData&) const override {
        return RequestTicketStatusChip::look(lane_, AppLocalizations::orEnglish(this));
    }

private:
    WorkRequestBoardStatus lane_;
};

QLabel* taskDetailText(const QString& text, const AppTextStyle& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    applyTextStyle(label, style);
    applyTextColor(label, AppTextColorRole::onSurface);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// ---- the rules

namespace task_detail {

// True when this user owes no proof or a note has been written. Both the Complete button and the
// completed lane depend on it, so the two agree on proof.
bool proofRuleHolds(const Task& task, const std::optional<QString>& userId,
                    const TaskDetailState& state) {
    return !task.needsProofFrom(userId) || state.hasProofNote();
}

// Works out what the body may show or enable from the task, the user and the notifier state,
// without touching a widget. The body asks twice: while it is built, to decide which widgets
// exist, and again in follow, to decide which of them are enabled.
Offer offerFor(const Task& task, const std::optional<QString>& userId,
               const TaskDetailState& state) {
    Offer offer;
    const bool open = task.status == TaskStatus::open;
    const bool rejected = task.boardStatus == WorkRequestBoardStatus::rejected;
    const bool proof = proofRuleHolds(task, userId, state);
    offer.edit = task.canBeEditedBy(userId);
    offer.editEnabled = offer.edit && !state.isBusy;
    offer.createSubtask = task.canBeSplitBy(userId);
    // An open task in the ongoing lane that still owes a proof note gives false; with the note
    // written and no request running it gives true. A rejected task stays false even if its status
    // is open.
    offer.completeEnabled = open && !rejected && proof && !state.isBusy;
    // Rests on the task and the user, not on the note or the busy flag, so the field does not come
    // and go while the user types.
    offer.proofNote = task.needsProofFrom(userId) && open;
    // A task without a lane compares unequal to both values, so it does not count as early and
    // cannot go to ongoing or rejected.
    const bool early = task.boardStatus == WorkRequestBoardStatus::todo ||
                       task.boardStatus == WorkRequestBoardStatus::pending;
    for (WorkRequestBoardStatus lane : kLaneOptions) {
        bool allowed = false;
        if (lane == WorkRequestBoardStatus::ongoing || lane == WorkRequestBoardStatus::rejected) {
            allowed = task.isMovable() && early;
        } else if (lane == WorkRequestBoardStatus::completed) {
            allowed = task.isMovable() && proof;
        }
        offer.lanes.insert(lane, allowed);
    }
    return offer;
}

// Folds priority and due date into one of three choices, with urgent winning over the date. An
// urgent task with a due date gives urgent, a non-urgent one with a date gives scheduled, and one
// without a date gives normal.
RequestTicketPriority radioOf(const Task& task) {
    if (task.priority == TaskPriority::urgent) {
        return RequestTicketPriority::urgent;
    }
    return task.dueAt ? RequestTicketPriority::scheduled : RequestTicketPriority::normal;
}

RequestTicketTaskEdit editSeedOf(const Task& task) {
    RequestTicketTaskEdit edit;
    edit.assigneeId = task.assigneeId;
    edit.description = task.description;
    edit.dueAt = task.dueAt;
    // Uses the same two lanes as the early test in offerFor, so the two must change together. A
    // task that is ongoing, completed, rejected or without a lane opens in the sheet with this
    // false.
    edit.isWorkEditable = task.boardStatus == WorkRequestBoardStatus::todo ||
                          task.boardStatus == WorkRequestBoardStatus::pending;
    edit.priority = radioOf(task);
    edit.taskId = task.id;
    edit.title = task.title;
    return edit;
}

// Copies field by field so that the ticket attachment list can show a task's files. The order is
// kept, and a field added to the ticket type stays at its default until it is copied here too.
QList<RequestTicketAttachment> asTicketAttachments(const QList<TaskAttachment>& attachments) {
    QList<RequestTicketAttachment> converted;
    converted.reserve(attachments.size());
    for (const TaskAttachment& file : attachments) {
        RequestTicketAttachment attachment;
        attachment.id = file.id;
        attachment.name = file.fileName;
        attachment.sizeLabel = file.sizeLabel;
        attachment.previewUrl = file.previewUrl;
        attachment.attachment = file.attachment;
        converted.append(attachment);
    }
    return converted;
}

// Names a lane as this page words it: a dash for no lane, the same text as the Complete button for
// completed, and the lane's usual title otherwise. The status options and the status history share
// it, so a lane reads the same in both.
QString statusLabel(const AppLocalizations& texts, std::optional<WorkRequestBoardStatus> lane) {
    if (!lane) {
        return QStringLiteral("—");
    }
    if (*lane == WorkRequestBoardStatus::completed) {
        return texts.todoTexts().task_complete();
    }
    return WorkRequestBoardStatusApi::localizedTitle(*lane, texts);
}

// Handed to the status history list as a function, so its signature has to keep fitting what that
// list takes. isFrom picks the old lane of the change, otherwise the new one.
TicketStatusSide statusSide(const QWidget* context, const RecordStatusChange& change, bool isFrom) {
    const std::optional<WorkRequestBoardStatus> lane =
        isFrom ? change.fromBoardStatus : change.toBoardStatus;
    // A side without a lane borrows the colour of pending but still reads as a dash, because the
    // label is made from the original value, not the substitute.
    return TicketStatusSide{
        ticketColumnInk(context, lane ? lane : std::optional(WorkRequestBoardStatus::pending)),
        statusLabel(AppLocalizations::orEnglish(context), lane)};
}

} // namespace task_detail

// ---- the body

TaskDetailBody::TaskDetailBody(ProviderContainer& container, Task task, QWidget* parent)
    : QWidget(parent), container_(container), task_(std::move(task)) {
    setObjectName(QStringLiteral("taskDetailBody"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    const TodoTexts& todo = texts.todoTexts();
    // The parent is measured because a widget under construction has no real size yet. The answer
    // is used for the columns and the button widths below, and follow does not revisit it.
    const bool desktop = ScreenSizeUtil::isDesktopSize(parent ? parent : this);
    const std::optional<QString> user = userId();
    const TaskDetailState& state = container_.read(taskDetailNotifierProvider(task_.id)).state();
    const task_detail::Offer offer = task_detail::offerFor(task_, user, state);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 24, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addSpacing(20);

    // Besides making the card, this records it in cards_, which cardTitles and card search. The
    // titles therefore come out in the order of the calls below, left cards before right ones.
    const auto section = [&](const QString& title, const QString& icon, QWidget* child) {
        auto* card = new RequestTicketSectionCard(title, icon, child, this);
        cards_.append(card);
        return card;
    };
    QList<QWidget*> left;
    left.append(buildInfo());
    // Sections that depend on data are left out when there is none, here and for attachments,
    // assignee and both histories. The status and comment cards are built regardless.
    if (!task_.description.isEmpty()) {
        left.append(section(todo.task_description(),
                            QStringLiteral("assets/svgs/document_icon.svg"),
                            new RequestTicketDescriptionText(container_, task_.description)));
    }
    if (!task_.attachments.isEmpty()) {
        left.append(
            section(todo.task_attachments(), QStringLiteral("assets/svgs/file_attachment_icon.svg"),
                    new RequestTicketAttachmentList(
                        container_, task_detail::asTicketAttachments(task_.attachments), this)));
    }
    if (task_.hasAssigneeName()) {
        auto* person = new QWidget;
        auto* row = new QHBoxLayout(person);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        row->addWidget(
            new RequestTicketAvatar(container_, task_.assigneeName, task_.assigneeProfile, 32));
        row->addWidget(taskDetailText(task_.assigneeName, AppTextStyle{16, 500}, person));
        row->addStretch();
        left.append(section(todo.task_board_assignee(), QString(), person));
    }
    if (offer.proofNote) {
        proof_ = new CommonTextField;
        proof_->setObjectName(QStringLiteral("taskDetailProofNote"));
        proof_->setFieldWidth(std::nullopt);
        proof_->setMinLines(3);
        proof_->setMaxLines(6);
        // The note comes from the notifier, so one typed earlier can carry over when the page
        // builds a new body. The changed signal is connected further down, so this filling is not
        // reported back as an edit.
        proof_->setText(state.proofNote);
        proof_->setAccessibleName(todo.task_note());
        if (QWidget* editor = proof_->editor()) {
            editor->setAccessibleName(todo.task_note());
        }
        // The text goes to the notifier instead of being kept here. The resulting state comes back
        // through follow, which is how writing a note enables the Complete button and the
        // completed lane.
        connect(proof_, &CommonTextField::changed, this, [this](const QString& text) {
            container_.read(taskDetailNotifierProvider(task_.id)).setProofNote(text);
        });
        left.append(section(todo.task_note(), QString(), proof_));
    }
    left.append(section(todo.task_change_status(), QString(), buildStatusCard()));
    if (!task_.statusHistory.isEmpty()) {
        left.append(section(todo.task_status_change_history(),
                            QStringLiteral("assets/svgs/history_log_icon.svg"),
                            new RecordStatusHistoryList(container_, task_.statusHistory,
                                                        &task_detail::statusSide)));
    }

    QList<QWidget*> right;
    if (offer.createSubtask) {
        auto* face = new QWidget;
        // Lets clicks on the icon and label fall through to the ink well around them; otherwise
        // the face could take the mouse events itself.
        face->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* row = new QHBoxLayout(face);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addStretch();
        const QColor accent = ThemeController::themeOf(parent ? parent : this).colors.brandText;
        row->addWidget(
            new CommonSvg(QStringLiteral("assets/svgs/plus_bold_icon.svg"), 18, 18, accent));
        auto* label = new QLabel(todo.task_create_task());
        label->setFont(AppTheme::font(ThemeController::themeOf(this), AppTextStyle{16, 600}));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, accent);
        label->setPalette(palette);
        row->addWidget(label);
        row->addStretch();
        auto* button = new CommonInkWell(face, [this] { openCreateSubtask(); });
        button->setObjectName(QStringLiteral("taskDetailCreateSubtask"));
        button->setAccessibleName(todo.task_create_task());
        button->setFixedHeight(46);
        button->setBorderRadius(8);
        createSubtask_ = button;
        right.append(section(todo.task_create_new_task(),
                             QStringLiteral("assets/svgs/add_circle_outline_icon.svg"), button));
    }
    right.append(
        section(todo.task_comments(), QStringLiteral("assets/svgs/comment_icon.svg"),
                new RecordCommentPanel(
                    container_, RecordCommentThread{RecordCommentKind::task, task_.id}, true)));
    if (!task_.history.isEmpty()) {
        right.append(section(todo.task_history_log(),
                             QStringLiteral("assets/svgs/history_log_icon.svg"),
                             new RecordHistoryLogList(container_, task_.history)));
    }

    // The closing stretch takes up the spare height, so the cards of the shorter column stay at
    // the top instead of spreading out beside the longer one.
    const auto stack = [](const QList<QWidget*>& cards) {
        auto* layout = new QVBoxLayout;
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(16);
        for (QWidget* card : cards) {
            layout->addWidget(card);
        }
        layout->addStretch();
        return layout;
    };
    if (desktop) {
        auto* columns = new QHBoxLayout;
        columns->setSpacing(20);
        columns->addLayout(stack(left), 1);
        columns->addLayout(stack(right), 1);
        column->addLayout(columns);
    } else {
        // In a single column the right cards follow the left ones, so creating a subtask, the
        // comments and the history log come after the status cards.
        column->addLayout(stack(left + right));
    }

    column->addSpacing(32);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    if (desktop) {
        actions->addStretch();
    }
    // Built only for a user who may edit, which is why follow tests edit_ before touching it.
    // Complete is built for everyone and is switched off by taking away its press handler.
    if (offer.edit) {
        edit_ = new CommonOutlinedButton(todo.task_edit(), this);
        edit_->setObjectName(QStringLiteral("taskDetailEdit"));
        edit_->setBorderWidth(1);
        edit_->setButtonHeight(46);
        if (desktop) {
            edit_->setButtonWidth(161);
        }
        actions->addWidget(edit_, desktop ? 0 : 1);
    }
    complete_ = new CommonButton(todo.task_complete(), this);
    complete_->setObjectName(QStringLiteral("taskDetailComplete"));
    complete_->setBgColor(QColor::fromRgba(kTaskDetailBrand));
    complete_->setFontSize(16);
    complete_->setButtonHeight(46);
    if (desktop) {
        complete_->setButtonWidth(161);
    }
    // On desktop sizes stretch 0 leaves the button at 161 px, pushed right by the stretch before
    // it. In narrow windows Edit and Complete both have stretch 1 and share the row; without Edit,
    // Complete takes the whole of it.
    actions->addWidget(complete_, desktop ? 0 : 1);
    column->addLayout(actions);
    column->addSpacing(32);

    container_.listen(
        taskDetailNotifierProvider(task_.id), this,
        [this](const TaskDetailState& shown) { follow(shown); }, false);
    // Sets the controls for the state at hand; the listener above serves the later ones. It has to
    // come last, because follow walks lanes_ and uses complete_ without a null test.
    follow(state);
}

TaskDetailBody::~TaskDetailBody() = default;

// Turns the empty id of a session without a user into nullopt, so that the rules see no user
// rather than one whose id is an empty string.
std::optional<QString> TaskDetailBody::userId() const {
    const QString id = container_.read(sessionProvider).state().userId();
    return id.isEmpty() ? std::nullopt : std::optional(id);
}

QWidget* TaskDetailBody::buildHeader() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    auto* title = taskDetailText(task_.title, AppTextStyle{22, 700}, content);
    title->setObjectName(QStringLiteral("taskDetailTitle"));
    title->setWordWrap(true);
    titleRow->addWidget(title, 1);
    if (!task_.trackingCode.isEmpty()) {
        titleRow->addWidget(new RequestTicketTrackingCode(task_.trackingCode, content));
    }
    column->addLayout(titleRow);
    auto* line = new QWidget(content);
    // A wrapping layout lets the creator, the date and the chips move to a further line when the
    // card is too narrow for them side by side.
    auto* wrap = new RequestTicketWrapLayout(12, 8, line);
    auto* creator = new QWidget(line);
    auto* creatorRow = new QHBoxLayout(creator);
    creatorRow->setContentsMargins(0, 0, 0, 0);
    creatorRow->setSpacing(6);
    creatorRow->addWidget(
        new RequestTicketAvatar(container_, task_.creatorName, task_.creatorProfile, 24));
    creatorRow->addWidget(taskDetailText(task_.creatorName, AppTextStyle{14, 500}, creator));
    wrap->addWidget(creator);
    auto* created = new QWidget(line);
    auto* createdRow = new QHBoxLayout(created);
    createdRow->setContentsMargins(0, 0, 0, 0);
    createdRow->setSpacing(6);
    const AppThemeData& theme = ThemeController::themeOf(this);
    createdRow->addWidget(new CommonSvg(QStringLiteral("assets/svgs/calendar_date.svg"), 18, 18,
                                        theme.colorScheme.onSurfaceVariant()));
    createdRow->addWidget(
        taskDetailText(task_.formattedCreatedAt(), AppTextStyle{14, 400}, created));
    wrap->addWidget(created);
    // A task may have no lane; the chip is then left out, since dereferencing the empty optional
    // would be undefined.
    if (task_.boardStatus) {
        wrap->addWidget(new TaskLaneChip(*task_.boardStatus, line));
    }
    wrap->addWidget(new TaskPriorityChip(task_.priority, task_.dueAt.has_value(), line));
    column->addWidget(line);
    auto* card = new RequestTicketCard(content, QMargins(20, 20, 20, 20), std::nullopt, 1, this);
    card->setObjectName(QStringLiteral("taskDetailHeader"));
    // This card has no title label, so it is kept apart from cards_, whose readers call titleLabel
    // on every entry.
    untitled_.append(card);
    return card;
}

QWidget* TaskDetailBody::buildInfo() {
    const TodoTexts& todo = AppLocalizations::orEnglish(this).todoTexts();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const QColor muted = ThemeController::themeOf(this).colorScheme.onSurfaceVariant();
    // Adds one line to the card and remembers its value label. infoValue finds the label by
    // position, so the order of the calls below matters: 0 is the project name and 1 the due date.
    const auto row = [&](const QString& icon, const QString& label, const QString& value) {
        auto* line = new QHBoxLayout;
        line->setSpacing(10);
        line->addWidget(new CommonSvg(icon, 24, 24, muted));
        line->addWidget(taskDetailText(label, AppTextStyle{16, 600}, content), 1);
        auto* shown = taskDetailText(value, AppTextStyle{16, 400}, content);
        shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(shown);
        infoValues_.append(shown);
        column->addLayout(line);
    };
    // A project name can be absent or present but empty; both show the dash.
    const bool hasProject = task_.projectName && !task_.projectName->isEmpty();
    row(QStringLiteral("assets/svgs/briefcase_icon.svg"), todo.task_project_name(),
        hasProject ? *task_.projectName : QStringLiteral("—"));
    row(QStringLiteral("assets/svgs/stopwatch_icon.svg"), todo.task_column_due_date(),
        task_.dueAt ? task_.formattedDueAt() : QStringLiteral("—"));
    auto* card = new RequestTicketCard(content, QMargins(20, 20, 20, 20), std::nullopt, 1, this);
    card->setObjectName(QStringLiteral("taskDetailInfo"));
    untitled_.append(card);
    return card;
}

// Builds one radio per lane option whether or not it is allowed now. follow enables or dims them
// afterwards through lanes_, so the map must be filled before the first follow.
QWidget* TaskDetailBody::buildStatusCard() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* options = new QWidget;
    options->setObjectName(QStringLiteral("taskDetailLaneOptions"));
    auto* wrap = new RequestTicketWrapLayout(24, 8, options);
    for (WorkRequestBoardStatus lane : task_detail::kLaneOptions) {
        auto* radio = new CommonRadio<WorkRequestBoardStatus>(
            lane, task_.boardStatus,
            [this](const WorkRequestBoardStatus& picked) { pickLane(picked); },
            task_detail::statusLabel(texts, lane), options);
        radio->setLabelFontSize(16);
        lanes_.insert(lane, radio);
        wrap->addWidget(radio);
    }
    statusCard_ = options;
    return options;
}

// Brings the controls in line with a notifier state. It runs at the end of construction and again
// for states that arrive later, so it has to be repeatable: it reuses the dimming effects and
// replaces or clears the press handlers.
void TaskDetailBody::follow(const TaskDetailState& state) {
    const task_detail::Offer offer = task_detail::offerFor(task_, userId(), state);
    for (auto it = lanes_.begin(); it != lanes_.end(); ++it) {
        const bool enabled = offer.lanes.value(it.key()) && !state.isBusy;
        // Remembered for pickLane, which checks it again before acting on a pick.
        laneEnabled_.insert(it.key(), enabled);
        // Dimmed options ignore taps.
        it.value()->setEnabled(enabled);
        auto* dim = qobject_cast<QGraphicsOpacityEffect*>(it.value()->graphicsEffect());
        // The effect is made on the first pass and later only changes its opacity. The radio owns
        // it, and setting another one would delete it.
        if (!dim) {
            dim = new QGraphicsOpacityEffect(it.value());
            it.value()->setGraphicsEffect(dim);
        }
        dim->setOpacity(enabled ? 1.0 : 0.5);
    }
    if (edit_) {
        if (offer.editEnabled) {
            edit_->setOnPressed([this] { openEdit(); });
        } else {
            edit_->clearOnPressed();
        }
    }
    // A loading button is left alone: completing can bring new states here while its press is
    // still under way, and the handler should not be swapped or cleared in the middle of that.
    if (!complete_->isLoading()) {
        if (offer.completeEnabled) {
            // The button passes in done and waits for it to be called, so the handler may return
            // while the request is still running.
            complete_->setOnPressedDeferred([this](std::function<void()> done) {
                QPointer<TaskDetailBody> self(this);
                // The lambda captures nothing and takes what it needs as parameters. Parameters
                // are kept in the coroutine's frame, while captures would die with the lambda
                // object, which is gone after the first suspension.
                [](QPointer<TaskDetailBody> body, std::function<void()> finished,
                   ProviderContainer& container, Task task,
                   std::optional<QString> user) -> QCoro::Task<void> {
                    QCoro::Task<std::optional<QString>> running =
                        container.read(taskDetailNotifierProvider(task.id)).complete(task, user);
                    co_await std::move(running);
                    // The body can be destroyed during the wait, for instance when new task data
                    // makes the page build another one. The QPointer is then null and done is not
                    // called, as the button it belongs to went with the body.
                    if (body) {
                        finished();
                    }
                }(self, std::move(done), container_, task_, userId());
            });
        } else {
            complete_->clearOnPressed();
        }
    }
}

CommonRadio<WorkRequestBoardStatus>* TaskDetailBody::laneOption(WorkRequestBoardStatus lane) const {
    // A lane that has no option gives null, so callers have to test the result.
    return lanes_.value(lane);
}

bool TaskDetailBody::laneOptionEnabled(WorkRequestBoardStatus lane) const {
    return laneEnabled_.value(lane);
}

// A row that is negative or past the end, or whose label is null, gives an empty string instead of
// failing.
QString TaskDetailBody::infoValue(int row) const {
    return row >= 0 && row < infoValues_.size() && infoValues_.at(row) ? infoValues_.at(row)->text()
                                                                       : QString();
}

QStringList TaskDetailBody::cardTitles() const {
    QStringList titles;
    for (RequestTicketSectionCard* card : cards_) {
        titles << card->titleLabel()->text();
    }
    return titles;
}

// Compares with the title as shown, so the caller must pass the localized text. The first match
// wins, and a section that was left out gives null.
RequestTicketSectionCard* TaskDetailBody::card(const QString& title) const {
    for (RequestTicketSectionCard* card : cards_) {
        if (card->titleLabel()->text() == title) {
            return card;
        }
    }
    return nullptr;
}

// Keeps openEdit and openCreateSubtask from opening a sheet while another route lies over this
// one. Without a navigator, a current route or a route of its own the body counts as topmost, so
// it also works when placed outside a navigator.
bool TaskDetailBody::isTopmost() const {
    Navigator* navigator = Navigator::of(this);
    if (!navigator || !navigator->currentRoute()) {
        return true;
    }
    const Route* own = Route::of(this);
    return !own || own == navigator->currentRoute();
}

void TaskDetailBody::pickLane(WorkRequestBoardStatus lane) {
    const TaskDetailState& state = container_.read(taskDetailNotifierProvider(task_.id)).state();
    // Checked again here because the notifier may have become busy since follow last set the
    // options.
    if (state.isBusy || !laneEnabled_.value(lane)) {
        return;
    }
    TaskDetailNotifier& notifier = container_.read(taskDetailNotifierProvider(task_.id));
    // Ongoing and completed go straight to the notifier, while rejected first opens a side sheet.
    // Other lanes have no action.
    if (lane == WorkRequestBoardStatus::ongoing) {
        // Not awaited: the coroutine goes on by itself after this handle is dropped. The returned
        // error is not read either; the page shows errors from the notifier's state.
        QCoro::Task<std::optional<QString>> running = notifier.markOngoing();
        Q_UNUSED(running);
    } else if (lane == WorkRequestBoardStatus::completed) {
        QCoro::Task<std::optional<QString>> running = notifier.complete(task_, userId());
        Q_UNUSED(running);
    } else if (lane == WorkRequestBoardStatus::rejected) {
        QCoro::Task<void> sheet = showTaskRejectSideSheet(this, container_, task_.id);
        Q_UNUSED(sheet);
    }
}

// Clicks the real button, so the call takes the same path as a user's press, including the wait
// for done. It does nothing while the button cannot be pressed.
void TaskDetailBody::pressComplete() {
    if (complete_->canPress()) {
        complete_->click();
    }
}

void TaskDetailBody::openEdit() {
    if (!isTopmost()) {
        return;
    }
    RequestTicketCreateTaskSheetArgs args;
    args.edit = task_detail::editSeedOf(task_);
    QPointer<TaskDetailBody> self(this);
    // The id and the arguments are passed by value because the sheet may stay open longer than
    // this body, and task_ with it, exists.
    [](QPointer<TaskDetailBody> body, ProviderContainer& container, QString id,
       RequestTicketCreateTaskSheetArgs sheet) -> QCoro::Task<void> {
        QCoro::Task<bool> shown =
            showRequestTicketCreateTaskSideSheet(body, container, std::move(sheet));
        const bool saved = co_await std::move(shown);
        // A sheet closed without saving refreshes nothing, and neither does one that outlives the
        // body.
        if (saved && body) {
            container.read(taskDetailNotifierProvider(id)).refreshTaskAndQueues();
        }
    }(self, container_, task_.id, std::move(args));
}

void TaskDetailBody::openCreateSubtask() {
    if (!isTopmost()) {
        return;
    }
    RequestTicketCreateTaskSheetArgs args;
    // The parent id ties the new task to this one, and the parent's proof requirement goes along
    // with it. Unlike in openEdit, args.edit is left alone, so the sheet has no existing task to
    // start from.
    args.parentId = task_.id;
    args.parentRequiresProof = task_.requiresProof;
    QPointer<TaskDetailBody> self(this);
    [](QPointer<TaskDetailBody> body, ProviderContainer& container, QString id,
       RequestTicketCreateTaskSheetArgs sheet) -> QCoro::Task<void> {
        QCoro::Task<bool> shown =
            showRequestTicketCreateTaskSideSheet(body, container, std::move(sheet));
        const bool saved = co_await std::move(shown);
        if (saved && body) {
            container.read(taskDetailNotifierProvider(id)).refreshTaskAndQueues();
        }
    }(self, container_, task_.id, std::move(args));
}

// ---- the page

TaskDetailPage::TaskDetailPage(ProviderContainer& container, QString taskId, QWidget* parent)
    : QWidget(parent), container_(container), taskId_(std::move(taskId)),
      topBar_(new RequestTicketTopBar(
          AppLocalizations::orEnglish(parent).todoTexts().task_detail_page_title(), this)),
      area_(new AsyncValueWidget) {
    setObjectName(QStringLiteral("taskDetailPage"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(topBar_);
    // Named, so screen readers can leave the page too.
    topBar_->backButton()->setAccessibleName(AppLocalizations::orEnglish(parent).back());
    area_->setObjectName(QStringLiteral("taskDetailArea"));
    area_->setSkipLoadingOnRefresh(true);
    area_->setSkipLoadingOnReload(true);
    area_->setSkipError(false);
    // Retrying drops the provider's value instead of calling a load directly. The outcome comes
    // back through the listener below, as any other change of the task does.
    area_->setOnRetry([this] { container_.invalidate(taskByIdProvider(taskId_)); });
    column->addWidget(area_, 1);
    container_.listen(
        taskByIdProvider(taskId_), this, [this](const AsyncValue<Task>&) { showTask(); }, false);
    container_.listen(
        taskDetailNotifierProvider(taskId_), this,
        [this](const TaskDetailState& state) {
            if (state.error) {
                AppToast::Options options;
                options.isError = true;
                AppToast::show(AppLocalizationsExt::resolve_api_error(
                                   AppLocalizations::orEnglish(this), *state.error),
                               options);
                // Clearing after the toast keeps the next state change from showing the same error
                // again. The text is resolved first, because the error is read through the state
                // passed in. The cleared state has no error, so the listener does not go round in
                // circles.
                container_.read(taskDetailNotifierProvider(taskId_)).clearError();
            }
        },
        false);
    // Shows whatever the provider holds already; the listeners above take care of later changes.
    showTask();
}

TaskDetailPage::~TaskDetailPage() = default;

TaskDetailBody* TaskDetailPage::body() const {
    // body_ may still point to an earlier body while the area shows something else, so it is
    // handed out only while data is on show.
    return area_->shown() == AsyncValueWidget::Shown::data ? body_.data() : nullptr;
}

// Reads the provider afresh instead of taking the listener's value, so that the constructor and
// the listener can share one path.
void TaskDetailPage::showTask() {
    const AsyncValue<Task> value = container_.read(taskByIdProvider(taskId_)).state();
    area_->setValue<Task>(
        value,
        [this](const Task& task) -> QWidget* {
            // Each run of this builder makes a new scroll area and body, and body_ then points to
            // the newest one. The returned widget goes to the area.
            auto* scroll = new QScrollArea;
            scroll->setFrameShape(QFrame::NoFrame);
            // The content follows the width of the viewport, and with the horizontal bar off, long
            // text has to wrap instead of being scrolled sideways.
            scroll->setWidgetResizable(true);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            auto* centre = new QWidget;
            auto* row = new QHBoxLayout(centre);
            const bool desktop = ScreenSizeUtil::isDesktopSize(this);
            row->setContentsMargins(desktop ? 24 : 16, 0, desktop ? 24 : 16, 0);
            // The area is passed as a first parent because the body's constructor takes its texts
            // and size from its parent. Adding the body to the row then moves it under centre.
            body_ = new TaskDetailBody(container_, task, area_);
            // With 1600 px of room on a desktop size, the margins leave 1552, of which the body
            // takes 1240.
            body_->setMaximumWidth(1240);
            row->addWidget(body_);
            scroll->setWidget(centre);
            return scroll;
        },
        AsyncValueWidget::LoadingCause::reload);
}
