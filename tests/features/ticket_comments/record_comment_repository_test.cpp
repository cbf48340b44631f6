/*
 * Runs the real repository and remote datasource against a fake backend and checks both sides: the
 * request sent and the result returned. A table of operations drives the first two tests, each
 * entry holding a call with its expected path, parts, ids and failure text. Every run is reduced
 * to one Outcome, so calls with different result types share the same checks. The remaining tests
 * cover replies of odd shape and the log lines written along the way.
 */
#include "api_harness.h"
#include "ticket_comments_fixture.h"

#include "core/network/exception_handler.h"
#include "dev_log_capture.h"
#include "features/request_ticket/data/datasources/record_comment_remote_datasource.h"
#include "features/request_ticket/data/repositories/record_comment_repository_impl.h"
#include "framework/async/coro.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Parts = QList<QPair<QString, QString>>;

// The harness's service under the repository, as the provider wires them.
struct CommentsFixture {
    // Declared before the repository because members are built in this order and the repository's
    // initializer dereferences h.service. Destruction runs the other way, so the repository goes
    // first.
    ApiHarness h;
    RecordCommentRepositoryImpl repository{
        std::make_shared<RecordCommentRemoteDatasource>(*h.service)};
};

const RecordCommentThread kTicket{RecordCommentKind::workRequest, QStringLiteral("t-1")};
const RecordCommentThread kTask{RecordCommentKind::task, QStringLiteral("k-7")};

// What one operation gave: its ids in order on success, else the failure's text.
struct Outcome {
    bool success = false;
    // A single comment gives one id. History gives the comment id of each entry, so the same id
    // can appear twice, as in c-1, c-5, c-1.
    QStringList ids;
    QString error;
};

// Flattens a result in three steps: no value means the task did not finish, a failure gives its
// message, and a success gives ids chosen by the type of T. Both early returns leave success false
// and ids empty.
template <class T> Outcome outcomeOf(const std::optional<Result<T>>& result) {
    Outcome outcome;
    if (!result) {
        // A text of its own, so a task that never completed cannot be mistaken for a failure the
        // repository reported.
        outcome.error = QStringLiteral("<did not finish>");
        return outcome;
    }
    if (const auto* failure = result->failure()) {
        outcome.error = failure->message;
        return outcome;
    }
    outcome.success = true;
    const T& data = result->success()->data;
    // The choice is made at compile time because the branches do not fit each other's types: a
    // list has no id member, and a single comment cannot be looped over. The last branch takes
    // whatever is left, so a new result type needs its own branch here.
    if constexpr (std::is_same_v<T, RecordComment>) {
        outcome.ids = {data.id};
    } else if constexpr (std::is_same_v<T, QList<RecordComment>>) {
        for (const RecordComment& comment : data) {
            outcome.ids.append(comment.id);
        }
    } else {
        for (const RecordCommentHistoryEntry& entry : data) {
            outcome.ids.append(entry.commentId);
        }
    }
    return outcome;
}

// One operation as the tables drive it: how it is called, where it goes, what it sends,
// the reply it succeeds with and its fixed failure text.
struct Operation {
    const char* name;
    // Runs the task to its end and returns an Outcome, which hides the differing result types from
    // the table.
    std::function<Outcome(RecordCommentRepository&)> run;
    // The tests also decide by this: POST entries have their parts compared, and GET entries are
    // the ones that read a list.
    QByteArray method;
    // As sent, ids percent-encoded.
    QString rawPath;
    // The backend's route; {id} stands for an id whose encoding holds a "/".
    QString route;
    // Compared as an ordered list, so the order matters as well as the names and values. Empty for
    // the GET entries.
    Parts parts;
    const char* fixture;
    // Expected from the reply, top level only: thread.json gives c-1, c-5, c-6, c-7 and leaves out
    // the replies nested under c-1.
    QStringList ids;
    // Expected when a refusal brings no better text; a reply to a comment has a different one from
    // a new comment.
    QString fixedText;
};

// Returned by value; a range-for over the call keeps the temporary list alive for the whole loop,
// so references to its entries stay valid there.
QList<Operation> operations() {
    return {
        {"ticket comments",
         [](RecordCommentRepository& r) { return outcomeOf(runTask(r.getComments(kTicket))); },
         "GET",
         "/work-requests/t-1/comments",
         "/work-requests/t-1/comments",
         {},
         "thread.json",
         {"c-1", "c-5", "c-6", "c-7"},
         "Failed to fetch comments"},
        {"task comments of an id that needs encoding",
         [](RecordCommentRepository& r) {
             // The id holds characters with a meaning in a URL. The space becomes %20, "/" %2F,
             // "?" %3F and "#" %23, giving k%207%2F%3F%23; sent raw, the "?" would start a query
             // and cut the path short.
             return outcomeOf(
                 runTask(r.getComments({RecordCommentKind::task, QStringLiteral("k 7/?#")})));
         },
         "GET",
         "/tasks/k%207%2F%3F%23/comments",
         "/tasks/{id}/comments",
         {},
         "thread.json",
         {"c-1", "c-5", "c-6", "c-7"},
         "Failed to fetch comments"},
        {"ticket history",
         [](RecordCommentRepository& r) { return outcomeOf(runTask(r.getHistory(kTicket))); },
         "GET",
         "/work-requests/t-1/comments/history",
         "/work-requests/t-1/comments/history",
         {},
         "history.json",
         {"c-1", "c-5", "c-1"},
         "Failed to fetch comment history"},
        {"task history",
         [](RecordCommentRepository& r) { return outcomeOf(runTask(r.getHistory(kTask))); },
         "GET",
         "/tasks/k-7/comments/history",
         "/tasks/k-7/comments/history",
         {},
         "history.json",
         {"c-1", "c-5", "c-1"},
         "Failed to fetch comment history"},
        {"comment with files, spaces kept",
         [](RecordCommentRepository& r) {
             // Attachment ids go out as one part each, numbered from 0 in list order. With no
             // parent, no parent_id part may be sent, and the content keeps its outer spaces.
             return outcomeOf(
                 runTask(r.postComment(kTicket, QStringLiteral("  Spaces kept  "), std::nullopt,
                                       {QStringLiteral("up-1"), QStringLiteral("up-2")})));
         },
         "POST",
         "/work-requests/t-1/comments",
         "/work-requests/t-1/comments",
         {{"content", "  Spaces kept  "},
          {"attachment_ids[0]", "up-1"},
          {"attachment_ids[1]", "up-2"}},
         "created.json",
         {"c-9"},
         "Post comment failed"},
        {"reply on a task",
         [](RecordCommentRepository& r) {
             // A parent id adds the parent_id part between the content and the attachments, and
             // switches the fixed failure text from the comment's to the reply's.
             return outcomeOf(
                 runTask(r.postComment(kTask, QStringLiteral("Thanks"), QStringLiteral("c-1"),
                                       {QStringLiteral("up-3")})));
         },
         "POST",
         "/tasks/k-7/comments",
         "/tasks/k-7/comments",
         {{"content", "Thanks"}, {"parent_id", "c-1"}, {"attachment_ids[0]", "up-3"}},
         "created.json",
         {"c-9"},
         "Post reply failed"},
        {"task comment edit",
         [](RecordCommentRepository& r) {
             // The edit goes to c-1 but the fixture answers with c-9, so the expected id proves
             // that the result is read from the reply and not echoed from the arguments.
             return outcomeOf(
                 runTask(r.editComment(kTask, QStringLiteral("c-1"), QStringLiteral(" Edited "))));
         },
         "POST",
         "/tasks/k-7/comments/c-1",
         "/tasks/k-7/comments/c-1",
         {{"content", " Edited "}},
         "created.json",
         {"c-9"},
         "Edit comment failed"},
        {"ticket comment edit of an id that needs encoding",
         [](RecordCommentRepository& r) {
             // The "/" inside the comment id must be sent as %2F, or the path would gain a
             // segment. Here the encoded id is the comment's, where the earlier entry encodes the
             // thread's.
             return outcomeOf(
                 runTask(r.editComment(kTicket, QStringLiteral("c/2"), QStringLiteral("x"))));
         },
         "POST",
         "/work-requests/t-1/comments/c%2F2",
         "/work-requests/t-1/comments/{id}",
         {{"content", "x"}},
         "created.json",
         {"c-9"},
         "Edit comment failed"},
    };
}

Parts textPartsOf(const FakeHttpRequest& request) {
    Parts parts;
    for (const FakeHttpPart& part : request.multipartParts()) {
        // These operations refer to uploads by id, so a part with a file name would be wrong. A
        // mismatch is recorded against the running test and the loop carries on.
        EXPECT_TRUE(part.fileName.isEmpty()) << part.name.toStdString();
        parts.append({part.name, QString::fromUtf8(part.body)});
    }
    return parts;
}

TEST(RecordCommentRepository, EachOperationSendsItsRequestAndReadsTheReply) {
    for (const Operation& op : operations()) {
        SCOPED_TRACE(op.name);
        // Both statuses must count as success for every operation, whatever its method.
        for (const int status : {200, 201}) {
            // Built anew for each status, so the backend has seen exactly one request when it is
            // counted below.
            CommentsFixture f;
            f.h.backend.onJson(op.method, op.route, status,
                               commentsFixture(QLatin1String(op.fixture)));
            const Outcome outcome = op.run(f.repository);
            EXPECT_TRUE(outcome.success) << outcome.error.toStdString();
            EXPECT_EQ(outcome.ids, op.ids);
            // Also guards the first() call below, which needs a non-empty list.
            ASSERT_EQ(f.h.backend.requests().size(), 1);
            const FakeHttpRequest& request = f.h.backend.requests().first();
            EXPECT_EQ(request.method, op.method);
            // The route match alone would not show how an id was encoded, so the path is compared
            // as it was sent.
            EXPECT_EQ(request.rawPath, op.rawPath);
            EXPECT_EQ(request.bearerToken(), QLatin1String(ApiHarness::token));
            if (op.method == "POST") {
                EXPECT_EQ(textPartsOf(request), op.parts);
            } else {
                EXPECT_TRUE(request.body.isEmpty());
            }
        }
    }
}

TEST(RecordCommentRepository, RefusalsAndFaultsGiveTheirTexts) {
    struct Reply {
        const char* what;
        // `list`: the operation reads a list.
        std::function<FakeHttpReply(bool list)> reply;
        // Empty: the operation's fixed text.
        QString expected;
    } const replies[] = {
        {"204", [](bool) { return FakeHttpReply::empty(204); }, {}},
        {"202 with a body",
         [](bool) {
             // The body would read as a valid comment, so the failure must come from the status
             // alone.
             return FakeHttpReply::json(202, commentsFixture(QStringLiteral("created.json")));
         },
         {}},
        {"500 with a message",
         [](bool) {
             // The server's own message wins over the operation's fixed text.
             return FakeHttpReply::json(500, QJsonObject{{"message", "Thread is locked"}});
         },
         QStringLiteral("Thread is locked")},
        {"500 without a message",
         [](bool) {
             return FakeHttpReply::json(500, QJsonObject{{"errors", QJsonArray()}});
         },
         QString::fromLatin1(ExceptionHandler::serverError)},
        {"422 with a counted message",
         [](bool) {
             // The counted ending is cut off, leaving only "The content field is required."
             return FakeHttpReply::json(
                 422,
                 QJsonObject{{"message", "The content field is required. (and 1 more error)"}});
         },
         QStringLiteral("The content field is required.")},
        {"a body that is not JSON",
         [](bool) { return FakeHttpReply::bytes(200, "{\"data\": [", "application/json"); },
         QString::fromLatin1(ExceptionHandler::somethingWentWrong)},
        {"a numeric id",
         [](bool list) {
             // Carries both id and comment_id with a numeric value, so the same row breaks a
             // comment read and a history read. It is wrapped in an array for the list operations,
             // which keeps the wrong type as the only fault.
             const QJsonObject row{{"id", 7}, {"comment_id", 7}};
             return FakeHttpReply::json(
                 200, QJsonObject{{"data", list ? QJsonValue(QJsonArray{row}) : QJsonValue(row)}});
         },
         QString::fromLatin1(ExceptionHandler::somethingWentWrong)},
    };
    for (const Operation& op : operations()) {
        for (const Reply& reply : replies) {
            SCOPED_TRACE(std::string(op.name) + ", " + reply.what);
            CommentsFixture f;
            // One capture per pair of operation and reply, so a line logged by an earlier pair
            // cannot satisfy the search below.
            DevLogCapture log;
            // Copied so that the handler owns its function and does not depend on the table entry.
            const auto make = reply.reply;
            f.h.backend.on(
                op.method, op.route,
                [make, list = op.method == "GET"](const FakeHttpRequest&) { return make(list); });
            const Outcome outcome = op.run(f.repository);
            EXPECT_FALSE(outcome.success);
            // An empty `expected` falls back to the operation's text: a 204 on an edit must give
            // "Edit comment failed", while a 500 with a message gives that message.
            EXPECT_EQ(outcome.error, reply.expected.isEmpty() ? op.fixedText : reply.expected);
            // A refused status writes no line of its own; a caught error logs its message.
            const bool caught = !reply.expected.isEmpty();
            // Searches for the separator together with the text, so a line that merely mentions
            // the message elsewhere does not count.
            const bool logged =
                std::any_of(log.lines.begin(), log.lines.end(), [&](const QString& line) {
                    return line.contains(QStringLiteral(" error: ") + outcome.error);
                });
            EXPECT_EQ(logged, caught);
        }
    }
}

TEST(RecordCommentRepository, AReplyWithoutDataReadsAsNothingAndOtherShapesFail) {
    struct Case {
        const char* what;
        // The same body answers all three calls, although two of them read a list and one reads a
        // single comment.
        QJsonValue body;
        bool reads; // false: every call fails with the generic message
    } const cases[] = {
        {"no data", QJsonObject{{"message", "ok"}}, true},
        {"a bare list", QJsonArray{QJsonObject{{"id", "c-1"}}}, false},
        {"data a string", QJsonObject{{"data", "c-1"}}, false},
        {"an empty body", QJsonValue(), false},
    };
    const QString generic = QString::fromLatin1(ExceptionHandler::somethingWentWrong);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommentsFixture f;
        f.h.backend.onJson("GET", "/work-requests/t-1/comments", 200, c.body);
        f.h.backend.onJson("GET", "/work-requests/t-1/comments/history", 200, c.body);
        f.h.backend.onJson("POST", "/work-requests/t-1/comments", 200, c.body);
        const auto comments = runTask(f.repository.getComments(kTicket));
        const auto history = runTask(f.repository.getHistory(kTicket));
        const auto posted =
            runTask(f.repository.postComment(kTicket, QStringLiteral("Hi"), std::nullopt, {}));
        // Checks that all three tasks finished before any optional is dereferenced.
        ASSERT_TRUE(comments && history && posted);
        if (!c.reads) {
            // An unexpected success contributes an empty string, which differs from the generic
            // text, so the test reports a mismatch instead of dereferencing a null failure.
            for (const QString& message :
                 {comments->failure() ? comments->failure()->message : QString(),
                  history->failure() ? history->failure()->message : QString(),
                  posted->failure() ? posted->failure()->message : QString()}) {
                EXPECT_EQ(message, generic);
            }
            continue;
        }
        ASSERT_TRUE(comments->isSuccess());
        EXPECT_TRUE(comments->data()->isEmpty());
        ASSERT_TRUE(history->isSuccess());
        EXPECT_TRUE(history->data()->isEmpty());
        ASSERT_TRUE(posted->isSuccess());
        // With no data, a post still succeeds and gives a comment with an empty id and a valid
        // time.
        EXPECT_EQ(posted->data()->id, QString());
        EXPECT_TRUE(posted->data()->createdAt.isValid());
    }
}

TEST(RecordCommentRepository, LogLinesNameTheThreadAndTheComment) {
    CommentsFixture f;
    DevLogCapture log;
    f.h.backend.onJson("GET", "/tasks/k-7/comments", 200,
                       commentsFixture(QStringLiteral("thread.json")));
    f.h.backend.onJson("GET", "/work-requests/t-1/comments/history", 200,
                       commentsFixture(QStringLiteral("history.json")));
    f.h.backend.onJson("POST", "/tasks/k-7/comments", 201,
                       commentsFixture(QStringLiteral("created.json")));
    f.h.backend.onJson("POST", "/work-requests/t-1/comments/c-9", 200,
                       commentsFixture(QStringLiteral("created.json")));
    f.h.backend.onJson("POST", "/work-requests/t-1/comments", 500,
                       QJsonObject{{"message", "Thread is locked"}});

    // The calls run one after another, and the expected lines below follow the same order. The
    // last one is meant to fail.
    ASSERT_TRUE(runTask(f.repository.getComments(kTask))->isSuccess());
    ASSERT_TRUE(runTask(f.repository.getHistory(kTicket))->isSuccess());
    ASSERT_TRUE(runTask(f.repository.postComment(kTask, "A", std::nullopt, {}))->isSuccess());
    ASSERT_TRUE(
        runTask(f.repository.postComment(kTask, "B", QStringLiteral("c-1"), {}))->isSuccess());
    ASSERT_TRUE(runTask(f.repository.editComment(kTicket, "c-9", "C"))->isSuccess());
    ASSERT_FALSE(runTask(f.repository.postComment(kTicket, "D", "c-1", {}))->isSuccess());

    QStringList mine;
    for (const QString& line : log.lines) {
        // Keeps only the datasource's lines and strips the prefix, so that lines from other
        // sources do not shift the positions compared below.
        if (line.startsWith(QStringLiteral("RecordCommentRemoteDatasource: "))) {
            mine.append(line.mid(int(qstrlen("RecordCommentRemoteDatasource: "))));
        }
    }
    // The first six lines match the six calls one to one. The count in the first is 4 because
    // nested replies are not included.
    ASSERT_GE(mine.size(), 6);
    EXPECT_EQ(mine.mid(0, 6), (QStringList{
                                  "Comments fetched: 4 on task k-7",
                                  "Comment history fetched: 3 on workRequest t-1",
                                  "Post comment ok: c-9",
                                  "Post reply ok: c-9",
                                  "Edit comment ok: c-9",
                                  "Post reply error: Thread is locked",
                              }));
    // The error and the stack that caught it follow the failure's line.
    ASSERT_EQ(mine.size(), 7);
    // The seventh line's wording is left open; it only has to hold something.
    EXPECT_FALSE(mine[6].isEmpty());
}

} // namespace
