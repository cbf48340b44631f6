/*
 * Defines the providers that connect check replies to coordinators. A posted reply changes a
 * result provider, and the matching coordinator, which listens to it, stops its fallback timer.
 * Each coordinator is built on the first read of its provider, from the port and result provider
 * of its own list, and is disposed with that provider. The pending key and the refresh signal are
 * shared state of the conversation checks.
 */
#include "core/socket/check/socket_check_providers.h"

#include "core/socket/check/collection_socket_check_coordinator.h"
#include "core/socket/check/conversation_check_port.h"
#include "core/socket/check/conversation_socket_check_coordinator.h"
#include "core/socket/check/core_memory_socket_check_coordinator.h"
#include "core/socket/check/meeting_minute_socket_check_coordinator.h"
#include "core/socket/check/member_socket_check_coordinator.h"
#include "core/socket/check/note_socket_check_coordinator.h"
#include "core/socket/check/socket_check_port.h"
#include "features/auth/presentation/session_providers.h"

// Conversations have their own result type because a reply must also name the list it answers; the
// other lists post a plain check result.
const NotifierProvider<ConversationCheckResultNotifier>
    conversationSocketCheckResultProvider({.name = "conversationSocketCheckResult"});
const NotifierProvider<SocketCheckResultNotifier>
    memberSocketCheckResultProvider({.name = "memberSocketCheckResult"});
const NotifierProvider<SocketCheckResultNotifier>
    noteSocketCheckResultProvider({.name = "noteSocketCheckResult"});
const NotifierProvider<SocketCheckResultNotifier>
    coreMemorySocketCheckResultProvider({.name = "coreMemorySocketCheckResult"});
const NotifierProvider<SocketCheckResultNotifier>
    meetingMinuteSocketCheckResultProvider({.name = "meetingMinuteSocketCheckResult"});
const NotifierProvider<SocketCheckResultNotifier>
    collectionSocketCheckResultProvider({.name = "collectionSocketCheckResult"});

// Written by the conversation coordinator: set just before a send, emptied when the send fails or
// no reply comes.
const NotifierProvider<PendingConversationCheckKeyNotifier>
    pendingConversationCheckKeyProvider({.name = "pendingConversationCheckKey"});
// Only the change of the number matters, so repeated fallbacks each notify the lists again.
const NotifierProvider<SignalCounterNotifier>
    conversationListSilentRefreshSignalProvider({.name = "conversationListSilentRefreshSignal"});

const Provider<QString> socketCheckCompanyIdProvider(
    [](Ref& ref) {
        // The session holds the current company, and a switch changes it there.
        const SessionState& session = ref.watch(sessionProvider).state();
        // No current company and a company without an id both give an empty string. Each
        // coordinator's withoutCompany rule then decides whether the check goes on.
        return session.currentCompany ? session.currentCompany->id.value_or(QString()) : QString();
    },
    {.name = "socketCheckCompanyId"});

namespace {

// Makes the coordinator, stops its fallback on every reply its list receives and disposes
// it with its provider.
template <class Coordinator, class Port, class ResultProvider>
std::shared_ptr<Coordinator> makeCoordinator(Ref& ref, const Provider<std::shared_ptr<Port>>& port,
                                             const ResultProvider& results) {
    // The port is read, not watched, so a change of the port provider does not rebuild the
    // coordinator and lose a running check.
    auto coordinator = std::make_shared<Coordinator>(ref, ref.read(port));
    // The listener holds only a weak pointer, so the subscription does not extend the
    // coordinator's life.
    std::weak_ptr<Coordinator> weak = coordinator;
    ref.listen(results, [weak](const auto& reply) {
        // An empty state carries no reply, so it must not stop the timer.
        if (!reply) {
            return;
        }
        if (const std::shared_ptr<Coordinator> live = weak.lock()) {
            live->onResultReceived();
        }
    });
    // The explicit dispose is needed because a suspended requestCheck holds its own shared
    // pointer: the object may outlive the provider, and the disposed flag is what makes it stop
    // after its wait.
    ref.onDispose([coordinator] { coordinator->dispose(); });
    return coordinator;
}

} // namespace

// Port and result provider must belong to the same list; with another list's results the timer
// would miss its own replies. The port provider is named inside the lambda, so it is used when the
// coordinator is built, not during static initialisation.
const Provider<std::shared_ptr<ConversationSocketCheckCoordinator>> conversationSocketCheckProvider(
    [](Ref& ref) {
        return makeCoordinator<ConversationSocketCheckCoordinator>(
            ref, conversationCheckPortProvider, conversationSocketCheckResultProvider);
    },
    {.name = "conversationSocketCheck"});

const Provider<std::shared_ptr<MemberSocketCheckCoordinator>> memberSocketCheckProvider(
    [](Ref& ref) {
        return makeCoordinator<MemberSocketCheckCoordinator>(ref, memberCheckPortProvider,
                                                             memberSocketCheckResultProvider);
    },
    {.name = "memberSocketCheck"});

const Provider<std::shared_ptr<NoteSocketCheckCoordinator>> noteSocketCheckProvider(
    [](Ref& ref) {
        return makeCoordinator<NoteSocketCheckCoordinator>(ref, noteCheckPortProvider,
                                                           noteSocketCheckResultProvider);
    },
    {.name = "noteSocketCheck"});

// One coordinator serves both the "feed" and "pending" lists, so a single reply stops the fallback
// for both.
const Provider<std::shared_ptr<CoreMemorySocketCheckCoordinator>> coreMemorySocketCheckProvider(
    [](Ref& ref) {
        return makeCoordinator<CoreMemorySocketCheckCoordinator>(
            ref, coreMemoryCheckPortProvider, coreMemorySocketCheckResultProvider);
    },
    {.name = "coreMemorySocketCheck"});

const Provider<std::shared_ptr<MeetingMinuteSocketCheckCoordinator>>
    meetingMinuteSocketCheckProvider(
        [](Ref& ref) {
            return makeCoordinator<MeetingMinuteSocketCheckCoordinator>(
                ref, meetingMinuteCheckPortProvider, meetingMinuteSocketCheckResultProvider);
        },
        {.name = "meetingMinuteSocketCheck"});

// Same wiring as the other plain lists: replies on the collection result provider stop this
// coordinator's timer only.
const Provider<std::shared_ptr<CollectionSocketCheckCoordinator>> collectionSocketCheckProvider(
    [](Ref& ref) {
        return makeCoordinator<CollectionSocketCheckCoordinator>(
            ref, collectionCheckPortProvider, collectionSocketCheckResultProvider);
    },
    {.name = "collectionSocketCheck"});
