#pragma once

#include "features/token_management/domain/entities/token_purchase.h"

#include <QPointer>
#include <QWidget>

class AsyncValueWidget;
class ProviderContainer;
class QPushButton;
class TokenFlowTopBar;
class TokenQrCard;

// "Scan to Purchase with …": the payment code of one purchase with its 60 s countdown, which
// starts when the page first shows and keeps running under the waiting and result pages. "I
// have paid" only while seconds remain; once expired the code's refresh button renews it.
class PurchaseTokenQrPage : public QWidget {
    Q_OBJECT
public:
    PurchaseTokenQrPage(ProviderContainer& container, qint64 amount, TokenPurchaseChannel channel,
                        QWidget* parent = nullptr);

    TokenPurchaseKey key() const { return key_; }
    TokenFlowTopBar* topBar() const { return topBar_; }
    AsyncValueWidget* qrPanel() const { return panel_; }
    // Null until the payload is shown.
    TokenQrCard* card() const;
    QPushButton* paidButton() const { return paid_; }

    void confirmPaid();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void follow();
    void fitTexts();

    ProviderContainer& container_;
    TokenPurchaseKey key_;
    TokenFlowTopBar* topBar_;
    QWidget* backdrop_;
    QWidget* body_ = nullptr;
    AsyncValueWidget* panel_ = nullptr;
    QPointer<TokenQrCard> card_;
    QPushButton* paid_ = nullptr;
    std::optional<bool> desktop_;
};
