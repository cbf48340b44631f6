#include "fake_machine.h"
#include "test_registrar.h"

#include "quib_dio_plugin.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

TEST(QUIBDioPlugin, DeviceInfoHoldsTheModelTheSystemVersionAndTheAppVersion) {
    const QString savedVersion = QCoreApplication::applicationVersion();
    const auto restore =
        qScopeGuard([&] { QCoreApplication::setApplicationVersion(savedVersion); });
    FakeMachine machine;
    machine.writeTypical();
    TestRegistrar registrar;
    QUIBDioPlugin::registerWithMessenger(registrar.messenger(),
                                         std::make_shared<QUIBDioPlugin>(machine.root()));

    // The version decides whether there is an app version at all; the build
    // only extends it.
    struct Case {
        const char* applicationVersion;
        const char* appVersion;
    } cases[] = {
        {"2.3.4+56", "2.3.4+56"}, {"2.3.4", "2.3.4"}, {"2.3.4+", "2.3.4"}, {"+56", ""}, {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.applicationVersion);
        QCoreApplication::setApplicationVersion(QString::fromLatin1(c.applicationVersion));
        const EncodableMap expected = {
            {"model", "Bench 3000"},
            // A missing patch number still gives three numbers.
            {"os", "Linux 7.2.0"},
            {"appVersion", c.appVersion},
        };
        EXPECT_EQ(
            registrar.call(QStringLiteral("quib_dio"), QStringLiteral("getDeviceInfo")).result(),
            EncodableValue(expected));
    }
}

TEST(QUIBDioPlugin, AMachineThatTellsNothingGivesEmptyModelAndZeroVersion) {
    FakeMachine empty;
    TestRegistrar registrar;
    QUIBDioPlugin::registerWithMessenger(registrar.messenger(),
                                         std::make_shared<QUIBDioPlugin>(empty.root()));
    const EncodableValue info =
        registrar.call(QStringLiteral("quib_dio"), QStringLiteral("getDeviceInfo")).result();
    EXPECT_EQ(info.value("model"), EncodableValue(""));
    EXPECT_EQ(info.value("os"), EncodableValue("Linux 0.0.0"));
    EXPECT_EQ(info.toMap().size(), 3u);
}
