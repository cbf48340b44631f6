/*
 * Lists the company's members under count cards and a filter bar, as a paged table in a
 * desktop-sized window and as cards that load more on scrolling in a smaller one. The filters live
 * in providers and the table page in page_. A change of filter, page, bots, permissions or row
 * progress ends in relisten(), which builds the query, swaps the single list subscription and
 * draws the current state with showTable() or showCards(). Both place their widget through
 * setContent(). Nothing is listed before the first resizeEvent() sets started_.
 */
#include "features/member/presentation/pages/member_list_desktop_page.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/text_controller.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/permission/permission_gate.h"
#include "common_widget/positioned_list/positioned_list.h"
#include "common_widget/scaffold/common_tab_bar.h"
#include "common_widget/scaffold/tab_controller.h"
#include "common_widget/tables/common_pagination_bar.h"
#include "common_widget/tables/reusable_table.h"
#include "common_widget/views/disconnected_view.h"
#include "common_widget/views/list_error_view.h"
#include "common_widget/views/no_data_widget.h"
#include "features/member/presentation/conversation_member_providers.h"
#include "features/member/presentation/offered/invite_member_stepper_side_sheet.h"
#include "features/member/presentation/providers/bot_providers.h"
#include "features/member/presentation/providers/member_filter_providers.h"
#include "features/member/presentation/widgets/bot_list_card.h"
#include "features/member/presentation/widgets/bot_table_cells.h"
#include "features/member/presentation/widgets/create_bot_side_sheet.h"
#include "features/member/presentation/widgets/member_list_card.h"
#include "features/member/presentation/widgets/member_status_pill.h"
#include "features/role_permission/presentation/offered/position_typeahead.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/member_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/common/debouncer.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kMemberPageControlSize = 46;
// Pixels left below the visible part at which the card list asks for its next page.
constexpr int kMemberPageLoadMoreDistance = 200;
// In the order of the tabs made in buildFilterBar(), since the tab index picks the status: index
// 2, the removed tab, filters by "banned".
const QStringList kMemberPageStatuses{QStringLiteral("active"), QStringLiteral("pending"),
                                      QStringLiteral("banned")};

// A count card: a tinted square with the icon, the number over the label.
QWidget* memberStatCard(const QString& label, qint64 number, const QColor& accent,
                        const QString& icon, const QString& name) {
    // Made without a parent, so the caller has to give the card one.
    auto* card = new QFrame();
    card->setObjectName(name);
    card->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    auto* square = new QLabel(card);
    square->setFixedSize(52, 52);
    QColor tint = accent;
    tint.setAlphaF(0.12);
    // HexArgb keeps the alpha in the colour text; the default format of name() would drop it and
    // paint the square in the full accent.
    square->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 8px;").arg(tint.name(QColor::HexArgb)));
    auto* squareLayout = new QVBoxLayout(square);
    squareLayout->setContentsMargins(10, 10, 10, 10);
    squareLayout->addWidget(new CommonSvg(icon, 32, 32, accent));
    row->addWidget(square);
    auto* column = new QVBoxLayout();
    column->setSpacing(2);
    auto* value = new QLabel(QString::number(number), card);
    value->setObjectName(QStringLiteral("memberStatNumber"));
    QFont valueFont = value->font();
    valueFont.setPixelSize(AppTextScale::scaled(22));
    valueFont.setBold(true);
    value->setFont(valueFont);
    QPalette valueColors = value->palette();
    valueColors.setColor(QPalette::WindowText, accent);
    value->setPalette(valueColors);
    column->addWidget(value);
    auto* text = new QLabel(label, card);
    applyTextStyle(text, appTextTheme(text).caption);
    column->addWidget(text);
    row->addLayout(column, 1);
    return card;
}

// Two lines in a table cell: `top` over `bottom`, each cut with an ellipsis.
TableCell memberTwoLineCell(const QString& top, const QString& bottom, const QColor& color) {
    TableCell cell;
    // The texts and colour are captured by value because the cell is painted after this function
    // has returned.
    cell.paint = [top, bottom, color](QPainter& painter, const QRectF& rect) {
        painter.save();
        painter.setPen(color);
        // measure() below counts the same 10-px sides.
        const QRectF inner = rect.adjusted(10, 6, -10, -6);
        const QFontMetrics metrics(painter.font());
        const QRectF upper(inner.left(), inner.top(), inner.width(), inner.height() / 2);
        // The lower line starts at the middle of the inner area: a cell 60 px high keeps 48 px
        // inside its margins, so each line gets 24.
        const QRectF lower(inner.left(), inner.center().y(), inner.width(), inner.height() / 2);
        painter.drawText(upper, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(top, Qt::ElideRight, int(inner.width())));
        QColor muted = color;
        muted.setAlphaF(0.7);
        painter.setPen(muted);
        painter.drawText(lower, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(bottom, Qt::ElideRight, int(inner.width())));
        painter.restore();
    };
    // The wider line decides: lines of 80 and 120 px ask for 140.
    cell.measure = [top, bottom](const QFont& font) {
        const QFontMetricsF metrics(font);
        return std::max(metrics.horizontalAdvance(top), metrics.horizontalAdvance(bottom)) + 20;
    };
    return cell;
}

// A missing value and an empty text both give the dash.
QString memberOrDash(const std::optional<QString>& value) {
    return value && !value->isEmpty() ? *value : QStringLiteral("-");
}

} // namespace

// Sets up the listeners before the widgets. That order works because relisten() returns early
// until the list area exists and the first resize has come.
MemberListDesktopPage::MemberListDesktopPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container),
      debouncer_(std::make_unique<Debouncer>(std::chrono::milliseconds(kSearchDebounceMs),
                                             container.timeSource())),
      runner_(new MemberRowActionRunner(container, this, [this] { refreshMemberList(); })) {
    setObjectName(QStringLiteral("memberListDesktopPage"));
    desktop_ = ScreenSizeUtil::isDesktopSize(this);
    // The filters live as long as the page.
    keep_.push_back(container_.listen(memberStatusFilterProvider, [this] { relisten(); }));
    keep_.push_back(container_.listen(memberSearchQueryProvider, [this] { relisten(); }));
    keep_.push_back(container_.listen(memberRoleFilterProvider, [this] { relisten(); }));
    keep_.push_back(container_.listen(companyBotsByUserIdProvider,
                                      [this](const QHash<QString, CompanyBot>& bots) {
                                          bots_ = bots;
                                          relisten();
                                      }));
    // The map is kept as a copy so that botOf() can look up each row without going to the
    // provider. It is filled here once; the listener above replaces it on later changes.
    bots_ = container_.read(companyBotsByUserIdProvider);
    keep_.push_back(
        container_.listen(currentPermissionsProvider, [this](const QSet<QString>& permissions) {
            permissions_ = permissions;
            relisten();
        }));
    permissions_ = container_.read(currentPermissionsProvider);
    keep_.push_back(container_.listen(
        memberActionsProvider(QString()), [this](const MemberActionsState& state) {
            const MemberRowProgress next{state.loadingMemberId, state.resendingInviteId,
                                         state.cancellingInviteId};
            // Only the three ids affect the rows, so a change elsewhere in the action state does
            // not draw the list again.
            if (next != progress_) {
                progress_ = next;
                relisten();
            }
        }));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(0);
    stats_ = new QWidget(this);
    stats_->setObjectName(QStringLiteral("memberStatsRow"));
    stats_->hide();
    layout->addWidget(stats_);
    layout->addSpacing(16);
    filterBar_ = buildFilterBar();
    layout->addWidget(filterBar_);
    layout->addSpacing(16);
    listLayout_ = new QVBoxLayout();
    listLayout_->setSpacing(0);
    layout->addLayout(listLayout_, 1);
    pagination_ = new CommonPaginationBar(this);
    pagination_->setObjectName(QStringLiteral("memberPagination"));
    pagination_->setOnPageChanged([this](int page) { goToPage(page); });
    pagination_->hide();
    layout->addWidget(pagination_);

    summarySubscription_ = container_.listen(memberSummaryProvider, [this] { applySummary(); });
    // Draws a summary that is already loaded, without waiting for the next change.
    applySummary();
    // The list starts at the first layout, once the window tells table from cards.
}

MemberListDesktopPage::~MemberListDesktopPage() {
    // A search still waiting holds this page in its callback, so it is dropped before the members
    // are destroyed.
    debouncer_->dispose();
}

// Creates the controls once; layoutFilterBar() then only arranges them, so text and selection
// survive a switch between wide and narrow.
QWidget* MemberListDesktopPage::buildFilterBar() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("memberFilterBar"));
    // Set here and not just by the caller, because layoutFilterBar() below already works on the
    // member.
    filterBar_ = bar;
    tabController_ = new TabController(3, 0, bar);
    tabBar_ = new CommonTabBar(tabController_,
                               {texts.memberTexts().bot_status_active(),
                                texts.memberTexts().member_tab_pending(),
                                texts.memberTexts().member_tab_removed()},
                               {}, bar);
    connect(tabController_, &TabController::indexChanged, this, [this](int index) {
        // Reset before the filter is set: the filter's listener leads to relisten(), which reads
        // page_. In the other order, a new status could be asked for at page 5 of the old one.
        page_ = 1;
        container_.read(memberStatusFilterProvider).set(kMemberPageStatuses.value(index));
    });
    search_ = new CommonTextField(bar);
    search_->setObjectName(QStringLiteral("memberSearchField"));
    search_->setHintText(texts.search());
    connect(search_, &CommonTextField::changed, this, [this](const QString& text) {
        // The button follows the typed text at once, while the query waits for the debouncer.
        refreshResetButton();
        debouncer_->run([this, text] {
            page_ = 1;
            container_.read(memberSearchQueryProvider).set(text);
        });
    });
    PositionTypeaheadOptions options;
    options.showLabel = true;
    // Clearing the field and choosing a role both go back to page 1 first, and update the reset
    // button last because it reads the role from the provider.
    options.onCleared = [this] {
        page_ = 1;
        container_.read(memberRoleFilterProvider).set(std::nullopt);
        refreshResetButton();
    };
    position_ = new PositionTypeahead(
        container_,
        [this](const QString& roleId) {
            page_ = 1;
            container_.read(memberRoleFilterProvider).set(roleId);
            refreshResetButton();
        },
        options, bar, &container_.timeSource());
    position_->setObjectName(QStringLiteral("memberPositionFilter"));
    reset_ = CommonButton::square(
        new CommonSvg(QStringLiteral("assets/svgs/refresh_icon.svg"), 20, 20, Qt::white),
        [this] { resetFilters(); }, bar, kMemberPageControlSize);
    reset_->setObjectName(QStringLiteral("memberFilterReset"));
    // Half the side, 23 of 46 px, makes the square button round.
    reset_->setBorderRadius(CornerRadii::all(kMemberPageControlSize / 2.0));
    reset_->hide();
    invite_ = new PermissionGate(container_, QStringLiteral("invite_user"), [this] {
        auto* button = CommonButton::square(
            new CommonSvg(QStringLiteral("assets/svgs/user_plus_icon.svg"), 20, 20, Qt::white),
            [this] {
                QPointer<MemberListDesktopPage> self(this);
                // The lambda captures nothing and takes the page as a parameter, because
                // parameters are kept in the coroutine's own frame. Captures would belong to the
                // temporary lambda, which is gone when the sheet closes and the coroutine resumes.
                [](QPointer<MemberListDesktopPage> page) -> QCoro::Task<void> {
                    QCoro::Task<void> inviting = InviteMemberStepperSideSheet::show(
                        page.data(), page->container_, std::nullopt, false);
                    co_await inviting;
                    // The page may have been destroyed while the sheet was open. If it is still
                    // there, the list is refreshed whatever the sheet's outcome, since show()
                    // returns no result.
                    if (page) {
                        page->refreshMemberList();
                    }
                }(self);
            },
            nullptr, kMemberPageControlSize);
        button->setObjectName(QStringLiteral("memberInviteButton"));
        button->setTooltip(AppLocalizations::orEnglish(this).memberTexts().invite_member_title());
        return button;
    });
    createBot_ = new PermissionGate(container_, QStringLiteral("attach_bot"), [this] {
        auto* button = CommonButton::square(
            new CommonSvg(QStringLiteral("assets/svgs/bot_icon.svg"), 20, 20, Qt::white),
            [this] {
                QCoro::Task<void> opening = CreateBotSideSheet::show(this, container_);
                // A QCoro task starts when it is called and runs on after its task object is
                // dropped, so the sheet need not be awaited.
                Q_UNUSED(opening);
            },
            nullptr, kMemberPageControlSize);
        button->setObjectName(QStringLiteral("memberCreateBotButton"));
        button->setTooltip(AppLocalizations::orEnglish(this).memberTexts().bot_create_title());
        return button;
    });
    // Set to the opposite of the current mode so that the guard in layoutFilterBar() lets the
    // first arrangement through.
    filterDesktop_ = !desktop_;
    layoutFilterBar();
    return bar;
}

// Arranges the same widgets anew when the mode has changed, and does nothing otherwise: one line
// of controls when wide, the tabs on their own line above them when narrow.
void MemberListDesktopPage::layoutFilterBar() {
    if (filterDesktop_ == desktop_) {
        return;
    }
    filterDesktop_ = desktop_;
    // A widget holds one layout at a time, so the old one must go before the new one is installed.
    // Deleting a layout leaves its widgets alive, and the first time there is none to delete.
    delete filterBar_->layout();
    auto* column = new QVBoxLayout(filterBar_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* controls = new QHBoxLayout();
    controls->setSpacing(10);
    if (desktop_) {
        controls->addWidget(tabBar_);
        controls->addStretch();
        search_->setFieldWidth(220);
        position_->setFixedWidth(220);
        controls->addWidget(search_);
        controls->addWidget(position_);
    } else {
        column->addWidget(tabBar_);
        search_->setFieldWidth(std::nullopt);
        // setFixedWidth() sets both the minimum and the maximum, so both are released to let the
        // field stretch again.
        position_->setMinimumWidth(0);
        position_->setMaximumWidth(QWIDGETSIZE_MAX);
        controls->addWidget(search_, 1);
        controls->addWidget(position_, 1);
    }
    controls->addWidget(reset_);
    controls->addWidget(invite_);
    controls->addWidget(createBot_);
    column->addLayout(controls);
}

// Builds the count cards anew from the summary, also after a mode change, because their
// arrangement depends on desktop_. Without a value the row is hidden; a reload that still holds
// its former value keeps showing it.
void MemberListDesktopPage::applySummary() {
    const AsyncValue<MemberSummary>& summary = container_.read(memberSummaryProvider).state();
    if (!summary.hasValue()) {
        stats_->hide();
        return;
    }
    const MemberSummary& counts = summary.value();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    delete stats_->layout();
    // Direct children only: deleting a card deletes what is inside it, so a list with nested
    // widgets would lead to deleting some of them twice.
    for (QWidget* child : stats_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        delete child;
    }
    auto* column = new QVBoxLayout(stats_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QWidget* total = memberStatCard(texts.memberTexts().member_stat_reserve(), counts.total,
                                    palette().color(QPalette::WindowText),
                                    QStringLiteral("assets/svgs/total_member_icon.svg"),
                                    QStringLiteral("memberStatTotal"));
    QWidget* active = memberStatCard(
        texts.memberTexts().member_stat_active(), counts.active, QColor::fromRgba(0xFF0F9461),
        QStringLiteral("assets/svgs/active_member_icon.svg"), QStringLiteral("memberStatActive"));
    QWidget* banned = memberStatCard(texts.memberTexts().member_stat_deactivate(), counts.banned,
                                     QColor::fromRgba(0xFFE03B2F),
                                     QStringLiteral("assets/svgs/deactivate_member_icon.svg"),
                                     QStringLiteral("memberStatBanned"));
    for (QWidget* card : {total, active, banned}) {
        card->setParent(stats_);
    }
    if (desktop_) {
        auto* row = new QHBoxLayout();
        row->setSpacing(12);
        row->addWidget(total, 1);
        row->addWidget(active, 1);
        row->addWidget(banned, 1);
        column->addLayout(row);
    } else {
        // In a narrow window the total takes a full line and the other two share the next.
        column->addWidget(total);
        auto* row = new QHBoxLayout();
        row->setSpacing(12);
        row->addWidget(active, 1);
        row->addWidget(banned, 1);
        column->addLayout(row);
    }
    stats_->show();
}

// Looks at the text in the field, not at the search provider, which lags behind by the debounce
// time. The role has no such delay and comes from its provider.
void MemberListDesktopPage::refreshResetButton() {
    const bool filtered =
        !search_->text().isEmpty() || container_.read(memberRoleFilterProvider).state().has_value();
    reset_->setVisible(filtered);
}

// Clears the search and the role and goes back to page 1; the status tab stays as chosen.
void MemberListDesktopPage::resetFilters() {
    // A search still waiting would otherwise put the old text back after the reset.
    debouncer_->dispose();
    page_ = 1;
    {
        // One list for the cleared filters: none for each filter as it is cleared, and the
        // old filters' list is let go before the refresh so it is not read again.
        const QScopedValueRollback<bool> holding(resetting_, true);
        search_->setText(QString());
        position_->controller()->clear();
        container_.read(memberSearchQueryProvider).set(QString());
        container_.read(memberRoleFilterProvider).set(std::nullopt);
        listSubscription_.close();
        refreshMemberList();
    }
    refreshResetButton();
    // Must come after the block above, where resetting_ makes relisten() return at once. This call
    // starts the one list for the cleared filters.
    relisten();
}

// Invalidates both kinds of list without naming a query, unlike the retry buttons, so pages and
// filters that are not on screen are not left with old members either.
void MemberListDesktopPage::refreshMemberList() {
    container_.invalidate(companyMembersProvider);
    container_.invalidate(companyMembersListProvider);
}

// Gathers the query from the filter providers and page_, so it describes the filters of this
// moment. Retry callbacks that need the query that failed keep a copy.
CompanyMembersQuery MemberListDesktopPage::tableQuery() const {
    CompanyMembersQuery query;
    query.page = page_;
    query.role = container_.read(memberRoleFilterProvider).state();
    const QString search = container_.read(memberSearchQueryProvider).state();
    // An empty search stays unset, so the query equals one that never had a search.
    if (!search.isEmpty()) {
        query.search = search;
    }
    query.status = container_.read(memberStatusFilterProvider).state();
    return query;
}

// Only the table uses page_; the cards' key leaves it out.
void MemberListDesktopPage::goToPage(int page) {
    page_ = page;
    relisten();
}

// Points the page at the list for the current filters and draws it. It is also called when only
// permissions, bots or progress changed: the query is then the same, and the drawing at the end is
// what brings the row actions up to date.
void MemberListDesktopPage::relisten() {
    if (!listLayout_ || !started_ || resetting_) {
        return;
    }
    const CompanyMembersQuery query = tableQuery();
    if (desktop_) {
        const NotifierProvider<CompanyMembersPageNotifier> provider = companyMembersProvider(query);
        // The new subscription is made before the old one is replaced, so an unchanged query is
        // not left without a listener in between.
        listSubscription_ =
            container_.listen(provider, [this](const AsyncValue<CompanyMemberListResponse>& value) {
                showTable(value);
            });
        // Draws the present state directly, since a list that is already loaded may have no change
        // to report.
        showTable(container_.read(provider).state());
        return;
    }
    CompanyMembersListKey key;
    key.role = query.role;
    key.search = query.search;
    key.status = query.status;
    const NotifierProvider<CompanyMembersListNotifier> provider = companyMembersListProvider(key);
    listSubscription_ = container_.listen(
        provider, [this](const CompanyMembersListState& state) { showCards(state); });
    showCards(container_.read(provider).state());
}

// Replaces whatever fills the list area; null just empties it. Deletion is put off because the
// call can come from a click inside the old content, such as a retry button, and hiding keeps that
// content off the screen until then.
void MemberListDesktopPage::setContent(QWidget* content) {
    if (content_) {
        content_->deleteLater();
        content_->hide();
    }
    content_ = content;
    // Both may point into the old content, so they are cleared on each swap. A new card list must
    // therefore be stored in cardList_ after this call, not before.
    cardList_ = nullptr;
    retry_ = nullptr;
    if (content_) {
        listLayout_->addWidget(content_, 1);
    }
}

void MemberListDesktopPage::showTable(const AsyncValue<CompanyMemberListResponse>& value) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // The bar stays up while one page replaces another: hiding it and showing it again
    // costs a good part of the frame.
    if (value.hasError() && !(value.isLoading() && value.hasValue())) {
        // Reached for an error unless a newer load is running with earlier rows still at hand. In
        // that case the rows stay, while a retry with no rows keeps the error on screen.
        const AsyncError error = value.error();
        pagination_->hide();
        if (DisconnectedView::matches(error)) {
            // Copied into the button's callback, so a retry asks for the query that failed even if
            // the filters have moved on.
            const CompanyMembersQuery query = tableQuery();
            setContent(new DisconnectedView(
                [this, query] { container_.invalidate(companyMembersProvider(query)); }));
            return;
        }
        const CompanyMembersQuery query = tableQuery();
        auto* view = new ListErrorView(
            error.message, [this, query] { container_.invalidate(companyMembersProvider(query)); });
        view->setObjectName(QStringLiteral("memberTableError"));
        setContent(view);
        return;
    }
    // Neither an error nor a value: the first load of this query.
    if (!value.hasValue()) {
        pagination_->hide();
        setContent(AppLoadingIndicator::centered());
        return;
    }
    const CompanyMemberListResponse& response = value.value();
    // Stored before the table is touched, because the table fetches its cells by row number
    // through rowCells(), which reads rows_.
    rows_ = response.members;
    meta_ = response.meta;
    if (rows_.isEmpty()) {
        pagination_->hide();
        setContent(new NoDataWidget(texts.no_members_found()));
        return;
    }
    ReusableTable* existing = table();
    // A table already on screen is kept and refilled for the next page. After a loading, error or
    // empty view there is none, and a new one is built.
    ReusableTable* shown = existing;
    if (!shown) {
        QList<HorizontalHeaderModel> headers;
        for (const QString& title :
             {texts.memberTexts().member_column_user_name(), texts.memberTexts().member_device(),
              texts.role(), texts.memberTexts().member_column_status(),
              texts.company_column_action()}) {
            HorizontalHeaderModel header;
            header.title = title;
            header.isExpanded = true;
            headers.append(header);
        }
        shown = new ReusableTable(
            headers, [this](int row) { return rowCells(row); }, int(rows_.size()));
        shown->setObjectName(QStringLiteral("memberTable"));
        shown->setShowRowNumber(true);
        shown->setContinuousNumbering(true);
        shown->setRowHeight(kRowHeight);
        shown->setHeaderHeight(45);
        setContent(shown);
    }
    // A perPage of 0 or less counts as 30, here and for the pagination bar below, so the two
    // agree.
    shown->setPage(int(meta_.currentPage), int(meta_.perPage > 0 ? meta_.perPage : 30));
    shown->setRowCount(int(rows_.size()));
    // Needed besides the row count: two pages of 30 rows have the same count but different
    // members.
    shown->refreshRows();
    // With a single page there is nothing to turn, so the bar is hidden.
    if (meta_.lastPage > 1) {
        pagination_->setPagination(int(meta_.currentPage), int(meta_.lastPage), int(meta_.total),
                                   int(meta_.perPage > 0 ? meta_.perPage : 30));
        pagination_->show();
    } else {
        pagination_->hide();
    }
}

// Tells by the widget's type, so it gives null while a loading, error, empty or card view fills
// the area.
ReusableTable* MemberListDesktopPage::table() const {
    return qobject_cast<ReusableTable*>(content_);
}

// Gives no value for a person, and also for a bot whose record is not in bots_, so callers have to
// cope with a bot that has no details.
std::optional<CompanyBot> MemberListDesktopPage::botOf(const CompanyMember& member) const {
    if (!member.isBot) {
        return std::nullopt;
    }
    const auto found = bots_.constFind(member.id);
    if (found == bots_.cend()) {
        return std::nullopt;
    }
    return *found;
}

// Used by the table and the cards alike, so a member offers the same actions in both.
QList<MemberRowAction> MemberListDesktopPage::actionsFor(const CompanyMember& member) const {
    return memberRowActions(AppLocalizations::orEnglish(this), member, botOf(member), permissions_,
                            progress_);
}

QList<TableCell> MemberListDesktopPage::rowCells(int row) {
    // A row number outside the rows held now gives no cells instead of reading past the list.
    if (row < 0 || row >= rows_.size()) {
        return {};
    }
    const CompanyMember& member = rows_.at(row);
    const std::optional<CompanyBot> bot = botOf(member);
    const QList<MemberRowAction> actions = actionsFor(member);
    // Stays empty when the user may do nothing with this member; the last cell is then blank.
    std::optional<QList<TableIconAction>> buttons;
    if (!actions.isEmpty()) {
        buttons = runner_->tableActions(actions, member, bot);
    }
    if (member.isBot) {
        return buildBotTableCells(buttons, this, member);
    }
    const QColor text = appColors(this).tableCellText;
    // A member with no recorded login shows a dash for the device and for the address.
    const QString device = member.lastLogin ? memberOrDash(member.lastLogin->device) : "-";
    const QString ip = member.lastLogin ? memberOrDash(member.lastLogin->ipAddress) : "-";
    TableCell status;
    // Captures a copy of the member, because rows_ can be replaced while the cell is still in use.
    status.paint = [member, text](QPainter& painter, const QRectF& rect) {
        MemberStatusPill::paint(painter, rect, member, text);
    };
    status.measure = [member](const QFont& font) {
        return MemberStatusPill::paintedWidth(font, member);
    };
    // The order must match the headers in showTable(): name, device, role, status, action.
    return {memberTwoLineCell(member.name, memberOrDash(member.email), text),
            memberTwoLineCell(device, ip, text),
            TableCell::ofText(member.role && !member.role->name.isEmpty() ? member.role->name
                                                                          : QStringLiteral("-")),
            status, buttons ? TableCell::ofActions(*buttons) : TableCell{}};
}

// Checks loading first, then an error with nothing to show, then an empty list, and draws cards
// only after these. The pagination bar is hidden throughout, as the cards get further pages by
// scrolling.
void MemberListDesktopPage::showCards(const CompanyMembersListState& state) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    pagination_->hide();
    if (state.isLoading) {
        // Forgotten with a fresh load, so the same error is announced again if it comes back.
        shownCardError_.reset();
        setContent(AppLoadingIndicator::centered());
        return;
    }
    if (state.error && state.items.isEmpty()) {
        const CompanyMembersListKey key = cardListKey();
        // With no cards to keep, the error takes the whole area, and its retry starts from the
        // first page of the list that failed.
        auto* view = new ListErrorView(*state.error, [this, key] {
            QCoro::Task<void> loading =
                container_.read(companyMembersListProvider(key)).loadFirstPage();
            Q_UNUSED(loading);
        });
        view->setObjectName(QStringLiteral("memberTableError"));
        setContent(view);
        return;
    }
    if (state.items.isEmpty()) {
        setContent(new NoDataWidget(texts.no_members_found()));
        return;
    }
    // With cards on screen, the error of a later page is a toast. The same state is drawn again on
    // each relisten(), so the comparison keeps one failure from being announced several times.
    if (state.error && state.error != shownCardError_) {
        AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *state.error),
                       {.isError = true});
    }
    // Also clears the memory when the error is gone, so an equal error later is announced anew.
    shownCardError_ = state.error;
    const CompanyMembersListKey key = cardListKey();
    // The list may be kept only if it is still the content and belongs to the same filters. New
    // filters get a new list instead of the old one's reading position.
    const bool sameList = cardList_ && content_ == cardList_ && shownCardKey_ == key;
    cardItems_ = state.items;
    // Loading goes before an error, so a retry in progress shows the spinner and not the button.
    cardFooter_ = state.isLoadingMore ? CardFooter::loading
                  : state.error       ? CardFooter::retry
                                      : CardFooter::none;
    if (sameList) {
        // Only the cards on screen are built again; the reading position stays.
        cardList_->reload();
        return;
    }
    shownCardKey_ = key;
    auto* list = new PositionedList(nullptr, &container_.timeSource());
    list->setObjectName(QStringLiteral("memberCardList"));
    // The functions read cardItems_ and cardFooter_ when they are called, which is why reload() is
    // enough after those change. A footer is one extra entry: 40 members with a footer make 41,
    // and index 40 is the footer.
    list->setDelegate({
        [this] { return int(cardItems_.size()) + (cardFooter_ == CardFooter::none ? 0 : 1); },
        [this](int index) {
            return index < cardItems_.size() ? cardItems_.at(index).id : QStringLiteral("footer");
        },
        [this](int index) {
            // Separate kinds for member cards (0), bot cards (1) and the footer (2), because only
            // member cards can be refilled.
            return index < cardItems_.size() ? (cardItems_.at(index).isBot ? 1 : 0) : 2;
        },
        [this](int index, QWidget* recycled) { return buildCardItem(index, recycled); },
    });
    connect(list, &PositionedList::scrollNotification, this, [this] { onCardScroll(); });
    setContent(list);
    // Set after setContent(), which clears it.
    cardList_ = list;
}

// Builds one entry of the card list: a member, a bot, or the footer when the index is past the
// last member. Each sits in a holder whose bottom margin makes the 10 px gap between cards.
QWidget* MemberListDesktopPage::buildCardItem(int index, QWidget* recycled) {
    // The action rows follow the progress and permissions of now, also on a card refilled.
    if (index < cardItems_.size()) {
        const CompanyMember& member = cardItems_.at(index);
        const std::optional<CompanyBot> bot = botOf(member);
        const QList<MemberRowAction> actions = actionsFor(member);
        // A member card that left the screen (or shows this member already) is refilled, its
        // buttons acting on this member from then on; bot cards are built afresh.
        auto* reused =
            recycled && !member.isBot
                ? recycled->findChild<MemberListCard*>(QString(), Qt::FindDirectChildrenOnly)
                : nullptr;
        if (reused) {
            reused->setMember(member);
            // An existing action row is refilled even when no actions are left, so buttons of the
            // previous member do not stay behind. A card without a row gets one only if there is
            // something to offer.
            if (auto* row = qobject_cast<MemberActionRow*>(reused->actions())) {
                runner_->refillActionRow(*row, actions, member, bot);
            } else if (!actions.isEmpty()) {
                reused->setActions(runner_->actionRow(actions, member, bot));
            }
            return recycled;
        }
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 10);
        column->setSpacing(0);
        QWidget* row = runner_->actionRow(actions, member, bot);
        QWidget* card = member.isBot
                            ? static_cast<QWidget*>(new BotListCard(container_, bot, member, row))
                            : new MemberListCard(container_, member, row);
        // The mark by which cards() finds member and bot cards alike, as they are of different
        // classes.
        card->setProperty("memberCard", true);
        column->addWidget(card);
        holder->setProperty("memberCardHolder", true);
        return holder;
    }
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 10);
    column->setSpacing(0);
    if (cardFooter_ == CardFooter::loading) {
        column->addWidget(new AppLoadingIndicator(24, 3), 0, Qt::AlignHCenter);
        return holder;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* retry = new QPushButton(texts.retry(), holder);
    retry->setObjectName(QStringLiteral("memberCardRetry"));
    connect(retry, &QPushButton::clicked, this, [this] {
        // The key is worked out at the click, and loadMore() continues after the cards already
        // loaded, unlike the full-area retry, which starts over.
        QCoro::Task<void> loading =
            container_.read(companyMembersListProvider(cardListKey())).loadMore();
        Q_UNUSED(loading);
    });
    column->addWidget(retry, 0, Qt::AlignHCenter);
    retry_ = retry;
    return holder;
}

// The table's query without its page, because the card list keeps its earlier pages and adds to
// them.
CompanyMembersListKey MemberListDesktopPage::cardListKey() const {
    CompanyMembersListKey key;
    const CompanyMembersQuery query = tableQuery();
    key.role = query.role;
    key.search = query.search;
    key.status = query.status;
    return key;
}

// Asks for the next page near the end: with a maximum of 1000, from a value of 800 on. A list too
// short to scroll has a distance of 0 and passes the test as well.
void MemberListDesktopPage::onCardScroll() {
    QScrollBar* bar = cardScrollBar();
    if (!bar || bar->maximum() - bar->value() > kMemberPageLoadMoreDistance) {
        return;
    }
    CompanyMembersListNotifier& list = container_.read(companyMembersListProvider(cardListKey()));
    // While a page has failed, only "Retry" asks again.
    if (list.state().error) {
        return;
    }
    QCoro::Task<void> loading = list.loadMore();
    Q_UNUSED(loading);
}

QScrollBar* MemberListDesktopPage::cardScrollBar() const {
    return cardList_ && content_ == cardList_ ? cardList_->findChild<QScrollBar*>() : nullptr;
}

// Counts the members loaded, without the footer and whether or not their cards are built; cards()
// returns only those on screen.
int MemberListDesktopPage::cardCount() const {
    return cardList_ && content_ == cardList_ ? int(cardItems_.size()) : 0;
}

QList<QWidget*> MemberListDesktopPage::cards() const {
    QList<QWidget*> found;
    if (!cardList_ || content_ != cardList_) {
        return found;
    }
    for (QWidget* card : cardList_->findChildren<QWidget*>()) {
        // The holder's visibility is tested so that cards kept hidden in the list are left out.
        if (card->property("memberCard").toBool() && card->parentWidget() &&
            card->parentWidget()->isVisible()) {
            found.append(card);
        }
    }
    return found;
}

void MemberListDesktopPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    // The first call goes on even if the mode is unchanged, because it is the one that starts the
    // list. Later calls act only when the width crosses the desktop limit.
    if (desktop == desktop_ && started_) {
        return;
    }
    started_ = true;
    // Both flags are set before the calls below: the layout and the summary read desktop_, and
    // relisten() does nothing until started_ is true.
    desktop_ = desktop;
    layoutFilterBar();
    applySummary();
    // Empties the area first, so the list for the new mode is built afresh and the old mode's
    // widget does not stay while it loads.
    setContent(nullptr);
    relisten();
}

// Null while anything other than the card list fills the area.
PositionedList* MemberListDesktopPage::cardList() const {
    return cardList_;
}
