/*
 * Shows the template list with its tabs and filter sheet, both driven by the state behind
 * ticketTemplateNotifierProvider. User input goes to that notifier, and listeners bring the
 * resulting state back to the widgets. The list body also listens to the visible rows, which
 * buildRows() turns into a table or cards, and to the archive and restore actions, which
 * onActionState() turns into busy marks and toasts. The filter sheet edits drafts in the same
 * state, and they are applied only when "Search" is pressed. Opening it goes through
 * showTicketTemplateFilterSideSheet(), which prepares those drafts first.
 */
#include "features/ticket_template/presentation/pages/ticket_template_list_body.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/fields/ticket_template_field_label.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/pickers/common_date_picker.h"
#include "common_widget/scaffold/common_tab_bar.h"
#include "common_widget/scaffold/tab_controller.h"
#include "common_widget/tables/reusable_table.h"
#include "common_widget/views/async_value_widget.h"
#include "common_widget/views/no_data_widget.h"
#include "features/ticket_template/presentation/list/ticket_template_list_providers.h"
#include "features/ticket_template/presentation/offered/ticket_kind_chip.h"
#include "features/ticket_template/presentation/widgets/ticket_template_card.h"
#include "features/ticket_template/presentation/widgets/ticket_template_row_actions.h"
#include "features/ticket_template/presentation/widgets/ticket_template_table.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Maps a tab position to its value. The opposite way is a plain int(tab) cast, so this order, the
// enum's numeric values and templateTabLabels() must all agree: position 3 selects archived, and
// int(archived) has to be 3 for the bar to stay there. A new tab also needs the literal 4 changed
// in the constructor and its index check.
constexpr TicketTemplateTab kTemplateTabs[] = {TicketTemplateTab::all, TicketTemplateTab::internal,
                                               TicketTemplateTab::external,
                                               TicketTemplateTab::archived};

// Captions by tab position, in the order of kTemplateTabs.
QStringList templateTabLabels(const AppLocalizations& texts) {
    return {texts.ticketTemplateTexts().ticket_template_all_audiences(),
            texts.ticketTemplateTexts().ticket_template_internal(),
            texts.ticketTemplateTexts().ticket_template_external(),
            texts.ticketTemplateTexts().ticket_template_archived()};
}

// Looked up by exact text in the current permissions to decide whether the create button is made.
const QString kManageTemplates = QStringLiteral("manage_work_request_template");

CommonButton* templateListButton(const QString& text, std::function<void()> onTap,
                                 QWidget* parent) {
    auto* button = new CommonButton(text, parent);
    button->setButtonHeight(46);
    button->setOnPressed(std::move(onTap));
    return button;
}

// The filter button: its icon and "Filter", named and tipped "Filter".
CommonButton* templateFilterButton(const QString& text, std::function<void()> onTap,
                                   QWidget* parent) {
    // Made without a parent, since the button it is handed to does not exist yet. The stretches at
    // both ends keep icon and text together in the middle of the button's fixed width.
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/filter_sliders_icon.svg"), 18, 18,
                                 Qt::white, content));
    auto* label = new QLabel(text, content);
    // QLabel paints its text with the WindowText role, so changing that role in a copy of the
    // palette gives the text the same white as the icon.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    applyTextStyle(label, appTextTheme(label).labelLarge);
    row->addWidget(label);
    row->addStretch(1);
    auto* button = new CommonButton(QString(), parent);
    button->setChild(content);
    button->setButtonWidth(130);
    button->setButtonHeight(46);
    button->setTooltip(text);
    // The button's own caption is empty because the text sits in a child label, so the name for
    // assistive tools has to be set explicitly.
    button->setAccessibleName(text);
    button->setOnPressed(std::move(onTap));
    return button;
}

} // namespace

// Builds the controls first and adds the listeners last, because their callbacks use tabs_ and
// rows_. Window size and permission are read once here for the title, margins and buttons;
// buildRows() checks the size again for each set of rows.
TicketTemplateListBody::TicketTemplateListBody(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    // The parent is preferred for judging the size, as this widget has not been laid out yet.
    const bool desktop = ScreenSizeUtil::isDesktopSize(parent ? parent : this);
    TicketTemplateNotifier& list = container_.read(ticketTemplateNotifierProvider);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(desktop ? 24 : 12, desktop ? 20 : 8, desktop ? 24 : 12, 0);
    column->setSpacing(12);
    if (desktop) {
        auto* title =
            new QLabel(texts.ticketTemplateTexts().ticket_template_tickets_template(), this);
        applyTextStyle(title, appTextTheme(title).sheetHeadlineSemiBold);
        column->addWidget(title);
    }
    auto* tabRow = new QHBoxLayout;
    tabRow->setSpacing(12);
    // Starting at the state's tab lets a newly built body open where the list already stands, with
    // no selectTab() call.
    tabs_ = new TabController(4, int(list.state().tab), this);
    tabBar_ = new CommonTabBar(tabs_, templateTabLabels(texts), {.fontSize = desktop ? 16.0 : 14.0},
                               this);
    tabRow->addWidget(tabBar_, 1);
    // On narrow windows the mobile page's app bar has the filter and its floating button the
    // create action.
    filter_ = templateFilterButton(
        texts.ticketTemplateTexts().ticket_template_filter(),
        [this] { showTicketTemplateFilterSideSheet(container_, this); }, this);
    tabRow->addWidget(filter_);
    // The filter button is always created and merely hidden on narrow windows, so filterButton()
    // is never null.
    filter_->setVisible(desktop);
    // create_ needs both a desktop size and the permission; otherwise it keeps its null default.
    if (desktop && container_.read(currentPermissionsProvider).contains(kManageTemplates)) {
        create_ = templateListButton(
            texts.ticketTemplateTexts().ticket_template_create_template(),
            [this] { container_.read(ticketTemplateNotifierProvider).openCreate(); }, this);
        create_->setButtonWidth(165);
        tabRow->addWidget(create_);
    }
    column->addLayout(tabRow);
    rows_ = new AsyncValueWidget(this);
    // Retrying invalidates the underlying list provider, not the visible rows that are listened to
    // below.
    rows_->setOnRetry([this] { container_.invalidate(ticketTemplateListProvider); });
    column->addWidget(rows_, 1);

    // The bar tells the state about a settled tab; the state moves the bar when its tab
    // changes elsewhere. Each side acts only on a difference, so neither echoes the other.
    connect(tabs_, &TabController::indexChanged, this, [this](int index) {
        // Guards the array access below, as kTemplateTabs has entries for 0 to 3 only.
        if (index < 0 || index >= 4) {
            return;
        }
        TicketTemplateNotifier& state = container_.read(ticketTemplateNotifierProvider);
        // For example, a tap on position 2 while the state holds "all" calls selectTab(external).
        // The notification that follows finds the bar already at 2 and stops there.
        if (state.state().tab != kTemplateTabs[index]) {
            state.selectTab(kTemplateTabs[index]);
        }
    });
    container_.listen(ticketTemplateNotifierProvider, this,
                      [this](const TicketTemplateListState& state) {
                          if (tabs_->index() != int(state.tab)) {
                              tabs_->setIndex(int(state.tab));
                          }
                      });
    // Hands each new async value to the rows view, together with the builder that makes the
    // content for loaded rows.
    container_.listen(
        ticketTemplateVisibleRowsProvider, this,
        [this](const AsyncValue<QList<TicketTemplate>>& rows) {
            rows_->setValue<QList<TicketTemplate>>(
                rows, [this](const QList<TicketTemplate>& shown) { return buildRows(shown); });
        },
        true);
    container_.listen(
        ticketTemplateActionProvider, this,
        [this](const TicketTemplateActionState& state) { onActionState(state); }, true);
}

// Null for cards and for an empty list, and also once the rows view has deleted the table, because
// table_ is a QPointer.
ReusableTable* TicketTemplateListBody::table() const {
    return table_ ? table_->table() : nullptr;
}

// Compares each action state with the one before and reacts to changes only. A success toasts when
// succeeded goes from false to true; a second state that still has it true is silent, and it must
// be seen as false once before the next success counts.
void TicketTemplateListBody::onActionState(const TicketTemplateActionState& state) {
    const bool busyChanged = state.busyId != busyId_;
    busyId_ = state.busyId;
    const bool newSuccess = state.succeeded && !lastSucceeded_;
    const bool newError = state.error && state.error != lastError_;
    // Stored before the early return below, so that states which only clear the messages are
    // remembered too.
    lastSucceeded_ = state.succeeded;
    lastError_ = state.error;
    // Both the row that became busy and the one that was released need a redraw, so the whole
    // table is refreshed and every card is told.
    if (busyChanged) {
        if (table_) {
            table_->refreshRows();
        }
        // The cards shown now: a reload may have replaced them.
        for (TicketTemplateCard* card : rows_->findChildren<TicketTemplateCard*>()) {
            // Compares against each card's own id, which also frees the card that was busy before.
            // With an empty busyId no id matches and all cards are released.
            card->actions()->setBusy(state.busyId == card->rowId());
        }
    }
    if (!newSuccess && !newError) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // If one state brings both a new error and a new success, only the error is shown.
    if (newError) {
        AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *state.error),
                       {.isError = true});
    } else {
        AppToast::show(texts.ticketTemplateTexts().ticket_template_success(), {.isSuccess = true});
    }
    // Cleared after this notification so the state is not replaced while it is told.
    QPointer<TicketTemplateListBody> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self) {
                self->container_.read(ticketTemplateActionProvider).clearMessages();
            }
        },
        Qt::QueuedConnection);
}

// Makes the content for one set of loaded rows: a "no data" widget, a table or a scrolled column
// of cards. The caller, rows_, gets a widget without a parent and owns it from then on.
QWidget* TicketTemplateListBody::buildRows(const QList<TicketTemplate>& rows) {
    // All three records are reset before the empty check, so that table(), cards() and shownRows()
    // do not go on describing the previous rows when the new list is empty.
    shownRows_ = rows;
    table_ = nullptr;
    cards_.clear();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (rows.isEmpty()) {
        return new NoDataWidget(texts.no_data_here());
    }
    // Shared by the table and the cards. Only the id is passed on, so the pane that opens does not
    // depend on this row object.
    const auto onView = [this](const TicketTemplate& row) {
        container_.read(ticketTemplateNotifierProvider).openDetail(row.id);
    };
    const auto onDuplicate = [this](const TicketTemplate& row) {
        container_.read(ticketTemplateNotifierProvider).openDuplicate(row.id);
    };
    // The size is checked when rows are built, so a resized window changes between table and cards
    // with the next build.
    if (ScreenSizeUtil::isDesktopSize(this)) {
        table_ = new TicketTemplateTable(container_, rows, onView, onDuplicate);
        return table_;
    }
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const TicketTemplate& row : rows) {
        // The callbacks outlive this loop and the rows argument, so they hold their own copies of
        // the row and of the two handlers.
        auto* card = new TicketTemplateCard(
            container_, row, [onView, row] { onView(row); },
            [onDuplicate, row] { onDuplicate(row); }, host);
        column->addWidget(card);
        cards_.append(card);
    }
    // Room for the last card to scroll clear of the floating create button.
    column->addSpacing(kCardsEndSpace);
    // Takes up the height left over when there are few cards, which keeps them at the top at their
    // natural height.
    column->addStretch(1);
    scroll->setWidget(host);
    return scroll;
}

// The order matters: beginFilterEdit() has to set the drafts before the sheet is created, because
// its constructor reads draftQuery straight away and then shows the other drafts.
void showTicketTemplateFilterSideSheet(ProviderContainer& container, QWidget* context) {
    container.read(ticketTemplateNotifierProvider).beginFilterEdit();
    auto* sheet = new TicketTemplateFilterSheet(container);
    const double width =
        ScreenSizeUtil::isDesktopSize(context) ? 520 : ScreenSizeUtil::getScreenWidth(context);
    // Nobody waits for the sheet's result. A QCoro task starts running when it is called and goes
    // on after its Task object is destroyed, so dropping it here does not close the sheet.
    QCoro::Task<QVariant> shown = AppSideSheet::right(context, sheet, width);
    Q_UNUSED(shown);
}

namespace {

// A filter field under its label, 4 apart.
QWidget* labelledField(const QString& label, QWidget* control, QWidget* parent) {
    auto* field = new QWidget(parent);
    auto* column = new QVBoxLayout(field);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new TicketTemplateFieldLabel(label, false, QFont::Medium, field));
    // Callers create the control without a parent; from here on it belongs to the field and is
    // deleted with it.
    control->setParent(field);
    column->addWidget(control);
    return field;
}

} // namespace

// Each control writes its change to the draft state at once, and show() writes the drafts back
// into the controls. The sheet therefore keeps no filter values of its own, and closing it needs
// no undo.
TicketTemplateFilterSheet::TicketTemplateFilterSheet(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    TicketTemplateNotifier& list = container_.read(ticketTemplateNotifierProvider);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(10);

    // The header: "Filter" and a cross that closes without applying anything.
    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 16, 12, 4);
    auto* title = new QLabel(texts.ticketTemplateTexts().ticket_template_filter(), this);
    applyTextStyle(title, appTextTheme(title).sheetHeadlineSemiBold);
    header->addWidget(title, 1);
    close_ = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), texts.close(), this);
    close_->setThemeTinted(true);
    close_->setIconSize(18);
    close_->setBoxSize(QSizeF(32, 32));
    // Only pops: the drafts stay unapplied. Outside a Navigator the tap does nothing.
    close_->setOnTap([this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    header->addWidget(close_);
    column->addLayout(header);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 4, 20, 0);
    body->setSpacing(14);

    query_ = new CommonSearchField;
    query_->setHintText(texts.ticketTemplateTexts().ticket_template_search_template());
    // Filled before the change handler is attached, so putting in the existing draft is not
    // reported as an edit.
    query_->setText(list.state().draftQuery);
    query_->setOnChanged([this](const QString& text) {
        container_.read(ticketTemplateNotifierProvider).setQuery(text);
    });
    body->addWidget(
        labelledField(texts.ticketTemplateTexts().ticket_template_template(), query_, this));

    audience_ = new CommonSelectDropdown;
    audience_->setHint(texts.ticketTemplateTexts().ticket_template_select_template_for());
    audience_->setSearchHint(texts.search());
    QList<CommonSelectOption> audiences;
    for (const TicketTemplateAudience audience : TicketTemplateAudienceApi::values) {
        // The option's id is the API value and its title the translated text. The handler below
        // turns the id back into the enum, so the choice does not depend on the language.
        audiences.append({TicketTemplateAudienceApi::apiValue(audience),
                          TicketTemplateAudienceDisplay::localizedTitle(audience, texts),
                          {}});
    }
    audience_->setOptions(audiences);
    audience_->setFieldWidth(std::nullopt);
    audience_->setOnChanged([this](const CommonSelectOption& option) {
        container_.read(ticketTemplateNotifierProvider)
            .setAudience(TicketTemplateAudienceApi::fromApiValue(option.id));
    });
    body->addWidget(
        labelledField(texts.ticketTemplateTexts().ticket_template_template_for(), audience_, this));

    kind_ = new CommonSelectDropdown;
    kind_->setHint(texts.ticketTemplateTexts().ticket_template_select_template_type());
    QList<CommonSelectOption> kinds;
    for (const TicketTemplateKind kind : TicketTemplateKindDisplay::values) {
        // Same pairing as for the audiences: API value as the id, translated title for display.
        kinds.append({TicketTemplateKindDisplay::apiValue(kind),
                      TicketTemplateKindDisplay::localizedTitle(kind, texts),
                      {}});
    }
    kind_->setOptions(kinds);
    kind_->setFieldWidth(std::nullopt);
    kind_->setOnChanged([this](const CommonSelectOption& option) {
        container_.read(ticketTemplateNotifierProvider)
            .setKind(TicketTemplateKindDisplay::fromApiValue(option.id));
    });
    body->addWidget(
        labelledField(texts.ticketTemplateTexts().ticket_template_template_type(), kind_, this));

    auto* dates = new QHBoxLayout;
    dates->setSpacing(12);
    start_ = new CommonDatePicker(texts.report_picker_select_date());
    start_->setOnChanged(
        [this](QDate date) { container_.read(ticketTemplateNotifierProvider).setStartDate(date); });
    // Clearing passes std::nullopt, so the draft holds no start date instead of an invalid QDate.
    start_->setOnClear(
        [this] { container_.read(ticketTemplateNotifierProvider).setStartDate(std::nullopt); });
    dates->addWidget(labelledField(texts.report_range_start_date(), start_, this), 1);
    end_ = new CommonDatePicker(texts.report_picker_select_date());
    end_->setOnChanged(
        [this](QDate date) { container_.read(ticketTemplateNotifierProvider).setEndDate(date); });
    // An end date is removed in the same way, independently of the start date.
    end_->setOnClear(
        [this] { container_.read(ticketTemplateNotifierProvider).setEndDate(std::nullopt); });
    dates->addWidget(labelledField(texts.company_filter_end_date(), end_, this), 1);
    body->addLayout(dates);
    body->addStretch(1);
    column->addLayout(body, 1);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    column->addWidget(divider);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(20, 4, 20, 0);
    buttons->setSpacing(12);
    reset_ = new CommonOutlinedButton(texts.ticketTemplateTexts().ticket_template_reset(), this);
    reset_->setButtonHeight(46);
    reset_->setButtonWidth(std::nullopt);
    reset_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttons->addWidget(reset_, 1);
    search_ = new CommonButton(texts.ticketTemplateTexts().ticket_template_search(), this);
    search_->setButtonHeight(46);
    search_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttons->addWidget(search_, 1);
    column->addLayout(buttons);

    // Comes last because show() writes to the controls and both buttons, which must exist by then.
    container_.listen(
        ticketTemplateNotifierProvider, this,
        [this](const TicketTemplateListState& state) { show(state); }, true);
}

// Brings the whole sheet in line with the drafts after every change, whether it came from a
// control here or from "Reset".
void TicketTemplateFilterSheet::show(const TicketTemplateListState& state) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // Typing comes back here through setQuery(). When the draft already equals the text, the field
    // is left alone so that its text is not replaced while the user types; a draft changed
    // elsewhere differs and is written in.
    if (query_->text() != state.draftQuery) {
        query_->setText(state.draftQuery);
    }
    // The dropdown is given the title, not the id that its options carry, so it must be the same
    // localizedTitle() text the options were built with.
    audience_->setValue(state.draftAudience ? TicketTemplateAudienceDisplay::localizedTitle(
                                                  *state.draftAudience, texts)
                                            : QString());
    kind_->setValue(state.draftKind
                        ? TicketTemplateKindDisplay::localizedTitle(*state.draftKind, texts)
                        : QString());
    start_->setValue(state.draftStartDate);
    end_->setValue(state.draftEndDate);
    // "Reset" has a handler only while some draft is set. It acts on the state, and the emptied
    // controls follow through the next show().
    if (state.hasDraftFilters()) {
        reset_->setOnPressed(
            [this] { container_.read(ticketTemplateNotifierProvider).resetFilters(); });
    } else {
        reset_->clearOnPressed();
    }
    // "Search" likewise has a handler only while the state allows a search, which is decided anew
    // on each notification.
    if (state.canSearch()) {
        search_->setOnPressed([this] {
            container_.read(ticketTemplateNotifierProvider).applyFilters();
            if (Navigator* navigator = Navigator::of(this)) {
                navigator->pop();
            }
        });
    } else {
        search_->clearOnPressed();
    }
}
