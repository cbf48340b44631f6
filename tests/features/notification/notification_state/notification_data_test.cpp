/*
 * Checks how notification replies turn into results, by running the repository over the real
 * remote data source against the session's fake backend. A test scripts the reply for a path,
 * calls the repository through run, which blocks until the coroutine ends, and compares the data
 * or the error text. In the table tests the loop registers a new reply for the same path before
 * each call, so the cases share one session and its request log.
 */
#include "notification_state_fixture.h"

#include "core/network/exception_handler.h"
#include "dev_log_capture.h"
#include "features/notification/data/datasources/notification_remote_data_source.h"
#include "features/notification/data/repositories/notification_repository_impl.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

class NotificationDataTest : public ::testing::Test {
protected:
    NotificationSession session;
    // Members are initialised in declaration order, so session has to stay above this one, which
    // takes the session's api, and the repository below it, since it is built from the data
    // source.
    std::shared_ptr<NotificationRemoteDataSourceImpl> remote =
        std::make_shared<NotificationRemoteDataSourceImpl>(*session.api);
    NotificationRepositoryImpl repository{remote};

    // Turns a call that misses the time limit into an exception, which gtest reports as a failure.
    // A hang therefore can't be mistaken for a Result that carries an error, which goes back to
    // the test to be compared.
    template <class T> Result<T> run(QCoro::Task<Result<T>> task) {
        auto result = runTask(std::move(task), 15000);
        if (!result) {
            throw std::runtime_error("the call did not finish");
        }
        return std::move(*result);
    }
    // A failed result falls back to an empty page and gives the same empty list as a page without
    // rows, so a caller has to check isSuccess separately.
    QStringList ids(const Result<PaginatedNotifications>& result) {
        QStringList out;
        for (const NotificationItem& item : result.dataOr(PaginatedNotifications{}).items) {
            out << item.id;
        }
        return out;
    }
};

TEST_F(NotificationDataTest, APageAsksForItsEventsInOrderAfterThePage) {
    session.pages[2] = QJsonArray{NotificationSession::row("a", "2026-03-01T08:00:00Z")};
    session.lastPage = 3;
    session.total = 61;
    const auto page = run(repository.getNotifications({"user_mentioned", "message_replied"}, 2));
    const auto all = run(repository.getNotifications({}, 1));
    // Each event repeats the key event[], percent-encoded, in the order passed in. An empty list
    // adds no event parameter at all rather than an empty one.
    EXPECT_EQ(
        session.listQueries(),
        (QStringList{"page=2&per_page=30&event%5B%5D=user_mentioned&event%5B%5D=message_replied",
                     "page=1&per_page=30"}));
    ASSERT_TRUE(page.isSuccess());
    EXPECT_EQ(ids(page), QStringList{"a"});
    // The meta comes from the reply: page 2 of 3 still has a next page, and 61 rows at 30 a page
    // do make 3 pages.
    const PageMeta meta = page.data()->meta;
    EXPECT_EQ(meta.currentPage, 2);
    EXPECT_EQ(meta.lastPage, 3);
    EXPECT_EQ(meta.total, 61);
    EXPECT_TRUE(meta.hasNextPage());
    EXPECT_TRUE(all.isSuccess());
}

TEST_F(NotificationDataTest, RowsAreFoundInEveryShapeTheBackendSends) {
    const QJsonObject a = NotificationSession::row("a", "2026-03-01T08:00:00Z");
    const QJsonObject b = NotificationSession::row("b", "2026-03-01T09:00:00Z");
    // The text and the number stand between two good rows to show that they are skipped one by
    // one: the rows after them are still read and the page doesn't fail.
    const QJsonArray rows{a, "a text row", 5, b};
    struct Case {
        const char* name;
        QJsonValue body;
        QStringList ids;
    };
    const Case cases[] = {
        {"a bare list", rows, {"a", "b"}},
        {"data", QJsonObject{{"data", rows}}, {"a", "b"}},
        {"data.data",
         QJsonObject{{"data", QJsonObject{{"data", rows}, {"current_page", 1}}}},
         {"a", "b"}},
        {"notifications", QJsonObject{{"notifications", rows}}, {"a", "b"}},
        {"a single object",
         QJsonObject{{"data", QJsonObject{{"id", "x"}, {"title", "Ko Zaw"}}}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.socket.backend.onJson("GET", "/notification/list", 200, c.body);
        DevLogCapture log;
        const auto result = run(repository.getNotifications({}, 1));
        ASSERT_TRUE(result.isSuccess());
        EXPECT_EQ(ids(result), c.ids);
        const QString lines = log.lines.join('\n');
        // The log line is expected exactly when no ids are. That is the single object, whose data
        // holds no list: the call still succeeds, with an empty page, and the log is the only sign
        // of it.
        EXPECT_EQ(lines.contains("Unexpected notification response shape"), c.ids.isEmpty());
        // The title in the unexpected body is user content, so the log may describe the shape but
        // not quote it.
        EXPECT_FALSE(lines.contains("Ko Zaw")) << lines.toStdString();
    }
}

TEST_F(NotificationDataTest, MarkingReadTakesOkOrNoContentOnly) {
    struct Case {
        int status;
        std::optional<QString> error;
        std::optional<QString> allError;
    };
    // A 202 fails although it is a 2xx status, and with the call's own text, not the body's "Read
    // refused". A 500 passes the body's message on. The 200 reply carries that message too and is
    // still a success.
    const Case cases[] = {
        {200, std::nullopt, std::nullopt},
        {204, std::nullopt, std::nullopt},
        {202, QStringLiteral("Failed to mark notification as read"),
         QStringLiteral("Failed to mark all notifications as read")},
        {500, QStringLiteral("Read refused"), QStringLiteral("Read refused")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The status is captured by value, so the stored handler doesn't refer back to the loop's
        // case when a request comes in later.
        const auto reply = [status = c.status](const FakeHttpRequest&) {
            return status == 204
                       ? FakeHttpReply::empty(204)
                       : FakeHttpReply::json(status, QJsonObject{{"message", "Read refused"}});
        };
        session.socket.backend.on("POST", "/notification/n-1/read", reply);
        session.socket.backend.on("POST", "/notification/read-all", reply);
        // An error of nullopt stands for success, so one comparison covers both outcomes.
        EXPECT_EQ(run(repository.markAsRead("n-1")).error(), c.error);
        EXPECT_EQ(run(repository.markAllAsRead()).error(), c.allError);
    }
    // Four cases make four requests, which also shows that neither the 202 nor the 500 is sent
    // again.
    EXPECT_EQ(session.socket.backend.requestsTo("/notification/n-1/read", "POST").size(), 4);
}

TEST_F(NotificationDataTest, TheUnreadCountReadsNumbersAndNumberTexts) {
    struct Case {
        QJsonValue body;
        std::optional<int> count;
    };
    // A fraction is cut, not rounded: 7.9 gives 7. Text that is no number, a list, and a count
    // outside data all give 0 with a successful result. The socket event for the count differs:
    // there the top-level unread_count is read.
    const Case cases[] = {
        {QJsonObject{{"data", QJsonObject{{"unread_count", "7"}}}}, 7},
        {QJsonObject{{"data", QJsonObject{{"unread_count", 7.9}}}}, 7},
        {QJsonObject{{"data", QJsonObject{{"unread_count", "seven"}}}}, 0},
        {QJsonObject{{"data", QJsonObject{{"unread_count", QJsonArray{3}}}}}, 0},
        {QJsonObject{{"unread_count", 5}}, 0},
        {QJsonArray{}, 0},
    };
    for (const Case& c : cases) {
        // A QJsonDocument is built from an object or an array, not from a plain QJsonValue, so the
        // label for the trace has to pick the matching conversion.
        SCOPED_TRACE(QJsonDocument(c.body.isObject() ? QJsonDocument(c.body.toObject())
                                                     : QJsonDocument(c.body.toArray()))
                         .toJson(QJsonDocument::Compact)
                         .toStdString());
        session.socket.backend.onJson("GET", "/notification/unread-count", 200, c.body);
        const auto result = run(repository.getUnreadCount());
        ASSERT_TRUE(result.isSuccess());
        EXPECT_EQ(result.valueOrThrow(), c.count);
    }
    // With status 200 a body without a usable count reads as 0, so the error here comes from the
    // status: 201 is refused for both reads.
    session.socket.backend.onJson("GET", "/notification/unread-count", 201, QJsonObject{});
    EXPECT_EQ(run(repository.getUnreadCount()).error(),
              QStringLiteral("Failed to fetch unread count"));
    session.socket.backend.onJson("GET", "/notification/list", 201, QJsonArray{});
    EXPECT_EQ(run(repository.getNotifications({}, 1)).error(),
              QStringLiteral("Failed to fetch notifications"));
}

TEST_F(NotificationDataTest, AvailableEventsDropNamelessRowsAndFailOnATitleOfAnotherKind) {
    // Of the four rows two remain. The one with an empty event and the plain text are dropped,
    // while a null title keeps its row and becomes an empty text.
    session.socket.backend.onJson(
        "GET", "/notification/available-events", 200,
        QJsonObject{
            {"data",
             QJsonArray{QJsonObject{{"event", "user_mentioned"}, {"title", "Mentions"}},
                        QJsonObject{{"event", ""}, {"title", "Nothing"}}, "not a row",
                        QJsonObject{{"event", "quota_reached"}, {"title", QJsonValue()}}}}});
    const auto events = run(repository.getAvailableEvents());
    ASSERT_TRUE(events.isSuccess());
    EXPECT_EQ(*events.data(),
              (QList<NotificationEvent>{{"user_mentioned", "Mentions"}, {"quota_reached", ""}}));

    // A title that is a number is not treated like the null one: it fails the whole call, with the
    // general error text, instead of dropping the row.
    session.socket.backend.onJson(
        "GET", "/notification/available-events", 200,
        QJsonArray{QJsonObject{{"event", "user_mentioned"}, {"title", 4}}});
    EXPECT_EQ(run(repository.getAvailableEvents()).error(),
              QString::fromLatin1(ExceptionHandler::somethingWentWrong));
    // Unlike the two mark-as-read calls, this one needs a body to read, and 204 counts as a
    // failure.
    session.socket.backend.onJson("GET", "/notification/available-events", 204, QJsonObject{});
    EXPECT_EQ(run(repository.getAvailableEvents()).error(),
              QStringLiteral("Failed to fetch available notification events"));
}

} // namespace
