#pragma once

#include "features/collection/domain/entities/collection_sync.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class CollectionRepository;
class ConversationRepository;
class LifetimeToken;

// The collection list in display order. Not comparable on purpose: collections are equal by
// id, and an edited title must still reach the screens.
struct CollectionRows {
    QList<Collection> collections;
};

// The collection list of the current company: painted from the cache, then brought up to
// date by check-then-sync (the whisper through the coordinator, the HTTP check as fallback)
// and by socket events and the user's own edits, which write through without waiting.
// Background runs are numbered; a run whose number is no longer the newest stops at its next
// step and never writes. Changes arriving during a full reload are queued and merged into it.
class CollectionListNotifier : public AsyncNotifier<CollectionRows> {
public:
    static constexpr char logName[] = "CollectionList";
    static constexpr int maxDrainPages = 20;

    // Loading with the previous list kept; a full reload.
    QCoro::Task<void> refresh();
    // A delta refresh under a new generation.
    QCoro::Task<void> syncFromSocket();
    // The gate on a check answer; ignored unless a list is shown and not loading.
    QCoro::Task<void> applySocketCheckResult(CollectionCheckResult answer);

    // A collection just created: first, or in place of a shown row of its id (the socket
    // may have brought it before the reply).
    void prependCreated(const Collection& collection);
    void updateLocal(const Collection& edited);
    void removeLocal(const QString& collectionId);
    void addCollectionFromSocket(const Collection& collection);
    void updateCollectionFromSocket(const Collection& collection);

    bool isReloading() const { return isReloading_; }
    std::uint64_t generation() const { return generation_; }
    const QString& companyId() const { return companyId_; }

protected:
    QCoro::Task<CollectionRows> build(Ref& ref) override;

private:
    bool isCurrent(const LifetimeToken& alive, std::uint64_t generation) const;
    QList<Collection> shown() const;
    void show(QList<Collection> rows);
    // After a local or socket change: write the shown list through, or queue during a reload.
    void afterChange(const Collection& changed);

    // The server's list, reconciled into the cache; throws ApiMessageException on a failure.
    QCoro::Task<QList<Collection>> fullReload();
    static QCoro::Task<void> bootstrapCursor(std::shared_ptr<CollectionRepository> repository,
                                             QString companyId, QList<Collection> rows);
    QCoro::Task<QList<Collection>> mergePendingSocketRows(QList<Collection> server);
    QCoro::Task<void> advanceCursorIfNewer(Collection collection);
    QCoro::Task<void> deltaRefresh(std::uint64_t generation);
    QCoro::Task<void> applySocketResult(CollectionCheckResult answer, std::uint64_t generation);
    QCoro::Task<void> applyCheckResult(CollectionCheckResult answer, CollectionCursor cursor,
                                       std::uint64_t generation);
    // A full reload whose list becomes the state while the run is current.
    QCoro::Task<void> reloadInto(std::uint64_t generation);
    QCoro::Task<void> evictCollectionCaches(QString collectionId);
    void cacheCurrent();

    std::shared_ptr<CollectionRepository> repository_;
    std::shared_ptr<ConversationRepository> conversations_;
    QString companyId_;
    std::uint64_t generation_ = 0;
    bool isReloading_ = false;
    QList<Collection> pendingSocketRows_;
};

// Disposed when nothing watches it; built again for another company.
extern const AsyncNotifierProvider<CollectionListNotifier> collectionListNotifierProvider;

// The newest dated collection (equal times: the id that sorts last), or none.
std::optional<Collection> newestCollection(const QList<Collection>& rows);
// The cursor a collection marks (its raw update time and id), or none without a time.
std::optional<CollectionCursor> collectionMark(const Collection& collection);
