#pragma once

#include "features/member/domain/entities/company_bot.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>

// The loads below fail with an ApiMessageException carrying the repository's text.
class CompanyBotsNotifier : public AsyncNotifier<QList<CompanyBot>> {
protected:
    QCoro::Task<QList<CompanyBot>> build(Ref& ref) override;
};
