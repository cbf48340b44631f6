/*
 * Checks event streams over a channel: a listener subscribes, the handler receives the arguments
 * and a sink, and what goes into the sink comes back to the listener on the UI thread. The fixture
 * plays the handler's side and listen() the receiving side, with a Seen object recording what
 * arrives. Listens, events and cancels all travel through the messenger's queue, so a test waits
 * for the sink before using it and drains the queue before claiming that nothing came. A
 * subscription cancels its stream when destroyed, so each test keeps it for as long as it listens.
 */
#include "channel_test_support.h"

#include "framework/channels/event_channel.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// What the listening side saw, in order.
struct Seen {
    std::vector<EncodableValue> events;
    std::vector<QString> errors;
    int done = 0;
    bool allOnUiThread = true;
};

// The handler half of a stream, as a plug-in would write it: it keeps the
// sink of the current listen and records listen/cancel calls.
class EventChannelTest : public ::testing::Test {
protected:
    // The handler is in place before a test can listen, so a listen on this channel always finds
    // it.
    EventChannelTest() : channel_(&messenger_, "battery") {
        channel_.setStreamHandler(
            [this](const EncodableValue& arguments,
                   std::unique_ptr<EventSink> events) -> std::optional<StreamHandlerError> {
                // Recorded before the refusal check, so refused listens are noted as well.
                listens_.push_back(arguments);
                // These arguments make the handler fail on purpose. The sink is not kept in that
                // case and ends with the call.
                if (arguments == EncodableValue("refuse")) {
                    return StreamHandlerError{"refused", "Not today", 7};
                }
                // Takes ownership; a sink still held from an earlier listen is destroyed here.
                sink_ = std::move(events);
                return std::nullopt;
            },
            [this](const EncodableValue& arguments) -> std::optional<StreamHandlerError> {
                cancels_.push_back(arguments);
                return std::nullopt;
            });
    }

    ~EventChannelTest() override {
        // Destroying a thread that is still joinable ends the program, so a test that stops early
        // at an ASSERT needs this join. It runs before any member is destroyed.
        if (worker_.joinable()) {
            worker_.join();
        }
    }

    EventSubscription listen(Seen& seen, const EncodableValue& arguments = {},
                             QObject* context = nullptr) {
        // The callbacks refer to seen, so it has to outlive the subscription. The tests declare it
        // first, which makes it the last of the two to be destroyed.
        return channel_.receiveBroadcastStream(arguments).listen(
            [&seen](const EncodableValue& event) {
                seen.events.push_back(event);
                seen.allOnUiThread = seen.allOnUiThread && onUiThread();
            },
            [&seen](const QString& code, const QString&, const EncodableValue&) {
                seen.errors.push_back(code);
                seen.allOnUiThread = seen.allOnUiThread && onUiThread();
            },
            [&seen] { ++seen.done; }, context);
    }

    bool waitForSink() {
        // Only tells that some sink is held. A test that listens twice must move the old sink out
        // first, or this returns at once.
        return waitUntil([this] { return sink_ != nullptr; });
    }

    // Declared before the channel, which is given its address, and therefore destroyed after it.
    BinaryMessenger messenger_;
    EventChannel channel_;
    std::unique_ptr<EventSink> sink_;
    std::vector<EncodableValue> listens_;
    std::vector<EncodableValue> cancels_;
    std::thread worker_;
};

} // namespace

TEST_F(EventChannelTest, EventsErrorsAndEndArriveInOrder) {
    Seen seen;
    EventSubscription subscription = listen(seen, "level");
    ASSERT_TRUE(waitForSink());
    EXPECT_EQ(listens_, std::vector<EncodableValue>{"level"});

    sink_->success(80);
    sink_->error("sensor", "Sensor unavailable");
    sink_->success(EncodableMap{{"level", 79}, {"charging", true}});
    sink_->endOfStream();
    // The end closes the stream, so this event must be dropped; the drain below gives it time to
    // arrive if it were not.
    sink_->success("after the end");
    ASSERT_TRUE(waitUntil([&] { return seen.done == 1; }));
    ASSERT_TRUE(drain(messenger_));

    // The map sent after the error is here too: an error is passed on but does not end the stream.
    EXPECT_EQ(seen.events,
              (std::vector<EncodableValue>{80, EncodableMap{{"level", 79}, {"charging", true}}}));
    EXPECT_EQ(seen.errors, std::vector<QString>{"sensor"});
    EXPECT_EQ(seen.done, 1);
    EXPECT_FALSE(subscription.isActive());
    subscription.cancel();
    ASSERT_TRUE(drain(messenger_));
    EXPECT_TRUE(cancels_.empty()) << "an ended stream needs no cancel";
}

TEST_F(EventChannelTest, EventsFromAWorkerThreadArriveOnTheUiThreadInOrder) {
    Seen seen;
    EventSubscription subscription = listen(seen);
    ASSERT_TRUE(waitForSink());
    // The sink moves into the thread, which then owns it, so sink_ is null from here on.
    worker_ = std::thread([sink = std::move(sink_)] {
        for (int i = 0; i < 500; ++i) {
            sink->success(i);
        }
        sink->endOfStream();
    });
    // The end was sent last and order is kept, so once it is seen all 500 events must already be
    // there.
    ASSERT_TRUE(waitUntil([&] { return seen.done == 1; }));
    ASSERT_EQ(seen.events.size(), 500u);
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(seen.events[static_cast<std::size_t>(i)], EncodableValue(i));
    }
    EXPECT_TRUE(seen.allOnUiThread);
}

TEST_F(EventChannelTest, CancelReachesTheHandlerAndSilencesTheSink) {
    Seen seen;
    EventSubscription subscription = listen(seen, "args");
    ASSERT_TRUE(waitForSink());
    sink_->success(1);
    ASSERT_TRUE(waitUntil([&] { return seen.events.size() == 1; }));

    subscription.cancel();
    // The subscription is inactive at once, while the handler hears of the cancel only when the
    // event loop runs.
    EXPECT_FALSE(subscription.isActive());
    ASSERT_TRUE(waitUntil([&] { return cancels_.size() == 1; }));
    // A cancel carries the arguments of the listen it ends.
    EXPECT_EQ(cancels_.front(), EncodableValue("args"));

    // The handler still holds its sink after the cancel and may go on using it; such events lead
    // nowhere.
    sink_->success(2);
    ASSERT_TRUE(drain(messenger_));
    EXPECT_EQ(seen.events.size(), 1u);
    EXPECT_EQ(seen.done, 0);
}

TEST_F(EventChannelTest, DestroyingTheSubscriptionCancels) {
    Seen seen;
    {
        EventSubscription subscription = listen(seen, 3);
        ASSERT_TRUE(waitForSink());
    }
    // The subscription ended with the block above, and its destructor alone must have sent the
    // cancel.
    ASSERT_TRUE(waitUntil([&] { return cancels_.size() == 1; }));
    EXPECT_EQ(cancels_.front(), EncodableValue(3));
}

// The listener goes with its screen: nothing more reaches it, even events
// already on their way from a worker, and the plug-in hears the cancel.
TEST_F(EventChannelTest, ListenerWhoseContextDiesIsNotCalledAndCancels) {
    Seen seen;
    auto screen = std::make_unique<QObject>();
    EventSubscription subscription = listen(seen, "screen", screen.get());
    ASSERT_TRUE(waitForSink());
    sink_->success(1);
    ASSERT_TRUE(waitUntil([&] { return seen.events.size() == 1; }));

    // The thread only borrows the sink; the fixture keeps it alive until the join.
    worker_ = std::thread([sink = sink_.get()] {
        for (int i = 0; i < 50; ++i) {
            sink->success(i);
        }
    });
    worker_.join();
    // The 50 events were sent while the event loop stood still, so they are on their way when the
    // context dies. The one event seen before must remain the only one.
    screen.reset();
    ASSERT_TRUE(drain(messenger_));

    EXPECT_EQ(seen.events.size(), 1u);
    EXPECT_EQ(cancels_, std::vector<EncodableValue>{"screen"});
    EXPECT_FALSE(subscription.isActive());
}

TEST_F(EventChannelTest, ListenFailuresReachOnError) {
    Seen refused;
    EventSubscription first = listen(refused, "refuse");
    ASSERT_TRUE(waitUntil([&] { return !refused.errors.empty(); }));
    EXPECT_EQ(refused.errors, std::vector<QString>{"refused"});

    Seen missing;
    // The channel object is a temporary that is gone after this statement, yet the failure, which
    // comes later, must still reach the listener.
    EventSubscription second =
        EventChannel(&messenger_, "no.such.stream")
            .receiveBroadcastStream()
            .listen([&](const EncodableValue&) { ADD_FAILURE(); },
                    [&](const QString& code, const QString&, const EncodableValue&) {
                        missing.errors.push_back(code);
                    });
    ASSERT_TRUE(waitUntil([&] { return !missing.errors.empty(); }));
    // With no handler on that name, the listener gets the code for a missing plug-in instead of
    // waiting forever.
    EXPECT_EQ(missing.errors, std::vector<QString>{MethodCallOutcome::missingPluginCode()});
}

// A second listen on the channel takes over: the handler cancels the old
// stream first, and the old listener hears nothing more.
TEST_F(EventChannelTest, ANewListenReplacesTheOldStream) {
    Seen first;
    EventSubscription firstSubscription = listen(first, "first");
    ASSERT_TRUE(waitForSink());
    // Leaves sink_ empty, so the next waitForSink() really waits for the second stream's sink.
    std::unique_ptr<EventSink> oldSink = std::move(sink_);

    Seen second;
    EventSubscription secondSubscription = listen(second, "second");
    ASSERT_TRUE(waitForSink());
    EXPECT_FALSE(firstSubscription.isActive());
    // The cancel caused by a replacement carries null, not the "first" of the old listen.
    EXPECT_EQ(cancels_, std::vector<EncodableValue>{EncodableValue()});

    oldSink->success("stale");
    sink_->success("fresh");
    ASSERT_TRUE(waitUntil([&] { return second.events.size() == 1; }));
    ASSERT_TRUE(drain(messenger_));
    EXPECT_EQ(second.events, std::vector<EncodableValue>{"fresh"});
    EXPECT_TRUE(first.events.empty());

    // The old stream was already cancelled when it was replaced, so the count must stay at one; a
    // second cancel could hit the new stream.
    firstSubscription.cancel();
    ASSERT_TRUE(drain(messenger_));
    EXPECT_EQ(cancels_.size(), 1u) << "cancelling a replaced listener sends nothing";
}

TEST_F(EventChannelTest, ClearingTheHandlerSilencesTheStream) {
    Seen seen;
    EventSubscription subscription = listen(seen);
    ASSERT_TRUE(waitForSink());
    channel_.setStreamHandler({});
    sink_->success(1);
    ASSERT_TRUE(drain(messenger_));
    EXPECT_TRUE(seen.events.empty());
    // Removing the handler drops its cancel callback as well, so it is not told that the stream is
    // over.
    EXPECT_TRUE(cancels_.empty());
}

TEST(EventChannelLifetimeTest, SinkOutlivingTheMessengerIsHarmless) {
    auto messenger = std::make_unique<BinaryMessenger>();
    std::unique_ptr<EventSink> sink;
    // The handler stays registered with the messenger after this temporary channel is gone; the
    // listen below uses another channel object of the same name and still reaches it.
    EventChannel(messenger.get(), "ticks")
        .setStreamHandler([&](const EncodableValue&, std::unique_ptr<EventSink> events) {
            sink = std::move(events);
            return std::optional<StreamHandlerError>();
        });
    Seen seen;
    EventSubscription subscription =
        EventChannel(messenger.get(), "ticks")
            .receiveBroadcastStream()
            .listen([&](const EncodableValue& event) { seen.events.push_back(event); });
    ASSERT_TRUE(waitUntil([&] { return sink != nullptr; }));
    messenger.reset();
    // The subscription notices by itself that its messenger is gone, without a cancel or an end.
    EXPECT_FALSE(subscription.isActive());

    std::thread worker([&] {
        // Both calls must do nothing now, even from another thread, and so must the cancel after
        // the join.
        sink->success(1);
        sink->endOfStream();
    });
    worker.join();
    subscription.cancel();
    QCoreApplication::processEvents();
    EXPECT_TRUE(seen.events.empty());
}
