/*
 * Drives the queue that runs catch-ups in the background, with the real use case on top of the
 * scripted repository and a clock moved by hand. Offered chats are filtered and queued, then run
 * one by one after a start delay of 2000 ms plus a random draw. The tests read the recorded check
 * times to see when a job began, and the queued slugs and earliest start times to see what is
 * waiting. Pausing, clearing, rate limits and the chat on screen each change what happens to a
 * running or waiting job.
 */
#include "features/conversation/data/services/conversation_sync_queue.h"

#include "catch_up_fakes.h"
#include "dev_log_capture.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// The defaults, one unread message and an active participant, make a chat the queue accepts; tests
// change single fields from there.
Conversation queueChat(const QString& slug, int unread = 1) {
    Conversation conversation;
    conversation.slug = slug;
    conversation.unreadCount = unread;
    conversation.participantStatus = ParticipantStatus::active;
    return conversation;
}

QList<Conversation> queueChats(const QStringList& slugs) {
    QList<Conversation> list;
    for (const QString& slug : slugs) {
        list.append(queueChat(slug));
    }
    return list;
}

class SyncQueueFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Each chat needs a cursor, since a catch-up without one ends before its check and would
        // leave no start time to test. Twelve slugs are two more than the queue keeps.
        for (const char* slug : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}) {
            repo->cursors.insert(QString::fromLatin1(slug),
                                 MessageCursor{.updatedSince = "2023-12-31T00:00:00Z"});
        }
        ConversationSyncQueue::Dependencies deps;
        deps.catchUp = std::make_shared<CatchUpConversationUseCase>(repo);
        // The predicates read fixture members at the time of the call, so a test can change what
        // is on screen while a job is running.
        deps.hasOpenedNotifier = [this](const QString& slug) { return opened.contains(slug); };
        deps.isDownloadAllowed = [](const QString&) { return true; };
        deps.isOnScreen = [this](const QString& slug) { return slug == onScreen; };
        deps.time = &time;
        // Returns a fixed draw and notes the requested bound, which makes the start delay exact
        // and lets a test count the draws.
        deps.random = [this](int bound) {
            bounds.append(bound);
            return randomValue;
        };
        queue = ConversationSyncQueue::create(std::move(deps));
    }
    // Runs after tests that have already disposed the queue too, so a second dispose has to be
    // harmless.
    void TearDown() override { queue->dispose(); }

    // Slugs in the order their checks began; a chat checked twice appears twice.
    QStringList checkedSlugs() const {
        QStringList slugs;
        for (const auto& start : repo->checkStarts) {
            slugs.append(start.first);
        }
        return slugs;
    }
    // Turns elapsed milliseconds into the absolute time that notBeforeOf reports: at(62'000) is 62
    // seconds after the clock's start.
    QDateTime at(std::int64_t ms) const { return VirtualTimeSource::defaultStart().addMSecs(ms); }

    VirtualTimeSource time;
    std::shared_ptr<ScriptedMessageRepository> repo =
        std::make_shared<ScriptedMessageRepository>(time);
    QSet<QString> opened;
    QString onScreen;
    int randomValue = 0;
    QList<int> bounds;
    std::shared_ptr<ConversationSyncQueue> queue;
};

TEST_F(SyncQueueFixture, FirstJobWaitsTheRandomStartDelay) {
    for (int draw : {0, 3000, 8000}) {
        SCOPED_TRACE(draw);
        randomValue = draw;
        repo->checkStarts.clear();
        queue->clear();
        const std::int64_t offeredAt = time.elapsedMs();
        queue->enqueueAll(queueChats({"a"}));
        // Stops one millisecond short of the start. Draws of 0, 3000 and 8000 give delays of 2000,
        // 5000 and 10,000 ms.
        time.advance(2000 + draw - 1);
        EXPECT_TRUE(repo->checkStarts.isEmpty());
        time.advance(1);
        ASSERT_EQ(repo->checkStarts.size(), 1);
        EXPECT_EQ(repo->checkStarts.front().second, offeredAt + 2000 + draw);
        time.advance(100'000); // past the cooldown before the next round
    }
    // One draw per offered batch, each with the same bound; neither clearing nor finishing a job
    // draws again.
    EXPECT_EQ(bounds, QList<int>({8000, 8000, 8000}));
}

TEST_F(SyncQueueFixture, RunsOneJobAtATimeInOfferOrder) {
    // The draw is 0, so the first check starts at 2000. Each takes 1000 ms and the pages add no
    // wait, which puts the next two at 3000 and 4000.
    repo->checkDelayMs = 1000;
    queue->enqueueAll(queueChats({"a", "b", "c"}));
    time.advance(10'000);
    ASSERT_EQ(repo->checkStarts.size(), 3);
    EXPECT_EQ(checkedSlugs(), QStringList({"a", "b", "c"}));
    // Each job starts only when the one before it has ended.
    EXPECT_EQ(repo->checkStarts[1].second, 3000);
    EXPECT_EQ(repo->checkStarts[2].second, 4000);
}

TEST_F(SyncQueueFixture, KeepsTheTenNewestOffers) {
    // Paused so that no job leaves the queue while its contents are compared.
    queue->pause();
    queue->enqueueAll(queueChats({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}));
    // Within one batch the front of the list wins: the first ten stay, and "k" and "l" are
    // dropped.
    EXPECT_EQ(queue->queuedSlugs(),
              QStringList({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}));
    queue->clear();
    queue->enqueueAll(queueChats({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}));
    queue->enqueueAll(queueChats({"k", "l", "a"})); // "a" is queued already
    // A later batch goes in front of the older entries. "a" moves up and is not listed twice, then
    // "b" to "h" fill the remaining seven places, and "i" and "j" fall off the end.
    EXPECT_EQ(queue->queuedSlugs(),
              QStringList({"k", "l", "a", "b", "c", "d", "e", "f", "g", "h"}));
}

TEST_F(SyncQueueFixture, OffersOnlyChatsWorthCatchingUp) {
    struct Case {
        const char* name;
        std::function<void(Conversation&)> change;
        bool queued;
    };
    // Each case changes one thing about a chat that would otherwise be queued. The last two are
    // accepted: the banned flag does not count without the banned status, and a missing status
    // does not exclude a chat.
    const QList<Case> cases = {
        {"no unread", [](Conversation& c) { c.unreadCount = 0; }, false},
        {"pending", [](Conversation& c) { c.participantStatus = ParticipantStatus::pending; },
         false},
        {"banned", [](Conversation& c) { c.participantStatus = ParticipantStatus::banned; }, false},
        {"archived", [](Conversation& c) { c.isArchived = true; }, false},
        {"confidential", [](Conversation& c) { c.isConfidential = true; }, false},
        {"in a collection", [](Conversation& c) { c.collectionId = QStringLiteral("col"); }, false},
        {"empty slug", [](Conversation& c) { c.slug.clear(); }, false},
        {"on screen", [this](Conversation& c) { onScreen = c.slug; }, false},
        {"banned flag without banned status", [](Conversation& c) { c.isBanned = true; }, true},
        {"no participant status", [](Conversation& c) { c.participantStatus.reset(); }, true},
    };
    queue->pause();
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        queue->clear();
        onScreen.clear();
        Conversation conversation = queueChat("a", 3);
        // Applied before the offer, because the on-screen case changes the fixture's state and not
        // the chat.
        testCase.change(conversation);
        queue->enqueueAll({conversation});
        EXPECT_EQ(queue->queuedSlugs().size(), testCase.queued ? 1 : 0);
    }
}

TEST_F(SyncQueueFixture, AChatRestsSixtySecondsAfterItsJob) {
    queue->enqueueAll(queueChats({"a"}));
    time.advance(2000); // the job runs and finishes at once
    ASSERT_EQ(repo->checkStarts.size(), 1);
    time.advance(30'000);
    queue->enqueueAll(queueChats({"a"}));
    // The job ended at 2000, so the rest lasts until 62,000. The offer at 32,000 is accepted, but
    // may not start earlier.
    EXPECT_EQ(queue->notBeforeOf("a"), at(62'000));
    // Moves the clock from 32,000 to 61,999, the last millisecond of the rest.
    time.advance(62'000 - 32'000 - 1);
    EXPECT_EQ(repo->checkStarts.size(), 1);
    time.advance(1);
    ASSERT_EQ(repo->checkStarts.size(), 2);
    EXPECT_EQ(repo->checkStarts.back().second, 62'000);

    // Offered a full minute after its job, it may start at once (after the start delay).
    time.advance(60'000);
    queue->enqueueAll(queueChats({"a"}));
    // The second job ended at 62,000 and the clock now reads 122,000, exactly when its rest runs
    // out.
    EXPECT_EQ(queue->notBeforeOf("a"), time.now());
}

TEST_F(SyncQueueFixture, TooManyRequestsHoldsEveryJobForAMinute) {
    repo->checks.insert("a", BackgroundFault{.fault = CatchUpFault::rateLimited});
    queue->enqueueAll(queueChats({"a", "b"}));
    time.advance(2000);
    ASSERT_EQ(checkedSlugs(), QStringList({"a"}));
    // The limited chat is put back at the head, and "b", which was not limited itself, is held as
    // well.
    EXPECT_EQ(queue->queuedSlugs(), QStringList({"a", "b"}));
    // Brings back the default answer, so the second check of "a" succeeds.
    repo->checks.remove("a");
    time.advance(60'000 - 1);
    EXPECT_EQ(checkedSlugs(), QStringList({"a"}));
    time.advance(1);
    // The limited chat goes first once the hold ends.
    EXPECT_EQ(checkedSlugs(), QStringList({"a", "a", "b"}));
    EXPECT_EQ(repo->checkStarts[1].second, 62'000);
}

TEST_F(SyncQueueFixture, NothingRunsWhilePausedAndResumeWaitsTheStartDelay) {
    randomValue = 1000;
    queue->enqueueAll(queueChats({"a"}));
    time.advance(1000);
    // At 1000 the start delay of 3000 is still running, so the pause comes before any check.
    queue->pause();
    time.advance(100'000);
    EXPECT_TRUE(repo->checkStarts.isEmpty());
    // Offers are still accepted during a pause; they only wait.
    queue->enqueueAll(queueChats({"b"}));
    time.advance(100'000);
    EXPECT_TRUE(repo->checkStarts.isEmpty());

    const std::int64_t resumedAt = time.elapsedMs();
    queue->resume();
    // The full 3000 ms count again from the resume, not the 2000 that were left when the pause
    // began.
    time.advance(3000 - 1);
    EXPECT_TRUE(repo->checkStarts.isEmpty());
    time.advance(1);
    ASSERT_EQ(repo->checkStarts.size(), 2);
    // "b" was offered later, so it stands ahead of "a"; both checks start in the same millisecond.
    EXPECT_EQ(repo->checkStarts.front(), qMakePair(QString("b"), resumedAt + 3000));
}

TEST_F(SyncQueueFixture, AJobCancelledByPauseGoesBackUnlessTheChatIsOnScreen) {
    for (bool cameOnScreen : {false, true}) {
        SCOPED_TRACE(cameOnScreen);
        // The second round needs an empty, running queue, as the first one leaves it paused with
        // both chats waiting.
        queue->clear();
        queue->resume();
        onScreen.clear();
        repo->calls.clear();
        repo->checkDelayMs = 5000;
        queue->enqueueAll(queueChats({"a", "b"}));
        time.advance(2000); // "a" is checking
        ASSERT_EQ(queue->runningSlug(), QString("a"));
        // The check already under way still takes its 5000 ms; the job can end only after that,
        // before its first sync request.
        queue->pause();
        if (cameOnScreen) {
            onScreen = "a";
        }
        time.advance(5000);
        EXPECT_FALSE(queue->runningSlug().has_value());
        EXPECT_FALSE(repo->calls.contains("sync:a:2023-12-31T00:00:00Z"));
        // A job stopped by the pause returns to its place ahead of "b". If its chat is on screen
        // by then, it is dropped.
        EXPECT_EQ(queue->queuedSlugs(),
                  cameOnScreen ? QStringList({"b"}) : QStringList({"a", "b"}));
    }
}

TEST_F(SyncQueueFixture, AJobCancelledBecauseTheChatCameOnScreenStartsItsRest) {
    repo->checkDelayMs = 5000;
    queue->enqueueAll(queueChats({"a"}));
    time.advance(2000);
    onScreen = "a";
    time.advance(5000); // cancelled at 7000
    EXPECT_TRUE(queue->queuedSlugs().isEmpty());
    onScreen.clear();
    queue->enqueueAll(queueChats({"a"}));
    // The rest counts from the cancellation: 7000 plus 60,000 is 67,000. Leaving the screen does
    // not shorten it.
    EXPECT_EQ(queue->notBeforeOf("a"), at(67'000));
}

TEST_F(SyncQueueFixture, AJobThatOutlivesClearLeavesNothingBehind) {
    DevLogCapture log;
    repo->checkDelayMs = 5000;
    queue->enqueueAll(queueChats({"a"}));
    time.advance(2000);
    ASSERT_EQ(queue->runningSlug(), QString("a"));
    time.advance(1000);
    // Cleared at 3000, while the check that began at 2000 has 4000 ms still to go.
    queue->clear();
    EXPECT_TRUE(log.lines.contains("ConversationSyncQueue: cleared"));
    time.advance(4000); // the check answers after the clear
    EXPECT_FALSE(queue->runningSlug().has_value());
    EXPECT_EQ(repo->calls, QStringList({"check:a"})); // no cursor, page or cache write

    // Nothing was recorded: no rest period, and a new batch waits the start delay again.
    const std::int64_t offeredAt = time.elapsedMs();
    queue->enqueueAll(queueChats({"a"}));
    // A recorded rest would have put the earliest start a minute later; here only the start delay
    // applies, so the check begins at 9000.
    EXPECT_EQ(queue->notBeforeOf("a"), time.now());
    repo->checkDelayMs = 0;
    time.advance(2000);
    ASSERT_EQ(repo->checkStarts.size(), 2);
    EXPECT_EQ(repo->checkStarts.back().second, offeredAt + 2000);
}

TEST_F(SyncQueueFixture, DisposeStopsForGood) {
    queue->enqueueAll(queueChats({"a"}));
    queue->dispose();
    // Neither resuming nor a new offer brings the queue back after dispose: no check starts and
    // nothing stays queued.
    queue->resume();
    queue->enqueueAll(queueChats({"b"}));
    time.advance(100'000);
    EXPECT_TRUE(repo->checkStarts.isEmpty());
    EXPECT_TRUE(queue->queuedSlugs().isEmpty());
}

TEST_F(SyncQueueFixture, AFailingPredicateCountsAsOnScreen) {
    DevLogCapture log;
    ConversationSyncQueue::Dependencies deps;
    deps.catchUp = std::make_shared<CatchUpConversationUseCase>(repo);
    deps.hasOpenedNotifier = [](const QString&) { return false; };
    deps.isDownloadAllowed = [](const QString&) { return true; };
    // The exception must not escape from enqueueAll. It is logged with the slug and its message,
    // and the chat is treated as on screen, so it is not queued.
    deps.isOnScreen = [](const QString&) -> bool { throw std::runtime_error("no page"); };
    deps.time = &time;
    auto throwing = ConversationSyncQueue::create(std::move(deps));
    throwing->enqueueAll(queueChats({"a"}));
    EXPECT_TRUE(throwing->queuedSlugs().isEmpty());
    EXPECT_TRUE(log.lines.contains(
        "ConversationSyncQueue: on-screen check failed for a — treating as true: no page"));
    // TearDown disposes only the fixture's queue, so this separate one is disposed here.
    throwing->dispose();
}

} // namespace
