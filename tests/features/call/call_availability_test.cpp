/*
 * Checks when calls are available and what hangs on it: the PBX flag of the current company, the
 * call session fetched for it, and the presence of other users. The tests change the signed-in
 * session and read the derived providers, so a company edit travels from sessionProvider to the
 * flag, and the session and presence requests are sent only when there is a PBX. Log lines are
 * compared too, since they carry the reason calls went off. Time is the harness's own clock, moved
 * by hand.
 */
#include "call_test_support.h"

#include "dev_log_capture.h"
#include "features/call/presentation/call_shell_providers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The uuid is the part that varies, which lets a test tell a newly fetched session from an earlier
// one.
QJsonObject sessionBody(const QString& uuid) {
    return QJsonObject{
        {"data", QJsonObject{{"wazo_user_uuid", uuid}, {"sip", QJsonObject{{"password", "pw"}}}}}};
}

// One user who has an account and is connected, so the status depends on `line` alone: "talking"
// reads as busy, "available" as available.
QJsonObject presenceBody(const QString& userId, const QString& line) {
    return QJsonObject{{"data", QJsonArray{QJsonObject{{"user_id", userId},
                                                       {"has_account", true},
                                                       {"connected", true},
                                                       {"line_state", line}}}}};
}

// Keeps just this provider's lines, prefix included, since the capture also picks up what other
// code logs.
QStringList wazoLines(const DevLogCapture& log) {
    QStringList lines;
    for (const QString& line : log.lines) {
        if (line.startsWith("isWazoConfiguredProvider: ")) {
            lines << line;
        }
    }
    return lines;
}

// The entry in the company list with the current company's id wins; the current copy counts when
// the list has no such entry.
TEST(CallAvailability, TheListedCompanyDecidesOverTheCurrentCopy) {
    struct Case {
        const char* what;
        std::optional<Company> current;
        QList<Company> listed;
        bool expected;
        // The expected log line without its provider prefix.
        QString line;
    };
    const Company withPbx = CallHarness::company("c1", true);
    const Company withoutPbx = CallHarness::company("c1", false);
    // In "listed copy says no" the current c1 has a PBX, but the list holds c0 with one and c1
    // without, so c1's own entry decides and the result is false. In the logged line listed=null
    // means no matching entry: with no current company there is no id to look for, even though c1
    // is listed.
    const Case cases[] = {
        {"no current company",
         std::nullopt,
         {withPbx},
         false,
         "isWazoConfigured=false company=null listed=null current=null companies=1"},
        {"listed copy says no",
         withPbx,
         {CallHarness::company("c0", true), withoutPbx},
         false,
         "isWazoConfigured=false company=c1 listed=false current=true companies=2"},
        {"listed copy says yes",
         withoutPbx,
         {withPbx},
         true,
         "isWazoConfigured=true company=c1 listed=true current=false companies=1"},
        {"not listed: the current copy",
         withPbx,
         {CallHarness::company("c2", false)},
         true,
         "isWazoConfigured=true company=c1 listed=null current=true companies=1"},
    };
    for (const Case& c : cases) {
        CallHarness h;
        SessionNotifier& session = h.container.read(sessionProvider);
        session.updateCompanies(c.listed);
        if (c.current) {
            session.updateCurrentCompany(*c.current);
        }
        // Starts after the session is set up and before the first read, so the single evaluation
        // made by that read gives exactly one line.
        DevLogCapture log;
        EXPECT_EQ(h.container.read(isWazoConfiguredProvider), c.expected) << c.what;
        EXPECT_EQ(wazoLines(log), QStringList{"isWazoConfiguredProvider: " + c.line}) << c.what;
    }
}

// Starts from a company with a PBX, takes it away in three ways, and expects one reason each time.
TEST(CallAvailability, LosingThePbxLogsOneLineWithTheReason) {
    struct Case {
        const char* what;
        std::function<void(SessionNotifier&)> change;
        QString reason;
    };
    // The changes made in two steps keep calls on after the first. In the switch, c1 is still
    // listed with its PBX until c2 becomes current. In the last case the emptied list leaves c1's
    // current copy to decide, and that still says yes until it is replaced.
    const Case cases[] = {
        {"a switch to a company without one",
         [](SessionNotifier& s) {
             s.updateCompanies(
                 {CallHarness::company("c1", true), CallHarness::company("c2", false)});
             s.updateCurrentCompany(CallHarness::company("c2", false));
         },
         "switched from company c1"},
        {"the list refreshed without it",
         [](SessionNotifier& s) { s.updateCompanies({CallHarness::company("c1", false)}); },
         "the company list says it has no PBX"},
        {"the company's own record without it",
         [](SessionNotifier& s) {
             s.updateCompanies({});
             s.updateCurrentCompany(CallHarness::company("c1", false));
         },
         "the company has no PBX any more"},
    };
    for (const Case& c : cases) {
        CallHarness h;
        // Keeps the provider alive from sign-in through the change.
        auto keep = h.container.listen(isWazoConfiguredProvider, [] {});
        h.signIn(CallHarness::company("c1", true), {CallHarness::company("c1", true)});
        ASSERT_TRUE(h.container.read(isWazoConfiguredProvider)) << c.what;
        // Created after sign-in, so the lines about calls going on are not captured.
        DevLogCapture log;
        c.change(h.container.read(sessionProvider));
        // Reading here makes sure the new value is worked out, and its line logged, before the
        // lines are collected.
        EXPECT_FALSE(h.container.read(isWazoConfiguredProvider)) << c.what;
        const QStringList lines = wazoLines(log);
        ASSERT_FALSE(lines.isEmpty()) << c.what;
        // One line, no trace: the evaluation that turned calls off names why.
        for (const QString& line : lines) {
            EXPECT_FALSE(line.contains('\n')) << c.what;
        }
        QStringList reasons;
        for (const QString& line : lines) {
            // Evaluations that did not turn calls off lack this marker and are skipped. The marker
            // is 12 characters long, so `at + 12` is where the reason begins.
            if (const qsizetype at = line.indexOf(" calls off: "); at >= 0) {
                reasons << line.mid(at + 12);
            }
        }
        EXPECT_EQ(reasons, QStringList{c.reason}) << c.what;
    }
}

TEST(CallAvailability, TheSessionIsFetchedOnlyWithAPbxAndAgainForAnotherCompany) {
    CallHarness h;
    // Numbers the replies: the first session is wz-1, the second wz-2.
    int served = 0;
    h.api.backend.on("POST", "/calls/session", [&](const FakeHttpRequest&) {
        ++served;
        return FakeHttpReply::json(200, sessionBody(QStringLiteral("wz-%1").arg(served)));
    });
    // Gives nothing while a fetch is running, so a value left from before a reload is not taken
    // for the new one.
    const auto sessionValue = [&]() -> std::optional<CallSession> {
        const AsyncValue<std::optional<CallSession>>& state =
            h.container.read(callSessionProvider).state();
        return state.hasValue() && !state.isLoading() ? state.value() : std::nullopt;
    };
    const auto settled = [&] { return !h.container.read(callSessionProvider).state().isLoading(); };
    auto keep = h.container.listen(callSessionProvider, [] {});

    h.signIn(CallHarness::company("c1", false), {CallHarness::company("c1", false)});
    ASSERT_TRUE(spinUntil(settled));
    // Gives a request that should not be sent the time to arrive; otherwise the zero below would
    // prove little.
    settleCallLoopback();
    EXPECT_EQ(sessionValue(), std::nullopt);
    EXPECT_EQ(served, 0);

    // The current copy still says no PBX. Changing the listed entry is enough to start the fetch.
    h.container.read(sessionProvider).updateCompanies({CallHarness::company("c1", true)});
    ASSERT_TRUE(spinUntil([&] { return sessionValue().has_value(); }));
    EXPECT_EQ(sessionValue()->wazoUserUuid, "wz-1");

    // c2 is listed first and then made current. The final count of 2 shows that the longer list
    // alone fetched nothing for c1.
    h.container.read(sessionProvider)
        .updateCompanies({CallHarness::company("c1", true), CallHarness::company("c2", true)});
    h.container.read(sessionProvider).updateCurrentCompany(CallHarness::company("c2", true));
    // Waits for the uuid itself, because the old wz-1 would already satisfy has_value().
    ASSERT_TRUE(
        spinUntil([&] { return sessionValue() && sessionValue()->wazoUserUuid == "wz-2"; }));
    EXPECT_EQ(served, 2);
}

// A 403 ends as a loaded value holding no session, not as an error, and the server's message goes
// to the log.
TEST(CallAvailability, ARefusedSessionIsLoggedAndGivesNothing) {
    CallHarness h;
    h.api.backend.onJson("POST", "/calls/session", 403, QJsonObject{{"message", "no_pbx_line"}});
    DevLogCapture log;
    auto keep = h.container.listen(callSessionProvider, [] {});
    h.signIn(CallHarness::company("c1", true));
    // Waits for the request first, because isLoading() may also be false before any fetch has
    // begun.
    ASSERT_TRUE(spinUntil([&] { return h.requestsTo("/calls/session", "POST") == 1; }));
    ASSERT_TRUE(
        spinUntil([&] { return !h.container.read(callSessionProvider).state().isLoading(); }));
    const AsyncValue<std::optional<CallSession>>& state =
        h.container.read(callSessionProvider).state();
    ASSERT_TRUE(state.hasValue());
    EXPECT_EQ(state.value(), std::nullopt);
    EXPECT_TRUE(log.lines.contains("callSessionProvider: Call session not started: no_pbx_line"));
}

// A presence screen opened, closed, and opened again after `gapMs`.
TEST(CallAvailability, PresenceStaysFiveMinutesAfterTheLastScreen) {
    // Five minutes are 300,000 ms. A gap of 299,000 reuses the kept presence, so one request in
    // total; 301,000 is past it, so reopening sends a second.
    struct Case {
        std::int64_t gapMs;
        int requests;
    } const cases[] = {{299'000, 1}, {301'000, 2}};
    for (const Case& c : cases) {
        CallHarness h;
        h.signIn(CallHarness::company("c1", true));
        h.api.backend.onJson("GET", "/calls/presences", 200, presenceBody("u-2", "talking"));
        // The returned subscription plays the screen: it is open as long as the caller's variable
        // lives.
        const auto open = [&] {
            auto sub = h.container.listen(calleePresenceProvider("u-2"), [] {});
            EXPECT_TRUE(spinUntil(
                [&] { return h.container.read(calleePresenceProvider("u-2")).has_value(); }));
            return sub;
        };
        {
            auto screen = open();
            EXPECT_EQ(h.container.read(calleePresenceProvider("u-2"))->status(),
                      CallPeerStatus::busy);
        }
        // The block above has ended, so the screen is closed and the gap counts from there.
        h.api.time.advance(c.gapMs);
        { auto screen = open(); }
        EXPECT_EQ(h.requestsTo("/calls/presences"), c.requests) << c.gapMs;
    }
}

TEST(CallAvailability, AFailedPresenceIsNotKept) {
    CallHarness h;
    h.signIn(CallHarness::company("c1", true));
    int served = 0;
    h.api.backend.on("GET", "/calls/presences", [&](const FakeHttpRequest&) {
        // The increment comes first, so request 1 fails with 500 and those after it succeed.
        return ++served == 1 ? FakeHttpReply::json(500, QJsonObject{{"message", "pbx_down"}})
                             : FakeHttpReply::json(200, presenceBody("u-2", "available"));
    });
    const auto presences = [&]() -> const AsyncValue<QList<CallPresence>>& {
        return h.container.read(peerPresencesProvider("u-2")).state();
    };
    {
        auto screen = h.container.listen(peerPresencesProvider("u-2"), [] {});
        ASSERT_TRUE(spinUntil([&] { return presences().hasError(); }));
        EXPECT_EQ(presences().error().message, "pbx_down");
        // Whoever reads a single callee sees no presence after a failure; the error stays with the
        // list provider.
        EXPECT_EQ(h.container.read(calleePresenceProvider("u-2")), std::nullopt);
    }
    // Only the zero delay of the screen's own provider passes (the next turn of the loop): the
    // failed value goes with its last listener, without the five minutes.
    h.api.time.advance(0);
    auto screen = h.container.listen(calleePresenceProvider("u-2"), [] {});
    ASSERT_TRUE(
        spinUntil([&] { return h.container.read(calleePresenceProvider("u-2")).has_value(); }));
    // Two requests: the failed one and the one made by reopening, although hardly any time passed
    // on the clock.
    EXPECT_EQ(served, 2);
    EXPECT_EQ(h.container.read(calleePresenceProvider("u-2"))->status(), CallPeerStatus::available);
}

// No PBX gives a loaded, empty list, so a screen does not stay loading or show an error.
TEST(CallAvailability, WithoutAPbxPresenceIsEmptyWithoutARequest) {
    CallHarness h;
    h.signIn(CallHarness::company("c1", false));
    auto screen = h.container.listen(peerPresencesProvider("u-2"), [] {});
    ASSERT_TRUE(spinUntil(
        [&] { return h.container.read(peerPresencesProvider("u-2")).state().hasValue(); }));
    // Lets a stray request reach the backend before the count is checked.
    settleCallLoopback();
    EXPECT_TRUE(h.container.read(peerPresencesProvider("u-2")).state().value().isEmpty());
    EXPECT_EQ(h.requestsTo("/calls/presences"), 0);
}

} // namespace
