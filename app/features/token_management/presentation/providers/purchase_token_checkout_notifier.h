#pragma once

#include "features/token_management/domain/entities/token_purchase.h"
#include "framework/state/notifier.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>

// The top-up choices: a preset or a custom amount (each clears the other), the wallet and the
// time the checkout opened.
struct PurchaseTokenCheckoutState {
    std::optional<qint64> selectedPreset;
    QString customAmountText;
    std::optional<TokenPurchaseChannel> channel;
    QDateTime transactionDate;

    // The digits of the custom text when they make a 64-bit amount above 0; letters, commas and
    // blanks are ignored and no other bound applies.
    std::optional<qint64> customAmount() const;
    std::optional<qint64> amount() const;
    bool canConfirm() const { return amount().has_value() && channel.has_value(); }
    bool operator==(const PurchaseTokenCheckoutState&) const = default;
};

class PurchaseTokenCheckoutNotifier : public Notifier<PurchaseTokenCheckoutState> {
public:
    // Typing clears the preset.
    void editCustomAmount(const QString& text);
    // The chosen preset again toggles it off; either way the custom text empties.
    void selectPreset(qint64 amount);
    // No toggle off.
    void selectChannel(TokenPurchaseChannel channel);

protected:
    PurchaseTokenCheckoutState build(Ref& ref) override;
};
