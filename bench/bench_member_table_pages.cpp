// The member administration page at 1280 x 800 (the table with pages) over a company of
// 3,000 active members, a bot among every 25, with every action permitted so each row shows
// its full action row. Pages 1 and 2 are fetched once; each iteration then goes from page 2
// back to page 1 and is timed from the click on the pagination bar's "1" (press and
// release, delivered as the window system would) to the painted frame: the page's own
// rebuild, what it posted and the window's repaint, with the app's theme and style sheet.
// "frame_max_ms" is the slowest such frame (goal: within one 16 ms frame), "frame_p99_ms" the 99th
// percentile, "page_fetches" how many pages the fake source served in all (2: going back fetches
// nothing). BENCH_SLOW_FRAMES=1 prints each frame over 16 ms. Run with
// QT_QPA_PLATFORM=offscreen.
#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/tables/common_pagination_bar.h"
#include "common_widget/tables/reusable_table.h"
#include "features/member/presentation/pages/member_list_desktop_page.h"
#include "features/member/presentation/providers/bot_providers.h"
#include "features/member/presentation/providers/company_members_providers.h"
#include "framework/state/provider_container.h"
#include "shared/theme/theme_controller.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kMembers = 3000;
constexpr int kPerPage = 30;
constexpr int kBotEvery = 25;

int pageFetches = 0;

CompanyMember benchMember(int i) {
    CompanyMember member;
    member.id = QString::number(10'000 + i);
    member.isBot = i % kBotEvery == kBotEvery - 1;
    member.name = member.isBot ? QStringLiteral("Helper Bot %1").arg(i)
                               : QStringLiteral("Member Number %1 Aung").arg(i);
    member.email = QStringLiteral("member%1@shwepyi.example").arg(i);
    member.active = true;
    member.status = QStringLiteral("active");
    MemberRole role;
    role.id = QStringLiteral("pos-%1").arg(i % 7);
    role.name = QStringLiteral("Sales Executive");
    member.role = role;
    LastLogin login;
    login.device = QStringLiteral("Windows 11 desktop");
    login.ipAddress = QStringLiteral("203.81.%1.%2").arg(i % 250).arg((i * 7) % 250);
    member.lastLogin = login;
    member.createdAt = QStringLiteral("2026-03-01T09:00:00Z");
    return member;
}

// One page of the company as the server would answer it.
class BenchMemberPage final : public CompanyMembersPageNotifier {
public:
    explicit BenchMemberPage(const CompanyMembersQuery& query)
        : CompanyMembersPageNotifier(query), page_(query.page) {}

protected:
    QCoro::Task<CompanyMemberListResponse> build(Ref&) override {
        ++pageFetches;
        CompanyMemberListResponse response;
        for (int i = (page_ - 1) * kPerPage; i < std::min(kMembers, page_ * kPerPage); ++i) {
            response.members.append(benchMember(i));
        }
        response.meta =
            PageMeta{page_, (kMembers + kPerPage - 1) / kPerPage, kPerPage, kMembers, std::nullopt};
        co_return response;
    }

private:
    int page_;
};

// The bot records of the bot rows, so their cells and actions are the loaded ones.
class BenchBots final : public CompanyBotsNotifier {
protected:
    QCoro::Task<QList<CompanyBot>> build(Ref&) override {
        QList<CompanyBot> bots;
        for (int i = kBotEvery - 1; i < kMembers; i += kBotEvery) {
            CompanyBot bot;
            bot.id = QStringLiteral("bot-%1").arg(i);
            bot.userId = QString::number(10'000 + i);
            bot.name = QStringLiteral("Helper Bot %1").arg(i);
            bot.description = QStringLiteral("Answers questions about orders");
            bots.append(bot);
        }
        co_return bots;
    }
};

class BenchSummary final : public MemberSummaryNotifier {
protected:
    QCoro::Task<MemberSummary> build(Ref&) override {
        co_return MemberSummary{kMembers, kMembers, 0};
    }
};

struct TableWindow {
    ProviderContainer container{
        {companyMembersProvider.overrideWith([](const CompanyMembersQuery& query) {
             return std::make_unique<BenchMemberPage>(query);
         }),
         companyBotsProvider.overrideWith([] { return std::make_unique<BenchBots>(); }),
         memberSummaryProvider.overrideWith([] { return std::make_unique<BenchSummary>(); }),
         // Every action shows on every row.
         currentPermissionsProvider.overrideWithValue(
             QSet<QString>{"view_user", "remove_user", "invite_user", "edit_member_profile",
                           "user_role_assign", "attach_bot", "user_gem_attach"})}};
    QWidget window;
    MemberListDesktopPage* page = nullptr;

    TableWindow() {
        window.resize(1280, 800);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        page = new MemberListDesktopPage(container, &window);
        layout->addWidget(page);
    }

    bool showsPage(int number) const {
        const ReusableTable* table = page->table();
        return table && page->tablePage() == number &&
               table->rowNumber(0) == (number - 1) * kPerPage + 1;
    }

    // Runs the loop until `number` shows (at most two seconds); false when it never did.
    bool waitForPage(int number) {
        QElapsedTimer waited;
        waited.start();
        while (!showsPage(number) && waited.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        settle();
        return showsPage(number);
    }

    // Runs what is due now: the posted layout, the bot list and the counts.
    void settle() {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
        }
        window.repaint();
    }

    // Clicks the pagination bar's button of `number`; false when it is not shown. Sent as
    // events, as a real click arrives: what the page lets go of during the click is deleted
    // by the next pass of the loop, as in the program.
    bool click(int number) {
        auto* button =
            page->paginationBar()->findChild<QWidget*>(QStringLiteral("pageButton_%1").arg(number));
        if (!button || !button->isVisible()) {
            return false;
        }
        const QPointF at = QRectF(button->rect()).center();
        const QPointF global = button->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(button, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(button, &release);
        return true;
    }

    // The frame after a click on a page button: the page's rebuild, what it posted, then
    // the paint. Negative when the button was not there.
    double frameTo(int number) {
        QElapsedTimer clock;
        clock.start();
        if (!click(number)) {
            return -1;
        }
        QCoreApplication::processEvents();
        window.repaint();
        return double(clock.nsecsElapsed()) / 1e6;
    }
};

void BM_BackToAFetchedTablePage(benchmark::State& state) {
    pageFetches = 0;
    TableWindow w;
    w.window.show();
    if (!w.waitForPage(1)) {
        state.SkipWithError("the first page did not show");
        return;
    }
    if (!w.click(2) || !w.waitForPage(2)) {
        state.SkipWithError("the second page did not show");
        return;
    }
    std::vector<double> times;
    times.reserve(size_t(state.max_iterations));
    int over = 0;
    int wrong = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.click(2);
        w.settle();
        state.ResumeTiming();
        const double ms = w.frameTo(1);
        if (ms < 0) {
            state.SkipWithError("the pagination bar showed no button for page 1");
            return;
        }
        times.push_back(ms);
        over += ms > 16 ? 1 : 0;
        wrong += w.showsPage(1) ? 0 : 1;
        if (ms > 16 && !qEnvironmentVariableIsEmpty("BENCH_SLOW_FRAMES")) {
            fprintf(stderr, "slow frame %zu: %.1f ms\n", times.size(), ms);
        }
    }
    if (wrong > 0) {
        state.SkipWithError("page 1 did not show within its frame");
        return;
    }
    std::sort(times.begin(), times.end());
    double total = 0;
    for (const double ms : times) {
        total += ms;
    }
    state.counters["frame_max_ms"] = times.empty() ? 0 : times.back();
    state.counters["frame_p99_ms"] = times.empty() ? 0 : times[times.size() * 99 / 100];
    state.counters["frame_mean_ms"] = times.empty() ? 0 : total / double(times.size());
    state.counters["frames_over_16ms"] = over;
    state.counters["page_fetches"] = pageFetches;
}
BENCHMARK(BM_BackToAFetchedTablePage)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Nothing else of the page reaches a server; what does fails at once.
    qputenv("DEFAULT_URL", "http://127.0.0.1:9");
    qputenv("X_API_KEY", "bench");
    QApplication app(argc, argv);
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
