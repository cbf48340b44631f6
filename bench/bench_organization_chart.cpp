// The organization chart: layout and descendant counts of a large tree, and painted frames of
// the chart canvas at 1280 × 800 offscreen.
#include "common_widget/permission/current_permissions_provider.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "features/auth/data/error_report_scope.h"
#include "features/organization_chart/domain/repositories/organization_repository.h"
#include "features/organization_chart/presentation/layout/org_layout.h"
#include "features/organization_chart/presentation/organization_index.h"
#include "features/organization_chart/presentation/organization_providers.h"
#include "features/organization_chart/presentation/widgets/organization_chart_canvas.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// `count` departments over `levels` levels, each level wider than the one above, members on
// every third one.
QList<Department> benchDepartments(int count, int levels) {
    QList<int> sizes;
    int left = count;
    for (int level = 0; level < levels; ++level) {
        // The divisor is 1 + 2 + … + 10, so ten levels share the count in those proportions and
        // the last takes what rounding left. For 5,000 that gives 90, 181, 272 and so on up to
        // 818, then 914. With only six levels the last is far wider: 2,000 gives 36, 72, 109, 145,
        // 181 and 1,457.
        const int size = level == levels - 1 ? left : std::max(1, count * (level + 1) / 55);
        sizes.append(size);
        left -= size;
    }
    QList<Department> list;
    list.reserve(count);
    int previousStart = 0;
    int previousSize = 0;
    for (int level = 0; level < levels; ++level) {
        const int start = int(list.size());
        for (int i = 0; i < sizes[level]; ++i) {
            Department department;
            department.id = QStringLiteral("d%1").arg(list.size());
            department.name = QStringLiteral("Department %1").arg(list.size());
            if (level > 0) {
                // An id is the department's position in the list, so the start of the level above
                // plus an offset names a parent. The remainder deals children out in turn: with 36
                // roots, d36 goes under d0, d37 under d1, and d72 under d0 again.
                department.parentId =
                    QStringLiteral("d%1").arg(previousStart + i % std::max(1, previousSize));
            }
            // The list size is still the index of the department being built, so d0, d3, d6 and so
            // on get members.
            if (list.size() % 3 == 0) {
                for (int m = 0; m < 3; ++m) {
                    department.members.append(DepartmentMember{QStringLiteral("u%1").arg(m),
                                                               QStringLiteral("Member %1").arg(m),
                                                               QStringLiteral("M"), std::nullopt});
                    department.memberIds.append(QStringLiteral("u%1").arg(m));
                }
                // Higher than the three members listed, so the total and the list differ on these
                // departments.
                department.memberCount = 5;
            }
            // One millisecond apart, so no two stamps are equal and their order is the list order.
            department.orderStamp = QDateTime::fromMSecsSinceEpoch(list.size(), Qt::UTC);
            list.append(department);
        }
        previousStart = start;
        previousSize = sizes[level];
    }
    return list;
}

void BM_ComputeOrgLayout5000TenLevels(benchmark::State& state) {
    const QList<Department> list = benchDepartments(5000, 10);
    for (auto _ : state) {
        OrgLayout layout = computeOrgLayout(list);
        benchmark::DoNotOptimize(layout);
    }
}
BENCHMARK(BM_ComputeOrgLayout5000TenLevels)->Unit(benchmark::kMillisecond);

// What a new list costs the cards and the delete flow: the index, then every department's
// descendant count.
void BM_DescendantCountsForEveryDepartment5000(benchmark::State& state) {
    const QList<Department> list = benchDepartments(5000, 10);
    for (auto _ : state) {
        // Built inside the loop on purpose: its cost is part of the figure, and nothing an earlier
        // index worked out can shorten the next iteration.
        const OrganizationIndex index(list);
        int total = 0;
        for (const Department& department : list) {
            total += index.descendantCount(department.id);
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_DescendantCountsForEveryDepartment5000)->Unit(benchmark::kMillisecond);

// Serves both list reads from memory and answers every other call with a failure, so the charts
// need no server and their data cannot change during a run.
class BenchOrganizationRepository final : public OrganizationRepository {
public:
    explicit BenchOrganizationRepository(QList<Department> list) : list_(std::move(list)) {}
    QCoro::Task<Result<QList<Department>>> getActiveDepartments() override { co_return all(); }
    QCoro::Task<Result<QList<Department>>> getDepartments() override { co_return all(); }
    QCoro::Task<Result<Department>> updateDepartment(std::optional<QString>, QString, bool, QString,
                                                     QStringList) override {
        co_return Failure{QStringLiteral("refused")};
    }
    QCoro::Task<Result<Department>> createDepartment(std::optional<QString>, bool, QString,
                                                     std::optional<QString>, QStringList) override {
        co_return Failure{QStringLiteral("refused")};
    }
    QCoro::Task<Result<Department>> getDepartmentDetail(QString) override {
        co_return Failure{QStringLiteral("refused")};
    }
    QCoro::Task<Result<void>> deleteDepartment(QString) override {
        co_return Failure{QStringLiteral("refused")};
    }

private:
    Result<QList<Department>> all() const { return Success<QList<Department>>{list_}; }
    QList<Department> list_;
};

// Takes every report call and does nothing, so a benchmark run leaves no user or role data in
// error reports.
class BenchQuietReportScope final : public ErrorReportScope {
public:
    void setUser(const QString&, const QString&, const QString&) override {}
    void setRoleTag(const QString&) override {}
    void setUserInfoTag(const QJsonObject&) override {}
    void clearUser() override {}
    void removeRoleTag() override {}
    void removeUserInfoTag() override {}
};

// A canvas over `count` departments, 1280 × 800, with its list loaded.
struct BenchChart {
    explicit BenchChart(int count)
        : container({organizationRepositoryProvider.overrideWith(
                         [list = benchDepartments(count, 6)](
                             Ref&) -> std::shared_ptr<OrganizationRepository> {
                             return std::make_shared<BenchOrganizationRepository>(list);
                         }),
                     currentPermissionsProvider.overrideWithValue(
                         QSet<QString>{"view_department", "create_department"}),
                     secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
                     errorReportScopeProvider.overrideWithValue(
                         std::make_shared<BenchQuietReportScope>())}) {
        container.read(organizationProvider);
        // The list arrives through a coroutine, so events must run until it is there. The wait
        // ends only on a non-empty state, which means the count has to be above zero.
        while (container.read(organizationProvider).state().isEmpty()) {
            QCoreApplication::processEvents();
        }
        // Made after the list has loaded, so the canvas has its departments from the start and no
        // benchmark times the loading.
        canvas = std::make_unique<OrganizationChartCanvas>(container);
        canvas->resize(1280, 800);
        canvas->show();
        QCoreApplication::processEvents();
        // The viewport has its final size only after the resize, the show and a round of events,
        // so the frame is made last.
        frame = QImage(canvas->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    }

    // Cards that lie in the viewport now, for the report.
    int visibleCards() const {
        int visible = 0;
        for (int i = 0; i < 5000; ++i) {
            // An id that has no card gives no rectangle and adds nothing, so the fixed bound
            // serves any chart of up to 5,000 departments.
            const std::optional<QRectF> card = canvas->cardRect(QStringLiteral("d%1").arg(i));
            visible += card && card->intersects(QRectF(frame.rect())) ? 1 : 0;
        }
        return visible;
    }

    void paintFrame() {
        // The image is reused, so the fill wipes the previous frame. Its cost is part of each
        // timed frame.
        frame.fill(Qt::white);
        QPainter painter(&frame);
        canvas->paintPlane(painter, QRectF(frame.rect()));
    }

    // Members are destroyed in reverse order, so the canvas goes before the container it was built
    // on. Keep this order.
    ProviderContainer container;
    std::unique_ptr<OrganizationChartCanvas> canvas;
    QImage frame;
};

void BM_CanvasFrame2000CardsAt40Percent(benchmark::State& state) {
    BenchChart chart(2000);
    for (int i = 0; i < 5; ++i) {
        // Five steps of 1 / 1.2 multiply the scale by about 0.40.
        chart.canvas->zoomBy(1 / 1.2);
    }
    // The middle of the plane, where the rows are fullest.
    chart.canvas->panBy(QPointF(-3000, -200));
    for (auto _ : state) {
        chart.paintFrame();
    }
    // Counted after the loop, so looking up thousands of cards stays out of the timing.
    state.counters["visibleCards"] = chart.visibleCards();
}
BENCHMARK(BM_CanvasFrame2000CardsAt40Percent)->Unit(benchmark::kMillisecond);

// A zoom step: every card in view is drawn anew at the new scale.
void BM_CanvasZoomFrameAround40Percent(benchmark::State& state) {
    BenchChart chart(2000);
    for (int i = 0; i < 5; ++i) {
        chart.canvas->zoomBy(1 / 1.2);
    }
    chart.canvas->panBy(QPointF(-3000, -200));
    bool in = true;
    for (auto _ : state) {
        // Steps alternate between in and out, so the scale swings between about 0.40 and 0.48 and
        // does not drift however many iterations run. The zoom itself is timed along with the
        // painting.
        chart.canvas->zoomBy(in ? 1.2 : 1 / 1.2);
        in = !in;
        chart.paintFrame();
    }
    state.counters["visibleCards"] = chart.visibleCards();
}
BENCHMARK(BM_CanvasZoomFrameAround40Percent)->Unit(benchmark::kMillisecond);

void BM_CanvasPanFrameAt100Percent(benchmark::State& state) {
    BenchChart chart(2000);
    // Down to the two fullest rows.
    chart.canvas->panBy(QPointF(-2000, -700));
    qreal step = -7;
    int moves = 0;
    for (auto _ : state) {
        chart.canvas->panBy(QPointF(step, 0));
        // The direction turns after every 100 moves of 7 pixels, a sweep of 700, so the view
        // returns to its start every 200 frames and stays over cards.
        if (++moves % 100 == 0) {
            step = -step;
        }
        chart.paintFrame();
    }
    state.counters["visibleCards"] = chart.visibleCards();
}
BENCHMARK(BM_CanvasPanFrameAt100Percent)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform when constructed. It replaces
    // any value set in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
