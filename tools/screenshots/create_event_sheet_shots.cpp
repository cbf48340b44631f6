/*
 * Photographs the sheet that creates or edits a calendar event, each time in a navigator built for
 * that one picture and not in the app's window. A table of shots pairs a file name with a function
 * that fills in the open sheet and its draft. For each width, look and shot the code attaches the
 * new navigator to the global key, opens the sheet, fills it, saves it and tears it down, then
 * attaches the earlier navigator again. The teardown order matters, because the draft lives in the
 * shared container and must be gone before the next sheet opens.
 */
#include "create_event_sheet_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "common_widget/fields/common_text_field.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "core/session/app_keys.h"
#include "features/event_calendar/presentation/providers/event_calendar_providers.h"
#include "features/event_calendar/presentation/widgets/create_event_side_sheet.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <functional>

namespace {

// A Wednesday. The events, the edited detail and the offsite's end date are all reckoned from it,
// while the end of the recurrence is written out as a date of its own.
const QDate kSheetShotDay(2025, 3, 12);

// No time zone is given, so Qt takes the value as local time and the pictures show the same hours
// wherever the tool runs.
QDateTime sheetShotAt(QDate day, int hour, int minute = 0) {
    return QDateTime(day, QTime(hour, minute));
}

// The colour is written as 0xAARRGGBB and fromRgba keeps its alpha, so the leading FF is needed
// for an opaque event.
EventCalendarUiModel sheetShotEvent(const QString& id, const QString& title, QDateTime start,
                                    QDateTime end, QRgb color) {
    EventCalendarUiModel event;
    event.id = id;
    event.title = title;
    event.start = std::move(start);
    event.end = std::move(end);
    event.color = QColor::fromRgba(color);
    return event;
}

// The day's other events, and the one the edit shot opens.
QList<EventCalendarUiModel> sheetShotEvents() {
    return {
        sheetShotEvent("1", "Morning stand-up", sheetShotAt(kSheetShotDay, 8, 30),
                       sheetShotAt(kSheetShotDay, 9), 0xFF2437E0),
        sheetShotEvent("2", "Design review", sheetShotAt(kSheetShotDay, 13),
                       sheetShotAt(kSheetShotDay, 14, 30), 0xFF9C27B0),
        sheetShotEvent("41", "Weekly sales review", sheetShotAt(kSheetShotDay, 10),
                       sheetShotAt(kSheetShotDay, 11), 0xFF4CAF50),
        sheetShotEvent("3", "Warehouse visit", sheetShotAt(kSheetShotDay.addDays(1), 9),
                       sheetShotAt(kSheetShotDay.addDays(1), 12), 0xFFFF9800),
    };
}

// The name is read as UTF-8 so that it may hold Myanmar script; the id is expected to be plain
// Latin-1.
CompanyMember sheetShotGuest(const char* id, const char* name) {
    CompanyMember member;
    member.id = QString::fromLatin1(id);
    member.name = QString::fromUtf8(name);
    member.active = true;
    return member;
}

// The full record behind event 41 of the list above. Its id, title, hours and colour repeat that
// entry and have to be changed together with it, or the edit sheet and the day around it would
// disagree.
EventCalendarDetail sheetShotDetail() {
    EventCalendarDetail detail;
    detail.id = QStringLiteral("41");
    detail.title = QStringLiteral("Weekly sales review");
    detail.description = QStringLiteral("Numbers of the week, pipeline and stock.");
    detail.location = QStringLiteral("Meeting room 2");
    detail.startsAt = sheetShotAt(kSheetShotDay, 10);
    detail.endsAt = sheetShotAt(kSheetShotDay, 11);
    detail.colorCode = QStringLiteral("#4CAF50");
    detail.type = QStringLiteral("meeting");
    detail.recurrenceRule =
        QJsonObject{{"freq", "weekly"}, {"interval", 1}, {"until", "2025-06-30"}};
    // One guest has accepted and one is still pending, so both answers appear in the edit picture.
    detail.invitees = {EventInvitee{"101", "Kyaw Zin Htet", {}, "accepted", false},
                       EventInvitee{"102", "Thandar Aye", {}, "pending", false}};
    detail.reminders = {EventReminder{15}};
    return detail;
}

// One picture: name goes into the file name, edit chooses between the existing detail and an empty
// form, and fill runs once the sheet is open.
struct SheetShot {
    const char* name;
    bool edit;
    std::function<void(CreateEventDraftNotifier&, CreateEventSideSheet&)> fill;
};

} // namespace

bool saveCreateEventSheetShots(MyApp& app, ProviderContainer& container, StillBackend& backend,
                               const std::function<bool(QWidget&, const QString&)>& save) {
    // The ids and names match the guests that the meeting shot puts into its draft and, for 101
    // and 102, the invitees of the edited event.
    backend.serveJson("/company/member-list/select",
                      QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "101"},
                                                                  {"name", "Kyaw Zin Htet"},
                                                                  {"active", true},
                                                                  {"company_id", "c1"}},
                                                      QJsonObject{{"id", "102"},
                                                                  {"name", "Thandar Aye"},
                                                                  {"active", true},
                                                                  {"company_id", "c1"}},
                                                      QJsonObject{{"id", "103"},
                                                                  {"name", "Min Khant Ko"},
                                                                  {"active", true},
                                                                  {"company_id", "c1"}}}}});
    // The calendar stands on the shots' day, so the sheet opens there.
    ProviderSubscription calendar =
        container.listen(eventCalendarUiProvider, [](const EventCalendarUiState&) {});
    // The subscription above is held until the function returns, so the calendar state has a
    // listener while the sheets are opened one after another.
    container.read(eventCalendarUiProvider).goTo(sheetShotAt(kSheetShotDay, 0));

    const SheetShot shots[] = {
        {"meeting", false,
         [](CreateEventDraftNotifier& draft, CreateEventSideSheet& sheet) {
             // Text is set twice, in the field and in the draft, so that the form and the preview
             // drawn from the draft show the same words.
             sheet.titleField()->setText(QStringLiteral("Quarterly planning"));
             draft.setTitle(QStringLiteral("Quarterly planning"));
             draft.setMembers({sheetShotGuest("101", "Kyaw Zin Htet"),
                               sheetShotGuest("102", "Thandar Aye"),
                               sheetShotGuest("103", "Min Khant Ko")});
             draft.setStartTime(QTime(11, 0));
             draft.setEndTime(QTime(12, 30));
             sheet.locationField()->setText(QStringLiteral("Board room"));
             draft.setLocation(QStringLiteral("Board room"));
             sheet.agendaController()->replaceText(0, 0, QStringLiteral("Targets for the quarter"));
         }},
        {"event_days", false,
         [](CreateEventDraftNotifier& draft, CreateEventSideSheet& sheet) {
             draft.setEventType(EventType::event);
             sheet.titleField()->setText(QStringLiteral("Company offsite"));
             draft.setTitle(QStringLiteral("Company offsite"));
             // Two days on from 12 March, so the offsite runs from the 12th to the 14th, from 9:00
             // on the first day to 17:00 on the last.
             draft.setEndDate(kSheetShotDay.addDays(2));
             draft.setStartTime(QTime(9, 0));
             draft.setEndTime(QTime(17, 0));
             sheet.locationField()->setText(QStringLiteral("Bagan"));
             draft.setLocation(QStringLiteral("Bagan"));
             draft.setColor(QColor::fromRgba(0xFFE91E63));
         }},
        {"custom_repeat", false,
         [](CreateEventDraftNotifier& draft, CreateEventSideSheet& sheet) {
             draft.setEventType(EventType::appointment);
             sheet.titleField()->setText(QStringLiteral("Clinic hours"));
             draft.setTitle(QStringLiteral("Clinic hours"));
             draft.setStartTime(QTime(15, 0));
             draft.setEndTime(QTime(16, 0));
             // The custom repeat is chosen before its days are toggled. Wednesday is the weekday
             // of the shots' day itself; Saturday adds a second one.
             draft.setRepeatType(RepeatType::customRepeat);
             draft.toggleDay(WeekDay::wednesday);
             draft.toggleDay(WeekDay::saturday);
             draft.setReminderMinutes(10);
             draft.setColor(QColor::fromRgba(0xFF00BFA5));
         }},
        {"edit", true,
         [](CreateEventDraftNotifier& draft, CreateEventSideSheet& sheet) {
             sheet.titleField()->setText(QStringLiteral("Weekly sales review (moved)"));
             draft.setTitle(QStringLiteral("Weekly sales review (moved)"));
             // Moves the meeting from 10:00-11:00 to 11:30-12:30, so the preview has to show the
             // draft's hours and not those of the stored event.
             draft.setStartTime(QTime(11, 30));
             draft.setEndTime(QTime(12, 30));
         }},
    };
    bool ok = true;
    Navigator* previous = navigatorKey.currentState();
    for (const bool narrow : {false, true}) {
        for (const ShotLook& look : kShotLooks) {
            // Light keeps English and dark keeps Myanmar: light Myanmar is skipped here, dark
            // Myanmar goes through.
            if (narrow && (look.mode == AppThemeMode::light ? look.myanmar : !look.myanmar)) {
                // The narrow shots in two looks: light English and dark Myanmar.
                continue;
            }
            look.apply(app);
            for (const SheetShot& shot : shots) {
                Navigator navigator;
                navigator.resize(narrow ? QSize(420, 900) : QSize(1440, 900));
                auto* home = new QWidget;
                home->setAutoFillBackground(true);
                navigator.setHome(home);
                navigator.show();
                // Attached before the sheet opens, so that code which looks up the navigator
                // through the key finds this one and not the app's.
                navigatorKey.attach(&navigator);
                // The result is held for the whole round. It is declared after the navigator, so
                // it is destroyed before it. Passing nullopt for the detail opens the sheet for a
                // new event.
                TaskResult<void> shown(showCreateEventSheet(
                    home, container, sheetShotEvents(),
                    shot.edit ? std::optional<EventCalendarDetail>(sheetShotDetail())
                              : std::nullopt));
                CreateEventSideSheet* sheet = nullptr;
                settleUntil(
                    [&] {
                        sheet = navigator.findChild<CreateEventSideSheet*>();
                        return sheet != nullptr;
                    },
                    2000);
                settleFor(100);
                if (sheet) {
                    // Filling comes after the sheet has been found and given a moment to settle,
                    // so that values set while it opens don't overwrite these.
                    shot.fill(container.read(createEventDraftProvider), *sheet);
                }
                settleFor(400);
                const QString name =
                    QStringLiteral("event_calendar_sheet_") + QString::fromLatin1(shot.name) +
                    (narrow ? QStringLiteral("_narrow") : QString()) + look.suffix();
                // A sheet that never appeared counts as a failure and saves nothing, but the
                // remaining shots still run.
                ok = sheet && save(navigator, name) && ok;
                navigator.pop();
                settleFor(50);
                // Qt leaves deleteLater objects alone when events are merely processed from the
                // same loop level, so the deletion is forced here and the sheet lets go of its
                // draft now.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                // The sheet's draft goes with it once the container's clock moves on.
                if (auto* clock = dynamic_cast<VirtualTimeSource*>(&container.timeSource())) {
                    // A virtual clock moves only when told to. With another kind of time source
                    // the cast gives null and this step is skipped.
                    clock->advance(1);
                }
                settleFor(20);
                // The local navigator is destroyed at the end of this round, so the key is pointed
                // back first and isn't left on a dead object.
                navigatorKey.attach(previous);
            }
        }
    }
    // Leaves the app in the first look of the table, whichever look came last.
    kShotLooks[0].apply(app);
    return ok;
}
