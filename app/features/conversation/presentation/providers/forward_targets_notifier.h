#pragma once

#include "features/conversation/domain/entities/forward_target.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"

#include <QCoroTask>
#include <QList>

// The conversations a message can be forwarded to, in the server's order; fails with the
// server's refusal text.
class ForwardTargetsNotifier : public AsyncNotifier<QList<ForwardTarget>> {
protected:
    QCoro::Task<QList<ForwardTarget>> build(Ref& ref) override;
};

extern const AsyncNotifierProvider<ForwardTargetsNotifier> forwardTargetsProvider;
