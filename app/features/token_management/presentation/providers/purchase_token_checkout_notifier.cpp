/*
 * Keeps the choices of a top-up and derives the amount from them. Each edit copies the current
 * state, changes the copy and hands it to setState; the amount itself isn't stored but worked out
 * again on each call. Typing and picking a preset each empty the other's field, so after either
 * edit at most one source of the amount is left.
 */
#include "features/token_management/presentation/providers/purchase_token_checkout_notifier.h"

#include "framework/async/time_source.h"
#include "framework/state/ref.h"

std::optional<qint64> PurchaseTokenCheckoutState::customAmount() const {
    QString digits;
    for (const QChar c : customAmountText) {
        if (c >= u'0' && c <= u'9') {
            digits.append(c);
        }
    }
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    // Digits beyond the qint64 range make ok false and "000" parses to 0; both count as no amount.
    if (!ok || value <= 0) {
        return std::nullopt;
    }
    return value;
}

std::optional<qint64> PurchaseTokenCheckoutState::amount() const {
    if (const std::optional<qint64> custom = customAmount()) {
        return custom;
    }
    return selectedPreset;
}

PurchaseTokenCheckoutState PurchaseTokenCheckoutNotifier::build(Ref& ref) {
    PurchaseTokenCheckoutState initial;
    // Read once, when the state is built; the edits below carry it along unchanged.
    initial.transactionDate = ref.timeSource().now().toLocalTime();
    return initial;
}

void PurchaseTokenCheckoutNotifier::editCustomAmount(const QString& text) {
    PurchaseTokenCheckoutState next = state();
    next.customAmountText = text;
    next.selectedPreset.reset();
    setState(std::move(next));
}

void PurchaseTokenCheckoutNotifier::selectPreset(qint64 amount) {
    PurchaseTokenCheckoutState next = state();
    if (next.selectedPreset == amount) {
        next.selectedPreset.reset();
    } else {
        next.selectedPreset = amount;
    }
    next.customAmountText.clear();
    setState(std::move(next));
}

void PurchaseTokenCheckoutNotifier::selectChannel(TokenPurchaseChannel channel) {
    if (state().channel == channel) {
        return;
    }
    PurchaseTokenCheckoutState next = state();
    next.channel = channel;
    setState(std::move(next));
}
