#pragma once

#include "features/ai_api/domain/entities/bot_behavior.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>

// The tone, working-style and gender choices of AI behaviours and the assistant, kept for
// the session. A failure or a reply without data gives no categories rather than an error.
class BotBehaviorOptionsNotifier : public AsyncNotifier<BotBehaviorOptionsResponse> {
public:
    static constexpr char logName[] = "botBehaviorOptionsProvider";

protected:
    QCoro::Task<BotBehaviorOptionsResponse> build(Ref& ref) override;
};
