/*
 * Drives the push, file picker and screen capture channels of a MainWindow over its real
 * messenger, with fakes in place of the services. A test sends a call, waits until the host has
 * passed it to a fake, then plays the service by calling the stored callback, often from a worker
 * thread. Answers and events come back through the event loop, so tests wait with waitUntil() for
 * something to arrive and use drain() before claiming that nothing did. The fakes' records and
 * states are shared with the fixture and stay readable after the host has released a service.
 */
#include "app_host_view.h"
#include "fake_host_services.h"
#include "main_window.h"

#include "framework/channels/event_channel.h"
#include "framework/channels/method_channel.h"
#include "tests/framework/channels/channel_test_support.h"

#include "qt_message_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

// Channel and method names are the contract with the host, which compares them exactly; a change
// on one side alone breaks the calls.
const QString kPushy = QStringLiteral("com.velmora.pushy");
const QString kPushyNotifications = QStringLiteral("com.velmora.pushy_notifications");
const QString kFilePicker = QStringLiteral("com.velmora.filepicker");
const QString kScreenCapture = QStringLiteral("com.tolvik.quorvane/screen_capture");

// What a listener on the push event channel received.
struct Received {
    std::vector<EncodableValue> events;
    int errors = 0;
    int ends = 0;
    // Starts true and can only turn false, so a single event on another thread is remembered to
    // the end.
    bool allOnUiThread = true;
};

// The nested map makes a comparison with a received event cover the whole structure and not just
// the id.
EncodableMap push(const QString& id) {
    return EncodableMap{{"id", id}, {"title", "Hello"}, {"meta", EncodableMap{{"n", 1}}}};
}

std::vector<EncodableValue> pushes(const QStringList& ids) {
    std::vector<EncodableValue> all;
    for (const QString& id : ids) {
        all.emplace_back(push(id));
    }
    return all;
}

// The window with fake services behind its channels, driven over the real
// messenger of its view.
class HostChannelsTest : public ::testing::Test {
protected:
    HostChannelsTest() {
        HostServices services;
        services.pushClientFactory = push_.factory();
        services.imageFilePicker = std::make_unique<FakeImageFilePicker>(picker_);
        services.screenCaptureAccess = std::make_unique<FakeScreenCaptureAccess>(screen_);
        window_ = std::make_unique<MainWindow>(std::move(services));
    }

    BinaryMessenger& messenger() { return *window_->hostView()->messenger(); }

    // Sends a call; the answers it gets land in the returned list.
    std::shared_ptr<std::vector<MethodCallOutcome>>
    send(const QString& channel, const QString& method, const EncodableValue& arguments = {}) {
        // The callback shares ownership of the list, so an answer that comes after the caller has
        // given up still has a valid place to go.
        auto answers = std::make_shared<std::vector<MethodCallOutcome>>();
        MethodChannel(&messenger(), channel)
            .invokeMethod(method, arguments, [answers](const MethodCallOutcome& outcome) {
                answers->push_back(outcome);
            });
        return answers;
    }

    MethodCallOutcome call(const QString& channel, const QString& method,
                           const EncodableValue& arguments = {}) {
        auto answers = send(channel, method, arguments);
        // ASSERT macros cannot be used in a function that returns a value. The failure is recorded
        // instead, and a made-up error keeps front() away from an empty list.
        if (!waitUntil([&] { return !answers->empty(); })) {
            ADD_FAILURE() << "no answer to " << method.toStdString();
            return MethodCallOutcome::error("no_answer");
        }
        return answers->front();
    }

    // Sends "init_pushy" and waits until the host has asked its new client to register.
    std::pair<std::shared_ptr<std::vector<MethodCallOutcome>>,
              std::shared_ptr<FakePushClientRecord>>
    initPushy(const EncodableValue& arguments = EncodableMap{{"appId", "app-1"}}) {
        // Counting first makes this work for repeated calls: with one client already made, it
        // waits for a second one. Once that client's registered callback is set, the host has
        // reached registerDevice() and the test can report a result.
        const size_t before = push_.clients.size();
        auto answers = send(kPushy, "init_pushy", arguments);
        EXPECT_TRUE(waitUntil([&] {
            return push_.clients.size() == before + 1 && push_.clients.back()->registered;
        }));
        // The client is null if none was made, which is why the tests assert on it before use.
        return {answers, push_.clients.empty() ? nullptr : push_.clients.back()};
    }

    // The callbacks hold a reference to the record, so it must outlive the subscription; the tests
    // declare it first, which destroys it last.
    EventSubscription listen(Received& received) {
        return EventChannel(&messenger(), kPushyNotifications)
            .receiveBroadcastStream()
            .listen(
                [&received](const EncodableValue& event) {
                    received.events.push_back(event);
                    received.allOnUiThread = received.allOnUiThread && onUiThread();
                },
                [&received](const QString&, const QString&, const EncodableValue&) {
                    ++received.errors;
                },
                [&received] { ++received.ends; });
    }

    // Plays the push client's own thread: delivers the pushes in order from a worker.
    static void deliverFromWorker(const FakePushClientRecord& client, const QStringList& ids) {
        // join() means every notify() call has returned before this function does. The events may
        // still be on their way to the UI thread, so callers have to turn the loop before they
        // look at what arrived.
        std::thread worker([&] {
            for (const QString& id : ids) {
                client.notify(push(id));
            }
        });
        worker.join();
    }

    FakePushService push_;
    std::shared_ptr<FakeImageFilePicker::State> picker_ =
        std::make_shared<FakeImageFilePicker::State>();
    std::shared_ptr<FakeScreenCaptureAccess::State> screen_ =
        std::make_shared<FakeScreenCaptureAccess::State>();
    // Declared last and so destroyed first: the push client factory inside the window points at
    // push_, which must still exist while the window does.
    std::unique_ptr<MainWindow> window_;
};

} // namespace

TEST_F(HostChannelsTest, InitPushyReadsTheAppIdAndAnswersTheToken) {
    struct Case {
        const char* what;
        EncodableValue arguments;
        std::optional<QString> appId;
    };
    // An id counts if the arguments are a map holding a non-empty string under exactly "appId". A
    // lower-case key, the number 42 and an empty string leave it unset, and registration goes
    // ahead all the same.
    const std::vector<Case> cases = {
        {"an app id", EncodableMap{{"appId", "app-1"}}, "app-1"},
        {"no arguments", {}, std::nullopt},
        {"arguments not a map", "app-1", std::nullopt},
        {"no appId entry", EncodableMap{{"appid", "app-1"}}, std::nullopt},
        {"an empty appId", EncodableMap{{"appId", ""}}, std::nullopt},
        {"an appId that is not a string", EncodableMap{{"appId", 42}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto [answers, client] = initPushy(c.arguments);
        ASSERT_TRUE(client);
        EXPECT_EQ(client->appId, c.appId);
        // An answer sent too early would still be on its way, so the messenger is drained before
        // the list is taken to be empty.
        ASSERT_TRUE(drain(messenger()));
        EXPECT_TRUE(answers->empty()) << "answered before the registration reported";

        // Differs in each round, so an answer carrying an earlier token would not match.
        const QString token = QStringLiteral("token-") + c.what;
        client->registered(std::nullopt, token);
        ASSERT_TRUE(waitUntil([&] { return !answers->empty(); }));
        EXPECT_EQ(answers->front().kind(), MethodCallOutcome::Kind::Success);
        EXPECT_EQ(answers->front().result(), EncodableValue(token));
    }
    // Each call made a new client and released the one before.
    ASSERT_EQ(push_.clients.size(), cases.size());
    // Stops before the last record, which belongs to the client still in use: with six cases it
    // checks 0 to 4. Reading them is possible because a record outlives its client.
    for (size_t i = 0; i + 1 < cases.size(); ++i) {
        EXPECT_FALSE(push_.clients[i]->alive) << i;
    }
    EXPECT_TRUE(push_.clients.back()->alive);
}

TEST_F(HostChannelsTest, AFailedRegistrationAnswersPushyRegisterFailed) {
    auto [answers, client] = initPushy();
    ASSERT_TRUE(client);
    // A set first argument means failure, and its text has to reach the caller as the error
    // message.
    client->registered(QStringLiteral("The network connection was lost."), QString());
    ASSERT_TRUE(waitUntil([&] { return !answers->empty(); }));
    const MethodCallOutcome& outcome = answers->front();
    EXPECT_EQ(outcome.kind(), MethodCallOutcome::Kind::Error);
    EXPECT_EQ(outcome.errorCode(), "PUSHY_REGISTER_FAILED");
    EXPECT_EQ(outcome.errorMessage(), "The network connection was lost.");
    EXPECT_TRUE(outcome.errorDetails().isNull());
    // The failed client stays and still delivers pushes.
    EXPECT_TRUE(client->alive);
    Received received;
    EventSubscription subscription = listen(received);
    // The listen request must reach the host before the push is made, since a push without a
    // listener is dropped.
    ASSERT_TRUE(drain(messenger()));
    deliverFromWorker(*client, {"after-failure"});
    EXPECT_TRUE(waitUntil([&] { return received.events.size() == 1; }));
}

TEST_F(HostChannelsTest, ARegistrationReportedTwiceFromAWorkerIsAnsweredOnceWithTheFirst) {
    using Report = std::pair<std::optional<QString>, QString>;
    struct Case {
        const char* what;
        Report first;
        Report second;
        MethodCallOutcome expected;
    };
    const std::vector<Case> cases = {
        {"token, then error",
         {std::nullopt, "tok-1"},
         {"Offline", ""},
         MethodCallOutcome::success("tok-1")},
        {"error, then token",
         {"Offline", ""},
         {std::nullopt, "tok-2"},
         MethodCallOutcome::error("PUSHY_REGISTER_FAILED", "Offline")},
        {"token twice",
         {std::nullopt, "tok-3"},
         {std::nullopt, "tok-4"},
         MethodCallOutcome::success("tok-3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QtMessageCapture warnings(QStringLiteral("[BinaryMessenger]"));
        auto [answers, client] = initPushy();
        ASSERT_TRUE(client);
        // One thread makes both reports, so their order is fixed. It is joined before the test
        // turns the loop again, so the second report does not wait for the first answer to arrive:
        // the host has to decide by itself that the first one counts.
        std::thread worker([&] {
            client->registered(c.first.first, c.first.second);
            client->registered(c.second.first, c.second.second);
        });
        worker.join();
        ASSERT_TRUE(waitUntil([&] { return !answers->empty(); }));
        // The wait above ends with the first answer; draining gives a second one the chance to
        // show up before the count.
        ASSERT_TRUE(drain(messenger()));
        ASSERT_EQ(answers->size(), 1u);
        EXPECT_EQ(answers->front().kind(), c.expected.kind());
        EXPECT_EQ(answers->front().result(), c.expected.result());
        EXPECT_EQ(answers->front().errorCode(), c.expected.errorCode());
        EXPECT_EQ(answers->front().errorMessage(), c.expected.errorMessage());
        // The host itself answered once: the messenger saw no second answer.
        EXPECT_TRUE(warnings.lines().isEmpty()) << warnings.lines().join('\n').toStdString();
    }
}

TEST_F(HostChannelsTest, TheSecondInitPushyIsAnsweredByTheSecondClient) {
    auto [firstAnswers, first] = initPushy(EncodableMap{{"appId", "first"}});
    // The first registration has not reported yet, so its client is replaced while an answer is
    // still owed.
    auto [secondAnswers, second] = initPushy(EncodableMap{{"appId", "second"}});
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->alive);
    EXPECT_EQ(second->appId, "second");

    second->registered(std::nullopt, "second-token");
    ASSERT_TRUE(waitUntil([&] { return !secondAnswers->empty(); }));
    EXPECT_EQ(secondAnswers->front().result(), EncodableValue("second-token"));
    // The second token must not answer the first call as well, and an answer on its way would
    // arrive during this drain.
    ASSERT_TRUE(drain(messenger()));
    EXPECT_TRUE(firstAnswers->empty());

    // Pushes come from the current client only: the first one's handler went with it.
    Received received;
    EventSubscription subscription = listen(received);
    ASSERT_TRUE(drain(messenger()));
    deliverFromWorker(*second, {"from-second"});
    EXPECT_TRUE(waitUntil([&] { return received.events == pushes({"from-second"}); }));
}

TEST_F(HostChannelsTest, PushesReachOnlyTheCurrentListenerInOrder) {
    auto [answers, client] = initPushy();
    ASSERT_TRUE(client);

    // Nobody listens yet: dropped, and not kept for a later listener.
    deliverFromWorker(*client, {"unheard"});
    // Makes sure the host has dealt with the push while nobody listens. Otherwise it could still
    // be queued when the first listener arrives.
    ASSERT_TRUE(drain(messenger()));

    Received first;
    EventSubscription firstSubscription = listen(first);
    ASSERT_TRUE(drain(messenger()));
    QStringList ids;
    for (int i = 0; i < 50; ++i) {
        ids.append(QString::number(i));
    }
    const std::vector<EncodableValue> expected = pushes(ids);
    deliverFromWorker(*client, ids);
    // Uses at least and not exactly, so surplus events end the wait and show up in the comparison
    // below instead of as a timeout.
    ASSERT_TRUE(waitUntil([&] { return first.events.size() >= expected.size(); }));
    ASSERT_TRUE(drain(messenger()));
    EXPECT_EQ(first.events, expected);
    EXPECT_TRUE(first.allOnUiThread);

    // Cancelled: nothing more, and nothing saved up for the next listener.
    firstSubscription.cancel();
    // Cancelling also has to reach the host, so it is let through before the next push.
    ASSERT_TRUE(drain(messenger()));
    deliverFromWorker(*client, {"while-cancelled"});
    ASSERT_TRUE(drain(messenger()));

    Received second;
    EventSubscription secondSubscription = listen(second);
    ASSERT_TRUE(drain(messenger()));
    deliverFromWorker(*client, {"to-second"});
    ASSERT_TRUE(waitUntil([&] { return !second.events.empty(); }));

    // A new listen replaces the listener before it.
    Received third;
    EventSubscription thirdSubscription = listen(third);
    ASSERT_TRUE(drain(messenger()));
    deliverFromWorker(*client, {"to-third"});
    ASSERT_TRUE(waitUntil([&] { return !third.events.empty(); }));
    // Gives stray copies time to reach the earlier listeners. The full comparisons below then show
    // that each push went to one listener and that the dropped ones never came back.
    ASSERT_TRUE(drain(messenger()));

    EXPECT_EQ(first.events, expected);
    EXPECT_EQ(second.events, pushes({"to-second"}));
    EXPECT_EQ(third.events, pushes({"to-third"}));
    // The host sends neither errors nor an end of stream.
    for (const Received* r : {&first, &second, &third}) {
        EXPECT_EQ(r->errors, 0);
        EXPECT_EQ(r->ends, 0);
    }
}

TEST_F(HostChannelsTest, PushesFromAWorkerWhileTheListenerComesAndGoesKeepTheirOrder) {
    auto [answers, client] = initPushy();
    ASSERT_TRUE(client);
    // A large number, so that listeners can come and go while the worker is still sending.
    constexpr int kPushes = 20000;
    // Both flags cross threads and so are atomic: go releases the worker, done ends the loop that
    // changes listeners.
    std::atomic<bool> done{false};
    std::atomic<bool> go{false};
    std::thread worker([&] {
        // Start only once a listener is attached, so some pushes must arrive.
        while (!go) {
            std::this_thread::yield();
        }
        // Rising numbers allow the order to be checked without knowing which pushes were dropped
        // between two listeners.
        for (int i = 0; i < kPushes; ++i) {
            client->notify(EncodableMap{{"id", i}});
        }
        done = true;
    });
    // Callbacks keep references to these records. Holding them by pointer keeps their addresses
    // fixed when the vector grows.
    std::vector<std::unique_ptr<Received>> listeners;
    std::vector<EventSubscription> subscriptions;
    while (!done) {
        listeners.push_back(std::make_unique<Received>());
        subscriptions.push_back(listen(*listeners.back()));
        // Lets the listen request through before go is set; in later rounds setting it again
        // changes nothing.
        ASSERT_TRUE(drain(messenger(), 1));
        go = true;
        // Give the worker's first pushes a turn of the loop while someone listens.
        ASSERT_TRUE(drain(messenger(), 1));
        subscriptions.back().cancel();
    }
    worker.join();
    ASSERT_TRUE(drain(messenger()));
    size_t delivered = 0;
    for (const auto& received : listeners) {
        delivered += received->events.size();
        for (size_t i = 1; i < received->events.size(); ++i) {
            // Strictly rising within one listener, so repeats fail as well as swaps. Gaps are
            // allowed: 3, 7, 8 passes, while 3, 3 or 7, 3 does not.
            ASSERT_LT(received->events[i - 1].value("id").toInt(),
                      received->events[i].value("id").toInt());
        }
    }
    // Without this the order check would also pass if nothing had arrived at all.
    EXPECT_GT(delivered, 0u);
}

TEST_F(HostChannelsTest, NothingArrivesAndNothingBreaksOnceTheWindowIsGone) {
    auto [answers, client] = initPushy();
    ASSERT_TRUE(client);
    Received received;
    EventSubscription subscription = listen(received);
    ASSERT_TRUE(drain(messenger()));
    // The subscription is still open when the window goes and is destroyed after it. The fake
    // client dies too, but its record keeps the host's callbacks, so they can still be called
    // below.
    window_.reset();
    EXPECT_FALSE(client->alive);

    // A client thread that reports after the window went.
    std::thread worker([&] {
        client->notify(push("late"));
        client->registered(std::nullopt, "late-token");
    });
    worker.join();
    // The messenger was reached through the window and cannot be drained any more, so whatever the
    // late calls posted is run directly.
    QCoreApplication::processEvents();
    EXPECT_TRUE(answers->empty());
    EXPECT_TRUE(received.events.empty());
}

TEST_F(HostChannelsTest, PickImageFilesAnswersThePickedPathsInOrderOrAnEmptyList) {
    struct Case {
        const char* what;
        QStringList picked;
    };
    const std::vector<Case> cases = {
        {"picked", {"/home/u/b photo.png", "/home/u/a.jpg", "/tmp/c.webp"}},
        {"cancelled", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QtMessageCapture warnings(QStringLiteral("[BinaryMessenger]"));
        // The state is shared by all rounds, so old requests are removed to make a size of 1 mean
        // this round's request.
        picker_->requests.clear();
        // Arguments are ignored.
        auto answers = send(kFilePicker, "pickImageFiles", EncodableMap{{"multiple", false}});
        ASSERT_TRUE(waitUntil([&] { return picker_->requests.size() == 1; }));
        ASSERT_TRUE(drain(messenger()));
        EXPECT_TRUE(answers->empty()) << "answered before the user chose";

        picker_->requests.front()(c.picked);
        // The same callback is called a second time with another path, which must neither change
        // the answer nor add one.
        picker_->requests.front()({"/second/report.png"});
        ASSERT_TRUE(waitUntil([&] { return !answers->empty(); }));
        ASSERT_TRUE(drain(messenger()));
        ASSERT_EQ(answers->size(), 1u);
        EncodableList expected;
        // The paths are not in alphabetical order, so a host that sorted them would fail the
        // comparison.
        for (const QString& path : c.picked) {
            expected.emplace_back(path);
        }
        EXPECT_EQ(answers->front().kind(), MethodCallOutcome::Kind::Success);
        // A list even when empty, never null.
        EXPECT_EQ(answers->front().result(), EncodableValue(expected));
        EXPECT_TRUE(warnings.lines().isEmpty()) << warnings.lines().join('\n').toStdString();
    }
}

TEST_F(HostChannelsTest, ScreenCaptureAnswersTheAccessAndOnlyRequestAccessAsks) {
    // A refusal is still a successful call whose result is false, not an error, so both values go
    // through the same checks.
    for (const bool granted : {false, true}) {
        SCOPED_TRACE(granted);
        *screen_ = {granted, 0, 0};
        const MethodCallOutcome has = call(kScreenCapture, "hasAccess");
        EXPECT_EQ(has.kind(), MethodCallOutcome::Kind::Success);
        EXPECT_EQ(has.result(), EncodableValue(granted));
        EXPECT_EQ(screen_->requests, 0) << "hasAccess must not ask the user";

        const MethodCallOutcome requested = call(kScreenCapture, "requestAccess");
        EXPECT_EQ(requested.kind(), MethodCallOutcome::Kind::Success);
        EXPECT_EQ(requested.result(), EncodableValue(granted));
        // Still 1 from hasAccess: requestAccess asks directly, without a check of its own first.
        EXPECT_EQ(screen_->preflights, 1);
        EXPECT_EQ(screen_->requests, 1);
    }
}

TEST_F(HostChannelsTest, OtherMethodNamesAreNotImplementedAndTouchNothing) {
    // Method names match in exact case and per channel: pickImageFiles is known to the file picker
    // but not to screen capture.
    const std::vector<std::pair<QString, QString>> calls = {
        {kPushy, "Init_Pushy"},
        {kPushy, "register"},
        {kFilePicker, "PickImageFiles"},
        {kFilePicker, "pickimagefiles"},
        {kScreenCapture, "hasaccess"},
        {kScreenCapture, "RequestAccess"},
        {kScreenCapture, "pickImageFiles"},
    };
    for (const auto& [channel, method] : calls) {
        SCOPED_TRACE((channel + " " + method).toStdString());
        EXPECT_EQ(call(channel, method).kind(), MethodCallOutcome::Kind::NotImplemented);
    }
    EXPECT_TRUE(push_.clients.empty());
    EXPECT_TRUE(picker_->requests.empty());
    // Both counters only go up, so a sum of 0 means that neither was touched.
    EXPECT_EQ(screen_->preflights + screen_->requests, 0);
}
