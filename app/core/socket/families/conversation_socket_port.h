#pragma once

#include "core/socket/check/conversation_list_key.h"
#include "framework/state/provider.h"

#include <QString>

#include <memory>

struct ConversationFrame;

// What the socket families do to the conversation features: the conversation lists, the
// open chat's message list, the background catch-up queue, the archived list, buzzes, the
// conversation rosters and the conversation cache. The conversation features implement it;
// until they exist the families get the stand-in, which changes nothing.
class ConversationSocketPort {
public:
    virtual ~ConversationSocketPort() = default;

    // --- the lists (conversationListProvider(key); reading a list creates it) ---
    // Inserts by updatedAt (newest first) unless a conversation with that id is listed.
    virtual void addConversationFromSocket(const ConversationListKey& key,
                                           const ConversationFrame& conversation) = 0;
    // Replaces the listed row with that id and moves it to its place; an archived
    // conversation is removed; an id that is not listed is ignored.
    virtual void updateConversationFromSocket(const ConversationListKey& key,
                                              const ConversationFrame& conversation,
                                              bool keepListedUnreadCount) = 0;
    // Removes every row with that slug and its cached row.
    virtual void removeConversationBySlug(const ConversationListKey& key, const QString& slug) = 0;

    // Queues the conversation's background message catch-up (the queue decides).
    virtual void enqueueCatchUp(const ConversationFrame& conversation) = 0;
    // Whether the message list of that slug exists and already knows the message; a list
    // is never created for this.
    virtual bool messageListKnowsMessage(const QString& slug, const QString& messageId) = 0;

    // --- the archived list ---
    // The page it has loaded last (0 before the first).
    virtual int archivedCurrentPage() = 0;
    virtual void reloadArchivedFirstPage() = 0;
    virtual void removeArchivedLocal(const QString& conversationId) = 0;

    // Highlights the message, marks the conversation as buzzing, plays the sound.
    virtual void onBuzzReceived(const QString& messageId, const QString& slug, bool withSound) = 0;
    // Makes the member lists of that conversation refetch.
    virtual void invalidateConversationRoster(const QString& slug) = 0;

    // --- the conversation cache ---
    // A membership row under "collection:<collectionId>"; the flat lists' rows dropped.
    virtual void markCachedConversationInCollection(const QString& collectionId,
                                                    const QString& companyId,
                                                    const QString& conversationId) = 0;
    // `listKey` is a list type's name or "collection:<collectionId>".
    virtual void deleteCachedConversationById(const QString& companyId,
                                              const QString& conversationId,
                                              const QString& listKey) = 0;
};

extern const Provider<std::shared_ptr<ConversationSocketPort>> conversationSocketPortProvider;
