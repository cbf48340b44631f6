#pragma once

#include "core/socket/families/socket_family.h"

#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <memory>

class CollectionSocketPort;
class ConversationSocketPort;
class ProviderContainer;

// The handlers of the collection family for one start of it.
class CollectionSocketHandlers : public std::enable_shared_from_this<CollectionSocketHandlers> {
public:
    explicit CollectionSocketHandlers(ProviderContainer& container);

    ReverbHandlerMap handlerMap();

    void onNewCollection(const QJsonValue& payload);
    void onCollectionModified(const QJsonValue& payload);
    void onCollectionDeleted(const QJsonValue& payload);
    void onCollectionConversationAdded(const QJsonValue& payload);
    void onCollectionConversationRemoved(const QJsonValue& payload);
    void onCollectionCheckResult(const QJsonValue& payload);
    void onCollectionConversationsCheckResult(const QJsonValue& payload);
    // After a socket reconnect: reloads the collection list when it exists.
    void onReconnect();

private:
    // Adds or updates the collection of the payload; a payload that cannot be used makes
    // the list reload instead.
    void applyCollection(const QJsonValue& payload, const QString& event, bool isNew);
    void refreshDetailIfSelected(const QString& collectionId);
    QString currentCompanyId() const;
    CollectionSocketPort& collections() const;
    ConversationSocketPort& conversations() const;

    ProviderContainer& container_;
    FamilyLog log_;
    std::uint64_t collectionConversationsGen_ = 0;
};

// The collection family of the signed-in user's channel; it reloads the collection list
// after a socket reconnect. Activated by the main layout; keyed by the user's id.
extern const UserChannelSocketFamily collectionSocketProvider;
