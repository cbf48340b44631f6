/*
 * Takes a contact to its open conversation in one coroutine. A contact with a slug goes on without
 * waiting for a chat start; for the others the slug and the external flag both come from the
 * contact that the start returns.
 */
#include "features/contact_book/presentation/widgets/contact_chat_opener.h"

#include "features/chat/presentation/chat_shell_providers.h"
#include "features/contact_book/domain/entities/contact.h"
#include "features/contact_book/presentation/contact_book_providers.h"
#include "framework/navigation/navigator.h"

QCoro::Task<bool> openOrStartContactChat(ProviderContainer& container, QPointer<QWidget> caller,
                                         Contact person, std::function<void()> beforeOpen) {
    QString slug = person.conversationSlug.value_or(QString());
    bool external = person.isExternal;
    if (slug.isEmpty()) {
        QCoro::Task<std::optional<Contact>> starting = startChatForContact(container, person.id);
        const std::optional<Contact> started = co_await starting;
        // The caller can be destroyed while the start is awaited, so it is checked again before
        // use.
        if (caller.isNull() || !started) {
            co_return false;
        }
        slug = started->conversationSlug.value_or(QString());
        external = started->isExternal;
    }
    if (slug.isEmpty() || caller.isNull()) {
        co_return false;
    }
    // The navigator outlives the sheet that is closed before the chat opens.
    QPointer<Navigator> navigator = Navigator::of(caller);
    QWidget* context = navigator ? static_cast<QWidget*>(navigator) : caller.data();
    // Runs only once a slug is known, so a failed start leaves the caller's sheet open.
    if (beforeOpen) {
        beforeOpen();
    }
    QCoro::Task<void> opening =
        openConversationBySlug(container, context, slug, std::nullopt, std::nullopt, external);
    co_await opening;
    co_return true;
}
