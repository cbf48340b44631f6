/*
 * Checks how the page size for message sync shrinks after receive time-outs and returns to the
 * default once a hold has run out. The first test drives SyncPageSizer alone through a table of
 * failures; the second lets a data source call time out against the fake backend and hands the
 * resulting exception to the sizer. Both move a virtual clock by hand and report the failure
 * before asking for the next limit.
 */
#include "message_remote_fixture.h"

#include "base_repositories/api/http_request_error.h"
#include "features/conversation/data/datasources/sync_page_sizer.h"
#include "framework/async/virtual_time_source.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

enum class SizerFault { None, ReceiveTimeout, NotFound, ConnectionError, ConnectTimeout, Plain };

std::exception_ptr sizerFault(SizerFault fault) {
    HttpResponse notFound;
    notFound.statusCode = 404;
    switch (fault) {
    case SizerFault::None:
        return nullptr;
    case SizerFault::ReceiveTimeout:
        return std::make_exception_ptr(
            HttpRequestError(HttpErrorKind::ReceiveTimeout, {}, QStringLiteral("timed out")));
    // The server did answer here, so this fault must leave the page size alone.
    case SizerFault::NotFound:
        return std::make_exception_ptr(
            HttpRequestError(HttpErrorKind::BadResponse, {}, QStringLiteral("404"), {}, notFound));
    case SizerFault::ConnectionError:
        return std::make_exception_ptr(
            HttpRequestError(HttpErrorKind::ConnectionError, {}, QStringLiteral("refused")));
    case SizerFault::ConnectTimeout:
        return std::make_exception_ptr(
            HttpRequestError(HttpErrorKind::ConnectionTimeout, {}, QStringLiteral("no connect")));
    // An exception that is not an HttpRequestError, so the sizer must also cope with a foreign
    // type.
    case SizerFault::Plain:
        return std::make_exception_ptr(std::runtime_error("parse"));
    }
    return nullptr;
}

} // namespace

TEST(SyncPageSizer, StepsDownOnReceiveTimeOutsAndHoldsTenMinutesAfterTheLast) {
    struct Step {
        qint64 atSecond;
        SizerFault fault; // reported for "s1" at that second, before asking
        int limit;        // what "s1" asks for afterwards
        qsizetype records;
    };
    // The rows share one sizer, so each expectation builds on the rows above it and the seconds
    // must not go down. Only receive time-outs move the limit, through 100, 50, 25 and 15, where
    // it stays.
    const Step steps[] = {
        {0, SizerFault::None, 100, 0},
        {0, SizerFault::NotFound, 100, 0},
        {0, SizerFault::ConnectionError, 100, 0},
        {0, SizerFault::ConnectTimeout, 100, 0},
        {0, SizerFault::Plain, 100, 0},
        {10, SizerFault::ReceiveTimeout, 50, 1},
        {100, SizerFault::ReceiveTimeout, 25, 1},
        // The second time-out renewed the hold: 600 s after second 100.
        {609, SizerFault::None, 25, 1},
        {699, SizerFault::None, 25, 1},
        {699, SizerFault::ReceiveTimeout, 15, 1},
        {900, SizerFault::ReceiveTimeout, 15, 1},
        {900, SizerFault::NotFound, 15, 1},
        {1499, SizerFault::None, 15, 1},
        // The hold ends exactly 600 s after the last time-out, and the record goes.
        {1500, SizerFault::None, 100, 0},
        {1500, SizerFault::ReceiveTimeout, 50, 1},
    };
    VirtualTimeSource time;
    time.setNow(QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC));
    SyncPageSizer sizer(time);
    qint64 elapsed = 0;
    for (const Step& step : steps) {
        // Rows give absolute seconds but the clock takes a step in milliseconds: going from 100 to
        // 609 advances it by 509000.
        time.advance((step.atSecond - elapsed) * 1000);
        elapsed = step.atSecond;
        sizer.reportFailure(QStringLiteral("s1"), sizerFault(step.fault));
        EXPECT_EQ(sizer.limitFor(QStringLiteral("s1")), step.limit) << step.atSecond;
        EXPECT_EQ(sizer.recordCount(), step.records) << step.atSecond;
        // Another conversation is never affected.
        EXPECT_EQ(sizer.limitFor(QStringLiteral("s2")), SyncPageSizer::defaultLimit);
    }
}

TEST(SyncPageSizer, ASyncPageThatTimesOutShrinksTheNextPageOfThatConversation) {
    MessageRemoteFixture f;
    SyncPageSizer sizer(f.h.time);
    // The handler sends no reply, which leaves the receive time-out as the way each attempt ends.
    f.h.backend.onDeferred("GET", QStringLiteral("/message/sync"),
                           [](const FakeHttpRequest&, FakeHttpResponder*) {});

    TaskResult<Result<MessageSyncResponseModel>> result(
        f.source.syncMessages(sizer.limitFor("s1"), std::nullopt, "s1", std::nullopt));
    // The client repeats a timed-out GET three times before giving up.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // The request must have arrived and its timer must be armed before the clock moves, or the
        // advance would miss the time-out.
        ASSERT_TRUE(spinUntil([&] { return f.h.backend.requests().size() == attempt + 1; }));
        ASSERT_TRUE(
            waitForOnlyTimerDueIn(f.h.time, MessageRemoteDataSourceImpl::pageReceiveTimeoutMs));
        f.h.time.advance(MessageRemoteDataSourceImpl::pageReceiveTimeoutMs);
        // The first three time-outs each draw a retry delay, and advancing by the newest draw
        // releases the next attempt. The fourth draws none and ends the call.
        if (attempt < 3) {
            ASSERT_TRUE(spinUntil([&] { return f.h.draws.size() == std::size_t(attempt) + 1; }));
            f.h.time.advance(f.h.draws.back());
        }
    }
    ASSERT_TRUE(spinUntil([&] { return result.isDone(); }));
    const Failure* failure = result.get().failure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, QString::fromLatin1(ExceptionHandler::checkInternet));
    ASSERT_TRUE(failure->exception);

    // The message only speaks of the internet connection, so the sizer needs the kept exception to
    // recognise a receive time-out.
    sizer.reportFailure(QStringLiteral("s1"), failure->exception);

    EXPECT_EQ(sizer.limitFor(QStringLiteral("s1")), 50);
    EXPECT_EQ(f.h.backend.requests().first().query.queryItemValue("limit"), QStringLiteral("100"));
}
