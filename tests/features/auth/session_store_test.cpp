/*
 * Drives SessionNotifier through sign-in, restore, company and user updates and sign-out, and
 * checks the resulting state, stored data and error-report calls. The token lives in the secure
 * store and the rest in a preference file. start() builds a container and restores the session at
 * once; restart() also closes and reopens the preferences, so the state seen after it has come
 * from storage. The last test builds its own container around a store that answers late, to
 * observe the loading state.
 */
#include "auth_test_support.h"
#include "dev_log_capture.h"
#include "test_dirs.h"

#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_token_store.h"
#include "features/auth/data/error_report_scope.h"
#include "features/auth/domain/login_response.h"
#include "features/auth/presentation/session_providers.h"
#include "shared/env.h"
#include "utils/shared_pref_utils.h"

#include "framework/async/coro.h"
#include "framework/state/provider_container.h"

#include <QCoroSignal>
#include <QJsonArray>

namespace {

// The same token that login_response_full.json carries, so tests can look for it in the store and
// in log lines.
const QString kToken = QStringLiteral("secret-token-123");

// Records the error-report scope calls in order.
class RecordingReportScope final : public ErrorReportScope {
public:
    // The record puts id and name before the email, unlike the parameters, and the expected
    // strings follow that order. One arg() call with three strings fills them in a single pass, so
    // a %1 inside a name is not replaced again.
    void setUser(const QString& email, const QString& id, const QString& name) override {
        calls << QStringLiteral("setUser %1 %2 %3").arg(id, name, email);
    }
    void setRoleTag(const QString& role) override { calls << "role " + role; }
    // QJsonObject keeps its keys sorted, so company_id comes before user_id however they were
    // inserted, and the expected text can be exact.
    void setUserInfoTag(const QJsonObject& info) override {
        calls << "user_info " +
                     QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact));
    }
    void clearUser() override { calls << "clearUser"; }
    void removeRoleTag() override { calls << "removeRole"; }
    void removeUserInfoTag() override { calls << "removeUserInfo"; }

    QStringList calls;
};

// The stores of one device: a preference file and a secure store that outlive the
// app's containers, so a "restart" is a fresh store object and container over them.
class SessionStoreTest : public ::testing::Test {
protected:
    // The key override comes before openPrefs(), so that it is in force whenever the preferences
    // are used.
    void SetUp() override {
        Env::setOverrideForTesting(QStringLiteral("SH_ENCRYPT_KEY"),
                                   QStringLiteral("0123456789abcdef"));
        openPrefs();
    }
    // Undoes the setup from the user down: the container with its notifier, then the preferences
    // it writes to, then the key. The shared instance and the override are global and would
    // otherwise leak into the next test.
    void TearDown() override {
        container.reset();
        closePrefs();
        Env::clearOverridesForTesting();
    }

    // init() has to finish before the object becomes the shared instance, or app code could read
    // preferences that are not loaded yet. The member and the shared instance are one object, so
    // direct reads in a test see what the session wrote.
    void openPrefs() {
        prefs = std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json"));
        runTask(prefs->init());
        SharedPrefUtils::setInstance(prefs);
    }
    // Both references are dropped, the shared one and the member, so openPrefs() must load from
    // the file again. With no preferences open the flush is skipped. The extra "flush" key stays
    // in the file.
    void closePrefs() {
        if (prefs) {
            // Writes reach the file in order: once this one is there, all are.
            runTask(prefs->saveString(QStringLiteral("flush"), QStringLiteral("1")));
        }
        SharedPrefUtils::setInstance(nullptr);
        prefs.reset();
    }
    // A new container, as the session scope makes one, restored at once.
    SessionNotifier& start() {
        // The old container goes before the new one is built, so that two sessions do not work on
        // the same stores. The scope is new as well, so its calls hold only what happened since
        // this start.
        container.reset();
        scope = std::make_shared<RecordingReportScope>();
        container = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
            secureStoreProvider.overrideWithValue(secure),
            errorReportScopeProvider.overrideWithValue(scope),
        });
        SessionNotifier& notifier = container->read(sessionProvider);
        // Not awaited, yet tests read the state as soon as start() returns. That works because the
        // in-memory secure store answers at once; a store that suspends needs the event loop, as
        // the last test shows.
        notifier.restoreSession();
        return notifier;
    }
    // Quits and starts again over the same files and secure store.
    SessionNotifier& restart() {
        // The notifier must be gone before its preferences are closed. The secure store is left
        // alone, so a token written earlier is still there.
        container.reset();
        closePrefs();
        openPrefs();
        return start();
    }
    // The reference belongs to the current container's notifier, so call this again after start()
    // or restart() and do not keep the result across them.
    const SessionState& session() { return container->read(sessionProvider).state(); }
    // nullopt means there is no entry at all, which is not the same as a stored empty string.
    std::optional<QString> storedToken() { return *runTask(secure->read("token")); }

    // Declared first and so destroyed last, after the members that may still use its files.
    TestDirs dirs;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::shared_ptr<InMemorySecureStore> secure = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<RecordingReportScope> scope;
    std::unique_ptr<ProviderContainer> container;
};

} // namespace

TEST_F(SessionStoreTest, ASignInSurvivesARestart) {
    runTask(start().saveSession(LoginResponse::fromJson(authFixture("login_response_full.json"))));
    EXPECT_EQ(storedToken(), kToken);
    EXPECT_EQ(prefs->getString("company_id"), QStringLiteral("c1"));
    EXPECT_NE(prefs->getString("user"), std::nullopt);
    EXPECT_FALSE(prefs->getString("user")->contains("Su Su")) << "the user record is encrypted";

    restart();
    const SessionState& s = session();
    EXPECT_TRUE(s.isAuthenticated());
    EXPECT_EQ(s.token, kToken);
    ASSERT_TRUE(s.user);
    EXPECT_EQ(s.user->name, QStringLiteral("Su Su"));
    EXPECT_TRUE(s.hasCompany);
    EXPECT_FALSE(s.hasInvitation);
    EXPECT_TRUE(s.hasExternalConversation);
    EXPECT_TRUE(s.isTolvikConnected);
    ASSERT_EQ(s.companies.size(), 2);
    ASSERT_TRUE(s.currentCompany);
    EXPECT_EQ(s.currentCompany->role->permissions, QStringList{"invite_user"});
    // restart() made a new scope, so these three calls come from the restore alone and not from
    // the sign-in before it.
    EXPECT_EQ(scope->calls, (QStringList{"setUser u1 Su Su su@example.test", "role admin",
                                         R"(user_info {"company_id":"c1","user_id":"u1"})"}));
    EXPECT_EQ(prefs->getString("last_session_user_id"), QStringLiteral("u1"))
        << "the owner is backfilled from the restored session";

    const AsyncValue<bool>& authenticated = container->read(isAuthenticatedProvider);
    ASSERT_TRUE(authenticated.hasValue());
    EXPECT_TRUE(authenticated.value());
    EXPECT_EQ(container->read(tokenProvider).value(), kToken);
}

TEST_F(SessionStoreTest, ABareReplyLeavesMissingKeysMissing) {
    runTask(start().saveSession(LoginResponse::fromJson(authFixture("login_response_bare.json"))));
    EXPECT_FALSE(prefs->containsKey("companies")) << "an empty list is not written";
    EXPECT_FALSE(prefs->containsKey("current_company"));
    // The flag is stored as text, and a "no" is written out instead of leaving the key missing
    // like the two above.
    EXPECT_EQ(prefs->getString("has_company"), QStringLiteral("false"));

    restart();
    EXPECT_TRUE(session().isAuthenticated());
    EXPECT_TRUE(session().companies.isEmpty());
    EXPECT_FALSE(session().currentCompany);
    // Without a company the tag still has company_id, as an explicit null.
    EXPECT_EQ(scope->calls.last(), R"(user_info {"company_id":null,"user_id":"u9"})");
}

// The cases build on one another: the token written for the second stays in the secure store until
// the third overwrites it with an empty one.
TEST_F(SessionStoreTest, RestoreCasesOfTokenAndUser) {
    // Nothing stored: signed out, no error-report user.
    start();
    EXPECT_FALSE(session().isAuthenticated());
    EXPECT_FALSE(session().user);
    EXPECT_TRUE(scope->calls.isEmpty());

    // A token without a readable user: signed in without a user, no scope attached.
    runTask(secure->write("token", kToken));
    restart();
    EXPECT_TRUE(session().isAuthenticated());
    EXPECT_FALSE(session().user);
    EXPECT_TRUE(scope->calls.isEmpty());

    // An empty token counts as signed out even with a user stored.
    User user = User::fromJson(authFixture("user_last_login_text.json"));
    runTask(prefs->saveObject([](const User& u) { return u.toJson(); }, user));
    runTask(secure->write("token", QString()));
    restart();
    EXPECT_FALSE(session().isAuthenticated());
    // The stored user is loaded even when signed out, so a user being present does not prove a
    // sign-in; isAuthenticated() has to be asked.
    ASSERT_TRUE(session().user);
    EXPECT_TRUE(scope->calls.isEmpty());
    EXPECT_FALSE(prefs->containsKey("last_session_user_id"));
}

TEST_F(SessionStoreTest, AUserWithoutIdClearsTheStoredSession) {
    User user = User::fromJson(authFixture("user_last_login_text.json"));
    user.id.clear();
    runTask(prefs->saveObject([](const User& u) { return u.toJson(); }, user));
    runTask(prefs->saveString("companies", "[]"));
    // Stored to show that it outlives the clearing, which removes the token, the user and the
    // companies but leaves this id.
    runTask(prefs->saveString("last_session_user_id", "u2"));
    runTask(secure->write("token", kToken));

    DevLogCapture log;
    restart();
    // The clearing runs on after the restore; wait for its last step.
    ASSERT_TRUE(asyncdetail::spinEventLoopUntil(
        [&] { return scope->calls.contains("removeUserInfo"); }, 5000));
    EXPECT_TRUE(log.lines.contains("SessionNotifier: restored user has no id — "
                                   "clearing session to force re-login"));
    EXPECT_FALSE(session().isAuthenticated());
    EXPECT_FALSE(session().user);
    EXPECT_EQ(storedToken(), std::nullopt) << "the token is deleted";
    EXPECT_FALSE(prefs->containsKey("user"));
    EXPECT_FALSE(prefs->containsKey("companies"));
    EXPECT_EQ(prefs->getString("last_session_user_id"), QStringLiteral("u2"));
    // The list is compared whole, so it also proves that no setUser call was made for the user
    // without an id.
    EXPECT_EQ(scope->calls, (QStringList{"clearUser", "removeRole", "removeUserInfo"}));

    // A second start shows that the clearing reached the stores and not just the state in memory.
    restart();
    EXPECT_FALSE(session().isAuthenticated());
}

TEST_F(SessionStoreTest, DamagedStoredCompaniesAreDroppedWithALogLine) {
    runTask(secure->write("token", kToken));
    // Both values are valid JSON of the wrong shape: a number stands among the companies, and the
    // role is a text. One bad entry drops the whole list, c1 included, while the token still signs
    // the session in.
    runTask(prefs->saveString("companies", R"([{"id":"c1"}, 5])"));
    runTask(prefs->saveString("current_company", R"({"id":"c1","role":"admin"})"));
    DevLogCapture log;
    restart();
    EXPECT_TRUE(session().isAuthenticated());
    EXPECT_TRUE(session().companies.isEmpty());
    EXPECT_FALSE(session().currentCompany);
    EXPECT_EQ(log.lines.filter("error restoring companies — ").size(), 1);
    // The second log line shows that the current company is still tried after the list has failed.
    EXPECT_EQ(log.lines.filter("error restoring current company — ").size(), 1);
}

TEST_F(SessionStoreTest, CompanyOperationsUpdateStateStoreAndScope) {
    SessionNotifier& notifier = start();
    // This reply brings a user but no company, so the first company below finds the current place
    // empty.
    runTask(notifier.saveSession(LoginResponse::fromJson(authFixture("login_response_bare.json"))));
    Company a = Company::fromJson(QJsonObject{{"id", "a"}, {"name", "A"}});
    Company b = Company::fromJson(QJsonObject{{"id", "b"}, {"name", "B"}});

    // A socket company becomes current only when there is none.
    notifier.onNewCompanyReceived(a);
    // The company "a" has already filled the empty place, so "b" only joins the list, which is now
    // a, b.
    notifier.onNewCompanyReceived(b);
    EXPECT_EQ(session().currentCompany->id, QStringLiteral("a"));
    EXPECT_TRUE(session().hasCompany);
    // Re-adding moves it to the end, the current company stays.
    notifier.onNewCompanyReceived(a);
    // The size stays 2 because a company already listed is moved, not added twice: a, b becomes b,
    // a.
    ASSERT_EQ(session().companies.size(), 2);
    EXPECT_EQ(session().companies.last().id, QStringLiteral("a"));
    EXPECT_EQ(session().currentCompany->id, QStringLiteral("a"));

    Company created = Company::fromJson(QJsonObject{{"id", "n"}, {"name", "New"}});
    // Unlike one from the socket, a created company becomes current at once, here replacing "a",
    // and the report scope is told the new id.
    notifier.onCompanyCreated(created);
    EXPECT_EQ(session().currentCompany->id, QStringLiteral("n"));
    EXPECT_EQ(scope->calls.last(), R"(user_info {"company_id":"n","user_id":"u9"})");

    // An empty fetched list empties the state but not the store.
    notifier.updateCompanies({});
    EXPECT_TRUE(session().companies.isEmpty());
    // The company need not be in the list to become current: the list in the state is empty at
    // this point.
    notifier.updateCurrentCompany(b);
    EXPECT_EQ(scope->calls.last(), R"(user_info {"company_id":"b","user_id":"u9"})");

    restart();
    // The store still holds a, b and n from before the empty update, so three come back, while the
    // current company is the "b" set after it.
    EXPECT_EQ(session().companies.size(), 3);
    EXPECT_EQ(session().currentCompany->id, QStringLiteral("b"));
    EXPECT_EQ(prefs->getString("company_id"), QStringLiteral("b"));
    EXPECT_EQ(prefs->getString("has_company"), QStringLiteral("true"));
}

TEST_F(SessionStoreTest, AnUpdatedUserWithoutIdKeepsTheCurrentId) {
    SessionNotifier& notifier = start();
    User nameless = User::fromJson(QJsonObject{{"name", "Renamed"}});
    notifier.updateUser(nameless);
    EXPECT_EQ(session().userId(), QString()) << "no previous user: the empty id stays";

    runTask(notifier.saveSession(LoginResponse::fromJson(authFixture("login_response_full.json"))));
    // The update is not awaited. The flush in closePrefs(), reached through restart(), is what
    // makes sure the new name is in the file before it is read again.
    notifier.updateUser(nameless);
    // The id is carried over from the user in the state. Stored without one, the record would make
    // the next restore clear the session.
    EXPECT_EQ(session().userId(), QStringLiteral("u1"));
    EXPECT_EQ(session().user->name, QStringLiteral("Renamed"));
    restart();
    EXPECT_EQ(session().user->name, QStringLiteral("Renamed"));
    EXPECT_EQ(session().userId(), QStringLiteral("u1"));
}

TEST_F(SessionStoreTest, TheTokenNeverReachesALogLine) {
    DevLogCapture log;
    SessionNotifier& notifier = start();
    runTask(notifier.saveSession(LoginResponse::fromJson(authFixture("login_response_full.json"))));
    EXPECT_TRUE(session().toString().contains("token: ***"));
    restart();
    // restart() has destroyed the container that notifier came from, so the notifier must be read
    // again from the new one.
    runTask(container->read(sessionProvider).clearSession());
    // Over an empty log the loop would pass without checking anything, so at least one line is
    // required.
    EXPECT_FALSE(log.lines.isEmpty());
    for (const QString& line : log.lines) {
        EXPECT_FALSE(line.contains(kToken)) << line.toStdString();
        EXPECT_FALSE(line.contains("su@example.test")) << line.toStdString();
    }
    EXPECT_EQ(storedToken(), std::nullopt);
}

TEST_F(SessionStoreTest, TheDerivedProvidersLoadUntilASuspendedRestoreEnds) {
    // A secure store that answers only when told to, like a keychain behind D-Bus.
    class SlowSecureStore final : public SecureStore {
    public:
        QCoro::Task<std::optional<QString>> read(QString) override {
            // qCoro makes the signal awaitable, so the read stays suspended until the object name
            // changes. Setting the same name again emits nothing, so the test must use one that
            // differs from the initial empty name.
            auto released = qCoro(&gate, &QObject::objectNameChanged);
            co_await released;
            co_return QStringLiteral("late-token");
        }
        QCoro::Task<void> write(QString, QString) override { co_return; }
        QCoro::Task<void> remove(QString) override { co_return; }
        QObject gate;
    };
    // The test keeps its own reference, so that it can reach the gate after the container has been
    // given the store.
    auto slow = std::make_shared<SlowSecureStore>();
    ProviderContainer c(
        {secureStoreProvider.overrideWithValue(slow),
         errorReportScopeProvider.overrideWithValue(std::make_shared<RecordingReportScope>())});
    QList<bool> seen;
    auto sub = c.listen(isAuthenticatedProvider, [&](const AsyncValue<bool>& v) {
        // The value is read only once loading is over. Loading is recorded as false, so a final
        // true needs a finished restore that found a token.
        seen << (v.isLoading() ? false : v.value());
    });
    // This returns while the token read is still suspended, which lets the next line catch the
    // loading state.
    c.read(sessionProvider).restoreSession();
    EXPECT_TRUE(c.read(isAuthenticatedProvider).isLoading());
    slow->gate.setObjectName("go");
    // The restore may need turns of the event loop to finish after the signal. The limit makes a
    // restore that hangs fail the test instead of blocking it.
    ASSERT_TRUE(asyncdetail::spinEventLoopUntil(
        [&] { return !c.read(isAuthenticatedProvider).isLoading(); }, 5000));
    EXPECT_TRUE(c.read(isAuthenticatedProvider).value());
    EXPECT_EQ(seen.last(), true);
}
