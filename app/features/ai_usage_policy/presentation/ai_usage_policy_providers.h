#pragma once

#include "features/ai_usage_policy/presentation/ai_usage_policy_notifier.h"

#include "framework/state/notifier_provider.h"

// The page's state, starting from the current company's key mode each time it opens.
extern const NotifierProvider<AiUsagePolicyNotifier> aiUsagePolicyProvider;
