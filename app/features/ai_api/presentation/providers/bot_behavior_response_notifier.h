#pragma once

#include "features/ai_api/domain/entities/bot_behavior.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>

#include <optional>

// The assistant's behaviour with its active AI behaviour and provider quotas. A failed
// fetch is logged and gives none rather than an error.
class BotBehaviorResponseNotifier : public AsyncNotifier<std::optional<BotBehaviorResponse>> {
public:
    static constexpr char logName[] = "botBehaviorResponseProvider";

protected:
    QCoro::Task<std::optional<BotBehaviorResponse>> build(Ref& ref) override;
};
