#pragma once

#include "features/ai_usage_policy/presentation/ai_usage_policy_state.h"

#include "framework/state/notifier.h"

#include <QCoroTask>

// Chooses and saves the company's AI key mode. Once the server has accepted a mode it is
// copied into the current company and the AI provider list and the assistant's behaviour
// are fetched again, also when the page has closed meanwhile.
class AiUsagePolicyNotifier : public Notifier<AiUsagePolicyState> {
public:
    static constexpr char logName[] = "AiUsagePolicyNotifier";

    void selectMode(const QString& mode);
    // Completes when the save has ended; nothing while saving or without a change.
    QCoro::Task<void> confirmUpdate();
    void clearTransientFlags();

protected:
    AiUsagePolicyState build(Ref& ref) override;
};
