/*
 * Connects the socket layer to the collection feature: one adapter serves the check coordinator,
 * another carries out what collection frames ask for, and a badge owner stands in for a collection
 * without a live detail. The adapters hold no list state; they look the notifiers up in the
 * container at the moment of a call. They ask whether the list or detail exists before reading it,
 * because a read would build one that nobody watches. List and detail reloads are started and not
 * awaited, so the socket code does not wait for their end.
 */
#include "core/socket/check/socket_check_port.h"
#include "core/socket/check/socket_check_providers.h"
#include "core/socket/families/collection_frame.h"
#include "core/socket/families/collection_socket_port.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/collection/data/models/collection_model.h"
#include "features/collection/domain/repositories/collection_repository.h"
#include "features/collection/presentation/providers/collection_detail_notifier.h"
#include "features/collection/presentation/providers/collection_list_notifier.h"
#include "features/collection/presentation/providers/collection_providers.h"
#include "features/conversation/domain/repositories/conversation_repository.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "framework/state/provider_container.h"

#include <utility>

namespace {

// The collection list's side of its check coordinator.
class CollectionCheckPort final : public SocketCheckPort {
public:
    explicit CollectionCheckPort(std::shared_ptr<CollectionRepository> repository)
        : repository_(std::move(repository)) {}

    // Gives the time of the company's cached cursor as the start of the check, or none without a
    // cursor. The second argument is ignored, since the cursor is looked up by company alone.
    QCoro::Task<std::optional<QString>> cachedSince(QString companyId, QString) override {
        // The copy lives in the coroutine frame and keeps the repository alive over the
        // suspension, even if the port is destroyed meanwhile.
        const std::shared_ptr<CollectionRepository> repository = repository_;
        QCoro::Task<std::optional<CollectionCursor>> reading =
            repository->getCollectionsCursor(std::move(companyId));
        const std::optional<CollectionCursor> cursor = co_await std::move(reading);
        co_return cursor ? std::optional<QString>(cursor->updatedSince) : std::nullopt;
    }

    QCoro::Task<Result<bool>> sendCheck(QString since, QString companyId, QString userId) override {
        // Nothing is awaited here, so the task is already finished when the caller gets it. The
        // repository takes the company first and the port takes the time first; they are all
        // strings, so a swapped pair would still compile.
        co_return repository_->sendCollectionCheck(std::move(companyId), std::move(since),
                                                   std::move(userId));
    }

    void recheck(ProviderContainer& container) override {
        // Without a living list there is nothing to bring up to date; a list built later runs its
        // own check.
        if (!container.exists(collectionListNotifierProvider)) {
            return;
        }
        // A QCoro task starts when it is called and runs on after its handle is gone, so dropping
        // the handle cancels nothing. The caller does not learn how the sync ended.
        QCoro::Task<void> syncing = container.read(collectionListNotifierProvider).syncFromSocket();
        Q_UNUSED(syncing);
    }

private:
    std::shared_ptr<CollectionRepository> repository_;
};

// What the collection socket family does to the list, the opened collection and its detail.
class CollectionSocketPortImpl final : public CollectionSocketPort {
public:
    explicit CollectionSocketPortImpl(ProviderContainer& container) : container_(container) {}

    bool collectionListExists() override {
        return container_.exists(collectionListNotifierProvider);
    }

    void refreshCollectionList() override {
        if (CollectionListNotifier* list = listIfShown()) {
            QCoro::Task<void> refreshing = list->refresh();
            Q_UNUSED(refreshing);
        }
    }

    void syncCollectionListFromSocket() override {
        if (CollectionListNotifier* list = listIfShown()) {
            QCoro::Task<void> syncing = list->syncFromSocket();
            Q_UNUSED(syncing);
        }
    }

    void addCollectionFromSocket(const CollectionFrame& frame) override {
        CollectionListNotifier* list = listIfShown();
        if (!list) {
            return;
        }
        if (const std::optional<Collection> collection = collectionOf(frame)) {
            list->addCollectionFromSocket(*collection);
        } else {
            // The frame could not be parsed, but it still tells that a collection was added. A
            // full reload fetches it instead of losing the event.
            refreshCollectionList();
        }
    }

    void updateCollectionFromSocket(const CollectionFrame& frame) override {
        CollectionListNotifier* list = listIfShown();
        if (!list) {
            return;
        }
        if (const std::optional<Collection> collection = collectionOf(frame)) {
            list->updateCollectionFromSocket(*collection);
        } else {
            // As with an added collection, an unreadable frame costs a reload and not a lost edit.
            refreshCollectionList();
        }
    }

    // Takes one of two ways: a living list removes the collection itself, otherwise the caches are
    // cleaned directly, under the company that is current at this moment.
    void removeCollectionLocal(const QString& collectionId) override {
        if (CollectionListNotifier* list = listIfShown()) {
            list->removeLocal(collectionId);
            return;
        }
        // Nobody shows the list: its cache still has to lose the collection.
        QCoro::Task<void> evicting =
            evictCaches(container_.read(collectionRepositoryProvider),
                        container_.read(conversationRepositoryProvider),
                        container_.read(collectionCompanyIdProvider), collectionId);
        Q_UNUSED(evicting);
    }

    std::optional<QString> selectedCollectionId() override {
        const std::optional<Collection>& selected =
            container_.read(selectedCollectionProvider).state();
        return selected ? std::optional<QString>(selected->id) : std::nullopt;
    }

    void clearSelectedCollection() override {
        container_.read(selectedCollectionProvider).set(std::nullopt);
    }

    void refreshCollectionDetail(const QString& collectionId) override {
        // The provider is keyed by collection id, so this asks for the detail of exactly this
        // collection; another one being open does not count.
        if (!container_.exists(collectionDetailNotifierProvider(collectionId))) {
            return;
        }
        QCoro::Task<void> refreshing =
            container_.read(collectionDetailNotifierProvider(collectionId)).refresh();
        Q_UNUSED(refreshing);
    }

    void removeConversationFromDetail(const QString& collectionId,
                                      const QString& conversationId) override {
        if (container_.exists(collectionDetailNotifierProvider(collectionId))) {
            container_.read(collectionDetailNotifierProvider(collectionId))
                .removeConversationLocal(conversationId);
        }
    }

private:
    // The pointer is for the call at hand. The list is disposed once nothing watches it, so do not
    // store the pointer or use it after a suspension.
    CollectionListNotifier* listIfShown() {
        if (!container_.exists(collectionListNotifierProvider)) {
            return nullptr;
        }
        return &container_.read(collectionListNotifierProvider);
    }

    // Turns a frame into a collection, or into none when parsing throws. Callers take none as the
    // sign to reload.
    static std::optional<Collection> collectionOf(const CollectionFrame& frame) {
        try {
            Collection collection = CollectionModel::fromJson(frame.data);
            // The frame's own id replaces the one from the payload, so later matching by id goes
            // by what the event names.
            collection.id = frame.id;
            return collection;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // Static, with all arguments by value: the coroutine frame owns its repositories and strings,
    // so the work can finish after the caller has dropped the task. The steps run in turn, and an
    // exception in one skips those after it.
    static QCoro::Task<void> evictCaches(std::shared_ptr<CollectionRepository> collections,
                                         std::shared_ptr<ConversationRepository> conversations,
                                         QString companyId, QString collectionId) {
        QCoro::Task<void> deleting = collections->deleteCachedCollection(collectionId, companyId);
        co_await std::move(deleting);
        const QString listType = collectionListType(collectionId);
        QCoro::Task<void> dropping =
            conversations->deleteCachedConversationsForList(companyId, listType);
        co_await std::move(dropping);
        // The cursor goes along with the rows; left behind, it would describe a list that is no
        // longer cached.
        QCoro::Task<void> clearing =
            conversations->clearConversationSyncCursor(companyId, listType);
        co_await std::move(clearing);
    }

    ProviderContainer& container_;
};

// The badge owner of a collection nobody shows: only its cached rows are marked read.
class CachedCollectionBadgeOwner final : public ConversationBadgeOwner {
public:
    void markConversationReadBySlug(const QString& slug) override {
        // The container is null until collectionBadgeOwner() fills the object in, and an empty
        // slug names no conversation.
        if (slug.isEmpty() || !container_) {
            return;
        }
        QCoro::Task<void> marking =
            container_->read(conversationRepositoryProvider)
                ->markConversationRead(container_->read(collectionCompanyIdProvider),
                                       collectionListType(collectionId_), slug);
        Q_UNUSED(marking);
    }
    // Does nothing: this owner passes on read marks only, so an unread count is not stored from
    // here.
    void setConversationUnreadBySlug(const QString&, int) override {}

    ProviderContainer* container_ = nullptr;
    QString collectionId_;
};

} // namespace

// The result is not owned by the caller. A living detail is preferred because it holds the rows on
// screen.
ConversationBadgeOwner* collectionBadgeOwner(ProviderContainer& container,
                                             const QString& collectionId) {
    if (container.exists(collectionDetailNotifierProvider(collectionId))) {
        return &container.read(collectionDetailNotifierProvider(collectionId));
    }
    // One at a time is enough: callers use the owner at once and do not keep it.
    static CachedCollectionBadgeOwner fallback;
    // The one fallback object is pointed anew at each use: after a call for collection "a" and
    // then one for "b", both without a detail, the first pointer marks rows in "b" too.
    fallback.container_ = &container;
    fallback.collectionId_ = collectionId;
    return &fallback;
}

const Provider<std::shared_ptr<SocketCheckPort>> collectionCheckPortProvider(
    [](Ref& ref) -> std::shared_ptr<SocketCheckPort> {
        return std::make_shared<CollectionCheckPort>(ref.watch(collectionRepositoryProvider));
    },
    {.name = "collectionCheckPort"});

const Provider<std::shared_ptr<CollectionSocketPort>> collectionSocketPortProvider(
    [](Ref& ref) -> std::shared_ptr<CollectionSocketPort> {
        // The port gets the container itself and watches nothing, since it looks up its notifiers
        // per call.
        return std::make_shared<CollectionSocketPortImpl>(ref.container());
    },
    {.name = "collectionSocketPort"});
