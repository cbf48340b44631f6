/*
 * Maps a push's slug and event to a conversation to open; a missing or empty slug, or an event
 * outside the list, gives the empty decision.
 */
#include "features/notification/domain/push_navigation_decision.h"

#include <QStringList>

PushNavigationDecision decidePushNavigation(const std::optional<QString>& slug,
                                            const std::optional<QString>& event,
                                            std::optional<bool> isExternal,
                                            const std::optional<QString>& messageId) {
    static const QStringList conversationEvents = {
        QStringLiteral("private_message_received"), QStringLiteral("user_mentioned"),
        QStringLiteral("message_replied"),          QStringLiteral("message_commented"),
        QStringLiteral("message_buzzed"),
    };
    // The listed names are lower-case, so "User_Mentioned" matches too; `!event` has to precede
    // the dereference.
    if (!slug || slug->isEmpty() || !event || !conversationEvents.contains(event->toLower())) {
        return {};
    }
    PushNavigationDecision decision;
    decision.slug = slug;
    // An empty message id stays absent, so the conversation opens without one.
    if (messageId && !messageId->isEmpty()) {
        decision.messageId = messageId;
    }
    decision.isExternal = isExternal;
    return decision;
}
