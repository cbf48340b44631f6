/*
 * Loads the member summary asynchronously, so watchers see it as an async value.
 */
#pragma once

#include "features/member/domain/entities/member_summary.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>

class MemberSummaryNotifier : public AsyncNotifier<MemberSummary> {
protected:
    QCoro::Task<MemberSummary> build(Ref& ref) override;
};
