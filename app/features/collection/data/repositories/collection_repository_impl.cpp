/*
 * Passes each repository call on to the remote source, the local source or the socket, and adds
 * three things of its own. The coroutines hold what they use themselves, so a call in progress
 * does not depend on the repository staying alive. Identical conversation checks that overlap are
 * merged: the first caller starts runCheck, and it and later callers wait on one shared flight
 * until the result arrives. Cache writes are stamped with the current time here. The two whispers
 * are plain synchronous calls that turn a missing user id or an unusable socket into a Failure.
 */
#include "features/collection/data/repositories/collection_repository_impl.h"

#include "core/logging/dev_log.h"
#include "core/socket/reverb_service.h"
#include "core/socket/socket_channels.h"
#include "features/collection/data/datasources/collection_local_data_source.h"
#include "features/collection/data/datasources/collection_remote_datasource.h"
#include "framework/async/shared_flight.h"

#include <QJsonObject>

#include <utility>

// The hash of running checks is created on the heap so that runCheck can share its ownership.
// pendingChecks_ is bound to the object behind pendingChecksPtr_, which works because members are
// initialised in the order the class declares them, with the pointer first.
CollectionRepositoryImpl::CollectionRepositoryImpl(
    std::shared_ptr<CollectionRemoteDatasource> remote,
    std::shared_ptr<CollectionLocalDataSource> local, std::shared_ptr<ReverbService> socket)
    : remote_(std::move(remote)), local_(std::move(local)), socket_(std::move(socket)),
      pendingChecksPtr_(std::make_shared<QHash<QString, std::shared_ptr<CheckFlight>>>()),
      pendingChecks_(*pendingChecksPtr_) {
}

// Does not cancel running checks. runCheck owns shares of the remote source, the hash and the
// flight, so it can still deliver its result to those waiting after the repository is gone.
CollectionRepositoryImpl::~CollectionRepositoryImpl() = default;

QCoro::Task<Result<QList<Collection>>> CollectionRepositoryImpl::getCollections() {
    // Copied into the coroutine's frame before the first suspension. The repository may be
    // destroyed while the request runs; the copy keeps the data source alive until the reply is
    // in, and nothing after the co_await touches a member. The other forwarding coroutines below
    // do the same with remote_ or local_.
    const auto remote = remote_;
    co_return co_await remote->getCollections();
}

QCoro::Task<Result<CollectionWithChats>> CollectionRepositoryImpl::getCollectionDetail(QString id) {
    const auto remote = remote_;
    co_return co_await remote->getCollectionDetail(std::move(id));
}

QCoro::Task<Result<Collection>>
CollectionRepositoryImpl::createCollection(QString colorCode, std::optional<QString> conversationId,
                                           QString icon, QString title) {
    const auto remote = remote_;
    co_return co_await remote->createCollection(std::move(colorCode), std::move(conversationId),
                                                std::move(icon), std::move(title));
}

QCoro::Task<Result<Collection>> CollectionRepositoryImpl::updateCollection(QString colorCode,
                                                                           QString icon, QString id,
                                                                           QString title) {
    const auto remote = remote_;
    co_return co_await remote->updateCollection(std::move(colorCode), std::move(icon),
                                                std::move(id), std::move(title));
}

QCoro::Task<Result<void>> CollectionRepositoryImpl::deleteCollection(QString id) {
    const auto remote = remote_;
    co_return co_await remote->deleteCollection(std::move(id));
}

QCoro::Task<Result<void>>
CollectionRepositoryImpl::addConversationToCollection(QString collectionId,
                                                      QString conversationId) {
    const auto remote = remote_;
    co_return co_await remote->addConversationToCollection(std::move(collectionId),
                                                           std::move(conversationId));
}

QCoro::Task<Result<void>>
CollectionRepositoryImpl::removeConversationFromCollection(QString collectionId,
                                                           QString conversationId) {
    const auto remote = remote_;
    co_return co_await remote->removeConversationFromCollection(std::move(collectionId),
                                                                std::move(conversationId));
}

QCoro::Task<Result<CollectionCheckResult>>
CollectionRepositoryImpl::checkCollections(QString since) {
    const auto remote = remote_;
    co_return co_await remote->checkCollections(std::move(since));
}

QCoro::Task<Result<CollectionSyncResult>>
CollectionRepositoryImpl::syncCollections(std::optional<QString> sinceId,
                                          std::optional<QString> since) {
    const auto remote = remote_;
    co_return co_await remote->syncCollections(std::move(sinceId), std::move(since));
}

// Makes the one request behind a flight and hands its result to the waiters. It is static and
// takes its arguments by value, so it has no access to the repository and stays valid after the
// repository's destruction. The caller must already have put the flight into the hash under key.
QCoro::Task<void> CollectionRepositoryImpl::runCheck(
    std::shared_ptr<CollectionRemoteDatasource> remote,
    std::shared_ptr<QHash<QString, std::shared_ptr<CheckFlight>>> pending, QString key,
    std::shared_ptr<CheckFlight> flight, QString collectionId, QString since) {
    QCoro::Task<Result<ConversationCheckResult>> checking =
        remote->checkCollectionConversations(std::move(collectionId), std::move(since));
    Result<ConversationCheckResult> result = co_await std::move(checking);
    // A later flight under the same key is not this one's to remove.
    if (pending->value(key) == flight) {
        pending->remove(key);
    }
    // Comes after the removal, so that code woken by this result which asks the same question
    // again starts a new request instead of joining a flight that is already over.
    flight->finish(std::move(result));
}

QCoro::Task<Result<ConversationCheckResult>>
CollectionRepositoryImpl::checkCollectionConversations(QString collectionId, QString since) {
    // Built before both strings are moved from below. The separator keeps the parts apart: "1"
    // with "23" gives "1|23" and "12" with "3" gives "12|3", where plain joining would give "123"
    // for both and mix up two collections.
    const QString key = collectionId + QLatin1Char('|') + since;
    // A key that is not in the hash yields a null pointer, meaning no such check is running.
    std::shared_ptr<CheckFlight> flight = pendingChecks_.value(key);
    if (!flight) {
        flight = std::make_shared<CheckFlight>();
        // Must precede runCheck: a QCoro coroutine starts running as soon as it is called, so a
        // request that completed without suspending would look for its entry at once. Inserted
        // afterwards, the finished flight would stay in the hash and later callers would join it.
        pendingChecks_.insert(key, flight);
        QCoro::Task<void> running = runCheck(remote_, pendingChecksPtr_, key, flight,
                                             std::move(collectionId), std::move(since));
        // The task is not awaited. Destroying a QCoro task does not stop its coroutine, so the
        // request carries on after this block, and its result comes back through the flight.
        Q_UNUSED(running);
    }
    // The first caller and those who joined wait in the same way. The local pointer keeps the
    // flight alive even when runCheck has already taken it out of the hash.
    co_return co_await CheckFlight::wait(flight);
}

QCoro::Task<Result<ConversationSyncResponseModel>>
CollectionRepositoryImpl::syncCollectionConversations(QString collectionId,
                                                      std::optional<QString> sinceId,
                                                      std::optional<QString> since) {
    const auto remote = remote_;
    co_return co_await remote->syncCollectionConversations(std::move(collectionId),
                                                           std::move(sinceId), std::move(since));
}

QCoro::Task<QList<Collection>> CollectionRepositoryImpl::getCachedCollections(QString companyId) {
    const auto local = local_;
    co_return co_await local->getCollections(std::move(companyId));
}

// The clock is read once per call, so the whole list goes to the local source with a single write
// time. The same holds for the two writes below.
QCoro::Task<void> CollectionRepositoryImpl::cacheCollections(QList<Collection> collections,
                                                             QString companyId) {
    const auto local = local_;
    // Named first: GCC 12 mishandles an owning temporary inside a co_await expression.
    QCoro::Task<void> writing = local->cacheCollections(
        QDateTime::currentDateTime(), std::move(collections), std::move(companyId));
    co_await std::move(writing);
}

QCoro::Task<void>
CollectionRepositoryImpl::reconcileCachedCollections(QList<Collection> collections,
                                                     QString companyId) {
    const auto local = local_;
    // Named first: GCC 12 mishandles an owning temporary inside a co_await expression.
    QCoro::Task<void> writing = local->reconcileCollections(
        QDateTime::currentDateTime(), std::move(collections), std::move(companyId));
    co_await std::move(writing);
}

QCoro::Task<void> CollectionRepositoryImpl::upsertDeltaPage(QList<Collection> collections,
                                                            QString companyId) {
    const auto local = local_;
    // Named first: GCC 12 mishandles an owning temporary inside a co_await expression.
    QCoro::Task<void> writing = local->upsertDeltaPage(
        QDateTime::currentDateTime(), std::move(collections), std::move(companyId));
    co_await std::move(writing);
}

QCoro::Task<void> CollectionRepositoryImpl::deleteCachedCollection(QString collectionId,
                                                                   QString companyId) {
    const auto local = local_;
    // Touches the cache alone; deleting on the server is the separate deleteCollection.
    co_await local->deleteCollection(std::move(collectionId), std::move(companyId));
}

QCoro::Task<std::optional<CollectionCursor>>
CollectionRepositoryImpl::getCollectionsCursor(QString companyId) {
    const auto local = local_;
    co_return co_await local->getCursor(std::move(companyId));
}

QCoro::Task<void> CollectionRepositoryImpl::setCollectionsCursor(QString companyId,
                                                                 CollectionCursor cursor) {
    const auto local = local_;
    co_await local->setCursor(std::move(companyId), std::move(cursor));
}

QCoro::Task<void> CollectionRepositoryImpl::clearCollectionsCursor(QString companyId) {
    const auto local = local_;
    co_await local->clearCursor(std::move(companyId));
}

Result<bool> CollectionRepositoryImpl::sendCollectionCheck(QString companyId, QString since,
                                                           QString userId) {
    // Checked before the socket because the channel is named after the user: with an empty id
    // there is no private channel to address.
    if (userId.isEmpty()) {
        devLogAs<CollectionRepositoryImpl>(
            QStringLiteral("CollectionRepository: collection-check whisper skipped — no userId"));
        return Failure{QStringLiteral("Collection check not sent — no user id")};
    }
    const QJsonObject data{{QStringLiteral("company_id"), companyId},
                           {QStringLiteral("since"), since}};
    // The null test comes first and short-circuits, so a repository built without a socket ends in
    // the same Failure as a socket that refuses the event.
    if (!socket_ || !socket_->sendClientEvent(SocketChannels::privateUser(userId), data,
                                              QStringLiteral("client-collection-check"))) {
        devLogAs<CollectionRepositoryImpl>(QStringLiteral(
            "CollectionRepository: collection-check whisper not sent — socket unavailable"));
        return Failure{QStringLiteral("Collection check not sent — socket unavailable")};
    }
    devLogAs<CollectionRepositoryImpl>(
        QStringLiteral("CollectionRepository: collection-check whisper sent since=") + since);
    // Means that the socket accepted the event. The server's answer is not awaited and does not
    // come back through this return value.
    return Success<bool>{true};
}

Result<bool>
CollectionRepositoryImpl::sendCollectionConversationsCheck(QString collectionId, QString since,
                                                           std::optional<QString> userId) {
    // An absent id and an empty one are treated alike; the test for absence has to come first,
    // since the optional is dereferenced right after it.
    if (!userId || userId->isEmpty()) {
        devLogAs<CollectionRepositoryImpl>(
            QStringLiteral("CollectionRepository: collection-conv-check whisper skipped for ") +
            collectionId + QStringLiteral(" — no userId"));
        return Failure{QStringLiteral("Collection conversations check not sent — no user id")};
    }
    // Names the collection instead of the company, which is the difference from the payload of
    // sendCollectionCheck.
    const QJsonObject data{{QStringLiteral("collection_id"), collectionId},
                           {QStringLiteral("since"), since}};
    if (!socket_ ||
        !socket_->sendClientEvent(SocketChannels::privateUser(*userId), data,
                                  QStringLiteral("client-collection-conversations-check"))) {
        devLogAs<CollectionRepositoryImpl>(
            QStringLiteral("CollectionRepository: collection-conv-check whisper not sent for ") +
            collectionId + QStringLiteral(" — socket unavailable"));
        return Failure{
            QStringLiteral("Collection conversations check not sent — socket unavailable")};
    }
    devLogAs<CollectionRepositoryImpl>(
        QStringLiteral("CollectionRepository: collection-conv-check whisper sent for ") +
        collectionId + QStringLiteral(" since=") + since);
    return Success<bool>{true};
}
