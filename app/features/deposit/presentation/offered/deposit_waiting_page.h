#pragma once

#include "features/deposit/presentation/offered/payment_flow_title.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class DepositFlowTopBar;
class ProviderContainer;

// The words of a waiting page in the language of the context.
struct PaymentWaitingTexts {
    QString topBar;
    QString title;
    QString text;
};
using PaymentWaitingWords = std::function<PaymentWaitingTexts(const QWidget* context)>;

// "Waiting for your Deposit...": keeps the filed request's 10 s poll running while shown and
// gives way to the result page on the first settlement. Another flow (the token wallet's)
// shows its own words and moves on by itself.
class DepositWaitingPage : public QWidget {
    Q_OBJECT
public:
    DepositWaitingPage(ProviderContainer& container, QString requestId, QWidget* parent = nullptr);
    // Only the look: the illustration under the words.
    explicit DepositWaitingPage(PaymentWaitingWords words, QWidget* parent = nullptr);
    DepositWaitingPage(PaymentWaitingWords words, PaymentFlowSpacing spacing,
                       QWidget* parent = nullptr);

    // Empty on a page that waits on no request.
    const QString& requestId() const { return requestId_; }
    DepositFlowTopBar* topBar() const { return topBar_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void fitTexts();

    PaymentWaitingWords words_;
    PaymentFlowSpacing spacing_;
    QString requestId_;
    DepositFlowTopBar* topBar_;
    QWidget* backdrop_;
    bool leaving_ = false;
    QWidget* body_ = nullptr;
    std::optional<bool> desktop_;
};
