/*
 * Checks that a cached conversation list catches up with the server and keeps its place between
 * runs. runListSync plays the part of the list state: it reads the cursor, asks whether anything
 * changed, then either stores delta pages or reloads the first page in full. The tests seed the
 * cache, script the fake backend's replies, run that routine and compare the requests, cached rows
 * and cursor. The last two tests call the repository and the check use case directly, for cursor
 * order and for sharing requests in flight.
 */
#include "conversation_repository_fixture.h"
#include "result_data.h"

#include "core/types/json_fields.h"
#include "features/conversation/data/datasources/conversation_local_data_source.h"
#include "features/conversation/data/datasources/conversation_remote_data_source.h"
#include "features/conversation/data/repositories/conversation_repository_impl.h"
#include "features/conversation/domain/usecases/check_conversations_use_case.h"
#include "features/conversation/domain/usecases/sync_conversations_use_case.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

constexpr char company[] = "co-1";
constexpr char chatList[] = "chat";

// The slug and name come from the id: "9" gives "chat-9" and "Chat 9", the text the cache
// expectations look for.
QJsonObject syncRow(const QString& id, const QString& updatedAt) {
    return QJsonObject{{"id", id},
                       {"slug", "chat-" + id},
                       {"name", "Chat " + id},
                       {"created_at", "2026-01-01T00:00:00Z"},
                       {"updated_at", updatedAt}};
}

// What the list state does with the repository: cursor, check, then delta pages until the
// server says there is no next page; without a cursor, or on a reset, the first page in full.
struct ListSyncRun {
    // Counts successful sync replies, including one that only announces a reset; a failed request
    // is not counted.
    int pages = 0;
    bool fullReload = false;
    std::optional<QString> error;
};

// The shared pointers are taken by value so that the coroutine's frame keeps both objects alive
// while it is suspended.
QCoro::Task<ListSyncRun> runListSync(std::shared_ptr<ConversationRepository> repository,
                                     std::shared_ptr<CheckConversationsUseCase> check) {
    ListSyncRun run;
    SyncConversationsUseCase sync(repository);
    QCoro::Task<std::optional<ConversationCursor>> reading =
        repository->getCachedConversationCursor(company, chatList);
    std::optional<ConversationCursor> cursor = co_await reading;
    // Without a cursor there is no point to sync from, so the check and the delta pages are
    // skipped.
    bool reload = !cursor;
    if (cursor) {
        QCoro::Task<Result<ConversationCheckResult>> checking =
            check->call("chat", company, false, cursor->updatedSince);
        const Result<ConversationCheckResult> checked = co_await checking;
        if (checked.isFailure()) {
            // Returning here leaves the cached rows and the cursor as they were.
            run.error = checked.error();
            co_return run;
        }
        const ConversationCheckResult result = *checked.data();
        // A reset overrides the comparison of times: the cursor no longer fits the server's list,
        // so even an unchanged time must lead to a reload.
        if (result.reset) {
            reload = true;
        } else if (!result.hasChangesSince(json_fields::parseIsoDateTime(cursor->updatedSince))) {
            co_return run;
        }
    }
    // The cursor has a value whenever this loop runs, because reload starts as true without one.
    while (!reload) {
        QCoro::Task<Result<ConversationSyncResponseModel>> paging =
            sync.call("chat", company, false, cursor->sinceId, cursor->updatedSince);
        const Result<ConversationSyncResponseModel> page = co_await paging;
        if (page.isFailure()) {
            run.error = page.error();
            co_return run;
        }
        ++run.pages;
        const ConversationSyncResponseModel delta = *page.data();
        // Tested before anything is cached, so rows that came with a reset do not get into the old
        // list.
        if (delta.reset) {
            reload = true;
            break;
        }
        // Rows are stored before the cursor moves. If the run stops in between, the same page is
        // fetched again; in the opposite order its rows would be skipped.
        QCoro::Task<void> caching =
            repository->cacheConversations(company, delta.conversations, chatList);
        co_await caching;
        // Time and id form one position, so the cursor moves only when the page supplies both.
        if (delta.nextSince && delta.nextSinceId) {
            cursor = ConversationCursor{*delta.nextSince, *delta.nextSinceId};
            QCoro::Task<void> storing =
                repository->persistConversationSyncCursor(company, *cursor, chatList);
            co_await storing;
        }
        if (!delta.hasNext) {
            co_return run;
        }
    }
    run.fullReload = true;
    QCoro::Task<Result<QList<ConversationModel>>> loading =
        repository->getConversations("chat", company, false, 1, 30, std::nullopt);
    const Result<QList<ConversationModel>> first = co_await loading;
    // Nothing has been cleared yet, so a failed reload keeps the old list and cursor.
    if (first.isFailure()) {
        run.error = first.error();
        co_return run;
    }
    // The old position must go with the old list. With none stored, the next cursor is taken from
    // the cached rows.
    QCoro::Task<void> clearing = repository->clearConversationSyncCursor(company, chatList);
    co_await clearing;
    QCoro::Task<void> reconciling =
        repository->reconcileCachedConversations(company, *first.data(), true, chatList);
    co_await reconciling;
    co_return run;
}

class ConversationSyncTest : public ConversationRepoTest {
protected:
    void SetUp() override {
        // Must come first, as it creates the database and preferences that the local data source
        // is built on.
        ConversationRepoTest::SetUp();
        local = std::make_shared<ConversationLocalDataSource>(db->cachedConversationsDao(), prefs);
        remote = std::make_shared<ConversationRemoteDataSourceImpl>(*h.service, h.time);
        repository = std::make_shared<ConversationRepositoryImpl>(remote, local, nullptr);
        check = std::make_shared<CheckConversationsUseCase>(repository);
    }

    // Joins slug and name, as in "chat-2=Chat 2", so one comparison covers order, identity and
    // renames. A row without a name ends in "=".
    QStringList cachedSlugs() {
        QStringList slugs;
        for (const ConversationModel& row :
             await(repository->getCachedConversations(company, 100, chatList))) {
            slugs.append(row.slug + "=" + row.name.value_or(QString()));
        }
        return slugs;
    }

    // Stores rows but no cursor. The first sync therefore starts from the newest row, id "2" at
    // 10:00, and not from "c1" at 09:00.
    void seedCache() {
        QList<ConversationModel> rows{
            ConversationModel::fromJson(QJsonObject{{"id", "c1"},
                                                    {"slug", "chat-one"},
                                                    {"name", "One"},
                                                    {"created_at", "2026-01-01T00:00:00Z"},
                                                    {"updated_at", "2026-02-01T09:00:00Z"}}),
            ConversationModel::fromJson(syncRow("2", "2026-02-01T10:00:00Z"))};
        await(repository->reconcileCachedConversations(company, rows, true, chatList));
    }

    std::shared_ptr<ConversationLocalDataSource> local;
    std::shared_ptr<ConversationRemoteDataSourceImpl> remote;
    std::shared_ptr<ConversationRepositoryImpl> repository;
    std::shared_ptr<CheckConversationsUseCase> check;
};

} // namespace

TEST_F(ConversationSyncTest, ACheckThatSaysSyncPagesUntilTheCursorIsCurrentThenStops) {
    seedCache();
    h.backend.onJson("GET", "/conversation/check", 200,
                     conversationRepoFixture("check_needs_sync.json"));
    int syncCalls = 0;
    // Calls after the second would get page two again, so a loop that fails to stop shows up in
    // the counts.
    h.backend.on("GET", "/conversation/sync", [&syncCalls](const FakeHttpRequest&) {
        ++syncCalls;
        return FakeHttpReply::json(
            200, conversationRepoFixture(syncCalls == 1 ? "sync_page_1.json" : "sync_page_2.json"));
    });

    const ListSyncRun run = await(runListSync(repository, check));

    // The streamed text is evaluated only when the expectation fails, and then the error does hold
    // a value.
    EXPECT_FALSE(run.error.has_value()) << run.error->toStdString();
    EXPECT_EQ(run.pages, 2);
    EXPECT_FALSE(run.fullReload);
    const auto checks = h.backend.requestsTo("/conversation/check");
    ASSERT_EQ(checks.size(), 1);
    EXPECT_EQ(checks[0].query.queryItemValue("since", QUrl::FullyDecoded), "2026-02-01T10:00:00Z");
    const auto pages = h.backend.requestsTo("/conversation/sync");
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].query.queryItemValue("since_id", QUrl::FullyDecoded), "2");
    // The second request starts where the first page said to continue, not at the seeded row.
    EXPECT_EQ(pages[1].query.queryItemValue("since", QUrl::FullyDecoded), "2026-02-01T11:30:00Z");
    EXPECT_EQ(pages[1].query.queryItemValue("since_id", QUrl::FullyDecoded), "c4");
    EXPECT_EQ(pages[1].query.queryItemValue("per_page", QUrl::FullyDecoded), "30");
    // Newest first; the renamed row replaced its older copy.
    EXPECT_EQ(cachedSlugs(), (QStringList{"chat-one=One renamed", "chat-four=Four",
                                          "chat-three=Three", "chat-2=Chat 2"}));
    // The last page's position was stored too, although no page follows it; the next check starts
    // from there.
    const auto cursor = await(repository->getCachedConversationCursor(company, chatList));
    EXPECT_EQ(cursor, (ConversationCursor{"2026-02-01T12:00:00Z", "c1"}));

    // Current now: the next check says nothing changed and no page is fetched.
    h.backend.onJson(
        "GET", "/conversation/check", 200,
        QJsonObject{{"need_to_sync", false}, {"latest_updated_at", "2026-02-01T12:00:00Z"}});
    const ListSyncRun again = await(runListSync(repository, check));
    EXPECT_EQ(again.pages, 0);
    EXPECT_EQ(h.backend.requestsTo("/conversation/check")
                  .last()
                  .query.queryItemValue("since", QUrl::FullyDecoded),
              "2026-02-01T12:00:00Z");
    // Still two, so the second run ended after its check.
    EXPECT_EQ(syncCalls, 2);
}

TEST_F(ConversationSyncTest, AResetReplacesTheCachedListWithTheFirstPage) {
    seedCache();
    // A stored cursor is set on purpose, so the test can show that the reload removes it and not
    // just the rows.
    await(repository->persistConversationSyncCursor(
        company, ConversationCursor{"2026-02-01T10:00:00Z", "2"}, chatList));
    // The flag sits inside a data wrapper here, while other tests send the check's fields at the
    // top level; both forms are read.
    h.backend.onJson("GET", "/conversation/check", 200,
                     QJsonObject{{"data", QJsonObject{{"reset", true}}}});
    h.backend.onJson("GET", "/conversation/list", 200,
                     QJsonObject{{"data", QJsonArray{syncRow("9", "2026-02-02T08:00:00Z")}}});

    const ListSyncRun run = await(runListSync(repository, check));

    EXPECT_TRUE(run.fullReload);
    EXPECT_EQ(run.pages, 0);
    EXPECT_TRUE(h.backend.requestsTo("/conversation/sync").isEmpty());
    // Both seeded rows are gone: the first page replaced the list instead of being merged into it.
    EXPECT_EQ(cachedSlugs(), QStringList{"chat-9=Chat 9"});
    // The stored cursor went with the old list; the next one comes from the new rows.
    EXPECT_EQ(await(repository->getCachedConversationCursor(company, chatList)),
              (ConversationCursor{"2026-02-02T08:00:00Z", "9"}));
}

TEST_F(ConversationSyncTest, ASyncPageWithResetAlsoReloadsInFull) {
    seedCache();
    h.backend.onJson("GET", "/conversation/check", 200,
                     conversationRepoFixture("check_needs_sync.json"));
    // The check asked for a normal sync, so here the reset is first learned from the page itself
    // and has to break the loop.
    h.backend.onJson("GET", "/conversation/sync", 200, QJsonObject{{"reset", true}});
    h.backend.onJson("GET", "/conversation/list", 200,
                     QJsonObject{{"data", QJsonArray{syncRow("5", "2026-02-03T08:00:00Z")}}});

    const ListSyncRun run = await(runListSync(repository, check));

    EXPECT_TRUE(run.fullReload);
    EXPECT_EQ(cachedSlugs(), QStringList{"chat-5=Chat 5"});
}

TEST_F(ConversationSyncTest, AnInterruptedSyncResumesFromTheStoredCursor) {
    seedCache();
    h.backend.onJson("GET", "/conversation/check", 200,
                     conversationRepoFixture("check_needs_sync.json"));
    int syncCalls = 0;
    h.backend.on("GET", "/conversation/sync", [&syncCalls](const FakeHttpRequest&) {
        ++syncCalls;
        // Only the second request fails, so page one is already stored when the run breaks off and
        // the third request can deliver page two.
        if (syncCalls == 2) {
            return FakeHttpReply::json(500, QJsonObject{});
        }
        return FakeHttpReply::json(
            200, conversationRepoFixture(syncCalls == 1 ? "sync_page_1.json" : "sync_page_2.json"));
    });

    // The run ends with the error, which also shows that this 500 is not retried; a retry would
    // have received page two.
    const ListSyncRun broken = await(runListSync(repository, check));
    EXPECT_EQ(broken.error, QString("Something went wrong on our side. Please try again."));
    // The position from page one survived the failure, so its rows need not be fetched again.
    EXPECT_EQ(await(repository->getCachedConversationCursor(company, chatList)),
              (ConversationCursor{"2026-02-01T11:30:00Z", "c4"}));

    // A new repository over the same database and preferences, as after a restart.
    auto reopened = std::make_shared<ConversationRepositoryImpl>(
        remote, std::make_shared<ConversationLocalDataSource>(db->cachedConversationsDao(), prefs),
        nullptr);
    const ListSyncRun resumed =
        await(runListSync(reopened, std::make_shared<CheckConversationsUseCase>(reopened)));
    EXPECT_FALSE(resumed.error.has_value());
    // Only the page that failed is fetched; starting over would have taken two.
    EXPECT_EQ(resumed.pages, 1);
    EXPECT_EQ(h.backend.requestsTo("/conversation/check")
                  .last()
                  .query.queryItemValue("since", QUrl::FullyDecoded),
              "2026-02-01T11:30:00Z");
    const auto pages = h.backend.requestsTo("/conversation/sync");
    // Page one, the failed request and the resumed one.
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[2].query.queryItemValue("since", QUrl::FullyDecoded), "2026-02-01T11:30:00Z");
    EXPECT_EQ(pages[2].query.queryItemValue("since_id", QUrl::FullyDecoded), "c4");
    EXPECT_EQ(cachedSlugs().first(), "chat-one=One renamed");
}

TEST_F(ConversationSyncTest, OlderCursorsNeverOverwriteANewerOne) {
    seedCache();
    await(repository->persistConversationSyncCursor(
        company, ConversationCursor{"2026-02-05T00:00:00Z", "c9"}, chatList));
    // The older position is dropped without an error, so a late write cannot move the list back
    // and make it fetch the same changes again.
    await(repository->persistConversationSyncCursor(
        company, ConversationCursor{"2026-02-04T00:00:00Z", "c8"}, chatList));
    EXPECT_EQ(await(repository->getCachedConversationCursor(company, chatList)),
              (ConversationCursor{"2026-02-05T00:00:00Z", "c9"}));
}

TEST_F(ConversationSyncTest, IdenticalChecksInFlightShareOneRequest) {
    std::vector<FakeHttpResponder*> pending;
    // Holding the responders keeps the requests open, so the calls below overlap for certain.
    h.backend.onDeferred("GET", "/conversation/check",
                         [&pending](const FakeHttpRequest&, FakeHttpResponder* responder) {
                             pending.push_back(responder);
                         });
    TaskResult<Result<ConversationCheckResult>> first(
        check->call("chat", company, false, QString("2026-02-01T10:00:00Z")));
    TaskResult<Result<ConversationCheckResult>> second(
        check->call("chat", company, false, QString("2026-02-01T10:00:00Z")));
    // Differs from the others in one flag only, which is enough to make it a separate request.
    TaskResult<Result<ConversationCheckResult>> otherList(
        check->call("chat", company, true, QString("2026-02-01T10:00:00Z")));
    // Three calls lead to two requests: the first two share one and the third has its own.
    ASSERT_TRUE(spinUntil([&] { return pending.size() == 2; }));
    EXPECT_EQ(check->inFlightCount(), 2);
    for (FakeHttpResponder* responder : pending) {
        responder->send(FakeHttpReply::json(200, QJsonObject{{"need_to_sync", true}}));
    }
    ASSERT_TRUE(spinUntil([&] { return first.isDone() && second.isDone() && otherList.isDone(); }));
    EXPECT_EQ(first.get().data()->needToSync, true);
    // The caller that joined the shared request gets the same data as the one that started it.
    EXPECT_EQ(dataCopy(first.get()), dataCopy(second.get()));
    EXPECT_EQ(h.backend.requestsTo("/conversation/check").size(), 2);
    // Finished checks leave the table. If they stayed, the later call would be handed the old
    // answer instead of asking the server.
    EXPECT_EQ(check->inFlightCount(), 0);

    // Once completed, the same check asks again.
    h.backend.onJson("GET", "/conversation/check", 200, QJsonObject{{"need_to_sync", false}});
    auto later = await(check->call("chat", company, false, QString("2026-02-01T10:00:00Z")));
    EXPECT_EQ(later.data()->needToSync, false);
    // Two requests from the overlapping calls and one from the later call.
    EXPECT_EQ(h.backend.requestsTo("/conversation/check").size(), 3);
}
