#pragma once

#include "features/ai/domain/entities/ai_behavior_option.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/provider.h"

#include <QList>

#include <memory>

class AiApiService;

// One client for the container's life. Needs the DEFAULT_URL build setting.
extern const Provider<std::shared_ptr<AiApiService>> aiApiServiceProvider;

// The company's active AI behaviours for pickers, loaded while something watches them. A
// failed load fails with an ApiMessageException carrying the failure's message.
class AiBehaviorOptionsNotifier : public AsyncNotifier<QList<AiBehaviorOption>> {
protected:
    QCoro::Task<QList<AiBehaviorOption>> build(Ref& ref) override;
};

extern const AsyncNotifierProvider<AiBehaviorOptionsNotifier> aiBehaviorOptionsProvider;
