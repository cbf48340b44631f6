/*
 * Drives the meeting minute repository and its remote datasource against a fake HTTP backend,
 * checking the requests that leave and the Result that comes back. A typical test registers a
 * reply, runs one repository call to its end with runTask, then compares the outcome, the recorded
 * requests or the captured log lines. outcomeOf flattens Results with different payloads into one
 * struct, which lets a single table cover unrelated operations. Two tests differ: the whisper test
 * gives the repository a socket service and no datasource, and the last one reaches the repository
 * through a provider container.
 */
#include "api_harness.h"
#include "meeting_minute_test_support.h"
#include "socket_harness.h"

#include "base_repositories/api/http_client.h"
#include "core/network/exception_handler.h"
#include "core/socket/socket_channels.h"
#include "dev_log_capture.h"
#include "features/meeting_minute/data/datasources/meeting_minute_remote_datasource.h"
#include "features/meeting_minute/data/repositories/meeting_minute_repository_impl.h"
#include "features/meeting_minute/domain/entities/meeting_minute_not_found_exception.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

const QString kMinutes = QStringLiteral("/meeting-minutes");

// What any operation ended with.
struct MinuteOutcome {
    // Failure is the default, so a forgotten assignment can't pass as success. In the table below,
    // {true} therefore means success with an empty message and notFound false.
    bool success = false;
    QString message;
    // Taken from the type of the carried exception, not from the message: two table rows expect
    // the text "Meeting minute not found" with this flag false, and only the 404 row expects it
    // true.
    bool notFound = false;
};

// The outer optional is empty when the task did not finish. That becomes a failed outcome with a
// marker text, so a hang shows up as a readable message mismatch and not as a dereference of an
// empty optional.
template <class T> MinuteOutcome outcomeOf(const std::optional<Result<T>>& result) {
    MinuteOutcome outcome;
    if (!result) {
        outcome.message = QStringLiteral("<did not finish>");
        return outcome;
    }
    outcome.success = result->isSuccess();
    if (const Failure* failure = result->failure()) {
        outcome.message = failure->message;
        // A failure may carry a message alone, and std::rethrow_exception must not be given a null
        // pointer.
        if (failure->exception) {
            // The type behind an exception_ptr can only be matched by rethrowing it. The catch-all
            // stops other exceptions from escaping into the test and leaves notFound false for
            // them.
            try {
                std::rethrow_exception(failure->exception);
            } catch (const MeetingMinuteNotFoundException&) {
                outcome.notFound = true;
            } catch (...) {
            }
        }
    }
    return outcome;
}

struct RemoteFixture {
    // Members are initialized in declaration order: remote reads h.service, and repository reads
    // both remote and h.time. Moving h or remote further down would hand over members that don't
    // exist yet.
    ApiHarness h;
    std::shared_ptr<MeetingMinuteRemoteDatasource> remote =
        std::make_shared<MeetingMinuteRemoteDatasource>(*h.service);
    MeetingMinuteRepositoryImpl repository{remote, nullptr, nullptr, h.time};
};

// The message expected when a reply has the right outer shape but a wrongly typed field, and also
// when an id is refused before a request is made.
QString generic() {
    return QString::fromLatin1(ExceptionHandler::somethingWentWrong);
}

// Builds a page with as many rows as the datasource accepts. The ids encode page and index, so the
// first row of page 2 is p2-0, and a gap or a swap between pages becomes visible. The rows share
// one meeting_at, so sorting by time has no reason to move them.
QJsonObject fullPage(int page, int lastPage) {
    QJsonArray rows;
    for (int i = 0; i < MeetingMinuteRemoteDatasource::minutesPerPage; ++i) {
        rows.append(QJsonObject{{"id", QStringLiteral("p%1-%2").arg(page).arg(i)},
                                {"meeting_at", "2026-03-02T09:00:00Z"}});
    }
    return {{"data", rows}, {"meta", QJsonObject{{"current_page", page}, {"last_page", lastPage}}}};
}

// Each row pairs one canned reply with one call. The rows pin which statuses an operation accepts:
// 201 passes for editSummary but fails for the list, saveSummary and getMemberNote, while 202
// passes for summarize and 204 for saveTranscript. They also pin the message: a wrong status or
// outer shape gives the operation's own text, a wrongly typed field gives generic().
TEST(MeetingMinuteRemote, OperationsByReply) {
    using Call = std::function<MinuteOutcome(MeetingMinuteRepository&)>;
    // The repository methods return Results of different types. Running outcomeOf inside the
    // lambda removes that type, so calls of every kind fit in one table column.
    const Call list = [](MeetingMinuteRepository& r) {
        return outcomeOf(runTask(r.getMinutes(1, {})));
    };
    const Call detail = [](MeetingMinuteRepository& r) {
        return outcomeOf(runTask(r.getById("7")));
    };
    struct Case {
        const char* what;
        // Method and path describe the route the fake answers. They have to match what the call
        // really requests, so a row checks the built URL as well as the handling of the reply.
        QByteArray method;
        QString path;
        int status;
        QJsonValue body;
        // Takes the repository as an argument because the loop builds a new one for each row.
        Call call;
        MinuteOutcome expected;
    } const cases[] = {
        {"list of rows",
         "GET",
         kMinutes,
         200,
         minuteFixture("list_with_deleted.json"),
         list,
         {true}},
        {"list as a JSON list",
         "GET",
         kMinutes,
         200,
         minuteFixture("list_as_array.json"),
         list,
         {false, "Failed to load meeting minutes"}},
        {"list without data",
         "GET",
         kMinutes,
         200,
         minuteFixture("list_without_data.json"),
         list,
         {false, "Failed to load meeting minutes"}},
        {"list answered 201",
         "GET",
         kMinutes,
         201,
         minuteFixture("list_with_deleted.json"),
         list,
         {false, "Failed to load meeting minutes"}},
        {"list with title 5",
         "GET",
         kMinutes,
         200,
         minuteFixture("list_bad_title.json"),
         list,
         {false, generic()}},
        {"list with a numeric member name",
         "GET",
         kMinutes,
         200,
         minuteFixture("list_bad_member_name.json"),
         list,
         {false, generic()}},
        {"list with sequence \"2\"",
         "GET",
         kMinutes,
         200,
         minuteFixture("list_bad_sequence.json"),
         list,
         {false, generic()}},
        {"list with calendar_event_id 3",
         "GET",
         kMinutes,
         200,
         minuteFixture("list_bad_calendar_event.json"),
         list,
         {false, generic()}},
        {"detail",
         "GET",
         kMinutes + "/7",
         200,
         minuteFixture("minute_detail.json"),
         detail,
         {true}},
        {"detail that is a list",
         "GET",
         kMinutes + "/7",
         200,
         QJsonArray{1},
         detail,
         {false, "Meeting minute not found", false}},
        {"detail answered 204",
         "GET",
         kMinutes + "/7",
         204,
         QJsonValue(),
         detail,
         {false, "Meeting minute not found", false}},
        {"detail refused with 404",
         "GET",
         kMinutes + "/7",
         404,
         QJsonObject{},
         detail,
         {false, QString::fromLatin1(ExceptionHandler::notFound), true}},
        {"check",
         "GET",
         kMinutes + "/check",
         200,
         minuteFixture("check_later.json"),
         [](MeetingMinuteRepository& r) { return outcomeOf(runTask(r.checkMinutes({}))); },
         {true}},
        {"check with reset \"yes\"",
         "GET",
         kMinutes + "/check",
         200,
         QJsonObject{{"reset", "yes"}},
         [](MeetingMinuteRepository& r) { return outcomeOf(runTask(r.checkMinutes({}))); },
         {false, generic()}},
        {"saveSummary answered 201",
         "POST",
         kMinutes + "/7/summary",
         201,
         QJsonObject{},
         [](MeetingMinuteRepository& r) { return outcomeOf(runTask(r.saveSummary("7", "s"))); },
         {false, "Failed to save summary"}},
        {"editSummary answered 201",
         "POST",
         kMinutes + "/7/summary/edit",
         201,
         QJsonObject{},
         [](MeetingMinuteRepository& r) { return outcomeOf(runTask(r.editSummary("7", "s"))); },
         {true}},
        {"saveTranscript answered 204",
         "POST",
         kMinutes + "/7",
         204,
         QJsonValue(),
         [](MeetingMinuteRepository& r) {
             return outcomeOf(runTask(r.saveTranscript("7", 90, "text")));
         },
         {true}},
        {"summarize answered 202",
         "POST",
         kMinutes + "/7/summarize",
         202,
         QJsonObject{},
         [](MeetingMinuteRepository& r) { return outcomeOf(runTask(r.summarize("7", QString()))); },
         {true}},
        {"member note without key_note",
         "GET",
         kMinutes + "/7/members/u1/note",
         200,
         QJsonObject{{"data", QJsonObject{}}},
         [](MeetingMinuteRepository& r) { return outcomeOf(runTask(r.getMemberNote("7", "u1"))); },
         {true}},
        {"member note answered 201",
         "GET",
         kMinutes + "/7/members/u1/note",
         201,
         QJsonObject{},
         [](MeetingMinuteRepository& r) { return outcomeOf(runTask(r.getMemberNote("7", "u1"))); },
         {false, "Failed to load key note"}},
    };
    for (const Case& c : cases) {
        // A new fixture and log capture per row keep routes and log lines of one case from leaking
        // into the next; the count of log lines below depends on that.
        RemoteFixture f;
        DevLogCapture log;
        f.h.backend.onJson(c.method, c.path, c.status, c.body);
        const MinuteOutcome outcome = c.call(f.repository);
        EXPECT_EQ(outcome.success, c.expected.success) << c.what;
        EXPECT_EQ(outcome.message, c.expected.message) << c.what;
        EXPECT_EQ(outcome.notFound, c.expected.notFound) << c.what;
        // Exactly one datasource line is expected per operation, on success and on failure alike.
        // A silent failure gives 0 and a doubled report gives 2; the whole log is printed to tell
        // which it was.
        EXPECT_EQ(log.lines.filter("MeetingMinuteRemoteDatasource: ").size(), 1)
            << c.what << "\n"
            << log.lines.join('\n').toStdString();
    }
}

// Three rows survive here, far fewer than a page holds, yet hasNext must stay true. Whether more
// pages follow therefore can't be worked out from the rows left after the deleted ones are
// dropped.
TEST(MeetingMinuteRemote, ListDropsDeletedRowsButCountsThemAndSortsNewestFirst) {
    RemoteFixture f;
    f.h.backend.onJson("GET", kMinutes, 200, minuteFixture("list_with_deleted.json"));
    const auto result = runTask(f.repository.getMinutes(1, {}));
    // Has to be an ASSERT: the next line dereferences data(), which needs a finished and
    // successful result.
    ASSERT_TRUE(result && result->isSuccess());
    const MeetingMinutePage page = *result->data();
    QStringList ids;
    for (const MeetingMinute& minute : page.minutes) {
        ids << minute.id;
    }
    // Checks order and filtering together. Rows with the same time must not change places, so the
    // sort has to be a stable one.
    EXPECT_EQ(ids, (QStringList{"m3", "m1", "m4"})) << "equal times keep the server's order";
    EXPECT_TRUE(page.hasNext());
    EXPECT_EQ(page.meta.currentPage, 1);
}

// Two limits apply to an oversized reply: 1000 rows are cut to minutesPerPage, and a title of 5000
// characters is cut to maxListLabelChars. The reply also has no meta object, and the call still
// has to succeed.
TEST(MeetingMinuteRemote, AListPageHoldsNoMoreMinutesThanAPageMay) {
    RemoteFixture f;
    QJsonArray rows;
    for (int i = 0; i < 1000; ++i) {
        rows.append(QJsonObject{{"id", QStringLiteral("m%1").arg(i)},
                                {"title", QString(5000, 't')},
                                {"meeting_at", "2026-03-02T09:00:00Z"}});
    }
    f.h.backend.onJson("GET", kMinutes, 200, QJsonObject{{"data", rows}});
    const auto result = runTask(f.repository.getMinutes(1, {}));
    ASSERT_TRUE(result && result->isSuccess());
    const MeetingMinutePage page = *result->data();
    // Stops the test on a wrong size, since first() on an empty list is not allowed.
    ASSERT_EQ(page.minutes.size(), MeetingMinuteRemoteDatasource::minutesPerPage);
    EXPECT_EQ(page.minutes.first().title.size(), HttpClient::maxListLabelChars);
}

// In Tokyo, midnight of 2026-03-02 is 15:00 on 2026-03-01 in UTC. A date converted through UTC
// would leave as 2026-03-01 and fail the start_date comparison, so the dates must be sent as the
// calendar days the caller gave.
TEST(MeetingMinuteRemote, ListQuerySendsRepeatedKeysAndLocalDates) {
    // Ahead of UTC: a local midnight is still the previous day in UTC.
    const PinnedLocalZone zone("Asia/Tokyo");
    RemoteFixture f;
    f.h.backend.onJson("GET", kMinutes, 200, minuteFixture("list_with_deleted.json"));
    const auto ids = [](const MeetingMinutePage& page) {
        QStringList out;
        for (const MeetingMinute& minute : page.minutes) {
            out << minute.id;
        }
        return out;
    };
    // The search text is padded on purpose: "  plan  " has to leave as "plan".
    const MeetingMinuteQuery query = MeetingMinuteQuery{
        .search = QStringLiteral("  plan  "),
        .keywordId = QStringLiteral("k"),
        .participantUserIds = {"1", "2"}}.withDateRange(QDate(2026, 3, 2), QDate(2026, 3, 3));
    const auto filtered = runTask(f.repository.getMinutes(2, query));
    ASSERT_TRUE(filtered && filtered->isSuccess());
    // The fake returns the same rows whatever the query says, so this shows only that filters
    // don't alter how a reply is read. The filters themselves are checked on the recorded
    // requests.
    EXPECT_EQ(ids(*filtered->data()), (QStringList{"m3", "m1", "m4"}));
    const MeetingMinuteQuery blank{.search = QStringLiteral("   ")};
    const auto unfiltered = runTask(f.repository.getMinutes(1, blank));
    ASSERT_TRUE(unfiltered && unfiltered->isSuccess());
    EXPECT_EQ(ids(*unfiltered->data()), (QStringList{"m3", "m1", "m4"}));
    const auto requests = f.h.backend.requestsTo(kMinutes, "GET");
    ASSERT_EQ(requests.size(), 2);
    using Items = QList<QPair<QString, QString>>;
    // The comparison covers order too: keys are expected alphabetically, and the two participant
    // ids keep the caller's order as a repeated key. Decoding fully lets the brackets of the key
    // names be written plainly.
    EXPECT_EQ(requests[0].query.queryItems(QUrl::FullyDecoded),
              (Items{{"end_date", "2026-03-03"},
                     {"keyword_ids[]", "k"},
                     {"page", "2"},
                     {"participant_user_ids[]", "1"},
                     {"participant_user_ids[]", "2"},
                     {"per_page", "30"},
                     {"search", "plan"},
                     {"start_date", "2026-03-02"}}));
    // A search made of spaces trims to nothing, and the key is then left out instead of being sent
    // with an empty value.
    EXPECT_EQ(requests[1].query.queryItems(QUrl::FullyDecoded),
              (Items{{"page", "1"}, {"per_page", "30"}}));
}

TEST(MeetingMinuteRemote, SummarizeBodyAndUnsafeIdsNeverLeave) {
    RemoteFixture f;
    f.h.backend.onJson("POST", kMinutes + "/7/summarize", 200, QJsonObject{});
    ASSERT_TRUE(runTask(f.repository.summarize("7", QString()))->isSuccess());
    ASSERT_TRUE(runTask(f.repository.summarize("7", QStringLiteral("t9")))->isSuccess());
    const auto posts = f.h.backend.requestsTo(kMinutes + "/7/summarize", "POST");
    ASSERT_EQ(posts.size(), 2);
    // An empty template id drops the key, so the body is an empty object and not one with a blank
    // template_id.
    EXPECT_EQ(posts[0].jsonObject(), QJsonObject{});
    EXPECT_EQ(posts[1].jsonObject(), (QJsonObject{{"template_id", "t9"}}));

    // Resets the record so that the final count of 1 also proves that the six calls with refused
    // ids, three ids with two calls each, sent nothing.
    f.h.backend.clearRequests();
    // None of these can stand as a path segment of its own. An empty id leaves the segment blank,
    // and "." and ".." are dot segments that URL resolution removes, so the request would address
    // something other than one minute.
    for (const QString& id : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
        EXPECT_EQ(outcomeOf(runTask(f.repository.getById(id))).message, generic());
        EXPECT_FALSE(outcomeOf(runTask(f.repository.saveSummary(id, "s"))).success);
    }
    // Echoes the id as the server decoded it, which shows what arrived and not merely what was
    // sent.
    f.h.backend.on("GET", kMinutes + "/{id}", [](const FakeHttpRequest& request) {
        return FakeHttpReply::json(200, QJsonObject{{"id", request.param("id")}});
    });
    const auto slashed = runTask(f.repository.getById("a/b"));
    ASSERT_TRUE(slashed && slashed->isSuccess());
    EXPECT_EQ(slashed->data()->id, "a/b") << "one segment, encoded once";
    ASSERT_EQ(f.h.backend.requests().size(), 1);
    // Checks the undecoded path. Without encoding, "a/b" would be two segments and miss the {id}
    // route; encoding twice would give a%252Fb.
    EXPECT_EQ(f.h.backend.requests().first().rawPath, kMinutes + "/a%2Fb");
}

// Templates are read page by page and joined in page order. In the second half page 1 is good and
// page 2 has a string where the rows belong: the call then fails as a whole, so a caller can't
// mistake a partial list for a full one.
TEST(MeetingMinuteRemote, TemplatesFollowEveryPageAndFailWhole) {
    RemoteFixture f;
    f.h.backend.on("GET", kMinutes + "/templates", [](const FakeHttpRequest& request) {
        const QString page = request.query.queryItemValue("page");
        return FakeHttpReply::json(
            200, minuteFixture(page == "1" ? "templates_page1.json" : "templates_page2.json"));
    });
    const auto result = runTask(f.repository.getTemplates());
    ASSERT_TRUE(result && result->isSuccess());
    QStringList names;
    for (const MeetingMinuteTemplate& t : *result->data()) {
        names << t.name;
    }
    EXPECT_EQ(names, (QStringList{"Standup", "Review", "Retro"}));

    RemoteFixture broken;
    broken.h.backend.on("GET", kMinutes + "/templates", [](const FakeHttpRequest& request) {
        if (request.query.queryItemValue("page") == "1") {
            return FakeHttpReply::json(200, minuteFixture("templates_page1.json"));
        }
        return FakeHttpReply::json(200, QJsonObject{{"data", "none"}});
    });
    EXPECT_EQ(outcomeOf(runTask(broken.repository.getTemplates())).message,
              "Failed to load templates");
}

// The fake announces 60 pages, so only the cap can end the loop at 50. That gives 50 * 30 = 1500
// minutes, from p1-0 to p50-29. Reaching the cap still counts as success, and the log line checked
// below is the sign that the range was cut short.
TEST(MeetingMinuteRemote, RangeReadsAtMostFiftyPagesAndStopsOnAFailure) {
    RemoteFixture f;
    DevLogCapture log;
    f.h.backend.on("GET", kMinutes, [](const FakeHttpRequest& request) {
        return FakeHttpReply::json(200, fullPage(request.query.queryItemValue("page").toInt(), 60));
    });
    // Fifty requests have to finish inside this one task, hence the explicit limit.
    const auto result =
        runTask(f.repository.getMinutesInRange(QDate(2026, 3, 1), QDate(2026, 3, 31)), 20000);
    ASSERT_TRUE(result && result->isSuccess());
    const QList<MeetingMinute> minutes = *result->data();
    ASSERT_EQ(minutes.size(), 50 * 30);
    EXPECT_EQ(minutes.first().id, "p1-0");
    EXPECT_EQ(minutes.last().id, "p50-29");
    const auto requests = f.h.backend.requestsTo(kMinutes, "GET");
    ASSERT_EQ(requests.size(), 50);
    EXPECT_EQ(requests[0].query.queryItemValue("start_date"), "2026-03-01");
    EXPECT_EQ(requests[0].query.queryItemValue("end_date"), "2026-03-31");
    EXPECT_TRUE(log.lines.contains(
        "MeetingMinuteRepositoryImpl: getMinutesInRange: stopped at the 50-page cap"));

    // Page 1 announces three pages and page 2 is a bare list. Unlike the cap, a bad page discards
    // the 30 minutes already read and fails the call.
    RemoteFixture failing;
    failing.h.backend.on("GET", kMinutes, [](const FakeHttpRequest& request) {
        const int page = request.query.queryItemValue("page").toInt();
        return page == 1 ? FakeHttpReply::json(200, fullPage(1, 3))
                         : FakeHttpReply::json(200, minuteFixture("list_as_array.json"));
    });
    EXPECT_EQ(outcomeOf(runTask(failing.repository.getMinutesInRange(QDate(2026, 3, 1),
                                                                     QDate(2026, 3, 31))))
                  .message,
              "Failed to load meeting minutes");
}

// Walks through the conditions one at a time. The first call has neither a user nor a connection
// and reports the missing user, so that check comes first. A connected socket alone is not enough:
// until the user's private channel is confirmed, the error is the same as with the socket down.
TEST(MeetingMinuteRemote, WhisperNeedsAUserAConnectedSocketAndAConfirmedChannel) {
    SocketHarness socket;
    // Sending a check needs only the socket service and the clock, so the datasource may be null
    // here.
    MeetingMinuteRepositoryImpl repository{nullptr, nullptr, socket.service, socket.time};
    const QString user = QStringLiteral("7");
    EXPECT_EQ(*repository.sendMeetingMinuteCheck("T", QString()).error(),
              "Meeting minute check not sent — no user id");
    EXPECT_EQ(*repository.sendMeetingMinuteCheck("T", user).error(),
              "Meeting minute check not sent — socket unavailable")
        << "socket down";
    ASSERT_TRUE(socket.connect());
    EXPECT_EQ(*repository.sendMeetingMinuteCheck("T", user).error(),
              "Meeting minute check not sent — socket unavailable")
        << "channel not confirmed";
    // Held in a local so that the subscription object lives through the send below.
    auto subscription = socket.subscribe(SocketChannels::privateUser(user), {});
    ASSERT_TRUE(socket.waitConfirmed(SocketChannels::privateUser(user)));
    EXPECT_TRUE(repository.sendMeetingMinuteCheck("2026-03-02T09:00:00Z", user).isSuccess());
    // A successful send doesn't mean the backend has received the event yet, so wait before
    // reading the last one.
    ASSERT_TRUE(SocketHarness::spin([&] { return !socket.backend.clientEvents().isEmpty(); }));
    const FakeClientEvent sent = socket.backend.clientEvents().last();
    EXPECT_EQ(sent.event, "client-meeting-minute-check");
    EXPECT_EQ(sent.data.toObject(), (QJsonObject{{"since", "2026-03-02T09:00:00Z"}}));
    // Four sends leave four lines, in order. The two unavailable cases log the same text, and the
    // sent line includes the cursor.
    EXPECT_EQ(socket.logLines("MeetingMinuteRepositoryImpl: "),
              (QStringList{"MeetingMinuteRepositoryImpl: MeetingMinuteRepository: check whisper "
                           "skipped — no userId",
                           "MeetingMinuteRepositoryImpl: MeetingMinuteRepository: check whisper "
                           "not sent — socket unavailable",
                           "MeetingMinuteRepositoryImpl: MeetingMinuteRepository: check whisper "
                           "not sent — socket unavailable",
                           "MeetingMinuteRepositoryImpl: MeetingMinuteRepository: check whisper "
                           "sent since=2026-03-02T09:00:00Z"}));
}

// Both ids end in an error state but by different routes: "gone" gets a 404 and must keep its
// exception type through the provider, while "list" gets a 200 whose body is an array and is
// checked by message.
TEST(MeetingMinuteRemote, DetailProviderFailsWithTheNotFoundException) {
    RemoteFixture f;
    f.h.backend.onJson("GET", kMinutes + "/gone", 404, QJsonObject{});
    f.h.backend.onJson("GET", kMinutes + "/list", 200, QJsonArray{});
    auto repository =
        std::make_shared<MeetingMinuteRepositoryImpl>(f.remote, nullptr, nullptr, f.h.time);
    // The container takes a pointer to the fixture's clock, so the fixture is declared first and
    // destroyed last.
    ProviderContainer container({meetingMinuteRepositoryProvider.overrideWithValue(repository)},
                                &f.h.time);
    auto gone = container.listen(meetingMinuteDetailProvider("gone"), [] {});
    auto list = container.listen(meetingMinuteDetailProvider("list"), [] {});
    // Both loads run asynchronously, so wait until each has failed before reading error().
    ASSERT_TRUE(spinUntil([&] {
        return container.read(meetingMinuteDetailProvider("gone")).state().hasError() &&
               container.read(meetingMinuteDetailProvider("list")).state().hasError();
    }));
    EXPECT_THROW(std::rethrow_exception(
                     container.read(meetingMinuteDetailProvider("gone")).state().error().exception),
                 MeetingMinuteNotFoundException);
    EXPECT_EQ(container.read(meetingMinuteDetailProvider("list")).state().error().message,
              "Meeting minute not found");
}

} // namespace
