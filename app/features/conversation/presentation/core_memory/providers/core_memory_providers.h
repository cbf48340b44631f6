#pragma once

#include "features/conversation/presentation/core_memory/providers/core_memory_detail_notifier.h"
#include "features/conversation/presentation/core_memory/providers/core_memory_list_notifier.h"
#include "features/conversation/presentation/core_memory/providers/create_core_memory_notifier.h"
#include "features/conversation/presentation/core_memory/providers/pending_forced_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier_provider.h"

#include <QMap>
#include <QString>

class ProviderContainer;

// The sent memories of the current company ("feed"): auto-disposed, rebuilt for another
// company, loaded as it is created and following the socket's check replies.
extern const NotifierProvider<CoreMemoryListNotifier> coreMemoryListProvider;
// The drafts and scheduled items of both types ("pending"), otherwise as the feed.
extern const NotifierProvider<CoreMemoryListNotifier> coreMemoryPendingListProvider;
// One item by id, loaded again on each opening (auto-disposed); a failure is an
// ApiMessageException with the use case's message.
extern const AsyncNotifierProviderFamily<CoreMemoryDetailNotifier, QString>
    announcementDetailProvider;
// The queue of announcements the member still has to acknowledge; kept for the session.
extern const NotifierProvider<PendingForcedNotifier> pendingForcedNotifierProvider;

// The editor of one open sheet: auto-disposed with it; a successful submission reloads the
// feed and the pending list.
extern const NotifierProvider<CreateCoreMemoryNotifier> createCoreMemoryProvider;

// The local announcement draft's tag names of the current company (an empty map removes them).
void saveCoreMemoryDraftTagNames(ProviderContainer& container, const QMap<QString, QString>& names);

// What the editor's success does: both lists that exist load again from the server.
void reloadCoreMemoryLists(ProviderContainer& container);
