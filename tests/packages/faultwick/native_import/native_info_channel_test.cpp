/*
 * Tests the requests for device and application information, answered by the real plug-in on a
 * fake machine or by a scripted reply. getDeviceInfo() asks the plug-in each time, while
 * getAppInfo() keeps its first successful answer in a cache that all instances share. That cache
 * outlives a test, so the fixture clears it before and after each one; otherwise the call counts
 * would depend on the order of the tests.
 */
#include "native/native_info_channel.h"

#include "fake_machine.h"
#include "framework/async/coro.h"
#include "native/platform_call_error.h"
#include "scripted_plugin.h"
#include "system_info.h"

#include <gtest/gtest.h>

namespace faultwick {
namespace {

using test::ScriptedPlugin;

// An exception from the task reaches the caller, which the catch blocks below rely on. A task that
// does not finish throws a plain runtime_error, which none of those blocks catch, so it cannot
// pass for the expected error.
template <class T> T awaitTask(QCoro::Task<T> task) {
    std::optional<T> value = runTask(std::move(task));
    if (!value) {
        throw std::runtime_error("the task did not finish");
    }
    return std::move(*value);
}

class NativeInfoChannelTest : public ::testing::Test {
protected:
    NativeInfoChannelTest() {
        NativeInfoChannel::clearAppInfoCache();
        machine_.writeTypical();
    }
    ~NativeInfoChannelTest() override { NativeInfoChannel::clearAppInfoCache(); }

    FakeMachine machine_;
    BinaryMessenger messenger_;
    // Declared after machine_ and messenger_, which it needs while it is built. The fake root
    // replaces "/", so the host name, model and versions expected below do not come from the
    // computer running the test.
    ScriptedPlugin plugin_{messenger_, machine_.root()};
    NativeInfoChannel channel_{&messenger_};
};

TEST_F(NativeInfoChannelTest, DeviceInformationComesFromThePluginEachTime) {
    const QVariantMap info = awaitTask(channel_.getDeviceInfo());
    EXPECT_EQ(info.value("computerName"), QVariant("bench-host"));
    EXPECT_EQ(info.value("model"), QVariant("Bench 3000"));
    // Asked from SystemInfo instead of written out, because the architecture depends on where the
    // test runs.
    EXPECT_EQ(info.value("arch"), QVariant(SystemInfo::architecture()));
    EXPECT_EQ(info.value("osRelease"), QVariant("6.9.1-test"));
    EXPECT_EQ(info.value("kernelVersion"), QVariant("#1 SMP PREEMPT_DYNAMIC Testix 6.9.1"));
    // toLongLong() compares the number whatever integer width the variant holds.
    EXPECT_EQ(info.value("majorVersion").toLongLong(), 7);
    EXPECT_EQ(info.value("minorVersion").toLongLong(), 2);
    EXPECT_EQ(info.value("patchVersion").toLongLong(), 0);

    awaitTask(channel_.getDeviceInfo());
    EXPECT_EQ(plugin_.calls("getDeviceInfo"), 2);
}

TEST_F(NativeInfoChannelTest, ApplicationInformationIsAskedOncePerProcess) {
    const QVariantMap first = awaitTask(channel_.getAppInfo());
    EXPECT_TRUE(first.contains("appName"));
    EXPECT_TRUE(first.contains("packageName"));
    EXPECT_TRUE(first.contains("buildNumber"));
    // Another instance shares the cache.
    const QVariantMap second = awaitTask(NativeInfoChannel(&messenger_).getAppInfo());
    EXPECT_EQ(second, first);
    EXPECT_EQ(plugin_.calls("getAppInfo"), 1);
}

TEST_F(NativeInfoChannelTest, ANullAnswerIsCachedAsAnEmptyMap) {
    plugin_.answer("getAppInfo", ScriptedPlugin::Mode::Value, EncodableValue());
    EXPECT_TRUE(awaitTask(channel_.getAppInfo()).isEmpty());
    // The plug-in could now give a full answer, but the null reply has already filled the cache.
    // The map stays empty and the count stays at one.
    plugin_.answer("getAppInfo", ScriptedPlugin::Mode::Real);
    EXPECT_TRUE(awaitTask(channel_.getAppInfo()).isEmpty());
    EXPECT_EQ(plugin_.calls("getAppInfo"), 1);
    EXPECT_TRUE(awaitTask(channel_.getDeviceInfo()).contains("arch"));
}

TEST_F(NativeInfoChannelTest, TwoCallsBeforeTheFirstAnswerBothReachThePlugin) {
    // Both calls start before the event loop delivers an answer, so the second finds the cache
    // still empty. The cache holds finished answers, not calls under way.
    TaskResult<QVariantMap> first(channel_.getAppInfo());
    TaskResult<QVariantMap> second(channel_.getAppInfo());
    ASSERT_TRUE(
        asyncdetail::spinEventLoopUntil([&] { return first.isDone() && second.isDone(); }, 5000));
    EXPECT_EQ(plugin_.calls("getAppInfo"), 2);
}

TEST_F(NativeInfoChannelTest, KeysThatAreNotTextComeBackAsText) {
    plugin_.answer("getDeviceInfo", ScriptedPlugin::Mode::Value,
                   EncodableMap{{EncodableValue(7), EncodableValue("seven")},
                                {EncodableValue("name"), EncodableValue(true)}});
    const QVariantMap info = awaitTask(channel_.getDeviceInfo());
    // The integer key 7 becomes the text "7", and the values come through as they were sent.
    EXPECT_EQ(info, (QVariantMap{{"7", "seven"}, {"name", true}}));
}

TEST_F(NativeInfoChannelTest, AnswerThatIsNotAMapIsAStateError) {
    plugin_.answer("getDeviceInfo", ScriptedPlugin::Mode::Value, EncodableValue("text"));
    try {
        awaitTask(channel_.getDeviceInfo());
        FAIL() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "native_info: unexpected payload type String");
    }
}

TEST_F(NativeInfoChannelTest, FailedCallsThrowAndCacheNothing) {
    plugin_.answer("getAppInfo", ScriptedPlugin::Mode::Error);
    try {
        awaitTask(channel_.getAppInfo());
        FAIL() << "no error";
    } catch (const PlatformCallError& error) {
        EXPECT_FALSE(error.isMissingPlugin());
        EXPECT_EQ(error.code(), "UNAVAILABLE");
    }
    // The error left the cache empty, so this call reaches the plug-in again and makes the count
    // two.
    plugin_.answer("getAppInfo", ScriptedPlugin::Mode::Real);
    EXPECT_TRUE(awaitTask(channel_.getAppInfo()).contains("version"));
    EXPECT_EQ(plugin_.calls("getAppInfo"), 2);
}

TEST(NativeInfoChannelWithoutPlugin, EveryCallIsAMissingPlugin) {
    // A cached answer would be returned without a call, and the expected error would not be
    // thrown.
    NativeInfoChannel::clearAppInfoCache();
    BinaryMessenger empty;
    // One messenger has no handler and the other does not exist; both must read as a missing
    // plug-in. The cast gives the two list elements the same type, which the loop needs.
    for (BinaryMessenger* messenger : {&empty, static_cast<BinaryMessenger*>(nullptr)}) {
        NativeInfoChannel channel(messenger);
        try {
            awaitTask(channel.getAppInfo());
            FAIL() << "no error";
        } catch (const PlatformCallError& error) {
            EXPECT_TRUE(error.isMissingPlugin());
        }
    }
}

} // namespace
} // namespace faultwick
