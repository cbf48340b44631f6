// The calendar page at 1440 × 900 over a month of 300 events: from the list's reply to the
// page's painted frame (goal under 50 ms), and from a tap on an event to the pop-up's painted
// frame (within one 16 ms frame). The reply comes from a repository that answers at once, so
// only the page's own work is timed; a frame renders the window, as its backing store would.
#include "core/socket/reverb_providers.h"
#include "features/event_calendar/domain/repositories/event_calendar_repository.h"
#include "features/event_calendar/presentation/pages/event_calendar_page.h"
#include "features/event_calendar/presentation/providers/event_calendar_providers.h"
#include "framework/async/virtual_time_source.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "shared/theme/app_fonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QDate kBenchMonth(2025, 3, 1);
constexpr int kBenchEvents = 300;

QList<EventCalendar> benchRows() {
    QList<EventCalendar> rows;
    std::uint32_t seed = 12345;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % std::uint32_t(range));
    };
    for (int i = 0; i < kBenchEvents; ++i) {
        EventCalendar row;
        row.id = QString::number(i);
        row.title = QStringLiteral("Planning session %1 with the regional team").arg(i);
        row.startsAt = QDateTime(kBenchMonth.addDays(next(31)), QTime(7 + next(12), 15 * next(4)));
        row.endsAt = row.startsAt.addSecs(60 * (30 + 15 * next(11)));
        row.colorCode = QStringLiteral("#2437E0");
        row.type = QStringLiteral("meeting");
        row.myResponse = QStringLiteral("pending");
        rows.append(row);
    }
    return rows;
}

// Answers the month at once; the record of an event never (the pop-up shows its placeholders).
class BenchRepository final : public EventCalendarRepository {
public:
    QCoro::Task<Result<QList<EventCalendar>>> getEvents(QString, CalendarEventStatus,
                                                        QString) override {
        co_return Success<QList<EventCalendar>>{rows};
    }
    QCoro::Task<Result<EventCalendarDetail>> getEventDetail(QString) override {
        co_return Failure{QStringLiteral("not in the bench")};
    }
    QCoro::Task<Result<EventCalendar>> createEvent(EventCalendarPayload) override {
        co_return Failure{QString()};
    }
    QCoro::Task<Result<EventCalendar>> updateEvent(QString, EventCalendarPayload) override {
        co_return Failure{QString()};
    }
    QCoro::Task<Result<void>> respondToEvent(QString, EventRsvpResponse) override {
        co_return Failure{QString()};
    }
    QCoro::Task<Result<CancelSeriesResult>> cancelSeries(QString) override {
        co_return Failure{QString()};
    }

    QList<EventCalendar> rows = benchRows();
};

struct PageBench {
    PageBench() {
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                reverbServiceProvider.overrideWithValue(nullptr),
                eventCalendarRepositoryProvider.overrideWithValue(repository)},
            &time);
        keepUi = container->listen(eventCalendarUiProvider, [](const EventCalendarUiState&) {});
        container->read(eventCalendarUiProvider).goTo(QDateTime(kBenchMonth.addDays(11), QTime()));
        navigator.resize(1440, 900);
        navigator.show();
    }
    // A page made and shown; its first fetch answered and painted.
    double openMs() {
        page = new EventCalendarPage(*container);
        navigator.setHome(page);
        // From here: the fetch after the first frame (answered at once), the rows reaching the
        // views, the painted frame. An upper bound of the time after the reply.
        QElapsedTimer timer;
        timer.start();
        while (container->read(eventListProvider).state().events.size() < kBenchEvents) {
            QCoreApplication::processEvents();
        }
        navigator.render(&image);
        return timer.nsecsElapsed() / 1e6;
    }
    double popupMs() {
        const EventCalendarUiModel event = container->read(eventListProvider).state().events.at(7);
        QElapsedTimer timer;
        timer.start();
        page->onEventTapped(event);
        navigator.render(&image);
        const double ms = timer.nsecsElapsed() / 1e6;
        container->read(eventCalendarUiProvider).closePopup();
        QCoreApplication::processEvents();
        return ms;
    }

    VirtualTimeSource time{QDateTime(kBenchMonth.addDays(11), QTime(9, 0))};
    std::shared_ptr<EventCalendarRepository> repository = std::make_shared<BenchRepository>();
    std::unique_ptr<ProviderContainer> container;
    ProviderSubscription keepUi;
    Navigator navigator;
    QPointer<EventCalendarPage> page;
    QImage image{QSize(1440, 900), QImage::Format_ARGB32_Premultiplied};
};

void BM_PageFirstPaintAfterReply(benchmark::State& state) {
    for (auto _ : state) {
        PageBench bench;
        state.SetIterationTime(bench.openMs() / 1e3);
    }
}
BENCHMARK(BM_PageFirstPaintAfterReply)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_PopupOpen(benchmark::State& state) {
    PageBench bench;
    bench.openMs();
    for (auto _ : state) {
        state.SetIterationTime(bench.popupMs() / 1e3);
    }
}
BENCHMARK(BM_PopupOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    AppFonts::registerBundled();
    Navigator::setAnimationsEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
