/*
 * Checks how a core memory list combines its three sources: cached rows, pages from the server,
 * and the check and sync replies that report changes. Most tests seed the cache or the fake
 * routes, start the container, watch a list and spin until its state matches. Request counts then
 * show which way the list went. Where the order of events matters, a deferred route keeps the
 * responder, so the test decides when the reply arrives. The merge test needs none of this and
 * calls a static function directly.
 */
#include "core_memory_fixture.h"

#include "core/cleaners/cleaner_providers.h"
#include "core/cleaners/clear_cache_notifier.h"
#include "core/socket/check/core_memory_socket_check_coordinator.h"
#include "fake_http_responder.h"
#include "features/conversation/domain/entities/core_memory_check_result.h"

#include <QPointer>

namespace {

// rowsFrom(0, 3) gives s2, s1, s0. The number in the id is also the minute, so ids from separate
// ranges never collide.
QList<QJsonObject> rowsFrom(int first, int count, const QString& status = QStringLiteral("sent"),
                            const QString& type = QStringLiteral("memory")) {
    QList<QJsonObject> rows;
    for (int i = 0; i < count; ++i) {
        const int minute = first + count - 1 - i; // newest first
        rows.append(
            memoryRow(QStringLiteral("s%1").arg(minute), minuteStamp(minute), status, type));
    }
    return rows;
}

// Builds the entity without JSON for the merge test. The title equals the id, so a replaced row
// can be told by its title.
CoreMemory memoryAt(const QString& id, const QString& createdAt) {
    CoreMemory memory;
    memory.id = id;
    memory.createdAt = QDateTime::fromString(createdAt, Qt::ISODate);
    memory.title = id;
    return memory;
}

class CoreMemoryListTest : public CoreMemoryFixture {};

} // namespace

TEST_F(CoreMemoryListTest, AnEmptyCacheLoadsPageOneWithASpinnerAndAsksForNoCheck) {
    socket.backend.onJson("GET", "/core-company-memories", 200, page(rowsFrom(0, 3), 1, 1, 3));
    start();
    watch(coreMemoryListProvider);
    // Checked before the event loop turns, so the loading state has to be set while the list is
    // being built, not later by the request.
    EXPECT_TRUE(list(coreMemoryListProvider).state().isLoading);
    EXPECT_TRUE(list(coreMemoryListProvider).state().memories.isEmpty());
    ASSERT_TRUE(settled(coreMemoryListProvider));
    // Gives an unwanted check or whisper time to appear before the counts below are compared with
    // 0.
    settle();

    const CoreMemoryListState& state = list(coreMemoryListProvider).state();
    EXPECT_EQ(shownIds(coreMemoryListProvider), (QStringList{"s2", "s1", "s0"}));
    EXPECT_EQ(state.currentPage, 1);
    EXPECT_EQ(state.total, 3);
    EXPECT_FALSE(state.hasMore);
    const FakeHttpRequest sent = socket.backend.requestsTo("/core-company-memories").last();
    QStringList statuses;
    // The names are decoded first, because the brackets of status[] may travel percent-encoded and
    // would then not match.
    for (const auto& [name, value] : sent.query.queryItems(QUrl::FullyDecoded)) {
        if (name == "status[]") {
            statuses.append(value);
        }
    }
    EXPECT_EQ(statuses, QStringList{"sent"});
    EXPECT_EQ(sent.query.queryItemValue("type"), "memory");
    EXPECT_EQ(requests("/core-company-memories/check"), 0);
    EXPECT_EQ(whispers(), 0);
    // The page reconciles the cache without the list waiting for it.
    ASSERT_TRUE(SocketHarness::spin([&] { return cachedIds("1", "feed").size() == 3; }));
}

TEST_F(CoreMemoryListTest, FortyCachedRowsShowThirtyAtOnceThenOneCheckIsAsked) {
    // The rows are c0 to c39, so the newest is c39. The first page takes 30 of them, while total
    // counts all 40 and hasMore is therefore true.
    cacheRows("1", "feed", 40);
    socket.backend.onJson("GET", "/core-company-memories/check", 200,
                          QJsonObject{{"need_to_sync", false}});
    start();
    watch(coreMemoryListProvider);
    ASSERT_TRUE(SocketHarness::spin(
        [&] { return !list(coreMemoryListProvider).state().memories.isEmpty(); }));
    const CoreMemoryListState& state = list(coreMemoryListProvider).state();
    EXPECT_EQ(state.memories.size(), 30);
    EXPECT_EQ(state.memories.first().id, "c39");
    EXPECT_EQ(state.total, 40);
    EXPECT_EQ(state.currentPage, 1);
    EXPECT_TRUE(state.hasMore);
    EXPECT_FALSE(state.isLoading);
    // Offline socket: the coordinator's check goes over HTTP at once, exactly once.
    ASSERT_TRUE(SocketHarness::spin([&] { return requests("/core-company-memories/check") == 1; }));
    // A second check would arrive in this time and break the count of exactly one.
    settle();
    EXPECT_EQ(requests("/core-company-memories/check"), 1);
    EXPECT_EQ(requests("/core-company-memories"), 0) << "no page while the cache answered";
}

TEST_F(CoreMemoryListTest, ACheckReplyWhileAPageIsFetchedChangesNothing) {
    // The responders are not owned here; a QPointer turns null if one is deleted. Each entry is
    // one request still waiting for its answer.
    std::vector<QPointer<FakeHttpResponder>> held;
    socket.backend.onDeferred("GET", "/core-company-memories",
                              [&held](const FakeHttpRequest&, FakeHttpResponder* responder) {
                                  held.emplace_back(responder);
                              });
    // Answered rather than left out, so that a sync started by mistake would run normally and be
    // counted at the end.
    socket.backend.onJson("GET", "/core-company-memories/sync", 200,
                          QJsonObject{{"data", QJsonArray()}});
    start();
    watch(coreMemoryListProvider);
    ASSERT_TRUE(SocketHarness::spin([&] { return held.size() == 1; }));
    // isLoading, and the load is busy.
    const CoreMemoryCheckResult reset{.latestUpdatedAt = std::nullopt, .reset = true};
    // The same reply makes an idle list reload, as the next test shows. Here the first load is
    // still waiting, so it must be dropped and not queued.
    list(coreMemoryListProvider).applySocketCheckResult(reset);
    settle();
    EXPECT_EQ(held.size(), 1u) << "no second page 1 for a reply during the load";
    // 30 rows of 45 with a second page to come, so hasMore is true and loadMore() has something to
    // ask for.
    held.front()->send(FakeHttpReply::json(200, page(rowsFrom(0, 30), 1, 2, 45)));
    ASSERT_TRUE(settled(coreMemoryListProvider));

    // The older page is held: a reply meanwhile is dropped too.
    QCoro::Task<void> more = list(coreMemoryListProvider).loadMore();
    ASSERT_TRUE(SocketHarness::spin([&] { return held.size() == 2; }));
    list(coreMemoryListProvider).applySocketCheckResult(reset);
    settle();
    EXPECT_EQ(held.size(), 2u);
    // These are s100 to s114, none of them among s0 to s29, so the merge gives 30 + 15 = 45 rows.
    // Page 2 of 2 also ends hasMore.
    held.back()->send(FakeHttpReply::json(200, page(rowsFrom(100, 15), 2, 2, 45)));
    ASSERT_TRUE(
        SocketHarness::spin([&] { return !list(coreMemoryListProvider).state().isLoadingMore; }));
    EXPECT_EQ(list(coreMemoryListProvider).state().memories.size(), 45);
    EXPECT_FALSE(list(coreMemoryListProvider).state().hasMore);
    EXPECT_EQ(requests("/core-company-memories/sync"), 0);
}

// Feeds one reply after another to the same idle list and counts the page requests each one
// causes. An explicit need_to_sync of false wins over a time, while a time alone is enough to
// reload.
TEST_F(CoreMemoryListTest, WithoutACursorOnlyResetNeedToSyncOrABareLatestTimeReload) {
    struct Case {
        const char* name;
        CoreMemoryCheckResult result;
        bool reloads;
    };
    const QDateTime later = QDateTime::fromString("2026-03-05T00:00:00Z", Qt::ISODate);
    const Case cases[] = {
        {"reset", {.latestUpdatedAt = std::nullopt, .reset = true}, true},
        {"need_to_sync true", {.latestUpdatedAt = std::nullopt, .needToSync = true}, true},
        {"need_to_sync false with a time", {.latestUpdatedAt = later, .needToSync = false}, false},
        {"a time without need_to_sync", {.latestUpdatedAt = later}, true},
        {"nothing at all", {}, false},
    };
    // The page is empty, so no row can provide a cursor, and reloading keeps it that way for each
    // case.
    socket.backend.onJson("GET", "/core-company-memories", 200,
                          QJsonObject{{"data", QJsonArray()}});
    start();
    watch(coreMemoryListProvider);
    ASSERT_TRUE(settled(coreMemoryListProvider));
    settle();
    for (const Case& c : cases) {
        // Counted anew per case, so only the difference matters and earlier reloads do not show
        // up.
        const int before = requests("/core-company-memories");
        list(coreMemoryListProvider).applySocketCheckResult(c.result);
        // Longer than the usual wait so that a reload can finish: a reply that comes during a load
        // is dropped, and the next case would then fail for the wrong reason.
        settle(120);
        EXPECT_EQ(requests("/core-company-memories") - before, c.reloads ? 1 : 0) << c.name;
    }
}

// Both drafts start in the cache. The sync then returns one that is now sent and a deletion, and
// only the draft that is still pending may remain.
TEST_F(CoreMemoryListTest, ADraftSentElsewhereLeavesThePendingListOnTheNextSync) {
    QList<CoreMemoryModel> drafts;
    for (const char* id : {"d1", "d2"}) {
        // The digit in the id becomes the minute: '1' - '0' is 1, so d1 is the older of the two.
        drafts.append(CoreMemoryModel::fromJson(
            memoryRow(id, minuteStamp(id[1] - '0'), "draft", "announcement")));
    }
    // Written under "pending", the kind that the pending list reads; the feed keeps its rows
    // apart.
    awaitCache(local->upsertCoreMemories(QDateTime::currentDateTime(), "1", "pending", drafts));
    socket.backend.onJson("GET", "/core-company-memories/check", 200,
                          QJsonObject{{"latest_updated_at", "2026-03-09T00:00:00Z"}});
    // d1 went out on schedule; d9 was deleted.
    socket.backend.onJson(
        "GET", "/core-company-memories/sync", 200,
        QJsonObject{{"data", QJsonArray{memoryRow("d1", minuteStamp(1), "sent", "announcement",
                                                  "2026-03-09T00:00:00Z"),
                                        QJsonObject{{"id", "d9"},
                                                    {"is_deleted", true},
                                                    {"updated_at", "2026-03-08T00:00:00Z"}}}}});
    start();
    watch(coreMemoryPendingListProvider);
    ASSERT_TRUE(
        SocketHarness::spin([&] { return shownIds(coreMemoryPendingListProvider).size() == 2; }));
    // Asks for the check directly instead of waiting for the coordinator. Its reply names a later
    // time, which leads to the sync request.
    QCoro::Task<void> rechecking = list(coreMemoryPendingListProvider).recheck();
    ASSERT_TRUE(SocketHarness::spin(
        [&] { return shownIds(coreMemoryPendingListProvider) == QStringList{"d2"}; }));
    // d1 has to leave the cache too, or it would return at the next start. The total falls from 2
    // to 1 only: d9 was never in the list, so its deletion must not be counted.
    EXPECT_EQ(cachedIds("1", "pending"), QStringList{"d2"});
    EXPECT_EQ(list(coreMemoryPendingListProvider).state().total, 1);
    // The cursor is now the newest time, which d1 and the check reply share, not the earlier one
    // of d9.
    EXPECT_EQ(awaitCache(local->getSince("1", "pending")), QString("2026-03-09T00:00:00Z"));
    // The pending list asks for every type.
    EXPECT_FALSE(
        socket.backend.requestsTo("/core-company-memories/sync").last().query.hasQueryItem("type"));
}

// b and c share 10:00, so the smaller id comes first; a follows at 09:00 and 0 at 08:00. The row a
// is in both lists and must appear once, with the incoming title.
TEST_F(CoreMemoryListTest, OrderIsNewestFirstWithTiesByIdAndAMergeKeepsOneRowPerId) {
    const QList<CoreMemory> shown{memoryAt("b", "2026-03-01T10:00:00Z"),
                                  memoryAt("a", "2026-03-01T09:00:00Z")};
    // Same id and time as the shown row, so only the title tells which of the two survived.
    CoreMemory replaced = memoryAt("a", "2026-03-01T09:00:00Z");
    replaced.title = QStringLiteral("edited");
    const QList<CoreMemory> incoming{replaced, memoryAt("c", "2026-03-01T10:00:00Z"),
                                     memoryAt("0", "2026-03-01T08:00:00Z")};
    const QList<CoreMemory> merged = CoreMemoryListNotifier::mergeAndSort(shown, incoming);
    QStringList ids;
    for (const CoreMemory& memory : merged) {
        ids.append(memory.id);
    }
    EXPECT_EQ(ids, (QStringList{"b", "c", "a", "0"}));
    EXPECT_EQ(merged.at(2).title, QString("edited"));
}

// While a delete is running, its id is in deletingIds, and a second call for that id must end
// without a request. The DELETE route is deferred to keep the first call open for long enough.
TEST_F(CoreMemoryListTest, DeletingTwiceSendsOneRequestAndTheTotalStaysAtZeroOrMore) {
    cacheRows("1", "pending", 1, 0, QStringLiteral("draft"));
    socket.backend.onJson("GET", "/core-company-memories/check", 200,
                          QJsonObject{{"need_to_sync", false}});
    std::vector<QPointer<FakeHttpResponder>> held;
    socket.backend.onDeferred("DELETE", "/core-company-memories/{id}",
                              [&held](const FakeHttpRequest&, FakeHttpResponder* responder) {
                                  held.emplace_back(responder);
                              });
    start();
    watch(coreMemoryPendingListProvider);
    ASSERT_TRUE(SocketHarness::spin(
        [&] { return shownIds(coreMemoryPendingListProvider) == QStringList{"c0"}; }));
    CoreMemoryListNotifier& pending = list(coreMemoryPendingListProvider);
    // Both calls are made before the event loop turns again, like a double click.
    QCoro::Task<void> first = pending.deleteMemory("c0");
    QCoro::Task<void> second = pending.deleteMemory("c0");
    ASSERT_TRUE(SocketHarness::spin([&] { return held.size() == 1; }));
    // A second request would arrive during this wait.
    settle();
    EXPECT_EQ(held.size(), 1u);
    EXPECT_TRUE(pending.state().deletingIds.contains("c0"));
    // With an empty message from the server the list falls back to its own key,
    // memory_deleted_successfully; the third delete below shows that a filled one is kept as it
    // is.
    held.front()->send(FakeHttpReply::json(200, QJsonObject{{"message", ""}}));
    ASSERT_TRUE(SocketHarness::spin([&] { return pending.state().deletingIds.isEmpty(); }));
    EXPECT_TRUE(pending.state().memories.isEmpty());
    EXPECT_EQ(pending.state().total, 0);
    EXPECT_EQ(pending.state().successMessageKey, QString("memory_deleted_successfully"));
    // Consuming clears the key, so the same success is not announced again on a later state
    // change.
    pending.consumeSuccessMessage();
    EXPECT_FALSE(pending.state().successMessageKey);
    ASSERT_TRUE(SocketHarness::spin([&] { return cachedIds("1", "pending").isEmpty(); }));

    // A delete of a row no longer counted leaves the total at 0.
    QCoro::Task<void> third = pending.deleteMemory("gone");
    // An id that is not in the list is still sent to the server. The total is already 0 and must
    // not become -1.
    ASSERT_TRUE(SocketHarness::spin([&] { return held.size() == 2; }));
    held.back()->send(FakeHttpReply::json(200, QJsonObject{{"message", "deleted_key"}}));
    ASSERT_TRUE(SocketHarness::spin([&] { return pending.state().deletingIds.isEmpty(); }));
    EXPECT_EQ(pending.state().total, 0);
    EXPECT_EQ(pending.state().successMessageKey, QString("deleted_key"));
}

// The two companies have different ids in the cache, c0 and c1 against c10 to c12, so a mixed list
// would be noticed at once.
TEST_F(CoreMemoryListTest, ACompanySwitchRestartsFromTheOtherCompanysCacheAndKeepsTheOldCursor) {
    cacheRows("1", "feed", 2, 0);
    cacheRows("2", "feed", 3, 10);
    // Set by hand, so the end of the test can tell whether the switch touched the cursor of the
    // company that was left.
    awaitCache(local->setSince("1", "feed", "2026-03-01T00:01:00Z"));
    socket.backend.onJson("GET", "/core-company-memories/check", 200,
                          QJsonObject{{"need_to_sync", false}});
    start("1");
    watch(coreMemoryListProvider);
    ASSERT_TRUE(SocketHarness::spin([&] {
        return shownIds(coreMemoryListProvider) == QStringList({"c1", "c0"});
    }));
    // The overridden company provider watches this notifier, so setting it is all the list needs
    // to start again.
    container->read(testMemoryCompanyProvider).set(QStringLiteral("2"));
    ASSERT_TRUE(SocketHarness::spin([&] {
        return shownIds(coreMemoryListProvider) == QStringList({"c12", "c11", "c10"});
    }));
    // The total is 3, counted for the new company alone and not added to the old 2.
    EXPECT_EQ(list(coreMemoryListProvider).companyId(), "2");
    EXPECT_EQ(list(coreMemoryListProvider).state().total, 3);
    EXPECT_EQ(awaitCache(local->getSince("1", "feed")), QString("2026-03-01T00:01:00Z"));
}

// The path runs from the cached row to a check, from its later time to a recheck, and from there
// to a sync that brings n1. The test calls none of these steps itself.
TEST_F(CoreMemoryListTest, TheCoordinatorsHttpFallbackRechecksEachListThatExists) {
    cacheRows("1", "feed", 1, 0);
    socket.backend.onJson("GET", "/core-company-memories/check", 200,
                          QJsonObject{{"latest_updated_at", "2026-03-09T00:00:00Z"}});
    socket.backend.onJson(
        "GET", "/core-company-memories/sync", 200,
        QJsonObject{{"data", QJsonArray{memoryRow("n1", "2026-03-09T00:00:00Z")}}});
    start();
    watch(coreMemoryListProvider);
    // Waits for the cached row c0 or the synced state to pass through; the final order is checked
    // below.
    ASSERT_TRUE(SocketHarness::spin([&] { return shownIds(coreMemoryListProvider).size() == 1; }));
    // The load's own check request (the socket is down) went over HTTP; the recheck that the
    // fallback runs synced the new row in.
    ASSERT_TRUE(SocketHarness::spin([&] {
        return shownIds(coreMemoryListProvider) == QStringList({"n1", "c0"});
    }));
    // At least one, because more than one check may lead to a sync.
    EXPECT_GE(requests("/core-company-memories/sync"), 1);
    // exists() is used because list() would read the provider and thereby create the very list
    // that must be absent.
    EXPECT_FALSE(container->exists(coreMemoryPendingListProvider))
        << "a list nobody shows is not created for a check";
}

TEST_F(CoreMemoryListTest, ClearingTheCacheStartsBothShownListsAgain) {
    cacheRows("1", "feed", 2, 0);
    cacheRows("1", "pending", 1, 5, QStringLiteral("draft"));
    socket.backend.onJson("GET", "/core-company-memories/check", 200,
                          QJsonObject{{"need_to_sync", false}});
    // The server has no rows either, so a list that loads afresh ends up empty and any row left
    // over must be an old one.
    socket.backend.onJson("GET", "/core-company-memories", 200, page({}, 1, 1, 0));
    start();
    watch(coreMemoryListProvider);
    watch(coreMemoryPendingListProvider);
    ASSERT_TRUE(SocketHarness::spin([&] {
        return shownIds(coreMemoryListProvider).size() == 2 &&
               shownIds(coreMemoryPendingListProvider).size() == 1;
    }));
    // The cache clearing of the settings: the rows go (here by hand), then the lists are
    // invalidated through the registry's entries.
    awaitCache(local->clearAll());
    // start() gives the container an empty cleaner list, so clear() has no cleaner that would
    // delete the rows; that is why they were removed just before.
    ASSERT_TRUE(runTask(container->read(clearCacheControllerProvider).clear(), 10000));
    // Empty alone is not enough: a list that has just begun its load is empty as well, so both
    // must also have stopped loading.
    ASSERT_TRUE(SocketHarness::spin([&] {
        return shownIds(coreMemoryListProvider).isEmpty() &&
               shownIds(coreMemoryPendingListProvider).isEmpty() &&
               !list(coreMemoryListProvider).state().isLoading &&
               !list(coreMemoryPendingListProvider).state().isLoading;
    }));
    // Each list loads page 1 afresh (a check the loads asked for may reload once more).
    EXPECT_GE(requests("/core-company-memories"), 2);
}
