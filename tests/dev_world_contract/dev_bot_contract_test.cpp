/*
 * Runs the app's bot client against the seeded dev backend in a single pass: list the bots, read
 * the conversations one can be attached to, replace its set, and create a new bot. The steps build
 * on each other, as the first bot's id from the list is used for the reads and the attach that
 * follow.
 */
#include "api_harness.h"

#include "dev_accounts.h"
#include "dev_world.h"
#include "features/member/data/datasources/bot_remote_datasource.h"

#include <gtest/gtest.h>

namespace {

// The seeded world with Aung Min Thu signed in; the app's own bot client.
struct BotWorld {
    BotWorld() {
        seedWorld(h.backend);
        DevAccounts& accounts = DevAccounts::of(h.backend);
        DevAccounts::User* user = accounts.userWith(
            {QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
        EXPECT_NE(user, nullptr);
        if (user) {
            h.tokens->setToken(accounts.signIn(*user, QStringLiteral("bot-device"),
                                               QStringLiteral("desktop"), QStringLiteral("Desk")));
        }
    }
    // Throws when the task gives no result within 10 seconds, which ends the test there instead of
    // going on without a value.
    template <class T> T finish(QCoro::Task<T> task) {
        auto result = runTask(std::move(task), 10000);
        if (!result) {
            throw std::runtime_error("the call did not finish");
        }
        return std::move(*result);
    }

    ApiHarness h;
    // The function returns the upper bound it is given, so any value the client draws through it
    // is the same on every run.
    BotRemoteDatasource bots{*h.service, h.time, [](std::int64_t max) { return max; }};
};

} // namespace

TEST(DevBotContract, BotsDrainWholeAndAttachReplacesTheSet) {
    BotWorld world;
    const auto bots = world.finish(world.bots.fetchBots());
    ASSERT_TRUE(bots.isSuccess()) << bots.failure()->message.toStdString();
    ASSERT_EQ(bots.data()->size(), 3);
    // Refers into the list held by bots, which therefore has to outlive every use of the id below.
    const CompanyBot& assistant = bots.data()->first();
    EXPECT_TRUE(assistant.hasWebhookSecret);
    EXPECT_EQ(assistant.conversations.size(), 2);
    EXPECT_FALSE(bots.data()->at(1).profile.has_value());

    const auto attachable = world.finish(world.bots.fetchAttachableConversations(assistant.id));
    ASSERT_TRUE(attachable.isSuccess());
    // The client walks the pages itself: 45 conversations come back as one list although the
    // backend saw three requests.
    EXPECT_EQ(attachable.data()->size(), 45);
    EXPECT_EQ(world.h.backend.requestsTo("/bots/1/attachable-conversations").size(), 3);

    // The bot had two conversations. After attaching a single slug it has exactly that one, so the
    // call sets the list and does not add to it.
    ASSERT_TRUE(
        world.finish(world.bots.attachConversations(assistant.id, {"bot-room-9"})).isSuccess());
    const auto after = world.finish(world.bots.fetchBot(assistant.id));
    ASSERT_TRUE(after.isSuccess());
    ASSERT_EQ(after.data()->conversations.size(), 1);
    EXPECT_EQ(after.data()->conversations.first().slug, "bot-room-9");

    BotPayload payload;
    payload.name = "Night Watch";
    const auto created = world.finish(world.bots.createBot(payload));
    ASSERT_TRUE(created.isSuccess());
    // The key comes with the creation reply, next to the bot and not inside it.
    EXPECT_TRUE(created.data()->apiKey.startsWith("dev_bot_"));
    EXPECT_EQ(created.data()->bot.name, "Night Watch");
}
