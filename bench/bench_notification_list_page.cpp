// The notification list page at 1280 x 800 with 3,000 notifications loaded (an in-memory
// repository answers at once, spread over 60 days, a third unread): opening the page (the day
// groups, the three tabs' filtering and the first paint of the window), and a new
// notification arriving on top (the state change the socket event makes, through the tabs to
// the repaint of the shown list). Goals: opening under 20 ms, a push under 4 ms.
// "open_max_ms"/"push_max_ms" are the slowest of the runs, "*_p50_ms" the median.
// Run with QT_QPA_PLATFORM=offscreen.
#include "features/notification/presentation/pages/notification_list_page.h"
#include "features/notification/presentation/providers/notification_providers.h"
#include "features/notification/presentation/widgets/notification_list_view.h"
#include "framework/state/provider_container.h"
#include "shared/theme/theme_controller.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Times opening the notification page and redrawing it when an item arrives, with a stopwatch per
// iteration so that the slowest and the median run can be reported. Loaded overrides the
// repository and the list notifier in a container and fills the list before either loop begins.
// The opening benchmark builds a window and page each time over that same container. The push
// benchmark keeps one page and changes the state through BenchListNotifier, so its list grows as
// it runs.
constexpr int kBenchItems = 3000;

NotificationItem benchItem(int i, const QDateTime& now) {
    NotificationItem item;
    item.id = QStringLiteral("n-%1").arg(i);
    item.title = i % 5 == 0
                     ? QStringLiteral("Ko Zaw mentioned you in General")
                     : QStringLiteral("New task assigned: review the quarterly report %1").arg(i);
    item.subtitle = i % 7 == 0 ? QStringLiteral("Please look at the figures of the third "
                                                "quarter before Friday's meeting with the "
                                                "regional managers, and add your notes.")
                               : QStringLiteral("Marketing · 2 attachments");
    // 1,728 s apart makes 50 items a day, so 3,000 items cover 60 days.
    item.createdAt = now.addSecs(-qint64(i) * 1728);
    // Type, raw event and title all turn on i % 5, so the three agree: items 0, 5 and 10 are
    // mentions.
    item.type = i % 5 == 0 ? NotificationType::mention : NotificationType::workRequestTaskAssigned;
    item.rawEvent = i % 5 == 0 ? QStringLiteral("user_mentioned")
                               : QStringLiteral("work_request_task_assigned");
    // Multiples of 3 are unread, 1,000 of the 3,000, which is the number getUnreadCount() returns.
    item.isRead = i % 3 != 0;
    return item;
}

class BenchRepository final : public NotificationRepository {
public:
    // Ignores the filter and the page arguments and returns the full list in one reply. It awaits
    // nothing, so the answer is there as soon as the task runs.
    QCoro::Task<Result<PaginatedNotifications>> getNotifications(QStringList, int, int) override {
        QList<NotificationItem> items;
        // Read once per call, so the spacing between items is exact.
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < kBenchItems; ++i) {
            items.append(benchItem(i, now));
        }
        co_return Success<PaginatedNotifications>{{items, PageMeta{}}};
    }
    QCoro::Task<Result<int>> getUnreadCount() override { co_return Success<int>{1000}; }
    QCoro::Task<Result<void>> markAsRead(QString) override { co_return Success<void>{}; }
    QCoro::Task<Result<void>> markAllAsRead() override { co_return Success<void>{}; }
    QCoro::Task<Result<QList<NotificationEvent>>> getAvailableEvents() override {
        co_return Success<QList<NotificationEvent>>{{}};
    }
};

// What the socket's NotificationCreated does to the list: the item on top.
class BenchListNotifier final : public NotificationListNotifier {
public:
    // Changes a copy of the state and publishes it with one setState(), so listeners see the item
    // and both counts together. The unread count goes up without a look at isRead, so the caller
    // has to pass an unread item.
    void arrive(const NotificationItem& item) {
        NotificationListState next = state();
        next.items.prepend(item);
        next.total += 1;
        next.unreadCount += 1;
        setState(next);
    }
};

struct Loaded {
    ProviderContainer container{{
        notificationRepositoryProvider.overrideWith([](Ref&) {
            return std::static_pointer_cast<NotificationRepository>(
                std::make_shared<BenchRepository>());
        }),
        notificationListProvider.overrideWith([] { return std::make_unique<BenchListNotifier>(); }),
    }};

    // Processes events for at most 200 rounds, so a load that never finishes cannot hang the run.
    // Success is judged by the number of items, so a load that ends with an error also returns
    // false.
    bool load() {
        QCoro::Task<void> loading = container.read(notificationListProvider).load();
        for (int i = 0; i < 200 && !loading.isReady(); ++i) {
            QCoreApplication::processEvents();
        }
        return container.read(notificationListProvider).state().items.size() == kBenchItems;
    }
};

void BM_OpenPageWith3000Items(benchmark::State& state) {
    // Set before the container and the page are built, so code that reads it during their
    // construction finds a loopback address.
    qputenv("DEFAULT_URL", "http://127.0.0.1:9");
    Loaded loaded;
    if (!loaded.load()) {
        // SkipWithError() only marks the run as failed. The return is what leaves the function.
        state.SkipWithError("the list did not load");
        return;
    }
    std::vector<double> times;
    QElapsedTimer clock;
    for (auto _ : state) {
        QWidget window;
        window.resize(1280, 800);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // Starts after the bare window and its layout exist, so the recorded time covers building
        // the page, showing it and drawing it.
        clock.start();
        // The window is the parent, so the page goes with it at the end of the iteration. The
        // container lives outside the loop and outlasts both.
        auto* page = new NotificationListPage(loaded.container, &window);
        layout->addWidget(page);
        window.show();
        // The layout as the first frame has it: posted layout requests run first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The first frame drawn whole (an offscreen window's repaint skips a window not
        // exposed yet).
        const QPixmap frame = window.grab();
        benchmark::DoNotOptimize(frame);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        // Overwritten each time, so the report shows the last iteration's count for the first tab.
        state.counters["painted"] = page->listView(0)->lastPaintedRows();
        window.hide();
    }
    std::sort(times.begin(), times.end());
    state.counters["open_max_ms"] = times.back();
    // The upper median: with 30 sorted times this is index 15, the sixteenth.
    state.counters["open_p50_ms"] = times[times.size() / 2];
}
// A fixed count makes the maximum and the median cover 30 openings, and it ensures that the list
// of times is not empty.
BENCHMARK(BM_OpenPageWith3000Items)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_PushRepaintsWith3000Items(benchmark::State& state) {
    qputenv("DEFAULT_URL", "http://127.0.0.1:9");
    Loaded loaded;
    if (!loaded.load()) {
        state.SkipWithError("the list did not load");
        return;
    }
    QWidget window;
    window.resize(1280, 800);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new NotificationListPage(loaded.container, &window);
    layout->addWidget(page);
    window.show();
    // Showing and the first layout are done here, so the first push is not charged for them.
    QCoreApplication::processEvents();
    window.repaint();
    // The cast is valid because Loaded overrides this provider with a BenchListNotifier.
    auto& list = static_cast<BenchListNotifier&>(loaded.container.read(notificationListProvider));
    std::vector<double> times;
    QElapsedTimer clock;
    int next = kBenchItems;
    for (auto _ : state) {
        NotificationItem item = benchItem(next, QDateTime::currentDateTime());
        // benchItem() makes some items read, so this is set to match the unread count that
        // arrive() adds.
        item.isRead = false;
        // The prefix and the rising number keep each id apart from the loaded "n-" ids and from
        // earlier pushes.
        item.id = QStringLiteral("push-%1").arg(next++);
        clock.start();
        list.arrive(item);
        // Paints at once without waiting for the event loop, so the painting falls inside the
        // measured time.
        page->listView(0)->viewport()->repaint();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        state.counters["painted"] = page->listView(0)->lastPaintedRows();
    }
    std::sort(times.begin(), times.end());
    state.counters["push_max_ms"] = times.back();
    state.counters["push_p50_ms"] = times[times.size() / 2];
    // With 200 sorted times this is index 198, so just one time lies above it.
    state.counters["push_p99_ms"] = times[times.size() * 99 / 100];
}
// The 200 pushes add up in one state, so the list has 3,200 items at the end.
BENCHMARK(BM_PushRepaintsWith3000Items)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    // Qt reads the platform when the application object is built, so this has to come first. A
    // value that is already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // Fixes the theme before any page is built, so the runs paint with the same one.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
