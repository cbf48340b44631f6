/*
 * Sets up the surroundings for collection tests: builders for server rows, a signed-in session and
 * a fixture that joins local stores, an API service and a scripted backend. SetUp creates the
 * stores and registers routes that read the fixture's fields at the time of each request, so a
 * test can change a reply even after start(). start() builds the provider container and, if asked,
 * connects the socket; openList() and openDetail() need it to have run. They keep their
 * subscriptions in the fixture, and TearDown drops these before it disposes of the container.
 */
#pragma once

#include "list_cache_fixture.h"
#include "socket_harness.h"

#include "base_repositories/api/base_api_service.h"
#include "core/socket/check/socket_check_providers.h"
#include "core/socket/families/collection_socket_provider.h"
#include "core/socket/reverb_providers.h"
#include "core/socket/socket_channels.h"
#include "features/auth/presentation/session_providers.h"
#include "features/collection/data/datasources/collection_local_data_source.h"
#include "features/collection/data/datasources/collection_remote_datasource.h"
#include "features/collection/data/models/collection_model.h"
#include "features/collection/data/repositories/collection_repository_impl.h"
#include "features/collection/presentation/providers/collection_detail_notifier.h"
#include "features/collection/presentation/providers/collection_list_notifier.h"
#include "features/collection/presentation/providers/collection_providers.h"
#include "features/conversation/data/datasources/conversation_local_data_source.h"
#include "features/conversation/data/datasources/conversation_remote_data_source.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "framework/state/provider_container.h"
#include "framework/state/provider_subscription.h"

#include <QJsonArray>
#include <QJsonObject>

#include <map>
#include <memory>
#include <vector>

// The provider overrides and the cache helpers below must use the same company, or the helpers
// would look at other rows than the feature does. Some tests also use "c1" as a conversation id;
// the two are unrelated.
inline const QString kCollectionCompany = QStringLiteral("c1");
inline const QString kCollectionUser = QStringLiteral("7");

// A collection object as the server writes it, updated `minute` minutes after 09:00 UTC.
inline QJsonObject collectionRow(const QString& id, int minute = 0,
                                 const QString& title = QStringLiteral("Folder")) {
    // A minute of 1 gives 2026-03-02T09:01:00Z; the Z comes from the UTC time spec. Creation and
    // update get the same time.
    const QString time = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC)
                             .addSecs(60 * minute)
                             .toString(Qt::ISODate);
    return QJsonObject{{"id", id},    {"title", title},     {"color_code", "#2437E0"},
                       {"icon", "x"}, {"created_at", time}, {"updated_at", time}};
}

inline QJsonObject conversationRow(const QString& id, const QString& slug, int minute = 0) {
    // Counts from 08:00, an hour before collectionRow, so minute 60 here is the same moment as
    // minute 0 there.
    const QString time = QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC)
                             .addSecs(60 * minute)
                             .toString(Qt::ISODate);
    return QJsonObject{{"id", id},           {"slug", slug},       {"name", "Chat " + id},
                       {"created_at", time}, {"updated_at", time}, {"unseen_messages_count", 2}};
}

// Keeps the order of the list, so comparing the result with a QStringList also checks the sorting.
inline QStringList collectionIds(const QList<Collection>& collections) {
    QStringList ids;
    for (const Collection& collection : collections) {
        ids << collection.id;
    }
    return ids;
}

// A signed-in session with a company.
class CollectionTestSession final : public SessionNotifier {
protected:
    // The state is complete as soon as it is built, with no sign-in step. Its user id is also the
    // one whose private channel start() waits for.
    SessionState build(Ref&) override {
        SessionState state;
        state.token = QStringLiteral("t");
        state.user = User{.id = kCollectionUser};
        state.hasCompany = true;
        return state;
    }
};

// The collection feature in a session container through its real providers: the fake
// backend's REST routes and realtime socket, a real database file and preferences store, the
// real conversation cache, and virtual time.
class CollectionWorldFixture : public ListCacheFixture {
protected:
    void SetUp() override {
        // Must come first, as db and prefs are used right after it.
        ListCacheFixture::SetUp();
        local = std::make_shared<CollectionLocalDataSource>(db->cachedCollectionsDao(), prefs);
        conversationsLocal =
            std::make_shared<ConversationLocalDataSource>(db->cachedConversationsDao(), prefs);
        BaseAPIService::Config config;
        config.apiKey = QString::fromLatin1(SocketHarness::apiKey);
        config.links = socket.links;
        // The service gets the same virtual clock as the container, so advancing socket.time moves
        // both.
        config.timeSource = &socket.time;
        // Returns the upper bound on every draw, which makes anything that depends on a random
        // number repeatable.
        config.randomDraw = [](std::int64_t max) { return max; };
        api = std::make_unique<BaseAPIService>(socket.backend.httpBaseUrl(), config);
        // Routes match newest first: the fixed paths go after the id pattern.
        socket.backend.on("GET", "/collections/{id}", [this](const FakeHttpRequest& request) {
            // An id that was not put into details gets a 404. If this route were registered last,
            // GET /collections/check would land here with the id "check" and get that 404 too.
            const auto found = details.find(request.param("id"));
            if (found == details.end()) {
                return FakeHttpReply::json(404, QJsonObject{{"message", "collection_not_found"}});
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", found->second}});
        });
        socket.backend.on("GET", "/collections", [this](const FakeHttpRequest&) {
            return FakeHttpReply::json(listStatus, QJsonObject{{"data", listRows}});
        });
        socket.backend.on("GET", "/collections/check", [this](const FakeHttpRequest&) {
            return FakeHttpReply::json(200, checkBody);
        });
        socket.backend.on("GET", "/collections/sync", [this](const FakeHttpRequest& request) {
            // The number is taken even when syncPage is not set, so syncCalls counts every
            // request. The first call sees index 0, which lets syncPage return a different page
            // for each call.
            const int index = syncCalls++;
            Q_UNUSED(request);
            if (syncPage) {
                return FakeHttpReply::json(200, syncPage(index));
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", QJsonArray()}});
        });
        // The id in the path is not looked at: the same body answers for every collection. The
        // sync route below likewise shares one counter among them.
        socket.backend.on("GET", "/collections/{id}/conversations/check",
                          [this](const FakeHttpRequest&) {
                              return FakeHttpReply::json(200, conversationCheckBody);
                          });
        socket.backend.on("GET", "/collections/{id}/conversations/sync",
                          [this](const FakeHttpRequest&) {
                              const int index = conversationSyncCalls++;
                              if (conversationSyncPage) {
                                  return FakeHttpReply::json(200, conversationSyncPage(index));
                              }
                              return FakeHttpReply::json(200, QJsonObject{{"data", QJsonArray()}});
                          });
        // The server answers the whispers as told.
        QObject::connect(&socket.backend, &FakeBackend::clientEventReceived, &socket.backend,
                         [this](const QString& channel, const QString& event, const QJsonValue&) {
                             const auto reply = whisperReplies.find(event);
                             if (reply != whisperReplies.end()) {
                                 socket.backend.pushEvent(channel, event, reply->second);
                             }
                         });
    }
    void TearDown() override {
        subscriptions.clear();
        // The container is null when a test never called start(), as in a test that only computes
        // placements.
        if (container) {
            container->dispose();
        }
    }

    // Kept apart from SetUp so that a test can fill the cache, the cursor and the replies before
    // any provider is built. With the socket, the order is to connect, listen to the socket
    // provider and then wait until the user's private channel is confirmed, so events pushed
    // afterwards find a subscriber.
    void start(bool connectSocket = true) {
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                sessionProvider.overrideWith(
                    [] { return std::make_unique<CollectionTestSession>(); }),
                socketCheckCompanyIdProvider.overrideWithValue(kCollectionCompany),
                collectionCompanyIdProvider.overrideWithValue(kCollectionCompany),
                reverbServiceProvider.overrideWithValue(socket.service),
                collectionLocalDatasourceProvider.overrideWithValue(local),
                collectionRemoteDatasourceProvider.overrideWith(
                    [this](Ref&) { return std::make_shared<CollectionRemoteDatasource>(*api); }),
                conversationLocalDataSourceProvider.overrideWithValue(conversationsLocal),
            },
            &socket.time);
        if (connectSocket) {
            ASSERT_TRUE(socket.connect());
            subscriptions.push_back(
                container->listen(collectionSocketProvider(kCollectionUser), [] {}));
            ASSERT_TRUE(socket.waitConfirmed(SocketChannels::privateUser(kCollectionUser)));
        }
    }
    void openList() {
        subscriptions.push_back(container->listen(collectionListNotifierProvider, [] {}));
        // The end of loading does not mean success: with an error status in listStatus there may
        // be no value, which is why shownIds() asks hasValue() first.
        ASSERT_TRUE(SocketHarness::spin([&] { return !list().state().isLoading(); }));
        settle();
    }
    void openDetail(const QString& id) {
        subscriptions.push_back(container->listen(collectionDetailNotifierProvider(id), [] {}));
        ASSERT_TRUE(SocketHarness::spin([&] { return !detail(id).state().isLoading(); }));
        settle();
    }
    // Lets the writes a step started without waiting finish.
    void settle() {
        // The condition never holds, so the event loop runs for the whole limit of 80; the result
        // is of no interest.
        SocketHarness::spin([] { return false; }, 80);
    }

    // Rows go through the same model as server replies, so a malformed one throws here and is not
    // stored.
    void cacheCollections(const QJsonArray& rows) {
        QList<Collection> collections;
        for (const QJsonValue& row : rows) {
            collections.append(CollectionModel::fromJson(row.toObject()));
        }
        awaitCache(
            local->cacheCollections(QDateTime::currentDateTime(), collections, kCollectionCompany));
    }
    // Takes the time first and the id second, the reverse of the remote datasource's
    // syncCollections. Both are strings, so a swap would compile.
    void setCursor(const QString& since, const QString& id) {
        awaitCache(local->setCursor(kCollectionCompany, CollectionCursor{since, id}));
    }
    std::optional<CollectionCursor> cursor() {
        return awaitCache(local->getCursor(kCollectionCompany));
    }
    QStringList cachedIds() {
        return collectionIds(awaitCache(local->getCollections(kCollectionCompany)));
    }
    void cacheConversations(const QString& collectionId, const QJsonArray& rows) {
        QList<ConversationModel> models;
        for (const QJsonValue& row : rows) {
            models.append(ConversationModel::fromJson(row.toObject()));
        }
        // Stored under the list type of this collection, which cachedConversationSlugs() has to
        // use as well to find the rows again.
        awaitCache(conversationsLocal->upsertConversations(QDateTime::currentDateTime(),
                                                           kCollectionCompany, models,
                                                           collectionListType(collectionId)));
    }
    QStringList cachedConversationSlugs(const QString& collectionId) {
        QStringList slugs;
        for (const ConversationModel& row : awaitCache(conversationsLocal->getConversations(
                 kCollectionCompany, 1000, collectionListType(collectionId)))) {
            slugs << row.slug;
        }
        return slugs;
    }

    // Reads the container on every call and keeps no reference, because the notifier can be
    // disposed of and built again during a test.
    CollectionListNotifier& list() { return container->read(collectionListNotifierProvider); }
    CollectionDetailNotifier& detail(const QString& id) {
        return container->read(collectionDetailNotifierProvider(id));
    }
    // An empty result can mean an empty list or no value yet, so wait for loading to end before
    // relying on it.
    QStringList shownIds() {
        return list().state().hasValue() ? collectionIds(list().state().value().collections)
                                         : QStringList();
    }
    // Counts GET requests alone; writes to the same path are left out.
    int requests(const QString& path) const {
        return socket.backend.requestsTo(path, "GET").size();
    }
    int whispers(const QString& event) const {
        int count = 0;
        for (const FakeClientEvent& sent : socket.backend.clientEvents()) {
            // The comparison adds 1 or 0. Events are matched by name on whatever channel they were
            // sent.
            count += sent.event == event;
        }
        return count;
    }

    // Declared first and so destroyed last: the service and the container below hold a pointer to
    // its clock.
    SocketHarness socket;
    std::unique_ptr<BaseAPIService> api;
    std::shared_ptr<CollectionLocalDataSource> local;
    std::shared_ptr<ConversationLocalDataSource> conversationsLocal;
    std::unique_ptr<ProviderContainer> container;
    std::vector<ProviderSubscription> subscriptions;

    int listStatus = 200;
    QJsonArray listRows;
    // By default the check reports nothing to sync; a test that wants a sync after a check has to
    // change this.
    QJsonObject checkBody{{"need_to_sync", false}};
    std::function<QJsonObject(int)> syncPage;
    int syncCalls = 0;
    // Maps a collection id to the object sent under data.
    std::map<QString, QJsonObject> details;
    QJsonObject conversationCheckBody{{"need_to_sync", false}};
    std::function<QJsonObject(int)> conversationSyncPage;
    int conversationSyncCalls = 0;
    // Maps an event name to the payload pushed back when a client sends that event.
    std::map<QString, QJsonObject> whisperReplies;
};
