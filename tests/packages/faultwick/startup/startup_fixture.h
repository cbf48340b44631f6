#pragma once

#include "api/error_report.h"
#include "api/error_report_platform.h"
#include "api/error_report_startup.h"
#include "db/app_database.h"
#include "fake_machine.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "integrations/connectivity_events.h"
#include "log_capture.h"
#include "manual_lifecycle.h"
#include "native/native_info_channel.h"
#include "options/error_report_options.h"
#include "scripted_plugin.h"
#include "service/report_service_impl.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <SQLiteCpp/SQLiteCpp.h>

#include <gtest/gtest.h>

namespace faultwick::test {

// A process as the library finds it at start: support and documents folders of its own, the
// real plug-in on a real messenger (over a laid-out machine), a lifecycle and connectivity the
// test moves, and virtual time.
class StartupFixture : public ::testing::Test {
protected:
    StartupFixture() {
        NativeInfoChannel::clearAppInfoCache();
        machine_.writeTypical();
        QDir().mkpath(support());
        QCoreApplication::setApplicationVersion("2.0.1+33");
        QGuiApplication::setDesktopFileName("com.velmora.desktop");
    }
    ~StartupFixture() override {
        ErrorReportStartup::close();
        NativeInfoChannel::clearAppInfoCache();
        QCoreApplication::setApplicationVersion({});
        QGuiApplication::setDesktopFileName({});
    }

    QString support() const { return root_.filePath("support"); }
    QString documents() const { return root_.filePath("documents"); }
    QString crashDir() const { return QDir(support()).filePath("faultwick_crashes"); }
    QString databasePath() const { return QDir(support()).filePath("faultwick.sqlite"); }

    ErrorReportPlatform platform() {
        ErrorReportPlatform platform;
        platform.messenger = &messenger_;
        platform.timeSource = &time_;
        platform.lifecycle = lifecycle_;
        platform.connectivity = connectivity_;
        platform.folders = {support(), documents()};
        return platform;
    }

    // Runs init to its end; rethrows what it threw.
    void start(ErrorReportStartup::Configure configure = {}) {
        TaskResult<void> init(ErrorReportStartup::init(std::move(configure), platform()));
        ASSERT_TRUE(asyncdetail::spinEventLoopUntil([&] { return init.isDone(); }, 10000));
        init.get();
    }

    // Lets the start's background work (first prune, first drain, crash import) end.
    bool settle() {
        return asyncdetail::spinEventLoopUntil(
            [&] {
                return ErrorReportStartup::lastRetentionRunFinished() &&
                       ErrorReportStartup::startupDrainFinished() &&
                       QDir(crashDir()).entryList({"*.fwqcrash"}, QDir::Files).isEmpty();
            },
            10000);
    }

    std::optional<ReportId> capture(const char* text) {
        const auto id = runTask(
            ErrorReport::captureException(std::make_exception_ptr(std::runtime_error(text))),
            10000);
        return id.value_or(std::nullopt);
    }

    // What the library stored, read through a connection of its own, oldest first.
    QList<ReportEvent> storedEvents() {
        auto database = std::make_shared<AppDatabase>(
            std::nullopt, AppDatabase::Location{support(), documents()});
        ReportServiceImpl service(database, time_);
        QList<ReportEvent> events;
        const auto ids = runTask(service.listUnsentEventIds(1000), 10000);
        EXPECT_TRUE(ids);
        for (const ReportId& id : ids.value_or(QList<ReportId>())) {
            if (const auto event = runTask(service.loadFullEvent(id), 10000); event && *event) {
                events.append(**event);
            }
        }
        return events;
    }

    // report_meta's app_version as the start recorded it.
    std::optional<QString> recordedAppVersion() {
        AppDatabase database(std::nullopt, AppDatabase::Location{support(), documents()});
        const auto version = runTask(database.run([](SQLite::Database& db) {
            SQLite::Statement select(db, "SELECT app_version FROM report_meta LIMIT 1");
            std::optional<QString> value;
            if (select.executeStep() && !select.getColumn(0).isNull()) {
                value = QString::fromStdString(select.getColumn(0).getString());
            }
            return value;
        }));
        return version.value_or(std::nullopt);
    }

    QTemporaryDir root_;
    FakeMachine machine_;
    VirtualTimeSource time_;
    BinaryMessenger messenger_;
    ScriptedPlugin plugin_{messenger_, machine_.root()};
    std::shared_ptr<ManualLifecycle> lifecycle_ = std::make_shared<ManualLifecycle>();
    std::shared_ptr<ConnectivityEvents> connectivity_ = std::make_shared<ConnectivityEvents>();
    LogCapture logs_;
};

} // namespace faultwick::test
