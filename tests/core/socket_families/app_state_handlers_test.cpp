/*
 * Passes payloads directly to the socket family handlers and checks what they leave behind: state
 * in the container's providers, calls recorded by the harness's fakes, and lines in the developer
 * log. The handlers and the state() helper work on the same container, so a posted result can be
 * read as soon as the handler returns. Rejected payloads are checked from both sides, by the state
 * that stays unchanged and by the log line that tells why.
 */
#include "core/socket/check/socket_check_providers.h"
#include "core/socket/families/account_socket_providers.h"
#include "core/socket/families/active_now_socket_provider.h"
#include "core/socket/families/cached_list_socket_providers.h"
#include "core/socket/families/call_signal_model.h"
#include "core/socket/families/call_socket_provider.h"
#include "core/socket/families/company_list_socket_provider.h"
#include "core/socket/families/deposit_socket_provider.h"
#include "dev_log_capture.h"
#include "family_test_support.h"

#include <gtest/gtest.h>

namespace {

class AppStateHandlersTest : public testing::Test {
protected:
    // The provider is read again on each call, so an expectation sees the state as it is after the
    // latest handler call.
    template <class P> auto& state(const P& provider) {
        return harness.container->read(provider).state();
    }

    FamilyHarness harness;
    DevLogCapture log;
};

// --- cached lists ---

struct CachedListCase {
    // The table holds pointers to the spec functions and providers, so one loop can run the same
    // payloads through all four families.
    const CachedListFamilySpec& (*spec)();
    const NotifierProvider<SocketCheckResultNotifier>* results;
    const char* echoLine;
    const char* resultLine;
    const char* malformedLine;
};

// The families share one handler class and differ in their spec, so the same five payloads must
// give the same outcome with only the log wording changed.
TEST_F(AppStateHandlersTest, CachedListRepliesArePostedEchoesAndMalformedOnesDropped) {
    const CachedListCase cases[] = {
        {&noteFamilySpec, &noteSocketCheckResultProvider,
         "[NoteSocket] Ignoring client-note-check echo (no gate fields)",
         "[NoteSocket] client-note-check result: needToSync=true reset=false",
         "[NoteSocket] Malformed note-check reply — ignored"},
        {&meetingMinuteFamilySpec, &meetingMinuteSocketCheckResultProvider,
         "[MeetingMinuteSocket] Ignoring client-meeting-minute-check echo (no gate fields)",
         "[MeetingMinuteSocket] client-meeting-minute-check result: needToSync=true reset=false",
         "[MeetingMinuteSocket] Malformed check reply — ignored"},
        {&memberFamilySpec, &memberSocketCheckResultProvider,
         "MemberSocket: Ignoring check echo (no gate fields)",
         "MemberSocket: check result: needToSync=true reset=false",
         "MemberSocket: Malformed check reply — ignored"},
        {&coreMemoryFamilySpec, &coreMemorySocketCheckResultProvider,
         "[CoreMemorySocket] Ignoring check echo (no gate fields)",
         "[CoreMemorySocket] client-core-company-memory-check result: needToSync=true reset=false",
         "[CoreMemorySocket] Malformed check reply — ignored"},
    };
    for (const CachedListCase& c : cases) {
        SCOPED_TRACE(c.resultLine);
        // The fixture is shared by all cases of the loop and the log is compared as a whole below,
        // so lines of the previous family must go first.
        log.lines.clear();
        auto handlers = std::make_shared<CachedListSocketHandlers>(*harness.container, c.spec());
        // Neither gate key is present, so this counts as the request's own echo.
        handlers->onCheckResult(json(R"({"since":"2024-01-01T00:00:00Z"})"));
        // The gate key is there but holds text instead of a boolean, which makes the reply
        // malformed rather than an echo.
        handlers->onCheckResult(json(R"({"need_to_sync":"true"})"));
        // A payload that is not an object is dropped without a line: the list below has two lines
        // for these three rejected calls.
        handlers->onCheckResult(QJsonValue(QStringLiteral("text")));
        EXPECT_FALSE(state(*c.results).has_value());

        handlers->onCheckResult(json(R"({"data":{"need_to_sync":true}})"));
        handlers->onCheckResult(json(R"({"need_to_sync":true})"));
        // The wrapped and the bare reply carry the same result, yet gen goes to 2. Each accepted
        // reply counts as a new post, even when nothing in it differs from the last one.
        EXPECT_EQ(state(*c.results)->gen, 2u);
        EXPECT_EQ(log.lines,
                  (QStringList{c.echoLine, c.malformedLine, c.resultLine, c.resultLine}));
    }
}

TEST_F(AppStateHandlersTest, CoreMemoryFamilyRefetchesTheForcedQueue) {
    auto handlers =
        std::make_shared<CachedListSocketHandlers>(*harness.container, coreMemoryFamilySpec());
    // The size is asserted before map[0] is used. This family has one handler besides its check
    // reply, and it comes first.
    const ReverbHandlerMap map = handlers->handlerMap();
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map[0].first, QStringLiteral("NewCompanyMemory"));
    // A null payload is enough to start the refetch, so the event works as a bare trigger.
    map[0].second(QJsonValue());
    EXPECT_EQ(harness.account->calls, QStringList{"loadForced"});

    // The load error must be caught inside the handler and end up in the log; if it escaped, this
    // call would fail the test.
    harness.account->throwOnLoad = true;
    map[0].second(QJsonValue());
    EXPECT_TRUE(
        log.lines.contains("[CoreMemorySocket] Error refetching forced queue: queue load failed"));
}

// --- presence ---

TEST_F(AppStateHandlersTest, PresenceRepliesKeepTheLatestPerUser) {
    ActiveNowSocketHandlers handlers(*harness.container);
    handlers.onActiveNowResult(json(R"({"user_id":"u1"})")); // the request's own copy
    // An empty user_id and a numeric one are turned down for different reasons: the first is
    // logged as empty, the second as malformed. Neither may create an entry in the map.
    handlers.onActiveNowResult(json(R"({"user_id":"","presence_status":"away"})"));
    handlers.onActiveNowResult(json(R"({"user_id":5,"presence_status":"away"})"));
    EXPECT_TRUE(state(activeNowStatusProvider).isEmpty());

    handlers.onActiveNowResult(json(
        R"({"data":{"user_id":"u1","presence_status":"available","last_active_at":"2024-01-01T00:00:00Z"}})"));
    handlers.onActiveNowResult(json(R"({"user_id":"u2","presence_status":"busy"})"));
    // The later reply replaces the whole entry for u1. The unknown status "gone" reads as offline,
    // and the empty time clears the 2024 time from the first reply instead of keeping it.
    handlers.onActiveNowResult(
        json(R"({"user_id":"u1","presence_status":"gone","last_active_at":""})"));

    // Three accepted replies leave two entries, because u1 was sent twice.
    const auto& map = state(activeNowStatusProvider);
    ASSERT_EQ(map.size(), 2);
    EXPECT_EQ(map.value("u1").presenceStatus, PresenceStatus::offline);
    EXPECT_FALSE(map.value("u1").lastActiveAt.has_value());
    EXPECT_EQ(map.value("u2").presenceStatus, PresenceStatus::busy);
    EXPECT_TRUE(
        log.lines.contains("[ActiveNowSocket] Ignoring active-now echo (no presence fields)"));
    EXPECT_TRUE(
        log.lines.contains("[ActiveNowSocket] Ignoring active-now reply with empty user_id"));
    EXPECT_TRUE(log.lines.contains("[ActiveNowSocket] Malformed active-now reply — ignored"));
}

// --- companies, profile, calendar, role ---

TEST_F(AppStateHandlersTest, NewCompanyJoinsTheSessionAndRefetchesTheList) {
    CompanyListSocketHandlers handlers(*harness.container);
    // The numeric id 42 is recorded as the text "42". The company is added before the list is
    // invalidated, and the two payloads after it add no calls.
    handlers.onNewCompany(json(R"({"data":{"id":42,"name":"Acme"}})"));
    handlers.onNewCompany(json(R"({"name":"No id"})"));
    handlers.onNewCompany(QJsonValue(QStringLiteral("x")));
    EXPECT_EQ(harness.companies->calls,
              (QStringList{"newCompany 42 Acme", "invalidateCompanyList"}));
    EXPECT_TRUE(log.lines.contains("[CompanyListSocket] Company id is null — skipping"));

    // When adding the company throws, the list is not invalidated either, so the count of recorded
    // calls stays at 2.
    harness.companies->throwOnNewCompany = true;
    handlers.onNewCompany(json(R"({"id":"43"})"));
    EXPECT_EQ(harness.companies->calls.size(), 2);
    EXPECT_TRUE(log.lines.contains(
        "[CompanyListSocket] Error processing NewCompany payload: company does not parse"));
}

TEST_F(AppStateHandlersTest, ProfileAndCalendarEventsInvalidateTheirState) {
    auto handlers = std::make_shared<AccountSocketHandlers>(*harness.container);
    // Neither event reads its payload: plain text and null both lead to the invalidation.
    handlers->onUserProfileUpdated(QJsonValue(QStringLiteral("anything")));
    handlers->onGoogleCalendarConnected(QJsonValue());
    EXPECT_EQ(harness.account->calls, (QStringList{"invalidateProfile", "invalidateCalendar"}));
}

TEST_F(AppStateHandlersTest, RoleChangePatchesTheCompanyWithTheRefetchedRole) {
    auto handlers = std::make_shared<AccountSocketHandlers>(*harness.container);
    harness.roles->next = RoleDetail{"r1", "Admin", "admin", {"chat.read"}, "owner"};
    handlers->onRolePermissionUpdated(QJsonValue());
    // The patch is there right after the call because the fake answers without delay in this test.
    // Role takes the system type before the permissions while RoleDetail has them the other way
    // round, so a mix-up of the two would show here.
    ASSERT_EQ(harness.companies->roles.size(), 1u);
    EXPECT_EQ(harness.companies->roles[0],
              (Role{"r1", "Admin", "admin", "owner", QStringList{"chat.read"}}));
    EXPECT_TRUE(log.lines.contains(
        "[RolePermSocket] company.role patched to slug=\"admin\" systemType=\"owner\""));
}

TEST_F(AppStateHandlersTest, RoleChangeKeepsTheRoleWhenTheRefetchGivesNoneOrFails) {
    auto handlers = std::make_shared<AccountSocketHandlers>(*harness.container);
    // `next` has not been set, so the refetch succeeds but yields no role. The second call fails
    // outright. Both must leave the company's role alone, each with its own log line.
    handlers->onRolePermissionUpdated(QJsonValue());
    harness.roles->fail = true;
    handlers->onRolePermissionUpdated(QJsonValue());
    EXPECT_TRUE(harness.companies->roles.empty());
    EXPECT_TRUE(log.lines.contains(
        "[RolePermSocket] refetch returned null — keeping previous company.role"));
    EXPECT_TRUE(log.lines.contains("[RolePermSocket] failed to patch company.role after refetch"));
}

TEST_F(AppStateHandlersTest, OverlappingRoleChangesKeepThePatchThatCompletesLast) {
    auto handlers = std::make_shared<AccountSocketHandlers>(*harness.container);
    // The fake needs the virtual clock to delay its answers; this keeps both refetches open at the
    // same time.
    harness.roles->time = &harness.time;
    harness.roles->delayMs = 100;
    harness.roles->next = RoleDetail{"r1", "Old", "old", {}, "member"};
    handlers->onRolePermissionUpdated(QJsonValue());
    // The first refetch is due at 100 ms and the second, started at 50, at 150. Moving on by 200
    // to 250 lets both finish in the order they began.
    harness.time.advance(50);
    harness.roles->next = RoleDetail{"r2", "New", "new", {}, "member"};
    handlers->onRolePermissionUpdated(QJsonValue());
    harness.time.advance(200);
    // The earlier refetch is neither cancelled nor merged, so there are two patches, and the last
    // one to complete decides the role.
    ASSERT_EQ(harness.companies->roles.size(), 2u);
    EXPECT_EQ(harness.companies->roles.back().slug, QStringLiteral("new"));
    EXPECT_EQ(harness.roles->refetches, 2);
}

// --- calls ---

TEST_F(AppStateHandlersTest, CallSignalsSetAndClearTheIncomingCall) {
    CallSocketHandlers handlers(*harness.container);
    // The signal arrives as JSON text instead of an object and is still read. The numeric call_id
    // 77 becomes "77", which the later text ids are compared with.
    handlers.onCallSignal(QJsonValue(QStringLiteral(
        R"({"data":{"type":"incoming_call","call_id":77,"caller_user_id":"u9","caller_name":"Mya"}})")));
    ASSERT_TRUE(state(incomingCallSignalProvider).has_value());
    // The signal is stamped with the harness's virtual time, which has not moved since, so the
    // comparison can be exact.
    EXPECT_EQ(*state(incomingCallSignalProvider),
              (IncomingCallSignal{"77", "u9", "Mya", harness.time.now()}));

    // None of these may clear call 77: the first ends another call, the second has a type that is
    // not handled, and the third is a number.
    handlers.onCallSignal(json(R"({"type":"call_ended","call_id":"78"})"));
    handlers.onCallSignal(json(R"({"type":"ringing","call_id":"77"})"));
    handlers.onCallSignal(QJsonValue(12));
    EXPECT_TRUE(state(incomingCallSignalProvider).has_value());

    handlers.onCallSignal(json(R"({"type":"call_ended","call_id":"77"})"));
    EXPECT_FALSE(state(incomingCallSignalProvider).has_value());
    EXPECT_TRUE(log.lines.contains("CallSocket: incoming_call for call 77"));
}

// --- deposits ---

TEST_F(AppStateHandlersTest, SettledDepositsRefreshTheRequestOnlyWithAnIdInData) {
    DepositSocketHandlers handlers(*harness.container);
    // Only an id given as text inside `data` names a single request. An id at the top level (d2)
    // or a numeric one (5) is logged as null and refreshes just the list of requests.
    handlers.onDepositSettled(json(R"({"data":{"id":"d1"}})"));
    handlers.onDepositSettled(json(R"({"id":"d2"})"));
    handlers.onDepositSettled(json(R"({"data":{"id":5}})"));
    // The balance event does not depend on its payload; garbage still invalidates both the balance
    // and the transactions.
    handlers.onBalanceUpdated(QJsonValue(QStringLiteral("garbage")));
    EXPECT_EQ(harness.account->calls,
              (QStringList{"invalidateRequest d1", "invalidateRequests", "invalidateRequests",
                           "invalidateRequests", "invalidateBalance", "invalidateTransactions"}));
    EXPECT_TRUE(log.lines.contains("DepositSocket: deposit settled event id=d1"));
    EXPECT_TRUE(log.lines.contains("DepositSocket: deposit settled event id=null"));
}

} // namespace
