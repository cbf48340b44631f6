/*
 * Checks how the repository keeps the cached keyword list in step with the server. A load without
 * a stored cursor fetches the whole list and seeds a cursor. A load with one asks the check route
 * first, and the reply decides between serving the cache, draining delta pages from the sync route
 * and fetching the list again. The tests tell these paths apart by counting requests per route, so
 * many clear the request log after the preparing load. Two tests cover what disturbs this cycle,
 * concurrent callers and a change of company, and the last covers sending the check over the
 * socket.
 */
#include "ai_mention_fixture.h"

#include "features/ai_mention/data/datasources/ai_mention_remote_datasource.h"
#include "features/ai_mention/data/datasources/mentionable_keywords_local_data_source.h"
#include "features/ai_mention/data/repositories/ai_mention_repository_impl.h"
#include "features/ai_mention/domain/repositories/ai_mention_repository.h"

#include "framework/async/coro.h"

#include <QCoreApplication>
#include <QJsonArray>

namespace {

constexpr char kRepoList[] = "/mentionable-keywords";
constexpr char kRepoCheck[] = "/mentionable-keywords/check";
constexpr char kRepoSync[] = "/mentionable-keywords/sync";

class AiMentionRepositoryTest : public AiMentionTest {
protected:
    // The stamp of k2 is the newest, so a cold load seeds the cursor with exactly that text. Later
    // cases depend on its spelling, fractional digits included.
    void SetUp() override {
        AiMentionTest::SetUp();
        server->put("k1", "Budget", "2024-05-01T09:00:00.000000Z");
        server->put("k2", "Bugs", "2024-05-02T09:00:00.000000Z");
    }
    Result<QList<MentionableKeyword>> load() {
        return awaitCall(repository()->getMentionableKeywords());
    }
    std::optional<MentionableKeywordsCursor> cursor() {
        return awaitCall(repository()->getCachedMentionableKeywordsCursor());
    }
    // Waits on real time while virtual time runs on, so retry pauses pass.
    template <class T> T awaitAdvancing(QCoro::Task<T> task) {
        TaskResult<T> result(std::move(task));
        // Gives up after 2000 steps, which is 2000 x 250 = 500,000 on the virtual clock. Calls
        // that retry against a stopped backend need this, because awaitCall does not move virtual
        // time.
        for (int i = 0; i < 2000 && !result.isDone(); ++i) {
            // Real time for the sockets to answer, then the next virtual step.
            SocketHarness::spin([&result] { return result.isDone(); }, 10);
            h.time.advance(250);
        }
        if (!result.isDone()) {
            throw std::runtime_error("the call did not finish");
        }
        return std::move(result.get());
    }
    // One delta page of the sync route, answered by `page` (numbered from 1).
    void serveSyncPages(std::function<QJsonObject(int page)> page) {
        // The page number is the count of sync requests in the log, the current one included.
        // Clearing the log therefore starts the numbering at 1 again.
        h.backend.on("GET", kRepoSync, [this, page](const FakeHttpRequest&) {
            return FakeHttpReply::json(200, page(requestCount(kRepoSync)));
        });
    }
    void serveCheck(const QJsonObject& reply) { h.backend.onJson("GET", kRepoCheck, 200, reply); }
};

} // namespace

TEST_F(AiMentionRepositoryTest, AColdLoadStoresTheListAndItsCursorAndServesTheCacheOffline) {
    const Result<QList<MentionableKeyword>> first = load();
    ASSERT_TRUE(first.isSuccess());
    EXPECT_EQ(keywordNames(first.success()->data), (QStringList{"Budget", "Bugs"}));
    EXPECT_EQ(requestCount(kRepoList), 1);
    EXPECT_EQ(requestCount(kRepoCheck), 0) << "the rows gave the seed";
    EXPECT_EQ(cursor(), (MentionableKeywordsCursor{"2024-05-02T09:00:00.000000Z", ""}));

    // Without the network: a lost cursor makes a cold load, which fails and serves the cache.
    awaitCall(local()->clearSyncCursor());
    // Rows without updated_at are stored so that no cursor can be derived from them. The offline
    // load then starts cold, and the order of the cached rows rests on the ids: k2 before k1.
    ASSERT_TRUE(awaitCall(local()->replaceAll(
        {MentionableKeywordModel::fromJson(QJsonObject{{"id", "k1"}, {"name", "Budget"}}),
         MentionableKeywordModel::fromJson(QJsonObject{{"id", "k2"}, {"name", "Bugs"}})},
        QDateTime::currentDateTime())));
    ASSERT_EQ(cursor(), std::nullopt);
    // From here on requests fail, and the loads go through awaitAdvancing so that their retry
    // pauses pass on virtual time.
    h.backend.stop();
    const Result<QList<MentionableKeyword>> offline =
        awaitAdvancing(repository()->getMentionableKeywords());
    ASSERT_TRUE(offline.isSuccess());
    EXPECT_EQ(keywordNames(offline.success()->data), (QStringList{"Bugs", "Budget"}))
        << "undated rows, the larger id first";

    // An empty cache offline is the one case that fails.
    awaitCall(local()->clearAll());
    const Result<QList<MentionableKeyword>> failed =
        awaitAdvancing(repository()->getMentionableKeywords());
    ASSERT_TRUE(failed.isFailure());
    EXPECT_FALSE(failed.error().value_or(QString()).isEmpty());
}

TEST_F(AiMentionRepositoryTest, ARowlessSeedComesFromTheCheckAndWithoutOneTheCursorIsRemoved) {
    // The keyword has no update time, so the list itself offers no seed. The repository then asks
    // the check with the start of the Unix epoch as since and takes latest_updated_at from the
    // reply.
    server->keywords = {{"k1", "Budget", {}, std::nullopt, false}};
    serveCheck(QJsonObject{{"latest_updated_at", "2024-05-09T00:00:00Z"}});
    ASSERT_TRUE(load().isSuccess());
    ASSERT_EQ(requestCount(kRepoCheck), 1);
    EXPECT_EQ(
        h.backend.requestsTo(kRepoCheck).last().query.queryItemValue("since", QUrl::FullyDecoded),
        "1970-01-01T00:00:00Z");
    EXPECT_EQ(cursor(), (MentionableKeywordsCursor{"2024-05-09T00:00:00Z", ""}));

    awaitCall(local()->clearAll());
    // An empty latest_updated_at is no seed either. The row is still stored, but no cursor is,
    // which sends the next load to the full list.
    serveCheck(QJsonObject{{"latest_updated_at", ""}});
    ASSERT_TRUE(load().isSuccess());
    EXPECT_EQ(cursor(), std::nullopt) << "the next load is a cold load again";
    EXPECT_EQ(awaitCall(repository()->getCachedMentionableKeywords()).size(), 1);
}

TEST_F(AiMentionRepositoryTest, TheCheckReplyDecidesBetweenCacheDrainAndReload) {
    struct Case {
        const char* what;
        QJsonObject check;
        int lists;
        int syncs;
    };
    const QString at = "2024-05-02T09:00:00.000000Z";
    // Times are compared as text: 09:00:00Z and 09:00:00.000000Z are the same instant, yet they
    // differ and cause a drain. The flags rank above the time, with reset first, then
    // need_to_sync. The two numbers are the expected list and sync requests.
    const Case cases[] = {
        {"equal text serves the cache", {{"latest_updated_at", at}}, 0, 0},
        {"the same instant spelled differently drains",
         {{"latest_updated_at", "2024-05-02T09:00:00Z"}},
         0,
         1},
        {"need_to_sync false wins over a newer time",
         {{"need_to_sync", false}, {"latest_updated_at", "2025-01-01T00:00:00Z"}},
         0,
         0},
        {"reset wins over need_to_sync false",
         {{"reset", true}, {"need_to_sync", false}, {"latest_updated_at", at}},
         1,
         0},
        {"a reply in the data member", {{"data", QJsonObject{{"need_to_sync", true}}}}, 0, 1},
        {"a latest_updated_at of another type is served from the cache",
         {{"latest_updated_at", 5}},
         0,
         0},
    };
    for (const Case& c : cases) {
        // Every case starts from a wiped cache and a cold load, so the cursor is the stamp of k2
        // again. The log is cleared after that load, which leaves the requests of the load under
        // test.
        awaitCall(local()->clearAll());
        ASSERT_TRUE(load().isSuccess()) << c.what;
        h.backend.clearRequests();
        serveCheck(c.check);
        const Result<QList<MentionableKeyword>> result = load();
        ASSERT_TRUE(result.isSuccess()) << c.what;
        // Whichever path was taken, the caller gets the complete list of two keywords, not just
        // the rows that changed.
        EXPECT_EQ(result.success()->data.size(), 2) << c.what;
        EXPECT_EQ(requestCount(kRepoCheck), 1) << c.what;
        EXPECT_EQ(requestCount(kRepoList), c.lists) << c.what;
        EXPECT_EQ(requestCount(kRepoSync), c.syncs) << c.what;
        // Puts back a check that answers with the server's own newest stamp, so this case's fixed
        // reply cannot reach the preparing load of the next one.
        h.backend.on("GET", kRepoCheck, [this](const FakeHttpRequest& request) {
            return FakeHttpReply::json(200, QJsonObject{{"latest_updated_at", server->latest()}});
        });
    }
}

TEST_F(AiMentionRepositoryTest, ADrainMergesPagesAndStopsWhereTheCursorEnds) {
    struct Case {
        const char* what;
        std::function<QJsonObject(int)> page;
        int expectedPages;
        MentionableKeywordsCursor expectedCursor;
        int expectedKeywords;
    };
    const MentionableKeywordsCursor seeded{"2024-05-02T09:00:00.000000Z", ""};
    // Row n gets the id dn, so each page adds a new keyword. The seconds are n % 60 to keep the
    // time valid for any page number.
    const auto row = [](int n) {
        return QJsonObject{
            {"id", QStringLiteral("d%1").arg(n)},
            {"name", QStringLiteral("Delta %1").arg(n)},
            {"updated_at",
             QStringLiteral("2024-06-01T00:00:%1Z").arg(n % 60, 2, 10, QLatin1Char('0'))}};
    };
    // The totals include the two keywords of the cold load: 50 pages of one row give 2 + 50 = 52.
    // Cursor texts such as page-50 are not dates, so these cases also show that the server's value
    // is stored as it came. In the last case nothing can be merged, but the cursor still moves on
    // to page-1.
    const Case cases[] = {
        {"has_next without next_since stops and keeps the cursor",
         [row](int n) {
             return QJsonObject{{"data", QJsonArray{row(n)}}, {"has_next", true}};
         },
         1, seeded, 3},
        {"sixty pages stop at fifty with the fiftieth cursor",
         [row](int n) {
             return QJsonObject{{"data", QJsonArray{row(n)}},
                                {"has_next", true},
                                {"next_since", QStringLiteral("page-%1").arg(n)},
                                {"next_since_id", QStringLiteral("d%1").arg(n)}};
         },
         50, MentionableKeywordsCursor{"page-50", "d50"}, 52},
        {"a later page without next_since_id keeps the earlier id",
         [row](int n) {
             QJsonObject page{{"data", QJsonArray{row(n)}},
                              {"has_next", n < 2},
                              {"next_since", QStringLiteral("page-%1").arg(n)}};
             if (n == 1) {
                 page.insert("next_since_id", "d1");
             }
             return page;
         },
         2, MentionableKeywordsCursor{"page-2", "d1"}, 4},
        {"rows that are not objects are skipped",
         [](int) {
             return QJsonObject{
                 {"data", QJsonArray{"x", 3}}, {"next_since", "page-1"}, {"next_since_id", "k9"}};
         },
         1, MentionableKeywordsCursor{"page-1", "k9"}, 2},
    };
    for (const Case& c : cases) {
        awaitCall(local()->clearAll());
        ASSERT_TRUE(load().isSuccess());
        ASSERT_EQ(cursor(), seeded);
        // Needed before serveSyncPages is used, since its page numbers come from the log. Without
        // it the second case would not begin at page 1.
        h.backend.clearRequests();
        serveCheck(QJsonObject{{"need_to_sync", true}});
        serveSyncPages(c.page);
        const Result<QList<MentionableKeyword>> result = load();
        ASSERT_TRUE(result.isSuccess()) << c.what;
        EXPECT_EQ(requestCount(kRepoSync), c.expectedPages) << c.what;
        EXPECT_EQ(cursor(), c.expectedCursor) << c.what;
        EXPECT_EQ(result.success()->data.size(), c.expectedKeywords) << c.what;
    }
    // The log holds the last case alone. Its one sync request starts from the seeded cursor, whose
    // id is empty.
    const QList<FakeHttpRequest> syncs = h.backend.requestsTo(kRepoSync);
    EXPECT_EQ(syncs.first().query.queryItemValue("since", QUrl::FullyDecoded),
              "2024-05-02T09:00:00.000000Z");
    EXPECT_FALSE(syncs.first().query.hasQueryItem("since_id")) << "an empty id is left out";
    EXPECT_EQ(syncs.first().query.queryItemValue("per_page"), "30");
}

// Here the fake server answers check and sync itself, so its cursors have to work together with
// the repository's.
TEST_F(AiMentionRepositoryTest, RealCursorsCarryRenamesAndRemovalsIntoTheCache) {
    ASSERT_TRUE(load().isSuccess());
    server->put("k1", "Budget 2025", server->stamp());
    server->remove("k2", server->stamp());
    // 40 new keywords plus one rename and one removal make 42 changes, which is two pages of 30.
    // The cache ends with 2 - 1 + 40 = 41 names. The ids are padded to two digits so that their
    // text order matches their number order.
    for (int i = 0; i < 40; ++i) {
        server->put(QStringLiteral("n%1").arg(i, 2, 10, QLatin1Char('0')),
                    QStringLiteral("New %1").arg(i), server->stamp());
    }
    const Result<QList<MentionableKeyword>> result = load();
    ASSERT_TRUE(result.isSuccess());
    const QStringList names = keywordNames(result.success()->data);
    EXPECT_EQ(names.size(), 41);
    EXPECT_TRUE(names.contains("Budget 2025"));
    EXPECT_FALSE(names.contains("Bugs"));
    EXPECT_EQ(requestCount(kRepoSync), 2) << "30 a page";
    EXPECT_EQ(cursor()->updatedSince, server->latest());
}

TEST_F(AiMentionRepositoryTest, ConcurrentCallersShareOneCheckAndASocketResultDuringItIsDropped) {
    ASSERT_TRUE(load().isSuccess());
    h.backend.clearRequests();
    FakeHttpResponder* held = nullptr;
    FakeHttpRequest heldRequest;
    // Holding the check reply keeps the first load unfinished while the other two calls arrive.
    h.backend.onDeferred("GET", kRepoCheck,
                         [&](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                             held = responder;
                             heldRequest = request;
                         });
    TaskResult<Result<QList<MentionableKeyword>>> first(repository()->getMentionableKeywords());
    TaskResult<Result<QList<MentionableKeyword>>> second(repository()->getMentionableKeywords());
    MentionableKeywordsCheckResult reset;
    // A reset would normally fetch the whole list again, so a list request would give away that
    // the socket result had been applied.
    reset.reset = true;
    TaskResult<Result<QList<MentionableKeyword>>> socket(
        repository()->applyMentionableKeywordsCheckResult(reset));
    ASSERT_TRUE(SocketHarness::spin([&] { return held != nullptr; }));
    // The condition is never true, so this simply lets time pass. A second check request would
    // have the chance to arrive before the count is taken.
    SocketHarness::spin([] { return false; }, 100);
    EXPECT_EQ(requestCount(kRepoCheck), 1);
    held->send(FakeHttpReply::json(200, QJsonObject{{"need_to_sync", false}}));
    ASSERT_TRUE(
        SocketHarness::spin([&] { return first.isDone() && second.isDone() && socket.isDone(); }));
    // The socket call is dropped without an error: it succeeds with the same two keywords as the
    // two loads.
    for (auto* done : {&first, &second, &socket}) {
        ASSERT_TRUE(done->get().isSuccess());
        EXPECT_EQ(done->get().success()->data.size(), 2);
    }
    EXPECT_EQ(requestCount(kRepoList), 0) << "the socket's reset was not run";
    EXPECT_EQ(requestCount(kRepoCheck), 1);
}

TEST_F(AiMentionRepositoryTest, ACompanySwitchWipesTheCacheSoTheNextLoadIsAColdLoad) {
    ASSERT_TRUE(load().isSuccess());
    ASSERT_TRUE(cursor().has_value());
    // The first company of the session is not a switch.
    switchCompany("c1");
    // The list count stays at 1, so the cache and its cursor survived being told the same company.
    ASSERT_TRUE(load().isSuccess());
    EXPECT_EQ(requestCount(kRepoList), 1);

    server->keywords = {{"g1", "Freight", {}, "2024-04-01T00:00:00Z", false}};
    switchCompany("c2");
    // Read straight after the switch, with no load in between, so the wipe belongs to the switch
    // itself and not to the next load.
    EXPECT_EQ(cursor(), std::nullopt) << "nothing of the old company is served";
    EXPECT_TRUE(awaitCall(repository()->getCachedMentionableKeywords()).isEmpty());
    const Result<QList<MentionableKeyword>> result = load();
    ASSERT_TRUE(result.isSuccess());
    EXPECT_EQ(keywordNames(result.success()->data), QStringList{"Freight"});
    EXPECT_EQ(requestCount(kRepoList), 2);
    EXPECT_EQ(cursor(), (MentionableKeywordsCursor{"2024-04-01T00:00:00Z", ""}));

    // In the app a switch replaces the session's container right away: the next container's
    // repository, whose first company the new one is, finds the cache already wiped.
    server->keywords = {{"h1", "Harbour", {}, "2024-03-01T00:00:00Z", false}};
    switchCompany("c3");
    // Built by hand on the same local data source, so it sees whatever the first repository left
    // there. Its own first company causes no wipe, hence the missing cursor must come from the
    // earlier switch to c3.
    auto next = std::make_shared<AiMentionRepositoryImpl>(
        std::make_shared<AiMentionRemoteDatasource>(*api), local(), nullptr, &h.time);
    next->noteCurrentCompany("c3");
    EXPECT_EQ(awaitCall(next->getCachedMentionableKeywordsCursor()), std::nullopt);
    const Result<QList<MentionableKeyword>> fresh = awaitCall(next->getMentionableKeywords());
    ASSERT_TRUE(fresh.isSuccess());
    EXPECT_EQ(keywordNames(fresh.success()->data), QStringList{"Harbour"});
    // One list request for each of the three companies: c1, c2 and c3.
    EXPECT_EQ(requestCount(kRepoList), 3);
}

TEST_F(AiMentionRepositoryTest, TheCheckEventNeedsAUserAndASocket) {
    struct Case {
        std::optional<QString> userId;
        bool connected;
        std::optional<QString> error;
    };
    // The order matters. The socket is connected on the way and never disconnected, so the
    // unavailable case has to come first. A null and an empty user id are refused alike, even with
    // the socket up.
    const Case cases[] = {
        {"u1", false, "Mentionable-keywords check not sent — socket unavailable"},
        {std::nullopt, true, "Mentionable-keywords check not sent — no user id"},
        {"", true, "Mentionable-keywords check not sent — no user id"},
        {"u1", true, std::nullopt},
    };
    for (const Case& c : cases) {
        if (c.connected && !h.service->isConnected()) {
            connectSocket();
        }
        // checkEvents is a running total, so success is measured as one more than before and a
        // refused send as no change.
        const int before = checkEvents();
        const Result<bool> sent =
            awaitCall(repository()->sendMentionableKeywordsCheck("2024-05-02T09:00:00Z", c.userId));
        EXPECT_EQ(sent.error(), c.error);
        if (!c.error) {
            ASSERT_TRUE(SocketHarness::spin([&] { return checkEvents() == before + 1; }));
            const FakeClientEvent& event = h.backend.pusher().clientEvents().last();
            // The event goes out on the user's own private channel, which connectSocket has joined
            // for u1. Pusher accepts client events just on channels the sender is subscribed to.
            EXPECT_EQ(event.channel, "private-App.Models.User.u1");
            EXPECT_EQ(event.data.toObject().value("since").toString(), "2024-05-02T09:00:00Z");
        } else {
            EXPECT_EQ(checkEvents(), before);
        }
    }
}
