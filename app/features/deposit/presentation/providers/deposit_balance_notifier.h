#pragma once

#include "framework/state/async_notifier.h"

#include <QtGlobal>

#include <QCoroTask>

// The company's balance in whole kyats. A failure is the provider's error, an ApiMessageException
// with the repository's message.
class DepositBalanceNotifier : public AsyncNotifier<qint64> {
protected:
    QCoro::Task<qint64> build(Ref& ref) override;
};
