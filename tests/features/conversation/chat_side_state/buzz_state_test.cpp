/*
 * Checks the buzz state without widgets: sending a buzz, receiving one, and listing the people who
 * can be buzzed. Sends go to the fake server, and held replies let a test look at the state while
 * a request is still out. Received buzzes are handed straight to the notifier, and their effect
 * depends on which conversation is active. The sound player is replaced by a counter, so a knock
 * can be checked without playing anything.
 */
#include "chat_state_fixture.h"

#include "features/conversation/presentation/providers/buzz_providers.h"
#include "features/conversation/presentation/providers/chat_state_providers.h"

#include <algorithm>

namespace {

class BuzzStateTest : public ChatStateTest {
protected:
    void SetUp() override {
        // Added before the base SetUp runs, so the container it prepares already has the
        // replacement. A QCoro task starts running when it is called, so knocks has gone up by the
        // time the call returns.
        extraOverrides.push_back(buzzSoundPlayerProvider.overrideWithValue(
            std::function<QCoro::Task<void>()>([this]() -> QCoro::Task<void> {
                ++knocks;
                co_return;
            })));
        ChatStateTest::SetUp();
    }

    BuzzNotifier& buzz() { return container->read(buzzNotifierProvider); }
    const BuzzState& buzzState() { return buzz().state(); }

    int knocks = 0;
};

TEST_F(BuzzStateTest, ASecondSendOfTheSameMessageAnswersFalseAtOnce) {
    hold("POST", "/message/m1/buzz");
    // The task is kept and not awaited, since its reply is held and waiting here would block the
    // checks on the sending state.
    QCoro::Task<bool> first = buzz().send(QStringLiteral("m1"), {QStringLiteral("u2")});
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    EXPECT_TRUE(buzzState().sendingMessageIds.contains(QStringLiteral("m1")));

    // Refused without a request while the first is out; so is an empty recipient list.
    EXPECT_FALSE(awaitCall(buzz().send(QStringLiteral("m1"), {QStringLiteral("u3")})));
    EXPECT_FALSE(awaitCall(buzz().send(QStringLiteral("m2"), {})));
    EXPECT_EQ(requests("/message/m1/buzz"), 1);
    EXPECT_EQ(requests("/message/m2/buzz"), 0);

    // The log line checked below takes its "1 users" from target_count in this reply.
    release(0, 200, QJsonObject{{"data", QJsonObject{{"message_id", "m1"}, {"target_count", 1}}}});
    EXPECT_TRUE(awaitCall(std::move(first)));
    EXPECT_FALSE(buzzState().sendingMessageIds.contains(QStringLiteral("m1")));
    EXPECT_TRUE(buzzState().highlightedMessageIds.contains(QStringLiteral("m1")));
    EXPECT_EQ(h.countLog(QStringLiteral("BuzzNotifier: Buzzed m1 to 1 users")), 1);
}

TEST_F(BuzzStateTest, AFailedSendSetsTheErrorAndTheNextSendClearsIt) {
    h.backend.onJson("POST", "/message/m1/buzz", 422, QJsonObject{{"message", "Not yours"}});
    EXPECT_FALSE(awaitCall(buzz().send(QStringLiteral("m1"), {QStringLiteral("u2")})));
    ASSERT_TRUE(buzzState().error.has_value());
    EXPECT_FALSE(buzzState().highlightedMessageIds.contains(QStringLiteral("m1")));
    EXPECT_EQ(h.countLog(QStringLiteral("BuzzNotifier: Buzz failed for m1: ") + *buzzState().error),
              1);

    // With the reply held, the error can be seen to vanish when the send starts and not when it
    // succeeds.
    hold("POST", "/message/m2/buzz");
    QCoro::Task<bool> next = buzz().send(QStringLiteral("m2"), {QStringLiteral("u2")});
    EXPECT_FALSE(buzzState().error.has_value());
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    release(0, 200, QJsonObject{{"data", QJsonObject{{"target_count", 1}}}});
    EXPECT_TRUE(awaitCall(std::move(next)));
}

struct ReceivedCase {
    const char* name;
    QString activeSlug; // empty: no conversation on screen
    QString messageId;
    bool withSound;
    bool rings;
};

class BuzzReceivedTest : public BuzzStateTest, public testing::WithParamInterface<ReceivedCase> {};

TEST_P(BuzzReceivedTest, OutlinesRingsAndKnocksAsTheScreenAllows) {
    const ReceivedCase& c = GetParam();
    if (!c.activeSlug.isEmpty()) {
        container->read(activeConversationProvider).setActive(c.activeSlug);
    }
    // Empty until the listener has run, which sets "never told" apart from "told false". The last
    // argument to listen asks for the current value at once; without it, the case where chat-a is
    // already open would never see a change and ringing would stay empty.
    std::optional<bool> ringing;
    ProviderSubscription watch = container->listen(
        isConversationBuzzingProvider(QStringLiteral("chat-a")),
        [&](const bool& value) { ringing = value; }, true);
    // The checks follow without waiting, so the notifier has to update its state and start the
    // sound within this call.
    buzz().onBuzzReceived(c.messageId, QStringLiteral("chat-a"), c.withSound);
    EXPECT_EQ(knocks, c.withSound ? 1 : 0);
    EXPECT_EQ(buzzState().highlightedMessageIds.contains(QStringLiteral("m7")),
              !c.messageId.isEmpty());
    EXPECT_EQ(buzzState().buzzingSlugs.contains(QStringLiteral("chat-a")), c.rings);
    EXPECT_EQ(ringing, c.rings);

    // Opening the conversation stops the ring.
    container->read(activeConversationProvider).setActive(QStringLiteral("chat-a"));
    // Opening the conversation ends the ring but keeps the message's outline, as the last check
    // confirms.
    EXPECT_FALSE(buzzState().buzzingSlugs.contains(QStringLiteral("chat-a")));
    EXPECT_EQ(ringing, false);
    EXPECT_EQ(buzzState().highlightedMessageIds.contains(QStringLiteral("m7")),
              !c.messageId.isEmpty());
}

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuzzReceivedTest,
    testing::Values(ReceivedCase{"OpenConversationOutlinesWithoutRinging", QStringLiteral("chat-a"),
                                 QStringLiteral("m7"), true, false},
                    ReceivedCase{"OtherConversationRings", QStringLiteral("chat-b"),
                                 QStringLiteral("m7"), true, true},
                    ReceivedCase{"NothingOnScreenRings", QString(), QStringLiteral("m7"), true,
                                 true},
                    ReceivedCase{"FromTheNotificationCentreWithoutSound", QString(),
                                 QStringLiteral("m7"), false, true},
                    ReceivedCase{"WithoutMessageIdOnlyRings", QString(), QString(), true, true}),
    [](const testing::TestParamInfo<ReceivedCase>& info) { return info.param.name; });

TEST_F(BuzzStateTest, CandidatesLeaveOutTheSignedInUserAndComeFromTheCacheFirst) {
    int served = 0;
    h.backend.on("GET", "/conversation/team/mentionable-users", [&](const FakeHttpRequest&) {
        ++served;
        return FakeHttpReply::json(
            200, QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "u2"}, {"name", "Bo"}},
                                                 QJsonObject{{"id", "u1"}, {"name", "Aye"}},
                                                 QJsonObject{{"id", "u3"},
                                                             {"name", "Cy"},
                                                             {"profile", "https://host/c.png"}}}}});
    });
    // Listens while the list loads and copies the members before letting go. The subscription is
    // dropped before the clock moves, so no listener from one call holds the provider when the
    // next call starts.
    const auto candidates = [&] {
        std::optional<ProviderSubscription> watch;
        watch.emplace(container->listen(buzzCandidatesProvider(QStringLiteral("team")), [] {}));
        EXPECT_TRUE(until([&] {
            return !container->read(buzzCandidatesProvider(QStringLiteral("team")))
                        .state()
                        .isLoading();
        }));
        const QList<CompanyMember> members =
            container->read(buzzCandidatesProvider(QStringLiteral("team"))).state().value();
        watch.reset();
        h.advance(1);
        return members;
    };
    const QList<CompanyMember> first = candidates();
    // Three users are served, and u1, who is signed in, is left out; u2 and u3 keep the server's
    // order.
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0], (CompanyMember{.id = "u2", .name = "Bo"}));
    EXPECT_EQ(first[1],
              (CompanyMember{.id = "u3", .name = "Cy", .profile = QString("https://host/c.png")}));
    EXPECT_EQ(served, 1);

    // The fetch filled the cache: the next picker reads it (in the cache's order) without
    // a request.
    QList<CompanyMember> again = candidates();
    // The cache may return another order. The first list is already in id order, u2 then u3, so
    // sorting this one by id makes the two comparable.
    std::sort(again.begin(), again.end(),
              [](const CompanyMember& a, const CompanyMember& b) { return a.id < b.id; });
    EXPECT_EQ(again, first);
    EXPECT_EQ(served, 1);
}

TEST_F(BuzzStateTest, CandidatesFailWithTheFetchFailure) {
    h.backend.onJson("GET", "/conversation/team/mentionable-users", 500,
                     QJsonObject{{"message", "Roster unavailable"}});
    // The subscription stays in scope through the wait, so the provider has a listener when the
    // failure arrives.
    ProviderSubscription watch =
        container->listen(buzzCandidatesProvider(QStringLiteral("team")), [] {});
    ASSERT_TRUE(until([&] {
        return container->read(buzzCandidatesProvider(QStringLiteral("team"))).state().hasError();
    }));
}

} // namespace
