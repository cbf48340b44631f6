/*
 * Checks that the seeded report conversation holds enough variety for its page, and that the app's
 * message and draft clients read and change it as expected. ReportPageWorld seeds the backend and
 * signs a user in first, and then gives the tests two views of the same data: the clients, and the
 * live conversation inside the backend. Tests look up ids and old text in the live view, act
 * through the clients and read the outcome back through them.
 */
#include "api_harness.h"
#include "test_dirs.h"

#include "dev_accounts.h"
#include "dev_chat_world.h"
#include "dev_world.h"
#include "features/conversation/data/datasources/message_draft_remote_data_source.h"
#include "features/conversation/data/datasources/message_remote_data_source.h"

#include <gtest/gtest.h>

namespace {

// The seeded report conversation with Aung Min Thu signed in; the app's own clients.
struct ReportPageWorld {
    static constexpr char slug[] = "shwe-pyi-daily-field-reports";

    ReportPageWorld() {
        seedWorld(h.backend);
        DevAccounts& accounts = DevAccounts::of(h.backend);
        DevAccounts::User* user = accounts.userWith(
            {QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
        EXPECT_NE(user, nullptr);
        h.tokens->setToken(accounts.signIn(*user, QStringLiteral("report-page-device"),
                                           QStringLiteral("desktop"), QStringLiteral("Desk")));
    }

    template <class T> T done(QCoro::Task<T> task) {
        auto result = runTask(std::move(task), 10000);
        EXPECT_TRUE(result.has_value());
        return std::move(*result);
    }

    // Returns the backend's own object and not a copy, so a change made by a client call shows
    // through a reference taken earlier. The slug has to be one that the seed creates, because the
    // lookup is dereferenced directly.
    DevChatWorld::Conversation& conversation() {
        return *DevChatWorld::of(h.backend).conversation(QString::fromLatin1(slug));
    }

    TestDirs dirs;
    ApiHarness h;
    MessageRemoteDataSourceImpl messages{*h.service, h.time};
    MessageDraftRemoteDataSourceImpl drafts{*h.service};
};

} // namespace

// Reports over six days, the user's marker in the middle, threads and an edited report.
TEST(DevReportPageContract, TheReportConversationIsSeededForThePage) {
    ReportPageWorld world;
    DevChatWorld::Conversation& c = world.conversation();
    ASSERT_GE(c.messages.size(), 20);
    EXPECT_EQ(c.aiAction, "feed");
    EXPECT_TRUE(c.chatRoleIds.contains("1"));
    // Counts calendar days and not hours: a first report on the 1st and a last one on the 4th
    // differ by 3 and fail, while the 5th gives 4 and passes.
    EXPECT_GT(c.messages.last().createdAt.date().toJulianDay() -
                  c.messages.first().createdAt.date().toJulianDay(),
              3);
    int seen = 0;
    for (const DevChatWorld::Message& m : c.messages) {
        // The conditional binds last, so a message adds 1 when user 1 sent it or has seen it, and
        // 0 otherwise.
        seen += m.senderId == "1" || m.seenAt.contains("1") ? 1 : 0;
    }
    // Strictly between none and all, so the conversation has both read and unread reports for this
    // user.
    EXPECT_GT(seen, 0);
    EXPECT_LT(seen, int(c.messages.size()));
    const Result<MessageDraftListResponse> pending =
        world.done(world.drafts.getMessageDrafts(1, QString::fromLatin1(ReportPageWorld::slug)));
    ASSERT_TRUE(pending.success());
    EXPECT_EQ(pending.success()->data.drafts.size(), 3);
}

// A comment made through the app's call is listed; an edit made through the edit call is
// in the report's edit log with the text before it.
TEST(DevReportPageContract, CommentsAndEditLogsFollowTheCalls) {
    ReportPageWorld world;
    DevChatWorld::Conversation& c = world.conversation();
    QString mine;
    QString before;
    // The loop runs on without a break, so it ends with the user's last message. Its id and text
    // are copied because the edit below changes the live message.
    for (const DevChatWorld::Message& m : c.messages) {
        if (m.senderId == "1") {
            mine = m.id;
            before = m.content;
        }
    }
    ASSERT_FALSE(mine.isEmpty());
    const Result<CommentResponseModel> created = world.done(world.messages.createComment(
        "Checked again.", mine, QString::fromLatin1(ReportPageWorld::slug)));
    ASSERT_TRUE(created.success()) << created.error().value_or("").toStdString();
    const Result<QList<CommentResponseModel>> thread =
        world.done(world.messages.getComments(mine, QString::fromLatin1(ReportPageWorld::slug)));
    ASSERT_TRUE(thread.success());
    ASSERT_FALSE(thread.success()->data.isEmpty());
    EXPECT_EQ(thread.success()->data.last().content, "Checked again.");
    EXPECT_EQ(thread.success()->data.last().name, "Aung Min Thu");

    const Result<ChatMessageModel> edited =
        world.done(world.messages.editMessage({"Counted twice.", mine, {}, {}}));
    ASSERT_TRUE(edited.success()) << edited.error().value_or("").toStdString();
    const Result<QList<EditLogEntry>> logs = world.done(world.messages.getEditLogs(mine));
    ASSERT_TRUE(logs.success());
    ASSERT_FALSE(logs.success()->data.isEmpty());
    // The text copied before the edit has to be in the first log entry, so an entry for an earlier
    // edit may not come ahead of this one.
    EXPECT_EQ(logs.success()->data.first().from, before);
    EXPECT_EQ(logs.success()->data.first().editor.name, "Aung Min Thu");
}
