#pragma once

#include "features/deposit/domain/entities/deposit_receipt.h"

#include <QWidget>

#include <optional>

class CommonButton;
class CommonOutlinedButton;
class DepositFlowTopBar;
class PaymentFlowTitle;
class ProviderContainer;
class QLabel;

// "Deposit Successful!" or "Deposit Failed!" with the amount (and the reason of a refusal),
// "Go back" to the deposit page, and "Download Receipt" or "Payment Retry".
class DepositResultPage : public QWidget {
    Q_OBJECT
public:
    DepositResultPage(ProviderContainer& container, DepositReceipt receipt,
                      QWidget* parent = nullptr);

    const DepositReceipt& receipt() const { return receipt_; }
    PaymentFlowTitle* title() const { return title_; }
    QLabel* message() const { return message_; }
    // Null without a reason.
    QLabel* reason() const { return reason_; }
    CommonButton* goBackButton() const { return goBack_; }
    CommonOutlinedButton* secondaryButton() const { return secondary_; }

    void goBack();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void fitTexts();

    ProviderContainer& container_;
    DepositReceipt receipt_;
    QWidget* backdrop_;
    PaymentFlowTitle* title_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* reason_ = nullptr;
    CommonButton* goBack_ = nullptr;
    CommonOutlinedButton* secondary_ = nullptr;
    QWidget* body_ = nullptr;
    std::optional<bool> desktop_;
};
