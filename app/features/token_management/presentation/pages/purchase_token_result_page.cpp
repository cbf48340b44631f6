/*
 * Turns a purchase receipt into the words and button actions that the shared deposit result page
 * displays. The outcome is reduced to one flag, which picks the title, the message and what both
 * buttons do. The class itself only hands this content to its base and keeps the receipt.
 */
#include "features/token_management/presentation/pages/purchase_token_result_page.h"

#include "features/token_management/presentation/pages/token_flow_routes.h"
#include "features/token_management/presentation/providers/token_wallet_providers.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/deposit_texts.h"
#include "l10n/texts/token_management_texts.h"
#include "shared/toast/app_toast.h"
#include "utils/format/price_formatter.h"

namespace {

// The callbacks outlive this call, so they hold the receipt or its flag by value and the container
// by pointer. The container therefore has to outlive the page.
PaymentResultContent tokenResultContent(ProviderContainer& container,
                                        const TokenPurchaseReceipt& receipt) {
    ProviderContainer* owner = &container;
    const bool success = receipt.outcome == TokenPurchaseOutcome::success;
    PaymentResultContent content;
    content.success = success;
    // The wallet's column: wider gaps and a 13 px text.
    content.spacing = PaymentFlowSpacing{24, 12, 28, 16, 13};
    // A function rather than finished strings: each call looks the texts up again for the language
    // of the given context.
    content.words = [receipt, success](const QWidget* context) {
        const AppLocalizations& all = AppLocalizations::orEnglish(context);
        const TokenManagementTexts& texts = all.tokenManagementTexts();
        const DepositTexts& payment = all.depositTexts();
        // A double holds whole numbers exactly up to 2^53, about 9 * 10^15; larger amounts could
        // lose digits here.
        const QString amount = PriceFormatter::groupedWhole(double(receipt.amount)) +
                               QLatin1Char(' ') + payment.deposit_ks();
        const QString channel = tokenPurchaseChannelName(receipt.channel);
        PaymentResultTexts words;
        words.topBar = texts.token_confirm_payment();
        words.title = success ? texts.token_purchase_successful() : texts.token_purchase_failed();
        words.message = QString(success ? texts.token_purchase_success_text()
                                        : texts.token_purchase_failed_text())
                            .replace(QStringLiteral("{amount}"), amount)
                            .replace(QStringLiteral("{channel}"), channel);
        words.goBack = payment.deposit_go_back();
        words.secondary =
            success ? payment.deposit_download_receipt() : payment.deposit_payment_retry();
        return words;
    };
    // Only a success makes the stored balance and ledger out of date. They are invalidated before
    // the pop, which may take this page away.
    content.onGoBack = [owner, success](QWidget* page) {
        if (success) {
            owner->invalidate(tokenBalanceProvider);
            owner->invalidate(tokenTransactionsProvider);
        }
        TokenFlowRoutes::popToLedger(page);
    };
    content.onSecondary = [success](QWidget* page) {
        if (success) {
            AppToast::show(AppLocalizations::orEnglish(page)
                               .tokenManagementTexts()
                               .token_download_receipt_coming_soon());
            return;
        }
        // The QR page again; its countdown kept running.
        Navigator* navigator = Navigator::of(page);
        // The result replaced the waiting page, so one pop uncovers the QR page.
        if (navigator && navigator->canPop()) {
            navigator->pop();
        }
    };
    return content;
}

} // namespace

// The base is built first and reads the parameter, so the receipt is copied into receipt_ and not
// moved away beforehand.
PurchaseTokenResultPage::PurchaseTokenResultPage(ProviderContainer& container,
                                                 TokenPurchaseReceipt receipt, QWidget* parent)
    : DepositResultPage(tokenResultContent(container, receipt), parent), receipt_(receipt) {
    setObjectName(QStringLiteral("purchaseTokenResultPage"));
}
