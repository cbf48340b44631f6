/*
 * Captures events through ErrorReportClientImpl and inspects what the recording transport
 * received. On its way there an event is filled from the scope and the options, checked against
 * the ignore rules and has its stack frames marked as in-app or not; the tests take these steps
 * one by one and then make the transport fail. The fixture pairs one client with one scope, both
 * built lazily from shared options, and capture() passes the two together.
 */
#include "api/scope.h"
#include "client/error_report_client_impl.h"
#include "fixture.h"
#include "framework/async/coro.h"
#include "log_capture.h"
#include "options/error_report_options.h"
#include "recording_transport.h"

#include <gtest/gtest.h>

namespace faultwick {
namespace {

using namespace std::chrono_literals;
using test::LogCapture;
using test::RecordingTransport;

// Common base time; the scope's breadcrumbs are placed one and two seconds before it, so their
// timestamps in the JSON fixture are fixed.
const QDateTime kTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);

// The value is set even for an empty string. A test that needs an exception without a value has to
// reset it afterwards.
ReportException thrown(const QString& value) {
    ReportException exception;
    exception.type = QStringLiteral("std::runtime_error");
    exception.value = value;
    exception.mechanism = ReportMechanism{QStringLiteral("manual"), true, false, {}, {}};
    return exception;
}

// Each event made here carries the same id, so log lines of different cases look alike unless the
// log is cleared between them.
ReportEvent eventWith(QList<ReportException> exceptions) {
    return ReportEvent(ReportId(QStringLiteral("5a0e2a53-33a4-4d8e-9a6c-0f3e1b2c4d5e")), kTime,
                       ReportLevel::Error, std::move(exceptions));
}

class ClientTest : public ::testing::Test {
protected:
    // Made on first use so a test can change the options first.
    ErrorReportClientImpl& client() {
        if (!client_) {
            // Made together with the client so that both start from the same options; the scope
            // fixes its breadcrumb capacity at this moment.
            scope_ = std::make_unique<Scope>(options_);
            client_ = std::make_unique<ErrorReportClientImpl>(options_, transport_);
        }
        return *client_;
    }
    // Goes through client() first, because scope_ is null until the client has been made.
    Scope& scope() {
        client();
        return *scope_;
    }
    // Calls the client without a hub, so it supplies the capturing marker that a hub would
    // otherwise pass. A task that has not finished fails the test and reads as no id.
    std::optional<ReportId> capture(ReportEvent event) {
        TaskResult<std::optional<ReportId>> result(
            client().captureEvent(std::move(event), scope(), CaptureMarker::capturing()));
        EXPECT_TRUE(result.isDone());
        return result.isDone() ? result.get() : std::nullopt;
    }

    std::shared_ptr<ErrorReportOptions> options_ = std::make_shared<ErrorReportOptions>();
    std::shared_ptr<RecordingTransport> transport_ = std::make_shared<RecordingTransport>();
    std::unique_ptr<Scope> scope_;
    std::unique_ptr<ErrorReportClientImpl> client_;
    LogCapture logs_;
};

TEST_F(ClientTest, ScopeMergesIntoTheEventAndTheEventWinsOnConflicts) {
    options_->release = QStringLiteral("velmora@1.4.0+88");
    options_->dist = QStringLiteral("88");
    Scope& s = scope();
    s.setTag(QStringLiteral("role"), QStringLiteral("member"));
    s.setTag(QStringLiteral("team"), QStringLiteral("ios"));
    s.setStructuredTag(QStringLiteral("user_info"),
                       QJsonObject{{"company_id", 3}, {"plan", "pro"}});
    // Fields the event leaves unset, such as user, transaction, release and dist, are to be taken
    // from the scope or the options.
    s.user = ReportUser{QStringLiteral("u-17"), QStringLiteral("aye"), {}, {}, {}};
    s.transaction = QStringLiteral("/chat/c-1");
    s.contexts.device = DeviceContext{QJsonObject{{"name", "ws-01"}, {"family", "Linux"}}};
    // Loses to the event's own os context below, while the device context has no rival and is
    // carried over.
    s.contexts.os = OsContext{QJsonObject{{"name", "from scope"}}};
    // Named contexts are merged key by key: the event's http entry replaces this one as a whole,
    // and screen is added beside it.
    s.contexts.contexts.insert(QStringLiteral("http"), QJsonObject{{"method", "GET"}});
    s.contexts.contexts.insert(QStringLiteral("screen"), QJsonObject{{"route", "/chat/c-1"}});
    s.addBreadcrumb(
        ReportBreadcrumb{QStringLiteral("navigation"),
                         ReportLevel::Info,
                         QStringLiteral("navigation"),
                         {},
                         QJsonObject{{"from", "/"}, {"to", "/chat/c-1"}, {"op", "push"}},
                         kTime.addSecs(-2)});
    s.addBreadcrumb(ReportBreadcrumb{QStringLiteral("http"),
                                     ReportLevel::Error,
                                     QStringLiteral("http"),
                                     QStringLiteral("POST https://api.example.com/message/send"),
                                     {},
                                     kTime.addSecs(-1)});

    ReportEvent event = eventWith({thrown(QStringLiteral("send failed"))});
    // Clashes with the scope's role tag, so admin must win over member; team exists just in the
    // scope and is added.
    event.tags.insert(QStringLiteral("role"), QStringLiteral("admin"));
    event.contexts.os = OsContext{QJsonObject{{"name", "Linux"}}};
    event.contexts.contexts.insert(QStringLiteral("http"),
                                   QJsonObject{{"method", "POST"}, {"status_code", 500}});

    // The event is copied into the call, so its id can still be compared afterwards.
    EXPECT_EQ(capture(event), event.eventId);
    ASSERT_EQ(transport_->sent().size(), 1);
    const QJsonObject actual = transport_->lastEvent().toJson();
    // Compares the whole JSON document, so a field that is missing, extra or changed by the merge
    // fails here; the actual text is printed to help find it.
    EXPECT_EQ(actual, test::loadJsonFixture(QStringLiteral("event_after_scope_merge.json")))
        << test::prettyJson(actual);
}

TEST_F(ClientTest, EventsOwnBreadcrumbsUserAndTransactionStay) {
    scope().addBreadcrumb(ReportBreadcrumb{QStringLiteral("scope")});
    scope().user = ReportUser{QStringLiteral("scope-user"), {}, {}, {}, {}};
    scope().transaction = QStringLiteral("/scope");
    ReportEvent event = eventWith({});
    event.breadcrumbs = {ReportBreadcrumb{QStringLiteral("own")}};
    event.user = ReportUser{QStringLiteral("event-user"), {}, {}, {}, {}};
    event.transaction = QStringLiteral("/event");
    capture(event);
    const ReportEvent& sent = transport_->lastEvent();
    // Breadcrumbs are not joined: an event that brings its own list keeps just that one, and the
    // scope's entry is left out.
    ASSERT_EQ(sent.breadcrumbs.size(), 1);
    EXPECT_EQ(sent.breadcrumbs.first().type, QStringLiteral("own"));
    EXPECT_EQ(sent.user->id, std::optional<QString>(QStringLiteral("event-user")));
    EXPECT_EQ(sent.transaction, std::optional<QString>(QStringLiteral("/event")));
}

TEST_F(ClientTest, ReleaseDistAndEnvironmentFallBackToTheOptions) {
    struct Case {
        const char* label;
        std::optional<QString> eventRelease;
        std::optional<QString> optionsRelease;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"event's own", QStringLiteral("e1"), QStringLiteral("o1"), QStringLiteral("e1")},
        {"options'", std::nullopt, QStringLiteral("o1"), QStringLiteral("o1")},
        {"neither", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Changed while the same client is reused across the cases, so the release has to be read
        // from the options at each capture.
        options_->release = c.optionsRelease;
        ReportEvent event = eventWith({});
        event.release = c.eventRelease;
        capture(event);
        const ReportEvent& sent = transport_->lastEvent();
        EXPECT_EQ(sent.release, c.expected);
        // Without a release from either source the key is absent from the JSON and not written as
        // null.
        EXPECT_EQ(sent.toJson().contains("release"), c.expected.has_value());
        // No test code sets the environment, so this is the default of the options. dist has no
        // such default and stays empty.
        EXPECT_EQ(sent.environment, std::optional<QString>(QStringLiteral("production")));
        EXPECT_FALSE(sent.dist);
    }
}

TEST_F(ClientTest, IgnoreRulesLookOnlyAtExceptionValues) {
    // A plain text rule matches anywhere inside a value and is case-sensitive. The expression is
    // anchored at both ends, so "Socket 12 closed" matches and "Socket 12 closed early" does not.
    options_->ignoreErrors = {ReportPattern("Connection reset"),
                              ReportPattern(QRegularExpression("^Socket \\d+ closed$"))};
    struct Case {
        const char* label;
        ReportEvent event;
        bool ignored;
    };
    ReportException noValue = thrown({});
    // Without this the value would be an empty string and not missing. The rule's text goes into
    // the type instead, where it must not count.
    noValue.value.reset();
    noValue.type = QStringLiteral("Connection reset");
    ReportEvent withMessage = eventWith({});
    withMessage.message = ReportMessage{QStringLiteral("Connection reset"), {}, {}};
    const Case cases[] = {
        {"text inside a value",
         eventWith({thrown(QStringLiteral("read: Connection reset by peer"))}), true},
        {"second exception",
         eventWith({thrown(QStringLiteral("ok")), thrown(QStringLiteral("Socket 12 closed"))}),
         true},
        {"expression not matching", eventWith({thrown(QStringLiteral("Socket 12 closed early"))}),
         false},
        {"case differs", eventWith({thrown(QStringLiteral("connection reset"))}), false},
        {"type and no value", eventWith({noValue}), false},
        {"message only", withMessage, false},
    };
    // One matching exception is enough to drop an event, even when it is second in the list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The ids are equal across cases, so a drop logged by an earlier case would otherwise
        // satisfy the check below.
        logs_.clear();
        // The transport keeps its records from case to case, so the test looks at the growth: none
        // for an ignored event, one for the others.
        const qsizetype before = transport_->sent().size();
        const std::optional<ReportId> id = capture(c.event);
        EXPECT_EQ(!id.has_value(), c.ignored);
        EXPECT_EQ(transport_->sent().size(), before + (c.ignored ? 0 : 1));
        EXPECT_EQ(logs_.lines().contains(
                      QStringLiteral("faultwick.client FINE report.capture.dropped event_id=%1 "
                                     "reason=ignored")
                          .arg(c.event.eventId.value())),
                  c.ignored);
    }
}

ReportStackFrame frame(const QString& absPath, std::optional<QString> module, bool inApp) {
    ReportStackFrame f;
    f.absPath = absPath;
    f.module = std::move(module);
    f.inApp = inApp;
    return f;
}

// Reads the first exception's stack trace without a check, so that exception must have one.
QList<bool> inAppFlags(const ReportEvent& event) {
    QList<bool> flags;
    for (const ReportStackFrame& f : event.exceptions.first().stacktrace->frames) {
        flags << f.inApp;
    }
    return flags;
}

TEST_F(ClientTest, InAppMarkingFollowsIncludesAndExcludes) {
    ReportException exception = thrown(QStringLiteral("x"));
    // The four frames differ in what a rule can match: a library with a module, one already
    // flagged in-app, an executable known just by its path, and a frame with neither path nor
    // module.
    exception.stacktrace = ReportStackTrace{{
        frame(QStringLiteral("/opt/velmora/lib/libApp.so"), QStringLiteral("App"), false),
        frame(QStringLiteral("/usr/lib/libQt6Core.so.6"), QStringLiteral("Qt6Core"), true),
        frame(QStringLiteral("/opt/velmora/bin/my_Velmora_App"), std::nullopt, false),
        ReportStackFrame{},
    }};
    // Shares the event with the first exception but has no stack trace; it must pass through
    // unchanged.
    const ReportException plain = thrown(QStringLiteral("no trace"));
    struct Case {
        const char* label;
        QStringList includes;
        QStringList excludes;
        QList<bool> expected;
    };
    // With includes given, the flag is decided afresh: package:App sets the App frame and clears
    // Qt6Core, which no include names. With excludes alone a flag can be cleared but not set, so
    // excluding /usr/lib/ turns Qt6Core off and the rest stay as they were.
    const Case cases[] = {
        {"both empty: frames as made", {}, {}, {false, true, false, false}},
        {"package and path includes",
         {"package:App", "/opt/velmora/bin/"},
         {},
         {true, false, true, false}},
        {"exclude wins over include",
         {"package:App"},
         {"package:App"},
         {false, false, false, false}},
        {"excludes only: the rest keep their flag",
         {},
         {"package:App"},
         {false, true, false, false}},
        {"excludes only: excluded loses its flag", {}, {"/usr/lib/"}, {false, false, false, false}},
        {"empty include matches every frame", {""}, {}, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The rules are read from the options at each capture, so the one client serves all the
        // cases.
        options_->inAppIncludes = c.includes;
        options_->inAppExcludes = c.excludes;
        capture(eventWith({exception, plain}));
        EXPECT_EQ(inAppFlags(transport_->lastEvent()), c.expected);
        EXPECT_EQ(transport_->lastEvent().exceptions.at(1), plain);
    }
}

TEST_F(ClientTest, UploadWindowGoesToTheTransportOnlyWhenDeduplicating) {
    capture(eventWith({}));
    // The default window of 3600 seconds is compared as milliseconds, that is 3,600,000.
    EXPECT_EQ(transport_->sent().last().window, std::optional<std::chrono::milliseconds>(3600s));
    options_->uploadDedup = false;
    capture(eventWith({}));
    EXPECT_FALSE(transport_->sent().last().window);
}

TEST_F(ClientTest, TransportFailuresGiveNoIdAndNeverEscape) {
    // A store that reports failure yields no id and the client logs nothing about it, in contrast
    // to the throwing transport below.
    transport_->failToStore = true;
    EXPECT_FALSE(capture(eventWith({})));
    EXPECT_TRUE(logs_.records().isEmpty());

    // Cleared so that the exception is the single cause of the second failure.
    transport_->failToStore = false;
    transport_->throwText = QStringLiteral("disk full");
    EXPECT_FALSE(capture(eventWith({})));
    const auto lines = logs_.startingWith(QStringLiteral("report.client.fail"));
    // One severe record is expected, naming the event and the reason, and the exception must not
    // leave the capture.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().level, LogLevel::Severe);
    EXPECT_EQ(lines.first().message,
              QStringLiteral("report.client.fail event_id=5a0e2a53-33a4-4d8e-9a6c-0f3e1b2c4d5e "
                             "reason=disk full"));
    EXPECT_EQ(lines.first().error, QStringLiteral("disk full"));
}

} // namespace
} // namespace faultwick
