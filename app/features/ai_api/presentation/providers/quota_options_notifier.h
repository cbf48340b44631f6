#pragma once

#include "features/ai_api/domain/entities/quota_option.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>

// The usage-limit choices; a failed load gives an empty list, never an error.
class QuotaOptionsNotifier : public AsyncNotifier<QList<QuotaOption>> {
protected:
    QCoro::Task<QList<QuotaOption>> build(Ref& ref) override;
};
