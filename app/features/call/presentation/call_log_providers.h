#pragma once

#include "features/call/domain/entities/call_detail.h"
#include "features/call/domain/entities/call_log_page.h"
#include "features/call/domain/entities/call_presence.h"
#include "features/call/presentation/call_log_list_state.h"
#include "features/call/presentation/providers/call_detail_notifier.h"
#include "features/call/presentation/providers/call_log_peer_status_notifier.h"
#include "features/call/presentation/providers/call_logs_notifier.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

#include <QMap>
#include <QString>

#include <cstdint>
#include <memory>

class CallLogRepository;

// The history client on the shared API client; kept for the container's life.
extern const Provider<std::shared_ptr<CallLogRepository>> callLogRepositoryProvider;

// The history's search text and whether its search field is open.
extern const NotifierProvider<ValueNotifier<QString>> callLogSearchQueryProvider;
extern const NotifierProvider<ValueNotifier<bool>> callLogSearchExpandedProvider;

extern const AsyncNotifierProvider<CallLogsNotifier> callLogsProvider;
extern const AsyncNotifierProviderFamily<PeerCallLogsNotifier, QString> peerCallLogsProvider;

extern const AsyncNotifierProviderFamily<CallDetailNotifier, QString> callDetailProvider;

// The distinct peer ids of the loaded history, sorted and joined with ",": a text, so the
// presence lookup runs again only when the set of peers changes.
extern const Provider<QString> callLogPeerIdsProvider;

extern const AsyncNotifierProvider<CallLogPeerStatusNotifier> callLogPeerStatusProvider;
