#pragma once

#include "features/member/domain/entities/chat_role.h"
#include "features/member/presentation/providers/chat_role_list_notifier.h"
#include "features/member/presentation/providers/role_picker_selection_notifier.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"

#include <QList>
#include <QString>

#include <optional>

// Auto-disposed: fetched again by every dialog opened after the last one closed.
extern const AsyncNotifierProvider<ChatRoleListNotifier> chatRoleListProvider;

// Auto-disposed: dropped when the dialog closes.
extern const NotifierProviderFamily<RolePickerSelectionNotifier, std::optional<QString>>
    rolePickerSelectionProvider;
