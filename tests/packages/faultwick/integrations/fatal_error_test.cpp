/*
 * Checks that a dying process manages to store its last error. Each case starts a child program
 * that crashes in one way, waits for its death, then opens the database the child left in a
 * temporary folder and examines the single event in it. That folder is all the two processes
 * share, so the database is read only after the child has ended.
 */
#include "db/app_database.h"
#include "framework/async/coro.h"
#include "framework/async/real_time_source.h"
#include "service/report_service_impl.h"
#include "test_env_path.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace faultwick {
namespace {

// Runs the fatal child to its end; true when it died rather than exited.
bool runChildToItsDeath(const QStringList& arguments) {
    QProcess process;
    process.setProgram(testEnvPath("FATAL_CHILD_PATH"));
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setChildProcessModifier([] {
        // Set in the child between fork and exec: the crash is intended, and a zero limit keeps it
        // from leaving a core file. The test process keeps its own limit.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
    });
    process.start();
    // Longer than the child's own limits together, 10 s for the start and 5 s for the background
    // work. After a timeout the function returns false at once, because a killed child would also
    // count as CrashExit.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        ADD_FAILURE() << "the child did not end";
        return false;
    }
    // The exit code names the reason when the child exits normally: 90 the start failed, 91 it
    // survived the crash, 92 bad arguments.
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit) << "exit code " << process.exitCode();
    return process.exitStatus() == QProcess::CrashExit;
}

// The events the child stored, read back from its database.
QList<ReportEvent> storedEvents(const QString& support) {
    // Has to name the same two folders as the child does, the support folder and "documents" below
    // it.
    auto database = std::make_shared<AppDatabase>(
        std::nullopt, AppDatabase::Location{support, QDir(support).filePath("documents")});
    ReportServiceImpl service(database, RealTimeSource::instance());
    QList<ReportEvent> events;
    // The limit is above the one event expected, so surplus events would be seen.
    const std::optional<QList<ReportId>> ids = runTask(service.listUnsentEventIds(10));
    EXPECT_TRUE(ids);
    for (const ReportId& id : ids.value_or(QList<ReportId>())) {
        const auto event = runTask(service.loadFullEvent(id));
        // The outer optional is the outcome of the task, the inner one the event itself; an id
        // that fails either way is left out and shows up as a wrong count.
        if (event && *event) {
            events.append(**event);
        }
    }
    return events;
}

// The scenario is both the child's first argument and the source of the test name; the other
// fields are what the stored exception must hold.
struct FatalCase {
    const char* scenario;
    const char* type;
    const char* value;
    const char* mechanism;
};

class FatalErrorTest : public ::testing::TestWithParam<FatalCase> {};

TEST_P(FatalErrorTest, IsStoredBeforeTheProcessEnds) {
    const FatalCase& c = GetParam();
    QTemporaryDir support;
    ASSERT_TRUE(runChildToItsDeath({c.scenario, support.path()}));

    const QList<ReportEvent> events = storedEvents(support.path());
    ASSERT_EQ(events.size(), 1);
    const ReportEvent& event = events.first();
    // Error, not Fatal, even for the qFatal() case.
    EXPECT_EQ(event.level, ReportLevel::Error);
    ASSERT_EQ(event.exceptions.size(), 1);
    const ReportException& exception = event.exceptions.first();
    EXPECT_EQ(exception.type, c.type);
    EXPECT_EQ(exception.value, c.value);
    EXPECT_EQ(exception.mechanism.type, c.mechanism);
    EXPECT_FALSE(exception.mechanism.handled);
    ASSERT_TRUE(exception.stacktrace);
    EXPECT_FALSE(exception.stacktrace->frames.isEmpty());
    // The scope of the running library went with it.
    EXPECT_TRUE(event.contexts.runtime);
    // The child starts with default options, so this is the default environment.
    EXPECT_EQ(event.environment, "production");
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, FatalErrorTest,
    ::testing::Values(FatalCase{"uncaught-main", "std::runtime_error", "disk on fire", "isolate"},
                      FatalCase{"uncaught-thread", "std::runtime_error", "disk on fire", "isolate"},
                      FatalCase{"fatal", "faultwick::QtMessageError", "disk gone: 28",
                                "platform_dispatcher"}),
    [](const ::testing::TestParamInfo<FatalCase>& info) {
        std::string name = info.param.scenario;
        // Test names may not contain a dash: "uncaught-main" becomes "uncaught_main".
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace
} // namespace faultwick
