#pragma once

#include "features/deposit/presentation/offered/deposit_panel.h"
#include "features/token_management/domain/entities/token_purchase.h"

#include <QAbstractButton>
#include <QList>

class ProviderContainer;

// "Top up with": the KBZPay and MMQR cards over purchaseTokenCheckoutProvider. The chosen one
// has a green border and check badge; choosing it again changes nothing.
class TokenPaymentMethodPicker : public DepositPanel {
    Q_OBJECT
public:
    static constexpr int cardWidth = 130;
    static constexpr int cardHeight = 72;
    static constexpr int badgeOverlap = 6;

    explicit TokenPaymentMethodPicker(ProviderContainer& container, QWidget* parent = nullptr);

    // KBZPay first, then MMQR.
    QList<QAbstractButton*> cards() const { return cards_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    ProviderContainer& container_;
    QList<QAbstractButton*> cards_;
};
