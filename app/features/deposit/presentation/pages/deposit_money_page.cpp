/*
 * Shows the company's deposit balance, filters and tabbed ledger, either embedded in another page
 * or with its own app bar. Tab choices go to the list provider, while the ledger body is built on
 * the same container. The page also reacts to three outside changes: permissions rebuild the
 * balance card, a company switch moves the socket subscription, and receipt downloads end in a
 * toast. Construction order matters, since the column is filled from top to bottom and the texts
 * are set last.
 */
#include "features/deposit/presentation/pages/deposit_money_page.h"

#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/permission/permission_widget_ref.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "common_widget/scaffold/common_tab_bar.h"
#include "common_widget/scaffold/tab_controller.h"
#include "core/socket/families/deposit_socket_provider.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/deposit/presentation/offered/deposit_filter_bar.h"
#include "features/deposit/presentation/offered/deposit_flow_routes.h"
#include "features/deposit/presentation/offered/payment_ledger_frame.h"
#include "features/deposit/presentation/providers/deposit_providers.h"
#include "features/deposit/presentation/widgets/deposit_balance_card.h"
#include "features/deposit/presentation/widgets/deposit_ledger_body.h"
#include "features/deposit/presentation/widgets/deposit_policy_side_sheet.h"
#include "features/deposit/presentation/widgets/deposit_requests_side_sheet.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/deposit_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include <QCoroTask>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Indexed by tab, with no type meaning all transactions: index 1 selects top-ups. The order and
// the count of three must match the labels in retranslate(), the TabController and the range check
// in the tab handler.
const std::optional<DepositTransactionType> kDepositTabs[] = {
    std::nullopt, DepositTransactionType::topUp, DepositTransactionType::expense};

} // namespace

DepositMoneyPage::DepositMoneyPage(ProviderContainer& container, bool embedded, QWidget* parent)
    : QWidget(parent), container_(container), embedded_(embedded), heading_(new QLabel),
      filter_(nullptr), tabs_(new TabController(3, 0, this)), tabBar_(nullptr), requests_(nullptr),
      ledger_(nullptr) {
    setObjectName(QStringLiteral("depositMoneyPage"));
    const AppThemeData& theme = ThemeController::themeOf(this);
    // The ledger state lives as long as the page: a new page starts with no filter, "All"
    // and page 1.
    list_ = container_.listen(depositListProvider, [] {});
    // Held in a member like the list above, so the download state also has a listener for as long
    // as the page holds it.
    receipt_ = container_.listen(depositReceiptDownloadProvider, [] {});

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("depositMoneyBody"));
    column_ = new QVBoxLayout(page);
    const int padding = embedded_ ? 16 : 24;
    column_->setContentsMargins(padding, padding, padding, padding);
    column_->setSpacing(16);
    heading_->setObjectName(QStringLiteral("depositMoneyHeading"));
    heading_->setFont(AppTheme::font(theme, AppTextStyle{16, 600, 1.2}));
    column_->addWidget(heading_);

    // Must exist before the first buildCard(), which asks it for the permission. Its callback
    // builds the card again when permissions change.
    permissions_ = std::make_unique<PermissionWidgetRef>(container_, this, [this] { buildCard(); });
    buildCard();

    filter_ = new DepositFilterBar(container_, page);
    column_->addWidget(filter_);

    auto* tabsRow = new QHBoxLayout;
    tabsRow->setSpacing(8);
    // The labels start empty and are filled by retranslate(), but there must already be three of
    // them to match the controller.
    tabBar_ = new CommonTabBar(tabs_, {QString(), QString(), QString()},
                               {.indicatorWeight = 2.5,
                                .fontSize = 15,
                                .isScrollable = true,
                                .tabAlignment = TabAlignment::start},
                               page);
    tabBar_->setObjectName(QStringLiteral("depositLedgerTabs"));
    tabsRow->addWidget(tabBar_, 1);
    requests_ = new CommonOutlinedButton(QString(), page);
    requests_->setObjectName(QStringLiteral("depositRequestsButton"));
    requests_->setButtonHeight(38);
    requests_->setBorderColor(QColor::fromRgba(0xFF1D2AA6));
    requests_->setBorderWidth(1.5);
    requests_->setOnPressed([this] { openRequests(); });
    tabsRow->addWidget(requests_, 0, Qt::AlignVCenter);
    column_->addLayout(tabsRow);
    // The controller reports a change once it has settled.
    connect(tabs_, &TabController::indexChanged, this, [this](int index) {
        if (index >= 0 && index < 3) {
            container_.read(depositListProvider).selectTab(kDepositTabs[index]);
        }
    });

    ledger_ = new DepositLedgerBody(container_, page);
    // The only stretched item in the column, so the ledger takes the height left by the rows
    // above.
    column_->addWidget(paymentLedgerPanel(page, QStringLiteral("depositLedgerPanel"), ledger_), 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (embedded_) {
        outer->addWidget(page);
    } else {
        auto* scaffold = new CommonScaffold(page);
        scaffold->setAppBar(
            new CommonAppBar(AppLocalizations::orEnglish(this).depositTexts().deposit_money()));
        outer->addWidget(scaffold);
    }

    container_.listen(currentCompanyNotifierProvider, this, [this] { followCompany(); });
    // The listener is for later changes; this call subscribes for the company that is already
    // selected.
    followCompany();
    container_.listenWithPrevious(
        depositReceiptDownloadProvider, this,
        [this](const DepositReceiptDownloadState& previous,
               const DepositReceiptDownloadState& next) { onReceipt(previous, next); },
        false, container_.read(depositReceiptDownloadProvider).state());
    // Comes last because it writes to the heading, the tab bar and the requests button, which must
    // all exist.
    retranslate();
}

DepositMoneyPage::~DepositMoneyPage() {
    // The controller is a child of the page and is deleted only after this class's own members are
    // gone. Cutting the connection first keeps an index change during teardown from running the
    // handler on them.
    disconnect(tabs_, nullptr, this, nullptr);
}

void DepositMoneyPage::buildCard() {
    // Without the permission the card receives an empty function in place of the checkout action.
    // The answer is fixed for this card, so a changed permission needs a new one.
    const bool mayAdd = permissions_->hasPermission(QString::fromLatin1(createPermission));
    auto* card = new DepositBalanceCard(
        container_, mayAdd ? std::function<void()>([this] { openCheckout(); }) : nullptr,
        [this] { openPolicy(); });
    if (card_) {
        // Replacing keeps the card's place between the heading and the filter; addWidget would
        // append it below the ledger.
        column_->replaceWidget(card_, card);
        // The old card is out of the layout but remains a child of the page until the event loop
        // deletes it, so it is hidden to keep it from showing over the others. Deferred deletion
        // also lets a handler of the old card that is still running finish.
        card_->hide();
        card_->deleteLater();
    } else {
        column_->addWidget(card);
    }
    card_ = card;
}

void DepositMoneyPage::followCompany() {
    const std::optional<Company>& company =
        container_.read(currentCompanyNotifierProvider).company();
    // No company and a company without an id both become an empty id, which means no subscription.
    const QString id = company ? company->id.value_or(QString()) : QString();
    // Stops when the right subscription is already in place. The same id with an inactive socket_
    // goes on and subscribes again, and an empty id that was already empty has nothing to open.
    if (id == watchedCompany_ && (socket_.isActive() || id.isEmpty())) {
        return;
    }
    watchedCompany_ = id;
    // The old subscription ends before a new one starts, so the page never holds two companies at
    // once. Switching from "7" to no company stops here.
    socket_.close();
    if (!id.isEmpty()) {
        socket_ = container_.listen(depositSocketProvider(id), [] {});
    }
}

void DepositMoneyPage::onReceipt(const DepositReceiptDownloadState& previous,
                                 const DepositReceiptDownloadState& next) {
    // Both checks look for a change from the previous state, so an update that carries the same
    // error or saved flag shows no second toast. A further success is announced only after saved
    // has gone back to false.
    if (next.error && next.error != previous.error) {
        AppToast::show(
            AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this), *next.error),
            {.isError = true});
    }
    if (next.saved && !previous.saved) {
        AppToast::show(AppLocalizations::orEnglish(this).depositTexts().deposit_receipt_saved(),
                       {.isSuccess = true});
    }
}

void DepositMoneyPage::openCheckout() {
    DepositFlowRoutes::openCheckout(this, container_);
}

void DepositMoneyPage::openRequests() {
    // The task runs on after its Task object is dropped, so the page does not wait for the sheet
    // to close.
    QCoro::Task<void> shown = DepositRequestsSideSheet::open(this, container_);
    Q_UNUSED(shown);
}

void DepositMoneyPage::openPolicy() {
    QCoro::Task<void> shown = DepositPolicySideSheet::open(this);
    Q_UNUSED(shown);
}

void DepositMoneyPage::retranslate() {
    const DepositTexts& texts = AppLocalizations::orEnglish(this).depositTexts();
    heading_->setText(texts.deposit_add_deposit());
    // Same order as kDepositTabs, because a tab is matched to its type by position alone.
    tabBar_->setLabels({texts.deposit_all(), texts.deposit_top_up(), texts.deposit_expense()});
    requests_->setText(texts.deposit_top_up_requests());
    // Set together with the visible text, so that screen readers do not keep the former language.
    requests_->setAccessibleName(texts.deposit_top_up_requests());
}

void DepositMoneyPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt sends this event when the installed translators change, so the texts written by
    // retranslate() follow without rebuilding the page.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}
