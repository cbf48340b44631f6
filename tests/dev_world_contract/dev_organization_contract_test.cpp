/*
 * Checks the app's department client against the seeded dev backend, and feeds the tree it returns
 * to the chart's own index and layout code. A world struct seeds the data, signs in the person
 * with the given email and reads the tree. The first test goes from reading to creating, deleting
 * and finally blocked writes, each step acting on what the previous one left. The second switches
 * the user's company directly in the account store.
 */
#include "api_harness.h"

#include "dev_accounts.h"
#include "dev_world.h"
#include "features/organization_chart/data/datasources/organization_remote_datasource.h"
#include "features/organization_chart/presentation/layout/org_layout.h"
#include "features/organization_chart/presentation/organization_index.h"
#include "test_dirs.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The seeded world with a person of `email` signed in; the app's own department client.
struct OrganizationWorld {
    explicit OrganizationWorld(const QString& email) {
        seedWorld(h.backend);
        DevAccounts& accounts = DevAccounts::of(h.backend);
        DevAccounts::User* user = accounts.userWith({QStringLiteral("email"), email});
        EXPECT_NE(user, nullptr);
        if (user) {
            h.tokens->setToken(accounts.signIn(*user, QStringLiteral("org-device"),
                                               QStringLiteral("desktop"), QStringLiteral("Desk")));
        }
    }

    // A failed read also returns an empty list, but it records a failure, so an empty tree passes
    // only if the call succeeded.
    QList<Department> tree() {
        auto result = runTask(source.getDepartments());
        EXPECT_TRUE(result && result->isSuccess());
        return result && result->isSuccess() ? *result->data() : QList<Department>();
    }

    TestDirs dirs;
    ApiHarness h;
    OrganizationRemoteDatasource source{*h.service};
};

} // namespace

TEST(DevOrganizationContract, TheSeededTreeReadsAsTheChartExpectsAndWritesChangeIt) {
    OrganizationWorld world(QStringLiteral("aungminthu@shwepyitrading.com.mm"));
    const QList<Department> tree = world.tree();
    const OrganizationIndex index(tree);
    ASSERT_EQ(tree.size(), 13);
    const Department* sales = index.find("d2");
    ASSERT_NE(sales, nullptr);
    // The tree carries a shortened member list beside the full count, 3 of 5 here. The detail call
    // further down returns all five.
    EXPECT_EQ(sales->members.size(), 3);
    EXPECT_EQ(sales->memberCount, 5);
    EXPECT_EQ(index.find("d12")->parentId, std::optional<QString>("d3"));
    // The unusable colour must arrive unchanged; the client neither rejects nor replaces it.
    EXPECT_EQ(index.find("d4")->color, std::optional<QString>("not-a-colour"));
    // d1 and its 10 descendants make 11 of the 13. The layout places 12, so one more department
    // stands outside d1, and d13 is left off.
    EXPECT_EQ(index.descendantCount("d1"), 10);
    const OrgLayout layout = computeOrgLayout(tree);
    EXPECT_EQ(layout.positions.size(), 12) << "the team under a missing parent is left off";
    EXPECT_FALSE(layout.positions.contains("d13"));

    auto detail = runTask(world.source.getDepartmentDetail("d2"));
    ASSERT_TRUE(detail && detail->isSuccess());
    EXPECT_EQ(detail->data()->memberIds.size(), 5);
    EXPECT_EQ(detail->data()->members.size(), 5);

    auto created = runTask(world.source.createDepartment(
        QStringLiteral("#4CAF50"), true, "Night Shift", QStringLiteral("d3"), {"105", "106"}));
    ASSERT_TRUE(created && created->isSuccess());
    EXPECT_EQ(created->data()->parentId, std::optional<QString>("d3"));
    // A name of blanks must be refused, although it is not empty.
    auto unnamed =
        runTask(world.source.createDepartment(std::nullopt, true, " ", std::nullopt, {}));
    ASSERT_TRUE(unnamed && unnamed->isFailure());

    auto deleted = runTask(world.source.deleteDepartment("d3"));
    ASSERT_TRUE(deleted && deleted->isSuccess());
    QStringList left;
    for (const Department& department : world.tree()) {
        left << department.id;
    }
    // Deleting d3 takes its branch along, such as d12, whose parent it was. d4 is checked
    // afterwards to show that the deletion stops there.
    for (const char* gone : {"d3", "d7", "d8", "d12"}) {
        EXPECT_FALSE(left.contains(QLatin1String(gone))) << gone;
    }
    EXPECT_TRUE(left.contains("d4"));

    // Placed at the end because writes after this switch are refused, and the steps above need
    // theirs to succeed.
    auto switched =
        runTask(world.h.repo->post(QStringLiteral("/debug/departments"),
                                   HttpBody::fromJson(QJsonObject{{"fail_writes", true}})));
    ASSERT_TRUE(switched);
    auto refused =
        runTask(world.source.createDepartment(std::nullopt, true, "Late", std::nullopt, {}));
    ASSERT_TRUE(refused && refused->isFailure());
    EXPECT_EQ(refused->failure()->message, "Writes are switched off");
}

TEST(DevOrganizationContract, AnotherCompanyStartsWithoutDepartments) {
    OrganizationWorld world(QStringLiteral("aungminthu@shwepyitrading.com.mm"));
    // The same account store the constructor used, so a change made to the user here is what the
    // backend sees.
    DevAccounts& accounts = DevAccounts::of(world.h.backend);
    DevAccounts::User* user = accounts.userWith(
        {QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
    ASSERT_NE(user, nullptr);
    for (const DevAccounts::Membership& membership : accounts.memberships(user->id)) {
        if (membership.companyId != QLatin1String("1")) {
            user->currentCompanyId = membership.companyId;
            break;
        }
    }
    // If the user had no other membership, the loop would change nothing. The test then stops here
    // instead of reading the first company's tree.
    ASSERT_NE(user->currentCompanyId, QStringLiteral("1"));
    EXPECT_TRUE(world.tree().isEmpty());
}
