/*
 * Runs DeviceBootstrap and the provider-made device repository over one DeviceWorld, whose
 * messenger, preferences and call counter they share. Since the objects under test are reached
 * through process-wide setters, each test starts by clearing them and ends by detaching the world.
 * The counter shows who asked the plug-in, and when.
 */
#include "device_test_support.h"

#include "core/device/device_bootstrap.h"
#include "core/device/device_providers.h"
#include "core/device/quib_udid_platform.h"
#include "framework/state/provider_container.h"
#include "shared/app_messenger.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The process-wide objects wired as start-up wires them, over the test's world.
class DeviceBootstrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An instance left by an earlier test would make the "before initialize" check pass
        // through without an error.
        DeviceBootstrap::setInstanceForTesting(nullptr);
        QuibUdidPlatform::setInstance(nullptr);
        SharedPrefUtils::setInstance(world.prefs);
        setAppMessenger(&world.messenger);
        world.plugin([](MethodResult& r) { r.success(QStringLiteral("platform-id")); });
    }
    void TearDown() override {
        // The setters were given pointers into world, which is destroyed after TearDown, so they
        // are cleared while it still exists.
        DeviceBootstrap::setInstanceForTesting(nullptr);
        SharedPrefUtils::setInstance(nullptr);
        setAppMessenger(nullptr);
    }

    DeviceWorld world;
};

} // namespace

TEST_F(DeviceBootstrapTest, InstanceFailsBeforeInitializeAndIsCreatedOnce) {
    try {
        DeviceBootstrap::instance();
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(),
                     "DeviceBootstrap.initialize() must be called before instance access.");
    }
    DeviceBootstrap::initialize();
    const auto first = DeviceBootstrap::instance();
    DeviceBootstrap::initialize();
    EXPECT_EQ(DeviceBootstrap::instance(), first);
    // The plug-in is asked only when the identifier is first needed.
    EXPECT_EQ(world.calls, 0);
    EXPECT_EQ(awaitValue(first->getDeviceId()), QStringLiteral("platform-id"));
    EXPECT_EQ(world.calls, 1);
}

TEST_F(DeviceBootstrapTest, TheSessionRepositoryIsSeparateButSharesThePreference) {
    DeviceBootstrap::initialize();
    EXPECT_EQ(awaitValue(DeviceBootstrap::instance()->getDeviceId()),
              QStringLiteral("platform-id"));

    ProviderContainer container({}, &world.time);
    const auto session = container.read(deviceRepositoryProvider);
    EXPECT_NE(session.get(), DeviceBootstrap::instance().get());
    EXPECT_EQ(awaitValue(session->getDeviceId()), QStringLiteral("platform-id"));
    // One call from the bootstrap's repository and one from the session's: each resolves for
    // itself.
    EXPECT_EQ(world.calls, 2);

    // Both fall back to the one kept value when the plug-in is gone.
    world.pluginGone();
    // A new container is needed, because the repository in the first one already holds its
    // resolved id.
    ProviderContainer next({}, &world.time);
    EXPECT_EQ(awaitValue(next.read(deviceRepositoryProvider)->getDeviceId()),
              QStringLiteral("platform-id"));
}

TEST_F(DeviceBootstrapTest, AMessengerHandedOverLaterIsUsedAndNoneMeansMissingPlugin) {
    setAppMessenger(nullptr);
    DeviceBootstrap::initialize();
    const QString generated = awaitValue(DeviceBootstrap::instance()->getDeviceId());
    EXPECT_NE(generated, QStringLiteral("platform-id"));
    EXPECT_EQ(world.calls, 0);

    // The new messenger takes effect without another initialize(), for a repository created after
    // it was set.
    setAppMessenger(&world.messenger);
    ProviderContainer container({}, &world.time);
    EXPECT_EQ(awaitValue(container.read(deviceRepositoryProvider)->getDeviceId()),
              QStringLiteral("platform-id"));
}
