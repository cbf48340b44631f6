#pragma once

#include "features/call/domain/entities/call_transfer.h"

#include <QWidget>

class DialPad;
class ProviderContainer;
class QLabel;
class TransferRoute;
class TransferStatusLine;
class TransferSuccessBanner;

// What a transfer that took the call away leaves behind: the mode and the route, the call's
// duration, the success banner, and the ordinary dial pad inline below, in one scrolling
// column.
class FinishedTransferView : public QWidget {
    Q_OBJECT
public:
    FinishedTransferView(ProviderContainer& container, const FinishedTransfer& finished,
                         QWidget* parent = nullptr);

    const FinishedTransfer& finished() const { return finished_; }
    QLabel* modeLabel() const { return mode_; }
    TransferRoute* route() const { return route_; }
    TransferStatusLine* statusLine() const { return status_; }
    TransferSuccessBanner* banner() const { return banner_; }
    DialPad* dialPad() const { return pad_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    FinishedTransfer finished_;
    QLabel* mode_;
    TransferRoute* route_;
    TransferStatusLine* status_;
    TransferSuccessBanner* banner_;
    DialPad* pad_;
};
