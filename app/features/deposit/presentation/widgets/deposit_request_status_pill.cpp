/*
 * Turns a deposit request status into a pill with a localized label and a matching pair of
 * background and text colours. The three are worked out before the base pill is built and handed
 * to its constructor, so the pill keeps no status of its own.
 */
#include "features/deposit/presentation/widgets/deposit_request_status_pill.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/deposit_texts.h"

namespace {

// Values are 0xAARRGGBB and go through QColor::fromRgba, which keeps the alpha, so a new colour
// needs its leading FF to be opaque.
QRgb statusBackground(DepositRequestStatus status) {
    switch (status) {
    case DepositRequestStatus::pendingVerification:
        return 0xFFFEF1DD;
    case DepositRequestStatus::approved:
        return 0xFFDEF5ED;
    case DepositRequestStatus::rejected:
        break;
    }
    // Reached for rejected and for a value outside the listed cases, so the function returns a
    // colour on every path.
    return 0xFFFEE4E4;
}

QRgb statusText(DepositRequestStatus status) {
    switch (status) {
    case DepositRequestStatus::pendingVerification:
        return 0xFFD97706;
    case DepositRequestStatus::approved:
        return 0xFF10B981;
    case DepositRequestStatus::rejected:
        break;
    }
    return 0xFFEF4444;
}

} // namespace

DepositRequestStatusPill::DepositRequestStatusPill(DepositRequestStatus status, QWidget* parent)
    : DepositPill(labelOf(parent, status), QColor::fromRgba(statusBackground(status)),
                  QColor::fromRgba(statusText(status)), parent) {
    setObjectName(QStringLiteral("depositRequestStatusPill"));
}

// Static because the constructor calls it in its initializer list, before the object exists; the
// language is therefore looked up from the parent.
QString DepositRequestStatusPill::labelOf(const QWidget* context, DepositRequestStatus status) {
    const DepositTexts& texts = AppLocalizations::orEnglish(context).depositTexts();
    switch (status) {
    case DepositRequestStatus::pendingVerification:
        return texts.deposit_pending();
    case DepositRequestStatus::approved:
        return texts.deposit_approved();
    case DepositRequestStatus::rejected:
        break;
    }
    return texts.deposit_rejected();
}
