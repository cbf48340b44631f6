/*
 * Builds the side sheet in which a user writes a note, a ticket or a task about a call, one tab
 * for each. The sheet keeps the chosen tab in a provider and stacks three form tabs, which differ
 * in the fields they build and in the form notifier they talk to. An edit goes from a widget to a
 * setter and on to that tab's notifier; the new state comes back through the tab's listener, is
 * flattened into a View, drawn by apply() and then checked by outcome() for an error or a finished
 * save. A successful save shows a toast and closes the sheet, while an error leaves it open. The
 * widgets have to exist before listen() is called, since apply() writes to them.
 */
#include "features/call/presentation/widgets/call_note_side_sheet.h"

#include "common_widget/buttons/common_radio.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/pickers/common_date_picker.h"
#include "common_widget/pickers/common_time_picker.h"
#include "common_widget/scaffold/common_tab_bar.h"
#include "common_widget/scaffold/tab_controller.h"
#include "features/call/presentation/call_note_form_notifier.h"
#include "features/call/presentation/call_ticket_form_notifier.h"
#include "features/member/presentation/offered/company_member_type_ahead.h"
#include "features/request_ticket/presentation/offered/request_ticket_create_task_notifier.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"
#include "framework/async/time_source.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/call_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Written as 0xAARRGGBB, so the leading FF is full opacity; the colours are read with
// QColor::fromRgba(), which keeps that alpha byte.
constexpr QRgb kCallNoteBrand = 0xFF1D2AA6;
constexpr QRgb kCallNoteCrossRed = 0xFFDC3545;
constexpr int kCallNoteFieldGap = 16;
constexpr int kCallNotePickerHeight = 40;

QFont callNoteFont(const QWidget* context, const AppTextStyle& style) {
    return AppTheme::font(ThemeController::themeOf(context), style);
}

// The label comes back hidden and without a parent: context is read just for its theme, so the
// caller has to parent it. Visibility is the whole switch afterwards, set by refresh() for the
// ticket types and by apply() for the due time.
QLabel* callNoteErrorLine(QWidget* context) {
    auto* label = new QLabel;
    label->setWordWrap(true);
    label->setFont(callNoteFont(context, appTextTheme(context).bodySmall));
    applyTextColor(label, AppTextColorRole::error);
    label->hide();
    return label;
}

// A note has no priority, due time or assignee, so those View fields stay at their defaults. That
// does no harm, because apply() skips the widgets a note tab does not build.
CallNoteFormTab::View viewOf(const CallNoteFormState& state) {
    CallNoteFormTab::View view;
    view.title = state.title;
    view.description = state.description;
    view.canSubmit = state.canSubmit();
    view.isSubmitting = state.isSubmitting;
    view.isSaved = state.isSaved;
    view.error = state.error;
    return view;
}

// The ticket and the task forms hold the same fields; what depends on the time comes from
// their notifier.
template <class DueFormState>
CallNoteFormTab::View dueFormViewOf(const DueFormState& state, bool dueAtPast, bool canSubmit) {
    // The two state types are matched by field name alone, so a field renamed in one of them stops
    // this template from compiling for that form.
    CallNoteFormTab::View view;
    view.title = state.title;
    view.description = state.description;
    view.priority = state.priority;
    view.dueDate = state.dueDate;
    view.dueTime = state.dueTime;
    view.assignToMe = state.assignToMe;
    view.assigneeIds = state.assigneeIds;
    view.dueAtPast = dueAtPast;
    view.canSubmit = canSubmit;
    view.isSubmitting = state.isSubmitting;
    view.isSaved = state.isSaved;
    view.error = state.error;
    return view;
}

} // namespace

QCoro::Task<void> showCallNoteSideSheet(QWidget* context, ProviderContainer& container) {
    auto* sheet = new CallNoteSheet(container);
    // Desktop gets a fixed width, anything smaller 92 % of the screen: a screen 400 wide gives a
    // sheet of 368, leaving a strip of 32 beside it.
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? double(CallNoteSheet::desktopWidth)
                             : ScreenSizeUtil::getScreenWidth(context) * 0.92;
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, sheet, width, {.sheetBorderRadius = 6});
    // The caller resumes when the sheet's task finishes. Its result is dropped, because what was
    // entered already lives in the form notifiers.
    co_await shown;
}

// Picks the ticket's template. The choice is stored in the ticket form, not here; the dropdown is
// redrawn from that form and from the list of templates, whichever of the two changes.
CallTicketTypeDropdown::CallTicketTypeDropdown(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), dropdown_(new CommonSelectDropdown(this)),
      error_(callNoteErrorLine(this)) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    dropdown_->setObjectName(QStringLiteral("callTicketType"));
    dropdown_->setHint(texts.callTexts().call_note_choose_ticket_type());
    dropdown_->setSearchHint(texts.search());
    dropdown_->setFieldWidth(std::nullopt);
    // Just the id goes to the form. The text in the field follows when the form's change brings
    // refresh() round again.
    dropdown_->setOnChanged([this](const CommonSelectOption& option) {
        container_.read(callTicketFormProvider).setTemplate(option.id);
    });
    error_->setParent(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(dropdown_);
    column->addWidget(error_);
    const auto options = requestTicketTemplateOptionsProvider(RequestTicketCatalogue::internal);
    container_.listen(options, this,
                      [this](const AsyncValue<QList<RequestTicketTemplateOption>>&) { refresh(); });
    container_.listen(callTicketFormProvider, this,
                      [this](const CallTicketFormState&) { refresh(); });
    // Draws the state as it is now, as the templates may have been loaded, or one of them chosen,
    // before this widget was made.
    refresh();
}

// Rebuilds rows and shown value from the two providers and passes on what differs. It also runs on
// ticket form changes that have nothing to do with the template, such as a typed title, so it must
// be cheap to repeat and must not disturb the dropdown.
void CallTicketTypeDropdown::refresh() {
    const AsyncValue<QList<RequestTicketTemplateOption>>& options =
        container_.read(requestTicketTemplateOptionsProvider(RequestTicketCatalogue::internal))
            .state();
    const std::optional<QString>& chosen =
        container_.read(callTicketFormProvider).state().templateId;
    QList<CommonSelectOption> rows;
    QString value;
    // Rows are taken from a settled, successful result alone. During loading or after an error the
    // list and the shown value are empty, yet the form keeps its templateId, so the choice
    // reappears once the options are there.
    if (!options.isLoading() && !options.hasError() && options.hasValue()) {
        for (const RequestTicketTemplateOption& option : options.value()) {
            rows.append({option.id, option.name, {}});
            // The form holds an id but the dropdown shows a name. With options t1 "Access" and t2
            // "Repair" and t2 chosen, value becomes "Repair"; a chosen id that is not in the list
            // leaves it empty. Once a name has been found, later duplicates of the id are ignored.
            if (value.isEmpty() && chosen && option.id == *chosen) {
                value = option.name;
            }
        }
    }
    // The sizes are compared first because this form of std::equal takes no end for the second
    // range: with three rows against two options it would read past the last option. Equal lists
    // are not set again.
    if (rows.size() != dropdown_->options().size() ||
        !std::equal(rows.cbegin(), rows.cend(), dropdown_->options().cbegin(),
                    [](const CommonSelectOption& a, const CommonSelectOption& b) {
                        return a.id == b.id && a.label == b.label;
                    })) {
        dropdown_->setOptions(rows);
    }
    dropdown_->setIsLoading(options.isLoading());
    if (dropdown_->value() != value) {
        dropdown_->setValue(value);
    }
    // An error left from an earlier attempt stays hidden while a new load is running.
    if (options.hasError() && !options.isLoading()) {
        const AppLocalizations& texts = AppLocalizations::orEnglish(this);
        error_->setText(AppLocalizationsExt::resolve_error(texts, options.error().exception));
        error_->show();
    } else {
        error_->hide();
    }
}

// One class serves all three tabs; tab_ decides which fields are built and which notifier receives
// the edits. listen() comes last, after buildFields() and the submit button, because the
// listener's apply() uses both.
CallNoteFormTab::CallNoteFormTab(ProviderContainer& container, CallNoteTab tab, QWidget* parent)
    : QWidget(parent), container_(container), tab_(tab) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The fields scroll, while the submit button sits below the scroll area and so stays in view
    // however tall the form gets.
    scroll->setWidget(buildFields());

    const QString label = tab_ == CallNoteTab::note ? texts.callTexts().call_note_create_note()
                          : tab_ == CallNoteTab::ticket
                              ? texts.callTexts().call_note_create_ticket()
                              : texts.callTexts().call_note_create_task();
    submit_ = new CommonButton(label, this);
    submit_->setObjectName(QStringLiteral("callNoteSubmit"));
    submit_->setButtonWidth(180);
    submit_->setButtonHeight(46);
    submit_->setBgColor(QColor::fromRgba(kCallNoteBrand));
    submit_->setTextColor(Qt::white);
    submit_->setBorderRadius(CornerRadii::all(5));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kCallNoteFieldGap);
    layout->addWidget(scroll, 1);
    layout->addWidget(submit_, 0, Qt::AlignRight);
    listen();
}

// Title and description are on every tab. The ticket tab adds the type on top, and ticket and task
// share priority, due time and assignees; on the note tab the pointers to those widgets are left
// unset, which apply() tests for.
QWidget* CallNoteFormTab::buildFields() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(kCallNoteFieldGap);
    if (tab_ == CallNoteTab::ticket) {
        ticketType_ = new CallTicketTypeDropdown(container_);
        column->addWidget(labelled(texts.callTexts().call_note_ticket_type(), true, ticketType_));
    }
    title_ = textField(texts.callTexts().call_note_title_hint(), false);
    title_->setObjectName(QStringLiteral("callNoteTitle"));
    // Text travels one way, from the field to the form: apply() does not write title or
    // description back, so typing is not interrupted by the state change it causes.
    connect(title_, &CommonTextField::changed, this, &CallNoteFormTab::setTitle);
    column->addWidget(labelled(texts.callTexts().call_note_title(), true, title_));
    if (tab_ != CallNoteTab::note) {
        column->addWidget(priorityField());
        // Due date and time are marked as required for a task and not for a ticket. The flag just
        // adds the asterisk; whether the form may be sent is decided by its notifier.
        column->addWidget(dueField(tab_ == CallNoteTab::task));
        column->addWidget(assignField());
    }
    description_ = textField(texts.callTexts().call_note_description_hint(), true);
    description_->setObjectName(QStringLiteral("callNoteDescription"));
    connect(description_, &CommonTextField::changed, this, &CallNoteFormTab::setDescription);
    column->addWidget(labelled(texts.callTexts().call_note_description(), true, description_));
    column->addStretch(1);
    return body;
}

// Stacks a caption over a field, with gap as the space between them. The block has no parent until
// the caller puts it in a layout, and a null field gives a caption alone.
QWidget* CallNoteFormTab::labelled(const QString& label, bool required, QWidget* field, int gap) {
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);
    auto* caption = new QLabel(block);
    caption->setObjectName(QStringLiteral("callNoteFieldLabel"));
    caption->setTextFormat(Qt::RichText);
    caption->setFont(callNoteFont(this, appTextTheme(this).labelLarge));
    // The caption is rich text because of the coloured asterisk, so the translated label has to be
    // escaped: "Date & time" becomes "Date &amp; time" and is displayed as written, instead of
    // being read as markup.
    caption->setText(
        label.toHtmlEscaped() +
        (required ? QStringLiteral("<span style=\"color:#EF4444\">&nbsp;*</span>") : QString()));
    column->addWidget(caption);
    if (field) {
        column->addWidget(field);
    }
    return block;
}

CommonTextField* CallNoteFormTab::textField(const QString& hint, bool multiLine) {
    auto* field = new CommonTextField;
    // Lines first: a multi-line field gets a new editor, which a hint given before would not
    // name for screen readers.
    if (multiLine) {
        field->setMinLines(5);
        field->setMaxLines(8);
    }
    field->setHintText(hint);
    return field;
}

// The radios start on normal, and from then on the selected one follows the form: a click calls
// setPriority(), and apply() hands the resulting priority to each radio as its group value.
QWidget* CallNoteFormTab::priorityField() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* row = new QWidget;
    auto* radios = new QHBoxLayout(row);
    radios->setContentsMargins(0, 0, 0, 0);
    radios->setSpacing(32);
    for (const auto& [priority, label] :
         {std::pair{RequestTicketPriority::normal, texts.callTexts().call_note_priority_normal()},
          std::pair{RequestTicketPriority::scheduled,
                    texts.callTexts().call_note_priority_scheduled()},
          std::pair{RequestTicketPriority::urgent,
                    texts.callTexts().call_note_priority_urgent()}}) {
        auto* radio = new CommonRadio<RequestTicketPriority>(
            priority, RequestTicketPriority::normal,
            [this](const RequestTicketPriority& chosen) { setPriority(chosen); }, label, row);
        priorities_.append(radio);
        radios->addWidget(radio);
    }
    radios->addStretch(1);
    return labelled(texts.callTexts().call_note_priority(), false, row, 8);
}

// Gives nullptr when no radio has this priority, which is the case for any priority on the note
// tab, where the list is empty.
CommonRadio<RequestTicketPriority>*
CallNoteFormTab::priorityRadio(RequestTicketPriority priority) const {
    for (auto* radio : priorities_) {
        if (radio->value() == priority) {
            return radio;
        }
    }
    return nullptr;
}

// Date and time are two pickers and two separate values in the form, so one can be set while the
// other is still missing.
QWidget* CallNoteFormTab::dueField(bool required) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    date_ = new CommonDatePicker(texts.callTexts().call_note_select_due_date());
    date_->setObjectName(QStringLiteral("callNoteDueDate"));
    date_->setFixedHeight(kCallNotePickerHeight);
    date_->setAllowBackDate(false);
    date_->setOnChanged([this](QDate date) { setDueDate(date); });
    // Clearing sends nullopt and not an invalid QDate, so the form can tell "no date" from a date;
    // the time picker does the same.
    date_->setOnClear([this] { setDueDate(std::nullopt); });
    time_ = new CommonTimePicker(texts.callTexts().call_note_select_time());
    time_->setObjectName(QStringLiteral("callNoteDueTime"));
    time_->setFixedHeight(kCallNotePickerHeight);
    time_->setEntryMode(TimePickerEntryMode::input);
    time_->setOnChanged([this](QTime time) { setDueTime(time); });
    time_->setOnClear([this] { setDueTime(std::nullopt); });

    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* halves = new QHBoxLayout;
    halves->setSpacing(12);
    halves->addWidget(labelled(texts.callTexts().call_note_due_date(), required, date_), 1);
    halves->addWidget(labelled(texts.callTexts().call_note_time(), required, time_), 1);
    column->addLayout(halves);
    // The text is fixed and just the visibility changes. Whether the moment has passed depends on
    // both pickers and on the clock, so the form answers that and apply() shows or hides the line.
    past_ = callNoteErrorLine(this);
    past_->setParent(block);
    past_->setObjectName(QStringLiteral("callNoteDuePassed"));
    past_->setText(texts.callTexts().call_note_due_passed());
    column->addWidget(past_);
    return block;
}

// A yes/no choice with two radios over one bool: true is "for me", false is "members". The member
// picker below belongs to the second answer.
QWidget* CallNoteFormTab::assignField() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QWidget(block);
    auto* radios = new QHBoxLayout(row);
    radios->setContentsMargins(0, 0, 0, 0);
    radios->setSpacing(32);
    forMe_ = new CommonRadio<bool>(
        true, true, [this](const bool&) { setAssignToMe(true); },
        texts.callTexts().call_note_for_me(), row);
    members_ = new CommonRadio<bool>(
        false, true, [this](const bool&) { setAssignToMe(false); },
        texts.callTexts().call_note_members(), row);
    radios->addWidget(forMe_);
    radios->addWidget(members_);
    radios->addStretch(1);
    column->addWidget(labelled(texts.callTexts().call_note_assign_to(), true, row, 8));

    memberArea_ = new QWidget(block);
    auto* area = new QVBoxLayout(memberArea_);
    // The gap above the picker is a margin inside the area, not spacing of the column, so it
    // disappears together with the area when that is hidden.
    area->setContentsMargins(0, kCallNoteFieldGap, 0, 0);
    area->setSpacing(0);
    CompanyMemberTypeAhead::Options options;
    options.width = std::nullopt;
    picker_ = new CompanyMemberTypeAhead(
        container_, {},
        [this](const QList<CompanyMember>& members) {
            QStringList ids;
            for (const CompanyMember& member : members) {
                ids.append(member.id);
            }
            setAssignees(ids);
        },
        std::move(options));
    picker_->setObjectName(QStringLiteral("callNoteAssignees"));
    area->addWidget(labelled(texts.callTexts().call_note_choose_assignee(), false, picker_));
    // Hidden at first to agree with the radios, which both start with the group value true.
    memberArea_->hide();
    column->addWidget(memberArea_);
    return block;
}

// Subscribes to the one form behind this tab. Each case draws first and reports second: outcome()
// may change the form through clearError(), and an apply() after that could paint the older view
// over the newer one.
void CallNoteFormTab::listen() {
    switch (tab_) {
    case CallNoteTab::note:
        container_.listen(
            callNoteFormProvider, this,
            [this](const CallNoteFormState& state) {
                const View view = viewOf(state);
                apply(view);
                outcome(view);
            },
            true);
        return;
    case CallNoteTab::ticket:
        container_.listen(
            callTicketFormProvider, this,
            [this](const CallTicketFormState& state) {
                // The state alone cannot say whether the due time has passed or the form may be
                // sent, so the notifier is asked each time the state changes.
                const CallTicketFormNotifier& form = container_.read(callTicketFormProvider);
                const View view = dueFormViewOf(state, form.isDueAtPast(), form.canSubmit());
                apply(view);
                outcome(view);
            },
            true);
        return;
    case CallNoteTab::task:
        // The default key names one particular task form. Each access to the task form in this
        // class uses the same key, and a different one in a single place would part the edits from
        // the view.
        container_.listen(
            requestTicketCreateTaskNotifierProvider(RequestTicketCreateTaskKey{}), this,
            [this](const RequestTicketCreateTaskState& state) {
                const RequestTicketCreateTaskNotifier& form = container_.read(
                    requestTicketCreateTaskNotifierProvider(RequestTicketCreateTaskKey{}));
                // The task form's counterpart of canSubmit() is called canSave(); both end up in
                // View::canSubmit.
                const View view = dueFormViewOf(state, form.isDueAtPast(), form.canSave());
                apply(view);
                outcome(view);
            },
            true);
        return;
    }
}

// Draws a View on whatever widgets this tab has. The loop over priorities_ does nothing on a note
// tab, and the two null checks skip the rest.
void CallNoteFormTab::apply(const View& view) {
    for (auto* radio : priorities_) {
        radio->setGroupValue(view.priority);
    }
    // date_ stands for time_ and past_ as well, since dueField() makes all three together; forMe_
    // does the same for the widgets of assignField().
    if (date_) {
        date_->setValue(view.dueDate);
        time_->setValue(view.dueTime);
        past_->setVisible(view.dueAtPast);
    }
    if (forMe_) {
        // Both radios get the same group value, and each compares it with its own: with assignToMe
        // false, members_ (false) is the selected one and forMe_ (true) is not.
        forMe_->setGroupValue(view.assignToMe);
        members_->setGroupValue(view.assignToMe);
        memberArea_->setVisible(!view.assignToMe);
        picker_->setSelectedIds(view.assigneeIds);
    }
    submit_->setIsLoading(view.isSubmitting);
    if (view.canSubmit) {
        // Having a press action is what makes the button usable. It is set when the form becomes
        // valid and left alone while it stays valid, not replaced on each keystroke.
        if (!submit_->hasAction()) {
            submit_->setOnPressed([this] { submit(); });
        }
    } else {
        submit_->clearOnPressed();
    }
}

// Reports each error and the finished save once, although it runs on every state change.
// lastError_ and saved_ remember what has been reported already.
void CallNoteFormTab::outcome(const View& view) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (view.error != lastError_) {
        // Stored before clearError(), which can bring the listener back here at once. When the
        // form then reports no error, lastError_ is emptied too, so the same failure on a second
        // try gets its toast again: E shows, none resets, E shows.
        lastError_ = view.error;
        if (view.error) {
            AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *view.error),
                           {.isError = true});
            clearError();
            // This view was taken before the error was cleared, so nothing more is read from it;
            // the next state brings its own call.
            return;
        }
    }
    // Later state changes still carry isSaved, and saved_ keeps them from showing a second toast
    // or closing the route again.
    if (view.isSaved && !saved_) {
        saved_ = true;
        const QString message =
            tab_ == CallNoteTab::note     ? texts.callTexts().call_note_note_created()
            : tab_ == CallNoteTab::ticket ? texts.callTexts().call_note_ticket_created()
                                          : texts.callTexts().call_note_task_created();
        AppToast::show(message, {.isSuccess = true});
        closeSheet();
    }
}

// Reached through the action that apply() puts on the button while the form can be sent. Nothing
// is returned here: success and failure arrive as state in outcome().
void CallNoteFormTab::submit() {
    // The forms finish a request started here even when the sheet has gone meanwhile.
    switch (tab_) {
    case CallNoteTab::note:
        container_.read(callNoteFormProvider).submit();
        return;
    case CallNoteTab::ticket:
        container_.read(callTicketFormProvider).submit();
        return;
    case CallNoteTab::task:
        container_.read(requestTicketCreateTaskNotifierProvider(RequestTicketCreateTaskKey{}))
            .submit();
        return;
    }
}

void CallNoteFormTab::closeSheet() {
    CallNoteSheet::close(this);
}

// Passes the text to this tab's form, whose new state then decides in apply() whether the button
// can be pressed.
void CallNoteFormTab::setTitle(const QString& text) {
    switch (tab_) {
    case CallNoteTab::note:
        container_.read(callNoteFormProvider).setTitle(text);
        return;
    case CallNoteTab::ticket:
        container_.read(callTicketFormProvider).setTitle(text);
        return;
    case CallNoteTab::task:
        container_.read(requestTicketCreateTaskNotifierProvider(RequestTicketCreateTaskKey{}))
            .setTitle(text);
        return;
    }
}

void CallNoteFormTab::setDescription(const QString& text) {
    switch (tab_) {
    case CallNoteTab::note:
        container_.read(callNoteFormProvider).setDescription(text);
        return;
    case CallNoteTab::ticket:
        container_.read(callTicketFormProvider).setDescription(text);
        return;
    case CallNoteTab::task:
        container_.read(requestTicketCreateTaskNotifierProvider(RequestTicketCreateTaskKey{}))
            .setDescription(text);
        return;
    }
}

// A note has no priority, so on that tab the call is ignored. The setters for due date, due time
// and assignees treat it the same way.
void CallNoteFormTab::setPriority(RequestTicketPriority priority) {
    if (tab_ == CallNoteTab::ticket) {
        container_.read(callTicketFormProvider).setPriority(priority);
    } else if (tab_ == CallNoteTab::task) {
        container_.read(requestTicketCreateTaskNotifierProvider(RequestTicketCreateTaskKey{}))
            .setPriority(priority);
    }
}

// nullopt removes the date and leaves the time as it is in this call, since each has its own
// setter.
void CallNoteFormTab::setDueDate(std::optional<QDate> date) {
    if (tab_ == CallNoteTab::ticket) {
        container_.read(callTicketFormProvider).setDueDate(date);
    } else if (tab_ == CallNoteTab::task) {
        container_.read(requestTicketCreateTaskNotifierProvider(RequestTicketCreateTaskKey{}))
            .setDueDate(date);
    }
}

void CallNoteFormTab::setDueTime(std::optional<QTime> time) {
    if (tab_ == CallNoteTab::ticket) {
        container_.read(callTicketFormProvider).setDueTime(time);
    } else if (tab_ == CallNoteTab::task) {
        container_.read(requestTicketCreateTaskNotifierProvider(RequestTicketCreateTaskKey{}))
            .setDueTime(time);
    }
}

void CallNoteFormTab::setAssignToMe(bool toMe) {
    if (tab_ == CallNoteTab::ticket) {
        container_.read(callTicketFormProvider).setAssignToMe(toMe);
    } else if (tab_ == CallNoteTab::task) {
        container_.read(requestTicketCreateTaskNotifierProvider(RequestTicketCreateTaskKey{}))
            .setAssignToMe(toMe);
    }
}

void CallNoteFormTab::setAssignees(const QStringList& ids) {
    if (tab_ == CallNoteTab::ticket) {
        container_.read(callTicketFormProvider).setAssignees(ids);
    } else if (tab_ == CallNoteTab::task) {
        container_.read(requestTicketCreateTaskNotifierProvider(RequestTicketCreateTaskKey{}))
            .setAssignees(ids);
    }
}

// Called from outcome() once the toast is up, so that an error already shown does not stay in the
// form.
void CallNoteFormTab::clearError() {
    switch (tab_) {
    case CallNoteTab::note:
        container_.read(callNoteFormProvider).clearError();
        return;
    case CallNoteTab::ticket:
        container_.read(callTicketFormProvider).clearError();
        return;
    case CallNoteTab::task:
        container_.read(requestTicketCreateTaskNotifierProvider(RequestTicketCreateTaskKey{}))
            .clearError();
        return;
    }
}

// Header, tab bar and a stack with the three forms. The tab on show is kept in
// callNoteTabProvider, so the sheet opens on whichever tab that provider holds.
CallNoteSheet::CallNoteSheet(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("callNoteSheet"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    heading_ = new QLabel(texts.callTexts().call_note_sheet_title(), this);
    heading_->setObjectName(QStringLiteral("callNoteHeading"));
    heading_->setFont(callNoteFont(this, appTextTheme(this).sheetHeadlineSemiBold));
    heading_->setWordWrap(true);
    auto* cross = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), this);
    cross->setObjectName(QStringLiteral("callNoteClose"));
    cross->setAccessibleName(texts.close());
    cross->setIconSize(16);
    cross->setIconColor(QColor::fromRgba(kCallNoteCrossRed));
    cross->setBoxSize({24, 24});
    cross->setCircular(true);
    cross->setFixedSize(24, 24);
    cross->setOnTap([this] { close(this); });
    close_ = cross;
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(heading_, 1);
    header->addWidget(cross, 0, Qt::AlignTop);

    const CallNoteTab current = container_.read(callNoteTabProvider).state();
    // The enum value doubles as the index, so CallNoteTab, the three labels below and the order in
    // which the stack is filled must agree: note, ticket, task. A new tab needs a place in all of
    // them and a higher count here.
    tabs_ = new TabController(3, int(current), this);
    CommonTabBarOptions options;
    options.isScrollable = false;
    tabBar_ = new CommonTabBar(tabs_,
                               {texts.callTexts().call_note_tab_note(),
                                texts.callTexts().call_note_tab_ticket(),
                                texts.callTexts().call_note_tab_task()},
                               options, this);
    tabBar_->setObjectName(QStringLiteral("callNoteTabs"));
    stack_ = new QStackedWidget(this);
    // All three forms are built at once and stay in the stack, so switching tabs keeps what was
    // typed. Each also goes on listening while hidden: a note still being saved reports its
    // result, and closes the sheet, even if the ticket tab is on show by then.
    for (const CallNoteTab tab : {CallNoteTab::note, CallNoteTab::ticket, CallNoteTab::task}) {
        stack_->addWidget(new CallNoteFormTab(container_, tab, stack_));
    }
    stack_->setCurrentIndex(int(current));
    // A tap changes the provider and not the stack. The listener below then moves the page, so a
    // tap and a change made elsewhere take the same path and bar and page stay together.
    connect(tabs_, &TabController::indexChanged, this, [this](int index) {
        container_.read(callNoteTabProvider).set(static_cast<CallNoteTab>(index));
    });
    container_.listen(callNoteTabProvider, this, [this](const CallNoteTab& tab) {
        tabs_->setIndex(int(tab));
        stack_->setCurrentIndex(int(tab));
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addSpacing(16);
    layout->addWidget(tabBar_);
    layout->addSpacing(16);
    layout->addWidget(stack_, 1);
}

// The cast is unchecked and relies on the constructor putting nothing but CallNoteFormTab in the
// stack, at the index of its enum value.
CallNoteFormTab* CallNoteSheet::formTab(CallNoteTab tab) const {
    return static_cast<CallNoteFormTab*>(stack_->widget(int(tab)));
}

CallNoteFormTab* CallNoteSheet::currentTab() const {
    return static_cast<CallNoteFormTab*>(stack_->currentWidget());
}

// Any widget within the sheet will do, as the route is looked up from it: the cross passes the
// sheet itself, a form passes its tab after a save.
void CallNoteSheet::close(QWidget* inside) {
    Route::closeRouteOf(inside);
}
