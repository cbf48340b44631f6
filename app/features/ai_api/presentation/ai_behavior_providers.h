/*
 * Declares the providers through which the AI behaviour screens share state, each defined once
 * elsewhere and read through a ProviderContainer. The page and the manager view do not call each
 * other about tab, search or list changes: one writes to a provider, and whoever listens to it
 * reacts. The two families hold separate state per argument, a status for the lists and a string
 * for the details.
 */
#pragma once

#include "core/types/result.h"
#include "features/ai_api/domain/entities/ai_avatar.h"
#include "features/ai_api/domain/entities/ai_behavior.h"
#include "features/ai_api/domain/entities/quota_option.h"
#include "features/ai_api/presentation/providers/ai_avatars_notifier.h"
#include "features/ai_api/presentation/providers/ai_behavior_assign_users_notifier.h"
#include "features/ai_api/presentation/providers/ai_behavior_delete_notifier.h"
#include "features/ai_api/presentation/providers/ai_behavior_detail_notifier.h"
#include "features/ai_api/presentation/providers/ai_behavior_show_active_notifier.h"
#include "features/ai_api/presentation/providers/ai_behaviors_notifier.h"
#include "features/ai_api/presentation/providers/quota_options_notifier.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ProviderContainer;

// Auto-disposed; the two statuses are independent lists.
extern const AsyncNotifierProviderFamily<AiBehaviorsNotifier, AiBehaviorStatus> aiBehaviorsProvider;

// True selects the active list, false the inactive one; the manager's tabs write it and the view
// follows it.
extern const NotifierProvider<AiBehaviorShowActiveNotifier> aiBehaviorShowActiveProvider;
// Flipped by the mobile page's search toggle; the non-embedded manager view shows or hides its
// search row from it.
extern const NotifierProvider<ValueNotifier<bool>> aiBehaviorSearchExpandedProvider;

extern const AsyncNotifierProvider<QuotaOptionsNotifier> quotaOptionsProvider;
// The loaded quota options; empty while none are loaded (nothing is fetched).
QList<QuotaOption> loadedQuotaOptions(ProviderContainer& container);

extern const AsyncNotifierProviderFamily<AiBehaviorDetailNotifier, QString>
    aiBehaviorDetailProvider;

extern const NotifierProvider<AiBehaviorDeleteNotifier> aiBehaviorDeleteProvider;

extern const NotifierProvider<AiBehaviorAssignUsersNotifier> aiBehaviorAssignUsersProvider;

extern const AsyncNotifierProvider<AiAvatarsNotifier> aiAvatarsProvider;
