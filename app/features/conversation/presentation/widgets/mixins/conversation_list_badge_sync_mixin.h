#pragma once

#include "core/socket/check/conversation_list_key.h"

#include "framework/state/provider_subscription.h"

#include <QPointer>
#include <QString>

#include <optional>

class ActiveConversationNotifier;
class ConversationBadgeOwner;
class MessageNotifier;
class ProviderContainer;
class QObject;
struct MessageState;

// Keeps the conversation's unread badge in its list, the active-conversation marker (and
// the "active_chat_slug" preference the notifications read) and the background catch-up
// queue in step with a page that shows the conversation.
class ConversationListBadgeSync {
public:
    virtual ~ConversationListBadgeSync();

    void writeActiveChatSlug();
    void clearActiveChatSlug();
    // Once the page's MessageNotifier is known: the list row's count, else `fallbackCount`.
    void seedUnreadFromListBadge(std::optional<int> fallbackCount, bool allowAnchor);
    void clearListBadgeIfCaughtUp();
    // The two badge listeners on the slug's messages; a new call replaces them.
    void registerListBadgeSync(const QString& userId);

    // The open collection's detail when the page names one, else the conversation list of
    // the slug's list type.
    virtual ConversationBadgeOwner* resolveBadgeOwner();

protected:
    explicit ConversationListBadgeSync(ProviderContainer& container);

    virtual QString badgeSyncSlug() const = 0;
    virtual ConversationListType badgeSyncListType() const = 0;
    virtual std::optional<QString> resolveBadgeSyncCompanyId() const;
    // The collection the conversation sits in (from the page or the conversation), if any:
    // its detail then owns the badge.
    virtual std::optional<QString> badgeSyncCollectionId() const { return std::nullopt; }
    // The page; its lifetime bounds the deferred steps.
    virtual QObject* badgeSyncContext() const = 0;

    ProviderContainer& badgeSyncContainer() const { return container_; }

private:
    std::optional<int> flatListBadge() const;
    void pushUnreadToList(int count);
    const MessageState& syncedState() const;

    ProviderContainer& container_;
    ActiveConversationNotifier* activeSlugOwner_ = nullptr;
    ProviderSubscription caughtUpListener_;
    ProviderSubscription unseenListener_;
};
