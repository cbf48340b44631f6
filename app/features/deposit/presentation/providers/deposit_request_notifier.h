#pragma once

#include "features/deposit/domain/entities/deposit_request.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QString>

// The request the top-up flow waits on. While it is pending, or its fetch failed, it fetches
// itself again 10 s later; it stops once settled or when nobody watches it.
class DepositRequestNotifier : public AsyncNotifier<DepositRequest> {
public:
    static constexpr char logName[] = "DepositProviders";
    static constexpr int pollMs = 10000;

    explicit DepositRequestNotifier(QString id) : id_(std::move(id)) {}

protected:
    QCoro::Task<DepositRequest> build(Ref& ref) override;

private:
    QString id_;
};
