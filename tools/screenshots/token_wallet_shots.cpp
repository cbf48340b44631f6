/*
 * Walks through buying tokens and saves a picture at each stage: wallet, checkout, code, expired
 * code, waiting and both results. Wallet, checkout and code are reached in sequence, as one page
 * opens the next; the later stages are pushed directly with fixed amounts. The pages share the
 * app's container, so each branch is closed and its pages awaited until deleted before another
 * begins. A second pass shows three of the pages in a phone-sized navigator of its own.
 */
#include "token_wallet_shots.h"

#include "shot_settle.h"

#include "core/session/app_keys.h"
#include "features/token_management/presentation/pages/purchase_token_checkout_page.h"
#include "features/token_management/presentation/pages/purchase_token_page.h"
#include "features/token_management/presentation/pages/purchase_token_qr_page.h"
#include "features/token_management/presentation/pages/purchase_token_result_page.h"
#include "features/token_management/presentation/pages/purchase_token_waiting_page.h"
#include "features/token_management/presentation/pages/token_flow_routes.h"
#include "features/token_management/presentation/providers/token_wallet_providers.h"
#include "features/token_management/presentation/widgets/token_qr_card.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/page_pusher.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace {

// The end of a picture's name, theme first: dark in Myanmar gives "_dark_my".
QString tokenLookName(AppThemeMode mode, bool myanmar) {
    return (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
           (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
}

} // namespace

// Returns false at once without a navigator, and otherwise whether all pictures were saved. It
// ends in the light theme and in English.
bool saveTokenWalletShots(QWidget& window, MyApp& app, ProviderContainer& container,
                          const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    // Until the pages are gone, so the next look starts from fresh state.
    const auto close = [&] {
        // Collected before the pop, since afterwards the navigator no longer lists these routes.
        // The pointers are guarded, so each turns null when its page is deleted.
        QList<QPointer<QObject>> pages;
        for (Route* route : navigator->routes()) {
            // The first route is left out because popUntilFirst keeps it; waiting for its page to
            // go would use up the whole time limit. Routes of other types have no page to collect.
            if (auto* shown = qobject_cast<PageRoute*>(route);
                shown && route != navigator->routes().first()) {
                pages.append(shown->page());
            }
        }
        navigator->popUntilFirst();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // With no pages collected the condition is true from the start.
        settleUntil(
            [&pages] {
                return std::all_of(pages.begin(), pages.end(),
                                   [](const QPointer<QObject>& page) { return page.isNull(); });
            },
            3000);
        settleFor(50);
    };
    // The page on top, or null when the top route is not a PageRoute. Callers cast the result, so
    // a wrong page on top also becomes null and fails its shot.
    const auto top = [&]() -> QWidget* {
        auto* route = qobject_cast<PageRoute*>(navigator->currentRoute());
        return route ? route->page() : nullptr;
    };

    // The phone pass below picks entries 0 and 3 by position, so a new order here changes which
    // looks it shows.
    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    bool ok = true;
    for (const auto& [mode, myanmar] : looks) {
        ThemeController::instance().setThemeMode(mode);
        app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
        const QString look = tokenLookName(mode, myanmar);

        QPointer<PurchaseTokenPage> page = new PurchaseTokenPage(container, false);
        pagePusher(navigator, page);
        settleFor(700);
        ok = page && save(window, QStringLiteral("token_wallet") + look) && ok;
        // Without the wallet there is nothing to open the checkout from, so the rest of this look
        // is skipped. The result is already false at this point.
        if (!page) {
            close();
            continue;
        }

        page->openCheckout();
        settleFor(300);
        auto* checkout = qobject_cast<PurchaseTokenCheckoutPage*>(top());
        if (checkout) {
            // The choices are made in the notifier the page shares, not by clicks, and before
            // confirm, so that the purchase has an amount and a channel.
            PurchaseTokenCheckoutNotifier& choices = container.read(purchaseTokenCheckoutProvider);
            choices.selectPreset(100000);
            choices.selectChannel(TokenPurchaseChannel::kbzPay);
            settleFor(200);
        }
        ok = checkout && save(window, QStringLiteral("token_checkout") + look) && ok;
        if (checkout) {
            checkout->confirm();
            settleFor(400);
        }
        // The code page is expected on top after the confirmation. If the checkout never opened,
        // this cast gives null and the shot fails as well.
        auto* qr = qobject_cast<PurchaseTokenQrPage*>(top());
        ok = qr && save(window, QStringLiteral("token_qr") + look) && ok;
        close();

        // An expired code, without waiting out the minute: the card and the button shown as the
        // page shows them at 0:00.
        auto* expired = new PurchaseTokenQrPage(container, 50000, TokenPurchaseChannel::mmqr);
        TokenFlowRoutes::push(navigator, expired, QString::fromLatin1(TokenFlowRoutes::qr));
        settleFor(300);
        QPointer<PurchaseTokenQrPage> guard = expired;
        // Both the page and its card are checked, as either may be missing; the shot below then
        // counts as failed.
        if (guard && guard->card()) {
            guard->card()->setCountdown(QStringLiteral("0:00"), true);
            guard->paidButton()->setEnabled(false);
        }
        settleFor(200);
        ok =
            guard && guard->card() && save(window, QStringLiteral("token_qr_expired") + look) && ok;
        close();

        TokenFlowRoutes::push(
            navigator,
            new PurchaseTokenWaitingPage(container, 100000, TokenPurchaseChannel::kbzPay),
            QString::fromLatin1(TokenFlowRoutes::waiting));
        settleFor(300);
        ok = save(window, QStringLiteral("token_waiting") + look) && ok;
        close();

        const TokenPurchaseReceipt receipts[] = {
            {TokenPurchaseOutcome::success, 100000, TokenPurchaseChannel::kbzPay},
            {TokenPurchaseOutcome::failed, 100000, TokenPurchaseChannel::mmqr}};
        // Closed after each receipt, so the second result does not lie on top of the first.
        for (const TokenPurchaseReceipt& receipt : receipts) {
            TokenFlowRoutes::push(navigator, new PurchaseTokenResultPage(container, receipt),
                                  QString::fromLatin1(TokenFlowRoutes::result));
            settleFor(300);
            ok = save(window, (receipt.outcome == TokenPurchaseOutcome::success
                                   ? QStringLiteral("token_result_success")
                                   : QStringLiteral("token_result_failed")) +
                                  look) &&
                 ok;
            close();
        }
    }
    // A phone-sized window: the ledger as cards, the code shrunk to its room, the result's
    // buttons stacked.
    for (const auto& [mode, myanmar] : {looks[0], looks[3]}) {
        ThemeController::instance().setThemeMode(mode);
        app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
        const QString look = tokenLookName(mode, myanmar);
        // Lives for one round only. Its pages are stacked and not popped in between, and they go
        // together with it.
        Navigator phone;
        phone.resize(360, 780);
        phone.setHome(new PurchaseTokenPage(container, false));
        phone.show();
        settleFor(700);
        ok = save(phone, QStringLiteral("token_wallet_mobile") + look) && ok;
        // Seven digits, against six at most in the wide pictures, so the narrow page has to fit a
        // longer amount.
        TokenFlowRoutes::push(
            &phone, new PurchaseTokenQrPage(container, 5000000, TokenPurchaseChannel::mmqr),
            QString::fromLatin1(TokenFlowRoutes::qr));
        settleFor(400);
        ok = save(phone, QStringLiteral("token_qr_mobile") + look) && ok;
        TokenFlowRoutes::push(
            &phone,
            new PurchaseTokenResultPage(container,
                                        TokenPurchaseReceipt{TokenPurchaseOutcome::success, 5000000,
                                                             TokenPurchaseChannel::mmqr}),
            QString::fromLatin1(TokenFlowRoutes::result));
        settleFor(400);
        ok = save(phone, QStringLiteral("token_result_mobile") + look) && ok;
    }
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    return ok;
}
