/*
 * Checks how the repository's background calls report their outcome: a variant that holds either
 * the fetched value or a BackgroundFault, with no exception reaching the caller. Each test scripts
 * replies on the fake backend, awaits one or more of the calls and looks at which alternative came
 * back. The backend's recorded requests then show the page size that was asked for, and the
 * database shows that a background page leaves no rows behind.
 */
#include "message_repository_fixture.h"

#include "core/network/exception_handler.h"
#include "dev_log_capture.h"

namespace {

// The pointer aims into the outcome, so the outcome has to be a named variable that outlives it.
// Null means the variant holds the fetched value instead of a fault.
template <class T> const BackgroundFault* faultIn(const BackgroundFetch<T>& outcome) {
    return std::get_if<BackgroundFault>(&outcome);
}

} // namespace

using MessageBackgroundTest = MessageRepoTest;

TEST_F(MessageBackgroundTest, FailuresMapToCatchUpFaultsAndNeverThrow) {
    struct Case {
        int status;
        CatchUpFault fault;
    };
    // 502-504 would be retried by the client first; 500 and 501 are not.
    const Case cases[] = {{429, CatchUpFault::rateLimited}, {403, CatchUpFault::forbidden},
                          {404, CatchUpFault::notFound},    {500, CatchUpFault::transient},
                          {501, CatchUpFault::transient},   {400, CatchUpFault::other},
                          {422, CatchUpFault::other}};
    for (const Case& c : cases) {
        const QJsonObject body{{"message", "status " + QString::number(c.status)}};
        // Registering the same three routes each round replaces the previous status, so a round
        // sees only its own case.
        h.backend.onJson("GET", "/message/list", c.status, body);
        h.backend.onJson("GET", "/message/check", c.status, body);
        h.backend.onJson("GET", "/message/sync", c.status, body);

        const auto page = await(repo->fetchNewestPageInBackground(slug));
        const auto check = await(repo->checkMessagesInBackground(QString("t"), slug));
        const auto sync = await(repo->syncMessagesInBackground(slug, QString("t"), QString("m1")));
        for (const BackgroundFault* fault : {faultIn(page), faultIn(check), faultIn(sync)}) {
            // Must be an ASSERT: a null fault would be dereferenced on the next line.
            ASSERT_TRUE(fault) << c.status;
            EXPECT_EQ(fault->fault, c.fault) << c.status;
            EXPECT_FALSE(fault->message.isEmpty()) << c.status;
        }
    }
    // A refused status is not a receive time-out: the page size stays.
    h.backend.clearRequests();
    // The failed rounds above used this same slug, so a page size lowered by one of them would
    // show here as a limit below 100.
    h.backend.onJson("GET", "/message/sync", 200, syncReply({}, false, "t", "m1"));
    await(repo->syncMessagesInBackground(slug, QString("t"), std::nullopt));
    EXPECT_EQ(h.backend.requestsTo("/message/sync").first().query.queryItemValue("limit"),
              QStringLiteral("100"));
}

TEST_F(MessageBackgroundTest, AnUnreadableReplyIsOtherAndNoResponseIsTransient) {
    h.backend.on("GET", "/message/check",
                 [](const FakeHttpRequest&) { return FakeHttpReply::text(200, "not json"); });
    // The status is 200, so the fault can only come from reading the body, which is why it is not
    // counted as transient.
    const auto unreadable = await(repo->checkMessagesInBackground(QString("t"), slug));
    ASSERT_TRUE(faultIn(unreadable));
    EXPECT_EQ(faultIn(unreadable)->fault, CatchUpFault::other);

    DevLogCapture log;
    h.refuseConnections();
    // Holds the call while it runs. Awaiting it here would block, and the fake clock that its
    // back-off waits on would not move.
    TaskResult<BackgroundFetch<MessageListResponse>> refused(
        repo->fetchNewestPageInBackground(slug));
    // The client retries connection faults after its back-off.
    for (int round = 0; round < 10 && !refused.isDone(); ++round) {
        // Each round waits until the call has ended or has armed a timer, then fires that timer.
        // The limit of 10 rounds keeps a call that retries forever from hanging the test.
        spinUntil([&] { return refused.isDone() || h.time.pendingTimers() > 0; });
        if (!refused.isDone()) {
            h.time.advanceToNextTimer();
        }
    }
    ASSERT_TRUE(refused.isDone());
    const BackgroundFault* fault = faultIn(refused.get());
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->fault, CatchUpFault::transient);
    EXPECT_EQ(fault->message, QString::fromLatin1(ExceptionHandler::checkInternet));
    EXPECT_TRUE(log.lines.join('\n').contains(
        QStringLiteral("MessageRepository: background newest page failed for chat-1 — transient")));
}

TEST_F(MessageBackgroundTest, BackgroundPagesAreNeitherHydratedNorCached) {
    // The member directory is loaded first, so u1's avatar is known. A missing avatar on the
    // fetched row then proves that hydration was skipped, not that there was nothing to hydrate
    // with.
    serveMembers(QJsonArray{mentionableUser("u1", "Aye", "aye.png", "2024-05-01T09:00:00Z")});
    await(repo->getMentionableUsers(slug));
    h.backend.onJson("GET", "/message/list", 200,
                     listReply({messageRow("b1", "2024-05-01T08:01:00Z", "2024-05-01T09:01:00Z")}));
    const auto outcome = await(repo->fetchNewestPageInBackground(slug));
    const auto* fetched = std::get_if<BackgroundFetched<MessageListResponse>>(&outcome);
    ASSERT_TRUE(fetched);
    ASSERT_EQ(fetched->value.messages.size(), 1);
    EXPECT_FALSE(fetched->value.messages[0].senderAvatar.has_value());
    EXPECT_TRUE(cachedIds().isEmpty());
    EXPECT_EQ(h.backend.requestsTo("/message/list").first().query.queryItemValue("per_page"),
              QStringLiteral("15"));
}
