/*
 * Checks sending and receiving of buzzes through the buzz notifier, with faked replies that a test
 * can hold back and release. The send tests keep a request open to look at the state between the
 * call and its reply. The parameterised test delivers a buzz for chat-a, watches the ring through
 * a provider subscription and then opens that conversation. Sound is replaced by a counter, so a
 * knock is just a number to compare.
 */
#include "chat_state_fixture.h"

#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/presentation/providers/chat_state_providers.h"

namespace {

class BuzzStateTest : public ChatStateTest {
protected:
    void SetUp() override {
        // Queued before the base SetUp runs. The lambda captures this, so it may only be called
        // while the fixture lives.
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
    QCoro::Task<bool> first = buzz().send(u"m1"_qs, {u"u2"_qs});
    // Once one request is held, the send is known to be waiting for its reply, and the checks
    // below see the state in between.
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    EXPECT_TRUE(buzzState().sendingMessageIds.contains(u"m1"_qs));

    // Refused without a request while the first is out; so is an empty recipient list.
    EXPECT_FALSE(awaitCall(buzz().send(u"m1"_qs, {u"u3"_qs})));
    EXPECT_FALSE(awaitCall(buzz().send(u"m2"_qs, {})));
    EXPECT_EQ(requests("/message/m1/buzz"), 1);
    EXPECT_EQ(requests("/message/m2/buzz"), 0);

    // The reply ends the send: m1 leaves the sending set and enters the highlighted set.
    release(0, 200, QJsonObject{{"data", QJsonObject{{"message_id", "m1"}, {"target_count", 1}}}});
    EXPECT_TRUE(awaitCall(std::move(first)));
    EXPECT_FALSE(buzzState().sendingMessageIds.contains(u"m1"_qs));
    EXPECT_TRUE(buzzState().highlightedMessageIds.contains(u"m1"_qs));
    EXPECT_EQ(h.countLog(u"BuzzNotifier: Buzzed m1 to 1 users"_qs), 1);
}

TEST_F(BuzzStateTest, AFailedSendSetsTheErrorAndTheNextSendClearsIt) {
    h.backend.onJson("POST", "/message/m1/buzz", 422, QJsonObject{{"message", "Not yours"}});
    EXPECT_FALSE(awaitCall(buzz().send(u"m1"_qs, {u"u2"_qs})));
    ASSERT_TRUE(buzzState().error.has_value());
    EXPECT_FALSE(buzzState().highlightedMessageIds.contains(u"m1"_qs));
    EXPECT_EQ(h.countLog(u"BuzzNotifier: Buzz failed for m1: "_qs + *buzzState().error), 1);

    hold("POST", "/message/m2/buzz");
    QCoro::Task<bool> next = buzz().send(u"m2"_qs, {u"u2"_qs});
    // Nothing is awaited between the call and this check, so the old error has to be cleared
    // before the send first suspends, not when the reply arrives.
    EXPECT_FALSE(buzzState().error.has_value());
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    // This reply carries no message_id, and the send still answers true.
    release(0, 200, QJsonObject{{"data", QJsonObject{{"target_count", 1}}}});
    EXPECT_TRUE(awaitCall(std::move(next)));
}

// The field rings is an expected result, the others are input. It is false only where chat-a, the
// buzzed conversation, is already active.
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
    // Starts empty so that a callback that never ran differs from one that delivered false: an
    // empty optional does not equal false.
    std::optional<bool> ringing;
    ProviderSubscription watch = container->listen(
        isConversationBuzzingProvider(u"chat-a"_qs), [&](const bool& value) { ringing = value; },
        true);
    buzz().onBuzzReceived(c.messageId, u"chat-a"_qs, c.withSound);
    EXPECT_EQ(knocks, c.withSound ? 1 : 0);
    EXPECT_EQ(buzzState().highlightedMessageIds.contains(u"m7"_qs), !c.messageId.isEmpty());
    EXPECT_EQ(buzzState().buzzingSlugs.contains(u"chat-a"_qs), c.rings);
    EXPECT_EQ(ringing, c.rings);

    // Opening the conversation stops the ring.
    container->read(activeConversationProvider).setActive(u"chat-a"_qs);
    EXPECT_FALSE(buzzState().buzzingSlugs.contains(u"chat-a"_qs));
    EXPECT_EQ(ringing, false);
    // Opening the conversation ends the ring only; the outline of the message stays.
    EXPECT_EQ(buzzState().highlightedMessageIds.contains(u"m7"_qs), !c.messageId.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuzzReceivedTest,
    testing::Values(ReceivedCase{"OpenConversationOutlinesWithoutRinging", u"chat-a"_qs, u"m7"_qs,
                                 true, false},
                    ReceivedCase{"OtherConversationRings", u"chat-b"_qs, u"m7"_qs, true, true},
                    ReceivedCase{"NothingOnScreenRings", QString(), u"m7"_qs, true, true},
                    ReceivedCase{"FromTheNotificationCentreWithoutSound", QString(), u"m7"_qs,
                                 false, true},
                    ReceivedCase{"WithoutMessageIdOnlyRings", QString(), QString(), true, true}),
    [](const testing::TestParamInfo<ReceivedCase>& info) { return info.param.name; });

} // namespace
