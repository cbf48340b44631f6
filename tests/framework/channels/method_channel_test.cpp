/*
 * Sends method calls through a real in-process BinaryMessenger and checks the MethodCallOutcome
 * that comes back. The fixture puts a handler on "device", and its call helper sends through the
 * callback form and waits for the answer. The tests cover each kind of outcome, removal of a
 * handler, the coroutine form, an answer from a worker thread, a destroyed context object and
 * bytes that do not decode. Replies arrive asynchronously, so a test must wait or drain before it
 * checks.
 */
#include "channel_test_support.h"

#include "framework/channels/method_channel.h"
#include "framework/channels/standard_method_codec.h"

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

class MethodChannelTest : public ::testing::Test {
protected:
    // The channel object is a temporary. The handler stays with the messenger under the channel
    // name, which is how later MethodChannel objects for "device" reach it.
    MethodChannelTest() {
        // The plug-in half: one method per way a call can end.
        MethodChannel(&messenger_, "device")
            .setMethodCallHandler([](const MethodCall& call, std::unique_ptr<MethodResult> result) {
                if (call.method == "echo") {
                    result->success(call.arguments);
                } else if (call.method == "fail") {
                    result->error("denied", "Not allowed", EncodableMap{{"retry", false}});
                } else {
                    result->notImplemented();
                }
            });
    }

    // Calls through the callback form and waits for the single outcome.
    std::optional<MethodCallOutcome> call(const QString& channel, const QString& method,
                                          const EncodableValue& arguments = {}) {
        // The slot is shared with the callback, so an outcome that arrives after the wait has
        // ended still has somewhere valid to go.
        auto outcome = std::make_shared<std::optional<MethodCallOutcome>>();
        MethodChannel(&messenger_, channel)
            .invokeMethod(method, arguments, [outcome](const MethodCallOutcome& result) {
                EXPECT_TRUE(onUiThread());
                EXPECT_FALSE(outcome->has_value()) << "outcome delivered twice";
                *outcome = result;
            });
        // The wait's own result is dropped; an empty optional tells the caller that no outcome
        // came.
        waitUntil([outcome] { return outcome->has_value(); });
        return *outcome;
    }

    BinaryMessenger messenger_;
};

} // namespace

TEST_F(MethodChannelTest, EveryWayACallCanEnd) {
    const EncodableValue arguments = EncodableMap{{1, EncodableList{"a", 2.5}}};
    const std::optional<MethodCallOutcome> echoed = call("device", "echo", arguments);
    ASSERT_TRUE(echoed);
    EXPECT_TRUE(echoed->isSuccess());
    EXPECT_EQ(echoed->result(), arguments);

    const std::optional<MethodCallOutcome> failed = call("device", "fail");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->kind(), MethodCallOutcome::Kind::Error);
    EXPECT_EQ(failed->errorCode(), "denied");
    EXPECT_EQ(failed->errorMessage(), "Not allowed");
    EXPECT_EQ(failed->errorDetails(), (EncodableMap{{"retry", false}}));

    const std::optional<MethodCallOutcome> unknown = call("device", "frobnicate");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->kind(), MethodCallOutcome::Kind::NotImplemented);
    EXPECT_TRUE(unknown->errorMessage().contains("frobnicate"));

    // "echo" exists on "device", so here the channel name alone decides the outcome.
    const std::optional<MethodCallOutcome> missing = call("no.such.plugin", "echo");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->kind(), MethodCallOutcome::Kind::MissingPlugin);
    EXPECT_EQ(missing->errorCode(), MethodCallOutcome::missingPluginCode());
    EXPECT_TRUE(missing->errorMessage().contains("no.such.plugin"));
}

TEST_F(MethodChannelTest, AnEmptyHandlerUnregisters) {
    // This replaces the fixture's handler. The next call must report a missing plugin, not an
    // unimplemented method.
    MethodChannel(&messenger_, "device").setMethodCallHandler({});
    EXPECT_EQ(call("device", "echo")->kind(), MethodCallOutcome::Kind::MissingPlugin);
}

TEST_F(MethodChannelTest, CoroutineFormResumesWithTheOutcome) {
    const MethodChannel channel(&messenger_, "device");
    // The lambda captures by reference, so it and `channel` must live until the task ends; waitFor
    // blocks in this scope until then.
    auto run = [&]() -> QCoro::Task<EncodableList> {
        const MethodCallOutcome first = co_await channel.invoke("echo", 41);
        const MethodCallOutcome second = co_await channel.invoke("fail");
        EncodableList seen{first.result(), second.errorCode(), onUiThread()};
        co_return seen;
    };
    EXPECT_EQ(QCoro::waitFor(run()), (EncodableList{41, "denied", true}));
}

TEST_F(MethodChannelTest, ResultAnsweredOnAWorkerThreadArrivesOnTheUiThread) {
    std::thread worker;
    MethodChannel(&messenger_, "worker")
        .setMethodCallHandler([&](const MethodCall& call, std::unique_ptr<MethodResult> result) {
            // The result object moves into the thread, so the handler returns before any answer
            // exists.
            worker = std::thread([result = std::move(result), arguments = call.arguments] {
                result->success(EncodableList{arguments, onUiThread()});
                result->error("late", "a second answer is ignored");
            });
        });
    const std::optional<MethodCallOutcome> outcome = call("worker", "compute", 6);
    // Join before the first assertion: a failed ASSERT returns early, and destroying a joinable
    // std::thread terminates the process.
    worker.join();
    ASSERT_TRUE(outcome);
    // The false was recorded inside the worker; the call helper checks separately that delivery
    // happened on the UI thread.
    EXPECT_EQ(outcome->result(), (EncodableList{6, false}));
}

TEST_F(MethodChannelTest, CallbackBoundToAContextIsSkippedOnceItIsGone) {
    auto context = std::make_unique<QObject>();
    bool called = false;
    MethodChannel(&messenger_, "device")
        .invokeMethod(
            "echo", 1, [&](const MethodCallOutcome&) { called = true; }, context.get());
    // The context has to die after the call is sent but before its reply is delivered. Draining
    // then rules out that `called` is false only because the reply is still pending.
    context.reset();
    ASSERT_TRUE(drain(messenger_));
    EXPECT_FALSE(called);
}

TEST_F(MethodChannelTest, UndecodableCallIsAnsweredWithAnError) {
    auto reply = std::make_shared<std::optional<QByteArray>>();
    // A string header announcing 5 bytes with only "ab" behind it. The literal is split because
    // "\x05ab" would be read as one hex escape, and the length 4 leaves out the terminator.
    messenger_.send("device",
                    QByteArray("\x07\x05"
                               "ab",
                               4),
                    [reply](std::optional<QByteArray> answer) { *reply = answer; });
    ASSERT_TRUE(waitUntil([reply] { return reply->has_value(); }));
    ASSERT_TRUE(reply->value().size() > 0);
    const std::optional<MethodCallOutcome> outcome =
        StandardMethodCodec::decodeEnvelope(reply->value());
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->errorCode(), "malformed_call");
}

TEST(MethodChannelLifetimeTest, CoroutineGetsMissingPluginWhenTheMessengerIsGone) {
    auto messenger = std::make_unique<BinaryMessenger>();
    const MethodChannel channel(messenger.get(), "device");
    // The channel was built on a live messenger and is used after its destruction; awaiting must
    // still finish.
    messenger.reset();
    EXPECT_EQ(QCoro::waitFor(channel.invoke("echo")).kind(),
              MethodCallOutcome::Kind::MissingPlugin);
}
