// Permission changes reaching many gates, and the role form with a large catalogue.
#include "common_widget/buttons/common_check_box.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "features/auth/data/error_report_scope.h"
#include "features/auth/presentation/session_providers.h"
#include "features/role_permission/data/models/role_permission_requests.h"
#include "features/role_permission/domain/repositories/role_permission_repository.h"
#include "features/role_permission/presentation/current_role_providers.h"
#include "features/role_permission/presentation/offered/role_form_page.h"
#include "features/role_permission/presentation/role_form_notifier.h"
#include "features/role_permission/presentation/role_providers.h"
#include "framework/state/provider_container.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// Every call fails at once: the permission set then follows the session's role.
class RefusingRoleRepository final : public RolePermissionRepository {
public:
    QCoro::Task<Result<QList<RoleOption>>> getRoleOptions() override { co_return refusal(); }
    QCoro::Task<Result<std::optional<RoleDetail>>> getCurrentRole() override {
        co_return refusal();
    }
    // Unlike the refusing calls this one succeeds, offering staff as the single system role.
    QCoro::Task<Result<QList<SystemRoleType>>> getSystemRoleList() override {
        co_return Success<QList<SystemRoleType>>{{SystemRoleType::staff}};
    }
    QCoro::Task<Result<QList<RoleListItem>>> getRoleList(QString, std::optional<QString>,
                                                         std::optional<QString>,
                                                         std::optional<QString>,
                                                         std::optional<QString>) override {
        co_return refusal();
    }
    QCoro::Task<Result<RolePermissionResponse>> storeRole(QString, QString, QStringList,
                                                          std::optional<QString>) override {
        co_return refusal();
    }
    QCoro::Task<Result<RolePermissionResponse>> updateRole(QString, QString, QStringList, QString,
                                                           std::optional<QString>) override {
        co_return refusal();
    }
    QCoro::Task<Result<RoleDetail>> getRoleDetail(std::optional<QString>, QString) override {
        co_return refusal();
    }
    // Succeeds as well, with a copy of the catalogue as it stands at the time of the call. The
    // list must therefore be filled before the form asks for it; otherwise the form gets no
    // permissions.
    QCoro::Task<Result<QList<PermissionGroup>>> getPermissionGroups() override {
        co_return Success<QList<PermissionGroup>>{catalogue};
    }

    static Failure refusal() { return Failure{QStringLiteral("refused")}; }
    QList<PermissionGroup> catalogue;
};

// Ignores whatever it is told, so changes of user or role in a benchmark do not add the cost of
// error reporting to the timing.
class QuietReportScope final : public ErrorReportScope {
public:
    void setUser(const QString&, const QString&, const QString&) override {}
    void setRoleTag(const QString&) override {}
    void setUserInfoTag(const QJsonObject&) override {}
    void clearUser() override {}
    void removeRoleTag() override {}
    void removeUserInfoTag() override {}
};

// The factory holds the repository by shared pointer, so it lives as long as the overrides do,
// even if the caller lets go of it. The return type is spelled out because the lambda would
// otherwise return a pointer to the derived class.
std::vector<ProviderOverride> benchOverrides(std::shared_ptr<RefusingRoleRepository> repository) {
    return {
        rolePermissionRepositoryProvider.overrideWith(
            [repository](Ref&) -> std::shared_ptr<RolePermissionRepository> { return repository; }),
        secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
        errorReportScopeProvider.overrideWithValue(std::make_shared<QuietReportScope>())};
}

// The company and role ids are fixed, so two results differ in their permissions and in nothing
// else. An update in a benchmark is then a pure change of permissions.
Company benchCompany(QStringList permissions) {
    Company company;
    company.id = QStringLiteral("c1");
    Role role;
    role.id = QStringLiteral("r1");
    role.permissions = std::move(permissions);
    company.role = role;
    return company;
}

// A role change that turns one of 1,000 watched answers: each gate's answer is worked out
// again, and only the changed one reaches its listener.
void BM_PermissionChangeReaches1000Gates(benchmark::State& state) {
    ProviderContainer container(benchOverrides(std::make_shared<RefusingRoleRepository>()));
    // Grants the even slugs, 500 of the 1,000. The slug added in the loop, "slug_1", is odd and so
    // never part of this base set.
    QStringList half;
    for (int i = 0; i < 1000; i += 2) {
        half << QStringLiteral("slug_%1").arg(i);
    }
    // Set before the gates start listening, so that they begin from the half-granted set.
    container.read(sessionProvider).updateCurrentCompany(benchCompany(half));
    int rebuilds = 0;
    // Keeps the subscriptions for the whole benchmark. Being declared after the container and the
    // counter, they are released before either of them goes.
    std::vector<ProviderSubscription> gates;
    for (int i = 0; i < 1000; ++i) {
        gates.push_back(container.listen(hasPermissionProvider(QStringLiteral("slug_%1").arg(i)),
                                         [&rebuilds] { ++rebuilds; }));
    }
    QApplication::processEvents();
    bool withExtra = false;
    for (auto _ : state) {
        // Alternates between granting and withdrawing "slug_1", so every update is a real change:
        // the first iteration has 501 slugs, the second 500 again. Sending the same set twice
        // could leave nothing to do.
        withExtra = !withExtra;
        QStringList next = half;
        if (withExtra) {
            next << QStringLiteral("slug_1");
        }
        container.read(sessionProvider).updateCurrentCompany(benchCompany(next));
    }
    // The listeners' calls divided by the number of updates. Near 1 means that just the changed
    // gate was told; near 1,000 would mean that they all were.
    state.counters["rebuilds_per_change"] =
        benchmark::Counter(double(rebuilds) / double(state.iterations()));
}

// 20 groups of 5 subgroups of 10 permissions make 1,000. The id is never reset, so it is unique
// across the catalogue and equals g * 50 + s * 10 + p: id 500 is the first permission of "Sub
// 10.0". Every third one is marked for staff, 334 in total.
QList<PermissionGroup> stressCatalogue() {
    QList<PermissionGroup> groups;
    int id = 0;
    for (int g = 0; g < 20; ++g) {
        PermissionGroup group{QStringLiteral("Group %1").arg(g), {}};
        for (int s = 0; s < 5; ++s) {
            PermissionSubGroup sub{QStringLiteral("Sub %1.%2").arg(g).arg(s), {}};
            for (int p = 0; p < 10; ++p, ++id) {
                PermissionItem item;
                item.id = QString::number(id);
                item.name = QStringLiteral("Permission %1").arg(id);
                item.slug = QStringLiteral("permission_%1").arg(id);
                item.staff = id % 3 == 0;
                sub.permissions.append(item);
            }
            group.subGroups.append(sub);
        }
        groups.append(group);
    }
    return groups;
}

// Sets up a shown and loaded role form for the two form benchmarks. The window is declared after
// the container and so destroyed before it, taking the page, its child, along while the container
// the page uses is still alive.
struct FormBench {
    FormBench() : repository(std::make_shared<RefusingRoleRepository>()) {
        // Filled before the container exists, so that the form cannot ask for the catalogue while
        // it is still empty.
        repository->catalogue = stressCatalogue();
        container = std::make_unique<ProviderContainer>(benchOverrides(repository));
        container->read(sessionProvider).updateCurrentCompany(benchCompany({}));
        window.resize(1400, 900);
        page = new RoleFormPage(*container, std::nullopt, false, &window);
        // The window has no layout, so the page has to be given its size by hand.
        page->resize(window.size());
        window.show();
        // Gives the form time to fetch its catalogue and build its boxes before the timing begins.
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
        }
    }
    std::shared_ptr<RefusingRoleRepository> repository;
    std::unique_ptr<ProviderContainer> container;
    QWidget window;
    RoleFormPage* page = nullptr;
};

// One tick: every box's state derived again, the changed ones repainted.
void BM_RoleFormOneTickOf1000(benchmark::State& state) {
    FormBench bench;
    // The notifier comes from the same container as the page, so a change made here reaches the
    // boxes on show.
    RoleFormNotifier& form = bench.container->read(roleFormProvider);
    bool on = false;
    for (auto _ : state) {
        // Flipped in every iteration so that the call always changes something; ticking a box that
        // is already ticked would leave nothing to repaint.
        on = !on;
        form.togglePermission(QStringLiteral("500"), on);
        // Paints before returning, which keeps the cost of the repainting inside the iteration.
        bench.window.repaint();
    }
    // The number for the last tick alone, not a total over the iterations.
    state.counters["boxes_repainted"] = bench.page->lastRefreshedBoxes();
}

void BM_RoleFormSelectAllOf1000(benchmark::State& state) {
    FormBench bench;
    RoleFormNotifier& form = bench.container->read(roleFormProvider);
    // Copied once before the loop, so that fetching the catalogue is not part of the timing.
    const QList<PermissionGroup> catalogue = bench.repository->catalogue;
    bool on = false;
    for (auto _ : state) {
        on = !on;
        // Goes back and forth between everything ticked and nothing ticked, the largest change the
        // form can be given.
        form.toggleSelectAll(catalogue, on);
        bench.window.repaint();
    }
    state.counters["boxes_repainted"] = bench.page->lastRefreshedBoxes();
}

} // namespace

BENCHMARK(BM_PermissionChangeReaches1000Gates)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoleFormOneTickOf1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoleFormSelectAllOf1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
