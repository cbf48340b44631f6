/*
 * Exercises the dev backend's assistant through the app's ask clients: conversations, message
 * lists, retention, clearing, streamed answers and scan areas. AskWorld seeds the backend, speeds
 * up streaming, signs a user in and gathers that user's companies. A test then gets a conversation
 * slug from createAsk and hands it to the clients, since messages and clean-up settings are
 * addressed by slug. Answers are pulled one chunk at a time until the done chunk arrives.
 */
#include "api_harness.h"
#include "test_dirs.h"

#include "dev_accounts.h"
#include "dev_chat_world.h"
#include "dev_world.h"
#include "features/ask/data/datasources/ask_answer_stream.h"
#include "features/ask/data/datasources/ask_scan_type_remote_data_source.h"
#include "features/ask/data/datasources/cleanup_remote_data_source.h"
#include "features/ask/data/datasources/message_remote_data_source.h"
#include "features/ask/data/repositories/ask_scan_type_repository_impl.h"
#include "features/ask/data/repositories/cleanup_repository_impl.h"
#include "features/ask/domain/usecases/clear_messages_now_use_case.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The seeded world with Aung Min Thu signed in; the assistant's own message client.
struct AskWorld {
    // The order matters: seeding creates the accounts, the lookup finds one of them, and both the
    // token and the company list depend on that user.
    AskWorld() {
        seedWorld(h.backend);
        // What arrives is read, not when: the answer streams without a reading pace.
        DevChatWorld::of(h.backend).streamTickMs = 1;
        DevAccounts& accounts = DevAccounts::of(h.backend);
        user = accounts.userWith(
            {QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
        EXPECT_NE(user, nullptr);
        h.tokens->setToken(accounts.signIn(*user, QStringLiteral("ask-device"),
                                           QStringLiteral("desktop"), QStringLiteral("Desk")));
        // Pending memberships are skipped, so the tests can index companies[0] and companies[1]
        // and open conversations there.
        for (const DevAccounts::Membership& m : accounts.memberships(user->id)) {
            if (!m.pending) {
                companies.append(m.companyId);
            }
        }
    }

    // Runs a coroutine to its result within waitMs milliseconds and moves the value out; a task
    // that does not finish in time is recorded as a failure.
    template <class T> T done(QCoro::Task<T> task, int waitMs = 10000) {
        auto result = runTask(std::move(task), waitMs);
        EXPECT_TRUE(result.has_value());
        return std::move(*result);
    }
    // Posts the raw request instead of using a typed client, so a test can tell an absent field
    // from one holding a default. Calling it again for the same company returns the existing
    // conversation, which makes it a way to reread settings as well. A reply without a data object
    // yields an empty object.
    QJsonObject createAsk(const QString& companyId) {
        const HttpResponse reply = done(h.repo->post(QStringLiteral("/conversation/create/ask"),
                                                     QJsonObject{{"type", "private"},
                                                                 {"name", "Personal Chat Room"},
                                                                 {"company_id", companyId}}));
        return reply.data.toObject().value("data").toObject();
    }

    TestDirs dirs;
    ApiHarness h;
    ask::MessageRemoteDataSourceImpl messages{*h.service};
    DevAccounts::User* user = nullptr;
    QStringList companies;
};

} // namespace

TEST(DevAskContract, OneConversationPerCompanyWithItsSeededQuestionAndAnswer) {
    AskWorld world;
    // Two companies are needed, one for the repeated call and one for the contrast.
    ASSERT_GE(world.companies.size(), 2);
    const QJsonObject first = world.createAsk(world.companies[0]);
    // Asking twice must give the same slug: the call finds the conversation instead of adding a
    // second one.
    EXPECT_EQ(world.createAsk(world.companies[0]).value("slug"), first.value("slug"));
    EXPECT_EQ(first.value("retention_days").toInt(), 7);
    EXPECT_TRUE(first.value("supports_vision").toBool());
    const QJsonObject other = world.createAsk(world.companies[1]);
    EXPECT_NE(other.value("slug"), first.value("slug"));
    // Tested with contains() because toInt() and toBool() would read an absent key as 0 and false,
    // hiding the difference between missing and switched off.
    EXPECT_FALSE(other.contains("retention_days"));
    EXPECT_FALSE(other.contains("supports_vision"));

    const QString slug = first.value("slug").toString();
    const Result<ask::MessageListResponse> page =
        world.done(world.messages.getMessageList(1, std::nullopt, slug));
    ASSERT_TRUE(page.isSuccess()) << page.error().value_or("").toStdString();
    const QList<ask::ChatMessageModel>& rows = page.success()->data.data;
    // The seeded pair, one question and one answer. The size is asserted before the search so that
    // a missing row fails here with a clear count.
    ASSERT_EQ(rows.size(), 2);
    // The user's own question names the user as its sender, as the socket's copy does.
    const auto own = std::find_if(rows.cbegin(), rows.cend(),
                                  [](const ask::ChatMessageModel& m) { return m.isMe; });
    ASSERT_NE(own, rows.cend());
    EXPECT_EQ(own->senderId, world.user->id);

    // The clean-up calls change what is served afterwards.
    ask::CleanupRemoteDataSourceImpl cleanup(*world.h.service);
    // The first conversation started at 7 days; after this call the same conversation, fetched
    // again through createAsk, must report 30.
    ASSERT_TRUE(world.done(cleanup.setRetention(30, slug)).isSuccess());
    EXPECT_EQ(world.createAsk(world.companies[0]).value("retention_days").toInt(), 30);
    // Built through its repository and data source as a full chain, with the harness clock passed
    // in so the test decides what "now" is.
    ask::ClearMessagesNowUseCase clearNow(
        std::make_shared<ask::CleanupRepositoryImpl>(
            std::make_shared<ask::CleanupRemoteDataSourceImpl>(*world.h.service)),
        world.h.time);
    // The clock is set a minute past the real time before clearing, and the list read afterwards
    // must be empty.
    world.h.time.setNow(QDateTime::currentDateTime().addSecs(60));
    ASSERT_TRUE(world.done(clearNow.call(slug)).isSuccess());
    const Result<ask::MessageListResponse> cleared =
        world.done(world.messages.getMessageList(1, std::nullopt, slug));
    ASSERT_TRUE(cleared.isSuccess());
    EXPECT_TRUE(cleared.success()->data.data.isEmpty());
}

TEST(DevAskContract, AQuestionStreamsItsAnswerWhichTheListThenServesCut) {
    AskWorld world;
    const QString slug = world.createAsk(world.companies[0]).value("slug").toString();
    // No scan types are given here, unlike in the scan area test. The stream is only a handle:
    // chunks come from the next() calls below.
    const std::shared_ptr<ask::AskAnswerStream> stream =
        world.messages.sendMessageStream(std::nullopt, QStringLiteral("What is due today?"), slug,
                                         QStringLiteral("text"), std::nullopt);
    QStringList progress;
    QString pieces;
    std::optional<ask::AskStreamChunk> doneChunk;
    // The limit of 400 pulls ends the loop if no done chunk ever comes; the assertion after the
    // loop then reports it.
    for (int i = 0; i < 400 && !doneChunk; ++i) {
        // One pull at a time: the event loop spins until this task has finished, for up to 10
        // seconds, and only then is its value read.
        TaskResult<std::optional<ask::AskStreamChunk>> pull(stream->next());
        ASSERT_TRUE(spinUntil([&] { return pull.isDone(); }, 10000));
        const std::optional<ask::AskStreamChunk> chunk = pull.get();
        // An empty value would mean the stream ended early, which counts as a failure because done
        // has to come first.
        ASSERT_TRUE(chunk);
        ASSERT_NE(chunk->kind, ask::AskStreamEventKind::error)
            << chunk->errorMessage->toStdString() << " after " << progress.size() << " progress, "
            << pieces.size() << " chars";
        if (chunk->kind == ask::AskStreamEventKind::progress) {
            // Progress names are kept in order of arrival, as the check below compares the whole
            // sequence and not just its members.
            progress << chunk->progressMessage.value_or("");
        } else if (chunk->kind == ask::AskStreamEventKind::delta) {
            // Deltas hold only the new text, so they are joined in order. The result is the
            // reference for both the done chunk and the stored message.
            pieces += chunk->text;
        } else if (chunk->kind == ask::AskStreamEventKind::done) {
            doneChunk = chunk;
        }
    }
    ASSERT_TRUE(doneChunk);
    EXPECT_EQ(progress,
              (QStringList{"searching_conversation", "searching_note", "generating_response"}));
    // Myanmar characters cut across writes arrive whole.
    EXPECT_EQ(doneChunk->content, pieces);
    EXPECT_TRUE(pieces.contains(QStringLiteral("မင်္ဂလာပါ")));
    EXPECT_TRUE(pieces.contains("```python"));

    const Result<ask::MessageListResponse> page =
        world.done(world.messages.getMessageList(1, std::nullopt, slug));
    ASSERT_TRUE(page.isSuccess());
    // The new answer heads the list, and its id is the one the done chunk announced, so a client
    // can match what it streamed with what it later loads.
    const ask::ChatMessageModel& answer = page.success()->data.data.first();
    EXPECT_EQ(answer.id, doneChunk->messageId);
    // The list marks the answer as shortened; fetching it by id must give back the full text,
    // equal to the joined deltas.
    EXPECT_TRUE(answer.seeMore);
    const Result<ask::ChatMessageModel> full = world.done(world.messages.seeMoreMessage(answer.id));
    ASSERT_TRUE(full.isSuccess());
    EXPECT_EQ(full.success()->data.content, pieces);
}

TEST(DevAskContract, ScanAreasWithTheirIconsAndAnAnswerThatNamesTheChosenOnes) {
    AskWorld world;
    ask::AskScanTypeRepositoryImpl areas(
        std::make_shared<ask::AskScanTypeRemoteDataSourceImpl>(*world.h.service));
    const Result<QList<ask::AskScanType>> listed = world.done(areas.getScanTypes());
    ASSERT_TRUE(listed.isSuccess()) << listed.error().value_or("").toStdString();
    const QList<ask::AskScanType>& types = listed.success()->data;
    // Seven areas, of which the first stands for all of them. Five carry an icon, so two pass
    // through the loop below without a download.
    ASSERT_EQ(types.size(), 7);
    EXPECT_TRUE(types.first().isAll());
    int withIcon = 0;
    for (const ask::AskScanType& type : types) {
        if (!type.url) {
            continue;
        }
        ++withIcon;
        // The address is fetched through the same repository as other calls. The body must open
        // with the svg tag itself, with no XML declaration or blank in front.
        const HttpResponse icon = world.done(world.h.repo->downloadBytes(*type.url));
        EXPECT_EQ(icon.statusCode, 200) << type.value.toStdString();
        EXPECT_TRUE(icon.body.startsWith("<svg")) << type.value.toStdString();
    }
    EXPECT_EQ(withIcon, 5);
    // One area has no label: it is shown by its value.
    EXPECT_EQ(std::count_if(types.cbegin(), types.cend(),
                            [](const ask::AskScanType& t) { return t.label == t.value; }),
              1);

    const QString slug = world.createAsk(world.companies[0]).value("slug").toString();
    // The areas are sent by value, note and task, while the answer must open with their labels,
    // Notes and Tasks, in the order sent.
    const std::shared_ptr<ask::AskAnswerStream> stream = world.messages.sendMessageStream(
        QStringList{"note", "task"}, QStringLiteral("What changed?"), slug, QStringLiteral("text"),
        std::nullopt);
    std::optional<ask::AskStreamChunk> doneChunk;
    for (int i = 0; i < 400 && !doneChunk; ++i) {
        TaskResult<std::optional<ask::AskStreamChunk>> pull(stream->next());
        ASSERT_TRUE(spinUntil([&] { return pull.isDone(); }, 10000));
        const std::optional<ask::AskStreamChunk> chunk = pull.get();
        ASSERT_TRUE(chunk);
        ASSERT_NE(chunk->kind, ask::AskStreamEventKind::error);
        // Only the finished text matters here, so progress and delta chunks are pulled and
        // dropped.
        if (chunk->kind == ask::AskStreamEventKind::done) {
            doneChunk = chunk;
        }
    }
    ASSERT_TRUE(doneChunk);
    EXPECT_TRUE(doneChunk->content.value_or("").startsWith("Scanned areas: Notes, Tasks"))
        << doneChunk->content.value_or("").left(60).toStdString();
}
