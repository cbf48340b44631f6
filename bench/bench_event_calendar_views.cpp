// The calendar's painted views at 1920 × 1080: a week of 300 events with overlaps laid out
// (goal under 2 ms) and repainted whole (under 4 ms), a month of 300 events repainted (under
// 4 ms), and paging the month grid to the next month up to its painted frame (within one
// 16 ms frame). A repaint renders the view into an image, as the window's backing store
// would; "first" is the paint right after a layout, when the tiles' texts are shaped.
#include "features/event_calendar/presentation/widgets/calendar_appointment.h"
#include "features/event_calendar/presentation/widgets/calendar_controller.h"
#include "features/event_calendar/presentation/widgets/event_time_slot_view.h"
#include "features/event_calendar/presentation/widgets/month_calendar_view.h"
#include "framework/async/virtual_time_source.h"
#include "shared/theme/app_fonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QDate kBenchSunday(2025, 3, 9);
constexpr int kBenchEvents = 300;

// 300 events over the days from `first`: mornings to evenings, 30 min to 3 h, a colour each
// of six; many overlap. A few are all day.
std::vector<CalendarAppointment> benchAppointments(QDate first, int days) {
    QList<EventCalendarUiModel> events;
    std::uint32_t seed = 12345;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % std::uint32_t(range));
    };
    const QList<QColor> colors{QColor(0xFF2437E0), QColor(0xFF9C27B0), QColor(0xFF2E7D32),
                               QColor(0xFFEF6C00), QColor(0xFFC62828), QColor(0xFF00838F)};
    for (int i = 0; i < kBenchEvents; ++i) {
        EventCalendarUiModel event;
        event.id = QString::number(i);
        event.title = QStringLiteral("Planning session %1 with the regional team").arg(i);
        const QDate day = first.addDays(next(days));
        event.start = QDateTime(day, QTime(7 + next(12), 15 * next(4)));
        event.end = event.start.addSecs(60 * (30 + 15 * next(11)));
        event.isAllDay = i % 50 == 0;
        event.color = colors[i % colors.size()];
        events.append(event);
    }
    return appointmentsOf(events);
}

struct WeekBench {
    WeekBench() : controller(kBenchSunday.addDays(3)) {
        TimeSlotSettings settings;
        settings.dayCount = 7;
        settings.dayHeaderHeight = 50;
        view = std::make_unique<EventTimeSlotView>(settings, controller, time);
        view->resize(1920, 1080);
        view->show();
        appointments = benchAppointments(kBenchSunday, 7);
        view->setAppointments(appointments);
        view->verticalScrollBar()->setValue(7 * 60);
        QCoreApplication::processEvents();
    }
    double repaintMs() {
        QElapsedTimer timer;
        timer.start();
        view->viewport()->render(&image);
        return timer.nsecsElapsed() / 1e6;
    }

    VirtualTimeSource time{QDateTime(kBenchSunday.addDays(3), QTime(12, 0))};
    CalendarController controller;
    std::unique_ptr<EventTimeSlotView> view;
    std::vector<CalendarAppointment> appointments;
    QImage image{QSize(1920, 1080), QImage::Format_ARGB32_Premultiplied};
};

void BM_WeekLayout(benchmark::State& state) {
    WeekBench bench;
    for (auto _ : state) {
        std::vector<CalendarAppointment> copy = bench.appointments;
        QElapsedTimer timer;
        timer.start();
        bench.view->setAppointments(std::move(copy));
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
    state.counters["tiles"] = bench.view->tileCount();
}
BENCHMARK(BM_WeekLayout)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_WeekRepaint(benchmark::State& state) {
    WeekBench bench;
    bench.repaintMs();
    for (auto _ : state) {
        state.SetIterationTime(bench.repaintMs() / 1e3);
    }
    state.counters["tiles"] = bench.view->tileCount();
}
BENCHMARK(BM_WeekRepaint)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_WeekFirstRepaintAfterLayout(benchmark::State& state) {
    WeekBench bench;
    for (auto _ : state) {
        bench.view->setAppointments(bench.appointments);
        state.SetIterationTime(bench.repaintMs() / 1e3);
    }
}
BENCHMARK(BM_WeekFirstRepaintAfterLayout)->Unit(benchmark::kMillisecond)->UseManualTime();

struct MonthBench {
    MonthBench() : controller(QDate(2025, 3, 1)) {
        view = std::make_unique<MonthCalendarView>(controller, time);
        view->resize(1920, 1080);
        view->show();
        // 300 events in each of March and April.
        std::vector<CalendarAppointment> all = benchAppointments(QDate(2025, 3, 1), 31);
        std::vector<CalendarAppointment> april = benchAppointments(QDate(2025, 4, 1), 30);
        all.insert(all.end(), april.begin(), april.end());
        view->setAppointments(all);
        QCoreApplication::processEvents();
    }
    double repaintMs() {
        QElapsedTimer timer;
        timer.start();
        view->render(&image);
        return timer.nsecsElapsed() / 1e6;
    }

    VirtualTimeSource time{QDateTime(QDate(2025, 3, 12), QTime(12, 0))};
    CalendarController controller;
    std::unique_ptr<MonthCalendarView> view;
    QImage image{QSize(1920, 1080), QImage::Format_ARGB32_Premultiplied};
};

void BM_MonthRepaint(benchmark::State& state) {
    MonthBench bench;
    bench.repaintMs();
    for (auto _ : state) {
        state.SetIterationTime(bench.repaintMs() / 1e3);
    }
}
BENCHMARK(BM_MonthRepaint)->Unit(benchmark::kMillisecond)->UseManualTime();

// The next month laid out and painted, as a swipe or the header's arrow does it.
void BM_MonthPageToNext(benchmark::State& state) {
    MonthBench bench;
    bench.repaintMs();
    bool april = false;
    for (auto _ : state) {
        april = !april;
        QElapsedTimer timer;
        timer.start();
        bench.controller.setDisplayDate(april ? QDate(2025, 4, 1) : QDate(2025, 3, 1));
        bench.view->render(&bench.image);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_MonthPageToNext)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    AppFonts::registerBundled();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
