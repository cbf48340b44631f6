/*
 * Renders the calendar page in windows of its own and hands each picture to the caller's save
 * function. A repository seeded around the current date is put into a provider container, the page
 * reads it through its notifier, and a picture is taken once the active view's body shows data or
 * an error. Each group of pictures builds its own container and window and disposes of the
 * container before the next group starts. A failed wait or save turns the result false, but the
 * remaining pictures are still taken.
 */
#include "meeting_minute_calendar_shots.h"
#include "meeting_minute_shot_repository.h"

#include "shot_settle.h"

#include "common_widget/views/async_value_widget.h"
#include "features/meeting_minute/presentation/pages/meeting_minute_calendar_page.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_calendar_notifier.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_day_view.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_month_view.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_week_view.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>

#include <memory>

namespace {

// The calendar's minutes around today, or one failure for every range.
class ShotCalendarRepository final : public ShotMeetingMinuteRepository {
public:
    // Fills the inherited minutes_ list even when a failure is given; the failure then hides the
    // seeds at query time.
    explicit ShotCalendarRepository(QString failure = QString()) : failure_(std::move(failure)) {
        const QDate today = QDate::currentDate();
        int next = 1;
        const auto add = [&](QDate day, QTime at, const QString& title) {
            MeetingMinute minute;
            minute.id = QString::number(next++);
            minute.title = title;
            minute.meetingAt = QDateTime(day, at);
            minute.updatedAt = minute.meetingAt;
            minutes_.append(minute);
        };
        const QStringList titles{
            QStringLiteral("Weekly planning"), QStringLiteral("Client onboarding"),
            QStringLiteral("Sprint retrospective"), QStringLiteral("Hiring panel")};
        // Today is offset 0 and is skipped here, so its content comes from the fixed entries
        // below. The other offsets that are kept give two or three minutes: offset 1 gives 1 + 22
        // % 3 = 2, at 9:00 and 11:15, and offset 2 gives 1 + 23 % 3 = 3, the third at 13:30.
        // Adding 21 or 20 before the remainder keeps the count and the title index from going
        // negative at offset -20.
        for (int offset = -20; offset <= 20; ++offset) {
            const QDate day = today.addDays(offset);
            if (day.dayOfWeek() > 5 || offset % 3 == 0) {
                continue;
            }
            for (int i = 0; i < 1 + (offset + 21) % 3; ++i) {
                add(day, QTime(9 + 2 * i, i * 15), titles[(offset + 20 + i) % titles.size()]);
            }
        }
        add(today, QTime(9, 30), QStringLiteral("Morning stand-up"));
        add(today, QTime(14, 0), QStringLiteral("Design review"));
        add(today, QTime(14, 10), QStringLiteral("Budget sync"));
        add(today, QTime(14, 20), QStringLiteral("Vendor call"));
        add(today, QTime(16, 30), QStringLiteral("ဈေးကွက်ရှာဖွေရေး အစည်းအဝေး၊ နောက်လအတွက် အစီအစဉ်များ"));
        // These two sit half an hour from either end of the day, where a day or week timeline has
        // the least room around a card.
        add(today.addDays(-1), QTime(0, 30), QStringLiteral("Night shift handover"));
        add(today.addDays(-1), QTime(23, 30), QStringLiteral("Late release check"));
        // The title is 46 characters repeated 220 times, over ten thousand in all, to show that a
        // huge title stays within its card.
        add(today.addDays(1), QTime(12, 0),
            QStringLiteral("Quarterly planning with every regional office ").repeated(220));
        // The first and last day of the month get an entry whatever today is. Going one month on
        // and one day back gives the right last day for months of any length, such as 28 or 29
        // February.
        const QDate first(today.year(), today.month(), 1);
        add(first, QTime(10, 0), QStringLiteral("Month start kickoff"));
        add(first.addMonths(1).addDays(-1), QTime(10, 0), QStringLiteral("Month-end review"));
        // The entries were added by rule and not by time, and getMinutesInRange keeps the list's
        // order, so this sort is what makes its answers run from earliest to latest.
        std::sort(minutes_.begin(), minutes_.end(),
                  [](const MeetingMinute& a, const MeetingMinute& b) {
                      return a.meetingAt < b.meetingAt;
                  });
    }

    // Both ends of the range count, so start equal to end asks for a single day. Only the date is
    // compared, which keeps the 23:30 entry inside a range that ends on its day. A range without
    // minutes is a success with an empty list, not a failure.
    QCoro::Task<Result<QList<MeetingMinute>>> getMinutesInRange(QDate start, QDate end) override {
        if (!failure_.isEmpty()) {
            co_return Failure{failure_};
        }
        QList<MeetingMinute> found;
        for (const MeetingMinute& minute : minutes_) {
            const QDate day = minute.meetingAt.date();
            if (day >= start && day <= end) {
                found.append(minute);
            }
        }
        co_return Success<QList<MeetingMinute>>{found};
    }

private:
    // Empty means that ranges are answered from the seeds; any other text is returned as the error
    // for each query.
    QString failure_;
};

// Each call makes a new repository, so no picture group sees state left by another. The failure
// text passes straight through to it.
std::unique_ptr<ProviderContainer> calendarShotContainer(const QString& failure = QString()) {
    return std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
        meetingMinuteRepositoryProvider.overrideWithValue(std::shared_ptr<MeetingMinuteRepository>(
            std::make_shared<ShotCalendarRepository>(failure)))});
}

// Whether the active view's body shows what it was waiting for.
bool calendarBodySettled(MeetingMinuteCalendarPage* page) {
    // A missing view fails the three casts below, leaves body null and so counts as not settled.
    QWidget* view = page->activeView();
    AsyncValueWidget* body = nullptr;
    if (auto* day = qobject_cast<MeetingMinuteDayView*>(view)) {
        body = day->body();
    } else if (auto* week = qobject_cast<MeetingMinuteWeekView*>(view)) {
        body = week->body();
    } else if (auto* month = qobject_cast<MeetingMinuteMonthView*>(view)) {
        body = month->body();
    }
    // An error counts as settled too; otherwise the failure pictures would wait out the full limit
    // and be reported as failed.
    return body && (body->shown() == AsyncValueWidget::Shown::data ||
                    body->shown() == AsyncValueWidget::Shown::error);
}

// Switches the view through the notifier, as the page's state lives there, then polls the body.
// The extra pause runs after a timeout as well, so the caller can still save a picture of whatever
// is on screen, while the returned false marks the run as failed.
bool showCalendarView(ProviderContainer& container, MeetingMinuteCalendarPage* page,
                      MeetingMinuteCalendarView view) {
    container.read(meetingMinuteCalendarProvider).setView(view);
    const bool ok = settleUntil([page] { return calendarBodySettled(page); }, 3000);
    settleFor(350);
    return ok;
}

void disposeCalendarShots(std::unique_ptr<ProviderContainer>& container) {
    // The pages go before the container they read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settleFor(100);
    container->dispose();
}

} // namespace

bool saveMeetingMinuteCalendarShots(MyApp& app,
                                    const std::function<bool(QWidget&, const QString&)>& save) {
    bool ok = true;
    const QString base = QStringLiteral("meeting_minute_calendar_");
    {
        std::unique_ptr<ProviderContainer> container = calendarShotContainer();
        // The callback does nothing; the handle is held so that the calendar provider has a
        // listener until the end of this block.
        auto keep = container->listen(meetingMinuteCalendarProvider, [] {});
        // Declared after the container, so at the end of the block the window is destroyed before
        // the container object.
        Navigator window;
        window.resize(1360, 860);
        auto* page = new MeetingMinuteCalendarPage(*container);
        window.setHome(page);
        window.show();
        for (const ShotLook& look : kShotLooks) {
            look.apply(app);
            container->read(meetingMinuteCalendarProvider).selectDay(QDate::currentDate());
            for (const auto& [view, name] :
                 {std::pair{MeetingMinuteCalendarView::day, QStringLiteral("day")},
                  std::pair{MeetingMinuteCalendarView::week, QStringLiteral("week")},
                  std::pair{MeetingMinuteCalendarView::month, QStringLiteral("month")}}) {
                // The call stands before "&& ok" here and below: the other way round, one earlier
                // failure would skip the remaining steps through short-circuiting.
                ok = showCalendarView(*container, page, view) && ok;
                ok = save(window, base + name + look.suffix()) && ok;
            }
        }
        // The names below spell out their look instead of using a suffix, so the first look has to
        // be active again.
        kShotLooks[0].apply(app);
        // Three minutes within one half hour, side by side.
        ok = showCalendarView(*container, page, MeetingMinuteCalendarView::day) && ok;
        auto* day = qobject_cast<MeetingMinuteDayView*>(page->activeView());
        if (day && day->timeline()) {
            // Scrolls down by 13 hour heights, one short of the hour in which the entries at
            // 14:00, 14:10 and 14:20 start, so they come into view with some room above. The
            // scroll bar limits the value to its own range.
            day->timeline()->verticalScrollBar()->setValue(13 * DayTimeline::hourHeight);
            settleFor(200);
            ok = save(window, base + QStringLiteral("overlap_light_en")) && ok;
        } else {
            ok = false;
        }
        // A month without minutes.
        container->read(meetingMinuteCalendarProvider).selectDay(QDate::currentDate().addMonths(6));
        // Six months ahead lies beyond the seeds, which end 20 days from today or at the month's
        // end, so the query succeeds with an empty list.
        ok = showCalendarView(*container, page, MeetingMinuteCalendarView::month) && ok;
        ok = save(window, base + QStringLiteral("month_empty_light_en")) && ok;
        kShotLooks[3].apply(app);
        settleFor(300);
        ok = save(window, base + QStringLiteral("month_empty_dark_my")) && ok;
        kShotLooks[0].apply(app);
        window.hide();
        disposeCalendarShots(container);
    }
    // The braces copy the two looks into a temporary list that lives as long as the loop. No day
    // is selected in this part, so the page stays on the day its notifier starts with.
    for (const ShotLook& look : {kShotLooks[0], kShotLooks[3]}) {
        look.apply(app);
        std::unique_ptr<ProviderContainer> container = calendarShotContainer();
        Navigator narrow;
        narrow.resize(420, 900);
        auto* page = new MeetingMinuteCalendarPage(*container);
        narrow.setHome(page);
        narrow.show();
        for (const auto& [view, name] :
             {std::pair{MeetingMinuteCalendarView::day, QStringLiteral("day")},
              std::pair{MeetingMinuteCalendarView::week, QStringLiteral("week")},
              std::pair{MeetingMinuteCalendarView::month, QStringLiteral("month")}}) {
            ok = showCalendarView(*container, page, view) && ok;
            ok = save(narrow, base + QStringLiteral("mobile_") + name + look.suffix()) && ok;
        }
        narrow.hide();
        disposeCalendarShots(container);
    }
    // The same failure text is returned for any range, so one view is enough here; the week view
    // stands for the others.
    for (const auto& [failure, name] :
         {std::pair{QStringLiteral("Failed to load meeting minutes"), QStringLiteral("error")},
          std::pair{QStringLiteral("Please check your internet connection."),
                    QStringLiteral("no_connection")}}) {
        for (const ShotLook& look : {kShotLooks[0], kShotLooks[3]}) {
            look.apply(app);
            std::unique_ptr<ProviderContainer> container = calendarShotContainer(failure);
            Navigator window;
            window.resize(1360, 860);
            auto* page = new MeetingMinuteCalendarPage(*container);
            window.setHome(page);
            window.show();
            ok = showCalendarView(*container, page, MeetingMinuteCalendarView::week) && ok;
            ok = save(window, base + name + look.suffix()) && ok;
            window.hide();
            disposeCalendarShots(container);
        }
    }
    // The last pass left the fourth look applied, so the first one is put back for whatever is
    // drawn after this.
    kShotLooks[0].apply(app);
    return ok;
}
