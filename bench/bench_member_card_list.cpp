// The member administration page at a smaller window size (900 x 800, the card list) with
// 3,000 members loaded: the frame that first shows the list, and scrolling it 120 px a frame
// from the top to the bottom. "frame_max_ms" is the slowest scroll frame (scroll, layout and
// paint of the window), "frame_p99_ms" the 99th percentile, "frames_over_16ms" how many missed
// a 16 ms frame (BENCH_SLOW_FRAMES=1 prints each), "built" the card widgets alive at the end:
// only the cards on screen are built. BENCH_NO_PAINT=1 leaves the window's paint out of the scroll
// frames. Run with QT_QPA_PLATFORM=offscreen.
#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/positioned_list/positioned_list.h"
#include "features/member/presentation/pages/member_list_desktop_page.h"
#include "features/member/presentation/providers/company_members_providers.h"
#include "framework/state/provider_container.h"
#include "shared/theme/theme_controller.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kMembers = 3000;

CompanyMembersListState benchMembers() {
    CompanyMembersListState state;
    state.items.reserve(kMembers);
    for (int i = 0; i < kMembers; ++i) {
        CompanyMember member;
        member.id = QString::number(10'000 + i);
        member.name = QStringLiteral("Member Number %1 Aung").arg(i);
        member.email = QStringLiteral("member%1@shwepyi.example").arg(i);
        member.active = true;
        member.status = QStringLiteral("active");
        MemberRole role;
        role.id = QStringLiteral("pos-%1").arg(i % 7);
        role.name = QStringLiteral("Sales Executive");
        member.role = role;
        member.createdAt = QStringLiteral("2026-03-01T09:00:00Z");
        state.items.append(member);
    }
    state.page = 100;
    state.hasMore = false;
    return state;
}

// Every page already loaded.
class BenchLoadedMembers final : public CompanyMembersListNotifier {
public:
    explicit BenchLoadedMembers(const CompanyMembersListKey& key)
        : CompanyMembersListNotifier(key) {}

protected:
    CompanyMembersListState build(Ref&) override {
        static const CompanyMembersListState loaded = benchMembers();
        return loaded;
    }
};

struct CardListWindow {
    ProviderContainer container{
        {companyMembersListProvider.overrideWith([](const CompanyMembersListKey& key) {
             return std::make_unique<BenchLoadedMembers>(key);
         }),
         // Every action shows on every card.
         currentPermissionsProvider.overrideWithValue(
             QSet<QString>{"view_user", "remove_user", "invite_user", "edit_member_profile",
                           "user_role_assign", "attach_bot", "user_gem_attach"})}};
    QWidget window;
    MemberListDesktopPage* page = nullptr;

    CardListWindow() {
        window.resize(900, 800);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        page = new MemberListDesktopPage(container, &window);
        layout->addWidget(page);
    }

    // Shows the window and waits for the list; false when it never came.
    bool open() {
        window.show();
        for (int i = 0; i < 200 && !page->cardScrollBar(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        window.repaint();
        return page->cardScrollBar() != nullptr;
    }

    // Lets the start-up requests fail (no server) and their handlers run, so the frames
    // measured afterwards are the list's own.
    void settle() {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 300) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        window.repaint();
    }
};

void BM_OpenCardListWith3000Members(benchmark::State& state) {
    qputenv("DEFAULT_URL", "http://127.0.0.1:9");
    qputenv("X_API_KEY", "bench");
    int built = 0;
    for (auto _ : state) {
        CardListWindow w;
        if (!w.open()) {
            state.SkipWithError("the card list did not show");
            return;
        }
        built = int(w.page->cards().size());
    }
    state.counters["built"] = built;
}
BENCHMARK(BM_OpenCardListWith3000Members)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScrollCardListWith3000Members(benchmark::State& state) {
    qputenv("DEFAULT_URL", "http://127.0.0.1:9");
    qputenv("X_API_KEY", "bench");
    CardListWindow w;
    if (!w.open()) {
        state.SkipWithError("the card list did not show");
        return;
    }
    w.settle();
    QScrollBar* bar = w.page->cardScrollBar();
    double slowest = 0;
    double total = 0;
    int frames = 0;
    int over = 0;
    std::vector<double> times;
    times.reserve(size_t(state.max_iterations));
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        const int next = bar->value() >= bar->maximum() ? 0 : bar->value() + 120;
        bar->setValue(next);
        QCoreApplication::processEvents();
        if (qEnvironmentVariableIsEmpty("BENCH_NO_PAINT")) {
            w.window.repaint();
        }
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        slowest = std::max(slowest, ms);
        total += ms;
        ++frames;
        over += ms > 16 ? 1 : 0;
        times.push_back(ms);
        if (ms > 16 && !qEnvironmentVariableIsEmpty("BENCH_SLOW_FRAMES")) {
            fprintf(stderr, "slow frame %d: %.1f ms at %d px\n", frames, ms, next);
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["frame_max_ms"] = slowest;
    state.counters["frame_mean_ms"] = frames ? total / frames : 0;
    state.counters["frame_p99_ms"] = times.empty() ? 0 : times[times.size() * 99 / 100];
    state.counters["frames_over_16ms"] = over;
    state.counters["built"] = double(w.page->cards().size());
    state.counters["scroll_px"] = bar->maximum();
}
BENCHMARK(BM_ScrollCardListWith3000Members)->Unit(benchmark::kMillisecond)->Iterations(2000);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // The app's own style and style sheet (its thin scroll bars among them), as the program
    // paints with them.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
