/*
 * Builds the token wallet page: heading, balance card, filter bar, tabs and ledger, stacked in one
 * column. Choosing a tab goes through the tab controller to the list provider in the container,
 * which the filter bar and ledger are also given. The page listens to that provider for as long as
 * it lives, and the balance card's callback opens the checkout page. Embedded, it shows the bare
 * column; otherwise it adds a scaffold with an app bar.
 */
#include "features/token_management/presentation/pages/purchase_token_page.h"

#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "common_widget/scaffold/common_tab_bar.h"
#include "common_widget/scaffold/tab_controller.h"
#include "features/deposit/presentation/offered/payment_ledger_frame.h"
#include "features/token_management/presentation/pages/purchase_token_checkout_page.h"
#include "features/token_management/presentation/pages/token_flow_routes.h"
#include "features/token_management/presentation/providers/token_wallet_providers.h"
#include "features/token_management/presentation/widgets/purchase_token_filter_bar.h"
#include "features/token_management/presentation/widgets/purchase_token_ledger_body.h"
#include "features/token_management/presentation/widgets/token_balance_card.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/deposit_texts.h"
#include "l10n/texts/token_management_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Indexed by tab position, so the order must match the labels set in retranslate(). The unset
// entry is the All tab; index 2 selects expense.
const std::optional<TokenTransactionType> kTokenLedgerTabs[] = {
    std::nullopt, TokenTransactionType::topUp, TokenTransactionType::expense};

} // namespace

// The members set to null here are created in the body, once the inner page widget that becomes
// their parent exists. The tab controller starts with 3 tabs on index 0, which is All.
PurchaseTokenPage::PurchaseTokenPage(ProviderContainer& container, bool embedded, QWidget* parent)
    : QWidget(parent), container_(container), embedded_(embedded), heading_(new QLabel),
      card_(nullptr), filter_(nullptr), tabs_(new TabController(3, 0, this)), tabBar_(nullptr),
      ledger_(nullptr) {
    setObjectName(QStringLiteral("purchaseTokenPage"));
    const AppThemeData& theme = ThemeController::themeOf(this);
    // The list state lives as long as the page: a new page starts on All, page 1, no filter.
    list_ = container_.listen(purchaseTokenListProvider, [] {});

    // The content gets a widget of its own so that it can go either straight into the outer layout
    // or into a scaffold.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("purchaseTokenBody"));
    auto* column = new QVBoxLayout(page);
    const int margin = embedded_ ? 16 : 24;
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(16);
    heading_->setObjectName(QStringLiteral("purchaseTokenHeading"));
    heading_->setFont(AppTheme::font(theme, AppTextStyle{16, 600, 1.2}));
    // The heading was created without a parent; adding it to the layout makes the inner page its
    // owner.
    column->addWidget(heading_);
    card_ = new TokenBalanceCard(
        container_, [this] { openCheckout(); }, page);
    column->addWidget(card_);
    filter_ = new PurchaseTokenFilterBar(container_, page);
    column->addWidget(filter_);
    // The three empty labels only fix the number of tabs; retranslate() fills in the texts at the
    // end of the constructor.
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
        // Guards the array lookup: an index outside 0 to 2 is ignored and the list keeps its
        // current tab.
        if (index >= 0 && index < 3) {
            container_.read(purchaseTokenListProvider).selectTab(kTokenLedgerTabs[index]);
        }
    });

    ledger_ = new PurchaseTokenLedgerBody(container_, page);
    // The stretch of 1 gives the ledger panel the height left over by the rows above it.
    column->addWidget(paymentLedgerPanel(page, QStringLiteral("purchaseTokenLedgerPanel"), ledger_),
                      1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The outer layout has no margins, as the inner column already brings its own: 16 px embedded,
    // 24 px otherwise.
    if (embedded_) {
        outer->addWidget(page);
    } else {
        auto* scaffold = new CommonScaffold(page);
        scaffold->setAppBar(new CommonAppBar(
            AppLocalizations::orEnglish(this).tokenManagementTexts().token_purchase_token()));
        outer->addWidget(scaffold);
    }
    // Has to come after the heading and the tab bar are created, since it writes to both.
    retranslate();
}

PurchaseTokenPage::~PurchaseTokenPage() {
    // The controller is a child of this page, so it is deleted only after this destructor body has
    // run and the page's own members are gone. Cutting the connection first keeps a late index
    // change from running the lambda on a half-destroyed page.
    disconnect(tabs_, nullptr, this, nullptr);
}

// Reached through the balance card's callback. The checkout page shares this page's container, so
// both work on the same provider state.
void PurchaseTokenPage::openCheckout() {
    TokenFlowRoutes::push(this, new PurchaseTokenCheckoutPage(container_),
                          QString::fromLatin1(TokenFlowRoutes::checkout));
}

// Runs at construction and again on each language change. The labels must stay in the order of
// kTokenLedgerTabs: a swap here would show one type's rows under another's name.
void PurchaseTokenPage::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const DepositTexts& ledger = texts.depositTexts();
    heading_->setText(texts.tokenManagementTexts().token_purchase_token());
    tabBar_->setLabels({ledger.deposit_all(), ledger.deposit_top_up(), ledger.deposit_expense()});
}

void PurchaseTokenPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The base class handles the event first; other kinds of change leave the texts alone.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}
