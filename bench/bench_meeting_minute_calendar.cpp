// The meeting-minute calendar page at 1360 x 860 (offscreen), 50 minutes a day: switching to
// the day, week or month view and picking another day with their ranges already loaded, each to the
// painted frame; the page's first frame; a month agenda of 1,500 minutes scrolled by one step
// and painted, and its rows painted per frame ("rows").

#include "features/meeting_minute/domain/repositories/meeting_minute_repository.h"
#include "features/meeting_minute/presentation/pages/meeting_minute_calendar_page.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_calendar_notifier.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_range_notifier.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_month_view.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

// Every range answered at once from memory: 50 minutes a day around the benchmark's month.
class CalendarBenchRepository final : public MeetingMinuteRepository {
public:
    // Both ends are included, so a week yields 350 minutes, and a start after the end yields an
    // empty list. Nothing is awaited, so the answer is ready without a turn of the event loop.
    QCoro::Task<Result<QList<MeetingMinute>>> getMinutesInRange(QDate start, QDate end) override {
        QList<MeetingMinute> minutes;
        for (QDate day = start; day <= end; day = day.addDays(1)) {
            for (int i = 0; i < 50; ++i) {
                MeetingMinute minute;
                // The ISO date has a fixed width, so adding the index without a separator still
                // gives unique ids.
                minute.id = day.toString(Qt::ISODate) + QString::number(i);
                minute.title = QStringLiteral("Weekly planning %1").arg(i);
                // Five minutes fall in each hour, 12 minutes apart: i = 0 is 08:00, i = 7 is 09:24
                // and i = 49 is 17:48, so all stay within the day.
                minute.meetingAt = QDateTime(day, QTime(8 + i / 5, (i % 5) * 12));
                minutes.append(minute);
            }
        }
        co_return Success<QList<MeetingMinute>>{minutes};
    }
    // From here on, queries outside the calendar ranges answer with a failure, while the cache
    // calls below do nothing and report no earlier sync point.
    QCoro::Task<Result<MeetingMinutePage>> getMinutes(int, MeetingMinuteQuery) override {
        co_return Failure{QStringLiteral("not benchmarked")};
    }
    QCoro::Task<Result<MeetingMinuteCheckResult>> checkMinutes(std::optional<QDateTime>) override {
        co_return Failure{QStringLiteral("not benchmarked")};
    }
    QCoro::Task<Result<MeetingMinute>> getById(QString) override {
        co_return Failure{QStringLiteral("not benchmarked")};
    }
    QCoro::Task<Result<>> saveTranscript(QString, qint64, QString) override {
        co_return Failure{QStringLiteral("not benchmarked")};
    }
    QCoro::Task<Result<>> summarize(QString, std::optional<QString>) override {
        co_return Failure{QStringLiteral("not benchmarked")};
    }
    QCoro::Task<Result<>> saveSummary(QString, QString) override {
        co_return Failure{QStringLiteral("not benchmarked")};
    }
    QCoro::Task<Result<>> editSummary(QString, QString) override {
        co_return Failure{QStringLiteral("not benchmarked")};
    }
    QCoro::Task<Result<QList<MeetingMinuteTemplate>>> getTemplates() override {
        co_return Failure{QStringLiteral("not benchmarked")};
    }
    QCoro::Task<Result<QString>> getMemberNote(QString, QString) override {
        co_return Failure{QStringLiteral("not benchmarked")};
    }
    Result<bool> sendMeetingMinuteCheck(const QString&, const QString&) override {
        return Failure{QStringLiteral("not benchmarked")};
    }
    QCoro::Task<void> cacheMinutes(QString, QList<MeetingMinute>) override { co_return; }
    QCoro::Task<void> deleteCachedMinute(QString, QString) override { co_return; }
    QCoro::Task<std::optional<QString>> getCachedMinuteSince(QString) override {
        co_return std::nullopt;
    }
};

// Each call makes its own repository and container, so no provider state passes from one benchmark
// to another.
std::unique_ptr<ProviderContainer> calendarBenchContainer() {
    return std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
        meetingMinuteRepositoryProvider.overrideWithValue(std::shared_ptr<MeetingMinuteRepository>(
            std::make_shared<CalendarBenchRepository>()))});
}

// Pending events run first, so queued state changes and layout reach the widget before it is
// rendered. The white fill removes the previous frame, as the image is reused. When this is called
// inside a timed section, all three steps count.
void paintFrame(QWidget& widget, QImage& frame) {
    QCoreApplication::processEvents();
    frame.fill(Qt::white);
    QPainter painter(&frame);
    widget.render(&painter);
}

// The page with the day, week and month ranges of today loaded and kept.
struct LoadedCalendar {
    // The order matters: subscriptions start the loads, the event loop lets them finish, and only
    // then is the page built and painted once. Later timings therefore leave out both the loading
    // and the page's first paint.
    LoadedCalendar()
        : container(calendarBenchContainer()), frame(1360, 860, QImage::Format_ARGB32) {
        keep = container->listen(meetingMinuteCalendarProvider, [] {});
        const MeetingMinuteCalendarState state =
            container->read(meetingMinuteCalendarProvider).state();
        for (MeetingMinuteCalendarView view :
             {MeetingMinuteCalendarView::day, MeetingMinuteCalendarView::week,
              MeetingMinuteCalendarView::month}) {
            // The view is changed on a copy, only to work out its visible range; the notifier's
            // own state stays as it was.
            MeetingMinuteCalendarState viewState = state;
            viewState.view = view;
            ranges.push_back(container->listen(
                meetingMinuteRangeByDayProvider(viewState.visibleRange()), [] {}));
            ranges.push_back(
                container->listen(meetingMinuteRangeProvider(viewState.visibleRange()), [] {}));
        }
        // The week around the picked days too.
        for (int offset = -7; offset <= 7; ++offset) {
            // These are 15 single-day ranges, from a week before to a week after the selected day.
            // They cover the offsets 0 to 6 that the day-picking benchmark uses.
            const QDate day = state.selectedDate.addDays(offset);
            ranges.push_back(container->listen(
                meetingMinuteRangeProvider(MeetingMinuteDateRange{day, day}), [] {}));
        }
        // Handling one event can queue another, so a fixed number of rounds is run instead of one.
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
        }
        page = std::make_unique<MeetingMinuteCalendarPage>(*container);
        page->resize(1360, 860);
        page->show();
        paintFrame(*page, frame);
    }
    // The page goes first because it was built on the container, then the range subscriptions are
    // dropped, and the container is disposed last.
    ~LoadedCalendar() {
        page.reset();
        ranges.clear();
        container->dispose();
    }

    // Declared first so that it is destroyed last: members go in reverse order, and the
    // subscriptions below must not outlive the container they came from.
    std::unique_ptr<ProviderContainer> container;
    ProviderSubscription keep;
    std::vector<ProviderSubscription> ranges;
    std::unique_ptr<MeetingMinuteCalendarPage> page;
    QImage frame;
};

// From the day view to the view of the argument (0 day from week, 1 week, 2 month); the way
// back is not timed.
void BM_SwitchViewToPaintedFrame(benchmark::State& state) {
    LoadedCalendar calendar;
    const auto target = MeetingMinuteCalendarView(state.range(0));
    // The starting view must differ from the target, or the timed call would change nothing.
    const MeetingMinuteCalendarView from = target == MeetingMinuteCalendarView::day
                                               ? MeetingMinuteCalendarView::week
                                               : MeetingMinuteCalendarView::day;
    MeetingMinuteCalendarNotifier& notifier =
        calendar.container->read(meetingMinuteCalendarProvider);
    for (auto _ : state) {
        // Painting the starting view while the clock is paused also works off its queued events,
        // so they don't spill into the timed switch.
        state.PauseTiming();
        notifier.setView(from);
        paintFrame(*calendar.page, calendar.frame);
        state.ResumeTiming();
        notifier.setView(target);
        paintFrame(*calendar.page, calendar.frame);
    }
}
BENCHMARK(BM_SwitchViewToPaintedFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_PickAnotherDayToPaintedFrame(benchmark::State& state) {
    LoadedCalendar calendar;
    // Taken once before the loop, because every pick changes the selected date; offsets from the
    // current one would drift out of the loaded ranges.
    const QDate today =
        calendar.container->read(meetingMinuteCalendarProvider).state().selectedDate;
    int offset = 0;
    for (auto _ : state) {
        // Runs 1, 2, ... 6, 0, 1, so each iteration picks a day other than the one before it,
        // starting with tomorrow relative to the initial selection.
        offset = (offset + 1) % 7;
        calendar.container->read(meetingMinuteCalendarProvider).selectDay(today.addDays(offset));
        paintFrame(*calendar.page, calendar.frame);
    }
}
BENCHMARK(BM_PickAnotherDayToPaintedFrame)->Unit(benchmark::kMillisecond);

// Unlike the benchmarks above, no range is loaded beforehand and no events are processed between
// show and render. Each iteration builds a new page, and destroying it is part of the measured
// time.
void BM_CalendarPageFirstFrame(benchmark::State& state) {
    std::unique_ptr<ProviderContainer> container = calendarBenchContainer();
    // Held across iterations so that the calendar state isn't tied to the life of a single page.
    auto keep = container->listen(meetingMinuteCalendarProvider, [] {});
    QImage frame(1360, 860, QImage::Format_ARGB32);
    for (auto _ : state) {
        MeetingMinuteCalendarPage page(*container);
        page.resize(1360, 860);
        page.show();
        // The mini calendar and the time line's spinner, before the range answers.
        frame.fill(Qt::white);
        // Declared after the page, so painting ends before the page is destroyed at the end of the
        // iteration.
        QPainter painter(&frame);
        page.render(&painter);
    }
    container->dispose();
}
BENCHMARK(BM_CalendarPageFirstFrame)->Unit(benchmark::kMillisecond);

void BM_ScrollMonthAgendaOneFrame(benchmark::State& state) {
    MeetingMinuteDays days;
    const QDate first(2026, 3, 1);
    for (int d = 0; d < 30; ++d) {
        MeetingMinuteDay day{first.addDays(d), {}};
        for (int i = 0; i < 50; ++i) {
            MeetingMinute minute;
            // Unique over the whole month: day 2, minute 3 gives 103, and the last id is 1499.
            minute.id = QString::number(d * 50 + i);
            minute.title = QStringLiteral("Weekly planning with the regional office %1").arg(i);
            minute.meetingAt = QDateTime(day.day, QTime(8 + i / 5, (i % 5) * 12));
            day.minutes.append(minute);
        }
        days.append(day);
    }
    Agenda agenda(days, first.addDays(10), {});
    agenda.resize(1000, 700);
    agenda.show();
    QImage frame(1000, 700, QImage::Format_ARGB32);
    QScrollBar* bar = agenda.verticalScrollBar();
    int rows = 0;
    for (auto _ : state) {
        // Moves down 120 per frame and starts again at the top once the next step would pass the
        // end: with a maximum of 1000, 960 leads to 0. A frame that wraps is thus a long jump, not
        // a small step.
        const int next = bar->value() + 120;
        bar->setValue(next > bar->maximum() ? 0 : next);
        frame.fill(Qt::white);
        QPainter painter(&frame);
        agenda.render(&painter);
        // Overwritten each time, so the counter shows the rows of the last frame, neither a sum
        // nor an average.
        rows = agenda.paintedRows();
    }
    state.counters["rows"] = rows;
    // Equals the 30 days times 50 minutes built above; change it together with those loops.
    state.counters["minutes"] = 1500;
}
BENCHMARK(BM_ScrollMonthAgendaOneFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must be set before QApplication is constructed, since that is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    // The benchmarks create widgets, which need a living QApplication, so it is made before they
    // run and outlives them.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
