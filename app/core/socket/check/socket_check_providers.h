#pragma once

#include "core/socket/check/conversation_list_key.h"
#include "core/socket/check/socket_check_result.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QString>

#include <memory>

class CollectionSocketCheckCoordinator;
class ConversationCheckPort;
class ConversationSocketCheckCoordinator;
class CoreMemorySocketCheckCoordinator;
class MeetingMinuteSocketCheckCoordinator;
class MemberSocketCheckCoordinator;
class NoteSocketCheckCoordinator;
class SocketCheckPort;

// --- check replies: posted by the socket families, applied by the lists (kept alive) ---
extern const NotifierProvider<ConversationCheckResultNotifier>
    conversationSocketCheckResultProvider;
extern const NotifierProvider<SocketCheckResultNotifier> memberSocketCheckResultProvider;
extern const NotifierProvider<SocketCheckResultNotifier> noteSocketCheckResultProvider;
extern const NotifierProvider<SocketCheckResultNotifier> coreMemorySocketCheckResultProvider;
extern const NotifierProvider<SocketCheckResultNotifier> meetingMinuteSocketCheckResultProvider;
extern const NotifierProvider<SocketCheckResultNotifier> collectionSocketCheckResultProvider;

// The conversation list whose check awaits its socket reply, or nothing.
extern const NotifierProvider<PendingConversationCheckKeyNotifier>
    pendingConversationCheckKeyProvider;
// Incremented to make every loaded conversation list resync silently over HTTP.
extern const NotifierProvider<SignalCounterNotifier> conversationListSilentRefreshSignalProvider;

// The current company's id as the coordinators and families read it; empty without one.
// Follows a company switch.
extern const Provider<QString> socketCheckCompanyIdProvider;

// --- what each coordinator needs of its feature; stand-ins until the features exist ---
// The conversation repository's cursor and whisper; the conversation feature defines it.
extern const Provider<std::shared_ptr<ConversationCheckPort>> conversationCheckPortProvider;
// The member feature's roster cursor, whisper and recheck; the member feature defines it.
extern const Provider<std::shared_ptr<SocketCheckPort>> memberCheckPortProvider;
// The notes' cursor, whisper and list recheck; the notes feature defines it.
extern const Provider<std::shared_ptr<SocketCheckPort>> noteCheckPortProvider;
// The core memory lists' cursors, whisper and recheck; the conversation feature defines it.
extern const Provider<std::shared_ptr<SocketCheckPort>> coreMemoryCheckPortProvider;
// The meeting-minute cursor, whisper and list recheck; the meeting-minute feature defines it.
extern const Provider<std::shared_ptr<SocketCheckPort>> meetingMinuteCheckPortProvider;
// The collection list's cursor, whisper and recheck; the collection feature defines it.
extern const Provider<std::shared_ptr<SocketCheckPort>> collectionCheckPortProvider;

// --- the coordinators: one per container, kept alive by the main layout ---
extern const Provider<std::shared_ptr<ConversationSocketCheckCoordinator>>
    conversationSocketCheckProvider;
extern const Provider<std::shared_ptr<MemberSocketCheckCoordinator>> memberSocketCheckProvider;
extern const Provider<std::shared_ptr<NoteSocketCheckCoordinator>> noteSocketCheckProvider;
extern const Provider<std::shared_ptr<CoreMemorySocketCheckCoordinator>>
    coreMemorySocketCheckProvider;
extern const Provider<std::shared_ptr<MeetingMinuteSocketCheckCoordinator>>
    meetingMinuteSocketCheckProvider;
extern const Provider<std::shared_ptr<CollectionSocketCheckCoordinator>>
    collectionSocketCheckProvider;
