/*
 * Builds the sheet that creates or edits a calendar event and keeps its widgets in step with a
 * draft held in a provider. Input goes from a widget's callback into the draft notifier; the draft
 * listener then runs apply(), which writes the new state back to the widgets and, on desktop, to
 * the preview. The title, location and agenda are the exception: they send text to the draft but
 * are not written back. The footer follows two states, the draft and the running save, and
 * onSave() checks the draft before it sends the payload. Widgets must exist before the listeners
 * are attached, and the draft is seeded after that, from a zero timer.
 */
#include "features/event_calendar/presentation/widgets/create_event_side_sheet.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/common_color_picker.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/pickers/common_time_picker.h"
#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "common_widget/rich_text/rich_text_editor.h"
#include "common_widget/type_ahead/member_multi_picker.h"
#include "features/event_calendar/presentation/providers/event_calendar_providers.h"
#include "features/event_calendar/presentation/widgets/create_event_sheet_parts.h"
#include "features/event_calendar/presentation/widgets/event_preview_panel.h"
#include "features/event_calendar/presentation/widgets/event_type_radio_group.h"
#include "features/member/presentation/offered/company_member_type_ahead.h"
#include "framework/async/time_source.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/event_calendar_texts.h"
#include "l10n/texts/shell_texts.h"
#include "shared/date_picker/custom_date_picker.h"
#include "shared/delta/quill_delta_parser.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr QRgb kSaveBrand = 0xFF1D2AA6;
constexpr int kSectionGap = 16;
constexpr int kAgendaHeight = 120;
// Serves both as the zone the sheet shows and as the key of the table in timeZoneLabelOf(). The
// two must match, or the label falls back to this raw id.
constexpr auto kZone = "Asia/Yangon";
constexpr auto kLocationIcon = "assets/icons/lucide/map-pin.svg";
constexpr auto kChevronIcon = "assets/icons/lucide/chevron-down.svg";
constexpr auto kAlarmIcon = "assets/svgs/alarm_icon.svg";
constexpr auto kCrossIcon = "assets/svgs/cross_icon.svg";

const AppLocalizations& textsOf(const QWidget* widget) {
    return AppLocalizations::orEnglish(widget);
}

QString kindLabel(const AppLocalizations& texts, EventType type) {
    switch (type) {
    case EventType::meeting:
        return texts.shellTexts().meeting();
    case EventType::event:
        return texts.event();
    case EventType::appointment:
        return texts.appointment();
    }
    // Reached when the value is none of the three cases above, as the switch has no default; the
    // function still returns a label then.
    return texts.shellTexts().meeting();
}

// The colour is read from the parent's theme once, when the icon is made, and the same side serves
// as both the drawn and the fixed size.
QWidget* iconOf(const QString& path, QWidget* parent, int side = 18) {
    auto* icon = new CommonSvg(path, side, side, appColors(parent).mutedText, parent);
    icon->setFixedSize(side, side);
    return icon;
}

// Installs the row as the owner's layout, so the owner must not have one yet: Qt refuses a second
// layout on the same widget.
QHBoxLayout* plainRow(QWidget* owner, int spacing = 12) {
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

} // namespace

// Finishes when the side sheet's own task does; the value that task yields is dropped. The
// container is taken by reference and the sheet keeps that reference, so it has to outlive the
// sheet. The events and the detail are moved into it.
QCoro::Task<void> showCreateEventSheet(QWidget* context, ProviderContainer& container,
                                       QList<EventCalendarUiModel> events,
                                       std::optional<EventCalendarDetail> editDetail) {
    // Decided once, at opening: the answer sets the width here and is passed on to choose the
    // layout inside the sheet.
    const bool desktop = ScreenSizeUtil::isDesktopSize(context);
    auto* sheet =
        new CreateEventSideSheet(container, std::move(events), std::move(editDetail), desktop);
    const double screen = ScreenSizeUtil::getScreenWidth(context);
    // On a desktop screen 1600 px wide the sheet gets 1600 * 0.65 = 1040 px; otherwise it takes
    // the full width.
    const double width = desktop ? screen * 0.65 : screen;
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, sheet, width, {.sheetBorderRadius = 5});
    co_await shown;
}

// The order of the steps matters. The agenda's document comes first because buildAgenda() hands it
// to the editor. The text signals are connected after the form is built, so filling the fields
// from editDetail_ does not write to the draft. The listeners come after the header, form, preview
// and footer, since apply() touches widgets in each of them.
CreateEventSideSheet::CreateEventSideSheet(ProviderContainer& container,
                                           QList<EventCalendarUiModel> events,
                                           std::optional<EventCalendarDetail> editDetail,
                                           bool desktop, QWidget* parent)
    : QWidget(parent), container_(container), events_(std::move(events)),
      editDetail_(std::move(editDetail)), desktop_(desktop) {
    setObjectName(QStringLiteral("createEventSheet"));
    // The agenda's document, seeded with the stored description as plain text.
    agendaText_ = new RichTextController(this);
    if (editDetail_ && !editDetail_->description.isEmpty()) {
        agendaText_->setDocument(QuillDeltaParser::plainTextDocument(editDetail_->description));
        // Puts the caret at the start of the seeded text, so editing begins at its first
        // character.
        agendaText_->setCaret(0);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(kSectionGap);
    column->addWidget(buildHeader());
    auto* middle = new QHBoxLayout;
    middle->setSpacing(24);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("createEventScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(buildForm());
    // Stretch 6 against the preview's 3: of 900 px to share, the form gets about 600 and the
    // preview 300, as far as their size limits allow. Without a preview the form has the row to
    // itself.
    middle->addWidget(scroll, 6);
    if (desktop_) {
        const CreateEventDraftState& draft = container_.read(createEventDraftProvider).state();
        // A first set of inputs to construct the panel with: a range of one day, no draft events
        // and no tap action. apply() replaces it with the full set.
        EventPreviewInputs inputs;
        inputs.rangeStart = draft.selectedDate;
        inputs.rangeEnd = draft.selectedDate;
        inputs.events = previewEvents(draft);
        preview_ = new EventPreviewPanel(container_.timeSource(), std::move(inputs), this);
        middle->addWidget(preview_, 3);
    }
    column->addLayout(middle, 1);
    column->addWidget(buildFooter());

    // Every keystroke and choice goes to the draft, trimmed; formatting of the agenda is dropped.
    connect(title_, &CommonTextField::changed, this, [this](const QString& text) {
        // Trimming affects the draft alone, because apply() does not set this field. After typing
        // "Team " the field keeps its space while the draft holds "Team"; writing the trimmed text
        // back would swallow the space before the next word.
        container_.read(createEventDraftProvider).setTitle(text.trimmed());
    });
    connect(location_, &CommonTextField::changed, this, [this](const QString& text) {
        container_.read(createEventDraftProvider).setLocation(text.trimmed());
    });
    connect(agendaText_, &RichTextController::changed, this, [this] {
        container_.read(createEventDraftProvider)
            .setDescription(agendaText_->plainText().trimmed());
    });
    // Listening keeps both providers alive exactly as long as the sheet.
    container_.listen(
        createEventDraftProvider, this,
        [this](const CreateEventDraftState& draft) { apply(draft); }, true);
    // The state passed in is ignored: applyFooter() reads both providers itself, so it gives the
    // same result whichever of them changed.
    container_.listen(
        eventFormProvider, this, [this](const EventFormState&) { applyFooter(); }, true);
    seedAfterFirstFrame();
}

CreateEventSideSheet::~CreateEventSideSheet() {
    // Our listener first, then the editor, then the document it shows: as children the
    // document, made first, would go before the editor that still points at it.
    disconnect(agendaText_, nullptr, this, nullptr);
    // Deleting a child by hand takes it out of its parent's list of children, so the QWidget
    // destructor that follows does not delete it a second time.
    delete agenda_;
    delete agendaText_;
}

// Fills the draft on a later pass of the event loop, when the constructor has returned and the
// listeners are in place, so the change reaches the widgets through apply(). With the sheet as the
// timer's context, the call is dropped if the sheet is destroyed first.
void CreateEventSideSheet::seedAfterFirstFrame() {
    QTimer::singleShot(0, this, [this] {
        CreateEventDraftNotifier& draft = container_.read(createEventDraftProvider);
        if (editDetail_) {
            // An edited event brings its own date, so the return below keeps the day selected in
            // the calendar from replacing it.
            draft.loadFromDetail(*editDetail_);
            return;
        }
        const QDateTime selected = container_.read(eventCalendarUiProvider).state().selectedDate;
        // Converted to local time before the day is taken, because the day can differ. A selection
        // of 20:00 UTC on 1 May is 02:30 on 2 May at UTC+6:30, and the draft gets 2 May.
        draft.setDate(selected.toLocalTime().date());
    });
}

// The heading stays empty here; apply() gives it its text, which depends on the event type and on
// whether an event is being edited.
QWidget* CreateEventSideSheet::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = plainRow(header);
    heading_ = new QLabel(header);
    heading_->setObjectName(QStringLiteral("createEventHeading"));
    applyTextStyle(heading_, appTextTheme(this).sheetHeadlineSemiBold);
    close_ = new InkIconButton(QString::fromLatin1(kCrossIcon), header);
    close_->setObjectName(QStringLiteral("createEventClose"));
    close_->setAccessibleName(textsOf(this).eventCalendarTexts().ec_close());
    close_->setIconSize(16);
    close_->setIconColor(ThemeController::themeOf(this).colorScheme.onSurface);
    close_->setBoxSize({28, 28});
    close_->setCircular(true);
    close_->setFixedSize(28, 28);
    close_->setOnTap([this] { closeSheet(); });
    row->addWidget(heading_, 1);
    row->addWidget(close_, 0, Qt::AlignTop);
    return header;
}

// The form is made without a parent, as are several of its blocks: the scroll area takes over the
// form in setWidget(), and the blocks get their parent when they are added to the column.
QWidget* CreateEventSideSheet::buildForm() {
    const AppLocalizations& texts = textsOf(this);
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("createEventForm"));
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(kSectionGap);

    types_ = new EventTypeRadioGroup(container_, form);
    column->addWidget(types_);

    title_ = new CommonTextField(form);
    title_->setObjectName(QStringLiteral("createEventTitle"));
    title_->setMaxLines(1);
    title_->setHintText(texts.eventCalendarTexts().ec_add_title());
    if (editDetail_) {
        // Set straight from the detail, since apply() does not fill the title. The changed signal
        // is connected only after the form is built, so this does not reach the draft.
        title_->setText(editDetail_->title);
    }
    column->addWidget(title_);

    column->addWidget(buildGuests());
    column->addWidget(buildDatesAndTimes());
    column->addWidget(buildRepeat());
    column->addWidget(buildLocation());
    column->addWidget(buildAgenda());
    column->addWidget(buildReminder());
    column->addWidget(buildColor());
    column->addStretch(1);
    return form;
}

// Starts with an empty picker and with the caption and chips hidden; applyGuests() shows them once
// the draft has members. The block's direct layout must stay a QVBoxLayout holding the picker,
// because applyGuests() casts to it when it swaps the picker.
QWidget* CreateEventSideSheet::buildGuests() {
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    guests_ = makeGuestPicker({}, block);
    column->addWidget(guests_);
    guestCaption_ = new QLabel(block);
    guestCaption_->setObjectName(QStringLiteral("createEventGuestCaption"));
    applyTextStyle(guestCaption_, appTextTheme(this).labelMedium);
    guestCaption_->hide();
    column->addWidget(guestCaption_);
    chipsBox_ = new QWidget(block);
    chipsBox_->setObjectName(QStringLiteral("createEventGuestChips"));
    // A wrapping row: chips flow onto as many lines as the width needs.
    auto* flow = new QuillToolbarFlow(chipsBox_, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    chipsBox_->hide();
    column->addWidget(chipsBox_);
    return block;
}

// Makes the first, empty picker and also the one that replaces it when guests arrive with the
// draft. Both need the same callback and object name, so they are set here. A choice goes to the
// draft as a whole list of members and returns through applyGuests(), which builds the chips.
CompanyMemberTypeAhead* CreateEventSideSheet::makeGuestPicker(const QStringList& ids,
                                                              QWidget* parent) {
    CompanyMemberTypeAhead::Options options;
    options.width = std::nullopt;
    auto* picker = new CompanyMemberTypeAhead(
        container_, ids,
        [this](const QList<CompanyMember>& members) {
            container_.read(createEventDraftProvider).setMembers(members);
        },
        std::move(options), parent);
    picker->setObjectName(QStringLiteral("createEventGuests"));
    return picker;
}

// The column outlives the fields in it: buildTimesFor() replaces the block of dates and times when
// the event type changes, while the zone row below is made once and stays.
QWidget* CreateEventSideSheet::buildDatesAndTimes() {
    auto* block = new QWidget;
    timesColumn_ = new QVBoxLayout(block);
    timesColumn_->setContentsMargins(0, 0, 0, 0);
    timesColumn_->setSpacing(0);
    // Gives the block its fields for a start; apply() calls this again with the draft's type and
    // so swaps them if that type is another one.
    buildTimesFor(EventType::meeting);
    zone_ = new QLabel(timeZoneLabelOf(QString::fromLatin1(kZone),
                                       textsOf(this).eventCalendarTexts().ec_myanmar_time()),
                       block);
    zone_->setObjectName(QStringLiteral("createEventZone"));
    applyTextStyle(zone_, appTextTheme(this).bodyMedium);
    auto* zoneRow = new QHBoxLayout;
    zoneRow->setContentsMargins(0, 12, 0, 0);
    zoneRow->setSpacing(6);
    zoneRow->addWidget(zone_);
    zoneRow->addWidget(iconOf(QString::fromLatin1(kChevronIcon), block, 16));
    zoneRow->addStretch(1);
    timesColumn_->addLayout(zoneRow);
    return block;
}

// Rebuilds the date and time fields for an event type. The new fields hold no values, so the
// caller has to set them afterwards, as apply() does. Pointers to the earlier startDate_,
// startTime_, endTime_ and endDate_ must not be kept across a call.
void CreateEventSideSheet::buildTimesFor(EventType type) {
    // apply() calls this on each draft change. Without the early return, a keystroke in the title
    // would throw away the pickers and build new ones.
    if (timesKind_ == type) {
        return;
    }
    timesKind_ = type;
    if (times_) {
        // The old block is deleted once control is back in the event loop, so a handler still
        // running inside it can finish. Hiding it at once frees its room in the column for the new
        // block.
        times_->deleteLater();
        times_->hide();
    }
    const AppLocalizations& texts = textsOf(this);
    times_ = new QWidget;
    times_->setObjectName(QStringLiteral("createEventTimes"));
    auto* rows = new QVBoxLayout(times_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);

    startDate_ = new EventDateField(times_);
    startDate_->setObjectName(QStringLiteral("createEventStartDate"));
    startDate_->setAccessibleName(texts.eventCalendarTexts().ec_start_date());
    startDate_->setOnTap([this] {
        // QCoro starts the coroutine at the call, and letting go of the task does not cancel it,
        // so the picking goes on after this handler returns.
        QCoro::Task<void> picking = pickStartDate();
        Q_UNUSED(picking);
    });
    // Stays null unless the type is an event. The previous field belongs to the block being
    // deleted, and apply() tests this pointer before it sets an end date.
    endDate_ = nullptr;
    startTime_ = new CommonTimePicker(texts.eventCalendarTexts().ec_set_time(), times_);
    startTime_->setObjectName(QStringLiteral("createEventStartTime"));
    startTime_->setHelpText(texts.eventCalendarTexts().ec_start_time());
    startTime_->setEntryMode(TimePickerEntryMode::dial);
    startTime_->setOnChanged(
        [this](QTime time) { container_.read(createEventDraftProvider).setStartTime(time); });
    endTime_ = new CommonTimePicker(texts.eventCalendarTexts().ec_end_time(), times_);
    endTime_->setObjectName(QStringLiteral("createEventEndTime"));
    endTime_->setHelpText(texts.eventCalendarTexts().ec_end_time());
    endTime_->setEntryMode(TimePickerEntryMode::dial);
    endTime_->setOnChanged(
        [this](QTime time) { container_.read(createEventDraftProvider).setEndTime(time); });

    // Moves the given fields from times_ into a row of their own and gives each the same stretch,
    // so they share the width evenly.
    const auto rowOf = [this](std::initializer_list<QWidget*> widgets) {
        auto* row = new QWidget(times_);
        auto* line = plainRow(row);
        for (QWidget* widget : widgets) {
            widget->setParent(row);
            line->addWidget(widget, 1);
        }
        return row;
    };
    // Three arrangements: an event has two rows, start date with start time and end date with end
    // time; another type on desktop puts date, start and end in one row; on a narrower screen the
    // date stands above the two times.
    if (type == EventType::event) {
        endDate_ = new EventDateField(times_);
        endDate_->setObjectName(QStringLiteral("createEventEndDate"));
        endDate_->setAccessibleName(texts.eventCalendarTexts().ec_end_date());
        endDate_->setOnTap([this] {
            QCoro::Task<void> picking = pickEndDate();
            Q_UNUSED(picking);
        });
        rows->addWidget(rowOf({startDate_, startTime_}));
        rows->addWidget(rowOf({endDate_, endTime_}));
    } else if (desktop_) {
        rows->addWidget(rowOf({startDate_, startTime_, endTime_}));
    } else {
        rows->addWidget(startDate_);
        rows->addWidget(rowOf({startTime_, endTime_}));
    }
    // Index 0 keeps the block above the zone row, also when it is rebuilt after that row has been
    // added.
    timesColumn_->insertWidget(0, times_);
}

// The boxes here start unticked and report toggles to the draft, which sends their value back
// through apply(). The repeat dropdown gets no handler here: apply() attaches and removes it,
// depending on whether the dates allow repeating.
QWidget* CreateEventSideSheet::buildRepeat() {
    const AppLocalizations& texts = textsOf(this);
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* row = new QWidget(block);
    auto* line = plainRow(row, 16);
    auto* allDayLabel = new QLabel(texts.eventCalendarTexts().ec_all_day());
    applyTextStyle(allDayLabel, appTextTheme(this).bodyMedium);
    allDay_ = new CommonCheckBox(
        false, [this] { container_.read(createEventDraftProvider).toggleAllDay(); }, allDayLabel,
        row);
    allDay_->setObjectName(QStringLiteral("createEventAllDay"));
    line->addWidget(allDay_);
    repeat_ = new CommonSelectDropdown(row);
    repeat_->setObjectName(QStringLiteral("createEventRepeat"));
    repeat_->setFieldWidth(200);
    // The repeat labels are English in both languages.
    QList<CommonSelectOption> options;
    for (const RepeatType type : RepeatType::values()) {
        // The id carries the enum's number as text, which the handler in apply() turns back into a
        // RepeatType: "2" becomes the type numbered 2. The label matters too, as apply() selects
        // the current option by it.
        options.append({QString::number(int(type)), type.label(), {}});
    }
    repeat_->setOptions(options);
    line->addWidget(repeat_);
    line->addStretch(1);
    column->addWidget(row);

    customDays_ = new QWidget(block);
    customDays_->setObjectName(QStringLiteral("createEventCustomDays"));
    auto* days = new QVBoxLayout(customDays_);
    days->setContentsMargins(0, 0, 0, 0);
    days->setSpacing(6);
    for (const WeekDay day : WeekDay::values()) {
        auto* label = new QLabel(day.label());
        applyTextStyle(label, appTextTheme(this).bodyMedium);
        auto* box = new CommonCheckBox(
            false, [this, day] { container_.read(createEventDraftProvider).toggleDay(day); }, label,
            customDays_);
        // The position in this list is the key: apply() and customDayBox() look up a box by
        // int(day). WeekDay::values() therefore has to run from 0 upwards without gaps, so that
        // the day numbered 2 finds the third box.
        dayBoxes_.append(box);
        days->addWidget(box);
    }
    customDays_->hide();
    column->addWidget(customDays_);
    return block;
}

CommonCheckBox* CreateEventSideSheet::customDayBox(WeekDay day) const {
    // Gives a null pointer for a day outside the list, where indexing with [] would be out of
    // range.
    return dayBoxes_.value(int(day));
}

QWidget* CreateEventSideSheet::buildLocation() {
    location_ = new CommonTextField;
    location_->setObjectName(QStringLiteral("createEventLocation"));
    location_->setMaxLines(1);
    location_->setHintText(textsOf(this).eventCalendarTexts().ec_add_location());
    location_->setPrefixIcon(iconOf(QString::fromLatin1(kLocationIcon), location_));
    if (editDetail_) {
        // A stored event may have no location, in which case the field is left with an empty text.
        // Like the title, it is filled here because apply() does not do it.
        location_->setText(editDetail_->location.value_or(QString()));
    }
    return location_;
}

// The editor works on agendaText_, the document the constructor made and listens to, so that has
// to exist before this runs and must not be deleted before the editor.
QWidget* CreateEventSideSheet::buildAgenda() {
    QuillEditorWithToolbar::Params params;
    params.controller = agendaText_;
    params.placeholder = textsOf(this).eventCalendarTexts().ec_add_agenda();
    params.editorHeight = kAgendaHeight;
    params.toolbarAlignment = Qt::AlignLeft;
    params.borderColor = appColors(this).fieldBorder;
    params.timeSource = &container_.timeSource();
    agenda_ = new QuillEditorWithToolbar(params);
    agenda_->setObjectName(QStringLiteral("createEventAgenda"));
    // Sentences start with a capital where the input method offers it.
    agenda_->editor()->setInputMethodHints(agenda_->editor()->inputMethodHints() &
                                           ~Qt::ImhNoAutoUppercase);
    return agenda_;
}

QWidget* CreateEventSideSheet::buildReminder() {
    const AppLocalizations& texts = textsOf(this);
    auto* row = new QWidget;
    auto* line = plainRow(row);
    line->addWidget(iconOf(QString::fromLatin1(kAlarmIcon), row, 20));
    reminder_ = new CommonSelectDropdown(row);
    reminder_->setObjectName(QStringLiteral("createEventReminder"));
    reminder_->setFieldWidth(200);
    QList<CommonSelectOption> options;
    for (const int minutes : {5, 10, 15}) {
        // The id is the number of minutes as text and is read back with toInt() below. The label
        // comes from reminderLabel() with the same pattern that apply() uses, so that the draft's
        // value matches an option.
        options.append({QString::number(minutes),
                        reminderLabel(minutes, texts.eventCalendarTexts().ec_minutes_before()),
                        {}});
    }
    reminder_->setOptions(options);
    reminder_->setOnChanged([this](const CommonSelectOption& option) {
        container_.read(createEventDraftProvider).setReminderMinutes(option.id.toInt());
    });
    line->addWidget(reminder_);
    auto* remind = new QLabel(texts.eventCalendarTexts().ec_remind_me(), row);
    applyTextStyle(remind, appTextTheme(this).bodyMedium);
    line->addWidget(remind);
    line->addStretch(1);
    return row;
}

QWidget* CreateEventSideSheet::buildColor() {
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* row = new QWidget(block);
    auto* line = plainRow(row, 8);
    colorDot_ = new EventColorDot(row);
    line->addWidget(colorDot_);
    auto* label = new QLabel(textsOf(this).eventCalendarTexts().ec_choose_highlight_color(), row);
    applyTextStyle(label, appTextTheme(this).bodyMedium);
    line->addWidget(label);
    line->addWidget(iconOf(QString::fromLatin1(kChevronIcon), row, 16));
    line->addStretch(1);
    column->addWidget(row);
    // Opens on the draft's default colour; apply() then sets the dot and the picker together from
    // the draft, so the two show the same colour.
    colors_ = new CommonColorPicker(
        CommonColorPicker::paletteColors(), QColor::fromRgba(CreateEventDraftState::defaultColor),
        [this](const QColor& color) { container_.read(createEventDraftProvider).setColor(color); },
        true, block);
    colors_->setObjectName(QStringLiteral("createEventColors"));
    column->addWidget(colors_);
    return block;
}

// Save has no action yet. applyFooter() adds and removes it as the draft and the running save
// change.
QWidget* CreateEventSideSheet::buildFooter() {
    const AppLocalizations& texts = textsOf(this);
    auto* footer = new QWidget(this);
    auto* row = plainRow(footer);
    row->addStretch(1);
    cancel_ = new QPushButton(texts.cancel(), footer);
    cancel_->setObjectName(QStringLiteral("createEventCancel"));
    cancel_->setFlat(true);
    cancel_->setCursor(Qt::PointingHandCursor);
    connect(cancel_, &QPushButton::clicked, this, [this] { closeSheet(); });
    row->addWidget(cancel_);
    save_ = new CommonButton(texts.save(), footer);
    save_->setObjectName(QStringLiteral("createEventSave"));
    save_->setButtonWidth(100);
    save_->setButtonHeight(42);
    save_->setBgColor(QColor::fromRgba(kSaveBrand));
    save_->setTextColor(Qt::white);
    save_->setBorderRadius(CornerRadii::all(5));
    row->addWidget(save_);
    return footer;
}

// Brings the widgets into line with the draft, and runs for each change the listener reports. The
// title, location and agenda are left out, so that typing is not disturbed by its own result.
void CreateEventSideSheet::apply(const CreateEventDraftState& draft) {
    const AppLocalizations& texts = textsOf(this);
    heading_->setText((draft.editingId ? texts.eventCalendarTexts().ec_edit_title()
                                       : texts.eventCalendarTexts().ec_create_title())
                          .arg(kindLabel(texts, draft.eventType)));
    // Must come before the dates and times are set: it may replace those fields, and values given
    // to the old ones would be lost.
    buildTimesFor(draft.eventType);
    startDate_->setDate(draft.selectedDate);
    if (endDate_) {
        // Without an end date the event ends on its start day, so that day is shown.
        endDate_->setDate(draft.endDate.value_or(draft.selectedDate));
    }
    startTime_->setValue(draft.startTime);
    endTime_->setValue(draft.endTime);

    applyGuests(draft);

    allDay_->setValue(draft.isAllDay);
    repeat_->setValue(draft.repeatType.label());
    const bool repeatEnabled = !draft.spansMultipleDays();
    // A range over several days cannot repeat, so the dropdown is disabled and loses its handler.
    // This is done only when the answer changes: moving the end date from 3 to 4 May with a start
    // on 1 May leaves the dropdown alone.
    if (repeatEnabled_ != repeatEnabled) {
        repeatEnabled_ = repeatEnabled;
        repeat_->setEnabled(repeatEnabled);
        if (repeatEnabled) {
            repeat_->setOnChanged([this](const CommonSelectOption& option) {
                container_.read(createEventDraftProvider)
                    .setRepeatType(RepeatType(RepeatType::Value(option.id.toInt())));
            });
        } else {
            repeat_->setOnChanged({});
        }
    }
    // The boxes below are updated even while hidden, so they are right as soon as the custom
    // repeat is chosen.
    customDays_->setVisible(draft.repeatType == RepeatType::customRepeat);
    for (const WeekDay day : WeekDay::values()) {
        dayBoxes_[int(day)]->setValue(draft.selectedCustomDays.contains(day));
    }

    reminder_->setValue(
        reminderLabel(draft.reminderMinutes, texts.eventCalendarTexts().ec_minutes_before()));
    colorDot_->setColor(draft.selectedColor);
    colors_->setSelectedColor(draft.selectedColor);

    // The panel is made only for the desktop layout. Its inputs are built anew each time, so a
    // date tap and the draft's events have to be supplied on each pass.
    if (preview_) {
        EventPreviewInputs inputs;
        inputs.rangeStart = draft.selectedDate;
        inputs.rangeEnd = draft.endDate.value_or(draft.selectedDate);
        inputs.events = previewEvents(draft);
        inputs.draftEvents = draft.draftEvents(container_.timeSource().now());
        inputs.onDateTap = [this] {
            QCoro::Task<void> picking = pickStartDate();
            Q_UNUSED(picking);
        };
        preview_->setInputs(std::move(inputs));
    }
    applyFooter();
}

// Leaves the stored copy of the edited event out, since the draft's version is passed to the panel
// separately and the event would otherwise appear twice. With events A, B and C and B being
// edited, the result is A and C; for a new event the list is returned whole.
QList<EventCalendarUiModel>
CreateEventSideSheet::previewEvents(const CreateEventDraftState& draft) const {
    if (!draft.editingId) {
        return events_;
    }
    QList<EventCalendarUiModel> others;
    for (const EventCalendarUiModel& event : events_) {
        if (event.id != *draft.editingId) {
            others.append(event);
        }
    }
    return others;
}

// Updates the picker and the chips from the draft's members, each with its own remembered id list.
// The picker is left alone, replaced or given new ids; the chips are kept or built again as a
// whole.
void CreateEventSideSheet::applyGuests(const CreateEventDraftState& draft) {
    QStringList ids;
    for (const CompanyMember& member : draft.selectedMembers) {
        ids.append(member.id);
    }
    // After a choice in the picker, or a change to another part of the draft, nothing is sent back
    // to it while the ids agree.
    if (ids == pickerIds_) {
        // The picker shows these already.
    } else if (!ids.isEmpty() && !guests_->picker()->isRosterRequested()) {
        // Guests that came with the draft (an edited event): a picker made with them loads the
        // roster to show them; one given them later would not.
        CompanyMemberTypeAhead* fresh = makeGuestPicker(ids, guests_->parentWidget());
        auto* column = static_cast<QVBoxLayout*>(guests_->parentWidget()->layout());
        column->replaceWidget(guests_, fresh);
        guests_->hide();
        guests_->deleteLater();
        guests_ = fresh;
    } else {
        guests_->setSelectedIds(ids);
    }
    pickerIds_ = ids;
    const bool any = !draft.selectedMembers.isEmpty();
    guestCaption_->setVisible(any);
    chipsBox_->setVisible(any);
    guestCaption_->setText(
        textsOf(this).eventCalendarTexts().ec_guests_count().arg(draft.selectedMembers.size()));
    // The comparison covers ids and their order, so a keystroke in the title keeps the chips. A
    // new order builds them again, which their remove actions need because they go by position.
    if (ids == chipIds_) {
        return;
    }
    chipIds_ = ids;
    // Later: the chip whose remove icon asked for this is still inside its tap.
    for (EventGuestChip* chip : chips_) {
        chipsBox_->layout()->removeWidget(chip);
        chip->hide();
        chip->deleteLater();
    }
    chips_.clear();
    for (qsizetype i = 0; i < draft.selectedMembers.size(); ++i) {
        auto* chip = new EventGuestChip(
            container_, draft.selectedMembers[i],
            [this, index = i] {
                CreateEventDraftNotifier& notifier = container_.read(createEventDraftProvider);
                // The chip remembers its position, and the members are read afresh at the tap. If
                // the list has become shorter, say two guests left and index 2, the tap does
                // nothing instead of reading past the end.
                if (index < notifier.state().selectedMembers.size()) {
                    notifier.removeMember(notifier.state().selectedMembers[index]);
                }
            },
            chipsBox_);
        chipsBox_->layout()->addWidget(chip);
        chips_.append(chip);
    }
}

// Save can be pressed only when the draft allows it and no save is running, so a second press
// cannot start another save meanwhile. Cancel is disabled while saving.
void CreateEventSideSheet::applyFooter() {
    if (!save_) {
        return;
    }
    const bool saving = container_.read(eventFormProvider).state().isLoading;
    const bool enabled = container_.read(createEventDraftProvider).state().isSaveEnabled();
    cancel_->setEnabled(!saving);
    save_->setIsLoading(saving);
    if (enabled && !saving) {
        // Runs on each draft change, so an action that is already there is kept rather than set
        // again.
        if (!save_->hasAction()) {
            save_->setOnPressed([this] {
                QCoro::Task<void> saving = onSave();
                Q_UNUSED(saving);
            });
        }
    } else {
        save_->clearOnPressed();
    }
}

// The sheet may be destroyed while the date picker is open, so the guarded pointer is tested
// before a member is touched again. No date picked leaves the draft as it was.
QCoro::Task<void> CreateEventSideSheet::pickStartDate() {
    const QPointer<CreateEventSideSheet> self(this);
    const QDate start = container_.read(createEventDraftProvider).state().selectedDate;
    QCoro::Task<std::optional<QDate>> picking =
        showCustomDatePicker(this, QDateTime(start, QTime(0, 0)));
    const std::optional<QDate> picked = co_await picking;
    if (!self || !picked) {
        co_return;
    }
    container_.read(createEventDraftProvider).setDate(*picked);
}

QCoro::Task<void> CreateEventSideSheet::pickEndDate() {
    const QPointer<CreateEventSideSheet> self(this);
    // This reference is used only before the wait. The two dates are copied out of it, as the
    // draft may change while the picker is open.
    const CreateEventDraftState& draft = container_.read(createEventDraftProvider).state();
    const QDate start = draft.selectedDate;
    const QDate end = draft.endDate.value_or(start);
    QCoro::Task<std::optional<QDate>> picking =
        showCustomDatePicker(this, QDateTime(end, QTime(0, 0)), QDateTime(start, QTime(0, 0)));
    const std::optional<QDate> picked = co_await picking;
    if (!self || !picked) {
        co_return;
    }
    container_.read(createEventDraftProvider).setEndDate(*picked);
}

// Checks the draft in a fixed order and stops at the first failure with a toast, leaving the sheet
// open. The draft is copied, so the checks and the payload see the same values whatever changes
// later.
QCoro::Task<void> CreateEventSideSheet::onSave() {
    const AppLocalizations& texts = textsOf(this);
    const EventCalendarTexts& calendar = texts.eventCalendarTexts();
    const CreateEventDraftState draft = container_.read(createEventDraftProvider).state();
    if (draft.title.isEmpty()) {
        AppToast::show(calendar.ec_title_required(), {.isError = true});
        co_return;
    }
    if (!draft.startTime) {
        AppToast::show(calendar.ec_start_time_required(), {.isError = true});
        co_return;
    }
    if (!draft.endTime) {
        AppToast::show(calendar.ec_end_time_required(), {.isError = true});
        co_return;
    }
    // Both times are known to be set here, which the dereferences rely on, so this check has to
    // stay after the two above. Equal moments fail: 10:00 to 10:00 on one day is refused, while
    // 10:00 on 3 May to 09:00 on 4 May passes.
    if (*draft.endDateTime() <= *draft.startDateTime()) {
        AppToast::show(calendar.ec_end_after_start(), {.isError = true});
        co_return;
    }
    const QPointer<CreateEventSideSheet> self(this);
    EventFormNotifier& form = container_.read(eventFormProvider);
    const bool editing = draft.editingId.has_value();
    QCoro::Task<bool> saving = editing ? form.updateEvent(*draft.editingId, eventPayloadOf(draft))
                                       : form.createEvent(eventPayloadOf(draft));
    const bool saved = co_await saving;
    // Closed meanwhile: the outcome is nobody's to show.
    if (!self) {
        co_return;
    }
    // The texts are looked up again after the wait, so the message does not depend on references
    // taken before it.
    const AppLocalizations& now = textsOf(this);
    if (saved) {
        AppToast::show(editing ? now.eventCalendarTexts().ec_event_updated()
                               : now.eventCalendarTexts().ec_event_created());
        closeSheet();
        co_return;
    }
    // A failed save keeps the sheet and its draft, so the user can try again. An absent or empty
    // error gives the general message.
    const std::optional<QString> error = container_.read(eventFormProvider).state().error;
    AppToast::show(error && !error->isEmpty() ? AppLocalizationsExt::resolve_api_error(now, *error)
                                              : now.unexpected_error_occurred(),
                   {.isError = true});
}

// The one way out for the close icon, the cancel button and a successful save. It closes the route
// the sheet is shown in rather than the widget itself, so callers should not use the sheet
// afterwards.
void CreateEventSideSheet::closeSheet() {
    Route::closeRouteOf(this);
}

// A zone without an entry is shown by its id: "Asia/Yangon" gives the label passed in,
// "Asia/Tokyo" gives "Asia/Tokyo".
QString CreateEventSideSheet::timeZoneLabelOf(const QString& zone, const QString& myanmarLabel) {
    const QHash<QString, QString> labels{{QString::fromLatin1(kZone), myanmarLabel}};
    return labels.value(zone, zone);
}

// The pattern needs a %1 for the number: "%1 min" with 10 gives "10 min".
QString CreateEventSideSheet::reminderLabel(int minutes, const QString& pattern) {
    return pattern.arg(minutes);
}
