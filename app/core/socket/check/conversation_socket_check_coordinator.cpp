/*
 * Runs the check for one conversation list at a time: reads the list's cached cursor, publishes
 * the list as pending, sends the check and arms the base timer. A failed send or a silent server
 * clears the pending key and increments the silent refresh signal. The base gets a null port, so
 * both its HTTP recheck and its cursor read are replaced here by the conversation port and the
 * signal.
 */
#include "core/socket/check/conversation_socket_check_coordinator.h"

#include "core/socket/check/conversation_check_port.h"
#include "core/socket/check/socket_check_providers.h"
#include "features/auth/presentation/session_providers.h"
#include "framework/state/ref.h"

ConversationSocketCheckCoordinator::ConversationSocketCheckCoordinator(
    Ref& ref, std::shared_ptr<ConversationCheckPort> port)
    : SocketCheckCoordinator(ref,
                             {.logName = QStringLiteral("ConvSocketCheck"),
                              .linePrefix = QStringLiteral("ConvSocketCheck: ")},
                             nullptr),
      conversationPort_(std::move(port)) {
}

QCoro::Task<void> ConversationSocketCheckCoordinator::requestCheck() {
    // A conversation check always names its list; without one there is nothing to ask.
    co_return;
}

QCoro::Task<void> ConversationSocketCheckCoordinator::requestCheck(ConversationListKey key) {
    const std::shared_ptr<SocketCheckCoordinator> self = shared_from_this();
    if (isDisposed()) {
        co_return;
    }
    if (isBusy()) {
        // Another list cannot wait for this one's reply: resync the lists over HTTP now.
        if (lastKey_ != key) {
            // Example: while company A's chat check is out, a request for A's client list triggers
            // the resync, whereas a second request for A's chat list is simply dropped.
            bumpHttpFallback();
        }
        co_return;
    }
    inFlight_ = true;
    lastKey_ = key;
    try {
        const QString userId = signedInUserId();
        // Unlike the base flow, a missing user still triggers the HTTP resync.
        if (userId.isEmpty()) {
            inFlight_ = false;
            bumpHttpFallback();
            co_return;
        }
        const std::shared_ptr<ConversationCheckPort> port = conversationPort_;
        QCoro::Task<std::optional<QString>> reading =
            port->getCachedConversationCursor(key.companyId, conversationListTypeName(key.type));
        const std::optional<QString> since = co_await reading;
        if (isDisposed() || !since || since->isEmpty()) {
            inFlight_ = false;
            co_return;
        }
        // Published before the send, so the key is in place by the time a reply can arrive.
        ref().read(pendingConversationCheckKeyProvider).set(key);
        const SessionState session = ref().read(sessionProvider).state();
        // The client list is always external; chat and report lists are only when the session has
        // external conversations and no company.
        const bool external = key.type == ConversationListType::client ||
                              (session.hasExternalConversation && !session.hasCompany);
        QCoro::Task<Result<bool>> sending = port->sendConversationCheck(
            conversationListTypeFilter(key.type), key.companyId, external, *since, userId);
        const Result<bool> sent = co_await sending;
        inFlight_ = false;
        if (isDisposed()) {
            co_return;
        }
        if (const Failure* failure = sent.failure()) {
            clearPendingKey();
            log(QStringLiteral("whisper not sent — HTTP fallback (") + failure->message +
                QStringLiteral(")"));
            bumpHttpFallback();
            co_return;
        }
        armFallback();
    } catch (...) {
        inFlight_ = false;
        throw;
    }
}

void ConversationSocketCheckCoordinator::onNoReply() {
    log(QStringLiteral("no socket reply in 5s — HTTP fallback"));
    // The base version knows nothing of the pending key, so it is cleared here before the resync
    // starts.
    clearPendingKey();
    bumpHttpFallback();
}

void ConversationSocketCheckCoordinator::runHttpFallback() {
    ref().read(conversationListSilentRefreshSignalProvider).increment();
}

void ConversationSocketCheckCoordinator::clearPendingKey() {
    ref().read(pendingConversationCheckKeyProvider).set(std::nullopt);
}
