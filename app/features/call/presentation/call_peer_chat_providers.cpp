/*
 * Starts a chat with a call's peer and then navigates to the conversation. The notifier runs the
 * request and keeps its progress or error as state, while the free function handles widgets and
 * routes, which may disappear during any of its waits.
 */
#include "features/call/presentation/call_peer_chat_providers.h"

#include "core/logging/dev_log.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/contact_book/domain/repositories/contact_book_repository.h"
#include "features/contact_book/presentation/contact_book_providers.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"

#include <QPointer>
#include <QWidget>

const NotifierProvider<CallPeerChatNotifier> callPeerChatProvider({.name = "callPeerChat",
                                                                   .autoDispose = true});

QCoro::Task<std::optional<QString>> CallPeerChatNotifier::startChat(CallLogEntry entry) {
    // An entry id in the state means that a start is running; a second one answers nothing and
    // leaves the first alone.
    if (state().startingCallId) {
        co_return std::nullopt;
    }
    // Replaces the whole state, so an earlier error goes as well.
    setState(CallPeerChatState{.startingCallId = entry.id});
    const LifetimeToken alive = guard();
    const std::shared_ptr<ContactBookRepository> repository =
        ref().read(contactBookRepositoryProvider);
    QCoro::Task<Result<Contact>> starting = repository->startCompanyMemberChat(entry.peerId);
    const Result<Contact> result = co_await starting;
    if (!alive) {
        co_return std::nullopt;
    }
    // The data pointer is null on failure, which leads to the error path below.
    if (const Contact* member = result.data()) {
        setState(CallPeerChatState{});
        co_return member->conversationSlug;
    }
    const QString message = result.error().value_or(QString());
    devLog(QStringLiteral("Start chat failed: ") + message, QStringLiteral("CallPeerChat"));
    // Clearing the running id along with setting the error allows another try.
    setState(CallPeerChatState{.error = message});
    co_return std::nullopt;
}

void CallPeerChatNotifier::clearError() {
    setState(CallPeerChatState{});
}

// The container is held by reference across the waits, so it must outlive the task.
QCoro::Task<void> openPeerChat(QWidget* context, ProviderContainer& container, CallLogEntry entry,
                               bool closeSheet) {
    // Becomes null if the widget is destroyed during the request.
    QPointer<QWidget> view(context);
    QCoro::Task<std::optional<QString>> starting =
        container.read(callPeerChatProvider).startChat(std::move(entry));
    const std::optional<QString> slug = co_await starting;
    if (!slug || view.isNull()) {
        co_return;
    }
    QWidget* opener = view.data();
    if (closeSheet) {
        Route* sheet = Route::of(view);
        // Looked up while the sheet is still there; a view outside any route falls back to the
        // navigator around it.
        QPointer<Navigator> navigator = sheet ? sheet->navigator() : Navigator::of(view);
        if (sheet && navigator) {
            // The result task is taken before the route is removed, then awaited so that the
            // conversation opens after the sheet has closed.
            QCoro::Task<QVariant> closed = sheet->result();
            navigator->removeRoute(sheet);
            co_await closed;
        }
        if (navigator.isNull()) {
            co_return;
        }
        // The view may go with its sheet, so the navigator serves as the opener.
        opener = navigator.data();
    }
    QCoro::Task<void> opening = openConversationBySlug(container, opener, *slug);
    co_await opening;
}
