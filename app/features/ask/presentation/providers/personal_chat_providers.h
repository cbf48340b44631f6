#pragma once

#include "features/ask/data/models/chat_conversation_model.h"
#include "features/ask/presentation/providers/chat_list_notifier.h"
#include "features/ask/presentation/providers/personal_chat_init_notifier.h"
#include "features/company/domain/company.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace ask {

class ChatRemoteDataSource;

// Kept for the session, one per company id.
extern const NotifierProviderFamily<ChatListNotifier, QString> askChatListProvider;

// The current company, as the assistant reads it.
extern const Provider<std::optional<Company>> companyProvider;

// The clean-up period in force for the company assistant chat.
enum class CleanupOption { none, week, month, now };
// 7 days: week; 30: month; anything else none.
CleanupOption cleanupOptionForRetention(std::optional<int> retentionDays);

// Kept for the session.
extern const NotifierProvider<ValueNotifier<bool>> personalChatCreatedProvider;
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> personalChatSlugProvider;
extern const NotifierProvider<ValueNotifier<CleanupOption>> cleanupOptionProvider;
// The slug of the assistant conversation shown.
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> selectedChatProvider;

// Auto-dispose.
extern const AsyncNotifierProvider<PersonalChatInitNotifier> personalChatInitProvider;

} // namespace ask
