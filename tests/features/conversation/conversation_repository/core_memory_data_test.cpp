/*
 * Exercises the core-memory repository over a fake HTTP backend and a database-backed cache, along
 * with the request, check-reply and draft-storage classes around it. The central test follows a
 * whole sync: read the saved cursor, ask the server whether anything is newer, fetch the changes,
 * apply them to the cache, then save the new cursor. The rest pin down query parameters, id
 * encoding in paths, result texts, and which JSON fields are sent or tolerated. The fixture keeps
 * the local data source at hand so that a test can read the cache without going through the
 * repository.
 */
#include "conversation_repository_fixture.h"

#include "core/network/exception_handler.h"
#include "features/conversation/data/datasources/core_memory_local_data_source.h"
#include "features/conversation/data/datasources/core_memory_remote_data_source.h"
#include "features/conversation/data/models/core_memory_check_response_model.h"
#include "features/conversation/data/models/core_memory_sync_response_model.h"
#include "features/conversation/data/repositories/core_memory_repository_impl.h"
#include "features/conversation/data/services/core_memory_draft_persistence_service.h"

#include "core/types/json_fields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

namespace {

class CoreMemoryDataTest : public ConversationRepoTest {
protected:
    void SetUp() override {
        // The base setup goes first because the lines after it use db, prefs and h, which this
        // class does not declare itself.
        ConversationRepoTest::SetUp();
        local = std::make_shared<CoreMemoryLocalDataSource>(db->cachedCoreMemoriesDao(), prefs);
        remote = std::make_shared<CoreMemoryRemoteDataSourceImpl>(*h.service);
        // No socket service is passed, so tests on this fixture must keep to HTTP and cache calls.
        repository = std::make_shared<CoreMemoryRepositoryImpl>(remote, local, nullptr);
    }

    // Keeps the order in which the data source returns the entries, so a comparison with this list
    // checks sorting as well as membership. The company is fixed to "co-1".
    QStringList cachedIds(const QString& listType) {
        QStringList ids;
        for (const CoreMemoryModel& memory : await(local->getCoreMemories("co-1", listType))) {
            ids.append(memory.id);
        }
        return ids;
    }

    std::shared_ptr<CoreMemoryLocalDataSource> local;
    std::shared_ptr<CoreMemoryRemoteDataSourceImpl> remote;
    std::shared_ptr<CoreMemoryRepositoryImpl> repository;
};

// Both timestamps get the same value, so a test controls an entry's age with one argument.
QJsonObject memoryJson(const QString& id, const QString& updatedAt) {
    return QJsonObject{{"id", id},         {"type", "memory"},        {"title", "T " + id},
                       {"status", "sent"}, {"updated_at", updatedAt}, {"created_at", updatedAt}};
}

} // namespace

TEST_F(CoreMemoryDataTest, AnnouncementsWithoutATypeAreReadAndCachedAsAnnouncements) {
    h.backend.onJson("GET", "/announcements", 200,
                     conversationRepoFixture("announcements_page.json"));
    auto page = await(repository->getAnnouncements(2, 10, QString("sent")));
    ASSERT_TRUE(page.isSuccess());
    const PaginatedCoreMemories announcements = *page.data();
    ASSERT_EQ(announcements.memories.size(), 2);
    EXPECT_EQ(announcements.memories[0].type, "announcement");
    // The filled-in type has to be in the raw JSON as well as in the field. It is not forced on
    // the whole page, since the second entry stays a "memory".
    EXPECT_EQ(announcements.memories[0].raw.value("type"), "announcement");
    EXPECT_EQ(announcements.memories[0].tags.first().id, "7");
    EXPECT_EQ(announcements.memories[1].type, "memory");
    EXPECT_EQ(announcements.meta.lastPage, 3);
    // Page 2 was requested and the last page is 3, so one more is expected.
    EXPECT_TRUE(announcements.hasNext());
    const auto query = h.backend.requestsTo("/announcements").last().query;
    EXPECT_EQ(query.queryItemValue("status", QUrl::FullyDecoded), "sent");
    EXPECT_EQ(query.queryItemValue("page", QUrl::FullyDecoded), "2");
    EXPECT_EQ(query.queryItemValue("per_page", QUrl::FullyDecoded), "10");

    // What was read is what the cache gives back, type included.
    await(repository->cacheCoreMemories("co-1", "feed", announcements.memories));
    // Reading through the local data source shows what was really stored, not what the repository
    // still holds.
    const auto cached = await(local->getCoreMemories("co-1", "feed"));
    ASSERT_EQ(cached.size(), 2);
    EXPECT_EQ(cached[0].type, "announcement");
}

TEST_F(CoreMemoryDataTest, TheMemoryListSendsEachStatusAndThirtyPerPage) {
    h.backend.onJson("GET", "/core-company-memories", 200,
                     QJsonObject{{"data", QJsonArray{memoryJson("m1", "2026-03-01T00:00:00Z")}}});
    auto page = await(repository->getCoreMemories(1, 10, {"draft", "sent"}, QString("memory")));
    ASSERT_TRUE(page.isSuccess());
    // The reply has neither paging figures nor a next link, and that must read as the end of the
    // list.
    EXPECT_FALSE(page.data()->hasNext());
    const auto query = h.backend.requestsTo("/core-company-memories").last().query;
    // The statuses travel as repeated "status[]" pairs, so they are compared as a list; a
    // single-value lookup would show just one of them.
    EXPECT_EQ(decodedQueryValues(query, "status[]"), (QStringList{"draft", "sent"}));
    EXPECT_EQ(query.queryItemValue("type", QUrl::FullyDecoded), "memory");
    // The caller's 10 does not reach the server: this request goes out with 30, whereas the
    // announcements request passes its 10 through.
    EXPECT_EQ(query.queryItemValue("per_page", QUrl::FullyDecoded), "30");
}

TEST_F(CoreMemoryDataTest, CheckThenSyncAppliesOnePageToTheCacheAndMovesTheCursor) {
    // Entry "5" is here to be removed by the sync, while "m1" is absent from the changes and has
    // to survive them.
    await(repository->reconcileCachedCoreMemories(
        "co-1", true, "feed",
        {CoreMemoryModel::fromJson(memoryJson("5", "2026-03-01T00:00:00Z")),
         CoreMemoryModel::fromJson(memoryJson("m1", "2026-03-01T01:00:00Z"))}));
    await(repository->persistCoreMemorySince("co-1", "feed", "2026-03-01T01:00:00Z"));
    h.backend.onJson(
        "GET", "/core-company-memories/check", 200,
        QJsonObject{{"data", QJsonObject{{"latest_updated_at", "2026-03-02T11:00:00Z"}}}});
    h.backend.onJson("GET", "/core-company-memories/sync", 200,
                     conversationRepoFixture("core_memory_sync.json"));

    const auto since = await(repository->getCachedCoreMemorySince("co-1", "feed"));
    ASSERT_EQ(since, QString("2026-03-01T01:00:00Z"));
    // The check takes a parsed time and the sync takes the stored text. The same cursor therefore
    // leaves as "01:00:00.000Z" in the first request and unchanged as "01:00:00Z" in the second.
    const std::optional<QDateTime> cursor = json_fields::parseIsoDateTime(*since);
    auto checked = await(repository->checkCoreMemories(cursor));
    ASSERT_TRUE(checked.isSuccess());
    ASSERT_TRUE(checked.data()->hasChangesSince(cursor));
    EXPECT_EQ(h.backend.requestsTo("/core-company-memories/check")
                  .last()
                  .query.queryItemValue("since", QUrl::FullyDecoded),
              "2026-03-01T01:00:00.000Z");

    auto synced = await(repository->syncCoreMemories(*since, {"sent"}, QString("memory")));
    ASSERT_TRUE(synced.isSuccess());
    const CoreMemorySyncResult delta = *synced.data();
    EXPECT_EQ(delta.deletedIds, QStringList{"5"});
    // Only entries that still exist count as items; the deleted one is reported by id alone. It
    // does take part in finding the newest time, where a tie keeps the text met first, so a later
    // entry has to be strictly newer to replace it.
    ASSERT_EQ(delta.items.size(), 2);
    // The deleted entry's time is the same instant as m3's and came first.
    EXPECT_EQ(delta.newestUpdatedAt, QString("2026-03-02T11:00:00.000+00:00"));
    const auto syncQuery = h.backend.requestsTo("/core-company-memories/sync").last().query;
    EXPECT_EQ(syncQuery.queryItemValue("since", QUrl::FullyDecoded), "2026-03-01T01:00:00Z");
    EXPECT_EQ(decodedQueryValues(syncQuery, "status[]"), QStringList{"sent"});

    // The cursor is saved last on purpose: if applying the changes stopped halfway, the old cursor
    // would make the next sync fetch them again. Saved first, it would skip whatever had not been
    // stored.
    for (const QString& id : delta.deletedIds) {
        await(repository->deleteCachedCoreMemory("co-1", id, "feed"));
    }
    await(repository->cacheCoreMemories("co-1", "feed", delta.items));
    await(repository->persistCoreMemorySince("co-1", "feed", *delta.newestUpdatedAt));
    // Two seeded entries, minus "5", plus two from the sync make three.
    EXPECT_EQ(cachedIds("feed"), (QStringList{"m2", "m3", "m1"}));
    EXPECT_EQ(await(repository->getCachedCoreMemoryCount("co-1", "feed")), 3);
    EXPECT_EQ(await(repository->getCachedCoreMemorySince("co-1", "feed")),
              QString("2026-03-02T11:00:00.000+00:00"));
}

// Pins the precedence of the reply's fields: a true "reset" wins, then a false "need_to_sync" ends
// the matter, and only after that is the latest time compared with the cursor.
TEST(CoreMemoryCheckResultTest, DecidesInTheDocumentedOrder) {
    const QDateTime cursor = QDateTime::fromString("2026-03-01T00:00:00Z", Qt::ISODate);
    struct Case {
        QJsonObject reply;
        std::optional<QDateTime> cursor;
        bool changed;
    };
    // The third case reports a change although need_to_sync is false, because reset is true. The
    // fourth reports none although its time is four days past the cursor. Without a cursor a valid
    // time counts as a change, but an unreadable time or a bare reset=false does not. An equal
    // time is no change and one second more is, which the seventh case also shows for fields
    // nested under "data".
    const Case cases[] = {
        {{{"reset", false}}, cursor, false},
        {{{"reset", false}}, std::nullopt, false},
        {{{"reset", true}, {"need_to_sync", false}}, cursor, true},
        {{{"need_to_sync", false}, {"latest_updated_at", "2026-03-05T00:00:00Z"}}, cursor, false},
        {{{"latest_updated_at", "2026-03-05T00:00:00Z"}}, std::nullopt, true},
        {{{"latest_updated_at", "2026-03-01T00:00:00Z"}}, cursor, false},
        {{{"data", QJsonObject{{"latest_updated_at", "2026-03-01T00:00:01Z"}}}}, cursor, true},
        {{{"latest_updated_at", "not a time"}}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        // The cases have no names, so a mismatch prints the reply; the cursor is not part of that
        // output.
        EXPECT_EQ(CoreMemoryCheckResponseModel::fromJson(c.reply).hasChangesSince(c.cursor),
                  c.changed)
            << QJsonDocument(c.reply).toJson().toStdString();
    }
}

TEST_F(CoreMemoryDataTest, MutationsAndDeletesReportTheirOwnTextsAndEncodeTheId) {
    // One wildcard route serves update, fetch and delete. Its array reply has status 200, so the
    // failures expected below come from the shape of the body and not from the status.
    h.backend.on("*", "/core-company-memories/{id}", [](const FakeHttpRequest& request) {
        if (request.method == "DELETE") {
            return FakeHttpReply::json(200, QJsonObject{{"message", ""}});
        }
        return FakeHttpReply::json(200, QJsonArray{"not", "an", "object"});
    });
    h.backend.onJson("POST", "/core-company-memories/{id}/send", 202, QJsonArray{});
    h.backend.onJson("POST", "/my-company-memories/{id}/seen", 500, QJsonObject{});

    CreateCoreMemoryRequest request;
    request.title = "T";
    // The ids contain characters with a meaning in URLs. Unencoded, "a/b" would become two path
    // segments, "?" would start a query and "#" a fragment, so the raw path is compared before any
    // decoding.
    EXPECT_EQ(await(repository->updateCoreMemory("a/b", request)).error(),
              QString("Failed to update core memory: unexpected response"));
    EXPECT_EQ(h.backend.requests().last().rawPath, "/core-company-memories/a%2Fb");
    EXPECT_EQ(await(repository->getCoreMemoryById("m 1")).error(),
              QString("Failed to fetch core memory: unexpected response"));
    EXPECT_EQ(h.backend.requests().last().rawPath, "/core-company-memories/m%201");
    // Status 202 does not excuse the body: an array here is still an unexpected response.
    auto sent = await(repository->sendCoreMemory("m1", request));
    ASSERT_TRUE(sent.isFailure());
    EXPECT_EQ(sent.error(), QString("Failed to send core memory: unexpected response"));
    // The server's message is empty, so the fixed success key takes its place.
    EXPECT_EQ(await(repository->deleteCoreMemory("m?1")).valueOrThrow(),
              QString("memory_deleted_successfully"));
    EXPECT_EQ(h.backend.requests().last().rawPath, "/core-company-memories/m%3F1");
    // A 500 yields the shared server-error text, with no wording specific to this operation.
    EXPECT_EQ(await(repository->markCoreMemorySeen("m#1")).error(),
              QString(ExceptionHandler::serverError));
    EXPECT_EQ(h.backend.requests().last().rawPath, "/my-company-memories/m%231/seen");
}

TEST(CreateCoreMemoryRequestTest, SendsOnlyWhatTheKindAndAudienceCallFor) {
    // Every audience list is filled, yet just the one matching the mode may be sent. Tags and the
    // force-read flag are also set and must be left out, because they belong to announcements.
    CreateCoreMemoryRequest memory;
    memory.type = CoreMemoryType::memory;
    memory.title = "Title";
    memory.content = "Body";
    memory.audienceMode = CoreMemoryAudienceMode::selectedUsers;
    memory.audienceUserIds = {"u1"};
    memory.audienceSystemRoles = {CoreMemoryAudienceRole::bod};
    memory.audienceDepartmentIds = {"d1"};
    memory.tagIds = {"t1"};
    memory.forceRead = true;
    EXPECT_EQ(memory.toJson(), (QJsonObject{{"type", "memory"},
                                            {"title", "Title"},
                                            {"content", "Body"},
                                            {"audience_mode", "selected_users"},
                                            {"audience_user_ids", QJsonArray{"u1"}}}));

    // An announcement spells out its defaults: the untouched title and content go out as empty
    // strings, force_read as false and tag_ids as an empty array.
    CreateCoreMemoryRequest announcement;
    announcement.type = CoreMemoryType::announcement;
    announcement.audienceMode = CoreMemoryAudienceMode::selectedRoles;
    announcement.audienceSystemRoles = {CoreMemoryAudienceRole::owner,
                                        CoreMemoryAudienceRole::staff};
    announcement.uploadIds = {"up1"};
    announcement.saveAsDraft = true;
    // The offset is 7 * 3600 = 25200 seconds, so 14:04:09.007 local time becomes 07:04:09.007Z.
    // The milliseconds keep their leading zeros.
    announcement.scheduledAt =
        QDateTime(QDate(2026, 3, 5), QTime(14, 4, 9, 7), QTimeZone(7 * 3600));
    EXPECT_EQ(announcement.toJson(),
              (QJsonObject{{"type", "announcement"},
                           {"title", ""},
                           {"content", ""},
                           {"audience_mode", "selected_roles"},
                           {"audience_system_roles", QJsonArray{"owner", "staff"}},
                           {"upload_ids", QJsonArray{"up1"}},
                           {"scheduled_at", "2026-03-05T07:04:09.007Z"},
                           {"force_read", false},
                           {"tag_ids", QJsonArray{}},
                           {"save_as_draft", true}}));
}

TEST_F(CoreMemoryDataTest, DraftsRoundTripPerCompanyAndTypeAndSurviveBadValues) {
    CoreMemoryDraftPersistenceService drafts(prefs);
    // The saves are not awaited, so the test spins until the tag key appears before reading back.
    // Tag names take no type argument and land under the announcement key.
    drafts.saveBody("Body text", "co-1", "Title", CoreMemoryType::announcement);
    drafts.saveTagNames("co-1", {{"t1", "HR"}, {"t2", "Ops"}});
    ASSERT_TRUE(
        spinUntil([&] { return prefs->containsKey("core_memory_draft_tags_co-1_announcement"); }));
    EXPECT_EQ(drafts.loadBody("co-1", CoreMemoryType::announcement),
              (CoreMemoryDraftPersistenceService::Body{"Body text", "Title"}));
    // Changing either the type or the company finds nothing, since both are part of the storage
    // key.
    EXPECT_EQ(drafts.loadBody("co-1", CoreMemoryType::memory), std::nullopt);
    EXPECT_EQ(drafts.loadBody("co-2", CoreMemoryType::announcement), std::nullopt);
    EXPECT_EQ(prefs->getString("core_memory_draft_co-1_announcement"),
              QString(R"({"body":"Body text","title":"Title"})"));

    // A tag whose name is not a string is dropped by itself, and the valid "t1" beside it is kept.
    await(prefs->saveString("core_memory_draft_tags_co-1_announcement", R"({"t1":"HR","t2":7})"));
    EXPECT_EQ(drafts.loadTagNames("co-1", CoreMemoryType::announcement),
              (QMap<QString, QString>{{"t1", "HR"}}));
    // The body is stricter than the tags: a numeric title discards the whole draft, even though
    // its text is fine. A null body or an absent title is accepted and read as an empty string.
    await(prefs->saveString("core_memory_draft_co-1_memory", R"({"title":3,"body":"x"})"));
    EXPECT_EQ(drafts.loadBody("co-1", CoreMemoryType::memory), std::nullopt);
    await(prefs->saveString("core_memory_draft_co-1_memory", R"({"body":null})"));
    EXPECT_EQ(drafts.loadBody("co-1", CoreMemoryType::memory),
              (CoreMemoryDraftPersistenceService::Body{"", ""}));

    // Saving an empty map removes the key instead of storing "{}".
    drafts.saveTagNames("co-1", {});
    ASSERT_TRUE(
        spinUntil([&] { return !prefs->containsKey("core_memory_draft_tags_co-1_announcement"); }));
    // Clearing is limited to one type, so the memory draft written above must still be there at
    // the end.
    drafts.clear("co-1", CoreMemoryType::announcement);
    ASSERT_TRUE(
        spinUntil([&] { return !prefs->containsKey("core_memory_draft_co-1_announcement"); }));
    EXPECT_TRUE(prefs->containsKey("core_memory_draft_co-1_memory"));
}
