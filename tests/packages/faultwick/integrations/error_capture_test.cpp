/*
 * Throws errors at the library's capture paths and checks what comes out at the recording
 * transport. One group of tests calls the capture function directly and finds its task finished at
 * once. The others go through a registered integration, fed by the framework error hook, by Qt
 * event dispatch or by the Qt message handler, and these run the event loop before counting
 * events. Time is virtual, so the duplicate window ends only when a test advances the clock. The
 * hook and the message handler are process-wide, so each test that sets one also puts it back.
 */
#include "integration_fixture.h"
#include "integrations/framework_error_integration.h"
#include "integrations/integration_capture.h"
#include "integrations/platform_dispatcher_error_integration.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLoggingCategory>

#include <stdexcept>
#include <thread>

namespace faultwick {
namespace {

using test::IntegrationFixture;

// One category outside the library's own prefix and one inside it: critical lines of the first
// become events, those of the second do not.
Q_LOGGING_CATEGORY(appNetwork, "app.network")
Q_LOGGING_CATEGORY(libraryOwn, "faultwick.transport")

const StackTrace kStack = StackTrace::fromText("/usr/lib/libApp.so(_ZN4Chat4sendEv+0x1c) [0x10]\n"
                                               "/usr/bin/app(main+0x2) [0x20]");

// Takes the result without running the event loop, so a capture that had to wait fails the
// expectation. The second isDone() check then yields nullopt instead of calling get() on an
// unfinished task.
std::optional<ReportId> runNow(TaskResult<std::optional<ReportId>>& result) {
    EXPECT_TRUE(result.isDone());
    return result.isDone() ? result.get() : std::nullopt;
}

class IntegrationCaptureTest : public IntegrationFixture {};

TEST_F(IntegrationCaptureTest, BuildsAnUnhandledErrorEventWithTheGivenContexts) {
    const QJsonObject extra{{"library", "tests"}};
    TaskResult<std::optional<ReportId>> result(IntegrationCapture::run(
        hub_, time_, "isolate", kStack, std::make_exception_ptr(std::runtime_error("boom")),
        {{"extra", extra}}));
    ASSERT_TRUE(runNow(result));

    const ReportEvent& event = transport_->lastEvent();
    EXPECT_EQ(event.level, ReportLevel::Error);
    EXPECT_EQ(event.timestamp, time_.now());
    ASSERT_EQ(event.exceptions.size(), 1);
    const ReportException& exception = event.exceptions.first();
    EXPECT_EQ(exception.type, "std::runtime_error");
    EXPECT_EQ(exception.value, "boom");
    // The two booleans are handled and synthetic, in that order: an error caught by this path
    // counts as unhandled, yet it is a real one.
    EXPECT_EQ(exception.mechanism, (ReportMechanism{"isolate", false, false, {}, {}}));
    ASSERT_TRUE(exception.stacktrace);
    // The stack text lists Chat::send() first and main second; the event holds them reversed and
    // with the name demangled, so send() is at last().
    ASSERT_EQ(exception.stacktrace->frames.size(), 2);
    // Outermost first.
    EXPECT_EQ(exception.stacktrace->frames.last().function, "Chat::send()");
    EXPECT_EQ(event.contexts.contexts, (QMap<QString, QJsonObject>{{"extra", extra}}));
}

TEST_F(IntegrationCaptureTest, TheSameErrorWithTheSameTopLineIsCapturedOnceWithinTheWindow) {
    // One exception_ptr is kept for the repeats because the duplicate check goes by the exception
    // object, not by its text.
    const std::exception_ptr error = std::make_exception_ptr(std::runtime_error("again"));
    const auto capture = [&](const std::exception_ptr& thrown, const StackTrace& stack) {
        TaskResult<std::optional<ReportId>> result(
            IntegrationCapture::run(hub_, time_, "plimsen_error", stack, thrown));
        return runNow(result).has_value();
    };
    EXPECT_TRUE(capture(error, kStack));
    // A skipped capture still finishes its task, but with no report id, which is how the lambda
    // tells it from a sent one.
    EXPECT_FALSE(capture(error, kStack));
    const QList<LogRecord> skipped = logs_.startingWith("report.capture.skipped");
    ASSERT_EQ(skipped.size(), 1);
    EXPECT_EQ(skipped.first().level, LogLevel::Fine);
    EXPECT_EQ(skipped.first().message,
              "report.capture.skipped mechanism=plimsen_error reason=duplicate");

    // Another object with an equal value, or another top line, is another capture.
    EXPECT_TRUE(capture(std::make_exception_ptr(std::runtime_error("again")), kStack));
    EXPECT_TRUE(capture(error, StackTrace::fromText("/usr/bin/app(other+0x1) [0x30]")));
    // The clock has stood still since the first capture, so that entry is now exactly 2000 old and
    // no longer blocks a repeat. Of the five calls only the second was skipped, which leaves four
    // events.
    time_.advance(2000);
    EXPECT_TRUE(capture(error, kStack));
    EXPECT_EQ(transport_->sent().size(), 4);
}

// Throws from inside Qt's event delivery, but only for QEvent::User; other events keep their
// normal handling.
class Thrower : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            throw std::runtime_error("handler failed");
        }
        return QObject::event(event);
    }
};

class FrameworkErrorTest : public IntegrationFixture {
protected:
    FrameworkErrorTest() {
        // The constructor runs before the test body registers the integration, so this is the
        // earlier handler that the integration has to keep calling.
        FrameworkErrorHook::setHandler(
            [this](const FrameworkErrorDetails& details) { before_.append(details); });
    }
    // The handler captures this and the hook outlives the test, so it must be cleared before
    // before_ is destroyed.
    ~FrameworkErrorTest() override { FrameworkErrorHook::setHandler({}); }

    QList<FrameworkErrorDetails> before_;
};

TEST_F(FrameworkErrorTest, AnExceptionEscapingAnEventHandlerBecomesAnEventAndTheAppGoesOn) {
    auto integration = std::make_shared<FrameworkErrorIntegration>(time_);
    registerIntegration(*integration);
    Thrower thrower;
    thrower.setObjectName("composer");

    QEvent direct(QEvent::User);
    // The exception stops in the application's notify(), and the sender just sees an undelivered
    // event. sendEvent() does not take ownership, hence the event on the stack; postEvent() does,
    // hence the new below.
    EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &direct));
    // Through the event loop as well.
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    // Both errors have equal text and occur at the same virtual instant, yet two events are due:
    // each throw creates its own exception object, so neither is a duplicate of the other.
    ASSERT_TRUE(waitForEvents(2));

    for (const test::RecordingTransport::Sent& sent : transport_->sent()) {
        const ReportException& exception = sent.event.exceptions.first();
        EXPECT_EQ(exception.type, "std::runtime_error");
        EXPECT_EQ(exception.value, "handler failed");
        EXPECT_EQ(exception.mechanism.type, "plimsen_error");
        EXPECT_FALSE(exception.mechanism.handled);
        // No stack came with the error: the one at the handler stands in.
        ASSERT_TRUE(exception.stacktrace);
        EXPECT_FALSE(exception.stacktrace->frames.isEmpty());
        EXPECT_EQ(
            sent.event.contexts.contexts.value("plimsen"),
            (QJsonObject{{"library", "Qt event dispatch"},
                         {"context", "while delivering QEvent::User to QObject \"composer\""}}));
    }
    // The handler installed before still saw both.
    ASSERT_EQ(before_.size(), 2);
    EXPECT_EQ(before_.first().library, "Qt event dispatch");
}

TEST_F(FrameworkErrorTest, ARepeatWithinTwoSecondsIsOneEvent) {
    auto integration = std::make_shared<FrameworkErrorIntegration>(time_);
    registerIntegration(*integration);
    // The same details, and with them the same exception object and stack, are reported twice,
    // which makes the second report a duplicate. The missing context must leave its key out of the
    // event's "plimsen" object.
    const FrameworkErrorDetails details{std::make_exception_ptr(std::logic_error("layout")),
                                        "widgets", std::nullopt, kStack};
    FrameworkErrorHook::report(details);
    FrameworkErrorHook::report(details);
    ASSERT_TRUE(waitForEvents(1));
    // One event has already arrived; another pass of the loop gives a wrongly queued second one
    // the chance to show up before the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(transport_->sent().size(), 1);
    EXPECT_EQ(transport_->lastEvent().contexts.contexts.value("plimsen"),
              (QJsonObject{{"library", "widgets"}}));
    EXPECT_EQ(logs_.startingWith("report.capture.skipped mechanism=plimsen_error reason=duplicate")
                  .size(),
              1);
    // Duplicates are dropped only on the way to the transport; the earlier handler gets every
    // report.
    EXPECT_EQ(before_.size(), 2);
}

TEST_F(FrameworkErrorTest, ErrorsOfOtherThreadsAreCapturedOnTheUiThread) {
    auto integration = std::make_shared<FrameworkErrorIntegration>(time_);
    registerIntegration(*integration);
    std::thread worker([] {
        FrameworkErrorHook::report(
            {std::make_exception_ptr(std::runtime_error("worker")), "Qt event dispatch", {}, {}});
    });
    // The worker has ended before this thread runs its loop, so the capture cannot rely on the
    // reporting thread still being there.
    worker.join();
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(transport_->lastEvent().exceptions.first().value, "worker");
}

TEST_F(FrameworkErrorTest, SwitchedOffTheToolkitReportsAsBefore) {
    for (const auto& configure : std::vector<std::function<void(ErrorReportOptions&)>>{
             [](ErrorReportOptions& o) { o.frameworkErrorCapture = false; },
             [](ErrorReportOptions& o) { o.enabled = false; }}) {
        // Changes the shared options object in place, since the hub and client hold the same
        // pointer. The reset at the end of each round makes the second round test enabled alone.
        configure(*options_);
        auto integration = std::make_shared<FrameworkErrorIntegration>(time_);
        registerIntegration(*integration);
        FrameworkErrorHook::report({std::make_exception_ptr(std::runtime_error("x")), "w", {}, {}});
        QCoreApplication::processEvents();
        *options_ = ErrorReportOptions();
    }
    EXPECT_TRUE(transport_->sent().isEmpty());
    // One report per round: capture is off, but forwarding to the earlier handler is not.
    EXPECT_EQ(before_.size(), 2);
}

// The message handler goes in once per process; this is the only test of this program that
// registers it, after a recording handler of its own.
class PlatformDispatcherTest : public IntegrationFixture {
protected:
    // Static because a Qt message handler is a plain function pointer and cannot carry a fixture
    // instance.
    static QStringList& seen() {
        static QStringList messages;
        return messages;
    }
    static void record(QtMsgType, const QMessageLogContext&, const QString& message) {
        seen().append(message);
    }
};

TEST_F(PlatformDispatcherTest, CriticalMessagesBecomeEventsAndStillReachTheHandlerBefore) {
    // Must come before the registration: the integration passes lines on to whichever handler it
    // finds installed. The previous one is kept for the end of the test.
    const QtMessageHandler original = qInstallMessageHandler(&PlatformDispatcherTest::record);
    auto integration = std::make_shared<PlatformDispatcherErrorIntegration>(time_);
    registerIntegration(*integration);

    qCritical("database file is locked");
    qCCritical(appNetwork) << "TLS handshake failed";
    qWarning("only a warning");
    qCCritical(libraryOwn) << "the library's own line";
    // Joining at once keeps the two threads from appending to seen() together and fixes this
    // message as the last of the three events.
    std::thread([] { qCritical("from a worker"); }).join();
    // Five lines were logged and three events are due: the warning is below critical, and the
    // "faultwick." category is the library's own. The extra pass of the loop lets a surplus event
    // show.
    ASSERT_TRUE(waitForEvents(3));
    QCoreApplication::processEvents();

    QStringList values;
    for (const test::RecordingTransport::Sent& sent : transport_->sent()) {
        const ReportException& exception = sent.event.exceptions.first();
        EXPECT_EQ(exception.type, "faultwick::QtMessageError");
        EXPECT_EQ(exception.mechanism.type, "platform_dispatcher");
        EXPECT_FALSE(exception.mechanism.handled);
        EXPECT_TRUE(sent.event.contexts.contexts.isEmpty());
        values << *exception.value;
    }
    // A line of a named category gets that name as a prefix; lines of the default category stay as
    // they are.
    EXPECT_EQ(values, (QStringList{"database file is locked", "app.network: TLS handshake failed",
                                   "from a worker"}));
    for (const char* message : {"database file is locked", "only a warning", "from a worker"}) {
        EXPECT_TRUE(seen().contains(message)) << message;
    }

    // Switched off after registration, so the option has to be looked at for each message and not
    // just once at the start.
    options_->platformDispatcherCapture = false;
    qCritical("not captured while switched off");
    QCoreApplication::processEvents();
    EXPECT_EQ(transport_->sent().size(), 3);

    // Once the integration is gone its hub is no longer served, and the earlier handler still
    // gets every line.
    integration.reset();
    qCritical("after the integration went");
    QCoreApplication::processEvents();
    EXPECT_EQ(transport_->sent().size(), 3);
    EXPECT_TRUE(seen().contains("after the integration went"));
    // Takes the recorder and the integration's handler out of the process again.
    qInstallMessageHandler(original);
}

} // namespace
} // namespace faultwick
