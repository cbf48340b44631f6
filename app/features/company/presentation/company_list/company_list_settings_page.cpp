/*
 * Shows the company list with its filter bar and keeps both in step with the providers. Input goes
 * to the filter notifier; its change comes back through onFilterChanged, which derives the request
 * key and moves the list subscription to the member for that key. Each change of that member leads
 * to renderList, which replaces the whole body of the list area. The layout flag desktop_ and the
 * key params_ are read by several methods, so they must be set before arrangeFilterBar, watchList
 * or renderList runs.
 */
#include "features/company/presentation/company_list/company_list_settings_page.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/brand_accent.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/permission/permission_gate.h"
#include "common_widget/pickers/common_date_picker.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "common_widget/tables/reusable_table.h"
#include "common_widget/views/disconnected_view.h"
#include "common_widget/views/no_data_widget.h"
#include "features/company/presentation/company_list/company_info_side_sheet.h"
#include "features/company/presentation/company_list/company_list_page_providers.h"
#include "features/company/presentation/company_list/company_role_badge.h"
#include "features/company/presentation/company_switcher_dialog.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/company_texts.h"
#include "shared/theme/app_fonts.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kFilterHeight = 45;
const QString kDash = QStringLiteral("-");

// Absent and empty text both give the dash.
QString orDash(const std::optional<QString>& text) {
    return text && !text->isEmpty() ? *text : kDash;
}

QString countOrDash(const std::optional<int>& count) {
    // Only an absent count gives the dash; a count of 0 is shown as "0".
    return count ? QString::number(*count) : kDash;
}

QString timeOrDash(const std::optional<QDateTime>& time) {
    return time && time->isValid() ? UtilDateTimeParser::formatDate(*time) : kDash;
}

// The nested role's name wins over the flat roleName whenever it is present, even if it is empty,
// in which case the badge shows "-".
std::optional<QString> roleNameOf(const Company& company) {
    return company.role && company.role->name ? company.role->name : company.roleName;
}

QLabel* textLabel(const QString& text, int pixelSize, QFont::Weight weight, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    AppFonts::apply(*label, pixelSize, weight);
    return label;
}

} // namespace

// Widgets are built and arranged before the first subscription, because onFilterChanged and
// renderList use the pickers, the refresh button and the list layout without null checks.
CompanyListSettingsPage::CompanyListSettingsPage(ProviderContainer& container, bool inSettingsPanel,
                                                 QWidget* parent)
    : QWidget(parent), container_(container), inSettingsPanel_(inSettingsPanel) {
    setObjectName(QStringLiteral("companyListSettingsPage"));
    auto* view = new QWidget();
    auto* viewLayout = new QVBoxLayout(view);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    viewLayout->setSpacing(16);
    heading_ = textLabel(QString(), 18, QFont::DemiBold, view);
    // name() yields "#rrggbb" without the alpha part, which suits the style sheet's colour syntax.
    heading_->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(kBrandColor).name()));
    viewLayout->addWidget(heading_);
    buildFilterBar();
    filterBar_->setParent(view);
    viewLayout->addWidget(filterBar_);
    auto* listArea = new QWidget(view);
    listLayout_ = new QVBoxLayout(listArea);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    // The stretch gives the list area the height left over by the heading and the filter bar.
    viewLayout->addWidget(listArea, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Inside the settings panel the view is embedded as it is. As a page of its own it gets a
    // scroll area, padding and a scaffold with an app bar.
    if (inSettingsPanel_) {
        outer->addWidget(view);
    } else {
        auto* scroll = new QScrollArea();
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* padded = new QWidget();
        auto* paddedLayout = new QVBoxLayout(padded);
        paddedLayout->setContentsMargins(16, 16, 16, 16);
        paddedLayout->addWidget(view);
        scroll->setWidget(padded);
        auto* scaffold = new CommonScaffold(scroll, this);
        scaffold->setAppBar(new CommonAppBar(QString()));
        outer->addWidget(scaffold);
    }

    // A first reading that the initial arrangement and render depend on; resizeEvent compares
    // again and rebuilds when the answer differs.
    desktop_ = ScreenSizeUtil::isDesktopSize(this);
    arrangeFilterBar();
    retranslate();

    // Listening comes before reading: the filter provider is auto-dispose, so the subscription has
    // to hold it while the page takes its first key from it.
    filterSubscription_ =
        container_.listen(companyListFilterProvider, [this] { onFilterChanged(); });
    params_ = container_.read(companyListFilterProvider).state().params();
    watchList(params_);
}

CompanyListSettingsPage::~CompanyListSettingsPage() {
    // The list member goes before the filter it was keyed by.
    listSubscription_.close();
    filterSubscription_.close();
}

// Creates the controls and connects them, but places none of them; arrangeFilterBar does that and
// can do it again for another window size.
void CompanyListSettingsPage::buildFilterBar() {
    filterBar_ = new QWidget();
    search_ = new CommonTextField(filterBar_);
    search_->setObjectName(QStringLiteral("companySearchField"));
    search_->setFieldHeight(kFilterHeight);
    connect(search_, &CommonTextField::changed, this, [this](const QString& text) {
        // The notifier is looked up on each event, so no reference to an auto-dispose object is
        // kept in the page.
        container_.read(companyListFilterProvider).setSearch(text);
    });

    startDate_ = new CommonDatePicker(QString(), filterBar_);
    startDate_->setAllowBackDate(true);
    startDate_->setOnChanged(
        [this](QDate date) { container_.read(companyListFilterProvider).setStartDate(date); });
    startDate_->setOnClear(
        [this] { container_.read(companyListFilterProvider).setStartDate(std::nullopt); });

    endDate_ = new CommonDatePicker(QString(), filterBar_);
    endDate_->setAllowBackDate(true);
    endDate_->setOnChanged(
        [this](QDate date) { container_.read(companyListFilterProvider).setEndDate(date); });
    endDate_->setOnClear(
        [this] { container_.read(companyListFilterProvider).setEndDate(std::nullopt); });

    refresh_ = CommonButton::square(
        new CommonSvg(QStringLiteral("assets/svgs/refresh_icon.svg"), 20, 20, Qt::white),
        [this] { refresh(); }, filterBar_, kFilterHeight);
    refresh_->setObjectName(QStringLiteral("companyRefreshButton"));

    // The gate receives a builder instead of a finished button. The button is created without a
    // parent and handed over to the gate.
    switchGate_ = new PermissionGate(
        container_, QStringLiteral("switch_company"),
        [this]() -> QWidget* {
            auto* button = CommonButton::square(
                new CommonSvg(QStringLiteral("assets/icons/lucide/building-2.svg"), 20, 20,
                              Qt::white),
                [this] { CompanySwitcherDialog::show(container_, this); }, nullptr, kFilterHeight);
            button->setObjectName(QStringLiteral("companySwitchButton"));
            return button;
        },
        {}, filterBar_);
}

void CompanyListSettingsPage::arrangeFilterBar() {
    heading_->setVisible(desktop_);
    // A widget accepts a new layout only once the old one is gone. Deleting a layout leaves the
    // controls alive, since they are children of filterBar_, and takes the nested date row with
    // it. On the first call there is no layout and the delete does nothing.
    delete filterBar_->layout();
    auto* grid = new QGridLayout(filterBar_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    if (desktop_) {
        grid->addWidget(search_, 0, 0);
        grid->addWidget(startDate_, 0, 1);
        grid->addWidget(endDate_, 0, 2);
        grid->addWidget(refresh_, 0, 3);
        grid->addWidget(switchGate_, 0, 4);
        // The search and the two dates share the spare width equally; the buttons in columns 3 and
        // 4 get no stretch.
        for (int column = 0; column < 3; ++column) {
            grid->setColumnStretch(column, 1);
        }
        return;
    }
    auto* dates = new QHBoxLayout();
    dates->setSpacing(10);
    dates->addWidget(startDate_, 1);
    dates->addWidget(endDate_, 1);
    grid->addWidget(search_, 0, 0);
    grid->addWidget(refresh_, 0, 1);
    grid->addWidget(switchGate_, 0, 2);
    // The dates sit in a second row across all three columns, half the width each, under the
    // search and the two buttons.
    grid->addLayout(dates, 1, 0, 1, 3);
    grid->setColumnStretch(0, 1);
}

// Writes the dates back to the pickers so that a reset empties them too. The search text is not
// written back: the state holds it trimmed and delayed, so "acme " would lose its space while the
// user is still typing.
void CompanyListSettingsPage::onFilterChanged() {
    const CompanyListFilterState& state = container_.read(companyListFilterProvider).state();
    startDate_->setValue(state.startDate);
    endDate_->setValue(state.endDate);
    const CompanyFilterParams next = state.params();
    if (next != params_) {
        // Must be stored before watchList, because renderList reads the member for params_ and not
        // for the argument.
        params_ = next;
        watchList(params_);
    }
}

void CompanyListSettingsPage::watchList(const CompanyFilterParams& params) {
    // Listen to the new member first so a shared dependency is not dropped in between.
    ProviderSubscription next =
        container_.listen(filteredCompanyListProvider(params), [this] { renderList(); });
    // Replacing the subscription releases the member for the previous key.
    listSubscription_ = std::move(next);
    // Draws the new member's present state at once instead of waiting for its next change.
    renderList();
}

// Rebuilds the list body from the current state each time, so callers need only set params_ or
// desktop_ first. Nothing from the previous body is reused.
void CompanyListSettingsPage::renderList() {
    const AsyncValue<QList<Company>>& value =
        container_.read(filteredCompanyListProvider(params_)).state();
    refresh_->setIsLoading(value.isLoading());

    QWidget* content = nullptr;
    // Cleared before the branches, so that table() and cards() do not hand out widgets of the body
    // being replaced.
    table_ = nullptr;
    cards_.clear();
    // The order of the branches matters. An error is tested first, so a retry that still carries
    // its error keeps the error view. Loading comes before the value, so a reload that still
    // carries old companies shows the indicator and not the old list.
    if (value.hasError()) {
        content = buildErrorState(value.error(), value.isLoading());
    } else if (value.isLoading() || !value.hasValue()) {
        content = AppLoadingIndicator::centered();
    } else if (value.value().isEmpty()) {
        content = new NoDataWidget(AppLocalizations::orEnglish(this).no_data_here());
    } else {
        companies_ = value.value();
        content = desktop_ ? buildTable(companies_) : buildCards(companies_);
    }
    // The old body is hidden at once so that it does not show beside the new one. Its deletion
    // waits for the event loop, because this render may have been started by a handler of that
    // very body, such as the retry callback, which has to return first.
    if (listContent_) {
        listContent_->hide();
        listContent_->deleteLater();
    }
    listContent_ = content;
    listLayout_->addWidget(content);
}

// A lost connection gets its own view with a retry; any other error gets a panel with the message
// and no button of its own, leaving the refresh button as the way to try again.
QWidget* CompanyListSettingsPage::buildErrorState(const AsyncError& error, bool isRetrying) {
    if (DisconnectedView::matches(error)) {
        // The callback reads params_ when it is tapped, so it retries the key that is current
        // then.
        auto* view = new DisconnectedView(
            [this] { container_.invalidate(filteredCompanyListProvider(params_)); }, isRetrying);
        return view;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* panel = new QFrame();
    // The name lets the style rule match this frame alone. QLabel derives from QFrame, so a bare
    // QFrame selector would draw the border around the labels inside as well.
    panel->setObjectName(QStringLiteral("companyListError"));
    panel->setStyleSheet(QStringLiteral(
        "QFrame#companyListError { border: 1px solid palette(mid); border-radius: 8px; }"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 24, 16, 24);
    layout->setAlignment(Qt::AlignCenter);
    auto* icon = new CommonSvg(QStringLiteral("assets/icons/lucide/circle-alert.svg"), 48, 48,
                               QColor(0xEF, 0x44, 0x44), panel);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(textLabel(texts.error_title(), 16, QFont::DemiBold, panel), 0,
                      Qt::AlignHCenter);
    QLabel* message =
        textLabel(texts.companyTexts().failed_to_load_companies_prefix() + error.message, 14,
                  QFont::Normal, panel);
    message->setObjectName(QStringLiteral("errorMessage"));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    layout->addWidget(message);
    return panel;
}

QWidget* CompanyListSettingsPage::buildTable(const QList<Company>& companies) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const auto header = [](const QString& title, qreal width) {
        return HorizontalHeaderModel{title, width, Qt::AlignCenter, true, 1};
    };
    QList<HorizontalHeaderModel> headers{
        header(texts.companyTexts().company_column_create_date_time(), 200),
        header(texts.company_column_company_name(), 200),
        header(texts.companyTexts().company_column_owner_name(), 200),
        header(texts.companyTexts().company_column_members(), 100),
        header(texts.companyTexts().company_column_role(), 120),
        header(texts.company_column_action(), 80),
    };
    // The table asks for cells row by row through this callback. It captures its own copy of the
    // list, so the rows stay valid when companies_ is replaced by a later render.
    auto* table = new ReusableTable(
        headers,
        [this, companies](int row) -> QList<TableCell> {
            const Company& company = companies.at(row);
            TableCell role;
            const std::optional<QString> roleName = roleNameOf(company);
            role.text = CompanyRoleBadge::badgeText(roleName);
            // Painting happens after this callback has returned, so the role name is captured by
            // value.
            role.paint = [roleName](QPainter& painter, const QRectF& rect) {
                CompanyRoleBadge::paint(painter, rect, roleName);
            };
            TableIconAction view;
            view.iconPath = QStringLiteral("assets/svgs/search.svg");
            view.idleColor = QColor::fromRgba(0xFFE2EAFF);
            view.accentColor = QColor::fromRgba(kBrandColor);
            // Captures a copy of the company, so the tap does not depend on the row still being at
            // the same index.
            view.onTap = [this, company] { openCompany(company); };
            return {TableCell::ofText(timeOrDash(company.createdAt)),
                    TableCell::ofText(orDash(company.name)),
                    TableCell::ofText(orDash(company.ownerName)),
                    TableCell::ofText(countOrDash(company.memberCount)),
                    role,
                    TableCell::ofActions({view})};
        },
        companies.size());
    table->setScrollable(false);
    table->setShowRowNumber(true);
    table->setPage(1, 30);
    table->setRowHeight(52);
    table->setHeaderHeight(45);
    table_ = table;
    return table;
}

QWidget* CompanyListSettingsPage::buildCards(const QList<Company>& companies) {
    auto* column = new QWidget();
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (const Company& company : companies) {
        QWidget* card = buildCard(company);
        // Cards are added in list order, so cards_ at index i belongs to the company at index i.
        cards_ << card;
        layout->addWidget(card);
    }
    // The trailing stretch takes the spare height, keeping a few cards together at the top.
    layout->addStretch();
    return column;
}

QWidget* CompanyListSettingsPage::buildCard(const Company& company) {
    auto* card = new QWidget();
    auto* layout = new QHBoxLayout(card);
    layout->setContentsMargins(14, 12, 14, 12);
    auto* details = new QVBoxLayout();
    details->setSpacing(4);
    details->addWidget(textLabel(orDash(company.name), 16, QFont::Bold, card));
    QLabel* owner = textLabel(orDash(company.ownerName), 14, QFont::Normal, card);
    // Takes the muted colour from the palette, so it follows the theme instead of a fixed value.
    owner->setForegroundRole(QPalette::PlaceholderText);
    details->addWidget(owner);
    auto* roleLine = new QHBoxLayout();
    roleLine->setSpacing(8);
    roleLine->addWidget(new CompanyRoleBadge(roleNameOf(company), card));
    roleLine->addWidget(
        textLabel(AppLocalizations::orEnglish(this).companyTexts().company_members_prefix() +
                      countOrDash(company.memberCount),
                  12, QFont::Normal, card));
    roleLine->addStretch();
    details->addLayout(roleLine);
    layout->addLayout(details, 1);
    layout->addWidget(textLabel(timeOrDash(company.createdAt), 12, QFont::Normal, card), 0,
                      Qt::AlignRight | Qt::AlignTop);
    // The tappable wrapper, not the inner card, is returned. It is what ends up in cards_ and
    // carries the object name.
    auto* well = new CommonInkWell(card, [this, company] { openCompany(company); });
    well->setObjectName(QStringLiteral("companyCard"));
    return well;
}

void CompanyListSettingsPage::openCompany(const Company& company) {
    showCompanyInfoSideSheet(container_, this, company);
}

// Returns to the unfiltered list and fetches it again. The text field is emptied here by hand,
// since onFilterChanged restores only the dates.
void CompanyListSettingsPage::refresh() {
    search_->setText(QString());
    container_.read(companyListFilterProvider).reset();
    // Default params equal the key of a reset filter. If the filter was already empty, the key
    // does not change and watchList is not called, so this invalidation is what causes the new
    // fetch.
    container_.invalidate(filteredCompanyListProvider(CompanyFilterParams{}));
}

void CompanyListSettingsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    // Rebuilds only when the size class changes; other resizes keep the existing widgets and their
    // state.
    if (desktop != desktop_) {
        // Set first, because both calls below choose their layout by it.
        desktop_ = desktop;
        arrangeFilterBar();
        renderList();
    }
}

void CompanyListSettingsPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The list body has its texts fixed when it is built, so a new language requires building
        // it again.
        renderList();
    }
    QWidget::changeEvent(event);
}

// Also supplies the first texts: the constructor creates the heading, pickers and app bar with
// empty strings and then calls this.
void CompanyListSettingsPage::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    heading_->setText(texts.companyTexts().company_list_title());
    search_->setHintText(texts.search());
    startDate_->setHintText(texts.companyTexts().company_filter_set_date());
    endDate_->setHintText(texts.company_filter_end_date());
    // In the settings panel the page creates no scaffold, so there is no title bar to update.
    if (auto* scaffold = findChild<CommonScaffold*>()) {
        if (auto* bar = qobject_cast<CommonAppBar*>(scaffold->appBar())) {
            bar->setTitle(texts.companyTexts().company_list_title());
        }
    }
}
