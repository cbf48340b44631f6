/*
 * Checks the state behind the company screens without any widgets: the fetched list, its retries,
 * the current company, role changes and the event for a new company. The tests store a session,
 * start a container and act through its providers, then compare three places that must agree: the
 * session state, the notifier and the stored preferences. Two kinds of time are in play. Requests
 * run in real time and are awaited with spinUntil or finish, while retry timers run on a fake
 * clock that moves when a test advances it.
 */
#include "company_state_harness.h"
#include "dev_log_capture.h"

#include "core/network/connectivity_providers.h"
#include "core/socket/families/company_list_socket_provider.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/presentation/current_company_providers.h"
#include "framework/state/provider_container.h"

#include <QCoreApplication>
#include <QJsonDocument>

namespace {

const QString listPath = QStringLiteral("/company/list");
const QString switchPath = QStringLiteral("/company/switch");

// Both companies come from the fixture that the backend also serves, so a stored list of the two
// equals a fetched one. A hand-made company would differ and count as a change.
Company acme() {
    return Company::fromJson(stateFixture("company_list.json")["data"][0].toObject());
}
Company beta() {
    return Company::fromJson(stateFixture("company_list.json")["data"][1].toObject());
}

// The reference points into the container's state, so callers fetch it anew for each check.
const AsyncValue<QList<Company>>& listState(ProviderContainer& c) {
    return c.read(companyListProvider).state();
}

QStringList ids(const QList<Company>& companies) {
    QStringList result;
    for (const Company& c : companies) {
        // A company without an id becomes an empty text, which keeps the positions in step with
        // the list.
        result << c.id.value_or(QString());
    }
    return result;
}

// Waits (real time: the request is on the loopback network) until the list has settled.
bool settled(ProviderContainer& c) {
    // This looks at the loading flag alone, so a failed fetch counts as settled too.
    return spinUntil([&c] { return !listState(c).isLoading(); });
}

} // namespace

TEST_F(CompanyStateTest, ListFetchKeepsTheSessionInStepOnlyWhenTheListDiffers) {
    storeSession({acme(), beta()}, acme());
    ProviderContainer& c = start();
    int sessionChanges = 0;
    // Listening starts after the session is restored, so changes made by the restore are not
    // counted. The handle is kept to keep the subscription.
    auto watch = c.listen(sessionProvider, [&sessionChanges] { ++sessionChanges; });
    api.backend.onJson("GET", listPath, 200, stateFixture("company_list.json"));
    // The callback is empty because the test wants the subscription itself, which sets off the
    // fetch, and reads the state directly.
    auto list = c.listen(companyListProvider, [] {});
    ASSERT_TRUE(settled(c));
    EXPECT_EQ(ids(listState(c).value()), (QStringList{"c-1", "c-2"}));
    EXPECT_EQ(sessionChanges, 0) << "an identical list leaves the session alone";

    api.backend.onJson("GET", listPath, 200, stateFixture("company_list_renamed.json"));
    // Makes the list fetch again, this time with the renamed company as the reply.
    c.invalidate(companyListProvider);
    ASSERT_TRUE(settled(c));
    // The new name has to reach both the session in memory and the stored list, or a restart would
    // bring the old one back.
    EXPECT_EQ(c.read(sessionProvider).state().companies[0].name, "Acme Renamed");
    EXPECT_TRUE(storedString("companies").contains("Acme Renamed"));
    EXPECT_EQ(c.read(companyListStaleGenProvider).state(), 0);
}

TEST_F(CompanyStateTest, FailedFetchesServeTheStoredListAndRetryFourTimesThenOnReconnect) {
    storeSession({acme(), beta()}, acme());
    ProviderContainer& c = start();
    // One registration answers every GET until it is replaced, so it covers the first fetch and
    // the four retries.
    api.backend.onJson("GET", listPath, 500, stateFixture("server_error_500.json"));
    // Read for its effect, not its value, and before the first fetch so that it is in place when
    // that fails.
    c.read(companyListRecoveryProvider);
    DevLogCapture log;
    auto list = c.listen(companyListProvider, [] {});
    ASSERT_TRUE(settled(c));

    EXPECT_EQ(ids(listState(c).value()), (QStringList{"c-1", "c-2"}));
    // Each failure that is covered by the stored list adds one to this counter: 1 after the first
    // fetch, 5 after four retries.
    EXPECT_EQ(c.read(companyListStaleGenProvider).state(), 1);
    // The text after the dash is left open, so the check does not depend on how the error is
    // worded.
    EXPECT_TRUE(log.lines.filter("CompanyList: serving 2 persisted companies — ").size() == 1)
        << log.lines.join('\n').toStdString();

    // The upper end of each back-off window: 500 ms, 1 s, 2 s, 4 s.
    const std::int64_t windows[] = {500, 1000, 2000, 4000};
    // The first fetch was request 1, so attempt 0 brings the total to 2 and attempt 3 to 5.
    // Advancing by the upper end fires the timer wherever in its window it was set.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Exactly one timer may wait at a time; a second would double the retries.
        EXPECT_EQ(api.time.pendingTimers(), 1) << attempt;
        api.time.advance(windows[attempt]);
        // Moving the clock only starts the request; the reply still takes real time.
        ASSERT_TRUE(settled(c));
        EXPECT_EQ(api.backend.requestsTo(listPath, "GET").size(), attempt + 2);
    }
    EXPECT_EQ(c.read(companyListStaleGenProvider).state(), 5);
    EXPECT_EQ(api.time.pendingTimers(), 0) << "a fifth failure schedules nothing";
    // A minute is far beyond the longest window, so a retry scheduled by mistake would show up in
    // the count.
    api.time.advance(60'000);
    EXPECT_EQ(api.backend.requestsTo(listPath, "GET").size(), 5);

    // Connectivity back: one fetch at once, which succeeds and ends the streak.
    api.backend.onJson("GET", listPath, 200, stateFixture("company_list.json"));
    // The working reply is registered first, because this change triggers the fetch at once.
    c.read(checkHasInternetProvider).set(true);
    ASSERT_TRUE(spinUntil([&] { return api.backend.requestsTo(listPath, "GET").size() == 6; }));
    ASSERT_TRUE(settled(c));
    EXPECT_EQ(c.read(companyListStaleGenProvider).state(), 0);
    EXPECT_TRUE(log.lines.contains("CompanyList: internet restored — refetching company list"));
}

TEST_F(CompanyStateTest, FailedFetchWithoutAStoredListIsAnErrorAndNoRetry) {
    storeSession({}, std::nullopt);
    ProviderContainer& c = start();
    api.backend.onJson("GET", listPath, 500, stateFixture("server_error_500.json"));
    c.read(companyListRecoveryProvider);
    auto list = c.listen(companyListProvider, [] {});
    ASSERT_TRUE(settled(c));

    ASSERT_TRUE(listState(c).hasError());
    EXPECT_EQ(listState(c).error().message, "Server Error");
    // The counter stays at 0 since there was no stored list to serve, and without that no retry is
    // scheduled.
    EXPECT_EQ(c.read(companyListStaleGenProvider).state(), 0);
    EXPECT_EQ(api.time.pendingTimers(), 0);
}

TEST_F(CompanyStateTest, SwitchStoresTheCompanyResetsTheScopeAndTheNextContainerReadsIt) {
    storeSession({acme(), beta()}, acme());
    ProviderContainer& c = start();
    api.backend.onJson("POST", switchPath, 200, stateFixture("company_switch.json"));
    // This reference belongs to the first container and ends with it at the second start() below.
    CurrentCompanyNotifier& notifier = c.read(currentCompanyNotifierProvider);
    ASSERT_EQ(notifier.company()->id, "c-1");

    auto result = finish(notifier.switchCompanyAndReset(beta()));
    ASSERT_TRUE(result.isDone());
    ASSERT_TRUE(result.get().isSuccess());
    const auto requests = api.backend.requestsTo(switchPath, "POST");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].jsonObject().value("company_id").toString(), "c-2");
    // The id is read back through Company::fromJson, as a bare text search could match "c-2" in
    // another field.
    EXPECT_EQ(Company::fromJson(
                  QJsonDocument::fromJson(storedString("current_company").toUtf8()).object())
                  .id,
              "c-2");
    // The reset comes through the event loop after the task has finished, so it is counted once
    // the queue has run.
    QCoreApplication::processEvents();
    EXPECT_EQ(scope->resets, 1);

    // A second container over the same stores shows that the switch survives a restart.
    ProviderContainer& next = start();
    EXPECT_EQ(next.read(currentCompanyProvider)->id, "c-2");
    EXPECT_EQ(next.read(currentCompanyNotifierProvider).company()->id, "c-2");
    EXPECT_FALSE(next.read(isCurrentCompanyOwnerProvider));
}

TEST_F(CompanyStateTest, SwitchToTheCurrentOrARefusedOrAnIdlessCompanyChangesNothing) {
    storeSession({acme(), beta()}, acme());
    ProviderContainer& c = start();
    api.backend.onJson("POST", switchPath, 422, stateFixture("switch_refused_422.json"));
    CurrentCompanyNotifier& notifier = c.read(currentCompanyNotifierProvider);
    // The stored text is kept as it was at the start and compared after each case, so even a
    // rewrite with other content would show.
    const QString stored = storedString("current_company");

    struct Case {
        const char* name;
        Company target;
        bool success;
        QString message;
        // Counts requests since the start of the test, not per case: 0, then 1 for the refused
        // switch, and still 1 afterwards because a company without an id sends nothing.
        int requests;
    };
    Company idless = company(QString(), "Nowhere");
    // company() sets the id even for a null text, so the optional has to be emptied by hand to get
    // a company with no id at all.
    idless.id.reset();
    const Case cases[] = {
        {"already current", acme(), true, {}, 0},
        {"refused", beta(), false, "You are not a member of this company", 1},
        {"no id", idless, false, "Invalid company", 1},
    };
    for (const Case& k : cases) {
        auto result = finish(notifier.switchCompanyAndReset(k.target));
        ASSERT_TRUE(result.isDone()) << k.name;
        EXPECT_EQ(result.get().isSuccess(), k.success) << k.name;
        // A success carries no error, so it compares as an empty text with the empty message of
        // the first case.
        EXPECT_EQ(result.get().error().value_or(QString()), k.message) << k.name;
        EXPECT_EQ(api.backend.requestsTo(switchPath, "POST").size(), k.requests) << k.name;
        // Lets a queued reset run before the count is compared with 0.
        QCoreApplication::processEvents();
        EXPECT_EQ(scope->resets, 0) << k.name;
        EXPECT_EQ(storedString("current_company"), stored) << k.name;
        EXPECT_EQ(notifier.company()->id, "c-1") << k.name;
    }
}

TEST_F(CompanyStateTest, RoleUpdateFollowsIntoSessionStoreAndOwnerFlag) {
    storeSession({acme()}, acme());
    ProviderContainer& c = start();
    int companyChanges = 0;
    // Counts notifications of the provider; reading the value through it works all the same.
    auto watch = c.listen(currentCompanyProvider, [&companyChanges] { ++companyChanges; });
    EXPECT_TRUE(c.read(isCurrentCompanyOwnerProvider));

    Role member;
    member.id = "r-5";
    member.name = "Editor";
    member.slug = "editor";
    member.systemType = "member";
    // The task is awaited because the update also writes to the store, which is checked below.
    runTask(c.read(currentCompanyNotifierProvider).updateCurrentCompanyRole(member));

    const Company& current = *c.read(sessionProvider).state().currentCompany;
    // roleName is a field of its own on the company and has to follow the name of the new role.
    EXPECT_EQ(current.roleName, "Editor");
    EXPECT_EQ(c.read(currentCompanyNotifierProvider).company()->role->slug, "editor");
    EXPECT_TRUE(storedString("current_company").contains("\"slug\":\"editor\""));
    EXPECT_FALSE(c.read(isCurrentCompanyOwnerProvider));
    EXPECT_EQ(companyChanges, 0) << "same company id: currentCompanyProvider does not notify";

    // A slug of "owner" is enough, whatever the system type.
    member.slug = "owner";
    runTask(c.read(currentCompanyNotifierProvider).updateCurrentCompanyRole(member));
    EXPECT_TRUE(c.read(isCurrentCompanyOwnerProvider));
}

TEST_F(CompanyStateTest, TheSessionHoldsTheCurrentCompanyAndTheNotifierReadsIt) {
    storeSession({acme(), beta()}, acme());
    ProviderContainer& c = start();
    ASSERT_EQ(c.read(currentCompanyNotifierProvider).company()->id, "c-1");

    // A change made on the session shows in the notifier.
    c.read(sessionProvider).updateCurrentCompany(beta());
    // The notifier is asked for its company again after the change; no wait is needed.
    EXPECT_EQ(c.read(currentCompanyNotifierProvider).company()->id, "c-2");

    // A change made through the notifier lands in the session, which stores it.
    runTask(c.read(currentCompanyNotifierProvider).updateCurrentCompany(acme()));
    EXPECT_EQ(c.read(sessionProvider).state().currentCompany->id, "c-1");
    EXPECT_EQ(c.read(currentCompanyNotifierProvider).company()->id, "c-1");
    // Checks the stored copy too, since a restart reads the company from there and not from
    // memory.
    EXPECT_EQ(Company::fromJson(
                  QJsonDocument::fromJson(storedString("current_company").toUtf8()).object())
                  .id,
              "c-1");
}

TEST_F(CompanyStateTest, RoleUpdateWithoutAnyCurrentCompanyOnlyLogs) {
    storeSession({}, std::nullopt);
    ProviderContainer& c = start();
    // Created after start(), so the log holds nothing from restoring the session.
    DevLogCapture log;
    Role role;
    role.id = "r-1";
    runTask(c.read(currentCompanyNotifierProvider).updateCurrentCompanyRole(role));
    EXPECT_TRUE(log.lines.contains(
        "CurrentCompanyNotifier: updateCurrentCompanyRole skipped — no current company"));
    EXPECT_FALSE(c.read(sessionProvider).state().currentCompany.has_value());
    // storedString gives an empty text for a missing key, so this shows that no company was stored
    // for the role.
    EXPECT_TRUE(storedString("current_company").isEmpty());
}

TEST_F(CompanyStateTest, NewCompanyEventReachesTheSessionAndRefetchesTheList) {
    storeSession({}, std::nullopt);
    ProviderContainer& c = start();
    api.backend.onJson("GET", listPath, 200, stateFixture("company_list.json"));
    auto list = c.listen(companyListProvider, [] {});
    // Waiting for a value as well as for the end of loading makes an error fail here and not
    // further down.
    ASSERT_TRUE(spinUntil([&] { return listState(c).hasValue() && !listState(c).isLoading(); }));
    // The later check is relative to this number, so it does not matter how many fetches the start
    // needed.
    const int fetches = api.backend.requestsTo(listPath, "GET").size();

    // The handlers are built and called directly, so the test needs no socket connection.
    CompanyListSocketHandlers handlers(c);
    handlers.onNewCompany(stateFixture("new_company_event.json"));

    const SessionState& session = c.read(sessionProvider).state();
    EXPECT_TRUE(session.hasCompany);
    ASSERT_TRUE(session.currentCompany.has_value());
    // The served list holds c-1 and c-2, so c-7 can only come from the event.
    EXPECT_EQ(session.currentCompany->id, "c-7");
    EXPECT_TRUE(storedString("current_company").contains("c-7"));
    // The session is updated by the time the handler returns, but the new fetch goes over the
    // network and has to be awaited.
    ASSERT_TRUE(
        spinUntil([&] { return api.backend.requestsTo(listPath, "GET").size() == fetches + 1; }));
}
