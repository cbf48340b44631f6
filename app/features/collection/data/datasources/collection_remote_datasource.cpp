/*
 * Turns each collection operation into one HTTP request and its reply into a typed Result. The
 * methods share one pattern: build the query or body, then give remoteCall a callback that sends
 * the request, a test for the accepted status codes, a failure message and a callback that reads
 * the reply. Readers report a reply of the wrong shape by throwing JsonShapeError, which is meant
 * to be thrown only inside remoteCall, where it becomes a failed Result. Callbacks capture ids,
 * queries and bodies by value, so they do not depend on the caller's variables while the request
 * is under way.
 */
#include "features/collection/data/datasources/collection_remote_datasource.h"

#include "base_repositories/api/remote_call.h"
#include "core/constants/api_constants.h"
#include "core/types/json_fields.h"
#include "features/collection/data/models/collection_model.h"
#include "features/conversation/data/models/conversation_check_response_model.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Shared by the calls below, so their log lines appear under one name.
constexpr RemoteCallLog kCollectionCall{.log = devLoggerOf<CollectionRemoteDatasource>()};

const QString kCollectionsPath = QStringLiteral("/collections");

// For the two delete requests, which may be answered with 200 and a body or with 204 and none.
// Other codes, 201 or 202 included, count as failure. Because 204 has no body, the readers used
// with this test must not look at response.data.
bool collectionStatusOkOrNoContent(int status) {
    return status == 200 || status == 204;
}

// The first step of reading a reply that has a body. Call it only from a reader passed to
// remoteCall, since it throws.
QJsonObject collectionReplyObject(const HttpResponse& response) {
    if (!response.data.isObject()) {
        throw JsonShapeError("the collection reply is not an object");
    }
    return response.data.toObject();
}

// For replies that wrap a single collection in "data". A missing key gives an undefined value,
// which is not an object, so it is refused in the same way as null or a list.
QJsonObject collectionDataObject(const HttpResponse& response) {
    const QJsonValue data = collectionReplyObject(response).value(QStringLiteral("data"));
    if (!data.isObject()) {
        throw JsonShapeError("the collection reply has no data object");
    }
    return data.toObject();
}

// Absent values are left out instead of being sent empty. With neither given, the query is just
// per_page=30; with both, it also has since and since_id. The two are independent, so a caller
// continuing from a stored cursor has to pass both halves.
QVariantMap collectionPageQuery(const std::optional<QString>& sinceId,
                                const std::optional<QString>& since) {
    QVariantMap query{{QStringLiteral("per_page"), CollectionRemoteDatasource::perPage}};
    if (since) {
        query.insert(QStringLiteral("since"), *since);
    }
    if (sinceId) {
        query.insert(QStringLiteral("since_id"), *sinceId);
    }
    return query;
}

// Create and update send the same three fields, so an update has to supply the unchanged ones too.
// The order here is title, colour, icon, which is not the order of the public methods' parameters.
QJsonObject collectionBody(const QString& title, const QString& colorCode, const QString& icon) {
    return QJsonObject{{QStringLiteral("title"), title},
                       {QStringLiteral("color_code"), colorCode},
                       {QStringLiteral("icon"), icon}};
}

// Makes the reader that create and update share; they differ only in the log text. The lambda
// keeps the pointer and not a copy of the text, so line must outlive the request, as a string
// literal does.
RemoteRead<Collection> collectionRead(const char* line) {
    return [line](const HttpResponse& response) {
        Collection collection = CollectionModel::fromJson(collectionDataObject(response));
        devLogAs<CollectionRemoteDatasource>(QLatin1String(line) + collection.id);
        return collection;
    };
}

} // namespace

// Fetches the plain list in one request, with no page size and no cursor.
QCoro::Task<Result<QList<Collection>>> CollectionRemoteDatasource::getCollections() {
    QCoro::Task<Result<QList<Collection>>> call = remoteCall<QList<Collection>>(
        kCollectionCall, QStringLiteral("getCollections"), [this] { return get(kCollectionsPath); },
        statusOk, "Failed to fetch collections",
        [](const HttpResponse& response) {
            // Here "data" has to be a list, so collectionDataObject cannot be used. An empty list
            // is a valid reply and gives an empty result.
            const QJsonValue data = collectionReplyObject(response).value(QStringLiteral("data"));
            if (!data.isArray()) {
                throw JsonShapeError("the collection list reply has no data list");
            }
            QList<Collection> collections;
            for (const QJsonValue& row : data.toArray()) {
                if (!row.isObject()) {
                    // One bad row fails the whole call. Skipping it would return a shorter list
                    // that looks complete, and a caller that reconciles the cache with it would
                    // delete the missing collection.
                    throw JsonShapeError("a collection in the list is not an object");
                }
                collections.append(CollectionModel::fromJson(row.toObject()));
            }
            devLogAs<CollectionRemoteDatasource>(QStringLiteral("Collections fetched: ") +
                                                 QString::number(collections.size()));
            return collections;
        });
    co_return co_await std::move(call);
}

// Fetches one page of changes; following further pages is up to the caller.
QCoro::Task<Result<CollectionSyncResult>>
CollectionRemoteDatasource::syncCollections(std::optional<QString> sinceId,
                                            std::optional<QString> since) {
    const QVariantMap query = collectionPageQuery(sinceId, since);
    QCoro::Task<Result<CollectionSyncResult>> call = remoteCall<CollectionSyncResult>(
        kCollectionCall, QStringLiteral("syncCollections"),
        [this, query] { return get(kCollectionsPath + QStringLiteral("/sync"), query); }, statusOk,
        "Failed to sync collections",
        [](const HttpResponse& response) {
            // The model gets the whole reply and not just "data", so it can also read what stands
            // beside the rows.
            return CollectionSyncResult(
                CollectionSyncResponseModel::fromJson(collectionReplyObject(response)));
        });
    co_return co_await std::move(call);
}

// Asks about changes after a given time. Unlike the sync call it sends no page size, and since is
// required.
QCoro::Task<Result<CollectionCheckResult>>
CollectionRemoteDatasource::checkCollections(QString since) {
    const QVariantMap query{{QStringLiteral("since"), since}};
    QCoro::Task<Result<CollectionCheckResult>> call = remoteCall<CollectionCheckResult>(
        kCollectionCall, QStringLiteral("checkCollections"),
        [this, query] { return get(kCollectionsPath + QStringLiteral("/check"), query); }, statusOk,
        "Failed to check collections",
        [](const HttpResponse& response) {
            return CollectionCheckResult(
                CollectionCheckResponseModel::fromJson(collectionReplyObject(response)));
        });
    co_return co_await std::move(call);
}

QCoro::Task<Result<CollectionWithChats>>
CollectionRemoteDatasource::getCollectionDetail(QString id) {
    // The path is built inside the request callback, so an empty id is refused within remoteCall
    // and ends as a failed Result like other errors. Built before the call, it would be outside
    // that handling. The path function is named after the update, but reading, updating and
    // deleting use the same path and differ in the HTTP method.
    QCoro::Task<Result<CollectionWithChats>> call = remoteCall<CollectionWithChats>(
        kCollectionCall, QStringLiteral("getCollectionDetail"),
        [this, id] { return get(ApiConstants::updateCollection(id)); }, statusOk,
        "Failed to fetch collection detail",
        [](const HttpResponse& response) {
            CollectionWithChats detail =
                CollectionDetailMapper::fromData(collectionDataObject(response));
            devLogAs<CollectionRemoteDatasource>(
                QStringLiteral("Collection detail fetched: %1 (%2 chats)")
                    .arg(detail.collection.id)
                    .arg(detail.conversations.size()));
            return detail;
        });
    co_return co_await std::move(call);
}

// The text parameters stand in alphabetical order and three of them are plain QString, so a mix-up
// of colour, icon and title compiles without a warning. Check the order at each call.
QCoro::Task<Result<Collection>> CollectionRemoteDatasource::createCollection(
    QString colorCode, std::optional<QString> conversationId, QString icon, QString title) {
    QJsonObject body = collectionBody(title, colorCode, icon);
    // The key is present only when a conversation is given, so a collection can be created empty
    // or with its first conversation in one request.
    if (conversationId) {
        body.insert(QStringLiteral("conversation_id"), *conversationId);
    }
    QCoro::Task<Result<Collection>> call = remoteCall<Collection>(
        kCollectionCall, QStringLiteral("createCollection"),
        [this, body] { return post(kCollectionsPath, body); }, statusOkOrCreated,
        "Failed to create collection", collectionRead("Collection created: "));
    co_return co_await std::move(call);
}

// The update is sent as a POST to the collection's own path, and its reply must carry the
// collection under "data", as for create. The returned entity is the one read from that reply, not
// an echo of the arguments.
QCoro::Task<Result<Collection>> CollectionRemoteDatasource::updateCollection(QString colorCode,
                                                                             QString icon,
                                                                             QString id,
                                                                             QString title) {
    const QJsonObject body = collectionBody(title, colorCode, icon);
    QCoro::Task<Result<Collection>> call = remoteCall<Collection>(
        kCollectionCall, QStringLiteral("updateCollection"),
        [this, id, body] { return post(ApiConstants::updateCollection(id), body); },
        statusOkOrCreated, "Failed to update collection", collectionRead("Collection updated: "));
    co_return co_await std::move(call);
}

// Success is judged by the status alone. The reader ignores the response and only logs, which is
// why it captures the id itself.
QCoro::Task<Result<void>> CollectionRemoteDatasource::deleteCollection(QString id) {
    QCoro::Task<Result<void>> call = remoteCall<void>(
        kCollectionCall, QStringLiteral("deleteCollection"),
        [this, id] { return deleteRequest(ApiConstants::updateCollection(id)); },
        collectionStatusOkOrNoContent, "Failed to delete collection",
        [id](const HttpResponse&) {
            devLogAs<CollectionRemoteDatasource>(QStringLiteral("Collection deleted: ") + id);
        });
    co_return co_await std::move(call);
}

QCoro::Task<Result<void>>
CollectionRemoteDatasource::addConversationToCollection(QString collectionId,
                                                        QString conversationId) {
    // Adding names the conversation in the body, while removing names it in the path.
    const QJsonObject body{{QStringLiteral("conversation_id"), conversationId}};
    QCoro::Task<Result<void>> call = remoteCall<void>(
        kCollectionCall, QStringLiteral("addConversationToCollection"),
        [this, collectionId, body] {
            return post(ApiConstants::collectionConversations(collectionId), body);
        },
        statusOkOrCreated, "Failed to add conversation to collection",
        [collectionId, conversationId](const HttpResponse&) {
            // The two-argument form of arg fills both places in one pass, so a percent sign and
            // digit inside an id is not taken for a placeholder.
            devLogAs<CollectionRemoteDatasource>(
                QStringLiteral("Conversation %1 added to collection %2")
                    .arg(conversationId, collectionId));
        });
    co_return co_await std::move(call);
}

QCoro::Task<Result<void>>
CollectionRemoteDatasource::removeConversationFromCollection(QString collectionId,
                                                             QString conversationId) {
    QCoro::Task<Result<void>> call = remoteCall<void>(
        kCollectionCall, QStringLiteral("removeConversationFromCollection"),
        [this, collectionId, conversationId] {
            // Both ids are part of the path, so both are subject to the refusal of empty ids.
            return deleteRequest(
                ApiConstants::collectionConversation(collectionId, conversationId));
        },
        collectionStatusOkOrNoContent, "Failed to remove conversation from collection",
        [collectionId, conversationId](const HttpResponse&) {
            devLogAs<CollectionRemoteDatasource>(
                QStringLiteral("Conversation %1 removed from collection %2")
                    .arg(conversationId, collectionId));
        });
    co_return co_await std::move(call);
}

// The same paging as syncCollections, limited to the conversations of one collection.
QCoro::Task<Result<ConversationSyncResponseModel>>
CollectionRemoteDatasource::syncCollectionConversations(QString collectionId,
                                                        std::optional<QString> sinceId,
                                                        std::optional<QString> since) {
    const QVariantMap query = collectionPageQuery(sinceId, since);
    QCoro::Task<Result<ConversationSyncResponseModel>> call =
        remoteCall<ConversationSyncResponseModel>(
            kCollectionCall, QStringLiteral("syncCollectionConversations"),
            [this, collectionId, query] {
                return get(ApiConstants::collectionConversationsSync(collectionId), query);
            },
            statusOk, "Failed to sync collection conversations",
            [](const HttpResponse& response) {
                // Returned as the model, without the conversion to an entity that the check call
                // below makes.
                return ConversationSyncResponseModel::fromJson(collectionReplyObject(response));
            });
    co_return co_await std::move(call);
}

QCoro::Task<Result<ConversationCheckResult>>
CollectionRemoteDatasource::checkCollectionConversations(QString collectionId, QString since) {
    const QVariantMap query{{QStringLiteral("since"), since}};
    QCoro::Task<Result<ConversationCheckResult>> call = remoteCall<ConversationCheckResult>(
        kCollectionCall, QStringLiteral("checkCollectionConversations"),
        [this, collectionId, query] {
            return get(ApiConstants::collectionConversationsCheck(collectionId), query);
        },
        statusOk, "Failed to check collection conversations",
        [](const HttpResponse& response) {
            // The model exists only for the parsing; the caller gets the plain entity.
            return ConversationCheckResponseModel::fromJson(collectionReplyObject(response))
                .toEntity();
        });
    co_return co_await std::move(call);
}
