#include "features/ticket_template/presentation/pages/ticket_template_list_body.h"

#include "common_widget/common_button.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/fields/ticket_template_field_label.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/pickers/common_date_picker.h"
#include "common_widget/scaffold/common_tab_bar.h"
#include "common_widget/scaffold/side_sheet_back_header.h"
#include "common_widget/scaffold/tab_controller.h"
#include "common_widget/tables/reusable_table.h"
#include "common_widget/views/async_value_widget.h"
#include "features/ticket_template/presentation/list/ticket_template_list_providers.h"
#include "features/ticket_template/presentation/offered/ticket_kind_chip.h"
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

constexpr TicketTemplateTab kTemplateTabs[] = {TicketTemplateTab::all, TicketTemplateTab::internal,
                                               TicketTemplateTab::external,
                                               TicketTemplateTab::archived};

QStringList templateTabLabels(const AppLocalizations& texts) {
    return {texts.ticketTemplateTexts().ticket_template_all_audiences(),
            texts.storage_member_internal(), texts.storage_member_external(),
            texts.archive_action()};
}

const QString kManageTemplates = QStringLiteral("manage_work_request_template");

CommonButton* templateListButton(const QString& text, std::function<void()> onTap,
                                 QWidget* parent) {
    auto* button = new CommonButton(text, parent);
    button->setButtonHeight(40);
    button->setOnPressed(std::move(onTap));
    return button;
}

} // namespace

TicketTemplateListBody::TicketTemplateListBody(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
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
    tabs_ = new TabController(4, int(list.state().tab), this);
    tabBar_ = new CommonTabBar(tabs_, templateTabLabels(texts), {.fontSize = desktop ? 14.0 : 12.0},
                               this);
    tabRow->addWidget(tabBar_, 1);
    filter_ = templateListButton(
        texts.meeting_minute_filter(),
        [this] { showTicketTemplateFilterSideSheet(container_, this); }, this);
    filter_->setButtonWidth(130);
    tabRow->addWidget(filter_);
    if (container_.read(currentPermissionsProvider).contains(kManageTemplates)) {
        create_ = templateListButton(
            texts.ticketTemplateTexts().ticket_template_create_template(),
            [this] { container_.read(ticketTemplateNotifierProvider).openCreate(); }, this);
        tabRow->addWidget(create_);
    }
    column->addLayout(tabRow);
    rows_ = new AsyncValueWidget(this);
    rows_->setOnRetry([this] { container_.invalidate(ticketTemplateListProvider); });
    column->addWidget(rows_, 1);

    // The bar tells the state about a settled tab; the state moves the bar when its tab
    // changes elsewhere. Each side acts only on a difference, so neither echoes the other.
    connect(tabs_, &TabController::indexChanged, this, [this](int index) {
        if (index < 0 || index >= 4) {
            return;
        }
        TicketTemplateNotifier& state = container_.read(ticketTemplateNotifierProvider);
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

ReusableTable* TicketTemplateListBody::table() const {
    return table_;
}

void TicketTemplateListBody::onActionState(const TicketTemplateActionState& state) {
    const bool busyChanged = state.busyId != busyId_;
    busyId_ = state.busyId;
    const bool newSuccess = state.succeeded && !lastSucceeded_;
    const bool newError = state.error && state.error != lastError_;
    lastSucceeded_ = state.succeeded;
    lastError_ = state.error;
    if (busyChanged && table_) {
        table_->refreshRows();
    }
    if (!newSuccess && !newError) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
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

void TicketTemplateListBody::runAction(const TicketTemplate& row) {
    TicketTemplateActionNotifier& actions = container_.read(ticketTemplateActionProvider);
    QCoro::Task<void> running =
        container_.read(ticketTemplateNotifierProvider).state().tab == TicketTemplateTab::archived
            ? actions.restore(row)
            : actions.archive(row);
    Q_UNUSED(running);
}

QWidget* TicketTemplateListBody::buildRows(const QList<TicketTemplate>& rows) {
    shownRows_ = rows;
    table_ = nullptr;
    cards_.clear();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (rows.isEmpty()) {
        auto* empty = new QLabel(texts.no_data_here());
        empty->setAlignment(Qt::AlignCenter);
        return empty;
    }
    const bool archived =
        container_.read(ticketTemplateNotifierProvider).state().tab == TicketTemplateTab::archived;
    if (ScreenSizeUtil::isDesktopSize(this)) {
        table_ = new ReusableTable(
            {{texts.name(), 240, Qt::AlignLeft | Qt::AlignVCenter, true, 2},
             {texts.ticketTemplateTexts().ticket_template_type(), 160,
              Qt::AlignLeft | Qt::AlignVCenter, true},
             {texts.ticketTemplateTexts().ticket_template_template_for(), 200,
              Qt::AlignLeft | Qt::AlignVCenter, true},
             {texts.ticketTemplateTexts().ticket_template_created(), 180,
              Qt::AlignLeft | Qt::AlignVCenter, true},
             {QString(), 150}},
            [this, archived](int index) {
                const AppLocalizations& texts = AppLocalizations::orEnglish(this);
                const TicketTemplate& row = shownRows_.at(index);
                QList<TableIconAction> actions;
                TableIconAction open;
                open.iconPath = QStringLiteral("assets/svgs/chevron_right_icon.svg");
                open.tooltip = texts.ticketTemplateTexts().ticket_template_open();
                open.onTap = [this, id = row.id] {
                    container_.read(ticketTemplateNotifierProvider).openDetail(id);
                };
                actions.append(open);
                TableIconAction duplicate;
                duplicate.iconPath = QStringLiteral("assets/svgs/copy_icon.svg");
                duplicate.tooltip = texts.ticketTemplateTexts().ticket_template_duplicate();
                duplicate.onTap = [this, id = row.id] {
                    container_.read(ticketTemplateNotifierProvider).openDuplicate(id);
                };
                actions.append(duplicate);
                if (!row.systemTemplate) {
                    TableIconAction archive;
                    // The same pair as the expense cards: into the archive, back out of it.
                    archive.iconPath = archived ? QStringLiteral("assets/svgs/archive_icon.svg")
                                                : QStringLiteral("assets/svgs/archive_in_icon.svg");
                    archive.tooltip = archived
                                          ? texts.restore_action()
                                          : texts.ticketTemplateTexts().ticket_template_archive();
                    archive.isLoading = busyId_ == row.id;
                    archive.onTap = [this, row] { runAction(row); };
                    actions.append(archive);
                }
                return QList<TableCell>{
                    TableCell::ofText(row.name), TableCell::ofText(row.localizedKindLabel(texts)),
                    TableCell::ofText(row.localizedAudienceLabel(texts)),
                    TableCell::ofText(row.formattedCreatedAt()), TableCell::ofActions(actions)};
            },
            int(rows.size()));
        table_->setRowHeight(50);
        table_->setScrollable(false);
        return table_;
    }
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (const TicketTemplate& row : rows) {
        QWidget* card = buildCard(row, host);
        column->addWidget(card);
        cards_.append(card);
    }
    // Room for the last card to scroll clear of the floating create button.
    column->addSpacing(kCardsEndSpace);
    column->addStretch(1);
    scroll->setWidget(host);
    return scroll;
}

QWidget* TicketTemplateListBody::buildCard(const TicketTemplate& row, QWidget* parent) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* card = new QFrame(parent);
    card->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    auto* name = new QLabel(row.name, card);
    name->setTextFormat(Qt::PlainText);
    applyTextStyle(name, appTextTheme(name).subtitle);
    column->addWidget(name);
    column->addWidget(new TicketKindChip(row.kind, row.localizedKindLabel(texts), 24, card), 0,
                      Qt::AlignLeft);
    auto* meta = new QLabel(
        row.localizedAudienceLabel(texts) + QStringLiteral(" · ") + row.formattedCreatedAt(), card);
    meta->setEnabled(false);
    column->addWidget(meta);
    auto* actions = new QHBoxLayout;
    actions->addWidget(templateListButton(
        texts.ticketTemplateTexts().ticket_template_open(),
        [this, id = row.id] { container_.read(ticketTemplateNotifierProvider).openDetail(id); },
        card));
    actions->addWidget(templateListButton(
        texts.ticketTemplateTexts().ticket_template_duplicate(),
        [this, id = row.id] { container_.read(ticketTemplateNotifierProvider).openDuplicate(id); },
        card));
    if (!row.systemTemplate) {
        const bool archived = container_.read(ticketTemplateNotifierProvider).state().tab ==
                              TicketTemplateTab::archived;
        actions->addWidget(templateListButton(
            archived ? texts.restore_action()
                     : texts.ticketTemplateTexts().ticket_template_archive(),
            [this, row] { runAction(row); }, card));
    }
    actions->addStretch(1);
    column->addLayout(actions);
    return card;
}

void showTicketTemplateFilterSideSheet(ProviderContainer& container, QWidget* context) {
    container.read(ticketTemplateNotifierProvider).beginFilterEdit();
    auto* sheet = new TicketTemplateFilterSheet(container);
    const double width =
        ScreenSizeUtil::isDesktopSize(context) ? 520 : ScreenSizeUtil::getScreenWidth(context);
    QCoro::Task<QVariant> shown = AppSideSheet::right(context, sheet, width);
    Q_UNUSED(shown);
}

TicketTemplateFilterSheet::TicketTemplateFilterSheet(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    TicketTemplateNotifier& list = container_.read(ticketTemplateNotifierProvider);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(10);
    column->addWidget(new SideSheetBackHeader(texts.meeting_minute_filter(), {}, nullptr, this));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 4, 20, 0);
    body->setSpacing(8);

    body->addWidget(new TicketTemplateFieldLabel(
        texts.ticketTemplateTexts().ticket_template_template(), false, QFont::Medium, this));
    query_ = new CommonSearchField(this);
    query_->setHintText(texts.ticketTemplateTexts().ticket_template_search_template());
    query_->setText(list.state().draftQuery);
    query_->setOnChanged([this](const QString& text) {
        container_.read(ticketTemplateNotifierProvider).setQuery(text);
    });
    body->addWidget(query_);

    body->addWidget(new TicketTemplateFieldLabel(
        texts.ticketTemplateTexts().ticket_template_template_for(), false, QFont::Medium, this));
    audience_ = new CommonSelectDropdown(this);
    audience_->setHint(texts.ticketTemplateTexts().ticket_template_select_template_for());
    audience_->setSearchHint(texts.search());
    QList<CommonSelectOption> audiences;
    for (const TicketTemplateAudience audience : TicketTemplateAudienceApi::values) {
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
    body->addWidget(audience_);

    body->addWidget(new TicketTemplateFieldLabel(
        texts.ticketTemplateTexts().ticket_template_template_type(), false, QFont::Medium, this));
    kind_ = new CommonSelectDropdown(this);
    kind_->setHint(texts.ticketTemplateTexts().ticket_template_select_template_type());
    QList<CommonSelectOption> kinds;
    for (const TicketTemplateKind kind : TicketTemplateKindDisplay::values) {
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
    body->addWidget(kind_);

    auto* dates = new QHBoxLayout;
    dates->setSpacing(12);
    auto* startColumn = new QVBoxLayout;
    startColumn->addWidget(
        new TicketTemplateFieldLabel(texts.report_range_start_date(), false, QFont::Medium, this));
    start_ = new CommonDatePicker(texts.report_picker_select_date(), this);
    start_->setOnChanged(
        [this](QDate date) { container_.read(ticketTemplateNotifierProvider).setStartDate(date); });
    start_->setOnClear(
        [this] { container_.read(ticketTemplateNotifierProvider).setStartDate(std::nullopt); });
    startColumn->addWidget(start_);
    dates->addLayout(startColumn, 1);
    auto* endColumn = new QVBoxLayout;
    endColumn->addWidget(
        new TicketTemplateFieldLabel(texts.company_filter_end_date(), false, QFont::Medium, this));
    end_ = new CommonDatePicker(texts.report_picker_select_date(), this);
    end_->setOnChanged(
        [this](QDate date) { container_.read(ticketTemplateNotifierProvider).setEndDate(date); });
    end_->setOnClear(
        [this] { container_.read(ticketTemplateNotifierProvider).setEndDate(std::nullopt); });
    endColumn->addWidget(end_);
    dates->addLayout(endColumn, 1);
    body->addLayout(dates);
    body->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    reset_ = new CommonButton(texts.org_reset(), this);
    reset_->setButtonWidth(120);
    buttons->addWidget(reset_);
    search_ = new CommonButton(texts.search(), this);
    search_->setButtonWidth(120);
    buttons->addWidget(search_);
    body->addLayout(buttons);
    column->addLayout(body, 1);

    container_.listen(
        ticketTemplateNotifierProvider, this,
        [this](const TicketTemplateListState& state) { show(state); }, true);
}

void TicketTemplateFilterSheet::show(const TicketTemplateListState& state) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (query_->text() != state.draftQuery) {
        query_->setText(state.draftQuery);
    }
    audience_->setValue(state.draftAudience ? TicketTemplateAudienceDisplay::localizedTitle(
                                                  *state.draftAudience, texts)
                                            : QString());
    kind_->setValue(state.draftKind
                        ? TicketTemplateKindDisplay::localizedTitle(*state.draftKind, texts)
                        : QString());
    start_->setValue(state.draftStartDate);
    end_->setValue(state.draftEndDate);
    if (state.hasDraftFilters()) {
        reset_->setOnPressed(
            [this] { container_.read(ticketTemplateNotifierProvider).resetFilters(); });
    } else {
        reset_->clearOnPressed();
    }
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
