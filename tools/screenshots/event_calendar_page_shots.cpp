/*
 * Saves pictures of the event calendar page, its pop-up and its detail sheet from canned events.
 * For each look and each of two widths it builds a separate navigator with a new page and makes it
 * the current one for the time of the pictures. The data flows from the served JSON through the
 * event list provider, and the wide pass then picks events from that list by id to drive the
 * pop-up and the sheet. The former navigator must be attached again before the temporary one goes
 * out of scope.
 */
#include "event_calendar_page_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "core/session/app_keys.h"
#include "features/event_calendar/presentation/pages/event_calendar_page.h"
#include "features/event_calendar/presentation/providers/event_calendar_providers.h"
#include "features/event_calendar/presentation/widgets/event_detail_popup.h"
#include "features/event_calendar/presentation/widgets/event_detail_side_sheet.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

namespace {

// The page's clock is the real one: a month ahead of it, so the invitee's reply row shows.
const QDate kPageShotDay(2027, 3, 12);

// Takes hours in UTC and writes the fraction and the Z as fixed text: hour 3 on the shot day gives
// "2027-03-12T03:00:00.000000Z", which is 09:30 in Yangon.
QString at(QDate day, int hour, int minute = 0) {
    return QDateTime(day, QTime(hour, minute), QTimeZone::utc())
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.000000Z"));
}

// The record's own id differs from the user's: user 7 gets record 907. The default QJsonValue()
// writes an explicit null, so the key is present without a value.
QJsonObject pageInvitee(int id, const char* name, const char* response, bool organizer = false) {
    return QJsonObject{
        {"id", 900 + id},           {"user_id", id},        {"name", QString::fromUtf8(name)},
        {"profile", QJsonValue()},  {"response", response}, {"responded_at", QJsonValue()},
        {"is_organizer", organizer}};
}

// Both hours fall on the same day and are in UTC, so `to` has to be greater than `from`. Invitees
// and reminders stay empty in the list; the detail record supplies them.
QJsonObject pageRow(const QString& id, const QString& title, QDate day, int from, int to,
                    const char* color, const char* type, const char* myResponse,
                    bool organizer = false) {
    return QJsonObject{{"id", id},
                       {"title", title},
                       {"description", QJsonValue()},
                       {"location", "Meeting room 2"},
                       {"starts_at", at(day, from)},
                       {"ends_at", at(day, to)},
                       {"is_all_day", false},
                       {"timezone", "Asia/Yangon"},
                       {"status", "scheduled"},
                       {"type", type},
                       {"color_code", color},
                       {"conversation_id", QJsonValue()},
                       {"recurrence_rule", QJsonValue()},
                       {"created_at", "2025-03-01T02:00:00.000000Z"},
                       {"updated_at", "2025-03-02T02:00:00.000000Z"},
                       {"created_by", QJsonObject{{"id", 1}, {"name", "Aung Min Thu"}}},
                       {"invitees", QJsonArray{}},
                       {"reminders", QJsonArray{}},
                       {"my_response", myResponse},
                       {"is_organizer", organizer}};
}

// Two events share the shot day, and the others fall on 8, 13 and 17 March. The ids matter: 41 has
// a detail record, 42 is held, and both are looked up by id below.
QJsonArray pageRows() {
    return QJsonArray{
        pageRow("41", "Weekly sales review", kPageShotDay, 3, 4, "#4CAF50", "meeting", "pending"),
        pageRow("42", "Design review", kPageShotDay, 6, 7, "#9C27B0", "meeting", "accepted"),
        pageRow("43", "Client visit", kPageShotDay.addDays(1), 4, 6, "#FF9800", "appointment",
                "accepted", true),
        pageRow("44", "ဈေးကွက်ရှာဖွေရေး အစည်းအဝေး", kPageShotDay.addDays(5), 2, 3, "#00838F", "event",
                "tentative"),
        pageRow("45", "Quarterly planning", kPageShotDay.addDays(-4), 3, 5, "#2437E0", "meeting",
                "accepted", true),
    };
}

// Starts from the list's row 41 so that title and times agree, then drops some fields and replaces
// others. insert() overwrites a key that is already there.
QJsonObject pageDetail() {
    QJsonObject detail =
        pageRow("41", "Weekly sales review", kPageShotDay, 3, 4, "#4CAF50", "meeting", "pending");
    detail.remove("my_response");
    detail.remove("is_organizer");
    detail.remove("conversation_id");
    detail.remove("created_at");
    detail.remove("updated_at");
    detail.insert("description", "Numbers of the week, the pipeline and the stock.");
    // Made by the signed-in user: edit and delete show.
    detail.insert("created_by", QJsonObject{{"id", 7}, {"name", "Aye Chan Moe"}});
    detail.insert("meeting_minute_id", "9001");
    // User 7 is also the creator above and has not answered yet.
    detail.insert("invitees", QJsonArray{pageInvitee(1, "Aung Min Thu", "accepted", true),
                                         pageInvitee(2, "Su Myat Noe", "accepted"),
                                         pageInvitee(3, "Thandar Aye", "declined"),
                                         pageInvitee(7, "Aye Chan Moe", "pending")});
    // The ten-minute reminder is listed twice, so the picture also covers a repeated value.
    detail.insert("reminders", QJsonArray{QJsonObject{{"offset_minutes", 10}},
                                          QJsonObject{{"offset_minutes", 10}},
                                          QJsonObject{{"offset_minutes", 90}}});
    return QJsonObject{{"data", detail}};
}

} // namespace

// A full run makes five pictures for each look: the page in both widths, and in the wide one also
// the loading pop-up, the filled pop-up and the detail sheet.
bool saveEventCalendarPageShots(MyApp& app, ProviderContainer& container, StillBackend& backend,
                                const std::function<bool(QWidget&, const QString&)>& save) {
    backend.serveJson("/calendar/events", QJsonObject{{"data", pageRows()}});
    backend.serveJson("/calendar/events/41", pageDetail());
    // The loading pop-up: its record never arrives.
    backend.hold("/calendar/events/42");
    // Kept for the whole function so that the calendar state has a listener while one page is gone
    // and the next not yet built. The callback has nothing to do.
    ProviderSubscription calendar =
        container.listen(eventCalendarUiProvider, [](const EventCalendarUiState&) {});
    bool ok = true;
    // Remembered here because each pass attaches its own navigator to the shared key.
    Navigator* previous = navigatorKey.currentState();
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        for (const bool narrow : {false, true}) {
            // Moves the shared calendar state to the shot day before the page is built, so the
            // page opens on the days that have events.
            container.read(eventCalendarUiProvider)
                .goTo(QDateTime(kPageShotDay, QTime(0, 0)).toLocalTime());
            Navigator navigator;
            navigator.resize(narrow ? QSize(420, 900) : QSize(1440, 900));
            auto* page = new EventCalendarPage(container);
            navigator.setHome(page);
            navigator.show();
            navigatorKey.attach(&navigator);
            // Waits for the list to hold events, at most two seconds. In later passes it may be
            // filled already, and then the wait ends at once.
            settleUntil([&] { return !container.read(eventListProvider).state().events.isEmpty(); },
                        2000);
            settleFor(200);
            const QString suffix = (narrow ? QStringLiteral("_narrow") : QString()) + look.suffix();
            ok = save(navigator, QStringLiteral("event_calendar_page") + suffix) && ok;
            if (!narrow) {
                // A copy of the list, so the lookups below stay valid even if the provider loads
                // new events during a wait.
                const QList<EventCalendarUiModel> events =
                    container.read(eventListProvider).state().events;
                // Returns the event by value, and an empty one if the id is not in the list, so a
                // list that never loaded does not crash here.
                auto byId = [&](const QString& id) {
                    for (const EventCalendarUiModel& event : events) {
                        if (event.id == id) {
                            return event;
                        }
                    }
                    return EventCalendarUiModel{};
                };
                // The record of 42 is held, so there is no finished state to wait for; a short
                // fixed pause is enough.
                container.read(eventCalendarUiProvider).showPopup(byId("42"));
                settleFor(150);
                ok = save(navigator,
                          QStringLiteral("event_calendar_popup_loading") + look.suffix()) &&
                     ok;
                container.read(eventCalendarUiProvider).showPopup(byId("41"));
                // The pop-up of 42 may still be in place, so the test asks for the right id as
                // well as for loading to be over.
                settleUntil(
                    [&] {
                        return page->popup() && !page->popup()->values().loading &&
                               page->popup()->event().id == "41";
                    },
                    2000);
                settleFor(150);
                ok = save(navigator, QStringLiteral("event_calendar_popup") + look.suffix()) && ok;
                // Closed first, so the pop-up does not lie over the sheet in the next picture.
                container.read(eventCalendarUiProvider).closePopup();
                settleFor(50);
                // Starts opening the detail sheet without waiting for it to finish, as the sheet
                // must still be open for its picture. The result object lives until after the pop.
                TaskResult<void> opened(page->onDetailEvent(byId("41")));
                EventDetailSideSheet* sheet = nullptr;
                settleUntil(
                    [&] {
                        // Stores the sheet in the outer variable for use after the wait. If it
                        // never appears, the pointer stays null, the picture is skipped and the
                        // result is false.
                        sheet = navigator.findChild<EventDetailSideSheet*>();
                        return sheet != nullptr;
                    },
                    2000);
                if (sheet && sheet->members()) {
                    sheet->members()->setExpanded(true);
                }
                settleFor(300);
                ok = sheet &&
                     save(navigator,
                          QStringLiteral("event_calendar_detail_sheet") + look.suffix()) &&
                     ok;
                navigator.pop();
                settleFor(50);
            }
            // Carries out postponed deletions while the navigator still exists.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Must come before the end of the pass, where the local navigator is destroyed;
            // otherwise the shared key would still point to it.
            navigatorKey.attach(previous);
        }
    }
    // Leaves the app in the first look of the list for whatever runs next.
    kShotLooks[0].apply(app);
    return ok;
}
