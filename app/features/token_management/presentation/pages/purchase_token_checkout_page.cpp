/*
 * Lays out the token purchase form and leads from it to the payment code. The grid, the wallet
 * picker and the summary share their state through the container; the page reads that state only
 * when the purchase is confirmed. The summary card's callbacks drive confirm() and goBack(), and
 * each resize runs arrange(), which switches between one and two columns.
 */
#include "features/token_management/presentation/pages/purchase_token_checkout_page.h"

#include "features/deposit/presentation/offered/payment_checkout_sheet.h"
#include "features/deposit/presentation/offered/payment_flow_title.h"
#include "features/token_management/presentation/pages/purchase_token_qr_page.h"
#include "features/token_management/presentation/pages/token_flow_routes.h"
#include "features/token_management/presentation/providers/token_wallet_providers.h"
#include "features/token_management/presentation/widgets/token_amount_preset_grid.h"
#include "features/token_management/presentation/widgets/token_flow_top_bar.h"
#include "features/token_management/presentation/widgets/token_payment_method_picker.h"
#include "features/token_management/presentation/widgets/token_purchase_summary_card.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/token_management_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QScrollArea>
#include <QVBoxLayout>

// The grid, picker and summary start without a parent, as arrange() places them in the scroll
// area's sheet. The scroll area is therefore set up first and arrange() comes last.
PurchaseTokenCheckoutPage::PurchaseTokenCheckoutPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container),
      topBar_(new TokenFlowTopBar(
          AppLocalizations::orEnglish(this).tokenManagementTexts().token_purchase_token(), this)),
      scroll_(new QScrollArea(this)), grid_(new TokenAmountPresetGrid(container)),
      wallets_(new TokenPaymentMethodPicker(container)),
      summary_(new TokenPurchaseSummaryCard(
          container, [this] { confirm(); }, [this] { goBack(); })) {
    setObjectName(QStringLiteral("purchaseTokenCheckoutPage"));
    QVBoxLayout* column = framePaymentFlowPage(this, topBar_);
    setUpPaymentCheckoutScroll(scroll_);
    column->addWidget(scroll_, 1);
    arrange();
}

void PurchaseTokenCheckoutPage::arrange() {
    const bool wide = ScreenSizeUtil::isDesktopSize(this);
    // arranged_ lets the first call through: twoColumns_ starts as false, so a narrow first layout
    // would otherwise look finished and place nothing. Later calls rebuild only when the window
    // crosses the desktop size.
    if (arranged_ && wide == twoColumns_) {
        return;
    }
    arranged_ = true;
    twoColumns_ = wide;
    placePaymentCheckoutSheet(scroll_, wide, {grid_, wallets_}, summary_, summaryWidth);
}

void PurchaseTokenCheckoutPage::confirm() {
    // Read at the moment of confirming, so the latest choice counts.
    const PurchaseTokenCheckoutState& state =
        container_.read(purchaseTokenCheckoutProvider).state();
    const std::optional<qint64> amount = state.amount();
    // Both choices are needed; without an amount or a channel the call does nothing. This check
    // also makes the two dereferences below valid.
    if (!amount || !state.channel) {
        return;
    }
    // The amount and channel are handed over as values, so the new page gets what was confirmed
    // here.
    TokenFlowRoutes::push(this, new PurchaseTokenQrPage(container_, *amount, *state.channel),
                          QString::fromLatin1(TokenFlowRoutes::qr));
}

void PurchaseTokenCheckoutPage::goBack() {
    Navigator* navigator = Navigator::of(this);
    // Does nothing when the page has no navigator or is the bottom of its stack.
    if (navigator && navigator->canPop()) {
        navigator->pop();
    }
}

void PurchaseTokenCheckoutPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Runs on every resize step, which stays cheap because arrange() returns early while the
    // column count is unchanged.
    arrange();
}
