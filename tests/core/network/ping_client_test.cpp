/*
 * Drives the ping client against a fake backend on a clock that the tests move by hand, checking
 * when it probes and how the results move the internet state between unknown, online and offline.
 * The requests really travel to the backend while the delays run on virtual time, so the tests
 * first wait for a numbered probe to finish and then read the state or advance the clock. The
 * fixture also records the state changes it is told of, in order.
 */
#include "api_harness.h"
#include "network_test_support.h"

#include "base_repositories/api/http_client.h"
#include "core/network/connectivity_providers.h"
#include "core/network/ping_client.h"
#include "shared/env.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using State = std::optional<bool>;

// The session container's ping client probing the harness's backend.
class PingClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        Env::setOverrideForTesting(QStringLiteral("DEFAULT_URL"), h.backend.httpBaseUrl());
        client = h.container.read(pingClientProvider);
        // The listener hears changes only: the starting nullopt and a repeat of the same value
        // leave no entry, which the exact lists in the tests rely on.
        subscription = h.container.listen(checkHasInternetProvider,
                                          [this](const State& state) { states.push_back(state); });
    }
    void TearDown() override { Env::clearOverridesForTesting(); }

    State state() { return h.container.read(checkHasInternetProvider).state(); }

    // Waits until probe number `n` has finished.
    bool probed(int n) {
        // The count must match exactly, so an extra probe fails the wait. The second condition
        // keeps callers from reading the state while an answer is outstanding.
        return spinUntil([&] { return client->probeCount() == n && !client->isProbing(); });
    }

    ApiHarness h;
    std::shared_ptr<PingClient> client;
    ProviderSubscription subscription;
    std::vector<State> states;
};

} // namespace

TEST_F(PingClientTest, WhileTheBackendAnswersItProbesEvery45Seconds) {
    EXPECT_EQ(state(), std::nullopt);
    client->startMonitor();
    ASSERT_TRUE(probed(1));
    EXPECT_EQ(state(), State(true));
    EXPECT_EQ(h.time.nextDueInMs(), 45000);

    // At 44999 ms nothing may start; one more millisecond completes the 45000 and the second probe
    // is due.
    h.time.advance(44999);
    EXPECT_EQ(client->probeCount(), 1);
    h.time.advance(1);
    ASSERT_TRUE(probed(2));
    EXPECT_EQ(state(), State(true));
    // The probe is a plain GET of the health check, without the API's headers.
    const auto probes = h.backend.requestsTo(QStringLiteral("/health-check"), "GET");
    ASSERT_EQ(probes.size(), 2);
    EXPECT_FALSE(probes.first().hasHeader("Authorization"));
    EXPECT_FALSE(probes.first().hasHeader("X-API-KEY"));
}

TEST_F(PingClientTest, TwoFailuresInARowTurnItOfflineAndTheFirstSuccessTurnsItBack) {
    h.refuseConnections();
    client->startMonitor();
    ASSERT_TRUE(probed(1));
    EXPECT_EQ(state(), std::nullopt); // one failure alone changes nothing
    // After a failure the next probe comes in 10 s instead of 45 s, and this shorter gap lasts
    // until one succeeds.
    EXPECT_EQ(h.time.nextDueInMs(), 10000);

    h.time.advance(10000);
    ASSERT_TRUE(probed(2));
    EXPECT_EQ(state(), State(false));
    EXPECT_EQ(h.time.nextDueInMs(), 10000);

    h.acceptConnections();
    h.time.advance(10000);
    ASSERT_TRUE(probed(3));
    EXPECT_EQ(state(), State(true));
    EXPECT_EQ(h.time.nextDueInMs(), 45000);
    EXPECT_EQ(states, (std::vector<State>{false, true}));
}

TEST_F(PingClientTest, OneFailureBetweenSuccessesNeverTurnsItOffline) {
    client->startMonitor();
    ASSERT_TRUE(probed(1));
    h.refuseConnections();
    h.time.advance(45000);
    ASSERT_TRUE(probed(2));
    EXPECT_EQ(client->failures(), 1);
    h.acceptConnections();
    h.time.advance(10000);
    ASSERT_TRUE(probed(3));
    // A success sets the count back to zero, so failures on either side of it do not add up to
    // two.
    EXPECT_EQ(client->failures(), 0);
    EXPECT_EQ(states, (std::vector<State>{true}));
}

TEST_F(PingClientTest, AnyAnswerCountsAsReachableAndSilenceCountsAsAFailureAfter3Seconds) {
    h.backend.onJson("GET", QStringLiteral("/health-check"), 503,
                     QJsonObject{{"message", "maintenance"}});
    client->startMonitor();
    ASSERT_TRUE(probed(1));
    EXPECT_EQ(state(), State(true));

    // The handler never replies, so the request stays open until the 3 s limit: still probing at
    // 2999 ms, a failure at 3000 ms.
    h.backend.onDeferred("GET", QStringLiteral("/health-check"),
                         [](const FakeHttpRequest&, FakeHttpResponder*) {});
    h.time.advance(45000);
    // The clock may move only after this request, the second counting the 503, has arrived, so
    // that the limit is tested on a probe in flight.
    ASSERT_TRUE(spinUntil([&] { return h.backend.requestsTo("/health-check").size() == 2; }));
    h.time.advance(2999);
    EXPECT_TRUE(client->isProbing());
    h.time.advance(1);
    ASSERT_TRUE(probed(2));
    EXPECT_EQ(client->failures(), 1);
    EXPECT_EQ(state(), State(true));
}

TEST_F(PingClientTest, ARequestFailingLikeALostConnectionProbesAtOnceAndOneFailureTurnsItOffline) {
    h.backend.on("GET", QStringLiteral("/x"),
                 [](const FakeHttpRequest&) { return FakeHttpReply::json(200, QJsonObject{}); });
    client->startMonitor();
    ASSERT_TRUE(probed(1));
    ASSERT_EQ(state(), State(true));

    h.refuseConnections();
    TaskResult<HttpResponse> request(h.repo->get(QStringLiteral("/x")));
    ASSERT_TRUE(probed(2)); // out of rhythm, long before 45 s
    EXPECT_EQ(h.time.elapsedMs(), 0);
    // One failed probe is enough here, where scheduled probes need two in a row.
    EXPECT_EQ(state(), State(false));

    // The GET's retry meets the offline guard, which ends the retrying.
    ASSERT_TRUE(spinUntil([&] { return h.draws.size() == 1; }));
    // Advancing by the drawn delay starts the retry. The guard stops it before it is sent, hence
    // one request sent and no second draw.
    h.time.advance(h.draws.back());
    ASSERT_TRUE(spinUntil([&] { return request.isDone(); }));
    const auto error = requestErrorOf(request);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->underlying().message, QStringLiteral("Device is offline"));
    EXPECT_EQ(h.service->client().sentCount(), 1);
    EXPECT_EQ(h.draws.size(), 1u);
}

TEST_F(PingClientTest, ProbeNowIsIgnoredWhenStoppedProbingOrAlreadyOffline) {
    client->probeNow(); // not running
    EXPECT_EQ(client->probeCount(), 0);

    client->startMonitor();
    client->probeNow(); // a probe is in flight: dropped, not queued
    ASSERT_TRUE(probed(1));

    // Set by hand while the next probe is 45 s away. When offline, probeNow neither starts a probe
    // nor moves that timer.
    h.container.read(checkHasInternetProvider).set(false);
    client->probeNow();
    EXPECT_EQ(client->probeCount(), 1);
    EXPECT_EQ(h.time.nextDueInMs(), 45000);
}

TEST_F(PingClientTest, TheMonitorRunsOnlyWhileTheLayoutWatchesItAndTheStateOutlivesIt) {
    {
        ProviderSubscription layout = h.container.listen(internetMonitorProvider, [] {});
        ASSERT_TRUE(probed(1));
        EXPECT_TRUE(client->isRunning());
        EXPECT_EQ(state(), State(true));
    }
    h.time.advance(0);
    EXPECT_FALSE(client->isRunning());
    EXPECT_EQ(h.time.pendingTimers(), 0);
    // This spans two 45 s intervals, so a count still at 1 shows that no probe was left scheduled.
    h.time.advance(100000);
    EXPECT_EQ(client->probeCount(), 1);
    EXPECT_EQ(state(), State(true));
}
