/*
 * Checks the text a caller gets when a message operation fails: an unaccepted 2xx status, a reply
 * of the wrong shape, a refused request, or an upload that has not settled. The tests are tables,
 * and most rows hold a RemoteCall, so operations with different result types share one loop
 * through remoteOutcome. Each row builds a new MessageRemoteFixture, which keeps the recorded
 * requests of one row out of the next. The backend route has to be registered before the call is
 * run. The last test also moves the harness clock by hand to get through the waits between
 * repeats.
 */
#include "message_remote_fixture.h"

#include "dev_log_capture.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using S = MessageRemoteDataSourceImpl;

// One row of the status table. Method and route must match what the call really sends, otherwise
// the status under test is not the one served and the row fails for another reason.
struct StatusCase {
    const char* name;
    RemoteCall call;
    QByteArray method;
    // A route pattern: {id} stands for one path segment, so a call with m1 is answered by
    // /message/{id}/edit.
    QString route;
    int status; // a 2xx the operation does not accept
    const char* text;
};

// The POST and DELETE rows use 202 because 201 would not do for all of them: send and create
// comment, for example, succeed with 201 in the upload test below. The GET rows use 201 or 202.
std::vector<StatusCase> unacceptedStatusCases() {
    // Arguments are as small as the call allows. Ids and slugs that end up in the path still need
    // a real value, because an empty one is refused before a request goes out and the status would
    // never be seen.
    return {
        {"list", [](S& s) { return remoteOutcome(s.getMessageList({})); }, "GET", "/message/list",
         201, S::fetchMessagesFailed},
        {"sync", [](S& s) { return remoteOutcome(s.syncMessages(100, {}, "s", {})); }, "GET",
         "/message/sync", 202, S::syncMessagesFailed},
        {"check", [](S& s) { return remoteOutcome(s.checkMessages({}, "s")); }, "GET",
         "/message/check", 202, S::checkMessagesFailed},
        {"send", [](S& s) { return remoteOutcome(s.sendMessage({})); }, "POST", "/message/send",
         202, S::sendMessageFailed},
        {"edit",
         [](S& s) {
             // The braces fill text, message id, uploads to remove and uploads to add, in that
             // order. Both lists are empty here, so this row would not notice the last two being
             // swapped.
             return remoteOutcome(s.editMessage({"x", "m1", {}, {}}));
         },
         "POST", "/message/{id}/edit", 202, S::editMessageFailed},
        {"seen", [](S& s) { return remoteOutcome(s.seenMessage("m1")); }, "POST",
         "/message/seen/{id}", 202, S::seenMessageFailed},
        {"pin", [](S& s) { return remoteOutcome(s.pinMessage("m1", "s")); }, "POST",
         "/message/{id}/pin", 202, S::pinMessageFailed},
        {"unpin", [](S& s) { return remoteOutcome(s.unpinMessage("m1", "s")); }, "POST",
         "/message/{id}/unpin", 202, S::unpinMessageFailed},
        {"pinned", [](S& s) { return remoteOutcome(s.getPinnedMessages("s", 1)); }, "GET",
         "/message/pinned-list", 201, S::fetchPinnedFailed},
        {"pinned sync", [](S& s) { return remoteOutcome(s.syncPinnedMessages({}, "s", {})); },
         "GET", "/message/pinned-list/sync", 201, S::syncPinnedFailed},
        {"pinned check", [](S& s) { return remoteOutcome(s.checkPinnedMessages({}, "s")); }, "GET",
         "/message/pinned-list/check", 201, S::checkPinnedFailed},
        {"detail", [](S& s) { return remoteOutcome(s.getMessageDetail("m1")); }, "GET",
         "/message/{id}", 201, S::fetchDetailFailed},
        {"see more", [](S& s) { return remoteOutcome(s.seeMoreMessage("m1")); }, "GET",
         "/message/{id}/see-more", 201, S::seeMoreFailed},
        {"buzz", [](S& s) { return remoteOutcome(s.buzzMessage("m1", {})); }, "POST",
         "/message/{id}/buzz", 202, S::buzzFailed},
        {"react", [](S& s) { return remoteOutcome(s.reactMessage("like", "m1")); }, "POST",
         "/message/{id}/react", 202, S::reactFailed},
        {"remove reaction", [](S& s) { return remoteOutcome(s.removeReaction("m1", "r1")); },
         "DELETE", "/message/{id}/react/{r}", 202, S::removeReactionFailed},
        {"delete", [](S& s) { return remoteOutcome(s.deleteMessage("m1")); }, "DELETE",
         "/message/{id}", 202, S::deleteMessageFailed},
        {"forward", [](S& s) { return remoteOutcome(s.forwardMessage("m1", "s")); }, "POST",
         "/message/{id}/forward", 202, S::forwardFailed},
        {"forward bulk", [](S& s) { return remoteOutcome(s.forwardMessagesBulk({}, "s")); }, "POST",
         "/message/forward-bulk", 202, S::forwardBulkFailed},
        {"delete bulk", [](S& s) { return remoteOutcome(s.deleteMessagesBulk({})); }, "POST",
         "/message/delete-bulk", 202, S::deleteBulkFailed},
        {"auto-delete", [](S& s) { return remoteOutcome(s.autoDelete("m1")); }, "DELETE",
         "/message/{id}/auto-delete", 202, S::autoDeleteFailed},
        {"start auto-delete", [](S& s) { return remoteOutcome(s.startAutoDelete("m1")); }, "POST",
         "/message/{id}/auto-delete/start", 202, S::startAutoDeleteFailed},
        {"edit logs", [](S& s) { return remoteOutcome(s.getEditLogs("m1")); }, "GET",
         "/message/{id}/edit-logs", 201, S::editLogsFailed},
        {"create comment", [](S& s) { return remoteOutcome(s.createComment("x", "m1", "s")); },
         "POST", "/message/{id}/comments", 202, S::createCommentFailed},
        {"edit comment", [](S& s) { return remoteOutcome(s.editComment("c1", "x", "m1")); }, "POST",
         "/message/{id}/comments/{c}", 202, S::editCommentFailed},
        {"react comment", [](S& s) { return remoteOutcome(s.reactComment("c1", "m1", "x")); },
         "POST", "/message/{id}/comments/{c}/react", 202, S::reactCommentFailed},
        {"remove comment reaction",
         [](S& s) { return remoteOutcome(s.removeCommentReact("c1", "m1", "r1")); }, "DELETE",
         "/message/{id}/comments/{c}/react/{r}", 202, S::removeCommentReactFailed},
        {"delete comment", [](S& s) { return remoteOutcome(s.deleteComment("c1", "m1")); },
         "DELETE", "/message/{id}/comments/{c}", 202, S::deleteCommentFailed},
        {"comments", [](S& s) { return remoteOutcome(s.getComments("m1", "s")); }, "GET",
         "/message/{id}/comments", 201, S::fetchCommentsFailed},
        {"mentionable", [](S& s) { return remoteOutcome(s.getMentionableUsers("s")); }, "GET",
         "/conversation/{slug}/mentionable-users", 201, S::fetchMentionableFailed},
        {"mentionable sync",
         [](S& s) { return remoteOutcome(s.syncMentionableUsers({}, "s", {})); }, "GET",
         "/conversation/{slug}/mentionable-users/sync", 201, S::syncMentionableFailed},
        {"mentionable check", [](S& s) { return remoteOutcome(s.checkMentionableUsers({}, "s")); },
         "GET", "/conversation/{slug}/mentionable-users/check", 201, S::checkMentionableFailed},
    };
}

} // namespace

// The body is a well-formed message, which many of these operations accept with status 200, so for
// them the status alone causes the failure.
TEST(MessageRemoteFailures, AnUnacceptedStatusGivesTheOperationsFixedText) {
    for (const StatusCase& c : unacceptedStatusCases()) {
        MessageRemoteFixture f;
        f.h.backend.onJson(c.method, c.route, c.status, remoteFixture("message_single.json"));
        // Two optionals are nested here: the outer one is empty when the task gave no result, the
        // inner one when the operation succeeded. The outer one is therefore asserted before it is
        // dereferenced.
        auto outcome = runTask(c.call(f.source));
        ASSERT_TRUE(outcome.has_value()) << c.name;
        // An operation that wrongly succeeds yields an empty inner optional, which is unequal to
        // any text, so this line catches that too.
        EXPECT_EQ(*outcome, QString::fromLatin1(c.text)) << c.name;
        // One request means that an unaccepted 2xx is not repeated, not even by send and edit,
        // which do repeat while an upload settles.
        EXPECT_EQ(f.h.backend.requests().size(), 1) << c.name;
    }
}

// Status 200 is served throughout, so only the shape of the body can fail the call. The same fault
// need not give the same text: a list in place of the sync object gives the generic text for
// messages but a text of its own for pinned messages.
TEST(MessageRemoteFailures, RepliesOfTheWrongShapeGiveFixedOrGenericTexts) {
    struct Case {
        const char* name;
        RemoteCall call;
        QString route;
        // Either an array where the operation reads an object, or an object with a part missing or
        // malformed.
        QJsonValue reply;
        QString text;
    };
    const QString generic = QString::fromLatin1(ExceptionHandler::somethingWentWrong);
    // The two rows without meta serve the same fixture, so their different texts come from the
    // operations and not from the reply.
    const Case cases[] = {
        {"sync rows without meta",
         [](S& s) { return remoteOutcome(s.syncMessages(100, {}, "s", {})); }, "/message/sync",
         remoteFixture("message_sync_no_meta.json"), S::unexpectedSyncResponse},
        {"sync reply is a list",
         [](S& s) { return remoteOutcome(s.syncMessages(100, {}, "s", {})); }, "/message/sync",
         QJsonArray{}, generic},
        {"pinned sync reply is a list",
         [](S& s) { return remoteOutcome(s.syncPinnedMessages({}, "s", {})); },
         "/message/pinned-list/sync", QJsonArray{}, S::unexpectedPinnedSyncResponse},
        {"pinned sync without meta",
         [](S& s) { return remoteOutcome(s.syncPinnedMessages({}, "s", {})); },
         "/message/pinned-list/sync", remoteFixture("message_sync_no_meta.json"),
         S::unexpectedPinnedSyncResponse},
        {"pinned check reply is a list",
         [](S& s) { return remoteOutcome(s.checkPinnedMessages({}, "s")); },
         "/message/pinned-list/check", QJsonArray{}, S::unexpectedPinnedCheckResponse},
        {"pinned data not a list", [](S& s) { return remoteOutcome(s.getPinnedMessages("s", 1)); },
         "/message/pinned-list", QJsonObject{{"data", QJsonObject{}}}, generic},
        {"mentionable sync reply is a list",
         [](S& s) { return remoteOutcome(s.syncMentionableUsers({}, "s", {})); },
         "/conversation/{slug}/mentionable-users/sync", QJsonArray{},
         S::unexpectedMentionableSyncResponse},
        {"mentionable check reply is a list",
         [](S& s) { return remoteOutcome(s.checkMentionableUsers({}, "s")); },
         "/conversation/{slug}/mentionable-users/check", QJsonArray{},
         S::unexpectedMentionableCheckResponse},
        {"detail reply is a list", [](S& s) { return remoteOutcome(s.getMessageDetail("m1")); },
         "/message/{id}", QJsonArray{}, generic},
        {"edit log with a bad profile", [](S& s) { return remoteOutcome(s.getEditLogs("m1")); },
         "/message/{id}/edit-logs", remoteFixture("edit_logs_bad_profile.json"), generic},
    };
    for (const Case& c : cases) {
        MessageRemoteFixture f;
        // Registered for GET only, so a row for a POST or DELETE operation would need a method
        // field first.
        f.h.backend.onJson("GET", c.route, 200, c.reply);
        auto outcome = runTask(c.call(f.source));
        ASSERT_TRUE(outcome.has_value()) << c.name;
        EXPECT_EQ(*outcome, c.text) << c.name;
    }
}

// Pin stands in for the other operations. With 422 the text comes from the reply body, while the
// empty bodies of 403 and 500 leave the handler's fixed texts.
TEST(MessageRemoteFailures, RefusedRequestsGiveTheHandlersMessage) {
    struct Case {
        int status;
        QJsonValue body;
        QString text;
    };
    const Case cases[] = {
        {422, remoteFixture("validation_422.json"), "The message field is required."},
        {403, QJsonObject{}, ExceptionHandler::forbidden},
        {500, QJsonObject{}, ExceptionHandler::serverError},
    };
    for (const Case& c : cases) {
        MessageRemoteFixture f;
        f.h.backend.onJson("POST", QStringLiteral("/message/{id}/pin"), c.status, c.body);
        // The Result itself is kept instead of its remoteOutcome, because the failure object is
        // examined below and remoteOutcome passes on nothing but the text.
        auto result = runTask(f.source.pinMessage("m1", "s"));
        ASSERT_TRUE(result.has_value()) << c.status;
        EXPECT_EQ(result->error(), c.text) << c.status;
        // Only the sync page keeps the error behind the message.
        EXPECT_FALSE(result->failure()->exception) << c.status;
    }
}

// A 422 that says the upload is not completed is repeated after a growing wait, up to four
// requests in all. A different refusal ends the operation at once.
TEST(MessageRemoteFailures, SendEditAndCommentRepeatWhileTheUploadSettles) {
    struct Case {
        const char* name;
        RemoteCall call;
        QString route;
        // The path as it appears in the log line, with the id already encoded: "m 1" becomes
        // m%201.
        QString label;
        // How many requests are refused before the backend accepts one. Two refusals give three
        // requests; 9 is more than the four requests made, so that row never reaches a success.
        int refusals;
        QString otherRefusal; // a refusal that ends the loop at once
        std::optional<QString> outcome;
        int expectedRequests;
    };
    // The rows capture this request by reference, so it has to be declared before the table and
    // outlive it.
    SendMessageRequest send;
    send.message = QStringLiteral("hi");
    send.slug = QStringLiteral("s1");
    send.type = QStringLiteral("image");
    send.uploadIds = {QStringLiteral("up1")};
    // When the repeats run out, the caller gets the text of the last refusal, not a separate text
    // about giving up.
    const QString settling = QStringLiteral("upload_not_completed");
    const Case cases[] = {
        {"send after two refusals",
         [&](S& s) { return remoteOutcome(s.sendMessage(send)); },
         "/message/send",
         "/message/send",
         2,
         {},
         std::nullopt,
         3},
        {"edit never settles",
         [](S& s) {
             // The slash in the id shows that the repeated requests and the log label use the
             // encoded form, m%2F1.
             return remoteOutcome(s.editMessage({"x", "m/1", {}, {"up1"}}));
         },
         "/message/{id}/edit",
         "/message/m%2F1/edit",
         9,
         {},
         settling,
         4},
        {"comment after one refusal",
         [](S& s) { return remoteOutcome(s.createComment("ok", "m 1", "s1")); },
         "/message/{id}/comments",
         "/message/m%201/comments",
         1,
         {},
         std::nullopt,
         2},
        {"send refused otherwise", [&](S& s) { return remoteOutcome(s.sendMessage(send)); },
         "/message/send", "/message/send", 0, "upload_failed", "upload_failed", 1},
    };
    for (const Case& c : cases) {
        MessageRemoteFixture f;
        int served = 0;
        // Answers by counting: the reply depends on how many requests have come in, so the same
        // handler can refuse first and accept later.
        f.h.backend.on("POST", c.route, [&](const FakeHttpRequest&) {
            ++served;
            if (!c.otherRefusal.isEmpty()) {
                // Uses the same status as the settling refusal, which shows that the message, not
                // the 422, decides whether to repeat.
                return FakeHttpReply::json(422, QJsonObject{{"message", c.otherRefusal}});
            }
            // The counter has already been raised for this request. With refusals at 2, requests 1
            // and 2 get the 422 and request 3 gets the 201.
            return served <= c.refusals
                       ? FakeHttpReply::json(422, remoteFixture("upload_not_completed_422.json"))
                       : FakeHttpReply::json(201, remoteFixture("message_single.json"));
        });
        // Has to exist before the call starts, or the line about the first repeat could be missed.
        DevLogCapture log;
        // Holds the running task without waiting for it to end. The test must move the clock while
        // the operation is suspended between two requests, so it cannot block on the result here.
        TaskResult<std::optional<QString>> result(c.call(f.source));

        // With the draw at its maximum the waits are 500, 1000 and 2000 ms.
        const std::int64_t waits[] = {500, 1000, 2000};
        // There is one wait fewer than there are requests: four requests use up the whole array,
        // and one request skips the loop. A row expecting more than four would need further
        // entries in waits.
        for (int i = 0; i < c.expectedRequests - 1; ++i) {
            // The timer must be pending before the clock moves; time advanced earlier would not
            // count towards the wait.
            ASSERT_TRUE(waitForOnlyTimerDueIn(f.h.time, waits[i])) << c.name << " " << i;
            // Read before the advance, this shows that no repeat went out ahead of its wait.
            EXPECT_EQ(served, i + 1) << c.name;
            f.h.time.advance(waits[i]);
        }
        ASSERT_TRUE(spinUntil([&] { return result.isDone(); })) << c.name;
        // Also catches a repeat too many: the edit row must stop at 4 although the backend would
        // refuse 5 more.
        EXPECT_EQ(served, c.expectedRequests) << c.name;
        EXPECT_EQ(result.get(), c.outcome) << c.name;
        // Without a repeat there is no line to look for. For the other rows only the first repeat
        // is looked up, which has the 500 ms wait.
        if (c.expectedRequests > 1) {
            EXPECT_TRUE(log.lines.contains(QStringLiteral("UploadSettleRetry: ") + c.label +
                                           QStringLiteral(": upload not registered yet — "
                                                          "retrying in 500ms (attempt 1)")))
                << c.name << "\n"
                << log.lines.join('\n').toStdString();
        }
    }
}
