/*
 * Exercises the dev backend's announcements through the core memory client the app itself uses.
 * Each test builds its own AnnouncementWorld, which seeds the backend, signs a user in and stores
 * the token before any call is made. queue() and pageIds() then reduce replies to lists of ids, so
 * order, repeats and missing entries all show up in one comparison. The first test follows an
 * announcement from creation through sending, reading and editing; the second changes the backend
 * directly and watches the pages and the queue.
 */
#include "api_harness.h"
#include "test_dirs.h"

#include "dev_accounts.h"
#include "dev_core_memory_world.h"
#include "dev_world.h"
#include "features/conversation/data/datasources/core_memory_remote_data_source.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The seeded world with Aung Min Thu signed in, read through the app's own core memory client.
struct AnnouncementWorld {
    // Seeding comes first because the lookup by email searches the seeded accounts, and the token
    // must be stored before the remote client makes its first call as this user.
    AnnouncementWorld() {
        seedWorld(h.backend);
        DevAccounts& accounts = DevAccounts::of(h.backend);
        DevAccounts::User* user = accounts.userWith(
            {QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
        EXPECT_NE(user, nullptr);
        h.tokens->setToken(accounts.signIn(*user, QStringLiteral("announcement-device"),
                                           QStringLiteral("desktop"), QStringLiteral("Desk")));
    }

    // Turns a coroutine into a plain call by running it to its end, so a test reads top to bottom.
    // A task that gives no result within 10000 ms is recorded as a failure.
    template <class T> T done(QCoro::Task<T> task) {
        auto result = runTask(std::move(task), 10000);
        EXPECT_TRUE(result.has_value());
        return std::move(*result);
    }
    // Ids in the order served. A failed call is recorded and gives an empty list, so an empty
    // queue counts as proof only when the call itself succeeded.
    QStringList queue() {
        const auto queued = done(remote.getPendingForcedMemories());
        EXPECT_TRUE(queued.success());
        QStringList ids;
        if (queued.success()) {
            for (const CoreMemoryModel& m : queued.success()->data) {
                ids.append(m.id);
            }
        }
        return ids;
    }
    QStringList pageIds(int page) {
        const auto listed = done(remote.getAnnouncements(page, 10, std::nullopt));
        EXPECT_TRUE(listed.success());
        QStringList ids;
        if (listed.success()) {
            for (const CoreMemoryModel& m : listed.success()->data.memories) {
                ids.append(m.id);
            }
        }
        return ids;
    }

    TestDirs dirs;
    ApiHarness h;
    // Declared after the harness because it is built from the harness's service, and it is
    // destroyed before it.
    CoreMemoryRemoteDataSourceImpl remote{*h.service};
};

// The mode and the department list belong together: a department audience that names no department
// is refused. Only the title and the forced flag vary between callers.
CreateCoreMemoryRequest announcement(const QString& title, bool forced) {
    CreateCoreMemoryRequest request;
    request.type = CoreMemoryType::announcement;
    request.title = title;
    request.content = QStringLiteral("Doors open at nine.");
    request.audienceMode = CoreMemoryAudienceMode::selectedDepartments;
    request.audienceDepartmentIds = {QStringLiteral("d2")};
    request.forceRead = forced;
    return request;
}

} // namespace

TEST(DevAnnouncementContract, AForcedAnnouncementEntersTheQueueOnlyWhenReleased) {
    AnnouncementWorld world;
    struct Case {
        const char* name;
        bool forced;
        bool later; // a schedule, or a draft
        bool queued;
    };
    const Case cases[] = {
        {"forced, released at once", true, false, true},
        {"not forced", false, false, false},
        {"forced, released later", true, true, false},
    };
    // Holds the ids that should be waiting so far. After the first case it has one id, and the
    // next two cases must leave the queue at exactly that one.
    QStringList expected;
    QString waiting;
    for (const Case& c : cases) {
        CreateCoreMemoryRequest request = announcement(QString::fromLatin1(c.name), c.forced);
        if (c.later) {
            // A full day ahead, so the time cannot come while the test runs.
            request.scheduledAt = QDateTime::currentDateTimeUtc().addDays(1);
        }
        const auto created = world.done(world.remote.createCoreMemory(request));
        ASSERT_TRUE(created.success()) << c.name;
        if (c.queued) {
            expected.append(created.success()->data.id);
        }
        if (c.later) {
            waiting = created.success()->data.id;
        }
        EXPECT_EQ(world.queue(), expected) << c.name;
    }

    // Sent when its time comes: now it waits in the queue, once however often it is sent.
    const CreateCoreMemoryRequest sent = announcement(QStringLiteral("released later"), true);
    // The request carries no schedule, so sending releases the waiting item at once and the queue
    // grows from one id to two, the new one last.
    ASSERT_TRUE(world.done(world.remote.sendCoreMemory(waiting, sent)).isSuccess());
    expected.append(waiting);
    EXPECT_EQ(world.queue(), expected);
    ASSERT_TRUE(world.done(world.remote.sendCoreMemory(waiting, sent)).isSuccess());
    EXPECT_EQ(world.queue(), expected) << "no second copy";

    // Read, then edited: not queued again.
    ASSERT_TRUE(world.done(world.remote.markCoreMemorySeen(waiting)).isSuccess());
    ASSERT_TRUE(world.done(world.remote.updateCoreMemory(waiting, sent)).isSuccess());
    // The queue was [first, waiting]; reading the second leaves [first], and the edit, although
    // still forced, does not bring it back.
    EXPECT_EQ(world.queue(), expected.mid(0, 1));
}

TEST(DevAnnouncementContract, OneListedFirstShiftsThePagesAndAFailureIsForTheNextListOnly) {
    AnnouncementWorld world;
    const QStringList first = world.pageIds(1);
    ASSERT_EQ(first.size(), 10);
    DevCoreMemoryWorld& memories = DevCoreMemoryWorld::of(world.h.backend);
    const QString added = memories.addListed(QStringLiteral("1"));
    const QStringList second = world.pageIds(2);
    ASSERT_EQ(second.size(), 10);
    // With rows r1 to r10 on page 1, one new row in front makes page 1 new, r1 to r9, and page 2
    // now opens with r10, the old page's last row.
    EXPECT_EQ(second.first(), first.last()) << "the pages overlap by the one listed first";
    EXPECT_EQ(world.pageIds(1).first(), added);

    // The flag is spent by one request: the first list call fails and the identical call after it
    // succeeds.
    memories.failNextList = true;
    EXPECT_FALSE(world.done(world.remote.getAnnouncements(1, 10, std::nullopt)).isSuccess());
    EXPECT_TRUE(world.done(world.remote.getAnnouncements(1, 10, std::nullopt)).isSuccess())
        << "only the next request fails";
    EXPECT_TRUE(world.queue().isEmpty()) << "a listed one waits in no queue";
}
