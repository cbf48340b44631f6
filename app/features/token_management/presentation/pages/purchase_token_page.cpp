#include "features/token_management/presentation/pages/purchase_token_page.h"

#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "common_widget/scaffold/common_tab_bar.h"
#include "common_widget/scaffold/tab_controller.h"
#include "common_widget/tables/common_data_table.h"
#include "common_widget/tables/common_pagination_bar.h"
#include "common_widget/views/async_value_widget.h"
#include "features/token_management/presentation/pages/purchase_token_checkout_page.h"
#include "features/token_management/presentation/pages/token_flow_routes.h"
#include "features/token_management/presentation/providers/token_wallet_providers.h"
#include "features/token_management/presentation/widgets/purchase_token_filter_bar.h"
#include "features/token_management/presentation/widgets/token_balance_card.h"
#include "features/token_management/presentation/widgets/token_transaction_table.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/deposit_texts.h"
#include "l10n/texts/token_management_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const std::optional<TokenTransactionType> kTokenLedgerTabs[] = {
    std::nullopt, TokenTransactionType::topUp, TokenTransactionType::expense};

} // namespace

PurchaseTokenLedgerBody::PurchaseTokenLedgerBody(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), body_(new AsyncValueWidget(this)) {
    setObjectName(QStringLiteral("purchaseTokenLedgerBody"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body_);
    body_->setSkipLoadingOnRefresh(true);
    body_->setSkipLoadingOnReload(true);
    body_->setOnRetry([this] { container_.invalidate(tokenTransactionsProvider); });
    container_.listen(
        pagedTokenLedgerProvider, this,
        [this](const AsyncValue<TokenLedgerView>& value) {
            body_->setValue<TokenLedgerView>(
                value, [this](const TokenLedgerView& page) { return show(page); });
        },
        true);
}

TokenTransactionTable* PurchaseTokenLedgerBody::table() const {
    return table_;
}

CommonPaginationBar* PurchaseTokenLedgerBody::paginationBar() const {
    return pager_;
}

QWidget* PurchaseTokenLedgerBody::show(const TokenLedgerView& page) {
    const bool filtered = !container_.read(purchaseTokenListProvider).state().applied.isEmpty();
    const int first =
        page.currentPage * TokenLedgerView::pageSize - (TokenLedgerView::pageSize - 1);
    const bool hasRows = page.total > 0;
    if (shown_ && table_ && body_->content() == shown_) {
        // The same view, another page: no widget is rebuilt.
        table_->setRows(page.rows, first, filtered);
        pager_->setPagination(page.currentPage, page.totalPages, page.total,
                              TokenLedgerView::pageSize);
        pager_->setVisible(hasRows);
        divider_->setVisible(hasRows);
        return shown_;
    }
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* scroll = new QScrollArea(holder);
    scroll->setObjectName(QStringLiteral("purchaseTokenLedgerScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    table_ = new TokenTransactionTable(
        page.rows, first, filtered,
        [this](const TokenTransaction&) {
            AppToast::show(AppLocalizations::orEnglish(this)
                               .tokenManagementTexts()
                               .token_download_receipt_coming_soon());
        },
        [this](const TokenTransaction&) {
            AppToast::show(AppLocalizations::orEnglish(this)
                               .tokenManagementTexts()
                               .token_view_detail_coming_soon());
        });
    scroll->setWidget(table_);
    column->addWidget(scroll, 1);
    divider_ = new QFrame(holder);
    divider_->setFixedHeight(1);
    divider_->setStyleSheet(
        QStringLiteral("background:%1;").arg(dataTableDividerColor(this).name(QColor::HexArgb)));
    column->addWidget(divider_);
    pager_ = new CommonPaginationBar(holder);
    pager_->setObjectName(QStringLiteral("purchaseTokenLedgerPagination"));
    pager_->setPagination(page.currentPage, page.totalPages, page.total, TokenLedgerView::pageSize);
    pager_->setOnPageChanged(
        [this](int chosen) { container_.read(purchaseTokenListProvider).selectPage(chosen); });
    column->addWidget(pager_);
    pager_->setVisible(hasRows);
    divider_->setVisible(hasRows);
    shown_ = holder;
    return holder;
}

PurchaseTokenPage::PurchaseTokenPage(ProviderContainer& container, bool embedded, QWidget* parent)
    : QWidget(parent), container_(container), embedded_(embedded), heading_(new QLabel),
      card_(nullptr), filter_(nullptr), tabs_(new TabController(3, 0, this)), tabBar_(nullptr),
      ledger_(nullptr) {
    setObjectName(QStringLiteral("purchaseTokenPage"));
    const AppThemeData& theme = ThemeController::themeOf(this);
    // The list state lives as long as the page: a new page starts on All, page 1, no filter.
    list_ = container_.listen(purchaseTokenListProvider, [] {});

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("purchaseTokenBody"));
    auto* column = new QVBoxLayout(page);
    const int margin = embedded_ ? 16 : 24;
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(16);
    heading_->setObjectName(QStringLiteral("purchaseTokenHeading"));
    heading_->setFont(AppTheme::font(theme, AppTextStyle{16, 600, 1.2}));
    column->addWidget(heading_);
    card_ = new TokenBalanceCard(
        container_, [this] { openCheckout(); }, page);
    column->addWidget(card_);
    filter_ = new PurchaseTokenFilterBar(container_, page);
    column->addWidget(filter_);
    tabBar_ = new CommonTabBar(tabs_, {QString(), QString(), QString()},
                               {.indicatorWeight = 2.5,
                                .fontSize = 15,
                                .isScrollable = true,
                                .tabAlignment = TabAlignment::start},
                               page);
    tabBar_->setObjectName(QStringLiteral("purchaseTokenTabs"));
    column->addWidget(tabBar_);
    // The controller reports a change once it has settled.
    connect(tabs_, &TabController::indexChanged, this, [this](int index) {
        if (index >= 0 && index < 3) {
            container_.read(purchaseTokenListProvider).selectTab(kTokenLedgerTabs[index]);
        }
    });

    auto* panel = new QFrame(page);
    panel->setObjectName(QStringLiteral("purchaseTokenLedgerPanel"));
    panel->setStyleSheet(
        QStringLiteral("QFrame#purchaseTokenLedgerPanel{background:%1;border:1px solid %2;"
                       "border-radius:5px;}")
            .arg(theme.colorScheme.surface.name(QColor::HexArgb),
                 theme.colors.subtleBorder.name(QColor::HexArgb)));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(1, 1, 1, 1);
    ledger_ = new PurchaseTokenLedgerBody(container_, panel);
    panelLayout->addWidget(ledger_);
    column->addWidget(panel, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (embedded_) {
        outer->addWidget(page);
    } else {
        auto* scaffold = new CommonScaffold(page);
        scaffold->setAppBar(new CommonAppBar(
            AppLocalizations::orEnglish(this).tokenManagementTexts().token_purchase_token()));
        outer->addWidget(scaffold);
    }
    retranslate();
}

PurchaseTokenPage::~PurchaseTokenPage() {
    disconnect(tabs_, nullptr, this, nullptr);
}

void PurchaseTokenPage::openCheckout() {
    TokenFlowRoutes::push(this, new PurchaseTokenCheckoutPage(container_),
                          QString::fromLatin1(TokenFlowRoutes::checkout));
}

void PurchaseTokenPage::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const DepositTexts& ledger = texts.depositTexts();
    heading_->setText(texts.tokenManagementTexts().token_purchase_token());
    tabBar_->setLabels({ledger.deposit_all(), ledger.deposit_top_up(), ledger.deposit_expense()});
}

void PurchaseTokenPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}
