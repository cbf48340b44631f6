/*
 * Drives three repositories' socket messages against a fake backend, checking the text each call
 * gives its caller and the client events that arrive. The check messages run through three phases
 * on one harness: not connected, connected but lacking an id, and connected with everything
 * present. Refused calls must leave no event behind, so the final list also vouches for the
 * earlier phases. Typing messages follow another contract: they report success even when nothing
 * goes out.
 */
#include "socket_harness.h"

#include "core/socket/socket_channels.h"
#include "features/conversation/data/repositories/active_now_repository_impl.h"
#include "features/conversation/data/repositories/conversation_repository_impl.h"
#include "features/conversation/data/repositories/core_memory_repository_impl.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// An unfinished task comes back as an empty result, and throwing here fails the test with a
// readable message instead of dereferencing nothing.
template <class T> T finishWhisper(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 5000);
    if (!result) {
        throw std::runtime_error("the whisper call did not finish");
    }
    return std::move(*result);
}

} // namespace

TEST(ConversationWhisperTest, ChecksGoOutOnTheUsersChannelOnlyWhenTheyCan) {
    SocketHarness h;
    // The null arguments limit these tests to calls that get by with the socket service alone.
    ConversationRepositoryImpl conversations(nullptr, nullptr, h.service);
    CoreMemoryRepositoryImpl memories(nullptr, nullptr, h.service);
    ActiveNowRepositoryImpl activeNow(h.service);
    const QString channel = SocketChannels::privateUser("7");

    // Not connected yet: refused, and said so.
    EXPECT_EQ(finishWhisper(
                  conversations.sendConversationCheck("chat", "co-1", false, QString("t0"), "7"))
                  .error(),
              QString("Conversation check not sent — socket unavailable"));
    EXPECT_EQ(finishWhisper(memories.sendCoreMemoryCheck("t0", "7")).error(),
              QString("Core-memory check not sent — socket unavailable"));
    EXPECT_EQ(finishWhisper(activeNow.sendActiveNowCheck("42", QString("7"))).error(),
              QString("Active-now check not sent — socket unavailable"));

    // The channel has to be confirmed first, so that the refusals that follow can come from the
    // missing ids and not from the socket state.
    ASSERT_TRUE(h.connect());
    h.subscribe(channel, {});
    ASSERT_TRUE(h.waitConfirmed(channel));

    // No user: nothing reaches the socket.
    EXPECT_EQ(
        finishWhisper(conversations.sendConversationCheck("chat", "co-1", false, QString("t0"), ""))
            .error(),
        QString("Conversation check not sent — no user id"));
    EXPECT_EQ(finishWhisper(memories.sendCoreMemoryCheck("t0", "")).error(),
              QString("Core-memory check not sent — no user id"));
    EXPECT_EQ(finishWhisper(activeNow.sendActiveNowCheck("42", std::nullopt)).error(),
              QString("Active-now check not sent — no user id"));
    EXPECT_EQ(finishWhisper(activeNow.sendActiveNowCheck("", QString("7"))).error(),
              QString("Active-now check not sent — no peer id"));

    EXPECT_EQ(
        finishWhisper(conversations.sendConversationCheck("feed", "", true, std::nullopt, "7"))
            .valueOrThrow(),
        true);
    EXPECT_EQ(
        finishWhisper(memories.sendCoreMemoryCheck("2026-03-01T00:00:00Z", "7")).valueOrThrow(),
        true);
    EXPECT_EQ(finishWhisper(activeNow.sendActiveNowCheck("42", QString("7"))).valueOrThrow(), true);

    // Arrival is waited for because a finished send does not prove the backend has the event yet.
    // An event leaked by a refused call would shift the indexes used below.
    ASSERT_TRUE(SocketHarness::spin([&] { return h.backend.clientEvents().size() == 3; }));
    const auto events = h.backend.clientEvents();
    EXPECT_EQ(events[0].channel, channel);
    EXPECT_EQ(events[0].event, "client-conversation-check");
    // No company: no "company_id"; no cursor time: a null "since".
    EXPECT_EQ(events[0].data,
              QJsonValue(QJsonObject{
                  {"ai_action", "feed"}, {"since", QJsonValue()}, {"is_external_enabled", true}}));
    EXPECT_EQ(events[1].event, "client-core-company-memory-check");
    EXPECT_EQ(events[1].data, QJsonValue(QJsonObject{{"since", "2026-03-01T00:00:00Z"}}));
    EXPECT_EQ(events[2].event, "client-active-now-check");
    EXPECT_EQ(events[2].data, QJsonValue(QJsonObject{{"user_id", "42"}}));
    // The log spells the missing company as "unscoped" and the missing time as "null".
    EXPECT_EQ(h.countLog("ConversationRepository: conversation-check whisper sent for unscoped "
                         "ai_action=feed external=true since=null"),
              1);
}

TEST(ConversationWhisperTest, TypingNeverFailsAndNeedsAUser) {
    SocketHarness h;
    ConversationRepositoryImpl conversations(nullptr, nullptr, h.service);
    const QString channel = SocketChannels::presenceChat("team-1");
    ASSERT_TRUE(h.connect());
    h.subscribe(channel, {});
    ASSERT_TRUE(h.waitConfirmed(channel));

    // Four calls, one event: a missing user and an empty one are both dropped quietly, the third
    // call goes out, and the fourth names a chat with no subscription.
    EXPECT_TRUE(finishWhisper(conversations.sendTyping(true, "team-1", std::nullopt)).isSuccess());
    EXPECT_TRUE(finishWhisper(conversations.sendTyping(true, "team-1", QString(""))).isSuccess());
    EXPECT_TRUE(finishWhisper(conversations.sendTyping(false, "team-1", QString("7"))).isSuccess());
    // Not subscribed: refused by the socket, still no failure.
    EXPECT_TRUE(finishWhisper(conversations.sendTyping(true, "other", QString("7"))).isSuccess());

    // The payload identifies the sender: the third call alone passed false, so is_typing=false
    // shows that none of the others got through.
    ASSERT_TRUE(SocketHarness::spin([&] { return h.backend.clientEvents().size() == 1; }));
    EXPECT_EQ(h.backend.clientEvents()[0].channel, channel);
    EXPECT_EQ(h.backend.clientEvents()[0].event, "client-user-typing");
    EXPECT_EQ(h.backend.clientEvents()[0].data,
              QJsonValue(QJsonObject{{"user_id", "7"}, {"is_typing", false}}));
}
