/*
 * Runs the sheet in which a request ticket task is created or edited. The show function hands the
 * sheet to the side-sheet route and turns the route's result into a bool. Inside the sheet, data
 * moves in a loop: a field's callback writes to the form notifier, the changed state comes back
 * through the form subscription, and apply() pushes it into the widgets. The key decides which
 * fields are built, so later code tests a field's pointer before using it. The constructor depends
 * on its order: subscribe, build the widgets, install the close guard, then apply the state once.
 * Both a finished save and a discard end in close().
 */
#include "features/request_ticket/presentation/offered/request_ticket_create_task_side_sheet.h"

#include "common_widget/buttons/common_radio.h"
#include "common_widget/buttons/common_switch.h"
#include "common_widget/common_button.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/pickers/common_date_picker.h"
#include "common_widget/pickers/common_time_picker.h"
#include "features/member/presentation/offered/company_member_type_ahead.h"
#include "features/request_ticket/domain/entities/request_ticket_project.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"
#include "features/request_ticket/presentation/widgets/cards/request_ticket_card.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_attachment_field.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_paste_scope.h"
#include "features/request_ticket/presentation/widgets/request_ticket_avatar.h"
#include "features/request_ticket/presentation/widgets/sheets/request_ticket_sheet_pieces.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/request_ticket_texts.h"
#include "l10n/texts/shell_texts.h"
#include "shared/composer_close/close_prompt_texts.h"
#include "shared/composer_close/composer_route_guard.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Used between the form's fields and again as the top margin of the member area, so that the area
// brings its own gap along when it is shown.
constexpr int kFieldGap = 16;
constexpr int kRadioGap = 40;
// Shared by the date and time pickers, which stand side by side and have to be equally high.
constexpr int kPickerHeight = 46;
constexpr int kLabelSize = 14;
constexpr int kAvatarSize = 24;

// Makes the small wrapping line used for notes and errors. Plain text is forced because QLabel
// otherwise guesses the format and would render markup found in a message.
QLabel* lineLabel(const QString& text, AppTextColorRole role, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    applyTextStyle(label, AppTextStyle{12, 400});
    applyTextColor(label, role);
    return label;
}

// Keeps `pinned` at the right end of its parent, centred on the height.
class EndPin : public QObject {
public:
    // The filter is a child of `host`, so it goes away with it. `pinned` must already be a child
    // of `host`, since place() moves it in the host's coordinates. The call to place() here gives
    // it a position before the first resize arrives.
    EndPin(QWidget* pinned, QWidget* host) : QObject(host), pinned_(pinned) {
        host->installEventFilter(this);
        place(host);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            place(static_cast<QWidget*>(watched));
        }
        // Returning false lets the host handle the resize as usual; true would swallow the event.
        return false;
    }

private:
    // Leaves 12 pixels between the pinned widget and the right edge. With a host of 300 by 46 and
    // a size hint of 10 by 10, it lands at x = 300 - 10 - 12 = 278 and y = (46 - 10) / 2 = 18.
    void place(QWidget* host) {
        const QSize size = pinned_->sizeHint();
        pinned_->resize(size);
        pinned_->move(host->width() - size.width() - 12, (host->height() - size.height()) / 2);
    }

    // Not owned here. It has to live as long as the host can still be resized.
    QWidget* pinned_;
};

// Builds the key that selects the form notifier. The assignee list is left out, so two sheets that
// differ only in their candidates have equal key fields; the list stays in the sheet itself.
RequestTicketCreateTaskKey keyOf(const RequestTicketCreateTaskSheetArgs& args) {
    return {.edit = args.edit,
            .parentId = args.parentId,
            .parentRequiresProof = args.parentRequiresProof,
            .ticket = args.target};
}

} // namespace

// Suspends until the sheet's route has closed. The sheet stores `container` by reference, so the
// container has to outlive the sheet, not just this call.
QCoro::Task<bool> showRequestTicketCreateTaskSideSheet(QWidget* context,
                                                       ProviderContainer& container,
                                                       RequestTicketCreateTaskSheetArgs args) {
    auto* sheet = new RequestTicketCreateTaskSheet(container, std::move(args));
    // Measured from `context`, because the new sheet has not been placed in a window yet.
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? double(RequestTicketCreateTaskSheet::kDesktopWidth)
                             : ScreenSizeUtil::getScreenWidth(context);
    RightSheetOptions options;
    options.sheetBorderRadius = RequestTicketCreateTaskSheet::kCornerRadius;
    QCoro::Task<QVariant> showing = AppSideSheet::right(context, sheet, width, options);
    const QVariant result = co_await showing;
    // A close that delivers no result gives an invalid QVariant, which counts as not saved.
    co_return result.isValid() && result.toBool();
}

// Needs `args` by value: the key is built from it first, then the assignee list is moved out into
// candidates_. The due fields are built without values and the submit button without an action, so
// the form's state reaches them through the apply() at the end.
RequestTicketCreateTaskSheet::RequestTicketCreateTaskSheet(ProviderContainer& container,
                                                           RequestTicketCreateTaskSheetArgs args,
                                                           QWidget* parent)
    : QWidget(parent), ComposerCloseMixin(this), container_(container), key_(keyOf(args)),
      candidates_(std::move(args.assignees)) {
    setObjectName(QStringLiteral("requestTicketCreateTaskSheet"));
    const AppLocalizations& common = AppLocalizations::orEnglish(this);
    const RequestTicketTexts& texts = common.requestTicketTexts();
    // Subscribing first keeps the form alive while the fields are built and read it.
    formSubscription_ =
        container_.listen(requestTicketCreateTaskNotifierProvider(key_),
                          [this](const RequestTicketCreateTaskState& state) { apply(state); });

    // Created without a parent because it is installed in one of two ways further down: nested in
    // the outer layout for an edit, or as the layout of the paste scope's body for a new task. Qt
    // gives the widgets in it their parent at that point.
    auto* column = new QVBoxLayout;
    column_ = column;
    applyPadding();
    column->setSpacing(0);
    header_ = new request_ticket_sheets::create_task::Header(
        isEdit() ? texts.request_ticket_edit_task() : texts.request_ticket_create_task(),
        closeAction(),
        isStandalone() ? std::optional<QString>(texts.request_ticket_form_subtitle())
                       : std::nullopt);
    column->addWidget(header_);
    column->addSpacing(20);

    // Only the fields scroll. The header and the submit button are added to the column outside
    // this area and stay in view, while the stretch of 1 gives the area the spare height.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("requestTicketCreateTaskFields"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(buildFields());
    column->addWidget(scroll, 1);
    column->addSpacing(20);

    submit_ = new CommonButton(isEdit() ? texts.request_ticket_update() : common.create());
    submit_->setObjectName(QStringLiteral("requestTicketCreateTaskSubmit"));
    submit_->setButtonWidth(161);
    submit_->setButtonHeight(46);
    submit_->setBgColor(QColor::fromRgba(kBrand));
    submit_->setTextColor(Qt::white);
    column->addWidget(submit_, 0, Qt::AlignRight);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // An edit has no attachment field, so it gets the plain column without the paste scope.
    if (isEdit()) {
        outer->addLayout(column);
    } else {
        // The whole sheet takes pasted images as attachments.
        auto* body = new QWidget;
        body->setLayout(column);
        // The paste handler captures a copy of the key and the container's address rather than the
        // sheet, and looks up the notifier when a paste happens.
        const RequestTicketCreateTaskKey key = key_;
        ProviderContainer* at = &container_;
        auto* scope = new RequestTicketPasteScope(
            [at, key]() {
                return at->read(requestTicketCreateTaskNotifierProvider(key)).intake().pasteImage();
            },
            {}, body, this);
        scope->setObjectName(QStringLiteral("requestTicketCreateTaskPasteScope"));
        outer->addWidget(scope);
    }

    if (project_) {
        // The listener reports later changes; the direct call after it shows whatever the provider
        // holds already, be it a list, a loading state or an error.
        container_.listen(requestTicketProjectsProvider, this, [this] { refreshProjects(); });
        refreshProjects();
    }
    if (ticketAssignee_) {
        // The roster is needed only when the caller named no candidates. With a given list there
        // is nothing to listen for, and the single refresh below fills the dropdown.
        if (candidates_.isEmpty()) {
            container_.listen(requestTicketRosterCandidatesProvider, this,
                              [this] { refreshTicketAssignees(); });
        }
        refreshTicketAssignees();
    }
    ComposerRouteGuard::install(*this);
    // First full sync of the widgets. It has to come after they are all built, because apply()
    // uses submit_ without a null check.
    apply(form().state());
}

// Runs twice or more: from the constructor, where the desktop test cannot yet rely on the final
// window, and again on each show. It needs column_ to be set.
void RequestTicketCreateTaskSheet::applyPadding() {
    // Known only once the sheet is placed in its window.
    const int side = ScreenSizeUtil::isDesktopSize(this) ? 44 : 16;
    column_->setContentsMargins(side, 24, side, 24);
}

// The margins are corrected before the base class handles the event.
void RequestTicketCreateTaskSheet::showEvent(QShowEvent* event) {
    applyPadding();
    QWidget::showEvent(event);
}

// Ends the subscription before any member is destroyed. Its callback captures `this`, and members
// declared after formSubscription_, such as shownError_, would otherwise be gone while the
// callback could still run.
RequestTicketCreateTaskSheet::~RequestTicketCreateTaskSheet() {
    formSubscription_ = {};
}

// Looks the notifier up by key on each call instead of keeping a reference. The subscription made
// in the constructor keeps that same form alive between calls.
RequestTicketCreateTaskNotifier& RequestTicketCreateTaskSheet::form() const {
    return container_.read(requestTicketCreateTaskNotifierProvider(key_));
}

// Stacks a label over a field and returns the block without a parent; the layout it is added to
// adopts it. The field is adopted by the block in the same way. A null `field` gives a block with
// just the label.
QWidget* RequestTicketCreateTaskSheet::labelled(const QString& label, bool required,
                                                QWidget* field) {
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(
        new request_ticket_sheets::create_task::FieldLabel(label, kLabelSize, required, block));
    if (field) {
        column->addWidget(field);
    }
    return block;
}

// Chooses the fields by purpose. A new task gets title, priority, project, due row, assignees,
// proof, description and attachments, plus the related ticket if it stands alone. An edit has no
// project, proof or attachments. An edit whose work is no longer editable comes down to the
// started note and the assignees.
QWidget* RequestTicketCreateTaskSheet::buildFields() {
    const AppLocalizations& common = AppLocalizations::orEnglish(this);
    const RequestTicketTexts& texts = common.requestTicketTexts();
    const RequestTicketCreateTaskState& state = form().state();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(kFieldGap);

    if (isWorkEditable()) {
        title_ = new CommonTextField;
        title_->setObjectName(QStringLiteral("requestTicketCreateTaskTitle"));
        title_->setHintText(QStringLiteral("e.g. Photograph the finished window display"));
        // Filled before the signal is connected, so that showing the initial text is not written
        // back to the form as an edit. The related and description fields keep the same order.
        title_->setText(state.title);
        connect(title_, &CommonTextField::changed, this,
                [this](const QString& text) { form().setTitle(text); });
        column->addWidget(labelled(texts.request_ticket_key_title(), true, title_));
        column->addWidget(buildPriority());
    } else {
        started_ =
            lineLabel(texts.request_ticket_task_started(), AppTextColorRole::mutedText, body);
        started_->setObjectName(QStringLiteral("requestTicketCreateTaskStarted"));
        // Replaces the 12 point-size style set by lineLabel(), as this note stands in for whole
        // fields.
        applyTextStyle(started_, AppTextStyle{14, 400});
        column->addWidget(started_);
    }

    if (!isEdit()) {
        // The rows, the chosen name and the loading state are set by refreshProjects(), which the
        // constructor calls once the fields exist.
        project_ = new CommonSelectDropdown;
        project_->setObjectName(QStringLiteral("requestTicketCreateTaskProject"));
        project_->setHint(QStringLiteral("Select Project"));
        project_->setSearchHint(common.search());
        project_->setFieldWidth(std::nullopt);
        project_->setBorderColor(requestTicketOutline(this));
        project_->setBorderWidth(0.6);
        project_->setOnChanged(
            [this](const CommonSelectOption& option) { form().setProject(option.id); });
        projectError_ = lineLabel(QString(), AppTextColorRole::error, body);
        projectError_->hide();
        // Groups the dropdown with its error line, so that the 6 pixel gap applies between them
        // and the pair counts as one field under the label.
        auto* slot = new QWidget;
        auto* slotColumn = new QVBoxLayout(slot);
        slotColumn->setContentsMargins(0, 0, 0, 0);
        slotColumn->setSpacing(6);
        slotColumn->addWidget(project_);
        slotColumn->addWidget(projectError_);
        column->addWidget(labelled(QStringLiteral("Project Name"), false, slot));
    }

    if (isStandalone()) {
        related_ = new CommonTextField;
        related_->setObjectName(QStringLiteral("requestTicketCreateTaskRelated"));
        related_->setHintText(texts.request_ticket_tracking_code_hint());
        related_->setText(state.relatedTrackingCode);
        connect(related_, &CommonTextField::changed, this,
                [this](const QString& text) { form().setRelatedTrackingCode(text); });
        // The chevron sits inside the field's border, at its end.
        QLineEdit* line = related_->lineEdit();
        // Reserves room at the end of the line, where the chevron is pinned, so long input does
        // not run on to the edge.
        line->setTextMargins(0, 0, 20, 0);
        // Both the chevron and its pin are children of the line edit, so they are freed with it
        // and need no pointer here.
        new EndPin(new request_ticket_sheets::create_task::DownChevron(line), line);
        column->addWidget(labelled(texts.request_ticket_related_tickets(), false, related_));
    }

    if (isWorkEditable()) {
        column->addWidget(buildDueRow());
    }
    column->addWidget(buildAssignees());
    if (!isEdit()) {
        column->addWidget(buildProof());
    }
    if (isWorkEditable()) {
        description_ = new CommonTextField;
        description_->setMinLines(5);
        description_->setMaxLines(8);
        description_->setObjectName(QStringLiteral("requestTicketCreateTaskDescription"));
        description_->setHintText(QStringLiteral("Enter here"));
        description_->setText(state.description);
        connect(description_, &CommonTextField::changed, this,
                [this](const QString& text) { form().setDescription(text); });
        column->addWidget(labelled(texts.request_ticket_key_description(), true, description_));
    }
    if (!isEdit()) {
        column->addWidget(buildAttachments());
    }
    // Takes up the height left over when the fields are shorter than the scroll area, so they stay
    // together at the top.
    column->addStretch(1);
    return body;
}

// Each radio writes its own value to the form. None of them switches the others off: apply() hands
// the new group value to every radio in priorities_ when the state comes back.
QWidget* RequestTicketCreateTaskSheet::buildPriority() {
    const RequestTicketTexts& texts = AppLocalizations::orEnglish(this).requestTicketTexts();
    auto* row = new QWidget;
    auto* radios = new QHBoxLayout(row);
    radios->setContentsMargins(0, 0, 0, 0);
    radios->setSpacing(kRadioGap);
    for (const auto& [priority, label] :
         {std::pair{RequestTicketPriority::normal, texts.request_ticket_choice_normal()},
          std::pair{RequestTicketPriority::scheduled, texts.request_ticket_choice_scheduled()},
          std::pair{RequestTicketPriority::urgent, texts.request_ticket_choice_urgent()}}) {
        auto* radio = new CommonRadio<RequestTicketPriority>(
            priority, form().state().priority,
            [this](const RequestTicketPriority& chosen) { form().setPriority(chosen); }, label,
            row);
        priorities_.append(radio);
        radios->addWidget(radio);
    }
    radios->addStretch(1);
    return labelled(texts.request_ticket_key_priority(), true, row);
}

// Creates dueDate_, dueTime_ and past_ together, which is why apply() tests just dueDate_ before
// using all three. The pickers start empty here and get the form's values from apply().
QWidget* RequestTicketCreateTaskSheet::buildDueRow() {
    const RequestTicketTexts& texts = AppLocalizations::orEnglish(this).requestTicketTexts();
    dueDate_ = new CommonDatePicker(texts.request_ticket_select_due_date());
    dueDate_->setObjectName(QStringLiteral("requestTicketCreateTaskDueDate"));
    dueDate_->setFixedHeight(kPickerHeight);
    // This limits the date alone. Today's date with a time that has gone by can still be entered,
    // for example 09:00 when it is 15:00, which is why the row also has a line for a passed due
    // time.
    dueDate_->setAllowBackDate(false);
    dueDate_->setOnChanged([this](QDate date) { form().setDueDate(date); });
    // Clearing a picker stores nullopt in the form, so date and time can each be missing on their
    // own.
    dueDate_->setOnClear([this] { form().setDueDate(std::nullopt); });
    dueTime_ = new CommonTimePicker(texts.request_ticket_task_select_time());
    dueTime_->setObjectName(QStringLiteral("requestTicketCreateTaskDueTime"));
    dueTime_->setFixedHeight(kPickerHeight);
    dueTime_->setEntryMode(TimePickerEntryMode::input);
    dueTime_->setOnChanged([this](QTime time) { form().setDueTime(time); });
    dueTime_->setOnClear([this] { form().setDueTime(std::nullopt); });

    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* halves = new QHBoxLayout;
    halves->setSpacing(16);
    halves->addWidget(labelled(texts.request_ticket_due_date(), true, dueDate_), 1);
    halves->addWidget(labelled(texts.request_ticket_task_time(), true, dueTime_), 1);
    column->addLayout(halves);
    past_ = lineLabel(texts.request_ticket_task_due_passed(), AppTextColorRole::error, block);
    past_->setObjectName(QStringLiteral("requestTicketCreateTaskDuePassed"));
    past_->hide();
    column->addWidget(past_);
    return block;
}

// Builds one of three shapes. A key with a ticket gets a dropdown for a single person and returns
// early, leaving picker_ and the radios null. Any other edit gets the member picker alone. The
// remaining new tasks get the two radios with the picker in an area below them.
QWidget* RequestTicketCreateTaskSheet::buildAssignees() {
    const AppLocalizations& common = AppLocalizations::orEnglish(this);
    const RequestTicketTexts& texts = common.requestTicketTexts();
    const RequestTicketCreateTaskState& state = form().state();
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    if (key_.ticket) {
        ticketAssignee_ = new CommonSelectDropdown;
        ticketAssignee_->setObjectName(QStringLiteral("requestTicketCreateTaskAssignee"));
        ticketAssignee_->setHint(QStringLiteral("Select Members"));
        ticketAssignee_->setSearchHint(common.search());
        ticketAssignee_->setFieldWidth(std::nullopt);
        ticketAssignee_->setBorderColor(requestTicketOutline(this));
        ticketAssignee_->setBorderWidth(0.6);
        ticketAssignee_->setOnChanged(
            [this](const CommonSelectOption& option) { form().setAssignee(option.id); });
        avatars_ = new RequestTicketAvatarImages(container_, this);
        // Pictures can arrive after the rows were painted, so each arrival asks the dropdown to
        // repaint. The dropdown is the connection's receiver, which ends the connection when it is
        // destroyed. update() is overloaded, hence the explicit pick of the version without
        // arguments.
        connect(avatars_, &RequestTicketAvatarImages::imageReady, ticketAssignee_,
                qOverload<>(&QWidget::update));
        assigneeError_ = lineLabel(QString(), AppTextColorRole::error, block);
        assigneeError_->hide();
        auto* slot = new QWidget;
        auto* slotColumn = new QVBoxLayout(slot);
        slotColumn->setContentsMargins(0, 0, 0, 0);
        slotColumn->setSpacing(6);
        slotColumn->addWidget(ticketAssignee_);
        slotColumn->addWidget(assigneeError_);
        column->addWidget(labelled(texts.request_ticket_task_choose_assignee(), true, slot));
        return block;
    }

    CompanyMemberTypeAhead::Options options;
    options.width = std::nullopt;
    // The callback passes the whole selection, and the form's id list is replaced by it, not added
    // to.
    picker_ = new CompanyMemberTypeAhead(
        container_, state.assigneeIds,
        [this](const QList<CompanyMember>& members) {
            QStringList ids;
            for (const CompanyMember& member : members) {
                ids.append(member.id);
            }
            form().setAssignees(ids);
        },
        std::move(options));
    picker_->setObjectName(QStringLiteral("requestTicketCreateTaskMembers"));

    if (isEdit()) {
        column->addWidget(labelled(texts.request_ticket_task_choose_assignee(), true, picker_));
        return block;
    }
    auto* row = new QWidget(block);
    auto* radios = new QHBoxLayout(row);
    radios->setContentsMargins(0, 0, 0, 0);
    radios->setSpacing(kRadioGap);
    // Both radios share the bool assignToMe as their group value: this one stands for true, the
    // other for false. Their callbacks ignore the argument because the value is already fixed.
    forMe_ = new CommonRadio<bool>(
        true, state.assignToMe, [this](const bool&) { form().setAssignToMe(true); },
        texts.request_ticket_task_for_me(), row);
    members_ = new CommonRadio<bool>(
        false, state.assignToMe, [this](const bool&) { form().setAssignToMe(false); },
        texts.request_ticket_task_members(), row);
    radios->addWidget(forMe_);
    radios->addWidget(members_);
    radios->addStretch(1);
    column->addWidget(labelled(texts.request_ticket_task_assign_to(), true, row));

    memberArea_ = new QWidget(block);
    auto* area = new QVBoxLayout(memberArea_);
    // The gap above the picker belongs to the area, and the column around it has no spacing.
    // Hiding the area therefore removes the gap too.
    area->setContentsMargins(0, kFieldGap, 0, 0);
    area->setSpacing(0);
    area->addWidget(labelled(texts.request_ticket_task_choose_assignee(), false, picker_));
    // Matches the form from the start; apply() repeats this whenever the state changes.
    memberArea_->setVisible(!state.assignToMe);
    column->addWidget(memberArea_);
    return block;
}

QWidget* RequestTicketCreateTaskSheet::buildProof() {
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("requestTicketCreateTaskProof"));
    // The selector names the box itself, so the border is not inherited by the labels and the
    // switch inside. HexArgb keeps the outline colour's alpha.
    box->setStyleSheet(QStringLiteral("#requestTicketCreateTaskProof { border: 1px solid %1; "
                                      "border-radius: 6px; }")
                           .arg(requestTicketOutline(this).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    proof_ = new CommonSwitch(
        form().state().requiresProof, [this](bool value) { form().setRequiresProof(value); }, box);
    proof_->setObjectName(QStringLiteral("requestTicketCreateTaskProofSwitch"));
    proof_->setShrinkWrap(true);
    row->addWidget(proof_, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = new QLabel(QStringLiteral("Require proof before completion"), box);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    applyTextStyle(title, AppTextStyle{14, 500});
    applyTextColor(title, AppTextColorRole::onSurface);
    texts->addWidget(title);
    texts->addWidget(lineLabel(QStringLiteral("Each person must attach a photo, file or note "
                                              "before their copy can be marked done."),
                               AppTextColorRole::mutedText, box));
    row->addLayout(texts, 1);
    return box;
}

// attachmentSlot_ and attachmentColumn_ must exist before rebuildAttachmentField() runs, as it
// uses them as parent and place. The inner column keeps a rebuilt field above the one-assignee
// line.
QWidget* RequestTicketCreateTaskSheet::buildAttachments() {
    const RequestTicketTexts& texts = AppLocalizations::orEnglish(this).requestTicketTexts();
    attachmentSlot_ = new QWidget;
    auto* column = new QVBoxLayout(attachmentSlot_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    attachmentColumn_ = new QVBoxLayout;
    attachmentColumn_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(attachmentColumn_);
    oneAssignee_ = lineLabel(texts.request_ticket_task_one_assignee(), AppTextColorRole::error,
                             attachmentSlot_);
    oneAssignee_->setObjectName(QStringLiteral("requestTicketCreateTaskOneAssignee"));
    oneAssignee_->hide();
    column->addWidget(oneAssignee_);
    rebuildAttachmentField(form().state().attachments);
    return attachmentSlot_;
}

// Replaces the whole field when the file list differs from the one on show. The test for
// attachments_ lets the first call through: an empty list equals the initial shownFiles_, yet a
// field still has to be made.
void RequestTicketCreateTaskSheet::rebuildAttachmentField(const QList<UploadedFile>& files) {
    if (attachments_ && files == shownFiles_) {
        return;
    }
    shownFiles_ = files;
    if (attachments_) {
        // Hidden first, so that the layout stops giving the old field room at once. The deletion
        // waits for the event loop because this can run inside a callback of that very field, for
        // example when removing a file changes the state and leads back here through apply().
        attachments_->hide();
        attachments_->deleteLater();
    }
    const RequestTicketCreateTaskKey key = key_;
    ProviderContainer* at = &container_;
    // Fetches the intake anew for each action, from a copied key and the container's address, so
    // the field's callbacks hold neither the sheet nor a stored reference to the notifier.
    auto intake = [at, key]() -> RequestTicketAttachmentIntake& {
        return at->read(requestTicketCreateTaskNotifierProvider(key)).intake();
    };
    RequestTicketAttachmentField::Actions actions{
        .onPick = [intake] { intake().pickAttachments(); },
        .onRemove = [intake](const QString& id) { intake().removeAttachment(id); },
        .onRetry = [intake](const QString& id) { intake().retryAttachment(id); },
        .onDrop = [intake](const QStringList& paths) { intake().dropAttachments(paths); }};
    auto* field =
        new RequestTicketAttachmentField(files, std::move(actions), true, attachmentSlot_);
    field->setObjectName(QStringLiteral("requestTicketCreateTaskAttachments"));
    attachments_ = field;
    attachmentColumn_->addWidget(field);
}

// Runs when the project provider reports and when the form's chosen project changes. It rebuilds
// all rows and looks up the chosen project's name by id. If the id is not in the list, or no list
// has arrived, the field shows an empty value while the form keeps its id.
void RequestTicketCreateTaskSheet::refreshProjects() {
    const AsyncValue<QList<RequestTicketProject>>& projects =
        container_.read(requestTicketProjectsProvider).state();
    const std::optional<QString>& chosen = form().state().projectId;
    // Recorded so that apply() can tell whether a later state carries a different choice.
    shownProjectId_ = chosen;
    QList<CommonSelectOption> rows;
    QString value;
    if (projects.hasValue()) {
        for (const RequestTicketProject& project : projects.value()) {
            rows.append({project.id, project.name, {}});
            if (chosen && *chosen == project.id) {
                value = project.name;
            }
        }
    }
    project_->setOptions(rows);
    project_->setValue(value);
    // A reload that still has its earlier list does not count as loading, so the rows stay usable.
    // An error is likewise held back while a new attempt is running.
    project_->setIsLoading(projects.isLoading() && !projects.hasValue());
    if (projects.hasError() && !projects.isLoading()) {
        projectError_->setText(AppLocalizationsExt::resolve_error(AppLocalizations::orEnglish(this),
                                                                  projects.error().exception));
        projectError_->show();
    } else {
        projectError_->hide();
    }
}

// Fills the ticket dropdown from the caller's candidates, or from the roster when there are none.
// `roster` stays null in the first case, which switches off both the loading state and the error
// line.
void RequestTicketCreateTaskSheet::refreshTicketAssignees() {
    QList<WorkRequestCandidate> people = candidates_;
    const AsyncValue<QList<WorkRequestCandidate>>* roster = nullptr;
    if (people.isEmpty()) {
        roster = &container_.read(requestTicketRosterCandidatesProvider);
        if (roster->hasValue()) {
            people = roster->value();
        }
    }
    const QStringList& chosen = form().state().assigneeIds;
    shownAssigneeIds_ = chosen;
    QList<CommonSelectOption> rows;
    QString value;
    for (const WorkRequestCandidate& person : people) {
        CommonSelectLeading leading;
        leading.size = QSizeF(kAvatarSize, kAvatarSize);
        // The painter is stored in the option and may be called later, so it holds guarded
        // pointers to the sheet and the picture store, and its own copy of the person. Without the
        // sheet there is no theme to paint with, so it returns.
        leading.paint = [images = QPointer<RequestTicketAvatarImages>(avatars_), person,
                         sheet = QPointer<QWidget>(this)](QPainter& painter, const QRectF& rect) {
            if (!sheet) {
                return;
            }
            const AppThemeData& theme = ThemeController::themeOf(sheet);
            // The picture is requested for the pixel ratio of the device being painted on. A
            // painter without a device counts as 1.0.
            const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
            const QImage picture =
                images ? images->disc(person.profile, kAvatarSize, dpr) : QImage();
            RequestTicketAvatar::paint(painter, rect, person.name, picture, std::nullopt, theme);
        };
        rows.append({person.id, person.name, leading});
        // The dropdown shows one name. If the form holds several ids, the first match in the order
        // of `people` with a non-empty name is taken.
        if (value.isEmpty() && chosen.contains(person.id)) {
            value = person.name;
        }
    }
    ticketAssignee_->setOptions(rows);
    ticketAssignee_->setValue(value);
    ticketAssignee_->setIsLoading(roster && roster->isLoading() && !roster->hasValue());
    if (roster && roster->hasError() && !roster->isLoading()) {
        assigneeError_->setText(AppLocalizationsExt::resolve_error(
            AppLocalizations::orEnglish(this), roster->error().exception));
        assigneeError_->show();
    } else {
        assigneeError_->hide();
    }
}

// Copies the form's state into the widgets that exist. The text fields are left out on purpose of
// the data flow: they are filled once when built and afterwards just report to the form, so a
// title changed in the form alone would not appear here.
void RequestTicketCreateTaskSheet::apply(const RequestTicketCreateTaskState& state) {
    if (closed_) {
        return;
    }
    const RequestTicketCreateTaskNotifier& notifier = form();
    for (auto* radio : priorities_) {
        radio->setGroupValue(state.priority);
    }
    if (dueDate_) {
        // dueTime_ and past_ are built together with dueDate_, so the one test covers them.
        dueDate_->setValue(state.dueDate);
        dueTime_->setValue(state.dueTime);
        past_->setVisible(notifier.isDueAtPast());
    }
    if (forMe_) {
        forMe_->setGroupValue(state.assignToMe);
        members_->setGroupValue(state.assignToMe);
        memberArea_->setVisible(!state.assignToMe);
    }
    if (picker_) {
        picker_->setSelectedIds(state.assigneeIds);
    }
    // The lists are rebuilt only when the choice they show changed.
    if (ticketAssignee_ && state.assigneeIds != shownAssigneeIds_) {
        refreshTicketAssignees();
    }
    if (project_ && state.projectId != shownProjectId_) {
        refreshProjects();
    }
    if (proof_) {
        proof_->setValue(state.requiresProof);
    }
    if (attachmentSlot_) {
        rebuildAttachmentField(state.attachments);
        oneAssignee_->setVisible(state.attachmentsNeedOneAssignee());
    }
    submit_->setIsLoading(state.isSubmitting);
    if (notifier.canSave()) {
        // The action is set just when it is missing, so repeated state changes do not install it
        // again. Without an action the button has nothing to run, which is how an incomplete form
        // is kept from being submitted here.
        if (!submit_->hasAction()) {
            submit_->setOnPressed([this] { form().submit(); });
        }
    } else {
        submit_->clearOnPressed();
    }

    // The same error can be present in several states in a row, so a toast appears only when it
    // differs from the last one shown.
    if (state.error != shownError_) {
        shownError_ = state.error;
        if (state.error) {
            AppToast::show(AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this),
                                                                  *state.error),
                           {.isError = true});
            // Cleared later: this runs inside the form's own notification.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Forgetting the shown error lets an equal one be reported again. If two
                    // submits fail with the same text, the second is compared with nullopt and
                    // gets its own toast. Using `this` as the context drops the queued call if the
                    // sheet is destroyed first.
                    shownError_.reset();
                    form().clearError();
                },
                Qt::QueuedConnection);
        }
    }
    if (state.isSaved) {
        close(true);
    }
}

// Common end of a save and a discard. `saved` is passed to the route as the value
// showRequestTicketCreateTaskSideSheet() reads.
void RequestTicketCreateTaskSheet::close(bool saved) {
    if (closed_) {
        return;
    }
    // Set before the route is asked to close, so that a state change or second call arriving
    // meanwhile is ignored. If the route refuses, the flag is taken back and the sheet goes on
    // following the form.
    closed_ = true;
    if (!Route::closeRouteOf(this, saved)) {
        closed_ = false;
    }
}

bool RequestTicketCreateTaskSheet::isMutating() const {
    return form().state().isSubmitting;
}

// Mind the names: this reports whether the form holds any input, while canCommit() below is the
// one that asks the notifier's canSave(). Swapping them would mix up having something to lose with
// being ready to submit.
bool RequestTicketCreateTaskSheet::canSave() const {
    return form().state().hasInput();
}

bool RequestTicketCreateTaskSheet::canCommit() const {
    return form().canSave();
}

// The save choice carries the same word as the submit button: update for an edit, create for a new
// task.
ClosePromptTexts RequestTicketCreateTaskSheet::closePrompt() const {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    return saveChangesClosePrompt(
        texts, isEdit() ? texts.requestTicketTexts().request_ticket_update() : texts.create(),
        texts.discard());
}

std::optional<ClosePromptTexts> RequestTicketCreateTaskSheet::blockedClosePrompt() const {
    return cannotSaveClosePrompt(AppLocalizations::orEnglish(this));
}

// Submits and waits, without closing the sheet itself. A successful save sets isSaved and a
// failure sets an error, and apply() reacts to both.
QCoro::Task<void> RequestTicketCreateTaskSheet::onSave() {
    QCoro::Task<void> saving = form().submit();
    co_await saving;
}

void RequestTicketCreateTaskSheet::closeWithoutSaving() {
    close(false);
}
