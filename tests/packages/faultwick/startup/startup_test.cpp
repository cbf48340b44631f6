#include "api/hub.h"
#include "api/scope.h"
#include "crash_child_run.h"
#include "fake_backend.h"
#include "http/drift_http_recorder.h"
#include "http/event_capturing_http_recorder.h"
#include "options/invalid_option_error.h"
#include "startup_fixture.h"

#include <QFileInfo>
#include <QJsonArray>

#include <csignal>

namespace faultwick {
namespace {

using test::ScriptedPlugin;
using test::StartupFixture;

class StartupTest : public StartupFixture {};

TEST_F(StartupTest, BuildsTheLibraryInItsFixedOrder) {
    start([](ErrorReportOptions& options) { options.maxBreadcrumbs = 10; });
    ASSERT_TRUE(settle());

    EXPECT_TRUE(ErrorReport::isStarted());
    EXPECT_EQ(
        ErrorReportStartup::registeredIntegrationNames(),
        (QStringList{"widgets_plimsen_binding", "load_release", "load_contexts", "plimsen_error",
                     "platform_dispatcher", "isolate", "widgets_lifecycle", "native_crash"}));
    // The application version first (for the database), then the contexts, the crash recorder
    // last; the application information is asked once and cached.
    QStringList methods;
    for (const MethodCall& call : plugin_.log) {
        methods << call.method;
    }
    EXPECT_EQ(methods, (QStringList{"getAppInfo", "getDeviceInfo", "installCrashHandler"}));
    EXPECT_EQ(recordedAppVersion(), "2.0.1+33");

    const std::shared_ptr<ErrorReportOptions> options = ErrorReport::currentOptions();
    ASSERT_TRUE(options);
    EXPECT_EQ(options->release, "com.velmora.desktop@2.0.1+33");
    EXPECT_EQ(options->dist, "33");
    EXPECT_EQ(ErrorReport::hub()->scope().breadcrumbCapacity(), 10);
    EXPECT_TRUE(
        std::dynamic_pointer_cast<EventCapturingHttpRecorder>(ErrorReport::currentHttpRecorder()));
    EXPECT_TRUE(ErrorReportStartup::hasPruneObserver());
    EXPECT_FALSE(ErrorReportStartup::hasRemoteSender());
    EXPECT_FALSE(ErrorReportStartup::hasDrainScheduler());

    // A capture goes all the way into the library's own database, scope and options merged.
    lifecycle_->move(AppLifecycleState::Inactive);
    const std::optional<ReportId> id = capture("checkout failed");
    ASSERT_TRUE(id);
    const QList<ReportEvent> stored = storedEvents();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().eventId, *id);
    EXPECT_EQ(stored.first().release, "com.velmora.desktop@2.0.1+33");
    EXPECT_EQ(stored.first().environment, "production");
    ASSERT_TRUE(stored.first().contexts.device);
    EXPECT_EQ(stored.first().contexts.device->values.value("name"), "bench-host");
    ASSERT_EQ(stored.first().breadcrumbs.size(), 1);
    EXPECT_EQ(stored.first().breadcrumbs.first().category, "app.lifecycle");
}

TEST_F(StartupTest, ACrashOfThePreviousRunIsReportedAtTheNextStart) {
    const CrashChildRun run = CrashChildRun::start({"signal", crashDir(), "null-write"});
    ASSERT_EQ(run.signal(), SIGSEGV);
    ASSERT_EQ(QDir(crashDir()).entryList({"*.fwqcrash"}, QDir::Files).size(), 1);

    start();
    ASSERT_TRUE(settle());

    const QList<ReportEvent> stored = storedEvents();
    ASSERT_EQ(stored.size(), 1);
    const ReportEvent& event = stored.first();
    EXPECT_EQ(event.level, ReportLevel::Fatal);
    EXPECT_EQ(event.platform, "linux");
    EXPECT_EQ(event.exceptions.first().type, "SIGSEGV");
    EXPECT_EQ(event.exceptions.first().value, "Native crash: SIGSEGV (11) at 0x0");
    EXPECT_EQ(event.exceptions.first().mechanism.type, "native_crash");
    EXPECT_FALSE(
        event.contexts.contexts.value("native_crash").value("backtrace").toString().isEmpty());
    // Merged with the scope of the new run.
    EXPECT_TRUE(event.contexts.os);
    EXPECT_TRUE(QDir(crashDir()).entryList({"*.fwqcrash"}, QDir::Files).isEmpty());
}

TEST_F(StartupTest, AFailedStartLeavesTheLibraryOffAndALaterOneMayStart) {
    const struct {
        const char* title;
        ErrorReportStartup::Configure configure;
        const char* refusedOption; // empty: the configure function's own error
    } cases[] = {
        {"a configure function that throws",
         [](ErrorReportOptions&) { throw std::runtime_error("bad settings"); }, ""},
        {"a negative breadcrumb count", [](ErrorReportOptions& o) { o.maxBreadcrumbs = -1; },
         "maxBreadcrumbs"},
        {"a relative collector address",
         [](ErrorReportOptions& o) {
             o.remoteServerUrl = "/collect";
             o.remoteProjectKey = "pk_x";
         },
         "remoteServerUrl"},
        {"a collector address with a fragment",
         [](ErrorReportOptions& o) {
             o.remoteServerUrl = "https://collector.example/api#x";
             o.remoteProjectKey = "pk_x";
         },
         "remoteServerUrl"},
        {"a collector without a key",
         [](ErrorReportOptions& o) {
             o.remoteServerUrl = "https://collector.example/api";
             o.remoteProjectKey = "";
         },
         "remoteProjectKey"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        try {
            start(c.configure);
            ADD_FAILURE() << "the start succeeded";
        } catch (const InvalidOptionError& error) {
            EXPECT_EQ(error.name(), c.refusedOption);
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(c.refusedOption, "");
            EXPECT_STREQ(error.what(), "bad settings");
        }
        EXPECT_FALSE(ErrorReport::isStarted());
        EXPECT_FALSE(ErrorReport::currentOptions());
        EXPECT_FALSE(ErrorReport::currentHttpRecorder());
        EXPECT_FALSE(capture("lost"));
        bool called = false;
        ErrorReport::configureScope([&](Scope&) { called = true; });
        EXPECT_FALSE(called);
    }
    EXPECT_TRUE(plugin_.log.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(databasePath()));

    start();
    EXPECT_TRUE(ErrorReport::isStarted());
    EXPECT_TRUE(capture("now it counts"));
}

TEST_F(StartupTest, ASecondInitIsRefusedAndTheFirstLibraryKeepsWorking) {
    start();
    const std::shared_ptr<Hub> hub = ErrorReport::hub();
    try {
        start([](ErrorReportOptions& o) { o.environment = "staging"; });
        ADD_FAILURE() << "the second start succeeded";
    } catch (const std::logic_error& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  "ErrorReport.init called twice without close() — call ErrorReport.close() "
                  "first.");
    }
    EXPECT_EQ(ErrorReport::hub(), hub);
    EXPECT_EQ(ErrorReport::currentOptions()->environment, "production");
    EXPECT_TRUE(capture("still reported"));
}

TEST_F(StartupTest, AnInitWhileTheFirstIsStillStartingIsRefused) {
    plugin_.answer("getAppInfo", ScriptedPlugin::Mode::Silent);
    TaskResult<void> first(ErrorReportStartup::init({}, platform()));
    ASSERT_TRUE(
        asyncdetail::spinEventLoopUntil([&] { return plugin_.calls("getAppInfo") == 1; }, 5000));
    TaskResult<void> second(ErrorReportStartup::init({}, platform()));
    ASSERT_TRUE(second.isDone());
    EXPECT_THROW(second.get(), std::logic_error);
    // Facade calls during the start do nothing.
    EXPECT_FALSE(capture("too early"));

    // The version is given up after 2 s, and so is the release and the app context later;
    // the start goes on without them.
    ASSERT_TRUE(asyncdetail::spinEventLoopUntil(
        [&] {
            time_.advance(100);
            return first.isDone();
        },
        10000));
    first.get();
    EXPECT_TRUE(ErrorReport::isStarted());
    const QList<LogRecord> failed =
        logs_.startingWith("report.db.app_version.resolve_fail reason=");
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.first().level, LogLevel::Warning);
}

TEST_F(StartupTest, TheApplicationVersionOfTheDatabase) {
    const struct {
        std::optional<QString> release;
        std::optional<EncodableMap> appInfo; // none: no plug-in answers
        std::optional<QString> expected;
        int calls;
    } cases[] = {
        {"app@1.0", EncodableMap{{"version", "9"}}, "app@1.0", 0},
        {"", EncodableMap{{"version", "1.0"}, {"buildNumber", "5"}}, "1.0+5", 1},
        {{}, EncodableMap{{"version", "1.0"}}, "1.0+", 1},
        {{}, EncodableMap{{"buildNumber", "5"}}, std::nullopt, 1},
        {{}, std::nullopt, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        NativeInfoChannel::clearAppInfoCache();
        BinaryMessenger messenger;
        ScriptedPlugin plugin(messenger);
        if (c.appInfo) {
            plugin.answer("getAppInfo", ScriptedPlugin::Mode::Value, *c.appInfo);
        }
        ErrorReportOptions options;
        options.release = c.release;
        const auto version = runTask(ErrorReportStartup::resolveCurrentAppVersion(
            options, c.appInfo ? &messenger : nullptr, time_));
        ASSERT_TRUE(version);
        EXPECT_EQ(*version, c.expected);
        EXPECT_EQ(plugin.calls("getAppInfo"), c.calls);
    }
    EXPECT_EQ(
        logs_.startingWith("report.db.app_version.resolve_fail reason=MissingPluginException(")
            .size(),
        1);
}

TEST_F(StartupTest, WithoutHttpCaptureTheRecorderOnlyStores) {
    start([](ErrorReportOptions& o) { o.httpCapture = false; });
    EXPECT_TRUE(std::dynamic_pointer_cast<DriftHttpRecorder>(ErrorReport::currentHttpRecorder()));
}

TEST_F(StartupTest, RegistrationsThatFailAreLoggedAndTheRestGoesOn) {
    lifecycle_->bindingMissing = true;
    start();
    ASSERT_TRUE(settle());

    QStringList failed;
    for (const LogRecord& record : logs_.startingWith("report.integration.register.fail")) {
        EXPECT_EQ(record.level, LogLevel::Warning);
        failed << record.message;
    }
    EXPECT_EQ(failed,
              (QStringList{"report.integration.register.fail name=widgets_plimsen_binding "
                           "reason=no binding",
                           "report.integration.register.fail name=widgets_lifecycle reason=no "
                           "binding"}));
    EXPECT_EQ(ErrorReportStartup::registeredIntegrationNames(),
              (QStringList{"load_release", "load_contexts", "plimsen_error", "platform_dispatcher",
                           "isolate", "native_crash"}));
    EXPECT_EQ(logs_.startingWith("report.prune.observer.install.fail reason=no binding").size(), 1);
    EXPECT_FALSE(ErrorReportStartup::hasPruneObserver());
    EXPECT_TRUE(ErrorReport::isStarted());
}

TEST_F(StartupTest, SwitchedOffTheLibraryStartsButDoesNothing) {
    const QString pending = QDir(crashDir()).filePath("crash_1_1.fwqcrash");
    QDir().mkpath(crashDir());
    QFile file(pending);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("fwq_crash=1\n");
    file.close();

    start([](ErrorReportOptions& o) { o.enabled = false; });
    EXPECT_TRUE(ErrorReport::isStarted());
    EXPECT_FALSE(capture("ignored"));
    EXPECT_TRUE(QFileInfo::exists(pending));
    EXPECT_EQ(plugin_.calls("installCrashHandler"), 0);
    EXPECT_FALSE(ErrorReport::hub()->scope().contexts.device);
}

class RetentionTest : public StartupFixture {};

TEST_F(RetentionTest, TheStoreIsPrunedAtStartAndOnEveryResume) {
    start([](ErrorReportOptions& o) { o.maxEvents = 2; });
    ASSERT_TRUE(settle());
    for (const char* text : {"first", "second", "third"}) {
        time_.advance(1000);
        ASSERT_TRUE(capture(text));
    }
    EXPECT_EQ(storedEvents().size(), 3);

    // Twice in quick succession: two runs, each completes.
    lifecycle_->move(AppLifecycleState::Resumed);
    lifecycle_->move(AppLifecycleState::Resumed);
    ASSERT_TRUE(asyncdetail::spinEventLoopUntil(
        [] { return ErrorReportStartup::lastRetentionRunFinished(); }, 10000));
    QStringList kept;
    for (const ReportEvent& event : storedEvents()) {
        kept << *event.exceptions.first().value;
    }
    EXPECT_EQ(kept, (QStringList{"second", "third"}));

    // Another run, 31 days later: the start's own prune drops what is older than 30 days.
    ErrorReportStartup::close();
    time_.setNow(time_.now().addDays(31));
    start();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(storedEvents().isEmpty());
    EXPECT_EQ(logs_.startingWith("report.prune.events.fail").size(), 0);
}

TEST_F(RetentionTest, EventRetentionOffKeepsEveryEvent) {
    start([](ErrorReportOptions& o) {
        o.maxEvents = 1;
        o.eventRetention = false;
    });
    ASSERT_TRUE(settle());
    ASSERT_TRUE(capture("one"));
    ASSERT_TRUE(capture("two"));
    lifecycle_->move(AppLifecycleState::Resumed);
    ASSERT_TRUE(asyncdetail::spinEventLoopUntil(
        [] { return ErrorReportStartup::lastRetentionRunFinished(); }, 10000));
    EXPECT_EQ(storedEvents().size(), 2);
}

class UploadTest : public StartupFixture {
protected:
    UploadTest() {
        EXPECT_TRUE(backend_.start());
        backend_.on("POST", "/collect", [this](const FakeHttpRequest&) {
            return FakeHttpReply::json(status_, QJsonObject{});
        });
    }

    void startWithCollector() {
        const QString url = backend_.httpBaseUrl() + "/collect";
        start([url](ErrorReportOptions& o) {
            o.remoteServerUrl = url;
            o.remoteProjectKey = "pk_test";
        });
        ASSERT_TRUE(settle());
    }

    bool waitForPosts(int count) {
        return asyncdetail::spinEventLoopUntil(
            [&] { return backend_.requestsTo("/collect").size() >= count; }, 10000);
    }

    FakeBackend backend_;
    int status_ = 200;
};

TEST_F(UploadTest, WithoutACollectorEventsAreOnlyStored) {
    start();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(ErrorReportStartup::hasRemoteSender());
    EXPECT_FALSE(ErrorReportStartup::hasDrainScheduler());
    ASSERT_TRUE(capture("kept here"));
    lifecycle_->move(AppLifecycleState::Resumed);
    emit connectivity_->onlineChanged(false);
    emit connectivity_->onlineChanged(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(storedEvents().size(), 1);
    EXPECT_TRUE(backend_.requests().isEmpty());
}

TEST_F(UploadTest, WhatWasNotAcceptedIsPostedAgainOnResumeAndWhenTheNetworkReturns) {
    status_ = 500;
    startWithCollector();
    EXPECT_TRUE(ErrorReportStartup::hasRemoteSender());
    EXPECT_TRUE(ErrorReportStartup::hasDrainScheduler());

    ASSERT_TRUE(capture("collector down"));
    ASSERT_TRUE(waitForPosts(1));
    const FakeHttpRequest post = backend_.requestsTo("/collect").first();
    EXPECT_EQ(post.header("X-Project-Key"), "pk_test");
    EXPECT_EQ(post.json()
                  .toObject()
                  .value("exception")
                  .toObject()
                  .value("values")
                  .toArray()
                  .first()
                  .toObject()
                  .value("value"),
              "collector down");
    ASSERT_TRUE(asyncdetail::spinEventLoopUntil([&] { return storedEvents().size() == 1; }, 5000));

    // Back in the foreground: drained again, still refused.
    lifecycle_->move(AppLifecycleState::Resumed);
    ASSERT_TRUE(waitForPosts(2));

    // The network comes back and the collector accepts: the event is sent at last. (A trigger
    // while a drain runs is dropped, so the resume's drain ends first.)
    ASSERT_TRUE(asyncdetail::spinEventLoopUntil(
        [] { return !ErrorReportStartup::isSchedulerDraining(); }, 10000));
    status_ = 200;
    emit connectivity_->onlineChanged(false);
    emit connectivity_->onlineChanged(true);
    ASSERT_TRUE(waitForPosts(3));
    ASSERT_TRUE(asyncdetail::spinEventLoopUntil([&] { return storedEvents().isEmpty(); }, 10000));
}

} // namespace
} // namespace faultwick
