/*
 * Drives a Hub through captures, breadcrumbs and scope changes, then checks three outcomes: what
 * reached the client or transport, what the scope holds and what was logged. Tests that go through
 * hub() run the full client into a recording transport, while scriptedHub() puts a client in its
 * place that can throw or start a capture of its own. The options, virtual clock and transport
 * belong to the fixture and outlive any one hub, so a test can change them between captures.
 * Captures expected to complete without waiting are unwrapped by finished(); the interleaving test
 * holds its tasks itself and moves the clock.
 */
#include "api/hub.h"
#include "client/error_report_client_impl.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "log_capture.h"
#include "options/error_report_options.h"
#include "recording_transport.h"
#include "scripted_client.h"
#include "test_env_path.h"

#include <QFile>

#include <gtest/gtest.h>

#include <deque>

namespace faultwick {
namespace {

using test::LogCapture;
using test::RecordingTransport;
using test::ScriptedClient;

// The given id is used as it stands, so a test can recognise its event by a short name. There are
// no exceptions and the time is fixed, which leaves the outcome to the hub and client alone.
ReportEvent someEvent(const char* id) {
    return ReportEvent(ReportId(QString::fromLatin1(id)),
                       QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC), ReportLevel::Error, {});
}

// For tasks that must complete without suspending. An unfinished task fails the test and yields
// T{}, because get() is called just on a finished result. For an optional id T{} is empty, so an
// EXPECT_FALSE on it still passes and the failure shows up through isDone().
template <class T> T finished(QCoro::Task<T> task) {
    TaskResult<T> result(std::move(task));
    EXPECT_TRUE(result.isDone());
    return result.isDone() ? result.get() : T{};
}

class HubTest : public ::testing::Test {
protected:
    // A hub over the real client and a recording transport.
    Hub& hub() {
        // Built on first use, so maxBreadcrumbs and random_ must be set before the first call to
        // take effect. Later calls return the same hub, and with it the same scope. After
        // hub_.reset() the next call makes a new client and hub over the same transport, whose
        // records remain.
        if (!hub_) {
            client_ = std::make_shared<ErrorReportClientImpl>(options_, transport_);
            hub_ = std::make_unique<Hub>(client_, options_, time_, random_);
        }
        return *hub_;
    }
    // Makes a new hub on each call, which discards the scope of the previous one. A test that
    // needs the hub more than once keeps the returned reference.
    Hub& scriptedHub() {
        hub_ = std::make_unique<Hub>(scripted_, options_, time_, random_);
        return *hub_;
    }

    VirtualTimeSource time_;
    std::shared_ptr<ErrorReportOptions> options_ = std::make_shared<ErrorReportOptions>();
    std::shared_ptr<RecordingTransport> transport_ = std::make_shared<RecordingTransport>();
    std::shared_ptr<ErrorReportClient> client_;
    std::shared_ptr<ScriptedClient> scripted_ = std::make_shared<ScriptedClient>();
    Hub::RandomSource random_;
    std::unique_ptr<Hub> hub_;
    LogCapture logs_;
};

TEST_F(HubTest, SwitchedOffCapturesAndBreadcrumbsDoNothingButTheScopeStillChanges) {
    options_->enabled = false;
    EXPECT_FALSE(finished(hub().captureEvent(someEvent("e1"))));
    EXPECT_FALSE(finished(hub().captureException(std::make_exception_ptr(std::runtime_error("x")),
                                                 StackTrace::current())));
    hub().addBreadcrumb(ReportBreadcrumb{QStringLiteral("navigation")});
    // The enabled switch covers captures and breadcrumbs but not the scope: the tag set here must
    // be readable afterwards, while the breadcrumb above must not.
    hub().configureScope([](Scope& scope) { scope.setTag("role", "member"); });
    EXPECT_TRUE(transport_->sent().isEmpty());
    EXPECT_TRUE(hub().scope().breadcrumbs().isEmpty());
    EXPECT_EQ(hub().scope().tags().value("role"), QStringLiteral("member"));
    EXPECT_TRUE(logs_.records().isEmpty());
}

TEST_F(HubTest, CaptureStartedFromInsideACaptureIsRefusedOnce) {
    Hub& hub = scriptedHub();
    // While it handles "outer", the scripted client captures "inner" through the same hub, passing
    // on the marker it was handed.
    scripted_->nestedHub = &hub;
    scripted_->nestedEvent = someEvent("inner");
    EXPECT_EQ(finished(hub.captureEvent(someEvent("outer"))), ReportId(QStringLiteral("outer")));
    // The refused inner capture still completes, with an empty id. If it waited for the outer one
    // instead, neither could finish.
    EXPECT_TRUE(scripted_->nestedDone);
    EXPECT_FALSE(scripted_->nestedResult);
    ASSERT_EQ(scripted_->events.size(), 1);
    // The hub hands its client a marker that already says a capture is running. Passing that
    // marker back is what tells re-entry apart from an unrelated capture.
    EXPECT_TRUE(scripted_->markers.first().isCapturing());
    EXPECT_EQ(logs_.lines(), QStringList{QStringLiteral(
                                 "faultwick.hub FINE report.capture.skipped reason=reentry")});
}

TEST_F(HubTest, CapturesElsewhereInterleaveAndSeeTheScopeOfTheirOwnStart) {
    // With a delay of 100 virtual milliseconds, a capture stays suspended in the transport until
    // the clock is moved, so two can be in flight at once.
    transport_->timeSource = &time_;
    transport_->delayMs = 100;
    TaskResult<std::optional<ReportId>> first(hub().captureEvent(someEvent("first")));
    hub().configureScope([](Scope& scope) { scope.setTag("screen", "chat"); });
    TaskResult<std::optional<ReportId>> second(hub().captureEvent(someEvent("second")));

    // Both reached the transport: a capture waiting elsewhere is not re-entry.
    ASSERT_EQ(transport_->sent().size(), 2);
    EXPECT_FALSE(first.isDone());
    // The tag was set after the first capture began, so the first event must lack it even though
    // that capture is still unfinished.
    EXPECT_FALSE(transport_->sent().at(0).event.tags.contains("screen"));
    EXPECT_EQ(transport_->sent().at(1).event.tags.value("screen"), QStringLiteral("chat"));

    time_.advance(100);
    ASSERT_TRUE(first.isDone() && second.isDone());
    EXPECT_EQ(first.get(), ReportId(QStringLiteral("first")));
    EXPECT_EQ(second.get(), ReportId(QStringLiteral("second")));
    EXPECT_TRUE(logs_.records().isEmpty());
}

TEST_F(HubTest, SamplingDropsDrawsAboveTheRate) {
    // At a rate of 0.25 a draw is kept when it is not above the rate: 0.1 is kept, 0.3 dropped,
    // 0.25 kept because equality counts as inside, and 0.9 dropped. The four draws serve the four
    // captures below in order.
    std::deque<double> draws{0.1, 0.3, 0.25, 0.9};
    int drawn = 0;
    // Assigned before the first hub() call, since the hub receives its random source when it is
    // constructed.
    random_ = [&] {
        ++drawn;
        const double next = draws.front();
        draws.pop_front();
        return next;
    };
    options_->sampleRate = 0.25;
    QList<bool> kept;
    for (const char* id : {"a", "b", "c", "d"}) {
        kept << finished(hub().captureEvent(someEvent(id))).has_value();
    }
    EXPECT_EQ(kept, (QList<bool>{true, false, true, false}));
    EXPECT_EQ(logs_.startingWith(QStringLiteral("report.capture.dropped reason=sampled")).size(),
              2);

    // With sampling off, or at the full rate, nothing is drawn.
    drawn = 0;
    // The hub is already built here, so this also shows that the sampling options are read at
    // capture time and not once at construction.
    options_->sampling = false;
    EXPECT_TRUE(finished(hub().captureEvent(someEvent("e"))));
    options_->sampling = true;
    options_->sampleRate = 1.0;
    EXPECT_TRUE(finished(hub().captureEvent(someEvent("f"))));
    EXPECT_EQ(drawn, 0);
}

TEST_F(HubTest, ClientFailureIsContainedAndLogged) {
    scripted_->throwText = QStringLiteral("client broke");
    EXPECT_FALSE(finished(scriptedHub().captureEvent(someEvent("e1"))));
    const auto lines = logs_.startingWith(QStringLiteral("report.capture.fail"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().level, LogLevel::Severe);
    EXPECT_EQ(lines.first().message, QStringLiteral("report.capture.fail reason=client broke"));
    EXPECT_EQ(lines.first().error, QStringLiteral("client broke"));
    // The stack trace travels in its own record field, as does the error text; neither is folded
    // into the level or the message.
    EXPECT_FALSE(lines.first().stackTrace.isEmpty());
}

TEST_F(HubTest, HandCapturedExceptionBecomesAnErrorEventWithParsedFrames) {
    QFile file(testEnvPath("FAULTWICK_FIXTURES_DIR") + QStringLiteral("/backtrace_linux.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    options_->inAppIncludes = {QStringLiteral("package:App")};
    // The 7 milliseconds make the timestamp check below strict: a time cut to whole seconds would
    // not equal now().
    time_.setNow(QDateTime(QDate(2024, 6, 1), QTime(12, 0, 0, 7), Qt::UTC));

    const std::optional<ReportId> id =
        finished(hub().captureException(std::make_exception_ptr(std::out_of_range("index 7")),
                                        StackTrace::fromText(QString::fromUtf8(file.readAll()))));
    ASSERT_TRUE(id);
    const ReportEvent& event = transport_->lastEvent();
    EXPECT_EQ(event.eventId, *id);
    EXPECT_EQ(event.level, ReportLevel::Error);
    EXPECT_EQ(event.timestamp, time_.now());
    ASSERT_EQ(event.exceptions.size(), 1);
    const ReportException& exception = event.exceptions.first();
    EXPECT_EQ(exception.type, QStringLiteral("std::out_of_range"));
    EXPECT_EQ(exception.value, std::optional<QString>(QStringLiteral("index 7")));
    EXPECT_FALSE(exception.module);
    EXPECT_EQ(exception.mechanism.toJson(),
              (QJsonObject{{"type", "manual"}, {"handled", true}, {"synthetic", false}}));
    ASSERT_TRUE(exception.stacktrace);
    ASSERT_EQ(exception.stacktrace->frames.size(), 6);
    // Frames run from the outermost to the innermost, so the last one is where the trace was
    // taken. It lies in libApp.so and matches the package:App include, while the first is the
    // process start and does not.
    EXPECT_EQ(exception.stacktrace->frames.last().function,
              std::optional<QString>(QStringLiteral("ChatPage::sendMessage(QString const&)")));
    EXPECT_TRUE(exception.stacktrace->frames.last().inApp);
    EXPECT_FALSE(exception.stacktrace->frames.first().inApp);
}

TEST_F(HubTest, BreadcrumbRingFeedsEventsUpToItsCapacity) {
    options_->maxBreadcrumbs = 10;
    // Eleven breadcrumbs go into a ring of ten, so b1 is pushed out and b2 to b11 remain, oldest
    // first.
    for (int i = 1; i <= 11; ++i) {
        hub().addBreadcrumb(ReportBreadcrumb{QStringLiteral("b%1").arg(i)});
    }
    finished(hub().captureEvent(someEvent("e1")));
    const QList<ReportBreadcrumb> carried = transport_->lastEvent().breadcrumbs;
    ASSERT_EQ(carried.size(), 10);
    EXPECT_EQ(carried.first().type, QStringLiteral("b2"));
    EXPECT_EQ(carried.last().type, QStringLiteral("b11"));

    options_->maxBreadcrumbs = 0;
    // The ring's capacity is fixed when the scope is made, so the new limit of 0 needs a new hub.
    hub_.reset();
    hub().addBreadcrumb(ReportBreadcrumb{QStringLiteral("dropped")});
    finished(hub().captureEvent(someEvent("e2")));
    EXPECT_TRUE(transport_->lastEvent().breadcrumbs.isEmpty());
    // An empty list is left out of the JSON altogether and not written as an empty array.
    EXPECT_FALSE(transport_->lastEvent().toJson().contains("breadcrumbs"));
}

TEST_F(HubTest, ThrowingScopeCallbackKeepsWhatItDidAndLogsOneWarning) {
    hub().configureScope([](Scope& scope) {
        // Set before the throw and not rolled back: a failing callback keeps its earlier changes,
        // and its exception must not reach the caller of configureScope().
        scope.setTag("role", "member");
        throw std::runtime_error("callback broke");
    });
    EXPECT_EQ(hub().scope().tags().value("role"), QStringLiteral("member"));
    EXPECT_EQ(logs_.lines(),
              QStringList{QStringLiteral(
                  "faultwick.hub WARNING report.configureScope.fail reason=callback broke")});
}

} // namespace
} // namespace faultwick
