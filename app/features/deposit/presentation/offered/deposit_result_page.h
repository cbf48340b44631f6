#pragma once

#include "features/deposit/domain/entities/deposit_receipt.h"
#include "features/deposit/presentation/offered/payment_flow_title.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CommonButton;
class CommonOutlinedButton;
class DepositFlowTopBar;
class PaymentFlowTitle;
class ProviderContainer;
class QLabel;

// What a result page says, in the language of the context.
struct PaymentResultTexts {
    QString topBar;
    QString title;
    QString message;
    std::optional<QString> reason;
    QString goBack;
    // "Download Receipt" after a success, "Payment Retry" after a failure.
    QString secondary;
};

// A result page's words and actions: the deposit's, or another flow's of the same shape (the
// token wallet's).
struct PaymentResultContent {
    bool success = false;
    std::function<PaymentResultTexts(const QWidget* context)> words;
    std::function<void(QWidget* page)> onGoBack;
    std::function<void(QWidget* page)> onSecondary;
    PaymentFlowSpacing spacing;
};

// "Deposit Successful!" or "Deposit Failed!" with the amount (and the reason of a refusal),
// "Go back" to the deposit page, and "Download Receipt" or "Payment Retry".
class DepositResultPage : public QWidget {
    Q_OBJECT
public:
    DepositResultPage(ProviderContainer& container, DepositReceipt receipt,
                      QWidget* parent = nullptr);
    explicit DepositResultPage(PaymentResultContent content, QWidget* parent = nullptr);

    bool isSuccess() const { return content_.success; }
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

    PaymentResultContent content_;
    QWidget* backdrop_;
    PaymentFlowTitle* title_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* reason_ = nullptr;
    CommonButton* goBack_ = nullptr;
    CommonOutlinedButton* secondary_ = nullptr;
    QWidget* body_ = nullptr;
    std::optional<bool> desktop_;
};
