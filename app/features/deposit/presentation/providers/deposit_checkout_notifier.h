#pragma once

#include "features/deposit/presentation/providers/deposit_checkout_state.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QStringList>

// The top-up draft: amount rules, the slip upload and the filing with its one retry. Results
// that arrive after the provider is disposed, or for a slip no longer chosen, are dropped.
class DepositCheckoutNotifier : public Notifier<DepositCheckoutState> {
public:
    static constexpr char logName[] = "DepositCheckoutNotifier";
    static constexpr char slipNotClaimable[] = "deposit_slip_not_claimable";
    static constexpr int retryDelayMs = 1000;

    ~DepositCheckoutNotifier() override;

    // The same preset again clears it; either way the typed amount is emptied.
    void selectPreset(qint64 amount);
    void editCustomAmount(const QString& text);
    void selectBank(const QString& id);
    // The first of `ids` when no bank is chosen yet.
    void seedFirstBankIfEmpty(const QStringList& ids);
    void setTransferDate(const QDate& date);
    // Stores the file and uploads it. A pasted slip is a file this notifier wrote: it is
    // removed when replaced, removed or when the checkout goes; a picked file never is.
    QCoro::Task<void> setSlipFile(QString path, bool pasted = false);
    void clearSlipFile();
    void setSlipError(const QString& key);
    QCoro::Task<void> submitBankTransfer();
    void clearSubmitError();

protected:
    DepositCheckoutState build(Ref& ref) override;

private:
    void forgetPastedSlip();

    QString pastedSlip_;
};
