/*
 * Puts a core memory list on top of a fake backend, a real cache database and one virtual clock,
 * so tests can drive it from the first load to deletion. SetUp() makes the local source and the
 * HTTP client. start() then hands both to a container through overrides, along with a ready
 * session and a switchable company. Rows to be found in the cache go in through cacheRows() before
 * the list is watched. After watch(), the tests spin the event loop until the state, the cache or
 * the request log shows the expected result.
 */
#pragma once

#include "list_cache_fixture.h"
#include "socket_harness.h"

#include "base_repositories/api/base_api_service.h"
#include "core/cleaners/cleaner_providers.h"
#include "core/cleaners/local_data_cleaner.h"
#include "core/socket/check/socket_check_providers.h"
#include "core/socket/reverb_providers.h"
#include "core/socket/socket_channels.h"
#include "features/auth/presentation/session_providers.h"
#include "features/conversation/data/datasources/core_memory_local_data_source.h"
#include "features/conversation/data/datasources/core_memory_remote_data_source.h"
#include "features/conversation/data/models/core_memory_model.h"
#include "features/conversation/presentation/core_memory/providers/core_memory_providers.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "framework/state/provider_container.h"
#include "framework/state/provider_subscription.h"
#include "framework/state/value_notifier.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>
#include <vector>

inline const QString kMemoryUser = QStringLiteral("7");

// The company the lists follow; a test switches it.
inline const NotifierProvider<ValueNotifier<QString>> testMemoryCompanyProvider([] {
    // The id is empty at first; start() sets the real one once the container exists.
    auto notifier = std::make_unique<ValueNotifier<QString>>();
    return notifier;
});

// Stands in for a login: build() returns a complete state at once, so no request is needed for a
// token or a user.
class MemorySession final : public SessionNotifier {
public:
    // Static because the container creates the session itself, so a test has no instance to set
    // beforehand. build() reads it, so change it before start(); SetUp() puts it back to true for
    // the next test.
    static inline bool hasCompany = true;

protected:
    SessionState build(Ref&) override {
        SessionState state;
        state.token = QStringLiteral("t");
        state.user = User{.id = kMemoryUser};
        state.hasCompany = hasCompany;
        return state;
    }
};

// One core memory row as the server sends it.
inline QJsonObject memoryRow(const QString& id, const QString& createdAt,
                             const QString& status = QStringLiteral("sent"),
                             const QString& type = QStringLiteral("memory"),
                             const QString& updatedAt = {}) {
    // Without an explicit updated_at the row counts as never edited, and both stamps are equal.
    return QJsonObject{{"id", id},
                       {"type", type},
                       {"title", "Memory " + id},
                       {"content", "Body of " + id},
                       {"status", status},
                       {"created_at", createdAt},
                       {"updated_at", updatedAt.isEmpty() ? createdAt : updatedAt},
                       {"author", QJsonObject{{"id", "1"}, {"name", "Aung Min Thu"}}}};
}

// Turns a minute of one fixed day into an ISO time in UTC: 75 gives hour 75 / 60 = 01 and minute
// 75 % 60 = 15. Stay below 1440, or the hour passes 23.
inline QString minuteStamp(int minute) {
    return QStringLiteral("2026-03-01T%1:%2:00Z")
        .arg(minute / 60, 2, 10, QLatin1Char('0'))
        .arg(minute % 60, 2, 10, QLatin1Char('0'));
}

// A session container over the fake backend (REST and socket), a real database file and
// virtual time, with the feature's real providers.
class CoreMemoryFixture : public ListCacheFixture {
protected:
    // The base runs first because db and prefs, used for the local source, come from it.
    void SetUp() override {
        ListCacheFixture::SetUp();
        MemorySession::hasCompany = true;
        local = std::make_shared<CoreMemoryLocalDataSource>(db->cachedCoreMemoriesDao(), prefs);
        BaseAPIService::Config config;
        config.apiKey = QString::fromLatin1(SocketHarness::apiKey);
        config.links = socket.links;
        config.timeSource = &socket.time;
        // Each random draw returns its upper bound, so whatever the client randomizes is the same
        // on each run.
        config.randomDraw = [](std::int64_t max) { return max; };
        api = std::make_unique<BaseAPIService>(socket.backend.httpBaseUrl(), config);
    }
    // Subscriptions go before the container they were taken from. The container is null when a
    // test never called start().
    void TearDown() override {
        subscriptions.clear();
        if (container) {
            container->dispose();
        }
    }

    // Extra overrides are copied in here, so a subclass or test must add them before this call.
    void start(const QString& company = QStringLiteral("1")) {
        std::vector<ProviderOverride> overrides{
            sessionProvider.overrideWith([] { return std::make_unique<MemorySession>(); }),
            socketCheckCompanyIdProvider.overrideWith(
                [](Ref& ref) { return ref.watch(testMemoryCompanyProvider).state(); }),
            coreMemoryDraftCompanyIdProvider.overrideWith(
                [](Ref& ref) { return ref.watch(testMemoryCompanyProvider).state(); }),
            reverbServiceProvider.overrideWithValue(socket.service),
            cacheCleanersProvider.overrideWithValue(LocalDataCleanerList{}),
            coreMemoryLocalDataSourceProvider.overrideWithValue(local),
            coreMemoryRemoteDataSourceProvider.overrideWith([this](Ref&) {
                // The cast gives the lambda the interface pointer as its return type instead of
                // the implementation's.
                return std::static_pointer_cast<CoreMemoryRemoteDataSource>(
                    std::make_shared<CoreMemoryRemoteDataSourceImpl>(*api));
            }),
        };
        for (const ProviderOverride& extra : extraOverrides) {
            overrides.push_back(extra);
        }
        container = std::make_unique<ProviderContainer>(overrides, &socket.time);
        // Set before a list is watched, so its first load already belongs to this company.
        container->read(testMemoryCompanyProvider).set(company);
    }

    // Rows cached under (company, kind), created one minute apart from minute `from`.
    void cacheRows(const QString& company, const QString& kind, int count, int from = 0,
                   const QString& status = QStringLiteral("sent")) {
        // cacheRows("2", "feed", 3, 10) stores c10, c11 and c12 at minutes 10 to 12, and a list
        // shows c12 first.
        QList<CoreMemoryModel> rows;
        for (int i = 0; i < count; ++i) {
            rows.append(CoreMemoryModel::fromJson(
                memoryRow(QStringLiteral("c%1").arg(from + i), minuteStamp(from + i), status)));
        }
        // Waits for the write, so a list watched afterwards finds the rows.
        awaitCache(local->upsertCoreMemories(QDateTime::currentDateTime(), company, kind, rows));
    }

    // Listening is what keeps the list in use; the callback has nothing to do. The reference
    // points into a vector, so it holds only until the next watch().
    ProviderSubscription& watch(const NotifierProvider<CoreMemoryListNotifier>& list) {
        subscriptions.push_back(container->listen(list, [] {}));
        return subscriptions.back();
    }
    // Asks the container on each call, so after a company switch the caller gets the notifier then
    // in place.
    CoreMemoryListNotifier& list(const NotifierProvider<CoreMemoryListNotifier>& provider) {
        return container->read(provider);
    }
    // Keeps the display order, so comparing the result also checks the sorting.
    QStringList shownIds(const NotifierProvider<CoreMemoryListNotifier>& provider) {
        QStringList ids;
        for (const CoreMemory& memory : list(provider).state().memories) {
            ids.append(memory.id);
        }
        return ids;
    }
    QStringList cachedIds(const QString& company, const QString& kind) {
        QStringList ids;
        for (const CoreMemoryModel& memory : awaitCache(local->getCoreMemories(company, kind))) {
            ids.append(memory.id);
        }
        return ids;
    }
    // Counts one exact path: requests to the check or sync routes do not add to the count of the
    // list route.
    int requests(const QString& path, const QByteArray& method = "GET") const {
        return int(socket.backend.requestsTo(path, method).size());
    }
    int whispers() const {
        int count = 0;
        for (const FakeClientEvent& event : socket.backend.clientEvents()) {
            count += event.event == QLatin1String("client-core-company-memory-check");
        }
        return count;
    }
    // Means finished, not successful: only isLoading is looked at. Returns false if the wait runs
    // out.
    bool settled(const NotifierProvider<CoreMemoryListNotifier>& provider) {
        return SocketHarness::spin([&] { return !list(provider).state().isLoading; });
    }
    // The condition is never true, so the event loop runs for the full time. Used before asserting
    // that something did not happen, and to let queued work finish.
    static void settle(int ms = 60) {
        SocketHarness::spin([] { return false; }, ms);
    }

    // A page of rows whose ids and created_at minutes are given, with its meta.
    static QJsonObject page(const QList<QJsonObject>& rows, int current, int last, int total) {
        QJsonArray data;
        for (const QJsonObject& row : rows) {
            data.append(row);
        }
        return QJsonObject{{"data", data},
                           {"meta", QJsonObject{{"current_page", current},
                                                {"last_page", last},
                                                {"per_page", 30},
                                                {"total", total}}}};
    }

    // Declared before api and container because both keep a pointer to its clock; members are
    // destroyed in reverse order, so the clock outlives them.
    SocketHarness socket;
    std::unique_ptr<BaseAPIService> api;
    // The container gets this same object, so tests seed and inspect the very cache the lists use.
    std::shared_ptr<CoreMemoryLocalDataSource> local;
    std::unique_ptr<ProviderContainer> container;
    std::vector<ProviderSubscription> subscriptions;
    std::vector<ProviderOverride> extraOverrides;
};
