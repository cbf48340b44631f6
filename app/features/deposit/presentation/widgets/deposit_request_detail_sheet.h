#pragma once

#include "features/deposit/domain/entities/deposit_request.h"

#include <QCoroFwd>
#include <QString>
#include <QWidget>

class AsyncValueWidget;
class ProviderContainer;

// "Top-up Detail" of one request: its lines, the total, the payment slip and, when it is
// approved, "Download Receipt". A refreshed request shows the loading view again.
class DepositRequestDetailSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int slipBoxHeight = 320;
    static constexpr int slipDecodeWidth = 900;

    DepositRequestDetailSheet(ProviderContainer& container, QString requestId,
                              QWidget* parent = nullptr);

    static QCoro::Task<void> open(QWidget* context, ProviderContainer& container,
                                  QString requestId);

    const QString& requestId() const { return requestId_; }
    AsyncValueWidget* body() const { return body_; }

private:
    QWidget* buildBody(const DepositRequest& request);

    ProviderContainer& container_;
    QString requestId_;
    AsyncValueWidget* body_;
};
