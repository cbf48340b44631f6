/*
 * Calls the plug-in through its method channels and compares the answers with a fake machine, the
 * running kernel or Qt's application properties. A test registrar stands in for the host and
 * returns each call's outcome directly. Calls that must be refused run in this process and must
 * leave its terminate handler alone. Installs that can succeed run in the crash child, whose exit
 * code tells how far the scenario got.
 */
#include "crash_child_run.h"
#include "fake_machine.h"
#include "test_registrar.h"

#include "faultwick_plugin.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <exception>

#include <sys/utsname.h>
#include <unistd.h>

namespace {

const QStringList kChannels = {QStringLiteral("faultwick"),
                               QStringLiteral("faultwick/native_info")};

// The architecture is expected from the running kernel even when the plug-in reads its files below
// a fake root.
QString unameMachine() {
    utsname names{};
    uname(&names);
    return QString::fromUtf8(names.machine);
}

// Restores the application properties a test changes.
class ApplicationProperties {
public:
    // The values are captured here, so the object must be declared before the test's first setter.
    // The destructor puts them back even when a failed ASSERT leaves the test early.
    ApplicationProperties()
        : name_(QCoreApplication::applicationName()),
          version_(QCoreApplication::applicationVersion()),
          desktopFileName_(QGuiApplication::desktopFileName()) {}
    ~ApplicationProperties() {
        QCoreApplication::setApplicationName(name_);
        QCoreApplication::setApplicationVersion(version_);
        QGuiApplication::setDesktopFileName(desktopFileName_);
    }

private:
    QString name_;
    QString version_;
    QString desktopFileName_;
};

} // namespace

TEST(FaultwickPlugin, DeviceInfoComesFromTheMachineAndBothChannelsAnswerAlike) {
    FakeMachine machine;
    machine.writeTypical();
    TestRegistrar registrar;
    FaultwickPlugin::registerWithMessenger(registrar.messenger(),
                                           std::make_shared<FaultwickPlugin>(machine.root()));
    // Worked out from writeTypical(): VERSION_ID "7.2" splits into 7 and 2 with 0 for the absent
    // patch part, and the model "Bench 3000   \n" loses its padding and newline.
    const EncodableMap expected = {
        {"computerName", "bench-host"},
        {"model", "Bench 3000"},
        {"arch", unameMachine()},
        {"kernelVersion", "#1 SMP PREEMPT_DYNAMIC Testix 6.9.1"},
        {"osRelease", "6.9.1-test"},
        {"majorVersion", 7},
        {"minorVersion", 2},
        {"patchVersion", 0},
    };
    for (const QString& channel : kChannels) {
        SCOPED_TRACE(channel.toStdString());
        const MethodCallOutcome info = registrar.call(channel, QStringLiteral("getDeviceInfo"));
        ASSERT_TRUE(info.isSuccess()) << info.errorCode().toStdString();
        // Equality of EncodableValues includes their kinds: strings and 64-bit integers.
        EXPECT_EQ(info.result(), EncodableValue(expected));
        // "Linux " followed by PRETTY_NAME, which here contains the word Linux itself.
        EXPECT_EQ(registrar.call(channel, QStringLiteral("getPlatformVersion")).result(),
                  EncodableValue("Linux Testix Linux 7.2 (Quartz)"));
    }
}

TEST(FaultwickPlugin, DeviceInfoKeepsEveryKeyWhenTheMachineTellsNothing) {
    FakeMachine empty;
    TestRegistrar registrar;
    FaultwickPlugin::registerWithMessenger(registrar.messenger(),
                                           std::make_shared<FaultwickPlugin>(empty.root()));
    const MethodCallOutcome info =
        registrar.call(QStringLiteral("faultwick/native_info"), QStringLiteral("getDeviceInfo"));
    // Unreadable files must give "" or 0 under their keys, not an error and not a shorter map.
    const EncodableMap expected = {
        {"computerName", ""}, {"model", ""},       {"arch", unameMachine()}, {"kernelVersion", ""},
        {"osRelease", ""},    {"majorVersion", 0}, {"minorVersion", 0},      {"patchVersion", 0},
    };
    EXPECT_EQ(info.result(), EncodableValue(expected));
}

TEST(FaultwickPlugin, DeviceInfoOfThisMachineMatchesWhatTheKernelSays) {
    TestRegistrar registrar;
    FaultwickPlugin::registerWithRegistrar(&registrar);
    const MethodCallOutcome info =
        registrar.call(QStringLiteral("faultwick/native_info"), QStringLiteral("getDeviceInfo"));
    ASSERT_TRUE(info.isSuccess());
    const EncodableMap& map = info.result().toMap();
    EXPECT_EQ(map.size(), 8u);

    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    // Zeroed and passed one byte short, so the name stays terminated even if gethostname cuts it.
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(map.at("computerName"), EncodableValue(QString::fromUtf8(host)));
    EXPECT_EQ(map.at("arch"), EncodableValue(QString::fromUtf8(names.machine)));
    EXPECT_EQ(map.at("osRelease"), EncodableValue(QString::fromUtf8(names.release)));
    EXPECT_EQ(map.at("kernelVersion"), EncodableValue(QString::fromUtf8(names.version)));
    // Not every machine reports a model, so only the kind is checked: getIf yields null when the
    // value is not a string.
    EXPECT_NE(map.at("model").getIf<QString>(), nullptr);
    for (const char* key : {"majorVersion", "minorVersion", "patchVersion"}) {
        EXPECT_NE(map.at(key).getIf<std::int64_t>(), nullptr) << key;
    }
}

TEST(FaultwickPlugin, AppInfoFollowsTheApplicationProperties) {
    ApplicationProperties restore;
    TestRegistrar registrar;
    FaultwickPlugin::registerWithRegistrar(&registrar);
    // Asks again on every use. The plug-in is registered before the properties change, so an
    // answer cached at registration would fail.
    const auto appInfo = [&] {
        return registrar.call(QStringLiteral("faultwick/native_info"), QStringLiteral("getAppInfo"))
            .result();
    };

    // The full version splits at the plus sign: "2.3.4+56" gives "2.3.4" and "56". With no plus
    // sign, or nothing after it, the build number is empty.
    struct Case {
        const char* fullVersion;
        const char* version;
        const char* build;
    } cases[] = {
        {"2.3.4+56", "2.3.4", "56"},
        {"2.3.4", "2.3.4", ""},
        {"2.3.4+", "2.3.4", ""},
        {"", "", ""},
    };
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.tolvik.quorvane"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fullVersion);
        QCoreApplication::setApplicationVersion(QString::fromLatin1(c.fullVersion));
        // The expected appName is read from Qt because the display name falls back to the
        // application name until one is set.
        const EncodableMap expected = {
            {"appName", QGuiApplication::applicationDisplayName()},
            {"packageName", "com.tolvik.quorvane"},
            {"version", c.version},
            {"buildNumber", c.build},
        };
        EXPECT_EQ(appInfo(), EncodableValue(expected));
    }
    // The display name wins over the application name once it is set.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Velmora Desktop"));
    EXPECT_EQ(appInfo().value("appName"), EncodableValue("Velmora Desktop"));

    // The package name has no fallback: it becomes empty although the application name is still
    // set.
    QGuiApplication::setDesktopFileName(QString());
    EXPECT_EQ(appInfo().value("packageName"), EncodableValue(""));
}

TEST(FaultwickPlugin, InstallCrashHandlerRejectsAnythingButAPathAndChangesNothing) {
    // Read before the registration, so the comparison at the end covers registering the plug-in as
    // well as the ten refused calls.
    const std::terminate_handler before = std::get_terminate();
    TestRegistrar registrar;
    FaultwickPlugin::registerWithRegistrar(&registrar);
    // A null, a number, a path wrapped in a map or a list, and an empty string. The wrapped "/tmp"
    // is a usable folder, so accepting it would arm this very process.
    const EncodableValue arguments[] = {
        EncodableValue(),
        EncodableValue(42),
        EncodableValue(EncodableMap{{"directory", "/tmp"}}),
        EncodableValue(EncodableList{"/tmp"}),
        EncodableValue(""),
    };
    for (const QString& channel : kChannels) {
        for (const EncodableValue& argument : arguments) {
            SCOPED_TRACE(channel.toStdString());
            const MethodCallOutcome outcome =
                registrar.call(channel, QStringLiteral("installCrashHandler"), argument);
            EXPECT_EQ(outcome.kind(), MethodCallOutcome::Kind::Error);
            EXPECT_EQ(outcome.errorCode(), "bad_args");
            EXPECT_EQ(outcome.errorMessage(),
                      "installCrashHandler expects a directory path string");
            EXPECT_TRUE(outcome.errorDetails().isNull());
        }
    }
    EXPECT_EQ(std::get_terminate(), before);
}

// The install arms the process for good, so these run in child processes that
// talk to the plug-in over a real channel.
TEST(FaultwickPlugin, TheExceptionHookGoesInOnceAndChainsToTheHandlerInForceThen) {
    QTemporaryDir root;
    const QString first = root.filePath(QStringLiteral("first"));
    const QString second = root.filePath(QStringLiteral("second"));
    // 7: the hook ran the terminate handler saved at the first install; the
    // child's other exit codes name the step that went wrong.
    const CrashChildRun run = CrashChildRun::start({"hook-once", first, second});
    EXPECT_EQ(run.exitCode(), 7) << "signal " << run.signal();
    // The hook stays the same, but the record goes to the folder of the latest install.
    EXPECT_TRUE(CrashFile::readFolder(first).isEmpty());
    const QList<CrashFile> files = CrashFile::readFolder(second);
    ASSERT_EQ(files.size(), 1);
    ASSERT_GE(files.front().lines.size(), 3);
    EXPECT_EQ(files.front().lines[2], "kind=nsexception");
}

TEST(FaultwickPlugin, AFailedInstallLeavesTheHookToTheNextGoodOne) {
    QTemporaryDir root;
    // The first path has no parent folder, so that install must fail and leave the terminate
    // handler unchanged; the second must succeed and change it. The child exits with 20 to 23 for
    // the step that went wrong, 23 being a good install that put no hook in.
    const CrashChildRun run =
        CrashChildRun::start({"hook-after-failed-install", root.filePath("missing/parent/crashes"),
                              root.filePath("crashes")});
    EXPECT_EQ(run.exitCode(), 0) << "signal " << run.signal();
    EXPECT_TRUE(QFileInfo(root.filePath("crashes")).isDir());
}
