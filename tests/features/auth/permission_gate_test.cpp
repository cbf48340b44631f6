/*
 * Checks how a permission slug decides whether a widget is shown. grant() gives the session's
 * current company a new role, and PermissionGate and PermissionWidgetRef pick the change up
 * through the same container, while counters record how often they rebuild. The last test replaces
 * the current role with one that is either loaded or still loading, to see which source of
 * permissions answers.
 */
#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/permission/permission_gate.h"
#include "common_widget/permission/permission_widget_ref.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "features/auth/data/error_report_scope.h"
#include "features/auth/presentation/session_providers.h"
#include "features/role_permission/presentation/current_role_providers.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "silent_report_scope.h"

#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// The ids are fixed, so two results differ by their permissions alone and a rebuild between grants
// can only come from those.
Company companyWith(QStringList permissions) {
    Company company;
    company.id = QStringLiteral("c1");
    Role role;
    role.id = QStringLiteral("r1");
    role.permissions = std::move(permissions);
    company.role = role;
    return company;
}

// Googletest makes a new fixture for each test, so the grants and the build count start afresh.
// The overrides keep the session on an in-memory store and a silent report scope.
class PermissionGateTest : public ::testing::Test {
protected:
    PermissionGateTest()
        : container(
              {secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
               errorReportScopeProvider.overrideWithValue(std::make_shared<SilentReportScope>())}) {
    }

    // The way a role change reaches the session: the current company takes the new role.
    void grant(QStringList permissions) {
        container.read(sessionProvider).updateCurrentCompany(companyWith(std::move(permissions)));
    }
    // The gate belongs to parent through Qt's ownership, so no test deletes it. The builder counts
    // its calls on the fixture, and the empty argument before parent means no fallback.
    PermissionGate* gate(const QString& slug, QWidget* parent) {
        return new PermissionGate(
            container, slug,
            [this] {
                ++builds;
                return new QLabel(QStringLiteral("action"));
            },
            {}, parent);
    }

    // Gates react to changes in this container, so it has to outlive them. It does, because a
    // test's local widgets are destroyed before the fixture.
    ProviderContainer container;
    int builds = 0;
};

} // namespace

TEST_F(PermissionGateTest, TheChildIsRebuiltOnlyWhenTheAnswerChanges) {
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    PermissionGate* g = gate(QStringLiteral("invite_user"), &row);
    layout->addWidget(g);
    // isVisible() is also false for a child of a hidden parent, so the row must be shown before
    // the visibility checks mean anything.
    row.show();
    EXPECT_FALSE(g->isGranted());
    EXPECT_FALSE(g->isVisible()) << "no session role: hidden, taking no space";
    EXPECT_EQ(builds, 0);

    grant({"invite_user"});
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(builds, 1);
    // Keeping the pointer lets the test tell this very child from an equal new one after the next
    // grants.
    QWidget* child = g->content();

    // Other slugs come and go; the answer for this gate stays the same.
    grant({"invite_user", "edit_roles"});
    // The slug moves from first to second place, so its position in the list must not count as a
    // change either.
    grant({"edit_company", "invite_user"});
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(g->content(), child);

    grant({"edit_company"});
    EXPECT_FALSE(g->isVisible());
    // Losing the permission drops the child instead of just hiding it, which is why the next grant
    // calls the builder again and the count becomes 2.
    EXPECT_EQ(g->content(), nullptr);
    grant({"invite_user"});
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(g->isVisible());
}

TEST_F(PermissionGateTest, SlugsMatchExactlyAndAFallbackStandsInWhenGiven) {
    grant({"invite_user"});
    QWidget host;
    // The near misses differ from the granted slug by case, a leading space, a trailing space, or
    // by being only its prefix.
    for (const char* near : {"Invite_user", " invite_user", "invite_user ", "invite"}) {
        PermissionGate g(
            container, QLatin1String(near), [] { return new QLabel; }, {}, &host);
        EXPECT_FALSE(g.isGranted()) << near;
    }
    PermissionGate withFallback(
        container, QStringLiteral("edit_company"), [] { return new QLabel("child"); },
        [] { return new QLabel("fallback"); }, &host);
    // The null check has to come first, because static_cast tests nothing and text() would be
    // called through the null pointer.
    ASSERT_NE(withFallback.content(), nullptr);
    EXPECT_EQ(static_cast<QLabel*>(withFallback.content())->text(), QStringLiteral("fallback"));
}

TEST_F(PermissionGateTest, HasPermissionSubscribesItsCallerAndWorksAsAPredicate) {
    QObject owner;
    int rebuilds = 0;
    PermissionWidgetRef ref(container, &owner, [&] { ++rebuilds; });
    const QStringList anyOf{"create_core_knowledge", "edit_core_knowledge"};
    // any_of takes its predicate by value, so std::ref makes it call the ref that holds the
    // subscriptions and not a copy. It also stops at the first yes, leaving later slugs unasked.
    const auto canCompose = [&] { return std::ranges::any_of(anyOf, std::ref(ref)); };

    // Both slugs answer no here, so any_of asks both, and the rebuild counts below rest on those
    // questions.
    EXPECT_FALSE(canCompose());
    grant({"edit_core_knowledge"});
    EXPECT_TRUE(canCompose());
    EXPECT_EQ(rebuilds, 1) << "one of the asked answers changed";
    grant({"edit_core_knowledge", "remove_user"});
    EXPECT_EQ(rebuilds, 1) << "no asked answer changed";
    grant({});
    EXPECT_FALSE(ref.hasPermission("edit_core_knowledge"));
    EXPECT_EQ(rebuilds, 2);
}

namespace {

// A current role that stays as given: loaded, or loading for good.
class FixedCurrentRole final : public CurrentRoleNotifier {
public:
    explicit FixedCurrentRole(std::optional<RoleDetail> role) : role_(std::move(role)) {}

protected:
    // With a role given, the coroutine finishes without suspending, so a read right after creation
    // finds the role. Without one it waits on the container's time source; the test passes a
    // virtual clock and does not advance it, so the provider is still loading when it is checked.
    QCoro::Task<std::optional<RoleDetail>> build(Ref& ref) override {
        if (!role_) {
            QCoro::Task<void> never = delay(ref.timeSource(), 3'600'000, ref.lifetime());
            co_await never;
        }
        co_return role_;
    }

private:
    std::optional<RoleDetail> role_;
};

} // namespace

TEST(CurrentPermissions, AFetchedRoleWinsOverTheSessionRole) {
    RoleDetail fetched;
    fetched.id = QStringLiteral("r2");
    fetched.permissions = QStringList{"create_roles"};
    ProviderContainer container(
        {currentRoleProvider.overrideWith(
             [fetched] { return std::make_unique<FixedCurrentRole>(fetched); }),
         secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>())});
    EXPECT_EQ(container.read(currentPermissionsProvider), QSet<QString>{"create_roles"});

    // Declared before the container that is given its address, so that it is destroyed after it.
    VirtualTimeSource time;
    ProviderContainer loading(
        {currentRoleProvider.overrideWith(
             [] { return std::make_unique<FixedCurrentRole>(std::nullopt); }),
         secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
         errorReportScopeProvider.overrideWithValue(std::make_shared<SilentReportScope>())},
        &time);
    loading.read(sessionProvider).updateCurrentCompany(companyWith({"invite_user"}));
    EXPECT_EQ(loading.read(currentPermissionsProvider), QSet<QString>{"invite_user"})
        << "while the role loads, the session's company role answers";
}
