/*
 * Exercises the member roster from the providers down to the cache, the REST calls and the
 * realtime check. A check goes out as a whisper carrying the stored cursor, and the flags in the
 * reply lead to no request, a delta sync or a full reload, which updates the cache, its cursor and
 * the shown list. When no reply comes, one HTTP check takes the whisper's place. Tests set up
 * routes, seeds and answerWhisper, then call start() and open() in that order, because open()
 * listens on the container that start() builds. settle() lets pending work finish before a test
 * asserts that something did not happen.
 */
#include "api_harness.h"
#include "socket_harness.h"

#include "base_repositories/local_persistence/app_database.h"
#include "core/socket/check/member_socket_check_coordinator.h"
#include "core/socket/check/socket_check_providers.h"
#include "core/socket/families/cached_list_socket_providers.h"
#include "core/socket/reverb_providers.h"
#include "core/socket/socket_channels.h"
#include "features/auth/presentation/session_providers.h"
#include "features/member/data/datasources/member_local_data_source.h"
#include "features/member/data/datasources/member_remote_datasource.h"
#include "features/member/presentation/member_providers.h"
#include "framework/state/notifier_provider.h"
#include "test_dirs.h"
#include "utils/shared_pref_utils.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

const QString kRosterUser = QStringLiteral("7");
// The same event name is used in both directions: the client whispers the question with it and the
// fake server pushes the reply with it.
const QString kRosterCheckEvent = QStringLiteral("client-member-list-select-check");

// A session that is signed in with a company from the moment it is built, so no test has to go
// through a login.
class RosterSession final : public SessionNotifier {
protected:
    SessionState build(Ref&) override {
        SessionState state;
        state.token = QStringLiteral("t");
        state.user = User{.id = kRosterUser};
        state.hasCompany = true;
        return state;
    }
};

// The current company's id as the test switches it.
class RosterCompanyNotifier final : public Notifier<QString> {
public:
    // Makes setState() reachable from the tests; the company override in start() watches this
    // state, so a call here switches the company for what depends on it.
    void set(QString id) { setState(std::move(id)); }

protected:
    // A new container builds this again, so after start() the company is c1 whatever an earlier
    // container was switched to.
    QString build(Ref&) override { return QStringLiteral("c1"); }
};
const NotifierProvider<RosterCompanyNotifier> rosterCompanyProvider({.name = "rosterCompany"});

QJsonObject syncRow(const char* id, const QString& name, const char* company = "c1") {
    return QJsonObject{{"id", id},
                       {"name", name},
                       {"email", QString::fromLatin1(id) + "@example.com"},
                       {"active", true},
                       {"company_id", company},
                       {"updated_at", "2024-05-01T00:00:00Z"}};
}

// latest is what ends up as the stored cursor once the check has been acted on. needToSync asks
// for a delta and reset for a full reload; when both are set, reset wins.
QJsonObject checkReply(const char* latest, bool needToSync, bool reset = false) {
    return QJsonObject{
        {"latest_updated_at", latest}, {"need_to_sync", needToSync}, {"reset", reset}};
}

// The roster in a session container over a real database file and preferences, the fake
// backend's REST routes and its realtime socket, on virtual time. restart() replaces the
// container as a new start of the program would; the database and preferences stay.
class RosterSyncTest : public ::testing::Test {
protected:
    RosterSyncTest() {
        prefs = std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json"));
        runTask(prefs->init(), 10000);
        db = std::make_unique<AppDatabase>(
            openAppDatabaseConnectionAt(dirs.filePath("app_database.sqlite")));
        local = std::make_shared<MemberLocalDataSource>(db->cachedCompanyMembersDao(), prefs);
        BaseAPIService::Config config;
        config.apiKey = QString::fromLatin1(SocketHarness::apiKey);
        config.links = socket.links;
        // The service shares the socket's clock, so a single advance() moves time for REST and
        // realtime alike.
        config.timeSource = &socket.time;
        // Each draw returns its upper bound, which makes whatever the service derives from it the
        // same in every run.
        config.randomDraw = [](std::int64_t max) { return max; };
        api = std::make_unique<BaseAPIService>(socket.backend.httpBaseUrl(), config);
        QObject::connect(
            &socket.backend, &FakeBackend::clientEventReceived, &socket.backend,
            [this](const QString& channel, const QString& event, const QJsonValue& data) {
                if (event != kRosterCheckEvent) {
                    return;
                }
                // Recorded before the check for an answer, so a whisper that stays unanswered is
                // still counted.
                whispers << data.toObject();
                if (!answerWhisper) {
                    return;
                }
                const QJsonObject reply = answerWhisper(data.toObject());
                // Queued rather than pushed directly, so the handler for the whisper has returned
                // before the reply goes out. The channel and reply are captured by value because
                // the handler's own variables are gone by then.
                QMetaObject::invokeMethod(
                    &socket.backend,
                    [this, channel, reply] {
                        socket.backend.pushEvent(channel, kRosterCheckEvent, reply);
                    },
                    Qt::QueuedConnection);
            });
        // Defaults for tests that do not care: empty rosters and a check that reports T1 with
        // nothing to do. A test that calls serveRows() for the same path later relies on its rows
        // taking over.
        serveRows("/company/member-list/select", {});
        serveRows("/company/member-list/select/sync", {});
        socket.backend.onJson("GET", "/company/member-list/select/check", 200,
                              checkReply("T1", false));
    }
    // Tears the container down while the backend, database and API service it uses are still
    // alive.
    ~RosterSyncTest() override { stop(); }

    void serveRows(const QString& path, const QJsonArray& rows) {
        socket.backend.onJson("GET", path, 200, QJsonObject{{"data", rows}});
    }

    // A new session container on the connected socket with the member family listening.
    void start() {
        stop();
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                sessionProvider.overrideWith([] { return std::make_unique<RosterSession>(); }),
                socketCheckCompanyIdProvider.overrideWith(
                    [](Ref& ref) { return ref.watch(rosterCompanyProvider).state(); }),
                reverbServiceProvider.overrideWithValue(socket.service),
                memberLocalDataSourceProvider.overrideWithValue(local),
                memberRemoteDatasourceProvider.overrideWith([this](Ref&) {
                    return std::make_shared<MemberRemoteDatasource>(*api, socket.time);
                }),
            },
            &socket.time);
        // The socket belongs to the fixture and not to the container, so on a second start() it is
        // normally still connected and is used as it is.
        if (!socket.service->isConnected()) {
            ASSERT_TRUE(socket.connect());
        }
        // What the main layout keeps alive.
        subscriptions.push_back(container->listen(memberSocketProvider(kRosterUser), [] {}));
        container->read(memberSocketCheckProvider);
        // Whispers travel on this private channel, so its subscription has to be confirmed before
        // a test can expect one to arrive.
        ASSERT_TRUE(socket.waitConfirmed(SocketChannels::privateUser(kRosterUser)));
        ASSERT_TRUE(SocketHarness::spin([&] {
            return !container->read(memberSocketProvider(kRosterUser)).state().isLoading();
        }));
        // Requests made while starting up are dropped, so the counts in the tests begin at zero
        // from here.
        socket.backend.clearRequests();
    }
    // Subscriptions go first, since they were handed out by the container that is disposed next.
    // Calling this without a container is fine, which start() and the destructor rely on.
    void stop() {
        subscriptions.clear();
        if (container) {
            container->dispose();
            container.reset();
        }
    }
    // Opens the roster as a picker does and waits for its first value.
    void open() {
        seen.clear();
        subscriptions.push_back(container->listen(
            companySelectMembersProvider,
            [this](const AsyncValue<QList<CompanyMember>>& value) {
                seen << value;
                // Takes the request count at the first value that is not loading; -1 means none
                // has been seen yet. Later values leave it alone, so 0 proves that the roster was
                // shown before any member request.
                if (!value.isLoading() && requestsWhenShown < 0) {
                    requestsWhenShown = memberRequests().size();
                }
            },
            true));
        ASSERT_TRUE(SocketHarness::spin([&] { return !roster().isLoading(); }));
    }
    const AsyncValue<QList<CompanyMember>>& roster() {
        return container->read(companySelectMembersProvider).state();
    }
    CompanySelectMembersNotifier& notifier() {
        return container->read(companySelectMembersProvider);
    }
    // Gives an empty list while there is no value, so a test can poll it before the roster has
    // loaded.
    QStringList shownNames() {
        QStringList names;
        if (roster().hasValue()) {
            for (const CompanyMember& member : roster().value()) {
                names << member.name;
            }
        }
        names.sort();
        return names;
    }
    QStringList cachedNames(const QString& companyId = "c1") {
        QStringList names;
        const auto cached = runTask(local->getMembers(companyId), 10000);
        // A failed or timed-out read gives an empty list, which then shows up as a mismatch in the
        // names.
        for (const CompanyMember& member : cached.value_or(QList<CompanyMember>())) {
            names << member.name;
        }
        names.sort();
        return names;
    }
    // "GET <path>?<query>" of the member-list requests, in order.
    QStringList memberRequests() {
        QStringList lines;
        for (const FakeHttpRequest& request : socket.backend.requests()) {
            if (request.path.startsWith("/company/member-list")) {
                QList<QPair<QString, QString>> items = request.query.queryItems(QUrl::FullyDecoded);
                QStringList query;
                for (const auto& [key, value] : items) {
                    query << key + '=' + value;
                }
                // The common prefix is cut off and the method is left out: a request for
                // /company/member-list/select/sync with since T1 and status active becomes
                // "/select/sync?since=T1&status=active".
                lines << request.path.mid(QStringLiteral("/company/member-list").size()) + '?' +
                             query.join('&');
            }
        }
        return lines;
    }
    // Lets queued work and loopback replies run until nothing changes for a while.
    void settle() {
        for (int i = 0; i < 20; ++i) {
            // The condition is never true, so each round runs for its full time instead of ending
            // early. Virtual time is not advanced here, so the check's timeout does not expire
            // during a settle().
            SocketHarness::spin([] { return false; }, 20);
        }
    }
    // Writes straight to the cache without a container. Called before start(), it makes the roster
    // open from cached rows instead of doing a cold load.
    void seed(const QString& companyId, const QList<QJsonObject>& rows, const QString& cursor) {
        ASSERT_TRUE(
            runTask(local->replaceMembers(QDateTime::currentDateTime(), companyId, rows), 10000)
                .value_or(false));
        runTask(local->setCursor(companyId, cursor), 10000);
    }

    TestDirs dirs;
    SocketHarness socket;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::unique_ptr<AppDatabase> db;
    std::shared_ptr<MemberLocalDataSource> local;
    std::unique_ptr<BaseAPIService> api;
    std::unique_ptr<ProviderContainer> container;
    std::vector<ProviderSubscription> subscriptions;
    QList<AsyncValue<QList<CompanyMember>>> seen;
    // open() does not reset this, so a test that opens a second time has to set it back to -1
    // itself.
    qsizetype requestsWhenShown = -1;
    QList<QJsonObject> whispers;
    // Gives the server's reply to a whisper; when it holds no function, the server stays silent.
    std::function<QJsonObject(const QJsonObject&)> answerWhisper;
};

TEST_F(RosterSyncTest, FirstOpenLoadsThenARestartPaintsTheCacheAndSyncsTheDelta) {
    serveRows("/company/member-list/select", {syncRow("1", "Aye"), syncRow("2", "Bo")});
    start();
    open();
    EXPECT_EQ(shownNames(), (QStringList{"Aye", "Bo"}));
    // With nothing cached, the check runs first and supplies the cursor T1, then the full roster
    // is loaded. Because T1 is fetched before the rows, a row changed between the two requests is
    // still newer than the stored cursor.
    ASSERT_EQ(memberRequests().size(), 2);
    EXPECT_TRUE(memberRequests()[0].startsWith("/select/check?since=")) << "the cursor first";
    EXPECT_TRUE(memberRequests()[0].endsWith("Z&status=active"));
    EXPECT_EQ(memberRequests()[1], "/select?status=active");
    EXPECT_EQ(cachedNames(), (QStringList{"Aye", "Bo"}));
    EXPECT_EQ(local->getCursor("c1"), QString("T1"));
    settle();
    EXPECT_TRUE(whispers.isEmpty()) << "a cold load asks nothing more";
    EXPECT_EQ(memberRequests().size(), 2);

    // A restart: the cached roster shows before any request, then the whisper asks.
    answerWhisper = [](const QJsonObject&) { return checkReply("T2", true); };
    serveRows("/company/member-list/select/sync", {syncRow("2", "Bo Bo"), syncRow("3", "Cy")});
    start();
    // The first open() left 2 here, and that would hide the value this second open() is meant to
    // record.
    requestsWhenShown = -1;
    open();
    EXPECT_EQ(requestsWhenShown, 0);
    ASSERT_FALSE(seen.isEmpty());
    ASSERT_TRUE(SocketHarness::spin([&] { return shownNames().size() == 3; }));
    ASSERT_EQ(whispers.size(), 1);
    EXPECT_EQ(whispers[0], (QJsonObject{{"since", "T1"}, {"status", "active"}}));
    EXPECT_EQ(shownNames(), (QStringList{"Aye", "Bo Bo", "Cy"}));
    // The delta is requested from the old cursor T1, and T2 from the reply is stored once it is
    // in. Cached Aye and Bo with incoming 2 Bo Bo and 3 Cy give Aye, Bo Bo and Cy.
    EXPECT_EQ(memberRequests(), QStringList{"/select/sync?since=T1&status=active"});
    EXPECT_EQ(cachedNames(), (QStringList{"Aye", "Bo Bo", "Cy"}));
    EXPECT_EQ(local->getCursor("c1"), QString("T2"));
}

TEST_F(RosterSyncTest, ResetWinsOverSyncAndSilenceFallsBackToOneHttpCheck) {
    seed("c1", {syncRow("1", "Aye"), syncRow("2", "Bo")}, "T1");
    serveRows("/company/member-list/select", {syncRow("1", "Aye"), syncRow("4", "Dee")});
    // Both flags are set. A reload replaces the roster, so Bo, who is not among the served rows,
    // disappears; a delta would have left him in place.
    answerWhisper = [](const QJsonObject&) { return checkReply("T3", true, true); };
    start();
    open();
    ASSERT_TRUE(SocketHarness::spin([&] { return shownNames() == QStringList{"Aye", "Dee"}; }));
    EXPECT_EQ(memberRequests(), QStringList{"/select?status=active"}) << "a reload, not a sync";
    EXPECT_EQ(cachedNames(), (QStringList{"Aye", "Dee"}));
    EXPECT_EQ(local->getCursor("c1"), QString("T3"));

    // Both flags clear: nothing changes.
    answerWhisper = [](const QJsonObject&) { return checkReply("T3", false); };
    socket.backend.clearRequests();
    runTask(container->read(memberSocketCheckProvider)->requestCheck(), 10000);
    settle();
    EXPECT_TRUE(memberRequests().isEmpty());

    // No reply within 5 s: exactly one HTTP check, from the stored cursor.
    answerWhisper = nullptr;
    socket.advance(1000);
    runTask(container->read(memberSocketCheckProvider)->requestCheck(), 10000);
    settle();
    // The whisper is out but the clock has not moved since, so the fallback must not have run yet.
    EXPECT_TRUE(memberRequests().isEmpty());
    socket.advance(5000);
    ASSERT_TRUE(SocketHarness::spin([&] { return !memberRequests().isEmpty(); }));
    settle();
    EXPECT_EQ(memberRequests(), QStringList{"/select/check?since=T3&status=active"});
}

TEST_F(RosterSyncTest, RechecksDuringAColdLoadCollapseIntoOneLaterCheck) {
    // Holding the replies keeps the cold load open for as long as the test needs. QPointer turns
    // null if a responder is deleted in the meantime.
    QList<QPointer<FakeHttpResponder>> held;
    socket.backend.onDeferred(
        "GET", "/company/member-list/select",
        [&held](const FakeHttpRequest&, FakeHttpResponder* responder) { held << responder; });
    start();
    seen.clear();
    // open() cannot be used here, because it waits for a first value and the held reply keeps that
    // from arriving.
    subscriptions.push_back(container->listen(companySelectMembersProvider, [] {}));
    ASSERT_TRUE(SocketHarness::spin([&] { return !held.isEmpty(); }));
    for (int i = 0; i < 3; ++i) {
        // Started but not waited for, so all three requests fall inside the running load.
        QCoro::Task<void> asking = notifier().recheck();
        Q_UNUSED(asking);
    }
    // The two are the cold load's own check and its held roster request.
    EXPECT_EQ(memberRequests().size(), 2) << "nothing more while the load runs";
    held.takeFirst()->send(
        FakeHttpReply::json(200, QJsonObject{{"data", QJsonArray{syncRow("1", "Aye")}}}));
    ASSERT_TRUE(SocketHarness::spin([&] { return roster().hasValue(); }));
    settle();
    const QStringList requests = memberRequests();
    // The three rechecks add one request between them, and it uses T1, the cursor the cold load
    // has just stored. It goes over HTTP, as the empty whisper list confirms.
    ASSERT_EQ(requests.size(), 3) << requests.join('\n').toStdString();
    EXPECT_EQ(requests[2], "/select/check?since=T1&status=active");
    EXPECT_TRUE(whispers.isEmpty());
}

TEST_F(RosterSyncTest, ForeignRowsAndAnOldCompanysLateRowsAreNeverWritten) {
    seed("c1", {syncRow("1", "Aye")}, "T1");
    seed("c2", {syncRow("8", "Hla", "c2")}, "U1");
    // One row of company c9 spoils the whole reload: the valid row is not written either, and the
    // cursor stays at T1 although the check reported T2.
    serveRows("/company/member-list/select", {syncRow("1", "Aye"), syncRow("9", "Zaw", "c9")});
    answerWhisper = [](const QJsonObject&) { return checkReply("T2", false, true); };
    DevLogCapture log;
    start();
    open();
    ASSERT_TRUE(SocketHarness::spin([&] { return memberRequests().size() == 1; }));
    settle();
    EXPECT_EQ(log.lines
                  .filter("CompanySelectMembersNotifier: refresh skipped, cache kept: "
                          "unexpected_error")
                  .size(),
              1);
    EXPECT_EQ(shownNames(), QStringList{"Aye"});
    EXPECT_EQ(cachedNames(), QStringList{"Aye"});
    EXPECT_EQ(local->getCursor("c1"), QString("T1"));

    // A reload under way when the company changes: its rows arrive for nobody.
    QList<QPointer<FakeHttpResponder>> held;
    socket.backend.onDeferred(
        "GET", "/company/member-list/select",
        [&held](const FakeHttpRequest&, FakeHttpResponder* responder) { held << responder; });
    // The switch to c2 may send a whisper of its own; left unanswered, it cannot add a sync or
    // reload to this part.
    answerWhisper = nullptr;
    // Hands the reset result to the notifier directly, without a whisper. The task is kept in a
    // variable while the test goes on around it.
    QCoro::Task<void> applying = notifier().applySocketCheckResult({QString("T5"), false, true});
    // The request has to be under way before the company changes, otherwise there would be no late
    // reply to test.
    ASSERT_TRUE(SocketHarness::spin([&] { return !held.isEmpty(); }));
    container->read(rosterCompanyProvider).set("c2");
    ASSERT_TRUE(SocketHarness::spin([&] { return shownNames() == QStringList{"Hla"}; }));
    // These rows do belong to c1, so the company check alone would let them through; they must be
    // dropped because c1 is no longer current.
    held.takeFirst()->send(FakeHttpReply::json(
        200, QJsonObject{{"data", QJsonArray{syncRow("1", "Aye 2"), syncRow("5", "Five")}}}));
    settle();
    // Looks in c1's cache, since that is where the late rows would have landed.
    EXPECT_EQ(cachedNames("c1"), QStringList{"Aye"});
    EXPECT_EQ(local->getCursor("c1"), QString("T1"));
    EXPECT_EQ(shownNames(), QStringList{"Hla"});
}

TEST_F(RosterSyncTest, AReconnectionRechecksAndNoCompanyMeansTheServersRosterOnly) {
    seed("c1", {syncRow("1", "Aye")}, "T1");
    answerWhisper = [](const QJsonObject&) { return checkReply("T1", false); };
    start();
    open();
    settle();
    socket.backend.clearRequests();
    socket.backend.dropAllConnections();
    // Waits until the client has noticed the drop; the reconnection then needs the clock to move.
    ASSERT_TRUE(SocketHarness::spin([&] { return !socket.service->isConnected(); }));
    socket.advance(2500);
    ASSERT_TRUE(SocketHarness::spin([&] { return !memberRequests().isEmpty(); }));
    settle();
    // The recheck after a reconnection goes over HTTP even though the server would answer a
    // whisper, and it starts from the stored cursor.
    EXPECT_EQ(memberRequests(), QStringList{"/select/check?since=T1&status=active"});

    serveRows("/company/member-list/select", {syncRow("6", "Six", "c6")});
    socket.backend.clearRequests();
    container->read(rosterCompanyProvider).set("");
    // The row carries c6 and is shown all the same, so rows are not matched against a company on
    // this path. There is also no check request ahead of the load.
    ASSERT_TRUE(SocketHarness::spin([&] { return shownNames() == QStringList{"Six"}; }));
    EXPECT_EQ(memberRequests(), QStringList{"/select?status=active"});
    EXPECT_EQ(container->listenerCount(memberSocketCheckResultProvider), 1)
        << "only the coordinator listens";
    // A recheck without a company must do nothing, so the count stays at the one load from above.
    runTask(notifier().recheck(), 10000);
    settle();
    EXPECT_EQ(memberRequests().size(), 1);
}

} // namespace
