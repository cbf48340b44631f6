/*
 * Shows a failure message over a page and waits for the dialog to close before reporting back,
 * provided that neither the route nor the page's lifetime rules it out.
 */
#include "features/deposit/presentation/widgets/payment_error_dialog.h"

#include "common_widget/dialogs/common_info_dialog.h"
#include "framework/navigation/route.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/deposit_texts.h"

#include <QPointer>
#include <QVariant>

QCoro::Task<void> showPaymentErrorDialog(QWidget* page, QString message,
                                         std::function<void()> onDismiss) {
    const Route* route = Route::of(page);
    // A page with no route at all still gets the dialog; only a known route that is not current
    // stops it.
    if (route && !route->isCurrent()) {
        co_return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(page);
    auto* dialog = new CommonInfoDialog({
        .title = texts.depositTexts().deposit_sorry(),
        .message = AppLocalizationsExt::resolve_api_error(texts, message),
        .isSuccess = false,
        .onOk = [](CommonInfoDialog* shown) { shown->closeWith(true); },
    });
    dialog->setObjectName(QStringLiteral("paymentErrorDialog"));
    // The page can be destroyed while the dialog is open, and then onDismiss must not run.
    const QPointer<QWidget> alive(page);
    QCoro::Task<QVariant> showing = showCommonInfoDialog(page, dialog);
    co_await showing;
    if (alive && onDismiss) {
        onDismiss();
    }
}
