/*
 * Checks the clocks that delete messages after a set time, the once-a-second tick, and the labels
 * for a duration. Clocks are written straight to the repository, then the first access to the
 * notifier makes it load them, send a deletion for those that are due and arm one timer for the
 * next deadline. Time comes from the fake clock, so a deadline passes only when a test advances
 * it, and the queued replies still have to be processed before the state is read. Tests that seed
 * a clock do so before they first touch the notifier.
 */
#include "chat_state_fixture.h"

#include "features/conversation/data/datasources/message_expiry_repository.h"
#include "features/conversation/presentation/providers/expiry_tick_notifier.h"
#include "features/conversation/presentation/providers/message_expiry_notifier.h"
#include "l10n/app_localizations.h"

namespace {

const QString kExpirySlug = QStringLiteral("expiry-chat");

class MessageExpiryTest : public ChatStateTest {
protected:
    void SetUp() override {
        // The clocks live in the test's own database file.
        extraOverrides.push_back(messageExpiryRepositoryProvider.overrideWith([this](Ref&) {
            // Runs when the provider is created, not when the override is added, so db is read
            // after the base set-up.
            return std::make_shared<MessageExpiryRepository>(db->messageExpiriesDao());
        }));
        ChatStateTest::SetUp();
    }

    // Stores a clock without involving the notifier or the server. Both numbers are seconds:
    // started 120 ago with a window of 60 gives a deadline that passed 60 seconds ago.
    void seedClock(const QString& id, qint64 startedSecondsAgo, qint64 window) {
        auto clocks = container->read(messageExpiryRepositoryProvider);
        const auto stored = awaitCall(
            clocks->startClock(id, kExpirySlug, h.time.now().addSecs(-startedSecondsAgo), window));
        ASSERT_TRUE(stored.has_value());
    }

    // The first call creates the notifier and starts its loading of the stored clocks. After
    // closeExpiry the same call builds a new notifier, which is how the tests imitate reopening
    // the conversation.
    MessageExpiryNotifier& expiry() {
        if (!watch_) {
            watch_.emplace(container->listen(messageExpiryNotifierProvider(kExpirySlug), [] {}));
        }
        return container->read(messageExpiryNotifierProvider(kExpirySlug));
    }
    // The conversation is left: the auto-disposed notifier goes on the next timer turn.
    void closeExpiry() {
        watch_.reset();
        h.advance(1);
        drainEvents();
        ASSERT_FALSE(container->exists(messageExpiryNotifierProvider(kExpirySlug)));
    }

    // Counts deletion requests that were sent over the whole test, whatever the server answered.
    int deletions(const QString& id) {
        return int(h.backend.requestsTo(QStringLiteral("/message/%1/auto-delete").arg(id), "DELETE")
                       .size());
    }
    // A message without a clock counts as not fired, so this can be polled while the clocks are
    // still loading.
    bool fired(const QString& id) {
        const auto clock = expiry().state().clockFor(id);
        return clock && clock->isFired;
    }

    void TearDown() override {
        watch_.reset();
        ChatStateTest::TearDown();
    }

    std::optional<ProviderSubscription> watch_;
};

TEST_F(MessageExpiryTest, TwoDueTogetherFireInOneSweepAndTheSingleTimerMovesOn) {
    for (const char* id : {"a", "b", "c", "z"}) {
        h.backend.onJson("DELETE", QStringLiteral("/message/%1/auto-delete").arg(id), 200,
                         QJsonObject{{"success", true}});
    }
    seedClock("a", 0, 10);
    seedClock("b", 0, 10);
    seedClock("c", 0, 30);
    seedClock("z", 0, 0); // no window: never fires
    // Loading is asynchronous, so the test waits for all four clocks before it moves the time.
    ASSERT_TRUE(until([&] { return expiry().state().clocks.size() == 4; }));
    EXPECT_TRUE(expiry().isTimerArmed());

    // At 9 s nothing is due. The next step reaches 10 s, where a and b run out together, and 20 s
    // later c reaches its 30 s.
    h.advance(9000);
    drainEvents();
    EXPECT_EQ(deletions("a") + deletions("b"), 0);

    h.advance(1000);
    ASSERT_TRUE(until([&] { return fired("a") && fired("b"); }));
    EXPECT_EQ(deletions("a"), 1);
    EXPECT_EQ(deletions("b"), 1);
    EXPECT_EQ(deletions("c"), 0);
    EXPECT_TRUE(expiry().isTimerArmed()); // now for c alone

    h.advance(20000);
    ASSERT_TRUE(until([&] { return fired("c"); }));
    // Only z is left, and a clock with no window must not keep the timer armed.
    EXPECT_FALSE(expiry().isTimerArmed());
    h.advance(60000);
    drainEvents();
    EXPECT_EQ(deletions("z"), 0);
    // Another minute has passed, and a clock that already fired was not sent again.
    EXPECT_EQ(deletions("a"), 1);
    EXPECT_EQ(h.countLog(QStringLiteral("MessageExpiryNotifier: Auto-deleted c")), 1);

    // The fired marks are stored.
    const QList<ExpiringMessage> stored = awaitCall(
        container->read(messageExpiryRepositoryProvider)->clocksForConversation(kExpirySlug));
    int storedFired = 0;
    for (const ExpiringMessage& clock : stored) {
        storedFired += clock.isFired ? 1 : 0;
    }
    // a, b and c are stored as fired, z is not.
    EXPECT_EQ(storedFired, 3);
}

TEST_F(MessageExpiryTest, APastDeadlineFiresDuringHydrateAndMarksTheOpenMessageDeleted) {
    h.backend.onJson("DELETE", "/message/m2/auto-delete", 200, QJsonObject{{"success", true}});
    // The chat is opened before the notifier exists, so there is a loaded message to mark when the
    // overdue clock fires during loading.
    MessageNotifier& chat = openSettled(kExpirySlug, rowRange(1, 3));
    seedClock("m2", 120, 60); // ran out while the application was closed

    // Creating the notifier is the whole trigger; the test does not advance the clock.
    expiry();
    ASSERT_TRUE(until([&] { return fired("m2"); }));
    EXPECT_EQ(deletions("m2"), 1);
    bool deleted = false;
    for (const ChatMessage& m : chat.state().messages) {
        deleted = deleted || (m.id == "m2" && m.isDeleted);
    }
    EXPECT_TRUE(deleted);
}

TEST_F(MessageExpiryTest, ARejectedDeletionIsNotRetriedHereButFiresAgainInTheNextNotifier) {
    h.backend.onJson("DELETE", "/message/r1/auto-delete", 500, QJsonObject{{"message", "No"}});
    seedClock("r1", 100, 10);

    expiry();
    ASSERT_TRUE(until([&] { return deletions("r1") == 1; }));
    // The request is counted before its reply has been handled. Waiting for the log line makes
    // sure the refusal was processed, otherwise the checks below could pass too early.
    ASSERT_TRUE(until([&] {
        return !h.logLines(QStringLiteral("MessageExpiryNotifier: Auto-delete rejected for r1, "
                                          "will retry on reopen: "))
                    .isEmpty();
    }));
    EXPECT_FALSE(fired("r1"));
    EXPECT_FALSE(expiry().isTimerArmed()); // the timer does not spin on it
    h.advance(60000);
    drainEvents();
    EXPECT_EQ(deletions("r1"), 1);

    closeExpiry();
    // The server now accepts. Since the refused clock was left unfired in the database, the new
    // notifier finds it overdue and sends it again, which makes two requests in total.
    h.backend.onJson("DELETE", "/message/r1/auto-delete", 200, QJsonObject{{"success", true}});
    expiry();
    ASSERT_TRUE(until([&] { return fired("r1"); }));
    EXPECT_EQ(deletions("r1"), 2);
}

TEST_F(MessageExpiryTest, StartAsksTheServerOnceAndARefusalKeepsNoClock) {
    h.backend.onJson("POST", "/message/s1/auto-delete/start", 200, QJsonObject{{"success", true}});
    h.backend.onJson("POST", "/message/s2/auto-delete/start", 403, QJsonObject{{"message", "No"}});
    ASSERT_TRUE(
        until([&] { return !expiry().isTimerArmed() && expiry().state().clocks.isEmpty(); }));
    // With no stored clocks the state looks the same before and after loading, so pending work is
    // drained before start adds the first clock.
    drainEvents();

    finish(expiry().start(QStringLiteral("s1"), 30));
    ASSERT_TRUE(expiry().state().clockFor(QStringLiteral("s1")).has_value());
    EXPECT_EQ(expiry().state().clockFor(QStringLiteral("s1"))->startedAt.toSecsSinceEpoch(),
              h.time.now().toSecsSinceEpoch());
    EXPECT_TRUE(expiry().isTimerArmed());
    // The message already has a clock, so the second start returns without another request and the
    // count stays at one.
    finish(expiry().start(QStringLiteral("s1"), 30));
    EXPECT_EQ(requests("/message/s1/auto-delete/start"), 1);

    finish(expiry().start(QStringLiteral("s2"), 30));
    EXPECT_FALSE(expiry().state().clockFor(QStringLiteral("s2")).has_value());
    EXPECT_EQ(
        h.logLines(QStringLiteral("MessageExpiryNotifier: Auto-delete start rejected for s2: "))
            .size(),
        1);
}

TEST_F(MessageExpiryTest, TheTickFollowsTheClockOnceASecond) {
    std::vector<QDateTime> ticks;
    ProviderSubscription watch =
        container->listen(expiryTickProvider, [&](const QDateTime& now) { ticks.push_back(now); });
    const QDateTime start = h.time.now();
    // One millisecond short of a second gives no tick, and the next millisecond gives the first.
    h.advance(999);
    EXPECT_TRUE(ticks.empty());
    h.advance(1);
    h.advance(2000);
    // The jump of 2000 ms delivers two separate ticks and does not merge them, so there are three,
    // the last one 3000 ms after the start.
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_EQ(start.msecsTo(ticks.back()), 3000);
}

struct LabelCase {
    qint64 seconds;
    const char* longEn;
    const char* shortEn;
};

class ExpiryLabelTest : public testing::TestWithParam<LabelCase> {};

TEST_P(ExpiryLabelTest, LongAndShortNames) {
    const AppLocalizationsEn en;
    EXPECT_EQ(expiryLongLabel(en, GetParam().seconds), QString::fromUtf8(GetParam().longEn));
    EXPECT_EQ(expiryShortLabel(en, GetParam().seconds), QString::fromUtf8(GetParam().shortEn));
}

// Minutes are rounded down, so 119 seconds is still "1 minute". Below 60 the label changes to
// seconds, and 1 alone takes the singular while 0 takes the plural.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpiryLabelTest,
    testing::Values(LabelCase{60, "1 minute", "1m"}, LabelCase{119, "1 minute", "1m"},
                    LabelCase{300, "5 minutes", "5m"}, LabelCase{59, "59 seconds", "59s"},
                    LabelCase{1, "1 second", "1s"}, LabelCase{0, "0 seconds", "0s"}));

// The same unit word follows the number even for 1. The short form is the one used in English, and
// 90 seconds round down to "1m".
TEST(ExpiryLabelMyanmarTest, NumberBeforeTheUnitWithoutASingular) {
    const AppLocalizationsMy my;
    EXPECT_EQ(expiryLongLabel(my, 60), QStringLiteral("1 ") + my.duration_minutes_unit());
    EXPECT_EQ(expiryLongLabel(my, 1), QStringLiteral("1 ") + my.duration_seconds_unit());
    EXPECT_EQ(expiryShortLabel(my, 90), QStringLiteral("1m"));
}

} // namespace
