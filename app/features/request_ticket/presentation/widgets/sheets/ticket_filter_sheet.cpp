/*
 * Builds the sheet that edits the tickets' filter draft and keeps it in step with the state behind
 * ticketsNotifierProvider. Data runs in a circle: a control's callback writes one value to the
 * draft, the listener on the notifier calls follow(), and follow() puts the draft back into the
 * controls and gives or takes the handlers of the two buttons. The sheet stores no chosen filter
 * itself, so a reset reaches the controls by the same path as a choice. The opener starts the edit
 * before it builds the sheet, because the constructor already reads the draft.
 */
#include "features/request_ticket/presentation/widgets/sheets/ticket_filter_sheet.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/pickers/common_date_picker.h"
#include "features/request_ticket/presentation/providers/tickets_providers.h"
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

// QRgb is laid out as AARRGGBB, so the leading FF makes the border opaque; QColor::fromRgba below
// keeps that alpha.
constexpr QRgb kTicketFilterResetBorder = 0xFF1D2AA6;

// The font comes from the theme found at the parent when the label is made, so the parent has to
// be a widget that already exists.
QLabel* ticketFilterCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(AppTheme::font(ThemeController::themeOf(parent), AppTextStyle{14, 500}));
    applyTextColor(label, AppTextColorRole::onSurface);
    return label;
}

} // namespace

// Takes over a control that may have been built without a parent: from here on Qt deletes it with
// this field. The label can be created in the initialiser list because the QWidget base is
// complete by then.
TicketLabelledField::TicketLabelledField(const QString& label, QWidget* field, QWidget* parent)
    : QWidget(parent), label_(ticketFilterCaption(label, this)), field_(field) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(label_);
    field_->setParent(this);
    column->addWidget(field_);
    // Maximum makes the size hint the upper limit of the height, so spare room in the column goes
    // to the stretch at its end and not between label and control.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

TicketFilterSheet::TicketFilterSheet(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("ticketFilterSheet"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    const RequestTicketTexts& ticketTexts = texts.requestTicketTexts();
    const TodoTexts& todo = texts.todoTexts();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);

    // The header.
    auto* header = new QHBoxLayout;
    heading_ = new QLabel(ticketTexts.request_ticket_filter(), this);
    heading_->setObjectName(QStringLiteral("ticketFilterTitle"));
    applyTextStyle(heading_, appTextTheme(heading_).sheetTitleBold);
    // Changes a copy of the heading's current palette, after the text style is applied, so the
    // other colour roles stay as they are.
    QPalette palette = heading_->palette();
    palette.setColor(QPalette::WindowText, ThemeController::themeOf(this).colors.brandText);
    heading_->setPalette(palette);
    // The stretch gives the heading the free width and so holds the cross at the right edge.
    header->addWidget(heading_, 1);
    close_ = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), this);
    close_->setObjectName(QStringLiteral("ticketFilterClose"));
    close_->setIconSize(24);
    close_->setCursor(Qt::PointingHandCursor);
    close_->setOnTap([this] { closeSheet(); });
    header->addWidget(close_);
    layout->addLayout(header);

    // The fields, scrolling in the free height.
    auto* scroll = new QScrollArea(this);
    // The scroll area sizes the inner widget to its viewport, so the fields follow the sheet's
    // width and scroll when they need more height.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* fields = new QWidget(scroll);
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // Used twice: for the title field's first text and for the first follow() at the end of the
    // constructor.
    const TicketsState& state = container_.read(ticketsNotifierProvider).state();

    title_ = new CommonSearchField(nullptr, &container_.timeSource());
    title_->setObjectName(QStringLiteral("ticketFilterTitleField"));
    title_->setHintText(ticketTexts.request_ticket_search_title());
    // Filled before the change callback is attached, so this first text is not written back to the
    // draft.
    title_->setText(state.draft.search.value_or(QString()));
    title_->setOnChanged([this](const QString& text) {
        container_.read(ticketsNotifierProvider).setDraftSearch(text);
    });
    column->addWidget(new TicketLabelledField(todo.task_column_title(), title_, fields));

    creator_ = new CommonSelectDropdown;
    creator_->setObjectName(QStringLiteral("ticketFilterCreator"));
    creator_->setHint(ticketTexts.request_ticket_select_creator());
    creator_->setSearchHint(texts.search());
    creator_->setFieldWidth(std::nullopt);
    // Callbacks may capture the sheet by plain pointer because the controls end up as its
    // descendants and are destroyed with it.
    creator_->setOnChanged([this](const CommonSelectOption& option) {
        container_.read(ticketsNotifierProvider)
            .setDraftCreatorId(option.id.isEmpty() ? std::nullopt
                                                   : std::optional<QString>(option.id));
    });
    column->addWidget(new TicketLabelledField(todo.task_column_creator(), creator_, fields));

    status_ = new CommonSelectDropdown;
    status_->setObjectName(QStringLiteral("ticketFilterStatus"));
    status_->setHint(ticketTexts.request_ticket_select_status());
    status_->setFieldWidth(std::nullopt);
    // The first row has an empty id and stands for no status filter. The others carry the API
    // value as id and the localized title as the visible text.
    QList<CommonSelectOption> statuses{{QString(), texts.reactors_all(), {}}};
    for (WorkRequestStatus status : WorkRequestStatusApi::values) {
        statuses.append({WorkRequestStatusApi::apiValue(status),
                         WorkRequestStatusApi::localizedTitle(status, texts),
                         {}});
    }
    status_->setOptions(statuses);
    // The id is one that apiValue() produced above, and fromApiValue() turns it back into the
    // enum.
    status_->setOnChanged([this](const CommonSelectOption& option) {
        container_.read(ticketsNotifierProvider)
            .setDraftStatus(option.id.isEmpty()
                                ? std::nullopt
                                : std::optional(WorkRequestStatusApi::fromApiValue(option.id)));
    });
    column->addWidget(new TicketLabelledField(todo.task_column_status(), status_, fields));

    priority_ = new CommonSelectDropdown;
    priority_->setObjectName(QStringLiteral("ticketFilterPriority"));
    priority_->setHint(ticketTexts.request_ticket_select_priority());
    priority_->setFieldWidth(std::nullopt);
    QList<CommonSelectOption> priorities{{QString(), texts.reactors_all(), {}}};
    for (WorkRequestPriority priority : WorkRequestPriorityApi::values) {
        priorities.append({WorkRequestPriorityApi::apiValue(priority),
                           WorkRequestPriorityApi::localizedTitle(priority, texts),
                           {}});
    }
    priority_->setOptions(priorities);
    priority_->setOnChanged([this](const CommonSelectOption& option) {
        // Stays empty when no priority has this id, which is how the row for all priorities, with
        // its empty id, clears the filter.
        std::optional<WorkRequestPriority> chosen;
        for (WorkRequestPriority priority : WorkRequestPriorityApi::values) {
            if (WorkRequestPriorityApi::apiValue(priority) == option.id) {
                chosen = priority;
            }
        }
        container_.read(ticketsNotifierProvider).setDraftPriority(chosen);
    });
    column->addWidget(new TicketLabelledField(todo.task_column_priority(), priority_, fields));

    auto* dates = new QHBoxLayout;
    dates->setSpacing(20);
    start_ = new CommonDatePicker(texts.report_picker_select_date());
    start_->setObjectName(QStringLiteral("ticketFilterStart"));
    start_->setAllowBackDate(true);
    // Picking and clearing are separate callbacks: a pick stores the date, a clear stores nullopt.
    start_->setOnChanged(
        [this](QDate date) { container_.read(ticketsNotifierProvider).setDraftStartDate(date); });
    start_->setOnClear(
        [this] { container_.read(ticketsNotifierProvider).setDraftStartDate(std::nullopt); });
    dates->addWidget(new TicketLabelledField(texts.report_range_start_date(), start_, fields), 1);
    end_ = new CommonDatePicker(texts.report_picker_select_date());
    end_->setObjectName(QStringLiteral("ticketFilterEnd"));
    end_->setAllowBackDate(true);
    end_->setOnChanged(
        [this](QDate date) { container_.read(ticketsNotifierProvider).setDraftEndDate(date); });
    end_->setOnClear(
        [this] { container_.read(ticketsNotifierProvider).setDraftEndDate(std::nullopt); });
    dates->addWidget(new TicketLabelledField(texts.company_filter_end_date(), end_, fields), 1);
    column->addLayout(dates);

    auto* lanes = new QVBoxLayout;
    lanes->setSpacing(12);
    // The box starts unticked and its callback flips the lane in the draft, not a flag here;
    // follow() then sets the tick from the draft. The two lanes are independent, so both can be
    // ticked at once.
    internal_ = new CommonCheckBox(
        false,
        [this] {
            container_.read(ticketsNotifierProvider).toggleDraftLane(WorkRequestLane::internal);
        },
        ticketFilterCaption(ticketTexts.request_ticket_internal(), fields), fields);
    internal_->setObjectName(QStringLiteral("ticketFilterInternal"));
    external_ = new CommonCheckBox(
        false,
        [this] {
            container_.read(ticketsNotifierProvider).toggleDraftLane(WorkRequestLane::external);
        },
        ticketFilterCaption(ticketTexts.request_ticket_external(), fields), fields);
    external_->setObjectName(QStringLiteral("ticketFilterExternal"));
    lanes->addWidget(internal_);
    lanes->addWidget(external_);
    column->addLayout(lanes);
    // Takes the height left over when the viewport is taller than the fields, which keeps them
    // together at the top.
    column->addStretch(1);
    // Done once the inner layout is complete, as QScrollArea expects the layout to be in place
    // before it takes the widget.
    scroll->setWidget(fields);
    layout->addWidget(scroll, 1);

    // The actions, of equal width.
    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    reset_ = new CommonOutlinedButton(texts.org_reset(), this);
    reset_->setObjectName(QStringLiteral("ticketFilterReset"));
    reset_->setBorderColor(QColor::fromRgba(kTicketFilterResetBorder));
    search_ = new CommonButton(texts.search(), this);
    search_->setObjectName(QStringLiteral("ticketFilterSearch"));
    actions->addWidget(reset_, 1);
    actions->addWidget(search_, 1);
    layout->addLayout(actions);

    // Later changes of the state, from this sheet or from elsewhere, arrive here.
    container_.listen(
        ticketsNotifierProvider, this, [this](const TicketsState& shown) { follow(shown); }, false);
    // The list of creators can change while the sheet is open. The handler ignores its argument
    // because followCreators() reads the provider itself.
    container_.listen(
        ticketCreatorOptionsProvider, this,
        [this](const QList<TicketCreatorOption>&) { followCreators(); }, false);
    // Has to stay last: follow() uses the controls and both buttons without null checks, so they
    // must all exist.
    follow(state);
}

TicketFilterSheet::~TicketFilterSheet() = default;

// Carries state to the controls only. It runs after each notified change, so it must give the same
// result when called again with the same state.
void TicketFilterSheet::follow(const TicketsState& state) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // A change from outside the field (a reset) reaches it; typing is never overwritten.
    const QString search = state.draft.search.value_or(QString());
    // Compares without outer spaces. With "door " in the field and "door" in the draft the two
    // count as equal and the space being typed survives; after a reset, "" differs from "door" and
    // the field is emptied.
    if (search.trimmed() != title_->text().trimmed()) {
        title_->setText(search);
    }
    // The dropdown is given the visible title here, not the option's id; an empty string stands
    // for no choice.
    status_->setValue(state.draft.status
                          ? WorkRequestStatusApi::localizedTitle(*state.draft.status, texts)
                          : QString());
    priority_->setValue(state.draft.priority
                            ? WorkRequestPriorityApi::localizedTitle(*state.draft.priority, texts)
                            : QString());
    start_->setValue(state.draft.startDate);
    end_->setValue(state.draft.endDate);
    internal_->setValue(state.draft.lanes.contains(WorkRequestLane::internal));
    external_->setValue(state.draft.lanes.contains(WorkRequestLane::external));
    // A button has a handler only while pressing it would do something, so each change of state
    // sets or removes it anew.
    if (state.hasDraftFilters()) {
        reset_->setOnPressed([this] { container_.read(ticketsNotifierProvider).resetFilters(); });
    } else {
        reset_->clearOnPressed();
    }
    if (state.hasFilterChanges()) {
        // Applies before closing, so the filters are in force by the time the opener's task
        // completes.
        search_->setOnPressed([this] {
            container_.read(ticketsNotifierProvider).applyFilters();
            closeSheet();
        });
    } else {
        search_->clearOnPressed();
    }
    // The chosen creator is part of the draft too, so its field is refreshed with the rest.
    followCreators();
}

// Rebuilds the choices and finds the chosen one by id. With a draft id of "7" and the options 5
// "Ann" and 7 "Bo", the list gets three rows, the first for all, and the field shows "Bo".
void TicketFilterSheet::followCreators() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const std::optional<QString> chosen =
        container_.read(ticketsNotifierProvider).state().draft.creatorId;
    QList<CommonSelectOption> options{{QString(), texts.reactors_all(), {}}};
    QString shown;
    for (const TicketCreatorOption& option : container_.read(ticketCreatorOptionsProvider)) {
        options.append({option.id, option.name, {}});
        if (chosen && option.id == *chosen) {
            shown = option.name;
        }
    }
    creator_->setOptions(options);
    // A requester no longer among the choices stays in the draft; the field shows its hint.
    creator_->setValue(shown);
}

// Leaves the draft as it is and only pops the sheet; without a navigator above the widget it does
// nothing.
void TicketFilterSheet::closeSheet() {
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop();
    }
}

QCoro::Task<void> showTicketFilterSideSheet(QWidget* context, ProviderContainer& container) {
    // Must come before the constructor below, which fills the controls from the draft.
    container.read(ticketsNotifierProvider).beginFilterEdit();
    // The sheet keeps a reference to the container, so the container has to outlive it.
    auto* sheet = new TicketFilterSheet(container);
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? TicketFilterSheet::kDesktopWidth
                             : (context->window() ? context->window()->width() : context->width());
    RightSheetOptions options;
    options.sheetBorderRadius = 5;
    QCoro::Task<QVariant> shown = AppSideSheet::right(context, sheet, width, options);
    // The result is dropped, as the outcome already lies in the notifier's state. Nothing after
    // this point uses the context or the sheet.
    co_await std::move(shown);
}
