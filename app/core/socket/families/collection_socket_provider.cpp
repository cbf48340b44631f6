/*
 * Turns the collection events of the user's channel into calls on the collection and conversation
 * ports and into posts on signal providers. Change events edit the list or its caches in place and
 * fall back to a full list reload when the payload lacks what they need. Check replies take
 * another path: copies of the client's own whispers are dropped, and real replies are posted to
 * result providers. Both ports are looked up in the container at each use and not stored. The
 * provider at the end creates one handlers object per start, and the reconnect callback shares its
 * ownership.
 */
#include "core/socket/families/collection_socket_provider.h"

#include "core/socket/check/socket_check_providers.h"
#include "core/socket/families/check_reply_reader.h"
#include "core/socket/families/collection_frame.h"
#include "core/socket/families/collection_socket_port.h"
#include "core/socket/families/conversation_socket_port.h"
#include "core/socket/families/family_payload.h"
#include "core/socket/families/socket_family_signals.h"
#include "framework/state/provider_container.h"

#include <array>

CollectionSocketHandlers::CollectionSocketHandlers(ProviderContainer& container)
    : container_(container), log_(FamilyLog::tagged(QStringLiteral("CollectionSocket"))) {
}

ReverbHandlerMap CollectionSocketHandlers::handlerMap() {
    // Needs an object already owned by a shared_ptr; on a plain local object this call throws
    // std::bad_weak_ptr.
    const auto self = shared_from_this();
    using H = CollectionSocketHandlers;
    return {
        {QStringLiteral("NewCollection"), familyHandler(self, &H::onNewCollection)},
        {QStringLiteral("CollectionModified"), familyHandler(self, &H::onCollectionModified)},
        {QStringLiteral("CollectionDeleted"), familyHandler(self, &H::onCollectionDeleted)},
        {QStringLiteral("CollectionConversationAdded"),
         familyHandler(self, &H::onCollectionConversationAdded)},
        {QStringLiteral("CollectionConversationRemoved"),
         familyHandler(self, &H::onCollectionConversationRemoved)},
        {QStringLiteral("client-collection-check"),
         familyHandler(self, &H::onCollectionCheckResult)},
        {QStringLiteral("client-collection-conversations-check"),
         familyHandler(self, &H::onCollectionConversationsCheckResult)},
    };
}

QString CollectionSocketHandlers::currentCompanyId() const {
    // An empty text stands for no current company; callers have to test for it.
    return container_.read(socketCheckCompanyIdProvider);
}

CollectionSocketPort& CollectionSocketHandlers::collections() const {
    return *container_.read(collectionSocketPortProvider);
}

ConversationSocketPort& CollectionSocketHandlers::conversations() const {
    return *container_.read(conversationSocketPortProvider);
}

void CollectionSocketHandlers::refreshDetailIfSelected(const QString& collectionId) {
    // The selection is optional, and an empty one equals no id, so nothing is reloaded while no
    // collection is open.
    if (collections().selectedCollectionId() == collectionId) {
        collections().refreshCollectionDetail(collectionId);
    }
}

// Three failures end in the same full reload: no object in the payload, a field of the wrong type,
// and an empty id. Only a frame that passes all three tests edits the list.
void CollectionSocketHandlers::applyCollection(const QJsonValue& payload, const QString& event,
                                               bool isNew) {
    log_(event + QStringLiteral(" received"));
    const std::optional<QJsonObject> object = unwrapDataObject(payload);
    if (!object) {
        collections().refreshCollectionList();
        return;
    }
    CollectionFrame collection;
    // The try covers the parsing alone; an exception from the port calls further down leaves this
    // method.
    try {
        collection = CollectionFrame::fromJson(*object);
    } catch (const std::exception& error) {
        log_(QStringLiteral("%1 parse failed: %2 — refreshing")
                 .arg(event, QString::fromUtf8(error.what())));
        collections().refreshCollectionList();
        return;
    }
    // The parser accepts an absent or null id as empty text, so the test has to be made here,
    // before a list edit that looks collections up by id.
    if (collection.id.isEmpty()) {
        log_(event + QStringLiteral(" missing id — refreshing"));
        collections().refreshCollectionList();
        return;
    }
    if (isNew) {
        collections().addCollectionFromSocket(collection);
    } else {
        collections().updateCollectionFromSocket(collection);
        // Only a modification reloads the open detail, and only when it shows this very
        // collection.
        refreshDetailIfSelected(collection.id);
    }
}

void CollectionSocketHandlers::onNewCollection(const QJsonValue& payload) {
    applyCollection(payload, QStringLiteral("NewCollection"), true);
}

void CollectionSocketHandlers::onCollectionModified(const QJsonValue& payload) {
    applyCollection(payload, QStringLiteral("CollectionModified"), false);
}

void CollectionSocketHandlers::onCollectionDeleted(const QJsonValue& payload) {
    log_(QStringLiteral("CollectionDeleted received"));
    // A payload without an object is treated as an empty one, so it reaches the reload below by
    // the same path as a payload without ids.
    const QJsonObject object = unwrapDataObject(payload).value_or(QJsonObject());
    QString id = jsonValueText(object.value(QLatin1String("collection_id")));
    if (id.isEmpty()) {
        // The key "collection_id" wins; with {"collection_id": null, "id": "7"} the collection "7"
        // is removed.
        id = jsonValueText(object.value(QLatin1String("id")));
    }
    if (id.isEmpty()) {
        collections().refreshCollectionList();
        return;
    }
    collections().removeCollectionLocal(id);
    // Comparing ids keeps another open collection selected when this one is deleted.
    if (collections().selectedCollectionId() == id) {
        collections().clearSelectedCollection();
    }
}

// Moves a conversation out of the cached chat, client and report lists and into the collection.
// The collection id is required; without it the list is reloaded and nothing else happens. The
// conversation id is optional: without it the cache and eviction steps are skipped, while the list
// sync, the silent refresh and the detail reload still run.
void CollectionSocketHandlers::onCollectionConversationAdded(const QJsonValue& payload) {
    log_(QStringLiteral("CollectionConversationAdded received"));
    const QJsonObject object = unwrapDataObject(payload).value_or(QJsonObject());
    const QString collectionId = jsonValueText(object.value(QLatin1String("collection_id")));
    if (collectionId.isEmpty()) {
        collections().refreshCollectionList();
        return;
    }
    collections().syncCollectionListFromSocket();
    const QString conversationId = jsonValueText(object.value(QLatin1String("conversation_id")));
    if (!conversationId.isEmpty()) {
        const QString companyId = currentCompanyId();
        conversations().markCachedConversationInCollection(collectionId, companyId, conversationId);
        for (ConversationListType type : {ConversationListType::chat, ConversationListType::client,
                                          ConversationListType::report}) {
            // Client rows are deleted under an empty company id, so this works without a current
            // company, while chat and report need one. With company "7" the deletions are ("7",
            // chat), ("", client) and ("7", report).
            const bool client = type == ConversationListType::client;
            if (!client && companyId.isEmpty()) {
                continue;
            }
            conversations().deleteCachedConversationById(
                client ? QString() : companyId, conversationId, conversationListTypeName(type));
        }
        auto& eviction = container_.read(conversationFlatListEvictionSignalProvider);
        // The number starts at 1 and grows by one from the last eviction, so evicting the same
        // conversation twice gives two different values, 1 and then 2.
        const std::uint64_t gen = eviction.state() ? eviction.state()->gen + 1 : 1;
        eviction.set(ConversationFlatListEviction{conversationId, gen});
    }
    container_.read(conversationListSilentRefreshSignalProvider).increment();
    refreshDetailIfSelected(collectionId);
}

void CollectionSocketHandlers::onCollectionConversationRemoved(const QJsonValue& payload) {
    log_(QStringLiteral("CollectionConversationRemoved received"));
    const QJsonObject object = unwrapDataObject(payload).value_or(QJsonObject());
    const QString collectionId = jsonValueText(object.value(QLatin1String("collection_id")));
    if (collectionId.isEmpty()) {
        collections().refreshCollectionList();
        return;
    }
    collections().syncCollectionListFromSocket();
    const QString conversationId = jsonValueText(object.value(QLatin1String("conversation_id")));
    if (!conversationId.isEmpty()) {
        // The rows of a collection are cached under a type name of their own, such as
        // "collection:12" for collection "12"; the chat, client and report caches are left alone.
        conversations().deleteCachedConversationById(currentCompanyId(), conversationId,
                                                     QStringLiteral("collection:") + collectionId);
        // The open detail loses this one row in place and is not reloaded, unlike after an
        // addition.
        if (collections().selectedCollectionId() == collectionId) {
            collections().removeConversationFromDetail(collectionId, conversationId);
        }
    }
    // Nothing is put back into the other lists locally; that is left to the refresh, which also
    // runs when the conversation id is missing.
    container_.read(conversationListSilentRefreshSignalProvider).increment();
}

void CollectionSocketHandlers::onCollectionCheckResult(const QJsonValue& payload) {
    const std::optional<QJsonObject> reply = unwrapDataObject(payload);
    // Dropped without a log line or a reload, since a check reply changes no collection by itself.
    if (!reply) {
        return;
    }
    if (!hasCheckGateFields(*reply)) {
        log_(QStringLiteral("Ignoring client-collection-check echo (no gate fields)"));
        return;
    }
    // A reply of the wrong shape throws here; the socket service logs it.
    SocketCheckResult result = readCheckReply(*reply);
    log_(QStringLiteral("client-collection-check result: needToSync=%1 reset=%2")
             .arg(checkFlagText(result.needToSync), checkFlagText(result.reset)));
    // The result is moved away here, so the log line that reads its flags has to come first.
    container_.read(collectionSocketCheckResultProvider).post(std::move(result));
}

void CollectionSocketHandlers::onCollectionConversationsCheckResult(const QJsonValue& payload) {
    const std::optional<QJsonObject> reply = unwrapDataObject(payload);
    if (!reply) {
        return;
    }
    // Tested before the echo gate, so an echo without a collection id is logged as lacking the id.
    const QString collectionId = jsonValueText(reply->value(QLatin1String("collection_id")));
    if (collectionId.isEmpty()) {
        log_(QStringLiteral("Ignoring client-collection-conversation-check — no collection_id"));
        return;
    }
    if (!hasCheckGateFields(*reply)) {
        log_(QStringLiteral("Ignoring client-collection-conversation-check echo (no gate fields)"));
        return;
    }
    // This reader counts a `latest_updated_at` that is not a text as absent; other wrong types
    // still throw out of this handler.
    SocketCheckResult result = readConversationCheckReply(*reply);
    log_(QStringLiteral("client-collection-conversation-check result: collectionId=%1 "
                        "needToSync=%2 reset=%3")
             .arg(collectionId, checkFlagText(result.needToSync), checkFlagText(result.reset)));
    container_.read(collectionConversationsSocketCheckResultProvider)
        .set(CollectionConversationsCheckPost{collectionId, ++collectionConversationsGen_,
                                              std::move(result)});
}

void CollectionSocketHandlers::onReconnect() {
    if (collections().collectionListExists()) {
        collections().refreshCollectionList();
    }
}

const UserChannelSocketFamily collectionSocketProvider(
    userChannelFamily(FamilyLog::tagged(QStringLiteral("CollectionSocket")),
                      [](ProviderContainer& container) {
                          // The reconnect callback below captures this pointer and so keeps the
                          // handlers alive. They hold the container by reference, so the container
                          // must outlive them.
                          auto handlers = std::make_shared<CollectionSocketHandlers>(container);
                          return SocketFamilyBinding{
                              {}, handlers->handlerMap(), [handlers] { handlers->onReconnect(); }};
                      }),
    {.name = "collectionSocket"});
