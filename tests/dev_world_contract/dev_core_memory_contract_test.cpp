/*
 * Exercises the dev backend's core memories, announcement tags and departments through the app's
 * own clients. MemoryWorld seeds the backend and signs a user in; each test starts from that fresh
 * state, so the exact counts and fixed ids in the expectations hold. The tests cover paging,
 * noticing changes by check and sync, the queue of items waiting to be read, editor writes from
 * draft to sent, and the tag and department lists.
 */
#include "api_harness.h"
#include "test_dirs.h"

#include "dev_accounts.h"
#include "dev_core_memory_world.h"
#include "dev_world.h"
#include "features/announcement/data/datasources/announcement_tag_remote_datasource.h"
#include "features/conversation/data/datasources/core_memory_remote_data_source.h"
#include "features/organization_chart/data/datasources/organization_remote_datasource.h"

#include <QJsonObject>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// The seeded world with Aung Min Thu signed in; the app's own core memory client.
struct MemoryWorld {
    // Seeds before looking up the account, then stores the token, which must be there before the
    // client's first call.
    MemoryWorld() {
        seedWorld(h.backend);
        DevAccounts& accounts = DevAccounts::of(h.backend);
        DevAccounts::User* user = accounts.userWith(
            {QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
        EXPECT_NE(user, nullptr);
        h.tokens->setToken(accounts.signIn(*user, QStringLiteral("memory-device"),
                                           QStringLiteral("desktop"), QStringLiteral("Desk")));
    }

    // Runs the coroutine for up to 10 seconds and moves its result out. Whether the call succeeded
    // is a separate question, left to each test, since some expect a refusal.
    template <class T> T done(QCoro::Task<T> task) {
        auto result = runTask(std::move(task), 10000);
        EXPECT_TRUE(result.has_value());
        return std::move(*result);
    }

    TestDirs dirs;
    ApiHarness h;
    // Built from the harness's service, so it has to be declared after the harness.
    CoreMemoryRemoteDataSourceImpl remote{*h.service};
};

} // namespace

TEST(DevCoreMemoryContract, TheFeedIsTwoPagesAndThePendingListHoldsBothTypes) {
    MemoryWorld world;
    const auto first =
        world.done(world.remote.getCoreMemories(1, 30, {"sent"}, QStringLiteral("memory")));
    ASSERT_TRUE(first.success()) << first.error().value_or("").toStdString();
    // With 48 sent memories and a page size of 30, page 1 is full and announces another; page 2
    // holds the remaining 18 and is the last.
    EXPECT_EQ(first.success()->data.memories.size(), 30);
    EXPECT_TRUE(first.success()->data.meta.hasNextPage());
    EXPECT_EQ(first.success()->data.meta.total, 48);
    const auto second =
        world.done(world.remote.getCoreMemories(2, 30, {"sent"}, QStringLiteral("memory")));
    ASSERT_TRUE(second.success());
    EXPECT_EQ(second.success()->data.memories.size(), 18);
    EXPECT_FALSE(second.success()->data.meta.hasNextPage());
    // Compares the two rows on either side of the page break: the oldest of page 1 must be
    // strictly newer than the newest of page 2.
    EXPECT_GT(first.success()->data.memories.last().createdAt,
              second.success()->data.memories.first().createdAt)
        << "newest first across pages";

    // No type is given here, where the calls above ask for "memory", so drafts of both types come
    // back in one list.
    const auto pending = world.done(world.remote.getCoreMemories(1, 30, {"draft"}, std::nullopt));
    ASSERT_TRUE(pending.success());
    const QList<CoreMemoryModel>& drafts = pending.success()->data.memories;
    ASSERT_EQ(drafts.size(), 7);
    // Three separate tallies over the same seven drafts. One draft can count in more than one of
    // them, so they need not add up to the total.
    int scheduled = 0;
    int announcements = 0;
    int keptRoles = 0;
    for (const CoreMemoryModel& draft : drafts) {
        scheduled += draft.scheduledAt.has_value();
        announcements += draft.type == QLatin1String("announcement");
        EXPECT_EQ(draft.status, QString("draft"));
        // The one audience no pick of the editor stands for.
        keptRoles += draft.audienceMode == QLatin1String("selected_roles") &&
                     draft.audienceSystemRoles == QStringList{"bod", "management"};
    }
    EXPECT_EQ(keptRoles, 1);
    EXPECT_EQ(scheduled, 3);
    EXPECT_EQ(announcements, 3);
}

TEST(DevCoreMemoryContract, ADeleteShowsInTheCheckAndTheSync) {
    MemoryWorld world;
    const auto page =
        world.done(world.remote.getCoreMemories(1, 30, {"sent"}, QStringLiteral("memory")));
    ASSERT_TRUE(page.success());
    // A copy, so the id stays usable whatever happens to the page or the item, which is deleted
    // further down.
    const CoreMemoryModel newest = page.success()->data.memories.first();
    // The company's newest change over both lists: what the check compares against.
    const auto first = world.done(world.remote.checkCoreMemories(std::nullopt));
    ASSERT_TRUE(first.success());
    ASSERT_TRUE(first.success()->data.latestUpdatedAt.has_value());
    // The starting point for both ways of noticing a change: the check takes it as a time, the
    // sync as text.
    const std::optional<QDateTime> since = first.success()->data.latestUpdatedAt;
    // Written in UTC and with milliseconds. Cut to whole seconds, 10:00:00.250 would become
    // 10:00:00, and a change made at .250 would seem to lie after the cursor.
    const QString cursor = since->toUTC().toString(Qt::ISODateWithMs);

    // The control: with nothing touched, the same starting point must report no change, otherwise
    // the positive result after the delete would prove nothing.
    const auto quiet = world.done(world.remote.checkCoreMemories(since));
    ASSERT_TRUE(quiet.success());
    EXPECT_FALSE(quiet.success()->data.hasChangesSince(since));

    const auto deleted = world.done(world.remote.deleteCoreMemory(newest.id));
    ASSERT_TRUE(deleted.success());
    EXPECT_EQ(deleted.success()->data, QString("memory_deleted_successfully"));
    const auto changed = world.done(world.remote.checkCoreMemories(since));
    ASSERT_TRUE(changed.success());
    EXPECT_TRUE(changed.success()->data.hasChangesSince(since));
    // A delete reaches the client as an id in deletedIds. items stays empty because nothing else
    // changed since the cursor.
    const auto synced =
        world.done(world.remote.syncCoreMemories(cursor, {"sent"}, QStringLiteral("memory")));
    ASSERT_TRUE(synced.success());
    EXPECT_EQ(synced.success()->data.deletedIds, QStringList{newest.id});
    EXPECT_TRUE(synced.success()->data.items.isEmpty());
    // Looking the item up by id must fail too, so the delete is more than an entry in the sync
    // reply.
    const auto gone = world.done(world.remote.getCoreMemoryById(newest.id));
    EXPECT_FALSE(gone.success());
}

TEST(DevCoreMemoryContract, APublishedAnnouncementWaitsInTheQueueUntilSeen) {
    MemoryWorld world;
    const auto empty = world.done(world.remote.getPendingForcedMemories());
    ASSERT_TRUE(empty.success());
    EXPECT_TRUE(empty.success()->data.isEmpty()) << "every member starts with an empty queue";

    DevCoreMemoryWorld& memories = DevCoreMemoryWorld::of(world.h.backend);
    // Published in the backend itself, without a client call. The queue keeps the order of
    // publishing, and here the item without forceRead waits in it as well.
    const QString forced = memories.publish(QStringLiteral("1"), true, true);
    const QString normal = memories.publish(QStringLiteral("1"), false, false);
    const auto queued = world.done(world.remote.getPendingForcedMemories());
    ASSERT_TRUE(queued.success());
    ASSERT_EQ(queued.success()->data.size(), 2);
    EXPECT_EQ(queued.success()->data.at(0).id, forced);
    EXPECT_TRUE(queued.success()->data.at(0).forceRead);
    EXPECT_FALSE(queued.success()->data.at(1).forceRead);

    // Seeing one item removes that one only; the other stays until it is seen in turn.
    ASSERT_TRUE(world.done(world.remote.markCoreMemorySeen(forced)).isSuccess());
    const auto left = world.done(world.remote.getPendingForcedMemories());
    ASSERT_TRUE(left.success());
    ASSERT_EQ(left.success()->data.size(), 1);
    EXPECT_EQ(left.success()->data.first().id, normal);

    // Spent by a single request: the next read fails, the one after it succeeds.
    memories.failNextQueue = true;
    EXPECT_FALSE(world.done(world.remote.getPendingForcedMemories()).isSuccess());
    EXPECT_TRUE(world.done(world.remote.getPendingForcedMemories()).isSuccess())
        << "only the next request fails";
}

TEST(DevCoreMemoryContract, EditorWritesAreCheckedByModeAndKeptAsSent) {
    MemoryWorld world;
    CreateCoreMemoryRequest request;
    request.type = CoreMemoryType::announcement;
    request.title = QStringLiteral("Stock count on Friday");
    // The department list is left empty on purpose, so that this first attempt is turned down.
    request.audienceMode = CoreMemoryAudienceMode::selectedDepartments;
    const auto refused = world.done(world.remote.createCoreMemory(request));
    EXPECT_TRUE(refused.failure()) << "a department audience needs departments";

    // The same request is filled in and sent again, now naming a department, and is accepted.
    request.audienceDepartmentIds = {"d2"};
    request.forceRead = true;
    request.tagIds = {"901"};
    request.saveAsDraft = true;
    const auto created = world.done(world.remote.createCoreMemory(request));
    ASSERT_TRUE(created.success());
    const CoreMemoryModel& draft = created.success()->data;
    // saveAsDraft decides the status; the departments, the forced flag and the tags must come back
    // just as they were sent.
    EXPECT_EQ(draft.status, "draft");
    EXPECT_EQ(draft.audienceDepartmentIds, QStringList{"d2"});
    EXPECT_TRUE(draft.forceRead);
    EXPECT_EQ(draft.tagIds(), QStringList{"901"});

    // The kept-roles item saved with its roles as they came stays theirs.
    CreateCoreMemoryRequest kept;
    kept.title = QStringLiteral("Budget review, renamed");
    kept.audienceMode = CoreMemoryAudienceMode::selectedRoles;
    kept.audienceSystemRoles = {CoreMemoryAudienceRole::bod, CoreMemoryAudienceRole::management};
    kept.saveAsDraft = true;
    // Updates a seeded item by its fixed id. The roles go out as enum values and come back as the
    // strings "bod" and "management", in the same order.
    const auto updated = world.done(world.remote.updateCoreMemory(QStringLiteral("6101"), kept));
    ASSERT_TRUE(updated.success());
    EXPECT_EQ(updated.success()->data.audienceSystemRoles, (QStringList{"bod", "management"}));
    EXPECT_EQ(updated.success()->data.title, QStringLiteral("Budget review, renamed"));

    // Only the draft flag changes between the update and this call, and the item's status becomes
    // "sent".
    kept.saveAsDraft = false;
    const auto sent = world.done(world.remote.sendCoreMemory(QStringLiteral("6101"), kept));
    ASSERT_TRUE(sent.success());
    EXPECT_EQ(sent.success()->data.status, "sent");
}

TEST(DevCoreMemoryContract, TheTagsAndTheInactiveDepartmentAsTheAppReadsThem) {
    MemoryWorld world;
    AnnouncementTagRemoteDatasource tags(*world.h.service);
    const auto all = world.done(tags.getTags(std::nullopt, true, 1, false));
    ASSERT_TRUE(all.success());
    const QList<AnnouncementTag>& rows = all.success()->data.tags;
    ASSERT_EQ(rows.size(), 12);
    // A tag that arrives without a creation time is read as the epoch, millisecond 0, so counting
    // that value counts the tags lacking the field.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const AnnouncementTag& tag) {
                                return tag.createdAt == QDateTime::fromMSecsSinceEpoch(0);
                            }),
              1)
        << "one tag comes without created_at";
    const auto created = world.done(tags.createTag(QStringLiteral("Memo")));
    ASSERT_TRUE(created.success());
    // The id from the creation reply is carried through the rename and the delete, so the seeded
    // tags stay as they were.
    const auto renamed =
        world.done(tags.updateTag(created.success()->data.id, QStringLiteral("Memos")));
    ASSERT_TRUE(renamed.success());
    EXPECT_EQ(renamed.success()->data.name, "Memos");
    // The search text " memo " finds "Memos", so surrounding blanks and case are ignored and part
    // of a name is enough. Finding one row also shows that the rename changed the tag and added no
    // second one.
    const auto named = world.done(tags.getTags(QStringLiteral(" memo "), true, 1, true));
    ASSERT_TRUE(named.success());
    ASSERT_EQ(named.success()->data.tags.size(), 1);
    EXPECT_EQ(named.success()->data.tags.first().name, "Memos");
    EXPECT_TRUE(world.done(tags.deleteTag(created.success()->data.id)).isSuccess());

    OrganizationRemoteDatasource organization(*world.h.service);
    const auto active = world.done(organization.getActiveDepartments());
    ASSERT_TRUE(active.success());
    // An empty list would pass this loop without a single check; the search for d13 after it rules
    // that out.
    for (const Department& department : active.success()->data) {
        EXPECT_NE(department.id, "d14") << "the inactive department is left out";
    }
    EXPECT_TRUE(std::any_of(active.success()->data.begin(), active.success()->data.end(),
                            [](const Department& department) { return department.id == "d13"; }))
        << "Pilot Team, whose parent is not listed, is active";
}
