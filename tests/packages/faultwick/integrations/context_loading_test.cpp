/*
 * Tests the two integrations that run at start: one collects device, system, app, runtime and
 * culture contexts into the scope, the other fills in release and dist in the options. Device,
 * system and app data come from a scripted plugin behind a messenger, while runtime and culture
 * come from the process itself. A missing or silent plugin must only leave a warning and a gap,
 * and a collector is given up after two seconds of test clock time. App info is cached for the
 * whole process, so the cache has to be cleared between tests.
 */
#include "api/scope.h"
#include "context/app_context_loader.h"
#include "context/device_context_loader.h"
#include "context/process_context_loader.h"
#include "fake_machine.h"
#include "integration_fixture.h"
#include "integrations/load_contexts_integration.h"
#include "integrations/load_release_integration.h"
#include "manual_lifecycle.h"
#include "model/iso_time.h"
#include "native/native_info_channel.h"
#include "scripted_plugin.h"
#include "system_info.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace faultwick {
namespace {

using test::IntegrationFixture;
using test::ManualLifecycle;
using test::ScriptedPlugin;

class ContextLoadingTest : public IntegrationFixture {
protected:
    ContextLoadingTest() {
        // The cache is static and may hold an answer from an earlier test, which would keep this
        // test's plugin from being asked.
        NativeInfoChannel::clearAppInfoCache();
        machine_.writeTypical();
        QCoreApplication::setApplicationName("velmora");
        // The part after the plus sign is the build: this value is expected to load as version
        // 3.1.4 and build 159.
        QCoreApplication::setApplicationVersion("3.1.4+159");
        QGuiApplication::setDesktopFileName("com.velmora.desktop");
        lifecycle_->setKnownState(AppLifecycleState::Resumed);
    }
    ~ContextLoadingTest() override {
        // The cache, the version and the desktop file name belong to the process, so they are
        // reset here to keep them out of later tests.
        NativeInfoChannel::clearAppInfoCache();
        QCoreApplication::setApplicationVersion({});
        QGuiApplication::setDesktopFileName({});
    }

    // Registers the context loader and lets it finish.
    void loadContexts(BinaryMessenger* messenger) {
        // The integration lives only for this call, so its registration has to be complete before
        // the helper returns.
        LoadContextsIntegration integration(messenger, time_, lifecycle_);
        registerIntegration(integration);
    }

    const ReportContexts& contexts() { return hub_->scope().contexts; }

    FakeMachine machine_;
    BinaryMessenger messenger_;
    // Built from the messenger and the root of the fake machine, so both must be declared above
    // it.
    ScriptedPlugin plugin_{messenger_, machine_.root()};
    std::shared_ptr<ManualLifecycle> lifecycle_ = std::make_shared<ManualLifecycle>();
};

TEST_F(ContextLoadingTest, TheScopeGetsEveryContextFromThePluginAndTheProcess) {
    loadContexts(&messenger_);

    ASSERT_TRUE(contexts().device);
    // Compares the whole object, so a surplus key fails as well. An unknown manufacturer keeps its
    // key with a null value.
    EXPECT_EQ(contexts().device->values, (QJsonObject{{"name", "bench-host"},
                                                      {"family", "Linux"},
                                                      {"model", "Bench 3000"},
                                                      {"arch", SystemInfo::architecture()},
                                                      {"manufacturer", QJsonValue::Null},
                                                      {"simulator", false}}));
    ASSERT_TRUE(contexts().os);
    EXPECT_EQ(contexts().os->values,
              (QJsonObject{{"name", "Linux"},
                           {"version", "7.2.0"},
                           {"kernel_version", "#1 SMP PREEMPT_DYNAMIC Testix 6.9.1"},
                           {"build", "6.9.1-test"}}));
    ASSERT_TRUE(contexts().app);
    // The start time equals the present because the test clock has not moved, and the known
    // Resumed state makes in_foreground true.
    EXPECT_EQ(contexts().app->values, (QJsonObject{{"app_name", "velmora"},
                                                   {"app_identifier", "com.velmora.desktop"},
                                                   {"app_version", "3.1.4"},
                                                   {"app_build", "159"},
                                                   {"app_start_time", toIsoUtc(time_.now())},
                                                   {"in_foreground", true}}));
    ASSERT_TRUE(contexts().runtime);
    EXPECT_EQ(
        contexts().runtime->values,
        (QJsonObject{{"name", "Qt"}, {"version", qVersion()}, {"raw_description", qVersion()}}));
    ASSERT_TRUE(contexts().culture);
    EXPECT_EQ(contexts().culture->values.value("locale"), QLocale::system().name());
    EXPECT_FALSE(contexts().culture->values.value("timezone").toString().isEmpty());
    EXPECT_TRUE(logs_.startingWith("context.load.fail").isEmpty());

    // The contexts reach the next event.
    TaskResult<std::optional<ReportId>> capture(
        hub_->captureException(std::make_exception_ptr(std::runtime_error("x")), {}));
    ASSERT_TRUE(capture.isDone());
    // The event must carry the contexts loaded into the scope, unchanged.
    EXPECT_EQ(transport_->lastEvent().contexts.device, contexts().device);
    EXPECT_EQ(transport_->lastEvent().contexts.app, contexts().app);
}

TEST_F(ContextLoadingTest, WithoutThePluginOnlyTheProcessContextsLoad) {
    loadContexts(nullptr);

    EXPECT_FALSE(contexts().device);
    EXPECT_FALSE(contexts().os);
    EXPECT_FALSE(contexts().app);
    EXPECT_TRUE(contexts().runtime);
    EXPECT_TRUE(contexts().culture);
    QStringList kinds;
    for (const LogRecord& record : logs_.startingWith("context.load.fail kind=")) {
        EXPECT_EQ(record.level, LogLevel::Warning);
        EXPECT_TRUE(record.message.contains(" reason=MissingPluginException("))
            << record.message.toStdString();
        // Takes the second word of the message: "context.load.fail kind=app reason=..." gives
        // "kind=app".
        kinds << record.message.section(' ', 1, 1);
    }
    // Sorted so that the check does not depend on which collector fails first. Device and system
    // come from one collector and share a single warning.
    kinds.sort();
    EXPECT_EQ(kinds, (QStringList{"kind=app", "kind=device+os"}));
}

TEST_F(ContextLoadingTest, ALateCollectorIsGivenUpAfterTwoSecondsAlone) {
    // This call never gets an answer, while getAppInfo still answers normally.
    plugin_.answer("getDeviceInfo", ScriptedPlugin::Mode::Silent);
    // Registered by hand, because the test has to move the clock while the registration is still
    // pending.
    LoadContextsIntegration integration(&messenger_, time_, lifecycle_);
    TaskResult<void> registration(integration.registerWith(hub_, options_));
    ASSERT_TRUE(asyncdetail::spinEventLoopUntil(
        [&] { return plugin_.calls("getDeviceInfo") == 1 && plugin_.calls("getAppInfo") == 1; },
        5000));
    // Lets queued replies arrive before the clock moves, so that only the silent collector can run
    // into the timeout.
    QCoreApplication::processEvents();
    // Stops one millisecond short of the limit: at 1999 the registration still waits, at 2000 it
    // is done.
    time_.advance(1999);
    EXPECT_FALSE(registration.isDone());
    time_.advance(1);
    ASSERT_TRUE(registration.isDone());

    EXPECT_EQ(logs_.startingWith("context.load.fail kind=device+os reason=timeout").size(), 1);
    EXPECT_FALSE(contexts().device);
    // The late collector costs only its own contexts; the app context is there.
    EXPECT_TRUE(contexts().app);
}

TEST_F(ContextLoadingTest, SwitchesDecideWhatReachesTheScopeAndPresentContextsStay) {
    options_->osContext = false;
    // With no known lifecycle state, in_foreground becomes null rather than false.
    lifecycle_->setKnownState(std::nullopt);
    const DeviceContext own{QJsonObject{{"name", "set by the app"}}};
    const QJsonObject extra{{"k", "v"}};
    hub_->configureScope([&](Scope& scope) {
        // Set before loading. The plugin would report "bench-host", but a context that is already
        // present wins.
        scope.contexts.device = own;
        scope.contexts.contexts.insert("extra", extra);
    });

    loadContexts(&messenger_);

    EXPECT_EQ(contexts().device, own);
    EXPECT_FALSE(contexts().os);
    EXPECT_EQ(contexts().contexts.value("extra"), extra);
    ASSERT_TRUE(contexts().app);
    EXPECT_EQ(contexts().app->values.value("in_foreground"), QJsonValue::Null);
    // The os context was collected all the same.
    EXPECT_EQ(plugin_.calls("getDeviceInfo"), 1);
}

TEST_F(ContextLoadingTest, NothingIsCollectedWhenLoadingIsOff) {
    options_->loadContexts = false;
    loadContexts(&messenger_);
    EXPECT_TRUE(plugin_.log.isEmpty());
    // Runtime and culture are missing too, although they need no plugin.
    EXPECT_TRUE(contexts().isEmpty());
}

TEST(DeviceContextLoaderOs, VersionFromItsParts) {
    // Missing minor and patch numbers count as 0, so 12 and 4 give "12.4.0". Without a major
    // number there is no version at all, even when 2 and 3 are known.
    const struct {
        QVariantMap info;
        QJsonValue version;
    } cases[] = {
        {{{"majorVersion", 13}}, "13.0.0"},
        {{{"majorVersion", 12}, {"minorVersion", 4}}, "12.4.0"},
        {{{"majorVersion", 1}, {"minorVersion", 2}, {"patchVersion", 3}}, "1.2.3"},
        {{{"minorVersion", 2}, {"patchVersion", 3}}, QJsonValue::Null},
    };
    for (const auto& c : cases) {
        const OsContext os = DeviceContextLoader::os(c.info);
        EXPECT_EQ(os.values.value("version"), c.version);
        // The four keys are present in every case, whatever the plugin left out. QJsonObject lists
        // them in alphabetical order.
        EXPECT_EQ(os.values.keys(), (QStringList{"build", "kernel_version", "name", "version"}));
    }
}

class LoadReleaseTest : public ContextLoadingTest {
protected:
    void loadRelease(BinaryMessenger* messenger) {
        LoadReleaseIntegration integration(messenger, time_);
        registerIntegration(integration);
    }
};

TEST_F(LoadReleaseTest, FillsWhatTheApplicationLeftOpen) {
    // Release is built as package@version+build and dist is the build number. A missing package
    // leaves "@1.2+7", while a missing version leaves both values unset, even with build 7 at
    // hand. A value already set is kept, and when both are set the plugin is not asked, hence 0
    // calls in the last case.
    const struct {
        std::optional<QString> release, dist;
        EncodableMap info;
        std::optional<QString> expectedRelease, expectedDist;
        int calls;
    } cases[] = {
        {{},
         {},
         {{"packageName", "com.velmora"}, {"version", "1.2"}, {"buildNumber", "7"}},
         "com.velmora@1.2+7",
         "7",
         1},
        {{}, {}, {{"version", "1.2"}, {"buildNumber", "7"}}, "@1.2+7", "7", 1},
        {"app@9", {}, {{"version", "1.2"}, {"buildNumber", "7"}}, "app@9", "7", 1},
        {{}, {}, {{"packageName", "com.velmora"}, {"buildNumber", "7"}}, {}, {}, 1},
        {"app@9", "5", {{"version", "1.2"}}, "app@9", "5", 0},
    };
    for (const auto& c : cases) {
        NativeInfoChannel::clearAppInfoCache();
        // A new messenger and plugin for each case make the call count start at zero. With the
        // cache cleared as well, each lookup has to reach this plugin.
        BinaryMessenger messenger;
        ScriptedPlugin plugin(messenger);
        plugin.answer("getAppInfo", ScriptedPlugin::Mode::Value, c.info);
        *options_ = ErrorReportOptions();
        options_->release = c.release;
        options_->dist = c.dist;
        loadRelease(&messenger);
        EXPECT_EQ(options_->release, c.expectedRelease);
        EXPECT_EQ(options_->dist, c.expectedDist);
        EXPECT_EQ(plugin.calls("getAppInfo"), c.calls);
    }
    // An incomplete answer from the plugin is not logged as a failure.
    EXPECT_TRUE(logs_.startingWith("integration.load_release.fail").isEmpty());
}

TEST_F(LoadReleaseTest, ProblemsLeaveTheOptionsAsTheyWere) {
    // Without a messenger the loader logs a single warning, with the exception in the record's
    // error field and not in the message.
    loadRelease(nullptr);
    EXPECT_FALSE(options_->release);
    ASSERT_EQ(logs_.startingWith("integration.load_release.fail").size(), 1);
    EXPECT_EQ(logs_.records().last().level, LogLevel::Warning);
    EXPECT_EQ(logs_.records().last().message, "integration.load_release.fail");
    EXPECT_TRUE(logs_.records().last().error.startsWith("MissingPluginException("));

    plugin_.answer("getAppInfo", ScriptedPlugin::Mode::Silent);
    // The failed attempt left nothing in the cache, so this one really asks the plugin, which
    // stays silent.
    LoadReleaseIntegration integration(&messenger_, time_);
    TaskResult<void> registration(integration.registerWith(hub_, options_));
    ASSERT_TRUE(
        asyncdetail::spinEventLoopUntil([&] { return plugin_.calls("getAppInfo") == 1; }, 5000));
    // Reaches the two second limit in one step. Unlike the missing plugin, a timeout is named in
    // the message itself.
    time_.advance(2000);
    ASSERT_TRUE(registration.isDone());
    EXPECT_FALSE(options_->release);
    EXPECT_EQ(logs_.startingWith("integration.load_release.fail reason=timeout").size(), 1);
}

} // namespace
} // namespace faultwick
