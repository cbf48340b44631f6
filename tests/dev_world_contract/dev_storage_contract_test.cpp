/*
 * Reads the storage dashboard and the user settings through the app's repositories and checks that
 * the seeded figures agree with each other. The first test takes the figures, clears one member's
 * data and reads them again, so the order of its calls matters. The second saves a list setting,
 * makes the backend refuse a save through a debug endpoint and shows that the earlier list is
 * still there. StorageWorld seeds the backend and signs the user in before either repository is
 * used.
 */
#include "api_harness.h"
#include "test_dirs.h"

#include "base_repositories/api/http_client.h"
#include "dev_accounts.h"
#include "dev_world.h"
#include "features/settings/data/settings_repository_impl.h"
#include "features/storage/data/datasources/storage_management_remote_datasource.h"
#include "features/storage/data/repositories/storage_management_repository_impl.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The seeded world with Aung Min Thu signed in; the app's own storage and settings clients.
struct StorageWorld {
    StorageWorld() {
        seedWorld(h.backend);
        DevAccounts& accounts = DevAccounts::of(h.backend);
        DevAccounts::User* user = accounts.userWith(
            {QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
        EXPECT_NE(user, nullptr);
        h.tokens->setToken(accounts.signIn(*user, QStringLiteral("storage-device"),
                                           QStringLiteral("desktop"), QStringLiteral("Desk")));
    }

    // Returns the repository's result as it came, success or failure; the expectation here is just
    // that the task finished in time.
    template <class T> T done(QCoro::Task<T> task) {
        auto result = runTask(std::move(task), 10000);
        EXPECT_TRUE(result.has_value());
        return std::move(*result);
    }

    TestDirs dirs;
    ApiHarness h;
    StorageManagementRepositoryImpl storage{
        std::make_shared<StorageManagementRemoteDatasource>(*h.service)};
    SettingsRepositoryImpl settings{*h.service};
};

} // namespace

TEST(DevStorageContract, TheDashboardReadsAndAClearLowersTheFigures) {
    StorageWorld world;
    const StorageOverview before = world.done(world.storage.getOverview()).valueOrThrow();
    // The LL suffix makes the product 64 bits wide; 107374182400 bytes would overflow a 32-bit
    // int.
    EXPECT_EQ(before.totalBytes, 100LL * 1024 * 1024 * 1024);
    EXPECT_GT(before.usedFraction(), 0.2);
    EXPECT_LT(before.usedFraction(), 0.8);
    qint64 typeSum = 0;
    for (const StorageTypeUsage& usage : before.byDataType) {
        typeSum += usage.bytes;
    }
    // The split by data type has to account for the used bytes exactly, with nothing left over or
    // counted twice.
    EXPECT_EQ(typeSum, before.usedBytes);

    for (const StorageRange range : {StorageRange::daily, StorageRange::monthly}) {
        const QList<StorageUsagePoint> points =
            world.done(world.storage.getUsageReport(range)).valueOrThrow();
        EXPECT_EQ(points.size(), range == StorageRange::daily ? 14 : 6);
    }

    // The 38 internal members fill one page of 30 and leave 8 for the second, so the last page is
    // 2 and the rank there goes on at 31 instead of starting again at 1.
    const PaginatedMemberStorage first =
        world.done(world.storage.getTopMembers(StorageMemberType::internal, 1, {})).valueOrThrow();
    const PaginatedMemberStorage second =
        world.done(world.storage.getTopMembers(StorageMemberType::internal, 2, {})).valueOrThrow();
    EXPECT_EQ(first.members.size(), 30);
    EXPECT_EQ(second.members.size(), 8);
    EXPECT_EQ(first.meta.lastPage, 2);
    EXPECT_EQ(first.internalCount, 38);
    EXPECT_EQ(first.externalCount, 4);
    EXPECT_EQ(second.members.first().rank, 31);
    // A member's quota is the whole storage total, not a share of it.
    EXPECT_EQ(first.members.first().quotaBytes, before.totalBytes);
    // Summed over both pages, because the one member without a department may be on either.
    int withoutDepartment = 0;
    for (const auto& page : {first, second}) {
        for (const MemberStorageUsage& m : page.members) {
            withoutDepartment += m.department ? 0 : 1;
        }
    }
    EXPECT_EQ(withoutDepartment, 1);

    const PaginatedMemberStorage external =
        world.done(world.storage.getTopMembers(StorageMemberType::external, 1, {})).valueOrThrow();
    ASSERT_EQ(external.members.size(), 4);
    // With four rows and no ranks sent, the last row can get rank 4 just from its position in the
    // list.
    EXPECT_EQ(external.members.last().rank, 4) << "external rows come without a rank";
    // The spaces around the word must not count: a name that merely begins or ends with it has to
    // be found too.
    const PaginatedMemberStorage found =
        world.done(world.storage.getTopMembers(StorageMemberType::internal, 1, " aung "))
            .valueOrThrow();
    EXPECT_FALSE(found.members.isEmpty());
    for (const MemberStorageUsage& m : found.members) {
        EXPECT_TRUE(m.name.contains("aung", Qt::CaseInsensitive)) << m.name.toStdString();
    }

    const MemberStorageUsage top = first.members.first();
    // The quota is handed in from the list row, while the used bytes are compared with that row to
    // show that list and detail agree.
    const MemberStorageDetail detail =
        world.done(world.storage.getMemberDetail(top.memberId, top.quotaBytes)).valueOrThrow();
    EXPECT_EQ(detail.usage.usedBytes, top.usedBytes);
    const QList<ModuleStorageUsage> modules =
        world.done(world.storage.getModuleBreakdown(top.memberId)).valueOrThrow();
    EXPECT_EQ(modules.size(), 6);

    // Comes after the reads above, since it changes the figures they are compared with.
    const qint64 freed = world.done(world.storage.clearMemberData(top.memberId)).valueOrThrow();
    EXPECT_GT(freed, 0);
    const StorageOverview after = world.done(world.storage.getOverview()).valueOrThrow();
    // The total falls by exactly the amount reported as freed: 40 GB used and 3 GB freed would
    // have to read 37 GB.
    EXPECT_EQ(after.usedBytes, before.usedBytes - freed);
    const QList<ModuleStorageUsage> cleared =
        world.done(world.storage.getModuleBreakdown(top.memberId)).valueOrThrow();
    for (const ModuleStorageUsage& m : cleared) {
        // A module that cannot be cleared may keep its bytes; a clearable one has to be at zero.
        EXPECT_TRUE(!m.clearable || m.totalBytes == 0) << storageModuleKey(m.module).toStdString();
    }
}

TEST(DevStorageContract, TheAutoDownloadListIsKeptPerUserAndSavesCanBeMadeToFail) {
    StorageWorld world;
    ASSERT_TRUE(world.done(world.settings.updateListSetting("auto_download", {"photo", "file"}))
                    .isSuccess());
    const AppSettings saved = world.done(world.settings.fetchSettings()).valueOrThrow();
    EXPECT_EQ(saved.autoDownload, (QStringList{"photo", "file"}));

    world.h.backend.clearRequests();
    // Posts straight to the backend with a client of its own, outside the app's service. The
    // result tells that the request finished, not which status it was answered with.
    const auto debugSwitch = [&world](bool fail) {
        HttpClient raw{HttpClient::Settings{}, world.h.time};
        HttpRequestOptions options;
        options.method = "POST";
        options.path = world.h.url("/debug/settings");
        options.body = HttpBody(QJsonObject{{"fail_saves", fail}});
        return runTask(raw.fetch(options), 10000).has_value();
    };
    ASSERT_TRUE(debugSwitch(true));
    // Tries to save an empty list, so a save that went through in spite of the error would show as
    // a missing list in the read below.
    EXPECT_TRUE(world.done(world.settings.updateListSetting("auto_download", {})).isFailure());
    // The switch holds until it is turned back, so it is released before the stored list is read.
    ASSERT_TRUE(debugSwitch(false));
    EXPECT_EQ(world.done(world.settings.fetchSettings()).valueOrThrow().autoDownload,
              (QStringList{"photo", "file"}))
        << "a refused save keeps the stored list";
}
