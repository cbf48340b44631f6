/*
 * Tests how the check coordinators choose between asking over the socket and rechecking over HTTP.
 * A coordinator takes a cached cursor from its port, sends a check with it and then waits five
 * seconds for a result to be posted; failing that it falls back, through the port's recheck or,
 * for conversations, through a silent refresh signal. Scripted ports record what was asked of them
 * and supply the outcomes. A fixture test calls start() before reading a coordinator, and its
 * timers move only when `time` is advanced. The last test joins one coordinator to a real service
 * and the harness's backend.
 */
#include "socket_harness.h"

#include "core/socket/check/collection_socket_check_coordinator.h"
#include "core/socket/check/conversation_check_port.h"
#include "core/socket/check/conversation_socket_check_coordinator.h"
#include "core/socket/check/core_memory_socket_check_coordinator.h"
#include "core/socket/check/meeting_minute_socket_check_coordinator.h"
#include "core/socket/check/member_socket_check_coordinator.h"
#include "core/socket/check/note_socket_check_coordinator.h"
#include "core/socket/check/socket_check_port.h"
#include "core/socket/check/socket_check_providers.h"
#include "core/socket/socket_channels.h"
#include "features/auth/presentation/session_providers.h"
#include "framework/state/provider_container.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Supplies a ready-made session, so the coordinators see a signed-in or signed-out user without
// any sign-in taking place.
class FixedSession final : public SessionNotifier {
public:
    explicit FixedSession(SessionState state) : state_(std::move(state)) {}

protected:
    SessionState build(Ref&) override { return state_; }

private:
    SessionState state_;
};

// A feature's side of a check, scripted: cursors by list kind, the send outcome (after
// `sendDelayMs` of virtual time when set), and what was asked of it.
class ScriptedCheckPort final : public SocketCheckPort {
public:
    explicit ScriptedCheckPort(VirtualTimeSource& time) : time_(time) {}

    QCoro::Task<std::optional<QString>> cachedSince(QString companyId, QString kind) override {
        // Noted before the possible throw, so a failing read is recorded too. An empty kind leaves
        // a bare slash, as in "c1/".
        cursorReads << companyId + u'/' + kind;
        if (throwOnCursor) {
            // Inside a coroutine the exception is kept in the task and surfaces where the task is
            // awaited, not at the call.
            throw std::runtime_error("cache unreadable");
        }
        // A kind missing from the hash yields an empty optional, which stands for a list without a
        // cursor.
        co_return cursors.value(kind);
    }
    QCoro::Task<Result<bool>> sendCheck(QString since, QString companyId, QString userId) override {
        // Noted before the delay and the outcome, so `sent` counts attempts, including those that
        // fail.
        sent << since + u'|' + companyId + u'|' + userId;
        if (sendDelayMs > 0) {
            co_await delay(time_, sendDelayMs);
        }
        // A custom sender takes precedence over sendFailure, which is looked at only when none is
        // set.
        if (sender) {
            co_return sender(since, userId);
        }
        if (!sendFailure.isEmpty()) {
            co_return Failure{sendFailure};
        }
        co_return Success<bool>{true};
    }
    void recheck(ProviderContainer&) override { ++rechecks; }

    // Only the empty kind has a cursor by default. A coordinator that asks for "feed" or "pending"
    // finds none until a test adds it.
    QHash<QString, std::optional<QString>> cursors{
        {QString(), QStringLiteral("2024-05-01T00:00:00Z")}};
    QString sendFailure;
    std::int64_t sendDelayMs = 0;
    bool throwOnCursor = false;
    std::function<Result<bool>(const QString&, const QString&)> sender;
    QStringList cursorReads;
    QStringList sent;
    int rechecks = 0;

private:
    VirtualTimeSource& time_;
};

// Has no recheck of its own: the fallback for conversations is seen through the silent refresh
// count instead.
class ScriptedConversationPort final : public ConversationCheckPort {
public:
    QCoro::Task<std::optional<QString>> getCachedConversationCursor(QString companyId,
                                                                    QString listType) override {
        // The default applies only to a key that is absent. A key stored with an empty optional
        // returns that, which is how a test describes a list without a cache.
        co_return cursors.value(companyId + u'/' + listType,
                                QStringLiteral("2024-05-01T00:00:00Z"));
    }
    QCoro::Task<Result<bool>> sendConversationCheck(QString filter, QString companyId,
                                                    bool external, QString since,
                                                    QString userId) override {
        sent << QStringList{filter, companyId, external ? "external" : "internal", since, userId}
                    .join(u'|');
        if (!sendFailure.isEmpty()) {
            co_return Failure{sendFailure};
        }
        co_return Success<bool>{true};
    }

    QHash<QString, std::optional<QString>> cursors;
    QString sendFailure;
    QStringList sent;
};

class SocketCheckCoordinatorTest : public ::testing::Test {
protected:
    // Builds the container from the ports as they are now. The ports are shared, so a test can
    // still change their script after this call and the coordinators will see it.
    void start(SessionState session = signedIn(), QString companyId = QStringLiteral("c1")) {
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                sessionProvider.overrideWith(
                    [session] { return std::make_unique<FixedSession>(session); }),
                socketCheckCompanyIdProvider.overrideWithValue(companyId),
                noteCheckPortProvider.overrideWithValue(note),
                memberCheckPortProvider.overrideWithValue(member),
                meetingMinuteCheckPortProvider.overrideWithValue(meetingMinute),
                coreMemoryCheckPortProvider.overrideWithValue(coreMemory),
                collectionCheckPortProvider.overrideWithValue(collection),
                conversationCheckPortProvider.overrideWithValue(
                    std::shared_ptr<ConversationCheckPort>(conversations)),
            },
            &time);
    }
    static SessionState signedIn() {
        SessionState state;
        state.token = QStringLiteral("t");
        state.user = User{.id = QStringLiteral("7")};
        state.hasCompany = true;
        return state;
    }
    template <class P> auto coordinator(const P& provider) { return container->read(provider); }
    // Runs a check that does not wait on virtual time.
    template <class C> void check(const std::shared_ptr<C>& c) {
        // Nothing spins or advances time here, so a check that suspended would fail the assertion
        // below instead of hanging.
        TaskResult<void> running(c->requestCheck());
        ASSERT_TRUE(running.isDone());
        ASSERT_FALSE(running.hasFailed());
    }
    void check(const std::shared_ptr<ConversationSocketCheckCoordinator>& c,
               ConversationListKey key) {
        TaskResult<void> running(c->requestCheck(std::move(key)));
        ASSERT_TRUE(running.isDone());
        ASSERT_FALSE(running.hasFailed());
    }
    int silentRefreshes() {
        return container->read(conversationListSilentRefreshSignalProvider).state();
    }
    std::optional<ConversationListKey> pendingKey() {
        return container->read(pendingConversationCheckKeyProvider).state();
    }

    // Declared first and so destroyed last, because the ports keep a reference to it and the
    // container a pointer.
    VirtualTimeSource time;
    DevLogCapture log;
    std::shared_ptr<ScriptedCheckPort> note = std::make_shared<ScriptedCheckPort>(time);
    std::shared_ptr<ScriptedCheckPort> member = std::make_shared<ScriptedCheckPort>(time);
    std::shared_ptr<ScriptedCheckPort> meetingMinute = std::make_shared<ScriptedCheckPort>(time);
    std::shared_ptr<ScriptedCheckPort> coreMemory = std::make_shared<ScriptedCheckPort>(time);
    std::shared_ptr<ScriptedCheckPort> collection = std::make_shared<ScriptedCheckPort>(time);
    std::shared_ptr<ScriptedConversationPort> conversations =
        std::make_shared<ScriptedConversationPort>();
    // The last member, so it and the coordinators it holds go before the ports and the clock they
    // use.
    std::unique_ptr<ProviderContainer> container;
};

const ConversationListKey chatList{QStringLiteral("c1"), ConversationListType::chat};
const ConversationListKey reportList{QStringLiteral("c1"), ConversationListType::report};
const ConversationListKey clientList{QString(), ConversationListType::client};

} // namespace

TEST_F(SocketCheckCoordinatorTest, AReplyWithinFiveSecondsStopsTheFallback) {
    start();
    auto notes = coordinator(noteSocketCheckProvider);
    check(notes);
    EXPECT_EQ(note->sent, QStringList{"2024-05-01T00:00:00Z|c1|7"});
    EXPECT_EQ(note->cursorReads, QStringList{"c1/"});
    EXPECT_TRUE(notes->isAwaitingReply());

    // One second remains of the five when the reply arrives.
    time.advance(4000);
    container->read(noteSocketCheckResultProvider).post({.needToSync = true});
    EXPECT_FALSE(notes->isAwaitingReply());
    // Reaches 9 s after the check, well past the moment the fallback was due, so a timer left
    // running would have fired.
    time.advance(5000);
    EXPECT_EQ(note->rechecks, 0);

    check(notes); // accepted at once
    EXPECT_EQ(note->sent.size(), 2);
}

TEST_F(SocketCheckCoordinatorTest, NoReplyMeansExactlyOneHttpFallbackAndChecksMeanwhileAreDropped) {
    start();
    auto notes = coordinator(noteSocketCheckProvider);
    check(notes);
    time.advance(2000);
    // This dropped check must not restart the wait. The fallback still comes 5000 ms after the
    // first one (2000 + 2999 + 1); a restarted wait would end at 7000.
    check(notes);
    EXPECT_EQ(note->sent.size(), 1);
    time.advance(2999);
    EXPECT_EQ(note->rechecks, 0);
    time.advance(1);
    EXPECT_EQ(note->rechecks, 1);
    EXPECT_FALSE(notes->isAwaitingReply());
    // The fallback happens once per check and is not repeated while the reply stays away.
    time.advance(60000);
    EXPECT_EQ(note->rechecks, 1);
    // Both requests are logged, also the dropped one. filter() matches part of a line, while
    // count() below needs the whole line to be equal.
    EXPECT_EQ(log.lines.filter(QStringLiteral("requestCheck fired")).size(), 2);
    EXPECT_EQ(log.lines.count(QStringLiteral(
                  "NoteSocketCheck: NoteSocketCheck: no socket reply in 5s — HTTP fallback")),
              1);

    // The fallback has ended the wait, so a new check goes out again.
    check(notes);
    EXPECT_EQ(note->sent.size(), 2);
}

TEST_F(SocketCheckCoordinatorTest, ACheckAskedWhileTheWhisperIsBeingSentIsDropped) {
    start();
    // Keeps the send suspended for 100 ms of virtual time, which opens the gap between asking and
    // having sent.
    meetingMinute->sendDelayMs = 100;
    auto minutes = coordinator(meetingMinuteSocketCheckProvider);
    TaskResult<void> first(minutes->requestCheck());
    EXPECT_TRUE(minutes->isInFlight());
    // Returns finished at once although the first task is still suspended: a dropped check does
    // not wait for the running one.
    check(minutes);
    time.advance(100);
    ASSERT_TRUE(first.isDone());
    // The two states follow each other: in flight covers the sending, awaiting covers the time
    // from then until a reply or the fallback.
    EXPECT_FALSE(minutes->isInFlight());
    EXPECT_TRUE(minutes->isAwaitingReply());
    EXPECT_EQ(meetingMinute->sent.size(), 1);
}

TEST_F(SocketCheckCoordinatorTest,
       WithoutCursorOrWhenTheWhisperFailsTheListRechecksOverHttpAtOnce) {
    struct Member {
        std::shared_ptr<SocketCheckCoordinator> coordinator;
        std::shared_ptr<ScriptedCheckPort> port;
        QString logName;
        // Text repeated inside the message after the log name. It is empty for the member
        // coordinator, whose lines carry the name once.
        QString prefix;
    };
    start();
    const std::vector<Member> members = {
        {coordinator(noteSocketCheckProvider), note, "NoteSocketCheck", "NoteSocketCheck: "},
        {coordinator(memberSocketCheckProvider), member, "MemberSocketCheck", ""},
        {coordinator(meetingMinuteSocketCheckProvider), meetingMinute, "MeetingMinuteSocketCheck",
         "MeetingMinuteSocketCheck: "},
        {coordinator(coreMemorySocketCheckProvider), coreMemory, "CoreMemorySocketCheck",
         "CoreMemorySocketCheck: "},
    };
    for (const Member& m : members) {
        m.port->cursors.clear();
        // Each coordinator's lines are compared as a complete list, so those of the one before
        // must go.
        log.lines.clear();
        check(m.coordinator);
        EXPECT_TRUE(m.port->sent.isEmpty()) << m.logName.toStdString();
        EXPECT_EQ(m.port->rechecks, 1) << m.logName.toStdString();
        EXPECT_EQ(log.lines.filter(QStringLiteral("no cursor")),
                  QStringList{m.logName + ": " + m.prefix +
                              "no cursor — HTTP fallback, whisper skipped"});

        // The cursor is stored under both kinds so that one loop serves all four: the core memory
        // coordinator reads "feed", the others the empty kind.
        m.port->cursors.insert(QString(), QStringLiteral("2024-05-01T00:00:00Z"));
        m.port->cursors.insert(QStringLiteral("feed"), QStringLiteral("2024-05-01T00:00:00Z"));
        m.port->sendFailure = QStringLiteral("socket unavailable");
        check(m.coordinator);
        // The port notes the attempt before it reports failure, so 1 means that it was tried,
        // unlike the first check.
        EXPECT_EQ(m.port->sent.size(), 1) << m.logName.toStdString();
        // One recheck from the missing cursor and one from the failed send, both without any time
        // passing.
        EXPECT_EQ(m.port->rechecks, 2) << m.logName.toStdString();
        EXPECT_FALSE(m.coordinator->isAwaitingReply());
        EXPECT_EQ(log.lines.filter(QStringLiteral("not sent")),
                  QStringList{m.logName + ": " + m.prefix +
                              "whisper not sent — HTTP fallback (socket unavailable)"});
    }
}

TEST_F(SocketCheckCoordinatorTest, SignedOutOnlyTheConversationCoordinatorFallsBackToHttp) {
    // An empty session has no user whose id could go into a check.
    start(SessionState{});
    check(coordinator(noteSocketCheckProvider));
    check(coordinator(memberSocketCheckProvider));
    check(coordinator(meetingMinuteSocketCheckProvider));
    check(coordinator(coreMemorySocketCheckProvider));
    check(coordinator(collectionSocketCheckProvider));
    check(coordinator(conversationSocketCheckProvider), chatList);
    for (const auto& port : {note, member, meetingMinute, coreMemory, collection}) {
        EXPECT_TRUE(port->sent.isEmpty());
        EXPECT_EQ(port->rechecks, 0);
    }
    EXPECT_TRUE(conversations->sent.isEmpty());
    // The conversation lists are refreshed even so, while the five ports above see neither a send
    // nor a recheck.
    EXPECT_EQ(silentRefreshes(), 1);
}

TEST_F(SocketCheckCoordinatorTest, WithoutACompanyEachMemberFollowsItsOwnRule) {
    // The session still says that it has a company; only the id is empty.
    start(signedIn(), QString());
    check(coordinator(noteSocketCheckProvider)); // the empty company id is a company id here
    // The two bars next to each other enclose the empty company id.
    EXPECT_EQ(note->sent, QStringList{"2024-05-01T00:00:00Z||7"});
    check(coordinator(coreMemorySocketCheckProvider));
    EXPECT_TRUE(coreMemory->sent.isEmpty());
    EXPECT_EQ(coreMemory->rechecks, 1);
    check(coordinator(collectionSocketCheckProvider));
    EXPECT_TRUE(collection->sent.isEmpty());
    // Neither a send nor a recheck: here the request simply ends.
    EXPECT_EQ(collection->rechecks, 0);
}

TEST_F(SocketCheckCoordinatorTest, TheCollectionCoordinatorIsQuietWithoutACursor) {
    start();
    collection->cursors.clear();
    auto collections = coordinator(collectionSocketCheckProvider);
    check(collections);
    EXPECT_TRUE(collection->sent.isEmpty());
    EXPECT_EQ(collection->rechecks, 0);
    // Not even a log line is written, in contrast to the coordinators that report a missing
    // cursor.
    EXPECT_TRUE(log.lines.filter(QStringLiteral("CollectionSocketCheck")).isEmpty());

    collection->cursors.insert(QString(), QStringLiteral("2024-05-02T00:00:00Z"));
    check(collections);
    // Once a cursor exists this coordinator behaves like the others, with a fallback after five
    // seconds without a reply.
    time.advance(5000);
    EXPECT_EQ(collection->rechecks, 1);
}

TEST_F(SocketCheckCoordinatorTest, CoreMemoriesSendTheNewerOfTheFeedAndPendingCursors) {
    struct Case {
        std::optional<QString> feed;
        std::optional<QString> pending;
        std::optional<QString> expected;
    };
    // Cursors are compared as moments but returned as the text given. In the third case both name
    // the same instant and the pending one wins, so the result keeps its ".000Z". A text that is
    // no date loses to one that is, and two such texts, the empty one included, give no cursor at
    // all.
    const Case cases[] = {
        {"2024-05-02T00:00:00Z", "2024-05-01T00:00:00Z", "2024-05-02T00:00:00Z"},
        {"2024-05-01T00:00:00Z", "2024-05-02T00:00:00Z", "2024-05-02T00:00:00Z"},
        {"2024-05-01T00:00:00Z", "2024-05-01T00:00:00.000Z", "2024-05-01T00:00:00.000Z"},
        {"not a date", "2024-05-01 10:00:00", "2024-05-01 10:00:00"},
        {"2024-05-01T00:00:00Z", std::nullopt, "2024-05-01T00:00:00Z"},
        {"garbage", "", std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CoreMemorySocketCheckCoordinator::newerCursor(c.feed, c.pending), c.expected)
            << c.feed.value_or("-").toStdString() << " / " << c.pending.value_or("-").toStdString();
    }

    start();
    // Replaces the whole hash, so the default cursor under the empty kind is gone as well.
    coreMemory->cursors = {{QStringLiteral("feed"), QStringLiteral("garbage")},
                           {QStringLiteral("pending"), QStringLiteral("2024-05-03T00:00:00Z")}};
    check(coordinator(coreMemorySocketCheckProvider));
    // Both cursors are read, the feed first, even though either could turn out unusable.
    EXPECT_EQ(coreMemory->cursorReads, (QStringList{"c1/feed", "c1/pending"}));
    EXPECT_EQ(coreMemory->sent, QStringList{"2024-05-03T00:00:00Z|c1|7"});
}

TEST_F(SocketCheckCoordinatorTest, AnExceptionReachesTheCallerAndRunsNoFallback) {
    start();
    note->throwOnCursor = true;
    auto notes = coordinator(noteSocketCheckProvider);
    // Held directly instead of through check(), which asserts that the task did not fail.
    TaskResult<void> failing(notes->requestCheck());
    ASSERT_TRUE(failing.isDone());
    EXPECT_THROW(failing.get(), std::runtime_error);
    // The flag must be cleared on the way out of an exception too, or the coordinator would drop
    // each later check as one already running.
    EXPECT_FALSE(notes->isInFlight());
    EXPECT_EQ(note->rechecks, 0);

    note->throwOnCursor = false;
    check(notes);
    EXPECT_EQ(note->sent.size(), 1);
}

// Conversations share one coordinator and one pending key across all lists, so the steps below
// build on each other: the refresh count climbs from 0 to 3 and each part starts from the state
// the last one left.
TEST_F(SocketCheckCoordinatorTest, ConversationChecksAreMatchedToTheirListKey) {
    start();
    auto chats = coordinator(conversationSocketCheckProvider);
    check(chats, chatList);
    EXPECT_EQ(conversations->sent, QStringList{"none|c1|internal|2024-05-01T00:00:00Z|7"});
    // The key is published while the check is open, so that a reply can be related to the list it
    // was asked for.
    EXPECT_EQ(pendingKey(), chatList);
    EXPECT_TRUE(chats->isAwaitingReply());

    // The same list again waits for its reply; another list resyncs over HTTP at once.
    check(chats, chatList);
    EXPECT_EQ(silentRefreshes(), 0);
    check(chats, reportList);
    EXPECT_EQ(silentRefreshes(), 1);
    // The report list was not whispered about: one check is open at a time, and a different list
    // does not queue behind it.
    EXPECT_EQ(conversations->sent.size(), 1);

    // A reply for any list stops the fallback.
    container->read(conversationSocketCheckResultProvider).post(reportList, {});
    // The reply named the report list although the chat list was pending, and it ended the wait
    // all the same.
    EXPECT_FALSE(chats->isAwaitingReply());
    time.advance(5000);
    EXPECT_EQ(silentRefreshes(), 1);

    // No reply: the pending key is cleared and the lists resync.
    check(chats, clientList);
    // The client list is asked about with the external flag, and its empty company id is passed on
    // as it is.
    EXPECT_EQ(conversations->sent.last(), "none||external|2024-05-01T00:00:00Z|7");
    EXPECT_EQ(pendingKey(), clientList);
    time.advance(5000);
    EXPECT_EQ(pendingKey(), std::nullopt);
    EXPECT_EQ(silentRefreshes(), 2);
    EXPECT_EQ(log.lines.count(QStringLiteral(
                  "ConvSocketCheck: ConvSocketCheck: no socket reply in 5s — HTTP fallback")),
              1);

    // A whisper that cannot go out clears the key and resyncs at once.
    conversations->sendFailure = QStringLiteral("Conversation check not sent — socket unavailable");
    check(chats, reportList);
    // The report list maps to the filter "feed", where the chat and client lists used "none". The
    // attempt is recorded although the port then fails it.
    EXPECT_EQ(conversations->sent.last(), "feed|c1|internal|2024-05-01T00:00:00Z|7");
    EXPECT_EQ(pendingKey(), std::nullopt);
    EXPECT_EQ(silentRefreshes(), 3);

    // A list without a cache is not asked about.
    conversations->cursors.insert(QStringLiteral("c1/chat"), std::nullopt);
    // Cleared so that a missing send below can only come from the missing cache.
    conversations->sendFailure.clear();
    check(chats, chatList);
    // The three are the chat, client and failed report attempts; this last request added none.
    EXPECT_EQ(conversations->sent.size(), 3);
    // No refresh either: a conversation list without a cursor is left alone, where a note list
    // would recheck over HTTP.
    EXPECT_EQ(silentRefreshes(), 3);
}

TEST_F(SocketCheckCoordinatorTest, AnOutsideOnlyUserAsksWithTheExternalFlag) {
    SessionState session = signedIn();
    // Without a company but with an external conversation, even the chat list, which went out as
    // internal before, is asked about as external.
    session.hasCompany = false;
    session.hasExternalConversation = true;
    start(session, QString());
    check(coordinator(conversationSocketCheckProvider), chatList);
    // The company id "c1" comes from the list key, since the container's own company id is empty
    // here.
    EXPECT_EQ(conversations->sent, QStringList{"none|c1|external|2024-05-01T00:00:00Z|7"});
}

TEST_F(SocketCheckCoordinatorTest, DisposingTheSessionCancelsTheFallback) {
    start();
    auto notes = coordinator(noteSocketCheckProvider);
    check(notes);
    container->dispose();
    // Twice the reply time, so a fallback that survived the disposal would have run by now.
    time.advance(10000);
    EXPECT_EQ(note->rechecks, 0);
    // The timer itself is gone, and not merely ignored when it fires.
    EXPECT_EQ(time.pendingTimers(), 0);
}

TEST(SocketCheckWhisperTest, TheCheckGoesOutOnTheUsersChannelOrFallsBackWhenItCannot) {
    SocketHarness h;
    const QString channel = SocketChannels::privateUser(QStringLiteral("7"));
    auto port = std::make_shared<ScriptedCheckPort>(h.time);
    // A copy of the pointer for the sender to capture, so the service lives as long as the port
    // may call it.
    std::shared_ptr<ReverbService> service = h.service;
    port->sender = [service, channel](const QString& since, const QString&) -> Result<bool> {
        // A false result means that the socket did not take the event. Turning it into a Failure
        // is what makes the coordinator fall back at once instead of waiting five seconds for a
        // reply.
        if (!service->sendClientEvent(channel, QJsonObject{{"since", since}},
                                      QStringLiteral("client-note-check"))) {
            return Failure{QStringLiteral("Note check not sent — socket unavailable")};
        }
        return Success<bool>{true};
    };
    SessionState session;
    session.user = User{.id = QStringLiteral("7")};
    ProviderContainer container({sessionProvider.overrideWith(
                                     [session] { return std::make_unique<FixedSession>(session); }),
                                 noteCheckPortProvider.overrideWithValue(port)},
                                &h.time);
    auto notes = container.read(noteSocketCheckProvider);

    // Not connected: refused by the socket, so the list rechecks over HTTP at once.
    TaskResult<void> refused(notes->requestCheck());
    // Checked without spinning or advancing time: the refusal and the recheck both happen within
    // the request.
    EXPECT_EQ(port->rechecks, 1);

    ASSERT_TRUE(h.connect());
    h.subscribe(channel, {});
    // Awaited first so that the second check starts on a confirmed channel and its event can be
    // accepted.
    ASSERT_TRUE(h.waitConfirmed(channel));
    TaskResult<void> sent(notes->requestCheck());
    // Exactly one event arrives, so the refused check was not stored and sent after the connection
    // came up.
    ASSERT_TRUE(SocketHarness::spin([&] { return h.backend.clientEvents().size() == 1; }));
    const FakeClientEvent whisper = h.backend.clientEvents().first();
    EXPECT_EQ(whisper.channel, channel);
    EXPECT_EQ(whisper.event, QStringLiteral("client-note-check"));
    EXPECT_EQ(whisper.data, QJsonValue(QJsonObject{{"since", "2024-05-01T00:00:00Z"}}));
    EXPECT_TRUE(notes->isAwaitingReply());
    // Still the one recheck from the refused attempt; the accepted check has started its wait and
    // added none.
    EXPECT_EQ(port->rechecks, 1);
}
