/*
 * Drives the app's draft and rewrite clients against a seeded backend object and compares their
 * results with the backend's own state. Building a ReportWorld seeds that backend, signs a user in
 * and stores the token, which has to happen before a client call is made. One test reads the
 * rewrite endpoint's answers, both good and bad; the other follows a single draft from its
 * creation, through the list, to the message it becomes.
 */
#include "api_harness.h"
#include "test_dirs.h"

#include "dev_accounts.h"
#include "dev_chat_world.h"
#include "dev_world.h"
#include "features/conversation/data/datasources/message_draft_remote_data_source.h"
#include "features/conversation/data/datasources/message_refactor_remote_data_source.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The seeded world with Aung Min Thu signed in; the app's own draft and rewrite clients.
struct ReportWorld {
    static constexpr char slug[] = "shwe-pyi-daily-report";

    ReportWorld() {
        seedWorld(h.backend);
        DevAccounts& accounts = DevAccounts::of(h.backend);
        DevAccounts::User* user = accounts.userWith(
            {QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
        EXPECT_NE(user, nullptr);
        h.tokens->setToken(accounts.signIn(*user, QStringLiteral("report-device"),
                                           QStringLiteral("desktop"), QStringLiteral("Desk")));
    }

    // Runs a client call to its end and moves the value out. The expectation covers just the task
    // finishing within the limit given to runTask; whether the call itself succeeded is still
    // inside the returned value and is left to the test.
    template <class T> T done(QCoro::Task<T> task) {
        auto result = runTask(std::move(task), 10000);
        EXPECT_TRUE(result.has_value());
        return std::move(*result);
    }

    TestDirs dirs;
    ApiHarness h;
    // Both clients are bound to h.service when the struct is built, so they have to stay below h
    // in the member order.
    MessageDraftRemoteDataSourceImpl drafts{*h.service};
    MessageRefactorRemoteDataSourceImpl refactor{*h.service};
};

} // namespace

TEST(DevReportContract, RewriteKeepsTokensAndDateLinesAndItsSwitchesFail) {
    ReportWorld world;
    const QString body =
        QStringLiteral("[{\"insert\":\"From: 2026-03-05\\nchecked  pumps with @[Ann](u3)\\n\"}]");
    const Result<QString> rewritten = world.done(world.refactor.refactor(body));
    ASSERT_TRUE(rewritten.success());
    const QString text = rewritten.success()->data;
    // The answer is compared as raw JSON text, so the line break is looked for in its escaped
    // form, a backslash and an n.
    EXPECT_TRUE(text.contains("From: 2026-03-05\\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Checked pumps with @[Ann](u3)")) << text.toStdString();
    struct Case {
        const char* name;
        QString message;
        // An empty optional stands for a call that reports no error: the blank answer is not
        // treated as a failure.
        std::optional<QString> error;
    };
    for (const Case& c : std::vector<Case>{
             {"not an object", "[list] x", QString("Unexpected response from refactor endpoint")},
             {"server error", "[fail] x", QString("Server Error")},
             {"blank answer", "[empty] x", std::nullopt},
         }) {
        const Result<QString> result = world.done(world.refactor.refactor(c.message));
        EXPECT_EQ(result.error(), c.error) << c.name;
    }
}

TEST(DevReportContract, SavedDraftIsListedAndSendingItPostsAReportMessage) {
    ReportWorld world;
    DevChatWorld& chat = DevChatWorld::of(world.h.backend);
    // Counted before the draft exists, because the conversation is live and grows when the draft
    // is sent.
    const int before = int(chat.conversation(ReportWorld::slug)->messages.size());
    const Result<MessageDraftModel> saved = world.done(world.drafts.createMessageDraft(
        {ReportWorld::slug, QStringLiteral("[{\"insert\":\"Stock counted\\n\"}]"), std::nullopt,
         std::nullopt, QStringLiteral("2099-01-01T08:00:00.000Z")}));
    ASSERT_TRUE(saved.success()) << saved.error().value_or("").toStdString();
    const QString id = saved.success()->data.id;
    const QList<FakeHttpRequest> posts = world.h.backend.requestsTo("/message-drafts", "POST");
    ASSERT_EQ(posts.size(), 1);
    // Keyed by part name, so the checks do not depend on the order in which the client writes the
    // form parts.
    QHash<QString, QString> fields;
    for (const FakeHttpPart& part : posts[0].multipartParts()) {
        fields.insert(part.name, QString::fromUtf8(part.body));
    }
    EXPECT_EQ(fields.value("scheduled_at"), "2099-01-01T08:00:00.000Z");
    EXPECT_EQ(fields.value("slug"), ReportWorld::slug);

    const Result<MessageDraftListResponse> listed =
        world.done(world.drafts.getMessageDrafts(1, QString::fromLatin1(ReportWorld::slug)));
    ASSERT_TRUE(listed.success());
    ASSERT_EQ(listed.success()->data.drafts.size(), 1);

    // The text sent differs from the text saved, so the check on the last message shows that the
    // content given here is posted and not the stored draft.
    const Result<QString> sent = world.done(world.drafts.sendMessageDraft(
        id, {ReportWorld::slug, QStringLiteral("[{\"insert\":\"Stock counted twice\\n\"}]")}));
    ASSERT_TRUE(sent.success());
    const auto& messages = chat.conversation(ReportWorld::slug)->messages;
    ASSERT_EQ(int(messages.size()), before + 1);
    EXPECT_EQ(messages.last().content, "[{\"insert\":\"Stock counted twice\\n\"}]");
    const Result<MessageDraftListResponse> after =
        world.done(world.drafts.getMessageDrafts(1, QString::fromLatin1(ReportWorld::slug)));
    EXPECT_TRUE(after.success()->data.drafts.isEmpty());
}
