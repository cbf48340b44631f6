/*
 * Checks the static ErrorReport facade through three states: before a hub is attached, while one
 * is attached, and after close. Calls go through ErrorReport, and their effects are read from the
 * fixture's own hub scope, recording transport and captured log lines. The attached hub is state
 * shared by the whole process, so a test has to call start() to leave the idle state, and the
 * fixture closes it again at teardown.
 */
#include "api/error_report.h"
#include "api/hub.h"
#include "client/error_report_client_impl.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "log_capture.h"
#include "options/error_report_options.h"
#include "recording_transport.h"
#include "scripted_client.h"

#include <gtest/gtest.h>

namespace faultwick {
namespace {

using test::LogCapture;
using test::RecordingTransport;

// Runs the capture task without an event loop, so it has to be complete as soon as TaskResult is
// built. EXPECT_TRUE doesn't stop the test, hence the second isDone() check: an unfinished task
// yields nullopt and get() is not called on it.
std::optional<ReportId> captureNow(const std::exception_ptr& error) {
    TaskResult<std::optional<ReportId>> result(ErrorReport::captureException(error));
    EXPECT_TRUE(result.isDone());
    return result.isDone() ? result.get() : std::nullopt;
}

class ErrorReportTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so close() still finds hub_, transport_ and time_
    // alive. It also runs when a test never started or has already closed, so close() must
    // tolerate both.
    ~ErrorReportTest() override { ErrorReport::close(); }

    // With no argument, events pass through the real client into transport_. A client passed in
    // replaces that path, and transport_ is then not wired to it.
    void start(std::shared_ptr<ErrorReportClient> client = nullptr) {
        if (!client) {
            client = std::make_shared<ErrorReportClientImpl>(options_, transport_);
        }
        hub_ = std::make_shared<Hub>(std::move(client), options_, time_);
        ErrorReport::attach(hub_, nullptr);
    }

    // Declared ahead of hub_, so it is destroyed after the fixture's reference to the hub is
    // released.
    VirtualTimeSource time_;
    std::shared_ptr<ErrorReportOptions> options_ = std::make_shared<ErrorReportOptions>();
    std::shared_ptr<RecordingTransport> transport_ = std::make_shared<RecordingTransport>();
    std::shared_ptr<Hub> hub_;
    LogCapture logs_;
};

TEST_F(ErrorReportTest, BeforeTheStartEveryCallDoesNothingSilently) {
    bool called = false;
    EXPECT_FALSE(ErrorReport::isStarted());
    EXPECT_FALSE(captureNow(std::make_exception_ptr(std::runtime_error("early"))));
    ErrorReport::setTag(QStringLiteral("role"), QStringLiteral("member"));
    ErrorReport::setStructuredTag(QStringLiteral("user_info"), QJsonObject{{"id", 1}});
    ErrorReport::setUser(ReportUser{QStringLiteral("u-1"), {}, {}, {}, {}});
    ErrorReport::addBreadcrumb(ReportBreadcrumb{QStringLiteral("navigation")});
    ErrorReport::configureScope([&](Scope&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_FALSE(ErrorReport::currentOptions());
    EXPECT_FALSE(ErrorReport::currentHttpRecorder());
    EXPECT_FALSE(ErrorReport::hub());
    EXPECT_TRUE(logs_.records().isEmpty());

    // Nothing was queued for later.
    start();
    // An early call that had been buffered and replayed on attach would show up here.
    EXPECT_TRUE(hub_->scope().tags().isEmpty());
    EXPECT_TRUE(hub_->scope().structuredTags().isEmpty());
    EXPECT_FALSE(hub_->scope().user);
    EXPECT_TRUE(hub_->scope().breadcrumbs().isEmpty());
    EXPECT_TRUE(transport_->sent().isEmpty());
}

TEST_F(ErrorReportTest, ScopeSettersReachLaterEvents) {
    start();
    EXPECT_TRUE(ErrorReport::isStarted());
    EXPECT_EQ(ErrorReport::currentOptions(), options_);
    ErrorReport::setTag(QStringLiteral("role"), QStringLiteral("member"));
    ErrorReport::setTag(QStringLiteral("gone"), QStringLiteral("x"));
    ErrorReport::removeTag(QStringLiteral("gone"));
    ErrorReport::setStructuredTag(QStringLiteral("user_info"), QJsonObject{{"company_id", 3}});
    ErrorReport::setUser(ReportUser{QStringLiteral("u-17"), QStringLiteral("aye"), {}, {}, {}});
    ErrorReport::addBreadcrumb(ReportBreadcrumb{QStringLiteral("navigation")});

    ASSERT_TRUE(captureNow(std::make_exception_ptr(std::runtime_error("first"))));
    const ReportEvent first = transport_->lastEvent();
    // Comparing the whole map also proves that the removed "gone" tag was not sent.
    EXPECT_EQ(first.tags, (QMap<QString, QString>{{"role", "member"}}));
    EXPECT_EQ(first.structuredTags.value("user_info"), (QJsonObject{{"company_id", 3}}));
    EXPECT_EQ(first.user->id, std::optional<QString>(QStringLiteral("u-17")));
    EXPECT_EQ(first.breadcrumbs.size(), 1);

    ErrorReport::clearUser();
    ErrorReport::removeStructuredTag(QStringLiteral("user_info"));
    ASSERT_TRUE(captureNow(std::make_exception_ptr(std::runtime_error("second"))));
    const ReportEvent second = transport_->lastEvent();
    EXPECT_FALSE(second.user);
    EXPECT_FALSE(second.toJson().contains("user"));
    EXPECT_TRUE(second.structuredTags.isEmpty());
}

TEST_F(ErrorReportTest, FailuresAfterTheStartStayInsideTheLibrary) {
    auto broken = std::make_shared<test::ScriptedClient>();
    broken->throwText = QStringLiteral("store gone");
    start(broken);

    EXPECT_FALSE(captureNow(std::make_exception_ptr(std::runtime_error("x"))));
    EXPECT_NO_THROW(ErrorReport::configureScope([](Scope&) { throw std::logic_error("bad"); }));
    // Exact list equality fixes the order, the levels and the absence of extra lines: the failed
    // capture logs SEVERE, the throwing scope callback only WARNING.
    EXPECT_EQ(logs_.lines(),
              (QStringList{
                  QStringLiteral("faultwick.hub SEVERE report.capture.fail reason=store gone"),
                  QStringLiteral("faultwick.hub WARNING report.configureScope.fail reason=bad")}));
}

TEST_F(ErrorReportTest, CloseReturnsToTheNotStartedState) {
    start();
    ErrorReport::close();
    EXPECT_FALSE(ErrorReport::isStarted());
    EXPECT_FALSE(captureNow(std::make_exception_ptr(std::runtime_error("late"))));
    ErrorReport::setTag(QStringLiteral("role"), QStringLiteral("member"));
    // The fixture still holds the hub after close, so its scope can show that the late tag never
    // arrived.
    EXPECT_TRUE(hub_->scope().tags().isEmpty());
    EXPECT_TRUE(transport_->sent().isEmpty());
}

} // namespace
} // namespace faultwick
