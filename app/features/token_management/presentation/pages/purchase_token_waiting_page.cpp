/*
 * Waits for the outcome of one purchase and then makes way for the result page. The base class
 * draws the page from the texts and spacing given here, while the container listener drives the
 * change. leaving_ makes sure that this happens once.
 */
#include "features/token_management/presentation/pages/purchase_token_waiting_page.h"

#include "features/token_management/presentation/pages/purchase_token_result_page.h"
#include "features/token_management/presentation/pages/token_flow_routes.h"
#include "features/token_management/presentation/providers/token_wallet_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/token_management_texts.h"

#include <QTimer>

PurchaseTokenWaitingPage::PurchaseTokenWaitingPage(ProviderContainer& container, qint64 amount,
                                                   TokenPurchaseChannel channel, QWidget* parent)
    : DepositWaitingPage(
          [](const QWidget* context) {
              const TokenManagementTexts& texts =
                  AppLocalizations::orEnglish(context).tokenManagementTexts();
              return PaymentWaitingTexts{texts.token_purchase(), texts.token_waiting_title(),
                                         texts.token_waiting_text()};
          },
          // The wallet's column: wider gaps and a 13 px text.
          PaymentFlowSpacing{28, 12, 0, 0, 13}, parent),
      key_{amount, channel} {
    setObjectName(QStringLiteral("purchaseTokenWaitingPage"));
    ProviderContainer* owner = &container;
    container.listenWithPrevious(
        tokenPurchaseOutcomeProvider(key_), this,
        [this, owner](const AsyncValue<TokenPurchaseOutcome>& previous,
                      const AsyncValue<TokenPurchaseOutcome>& next) {
            // Goes on only at the step from no value to the first value. Loading or an error
            // brings no value, so the page keeps waiting.
            if (leaving_ || previous.hasValue() || !next.hasValue()) {
                return;
            }
            // Set before the timer fires, so a further notification in between cannot schedule a
            // second result.
            leaving_ = true;
            const TokenPurchaseReceipt receipt{next.value(), key_.amount, key_.channel};
            // Not inside the container's notification: the replacement deletes this page.
            QTimer::singleShot(0, this, [this, owner, receipt] {
                // The timer has this page as its context, so if the page is deleted first, no
                // result is pushed.
                TokenFlowRoutes::pushReplacement(this,
                                                 new PurchaseTokenResultPage(*owner, receipt));
            });
        },
        true);
}
