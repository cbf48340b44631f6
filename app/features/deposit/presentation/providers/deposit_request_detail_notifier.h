#pragma once

#include "features/deposit/domain/entities/deposit_request.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QString>

// One request for the request detail sheet; a failure is an ApiMessageException.
class DepositRequestDetailNotifier : public AsyncNotifier<DepositRequest> {
public:
    explicit DepositRequestDetailNotifier(QString id) : id_(std::move(id)) {}

protected:
    QCoro::Task<DepositRequest> build(Ref& ref) override;

private:
    QString id_;
};
