/*
 * Runs the catch-up for one chat, "s", against the scripted repository and checks both the outcome
 * and the exact order of repository calls. The cursor read, the check, the sync pages and the swap
 * to the newest page are each steered by script entries. No check delay is set, so each run ends
 * before the call returns and the clock is not advanced. Cursors such as T0 and T1 are plain
 * labels that make the order readable.
 */
#include "features/conversation/domain/usecases/catch_up_conversation_use_case.h"

#include "catch_up_fakes.h"

#include <gtest/gtest.h>

namespace {

// The id is the only part that varies; the timestamp is the same for all messages and fixed in
// UTC, so results do not depend on the machine's time zone.
ChatMessageModel caughtUpMessage(const QString& id) {
    ChatMessageModel message;
    message.id = id;
    message.timestamp = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    return message;
}

// Ids restart at m0 for each page, so two pages share ids and the tests compare row counts. For
// example, syncPage(3, true, "T1", "7") holds m0 to m2, says more is left and points to T1 with id
// 7.
BackgroundFetch<MessageSyncResponseModel> syncPage(int rows, bool hasMore,
                                                   std::optional<QString> nextSince,
                                                   std::optional<QString> nextSinceId = {}) {
    MessageSyncResponseModel page;
    for (int i = 0; i < rows; ++i) {
        page.messages.append(caughtUpMessage(QStringLiteral("m%1").arg(i)));
    }
    page.hasMore = hasMore;
    page.nextSince = std::move(nextSince);
    page.nextSinceId = std::move(nextSinceId);
    page.hasMeta = true;
    return BackgroundFetched<MessageSyncResponseModel>{page};
}

class CatchUpUseCaseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        repo->cursors.insert("s", MessageCursor{.updatedSince = "T0", .sinceId = "1"});
    }

    // Runs one catch-up with a checkpoint that always agrees to go on. The page callback appends
    // to the two lists, which are not reset here, so a second run in the same test adds to them.
    CatchUpOutcome run(bool allowCacheSwap = true) {
        TaskResult<CatchUpOutcome> result(useCase.call(
            "s", [] { return true; }, allowCacheSwap,
            [this](const QList<ChatMessage>& messages, const MessageCursor& start) {
                pagesSeen.append(messages.size());
                startCursors.append(start);
            }));
        // Holds because the fake does not suspend without a check delay; with one, the clock would
        // have to be advanced first.
        EXPECT_TRUE(result.isDone());
        return result.get();
    }

    // Members are built in this order: the repository needs the clock, and the use case needs the
    // repository.
    VirtualTimeSource time;
    std::shared_ptr<ScriptedMessageRepository> repo =
        std::make_shared<ScriptedMessageRepository>(time);
    CatchUpConversationUseCase useCase{repo};
    QList<int> pagesSeen;
    QList<MessageCursor> startCursors;
};

TEST_F(CatchUpUseCaseFixture, NoCursorAndNoChangesEndEarly) {
    repo->cursors.clear();
    EXPECT_EQ(run(), CatchUpOutcome::notCached);
    // The missing cursor ends the run before the check, and the cursor read itself leaves no
    // entry.
    EXPECT_TRUE(repo->calls.isEmpty());

    repo->cursors.insert("s", MessageCursor{.updatedSince = "2024-01-01T00:00:00Z"});
    repo->checks.insert("s", ScriptedMessageRepository::unchanged());
    EXPECT_EQ(run(), CatchUpOutcome::fresh);
    EXPECT_EQ(repo->calls, QStringList({"check:s"}));
}

TEST_F(CatchUpUseCaseFixture, DrainsInOneOrTwoPagesAndMovesTheCursor) {
    repo->syncPages["s"] = {syncPage(3, true, "T1", "7"), syncPage(1, false, "T2", "8")};
    EXPECT_EQ(run(), CatchUpOutcome::drained);
    // Rows are cached before the cursor moves past them, so a run that stops in between would
    // fetch them again and not skip them. The starting cursor T0 is stored after the check and
    // before the first page.
    EXPECT_EQ(repo->calls, QStringList({"check:s", "persist:s:T0", "sync:s:T0", "cache:s:3",
                                        "persist:s:T1", "sync:s:T1", "cache:s:1", "persist:s:T2"}));
    EXPECT_EQ(pagesSeen, QList<int>({3, 1}));
    // Every page is offered with the cursor the job started from.
    EXPECT_EQ(startCursors.last(), (MessageCursor{.updatedSince = "T0", .sinceId = "1"}));
}

TEST_F(CatchUpUseCaseFixture, TwoPagesWithMoreLeftReplaceTheCacheWithTheNewestPage) {
    repo->syncPages["s"] = {syncPage(100, true, "T1", "7"), syncPage(100, true, "T2", "8")};
    MessageListResponse newest;
    newest.messages = {caughtUpMessage("n1"), caughtUpMessage("n2")};
    repo->newestPages.insert("s", BackgroundFetched<MessageListResponse>{newest});
    EXPECT_EQ(run(), CatchUpOutcome::replacedWithPageOne);
    // The newest page is fetched before the old rows are cleared, so the cache is emptied only
    // once its replacement is at hand. The sync cursor is cleared last.
    const QStringList tail = repo->calls.mid(repo->calls.size() - 4);
    EXPECT_EQ(tail, QStringList({"newest:s", "clear:s", "cache:s:2", "clearCursor:s"}));
    // The 200 rows from the two sync pages are gone, and only the two newest remain.
    EXPECT_EQ(repo->cached.value("s").size(), 2);
    EXPECT_EQ(pagesSeen, QList<int>({100, 100, 2}));
}

TEST_F(CatchUpUseCaseFixture, AResetWithTheChatOpenIsLeftToTheOpenChat) {
    repo->checks.insert("s", ScriptedMessageRepository::resetCheck());
    repo->cached.insert("s", {caughtUpMessage("kept")});
    EXPECT_EQ(run(/*allowCacheSwap=*/false), CatchUpOutcome::leftForOpen);
    EXPECT_EQ(repo->calls, QStringList({"check:s"}));
    EXPECT_EQ(repo->cached.value("s").size(), 1);

    // The check script is not used up, so this run meets the same reset. No newest page is
    // scripted, so an empty one serves as the replacement.
    EXPECT_EQ(run(/*allowCacheSwap=*/true), CatchUpOutcome::replacedWithPageOne);
}

TEST_F(CatchUpUseCaseFixture, APageThatDoesNotAdvanceStallsAfterItsRowsAreCached) {
    struct Case {
        const char* name;
        BackgroundFetch<MessageSyncResponseModel> page;
    };
    // Both pages claim that more is left but give no way forward: one repeats the starting cursor
    // T0 with id 1, the other has none. Going on would ask for the same rows again.
    const QList<Case> cases = {
        {"same cursor", syncPage(2, true, "T0", "1")},
        {"no next cursor", syncPage(2, true, std::nullopt)},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        repo->calls.clear();
        repo->syncPages["s"] = {testCase.page};
        EXPECT_EQ(run(), CatchUpOutcome::stalled);
        EXPECT_TRUE(repo->calls.contains("cache:s:2"));
    }
}

TEST_F(CatchUpUseCaseFixture, FaultsBecomeOutcomes) {
    const QList<QPair<CatchUpFault, CatchUpOutcome>> cases = {
        {CatchUpFault::rateLimited, CatchUpOutcome::rateLimited},
        {CatchUpFault::forbidden, CatchUpOutcome::forbidden},
        {CatchUpFault::notFound, CatchUpOutcome::notFound},
        {CatchUpFault::transient, CatchUpOutcome::failed},
        {CatchUpFault::other, CatchUpOutcome::failed},
    };
    for (const auto& [fault, outcome] : cases) {
        SCOPED_TRACE(catchUpOutcomeName(outcome).toStdString());
        // Each fault is tried twice: here as the answer to the check, and below, with the check
        // back to its "changed" default, as the answer to the first sync page.
        repo->checks.insert("s", BackgroundFault{.fault = fault});
        EXPECT_EQ(run(), outcome);
        repo->checks.remove("s");
        repo->syncPages["s"] = {BackgroundFault{.fault = fault}};
        EXPECT_EQ(run(), outcome);
    }
}

TEST_F(CatchUpUseCaseFixture, StopsAtTheFirstCheckpointThatSaysNo) {
    int asked = 0;
    // The counter makes the answers yes, yes, no: 1 and 2 are below 3, and 3 is not. The third
    // question comes after the check and before the starting cursor would be stored.
    TaskResult<CatchUpOutcome> result(useCase.call("s", [&asked] { return ++asked < 3; }));
    ASSERT_TRUE(result.isDone());
    EXPECT_EQ(result.get(), CatchUpOutcome::cancelled);
    // Cursor read and check ran; the cursor is not stored.
    EXPECT_EQ(repo->calls, QStringList({"check:s"}));
}

} // namespace
