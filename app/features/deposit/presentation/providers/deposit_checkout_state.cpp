/*
 * Holds the draft's copy rule and the rules that decide whether it can be filed. customAmount
 * reads the typed text, amountError and amount build on it, and canConfirm adds the bank, date and
 * upload conditions. Nothing is cached, so the answers follow the current fields.
 */
#include "features/deposit/presentation/providers/deposit_checkout_state.h"

DepositCheckoutState DepositCheckoutState::copyWith(const DepositCheckoutChange& c) const {
    DepositCheckoutState next = *this;
    // The outer optional tells whether a field is given; assigning its content can therefore also
    // clear a field.
    if (c.selectedPreset) {
        next.selectedPreset = *c.selectedPreset;
    }
    if (c.customAmountText) {
        next.customAmountText = *c.customAmountText;
    }
    if (c.bankId) {
        next.bankId = *c.bankId;
    }
    if (c.transferDate) {
        next.transferDate = *c.transferDate;
    }
    if (c.slipFile) {
        next.slipFile = *c.slipFile;
    }
    if (c.slipUploadId) {
        next.slipUploadId = *c.slipUploadId;
    }
    if (c.isUploadingSlip) {
        next.isUploadingSlip = *c.isUploadingSlip;
    }
    if (c.slipError) {
        next.slipError = *c.slipError;
    }
    if (c.isSubmitting) {
        next.isSubmitting = *c.isSubmitting;
    }
    if (c.submitError) {
        next.submitError = *c.submitError;
    }
    if (c.submitted) {
        next.submitted = *c.submitted;
    }
    return next;
}

std::optional<qint64> DepositCheckoutState::customAmount() const {
    QString digits;
    for (const QChar ch : customAmountText) {
        // Only ASCII digits count: "1,500" reads as 1500, while Myanmar digits are dropped.
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            digits.append(ch);
        }
    }
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    if (!ok || value == 0) {
        return std::nullopt;
    }
    return value;
}

std::optional<QString> DepositCheckoutState::amountError() const {
    const std::optional<qint64> custom = customAmount();
    if (!custom) {
        return std::nullopt;
    }
    // Both limits are inclusive: 1000 passes, 999 does not.
    if (*custom < minAmount) {
        return QStringLiteral("amount_min");
    }
    if (*custom > maxAmount) {
        return QStringLiteral("amount_max");
    }
    return std::nullopt;
}

std::optional<qint64> DepositCheckoutState::amount() const {
    const std::optional<qint64> custom = customAmount();
    // A typed amount wins over the preset; text that yields no amount, such as "0", falls back to
    // it.
    return custom ? custom : selectedPreset;
}

bool DepositCheckoutState::hasValidAmount() const {
    return (customAmount() || selectedPreset) && !amountError();
}

bool DepositCheckoutState::canConfirm() const {
    return hasValidAmount() && !isSubmitting && bankId && transferDate && slipUploadId &&
           !isUploadingSlip;
}
