/*
 * Checks a messenger that carries byte messages to a named channel's handler and brings the reply
 * back, both on the UI thread. Sending only queues the message: handler and reply run later from
 * the event loop, so tests send, wait with waitUntil() and then compare. To show that something
 * does not arrive, they use drain(), which runs the loop until work queued earlier is done. Worker
 * threads go through a copied reply or a handle, and both may outlive the messenger.
 */
#include "channel_test_support.h"

#include "framework/channels/binary_messenger.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// Counts the replies to one or more sends, keeps the latest, and notes whether all of them came on
// the UI thread.
struct Replies {
    int count = 0;
    std::optional<QByteArray> last;
    bool allOnUiThread = true;

    // The callback holds a pointer to this object, so the object must stay in place until its
    // replies have arrived.
    BinaryReply callback() {
        return [this](std::optional<QByteArray> reply) {
            ++count;
            last = std::move(reply);
            allOnUiThread = allOnUiThread && onUiThread();
        };
    }
};

class BinaryMessengerTest : public ::testing::Test {
protected:
    BinaryMessenger messenger_;
};

} // namespace

TEST_F(BinaryMessengerTest, DeliversLaterAndNeverInsideSend) {
    QByteArray received;
    messenger_.setMessageHandler("echo", [&](const QByteArray& message, BinaryReply reply) {
        received = message;
        reply(message + "!");
    });
    Replies replies;
    messenger_.send("echo", "hi", replies.callback());
    EXPECT_TRUE(received.isEmpty()) << "the handler ran inside send()";

    ASSERT_TRUE(waitUntil([&] { return replies.count == 1; }));
    EXPECT_EQ(received, "hi");
    EXPECT_EQ(replies.last, QByteArray("hi!"));
}

TEST_F(BinaryMessengerTest, NoHandlerRepliesNullopt) {
    Replies replies;
    messenger_.send("nobody", "x", replies.callback());
    // The empty reply also waits for the event loop, so a sender is never called back from inside
    // send().
    EXPECT_EQ(replies.count, 0);
    ASSERT_TRUE(waitUntil([&] { return replies.count == 1; }));
    EXPECT_FALSE(replies.last.has_value());

    messenger_.setMessageHandler("gone", [](const QByteArray&, BinaryReply reply) { reply("x"); });
    // Setting an empty handler removes the one registered before, and the channel then answers
    // like one that never had a handler.
    messenger_.setMessageHandler("gone", {});
    EXPECT_FALSE(messenger_.hasMessageHandler("gone"));
    messenger_.send("gone", "x", replies.callback());
    ASSERT_TRUE(waitUntil([&] { return replies.count == 2; }));
    EXPECT_FALSE(replies.last.has_value());
}

TEST_F(BinaryMessengerTest, ReplyFromAWorkerThreadArrivesOnTheUiThread) {
    std::thread worker;
    messenger_.setMessageHandler("slow", [&](const QByteArray& message, BinaryReply reply) {
        // Message and reply are copied into the thread because the handler returns, and its
        // parameters end, before the worker is done.
        worker = std::thread([message, reply] {
            EXPECT_FALSE(onUiThread());
            reply(message.toUpper());
        });
    });
    Replies replies;
    messenger_.send("slow", "abc", replies.callback());
    // The UI thread must keep running its event loop here: the worker's reply is handed over to it
    // and would not arrive if it blocked in join() first.
    ASSERT_TRUE(waitUntil([&] { return replies.count == 1; }));
    worker.join();
    EXPECT_TRUE(replies.allOnUiThread);
    EXPECT_EQ(replies.last, QByteArray("ABC"));
}

TEST_F(BinaryMessengerTest, OnlyTheFirstReplyCountsEvenAcrossCopiesAndThreads) {
    std::vector<std::thread> workers;
    messenger_.setMessageHandler("racy", [&](const QByteArray&, BinaryReply reply) {
        for (int i = 0; i < 8; ++i) {
            // Each thread gets its own copy of the reply, so the rule that one answer counts has
            // to be shared between the copies.
            workers.emplace_back([reply, i] { reply(QByteArray::number(i)); });
        }
    });
    Replies replies;
    messenger_.send("racy", "", replies.callback());
    ASSERT_TRUE(waitUntil([&] { return replies.count == 1; }));
    for (std::thread& worker : workers) {
        worker.join();
    }
    // The first reply may arrive while other threads have yet to call. After the joins all eight
    // have called, and draining gives a second reply the chance to show up.
    ASSERT_TRUE(drain(messenger_));
    EXPECT_EQ(replies.count, 1);
    EXPECT_TRUE(replies.allOnUiThread);
}

TEST_F(BinaryMessengerTest, ADroppedReplyDeliversNothing) {
    messenger_.setMessageHandler("silent", [](const QByteArray&, BinaryReply) {});
    Replies replies;
    messenger_.send("silent", "x", replies.callback());
    ASSERT_TRUE(drain(messenger_));
    EXPECT_EQ(replies.count, 0);
}

TEST_F(BinaryMessengerTest, SendFromAWorkerThreadIsHandledOnTheUiThread) {
    std::vector<QByteArray> received;
    bool allOnUiThread = true;
    messenger_.setMessageHandler("in", [&](const QByteArray& message, BinaryReply) {
        received.push_back(message);
        allOnUiThread = allOnUiThread && onUiThread();
    });
    // The worker sends through a handle it holds by value, not through the messenger itself.
    std::thread worker([handle = messenger_.handle()] {
        for (int i = 0; i < 100; ++i) {
            handle.send("in", QByteArray::number(i));
        }
    });
    // The event loop does not run during the join, so all 100 messages are queued before the first
    // is handled; they must come out in the order sent.
    worker.join();
    ASSERT_TRUE(waitUntil([&] { return received.size() == 100; }));
    EXPECT_TRUE(allOnUiThread);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(received[static_cast<std::size_t>(i)], QByteArray::number(i));
    }
}

// A worker answering after the window's messenger is gone must neither crash
// nor deliver to a sender that went with it.
TEST(BinaryMessengerLifetimeTest, RepliesAndSendsAfterTheMessengerIsGoneAreDropped) {
    auto messenger = std::make_unique<BinaryMessenger>();
    BinaryReply kept;
    // The handler only stores the reply, which keeps the request open until the messenger has been
    // destroyed.
    messenger->setMessageHandler(
        "later", [&](const QByteArray&, BinaryReply reply) { kept = std::move(reply); });
    int replies = 0;
    messenger->send("later", "x", [&](std::optional<QByteArray>) { ++replies; });
    ASSERT_TRUE(waitUntil([&] { return bool(kept); }));
    const MessengerHandle handle = messenger->handle();
    messenger.reset();

    std::thread worker([&] {
        kept("late");
        // Sending and posting report false once the messenger is gone, while a late reply has no
        // result and is simply dropped.
        EXPECT_FALSE(handle.send("later", "x"));
        EXPECT_FALSE(
            handle.post([](BinaryMessenger&) { ADD_FAILURE() << "ran on a dead messenger"; }));
    });
    worker.join();
    // Gives a reply that had been queued by mistake the chance to run before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(replies, 0);
}
