#include "fake_machine.h"
#include "test_registrar.h"

#include "faultwick_plugin.h"
#include "quib_dio_plugin.h"
#include "quib_udid_plugin.h"
#include "quib_version_checker_plugin.h"

#include <gtest/gtest.h>

namespace {

// Every plug-in, registered the way the host does it.
void registerAll(TestRegistrar& registrar) {
    FaultwickPluginRegisterWithRegistrar(&registrar);
    QuibUdidPluginRegisterWithRegistrar(&registrar);
    QUIBDioPluginRegisterWithRegistrar(&registrar);
    QuibVersionCheckerPluginRegisterWithRegistrar(&registrar);
}

const QStringList kPlatformChannels = {
    QStringLiteral("faultwick"),
    QStringLiteral("faultwick/native_info"),
    QStringLiteral("quib_udid"),
    QStringLiteral("quib_dio"),
    QStringLiteral("quib_version_checker"),
};

} // namespace

TEST(PluginChannels, EveryChannelAnswersThePlatformVersionAlike) {
    TestRegistrar registrar;
    registerAll(registrar);
    const MethodCallOutcome reference = registrar.call(QStringLiteral("quib_version_checker"),
                                                       QStringLiteral("getPlatformVersion"));
    ASSERT_TRUE(reference.isSuccess());
    const QString* version = reference.result().getIf<QString>();
    ASSERT_NE(version, nullptr);
    EXPECT_TRUE(version->startsWith(QStringLiteral("Linux ")));
    EXPECT_GT(version->size(), 6);
    for (const QString& channel : kPlatformChannels) {
        SCOPED_TRACE(channel.toStdString());
        EXPECT_EQ(registrar.call(channel, QStringLiteral("getPlatformVersion")).result(),
                  reference.result());
    }
}

TEST(PluginChannels, ThePlatformVersionIsTheDistributionsOwnTextElseTheKernelRelease) {
    struct Case {
        const char* label;
        QByteArray osRelease;
        const char* expected;
    } cases[] = {
        {"pretty name", "PRETTY_NAME=\"Testix Linux 7.2 (Quartz)\"\n",
         "Linux Testix Linux 7.2 (Quartz)"},
        {"no pretty name", "NAME=Testix\nVERSION_ID=7.2\n", "Linux 6.9.1-test"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FakeMachine machine;
        machine.writeTypical();
        machine.write(QStringLiteral("etc/os-release"), c.osRelease);
        TestRegistrar registrar;
        QuibVersionCheckerPlugin::registerWithMessenger(
            registrar.messenger(), std::make_shared<QuibVersionCheckerPlugin>(machine.root()));
        EXPECT_EQ(
            registrar
                .call(QStringLiteral("quib_version_checker"), QStringLiteral("getPlatformVersion"))
                .result(),
            EncodableValue(c.expected));
    }
}

TEST(PluginChannels, MethodsNotAnsweredOnAChannelGetNotImplemented) {
    TestRegistrar registrar;
    registerAll(registrar);
    const QStringList everywhere = {
        QStringLiteral("getplatformversion"),
        QStringLiteral("GetPlatformVersion"),
        QStringLiteral("unknown"),
        QString(),
    };
    const QList<QPair<QString, QStringList>> cases = {
        {"faultwick", everywhere + QStringList{"getdeviceinfo", "installcrashhandler", "getUDID"}},
        {"faultwick/native_info", everywhere + QStringList{"getappinfo", "getConsistentUDID"}},
        {"quib_udid",
         everywhere + QStringList{"getudid", "GETUDID", "getconsistentudid", "getDeviceInfo"}},
        {"quib_dio", everywhere + QStringList{"getdeviceinfo", "GetDeviceInfo", "getAppInfo",
                                              "installCrashHandler"}},
        {"quib_version_checker", everywhere + QStringList{"getDeviceInfo", "getUDID"}},
    };
    for (const auto& [channel, methods] : cases) {
        for (const QString& method : methods) {
            SCOPED_TRACE((channel + QLatin1Char(' ') + method).toStdString());
            EXPECT_EQ(registrar.call(channel, method).kind(),
                      MethodCallOutcome::Kind::NotImplemented);
        }
    }
}
