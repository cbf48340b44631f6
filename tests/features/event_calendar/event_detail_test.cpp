/*
 * Checks the calendar's event pop-up, month page and reply handling on two levels. The first tests
 * call static rules and EventPopupValues::derive directly with hand-built rows and details. The
 * later ones run notifiers and widgets over the real remote datasource against a fake HTTP
 * backend, with a virtual clock shared by the backend harness and the provider container. Requests
 * still travel in real time, so a test starts an action, spins until a task, request or state
 * shows progress, and then pumps the Qt event loop before it looks at widgets. The harnesses point
 * AppToast's static settings at their own members and clear them again on destruction.
 */
#include "api_harness.h"

#include "pinned_local_zone.h"
#include "recording_toasts.h"

#include "json_fixture.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/elided_label.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "core/socket/reverb_providers.h"
#include "features/auth/presentation/session_providers.h"
#include "features/event_calendar/data/datasources/event_calendar_remote_datasource.h"
#include "features/event_calendar/presentation/pages/event_calendar_page.h"
#include "features/event_calendar/presentation/providers/event_calendar_providers.h"
#include "features/event_calendar/presentation/widgets/create_event_side_sheet.h"
#include "features/event_calendar/presentation/widgets/event_detail_popup.h"
#include "features/event_calendar/presentation/widgets/event_detail_side_sheet.h"
#include "features/event_calendar/presentation/widgets/event_list_widget.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations.h"
#include "shared/toast/app_toast.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The fixed present for the rule tests and for RespondHarness's clock. Event times are offsets
// from it, so "ended" or "still running" does not depend on the day the tests run.
const QDateTime kNow(QDate(2025, 5, 7), QTime(9, 5));

// A row as the calendar list holds it. The start is derived from the end, one hour earlier, so a
// case that moves only the end still gets a valid event: the default runs from 09:05 to 10:05, and
// an end of kNow gives 08:05 to 09:05. A myResponse of nullopt stands for a user without a reply,
// which differs from "pending".
EventCalendarUiModel listRow(const QString& id, std::optional<QString> myResponse = "pending",
                             bool isOrganizer = false, QDateTime end = kNow.addSecs(3600)) {
    EventCalendarUiModel event;
    event.id = id;
    event.title = QStringLiteral("Weekly sales review");
    event.start = end.addSecs(-3600);
    event.end = end;
    event.color = QColor::fromRgba(0xFF4CAF50);
    event.type = QStringLiteral("meeting");
    event.myResponse = std::move(myResponse);
    event.isOrganizer = isOrganizer;
    return event;
}

EventInvitee invitee(const QString& id, const QString& name, const QString& response,
                     bool organizer = false) {
    return EventInvitee{id, name, std::nullopt, response, organizer};
}

// The full record that belongs to a listRow, with the same title, type and default hours. Without
// a creator, the question of who manages the event falls back to the row's organiser flag.
EventCalendarDetail detailOf(const QString& id, QList<EventInvitee> invitees = {},
                             std::optional<EventCreatedBy> creator = std::nullopt) {
    EventCalendarDetail detail;
    detail.id = id;
    detail.title = QStringLiteral("Weekly sales review");
    detail.startsAt = kNow;
    detail.endsAt = kNow.addSecs(3600);
    detail.type = QStringLiteral("meeting");
    detail.invitees = std::move(invitees);
    detail.createdBy = std::move(creator);
    return detail;
}

} // namespace

// The table pins the order of the size rules: a share of the room first, then the 512 × 605 floor
// on desktop, which applies to each side only if the room less 32 can hold it. Width and height
// are judged separately, so 500 × 800 loses the width floor (468 < 512) but keeps the height floor
// (768 ≥ 605). Fractions are dropped: 605/832 × 620 is 450.8 and gives 450.
TEST(EventPopupRules, SizeFollowsTheRoomOnDesktopAndPhone) {
    struct Case {
        QSize room;
        bool desktop;
        QSize expected;
    };
    const Case cases[] = {
        {{1280, 832}, true, {512, 605}},  // 605/832 of the height; 0.4 W under the 512 floor
        {{1600, 1000}, true, {640, 727}}, // 0.4 W; 605/832 × 1000
        {{1280, 700}, true, {512, 605}},  // the base 509 is lifted to the 605 floor
        {{1280, 620}, true, {512, 450}},  // H − 32 under 605: no floor
        {{500, 800}, true, {200, 605}},   // W − 32 under 512: 0.4 W within 0..W − 32
        {{20, 20}, true, {20, 20}},       // no room left: the room itself
        {{400, 800}, false, {400, 640}},  // phone: the width, 0.8 × H
        {{400, 30}, false, {400, 30}},
    };
    for (const Case& c : cases) {
        const QSize size = EventDetailPopup::popupSize(c.room, c.desktop);
        EXPECT_EQ(size, c.expected)
            << c.room.width() << "×" << c.room.height() << " desktop " << c.desktop;
    }
}

// Hours are whole-number division from 60 minutes up, so 90 minutes reads as 1 hour and the
// remainder is lost, while 59 stays in minutes.
TEST(EventPopupRules, ReminderLabelsAndDistinctReminders) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(nullptr);
    const std::pair<int, const char*> labels[] = {{59, "59 minutes before"},
                                                  {60, "1 hours before"},
                                                  {90, "1 hours before"},
                                                  {120, "2 hours before"},
                                                  {0, "0 minutes before"}};
    for (const auto& [minutes, label] : labels) {
        EXPECT_EQ(EventDetailPopup::formatReminderLabel(minutes, texts), label) << minutes;
    }
    EventCalendarDetail detail = detailOf("41");
    // The repeated offset is dropped and the first occurrence keeps its place: 10, 10, 5 becomes
    // 10, 5, not a sorted 5, 10.
    detail.reminders = {EventReminder{10}, EventReminder{10}, EventReminder{5}};
    const QList<EventReminder> kept = detail.distinctReminders();
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].offsetMinutes, 10);
    EXPECT_EQ(kept[1].offsetMinutes, 5);
}

// Precedence, strongest first: the owner role, then a creator with a non-empty id compared with
// the current user, then the row's organiser flag. The flag counts only when the record names no
// usable creator or did not load, so a creator "9" denies user "7" even with the flag set.
TEST(EventPopupRules, WhoManagesTheEvent) {
    struct Case {
        const char* name;
        bool owner;
        std::optional<EventCreatedBy> creator;
        bool organizerFlag;
        bool loaded;
        bool expected;
    };
    const Case cases[] = {
        {"owner role", true, EventCreatedBy{"9", "Other"}, false, true, true},
        {"the creator", false, EventCreatedBy{"7", "Me"}, false, true, true},
        {"another creator wins over the flag", false, EventCreatedBy{"9", "Other"}, true, true,
         false},
        {"a creator without id: the flag", false, EventCreatedBy{"", "Nobody"}, true, true, true},
        {"no detail: the flag", false, std::nullopt, true, false, true},
        {"none", false, std::nullopt, false, true, false},
    };
    for (const Case& c : cases) {
        // An error stands for the missing record. The creator in the case is then unused, because
        // derive has no detail to read it from.
        const AsyncValue<EventCalendarDetail> loaded =
            c.loaded ? AsyncValue<EventCalendarDetail>::data(detailOf("41", {}, c.creator))
                     : AsyncValue<EventCalendarDetail>::error("down");
        // The "7" is the current user's id, which derive compares with the creator's id; the empty
        // braces are a reply state with no local choices.
        const EventPopupValues values = EventPopupValues::derive(
            listRow("41", "pending", c.organizerFlag), loaded, {}, "7", c.owner, kNow);
        EXPECT_EQ(values.canManage, c.expected) << c.name;
    }
}

// Three conditions must hold together: the user is not the organiser, the row carries a reply, and
// the end is not past. The end itself still counts as open: with kNow at 09:05, an event ending
// 09:05 shows the row and one ending 09:04 does not.
TEST(EventPopupRules, ReplyRowOnlyForAnInviteeBeforeTheEnd) {
    struct Case {
        const char* name;
        EventCalendarUiModel event;
        bool expected;
    };
    const Case cases[] = {
        {"invitee", listRow("41"), true},
        {"organiser", listRow("41", "accepted", true), false},
        {"no reply text", listRow("41", std::nullopt), false},
        {"ended", listRow("41", "pending", false, kNow.addSecs(-60)), false},
        {"ends now", listRow("41", "pending", false, kNow), true},
    };
    for (const Case& c : cases) {
        // The record is deliberately still loading. The reply row depends on the list row alone,
        // so the user can answer before the detail arrives, and the loading flag is reported
        // beside it.
        const EventPopupValues values = EventPopupValues::derive(
            c.event, AsyncValue<EventCalendarDetail>::loading(), {}, "7", false, kNow);
        EXPECT_EQ(values.showReplyRow, c.expected) << c.name;
        EXPECT_TRUE(values.loading) << c.name;
    }
}

// A choice made in this session overrides what the server's record still says about the user, so
// the summary changes before any refetch. The organiser's entry is left out of both summaries.
TEST(EventPopupRules, TheUsersOwnChoiceDecidesDeclinedOrAccepted) {
    const EventCalendarDetail detail =
        detailOf("41", {invitee("1", "Organiser", "declined", true),
                        invitee("2", "Su Myat Noe", "accepted"), invitee("7", "Me", "declined")});
    const auto loaded = AsyncValue<EventCalendarDetail>::data(detail);
    const EventCalendarUiModel row = listRow("41", "declined");

    // With no local choice the record decides: user "7" is listed as declined, which sets
    // someoneDeclined and rules out everyoneAccepted.
    const EventPopupValues before = EventPopupValues::derive(row, loaded, {}, "7", false, kNow);
    EXPECT_TRUE(before.someoneDeclined);
    EXPECT_FALSE(before.everyoneAccepted);

    // The same record with a local "accepted" for user "7". The replies that count become accepted
    // and accepted, so both summaries flip although the record's own list is unchanged.
    EventRespondState chosen;
    chosen.responses.insert("41", EventRsvpResponse::accepted);
    chosen.inFlightEventId = "41";
    const EventPopupValues after = EventPopupValues::derive(row, loaded, chosen, "7", false, kNow);
    EXPECT_FALSE(after.someoneDeclined) << "the organiser's own reply does not count";
    EXPECT_TRUE(after.everyoneAccepted);
    EXPECT_EQ(after.reply, EventRsvpResponse::accepted);
    EXPECT_TRUE(after.sending);

    // The reply state is shared by the whole calendar, so sending has to be matched by event id:
    // "41" is in flight and row "42" must not show a spinner for it.
    const EventPopupValues other =
        EventPopupValues::derive(listRow("42"), loaded, chosen, "7", false, kNow);
    EXPECT_FALSE(other.sending) << "only the event being answered is sending";
}

// A missing type and an unknown type are different cases: nullopt gives the neutral title, whereas
// an unrecognised code such as "party" falls back to the meeting title. The side sheet's heading
// differs here, as it uses the meeting title for nullopt too.
TEST(EventPopupRules, TitleByTypeCode) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(nullptr);
    EXPECT_EQ(EventDetailPopup::titleFor(std::nullopt, texts), "Event Detail");
    EXPECT_EQ(EventDetailPopup::titleFor(QStringLiteral("meeting"), texts), "Meeting Detail");
    EXPECT_EQ(EventDetailPopup::titleFor(QStringLiteral("appointment"), texts),
              "Appointment Detail");
    EXPECT_EQ(EventDetailPopup::titleFor(QStringLiteral("party"), texts), "Meeting Detail");
    EXPECT_EQ(EventDetailSideSheet::headingFor(std::nullopt, nullptr), "Meeting Detail");
}

TEST(EventCalendarPageRules, MonthRangesAndTheDaysAnEventCovers) {
    // The range reaches ten days beyond the month on both sides. For March that is 1 March − 10
    // days = 19 February and 31 March + 10 days = 10 April; the real month length matters, as
    // April's range ends at 30 April + 10 = 10 May.
    EXPECT_EQ(EventCalendarPage::rangeOfMonth(QDate(2025, 3, 1)),
              std::make_pair(QStringLiteral("2025-02-19"), QStringLiteral("2025-04-10")));
    EXPECT_EQ(EventCalendarPage::rangeOfMonth(QDate(2025, 4, 1)),
              std::make_pair(QStringLiteral("2025-03-22"), QStringLiteral("2025-05-10")));

    // Three shapes around 12 March: one running past midnight into it, one ending exactly at its
    // first instant, and one wholly inside it. The middle one fixes the boundary: an end at 00:00
    // still counts as covering the day that begins then.
    EventCalendarUiModel overnight = listRow("1");
    overnight.start = QDateTime(QDate(2025, 3, 11), QTime(22, 0));
    overnight.end = QDateTime(QDate(2025, 3, 12), QTime(2, 0));
    EventCalendarUiModel toMidnight = listRow("2");
    toMidnight.start = QDateTime(QDate(2025, 3, 11), QTime(20, 0));
    toMidnight.end = QDateTime(QDate(2025, 3, 12), QTime(0, 0));
    EventCalendarUiModel sameDay = listRow("3");
    sameDay.start = QDateTime(QDate(2025, 3, 12), QTime(9, 0));
    sameDay.end = QDateTime(QDate(2025, 3, 12), QTime(10, 0));
    const QList<EventCalendarUiModel> events{overnight, toMidnight, sameDay};
    // Reduces a result to its ids, so a comparison checks both which events were picked and that
    // they keep the input order.
    auto ids = [](const QList<EventCalendarUiModel>& shown) {
        QStringList out;
        for (const EventCalendarUiModel& event : shown) {
            out << event.id;
        }
        return out;
    };
    EXPECT_EQ(ids(EventCalendarPage::eventsCoveringDate(events, QDate(2025, 3, 12))),
              QStringList({"1", "2", "3"}));
    EXPECT_EQ(ids(EventCalendarPage::eventsStartingOn(events, QDate(2025, 3, 12))),
              QStringList({"3"}))
        << "the day's list shows only the events starting on it";
    EXPECT_EQ(ids(EventCalendarPage::eventsCoveringDate(events, QDate(2025, 3, 13))),
              QStringList());
}

namespace {

// Replies against the fake backend over the real repository, virtual time.
struct RespondHarness {
    // Overrides are fixed when the container is built, so the datasource has to be replaced here.
    // The real datasource is kept and only its service leads to the fake backend, which means
    // URLs, bodies and JSON parsing are exercised too. The reverb service is replaced by a null
    // pointer.
    RespondHarness() {
        api.time.setNow(kNow);
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                reverbServiceProvider.overrideWithValue(nullptr),
                eventCalendarDatasourceProvider.overrideWith([this](Ref&) {
                    return std::make_shared<EventCalendarRemoteDatasource>(*api.service);
                })},
            &api.time);
        // Holds a listener on the event list for as long as the harness lives. The callback is
        // empty because the tests read the state themselves.
        keepList = container->listen(eventListProvider, [](const EventListState&) {});
        // A successful reply makes the list fetch its range again, so the list endpoint needs an
        // answer even in tests about replies.
        api.backend.onJson("GET", "/calendar/events", 200, QJsonObject{{"data", QJsonArray{}}});
    }
    EventRespondNotifier& replies() { return container->read(eventRespondProvider); }
    // Over loopback: waits in real time for what must arrive.
    static bool spinUntil(const std::function<bool()>& done, int maxWaitMs = 5000) {
        // The leading :: is required: this member hides the free function of the same name, and an
        // unqualified call would find the member and recurse.
        return ::spinUntil(done, maxWaitMs);
    }

    // Declared before the container on purpose. Members are destroyed in reverse order, and the
    // container keeps a pointer to api.time and a datasource factory that uses api.service, so api
    // has to outlive it.
    ApiHarness api;
    std::unique_ptr<ProviderContainer> container;
    ProviderSubscription keepList;
};

} // namespace

// The choice is shown before the server answers and undone on refusal, back to the last accepted
// choice and not to the row's original one. The sequence is tentative (200), then declined (422),
// which must end as tentative again.
TEST(EventRespond, ARefusedReplyGoesBackToThePreviousOne) {
    RespondHarness h;
    h.api.backend.onJson("POST", "/calendar/events/41/respond", 200, QJsonObject{});
    QCoro::Task<void> first = h.replies().respond("41", EventRsvpResponse::tentative);
    ASSERT_TRUE(h.spinUntil([&] { return first.isReady(); }));
    // The fallback passed to value() is pending, which differs from the expected reply, so a
    // missing entry fails the check and cannot pass by accident.
    EXPECT_EQ(h.replies().state().responses.value("41", EventRsvpResponse::pending),
              EventRsvpResponse::tentative);

    // Registering the same route again replaces its answer, so from here on the reply is refused.
    h.api.backend.onJson("POST", "/calendar/events/41/respond", 422,
                         QJsonObject{{"message", "The event has ended."}});
    QCoro::Task<void> second = h.replies().respond("41", EventRsvpResponse::declined);
    // Read without spinning in between: respond() writes the choice and the in-flight id before it
    // first waits, so both are visible as soon as the call returns.
    EXPECT_EQ(h.replies().state().responses.value("41", EventRsvpResponse::pending),
              EventRsvpResponse::declined)
        << "the choice shows at once";
    EXPECT_EQ(h.replies().state().inFlightEventId, "41");
    ASSERT_TRUE(h.spinUntil([&] { return second.isReady(); }));
    const EventRespondState& after = h.replies().state();
    EXPECT_EQ(after.responses.value("41", EventRsvpResponse::pending),
              EventRsvpResponse::tentative);
    EXPECT_FALSE(after.inFlightEventId);
    EXPECT_EQ(after.error, "The event has ended.");
    EXPECT_FALSE(h.replies().clearError().error);

    // Event 42 has no earlier choice to restore. Its entry must be removed, not set to pending,
    // because an entry in the map overrides the reply held by the row.
    h.api.backend.onJson("POST", "/calendar/events/42/respond", 500, QJsonObject{});
    QCoro::Task<void> fresh = h.replies().respond("42", EventRsvpResponse::accepted);
    ASSERT_TRUE(h.spinUntil([&] { return fresh.isReady(); }));
    EXPECT_FALSE(h.replies().state().responses.contains("42"))
        << "without an earlier choice the entry goes";
}

// The in-flight guard covers all events, not one event each: while 41 waits, an answer for 42 is
// dropped without a request, an entry or a queue.
TEST(EventRespond, OneReplyInFlightAcrossEventsAndSuccessRefetchesTheRange) {
    RespondHarness h;
    // The handler stores the responder and sends nothing, which keeps the first reply in flight
    // until the test answers it through this pointer.
    FakeHttpResponder* waiting = nullptr;
    h.api.backend.onDeferred(
        "POST", "/calendar/events/41/respond",
        [&](const FakeHttpRequest&, FakeHttpResponder* responder) { waiting = responder; });
    // Route 42 would succeed if it were called, so the empty request list further down proves that
    // the guard stopped the call.
    h.api.backend.onJson("POST", "/calendar/events/42/respond", 200, QJsonObject{});
    // Gives the list a range to remember. The refetch after a reply takes no dates from the
    // caller, so without this there would be nothing to compare it with.
    QCoro::Task<void> fetching =
        h.container->read(eventListProvider).fetchEvents("2025-04-21", "2025-06-10");
    ASSERT_TRUE(h.spinUntil([&] { return fetching.isReady(); }));

    QCoro::Task<void> first = h.replies().respond("41", EventRsvpResponse::accepted);
    ASSERT_TRUE(h.spinUntil([&] { return waiting != nullptr; }));
    QCoro::Task<void> second = h.replies().respond("42", EventRsvpResponse::declined);
    EXPECT_TRUE(second.isReady()) << "ignored at once";
    EXPECT_FALSE(h.replies().state().responses.contains("42"));
    EXPECT_TRUE(h.api.backend.requestsTo("/calendar/events/42/respond").isEmpty());

    waiting->send(FakeHttpReply::json(200, QJsonObject{}));
    ASSERT_TRUE(h.spinUntil([&] { return first.isReady(); }));
    EXPECT_EQ(h.replies().state().responses.value("41", EventRsvpResponse::pending),
              EventRsvpResponse::accepted);
    EXPECT_FALSE(h.replies().state().inFlightEventId);
    // Exactly two list requests: the explicit fetch above and the one set off by the successful
    // reply. The second starts by itself, so it has to be waited for and not just read.
    ASSERT_TRUE(h.spinUntil(
        [&] { return h.api.backend.requestsTo("/calendar/events", "GET").size() == 2; }));
    EXPECT_EQ(
        h.api.backend.requestsTo("/calendar/events", "GET").last().query.queryItemValue("from"),
        "2025-04-21");
    const QList<FakeHttpRequest> sent = h.api.backend.requestsTo("/calendar/events/41/respond");
    ASSERT_EQ(sent.size(), 1);
}

namespace {

// The pop-up over the real repository; permissions given, toasts recorded.
struct PopupHarness : RespondHarness {
    explicit PopupHarness(QSet<QString> permissions = {"edit_event_calendar",
                                                       "delete_event_calendar"}) {
        // Takes the place of the container the base built, since the permissions have to be among
        // the overrides at construction. The base's replies() reads through the same pointer and
        // so reaches the notifier that the pop-up uses.
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                reverbServiceProvider.overrideWithValue(nullptr),
                currentPermissionsProvider.overrideWithValue(std::move(permissions)),
                eventCalendarDatasourceProvider.overrideWith([this](Ref&) {
                    return std::make_shared<EventCalendarRemoteDatasource>(*api.service);
                })},
            &api.time);
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&api.time);
    }
    // The pop-up goes first, while the container and toast recorder it works with still exist.
    // AppToast's settings are static and point at members of this harness, so they are cleared
    // before those members are destroyed.
    ~PopupHarness() {
        popup.reset();
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }
    void open(const EventCalendarUiModel& event) {
        popup = std::make_unique<EventDetailPopup>(*container, event, EventDetailPopup::Actions{},
                                                   false, false, true);
        popup->resize(560, 640);
        popup->show();
    }
    // True once the record has loaded or failed. This looks at the provider and not at the
    // widgets, which is why tests pump the event loop once more before they inspect the pop-up.
    bool settled() {
        return !container->read(eventDetailByIdProvider(popup->event().id)).state().isLoading();
    }

    RecordingToasts toasts;
    std::unique_ptr<EventDetailPopup> popup;
};

// Starts from the recorded detail fixture and overwrites only what a test depends on, so the
// remaining fields keep a realistic shape. The fixture directory comes from an environment
// variable that must be set for the run. The result is wrapped in "data", as the endpoint returns
// it.
QJsonObject detailJson(const QString& id, const QJsonArray& invitees) {
    QJsonObject json = jsonFixture(qEnvironmentVariable("EVENT_CALENDAR_FIXTURES_DIR"),
                                   QStringLiteral("records/detail.json"))
                           .toObject();
    json.insert(QStringLiteral("id"), id);
    json.insert(QStringLiteral("type"), QStringLiteral("meeting"));
    json.insert(QStringLiteral("invitees"), invitees);
    return QJsonObject{{"data", json}};
}

} // namespace

// The list row is enough to fill the pop-up when the record cannot be loaded: title, place and
// organiser flag come from it. Edit and delete appear because the harness grants both permissions
// by default and the flag makes the user a manager.
TEST(EventPopup, AFailedDetailKeepsTheRowAndTheActions) {
    PopupHarness h;
    h.api.backend.onJson("GET", "/calendar/events/41", 500, QJsonObject{{"message", "down"}});
    EventCalendarUiModel row = listRow("41", "pending", true);
    row.location = QStringLiteral("Meeting room 2");
    h.open(row);
    // Checked before any spinning, while the request is still open: the title already comes from
    // the row's type, but the action buttons are held back until the load ends either way.
    EXPECT_EQ(h.popup->title()->text(), "Meeting Detail");
    EXPECT_EQ(h.popup->detailButton(), nullptr) << "no actions while loading";
    ASSERT_TRUE(h.spinUntil([&] { return h.settled(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(h.popup->values().loading);
    ASSERT_NE(h.popup->detailButton(), nullptr);
    EXPECT_NE(h.popup->editButton(), nullptr) << "the organiser flag decides without a record";
    EXPECT_NE(h.popup->deleteButton(), nullptr);
    EXPECT_TRUE(h.popup->memberChips().isEmpty());
    EXPECT_TRUE(h.popup->bodyTexts().contains("Meeting room 2"));
    EXPECT_TRUE(h.toasts.shown.empty()) << "no message for a failed record";
}

// Follows one refused answer through the widgets: selected and sending at once, then deselected
// with a single toast. The same record also covers the chip limit and the note about declined
// invitees.
TEST(EventPopup, ARefusedReplyRollsBackWithOneToastAndLongNamesAreCut) {
    PopupHarness h;
    const QString longName(10000, QLatin1Char('A'));
    h.api.backend.onJson("GET", "/calendar/events/41", 200,
                         detailJson("41", QJsonArray{QJsonObject{{"user_id", "2"},
                                                                 {"name", longName},
                                                                 {"response", "accepted"},
                                                                 {"is_organizer", false}},
                                                     QJsonObject{{"user_id", "3"},
                                                                 {"name", "Thandar Aye"},
                                                                 {"response", "declined"},
                                                                 {"is_organizer", false}},
                                                     QJsonObject{{"user_id", "4"},
                                                                 {"name", "Kyaw Zin Htet"},
                                                                 {"response", "pending"},
                                                                 {"is_organizer", false}}}));
    h.api.backend.onJson("POST", "/calendar/events/41/respond", 422,
                         QJsonObject{{"message", "The event has ended."}});
    h.open(listRow("41", "pending"));
    ASSERT_TRUE(h.spinUntil([&] { return h.settled(); }));
    QCoreApplication::processEvents();
    // Three invitees give two name chips and one counter chip, which reads "+1" for the third. The
    // count of chips therefore equals the invitees here only by coincidence.
    ASSERT_EQ(h.popup->memberChips().size(), 3);
    const auto* name = h.popup->memberChips().first()->findChild<ElidedLabel*>();
    ASSERT_NE(name, nullptr);
    EXPECT_LE(name->width(), 120) << "a long name is cut in its chip";
    EXPECT_EQ(h.popup->memberChips().last()->findChild<ElidedLabel*>()->text(), "+1");
    // One invitee in the record has declined, which is what brings up the note and the reschedule
    // chip.
    EXPECT_NE(h.popup->declinedNote(), nullptr);
    EXPECT_NE(h.popup->rescheduleChip(), nullptr);

    ASSERT_EQ(h.popup->rsvpOptions().size(), 3);
    // The options are fetched from the pop-up anew for each check and not kept in a variable, so
    // the test does not rely on the same widgets surviving a state change.
    h.popup->rsvpOptions().first()->click();
    QCoreApplication::processEvents();
    // Looked at after a single pump, because the refusal on its way back will undo both flags.
    EXPECT_TRUE(h.popup->rsvpOptions().first()->isSelected());
    EXPECT_TRUE(h.popup->rsvpOptions().first()->isSending());
    ASSERT_TRUE(h.spinUntil([&] { return !h.replies().state().inFlightEventId; }));
    // The condition is never met, so this simply runs the event loop for 100 ms and its result is
    // ignored. It leaves time for the pop-up to react to the error, and for a second toast to turn
    // up if the error were reported twice.
    h.spinUntil([] { return false; }, 100);
    EXPECT_FALSE(h.popup->rsvpOptions().first()->isSelected()) << "rolled back";
    ASSERT_EQ(h.toasts.shown.size(), 1u);
    EXPECT_FALSE(h.replies().state().error) << "cleared once shown";
}

namespace {

// One entry of the list answer, built from the recorded row with its id and times replaced. Times
// are UTC strings as the server sends them, so the day an event falls on depends on the local
// zone.
QJsonObject monthRow(const QString& id, const QString& startsAt, const QString& endsAt) {
    QJsonObject json = jsonFixture(qEnvironmentVariable("EVENT_CALENDAR_FIXTURES_DIR"),
                                   QStringLiteral("records/row.json"))
                           .toObject();
    json.insert(QStringLiteral("id"), id);
    json.insert(QStringLiteral("starts_at"), startsAt);
    json.insert(QStringLiteral("ends_at"), endsAt);
    return json;
}

// The page on a navigator over the real repositories against the fake backend, March 2025
// shown, virtual time; the list answers one event on 12 March.
struct PageHarness {
    explicit PageHarness(QSet<QString> permissions, QSize size = {1440, 900}) {
        api.time.setNow(QDateTime(QDate(2025, 3, 12), QTime(9, 0)));
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                reverbServiceProvider.overrideWithValue(nullptr),
                currentPermissionsProvider.overrideWithValue(std::move(permissions)),
                eventCalendarDatasourceProvider.overrideWith([this](Ref&) {
                    return std::make_shared<EventCalendarRemoteDatasource>(*api.service);
                })},
            &api.time);
        // Registered before the page exists, because the page fetches its month on its own. With
        // the zone pinned at UTC+6:30, 03:30Z to 04:30Z becomes 10:00 to 11:00 on 12 March.
        api.backend.onJson(
            "GET", "/calendar/events", 200,
            QJsonObject{{"data", QJsonArray{monthRow("41", "2025-03-12T03:30:00.000000Z",
                                                     "2025-03-12T04:30:00.000000Z")}}});
        Navigator::setAnimationsEnabled(false);
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&api.time);
        navigator = std::make_unique<Navigator>();
        navigator->resize(size);
        page = new EventCalendarPage(*container);
        navigator->setHome(page);
        navigator->show();
        // Waits only until the first request has reached the backend, not until its events are in
        // the list, so tests that need the event wait for it separately. EXPECT is used since a
        // fatal ASSERT returns from the function, which a constructor does not allow.
        EXPECT_TRUE(spinUntil([this] { return listQueries().size() == 1; }));
        settle();
    }
    // Destroying the navigator takes the page with it while the container and toast recorder are
    // still there; only then are the static toast settings, which point into this object, reset.
    ~PageHarness() {
        navigator.reset();
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }
    // Each list request in the order received, as "from..to", so one comparison checks the ranges,
    // their order and their number.
    QStringList listQueries() const {
        QStringList queries;
        for (const FakeHttpRequest& request : api.backend.requestsTo("/calendar/events", "GET")) {
            queries << request.query.queryItemValue("from") + ".." +
                           request.query.queryItemValue("to");
        }
        return queries;
    }
    static void settle() {
        // Several rounds, because handling one event can post the next. Deferred deletes are sent
        // explicitly: processEvents alone does not run deleteLater outside a running event loop,
        // and closed sheets would still be found by findChild.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    EventCalendarUiNotifier& ui() { return container->read(eventCalendarUiProvider); }

    // Declared first so that the zone is pinned before the other members are built and released
    // after they are gone. The constructor's local times, and the conversion of the event's UTC
    // times, rely on it.
    PinnedLocalZone zone{"Asia/Yangon"};
    ApiHarness api;
    std::unique_ptr<ProviderContainer> container;
    RecordingToasts toasts;
    std::unique_ptr<Navigator> navigator;
    // A QPointer because the navigator owns the page after setHome; it turns null when the page is
    // deleted.
    QPointer<EventCalendarPage> page;
};

} // namespace

// Going back to March asks the server again although its range was loaded before, so the third
// entry must equal the first. Each step waits for its request before the next, which keeps the
// order of the list certain.
TEST(EventCalendarPage, PagingMonthsFetchesEachMonthsRangeAgain) {
    PageHarness h({});
    EXPECT_EQ(h.listQueries(), QStringList({"2025-02-19..2025-04-10"}));
    h.ui().navigateToNextMonth();
    ASSERT_TRUE(spinUntil([&] { return h.listQueries().size() == 2; }));
    h.ui().navigateToPreviousMonth();
    ASSERT_TRUE(spinUntil([&] { return h.listQueries().size() == 3; }));
    EXPECT_EQ(h.listQueries(), QStringList({"2025-02-19..2025-04-10", "2025-03-22..2025-05-10",
                                            "2025-02-19..2025-04-10"}));
    EXPECT_EQ(h.page->controller().displayDate().month(), 3);
}

TEST(EventCalendarPage, AnEmptyDayOpensTheCreateSheetOnlyWithThePermission) {
    // A fresh harness for each round, so no open sheet or selected day carries over from the run
    // without the permission.
    for (const bool allowed : {false, true}) {
        PageHarness h(allowed ? QSet<QString>{"create_event_calendar"} : QSet<QString>{});
        // The event has to be loaded before a tap, since a tapped day counts as empty or not by
        // the events known at that moment.
        ASSERT_TRUE(spinUntil(
            [&] { return !h.container->read(eventListProvider).state().events.isEmpty(); }));
        EXPECT_EQ(h.page->createButton() != nullptr, allowed);
        h.page->onDateTapped(QDate(2025, 3, 20));
        h.settle();
        // Checked in both rounds: the tap selects the day even when the user may not create
        // anything.
        EXPECT_EQ(h.ui().state().selectedDate.date(), QDate(2025, 3, 20));
        EXPECT_EQ(h.navigator->findChild<CreateEventSideSheet*>() != nullptr, allowed) << allowed;

        // A day with an event on a desktop-size window: the list beside the grid shows it.
        h.page->onDateTapped(QDate(2025, 3, 12));
        h.settle();
        EXPECT_EQ(h.page->eventList()->cardCount(), 1);
    }
}

// Edit needs the full record, which is fetched on the tap. pendingAction marks that fetch as
// running, and a further tap returns at once until it is cleared.
TEST(EventCalendarPage, ASecondEditTapWhileTheRecordLoadsDoesNothing) {
    PageHarness h({"edit_event_calendar"});
    FakeHttpResponder* waiting = nullptr;
    h.api.backend.onDeferred(
        "GET", "/calendar/events/41",
        [&](const FakeHttpRequest&, FakeHttpResponder* responder) { waiting = responder; });
    ASSERT_TRUE(
        spinUntil([&] { return !h.container->read(eventListProvider).state().events.isEmpty(); }));
    // Copied out of the list, so the test keeps its own event whatever happens to the list state
    // later.
    const EventCalendarUiModel event = h.container->read(eventListProvider).state().events.first();
    h.ui().showPopup(event);
    h.settle();
    ASSERT_NE(h.page->popup(), nullptr);
    // The pop-up's own load of the record is the first request.
    ASSERT_TRUE(spinUntil([&] { return waiting != nullptr; }));
    // The pop-up's load is made to fail so that no record is at hand and the edit tap has to fetch
    // again. Setting the pointer back to null afterwards lets the next wait recognise a new
    // request.
    waiting->send(FakeHttpReply::json(500, QJsonObject{{"message", "down"}}));
    waiting = nullptr;
    h.settle();

    QCoro::Task<void> first = h.page->onEditEvent(event);
    ASSERT_TRUE(spinUntil([&] { return waiting != nullptr; }));
    EXPECT_EQ(h.page->pendingAction(), EventCalendarPage::PopupFetchAction::edit);
    QCoro::Task<void> second = h.page->onEditEvent(event);
    EXPECT_TRUE(second.isReady()) << "ignored while the first loads";
    h.settle();
    // Two in total: the pop-up's own load and the first edit tap. A third would mean the second
    // tap had got through.
    EXPECT_EQ(h.api.backend.requestsTo("/calendar/events/41", "GET").size(), 2);

    waiting->send(FakeHttpReply::json(500, QJsonObject{{"message", "down"}}));
    ASSERT_TRUE(spinUntil([&] { return first.isReady(); }));
    EXPECT_FALSE(h.page->pendingAction()) << "cleared whatever the outcome";
    EXPECT_NE(h.page->popup(), nullptr) << "the pop-up stays open after a failed fetch";
    // Two requests failed but only one toast appears. The pop-up's own failed load stays silent,
    // so the message belongs to the edit the user asked for.
    EXPECT_EQ(h.toasts.shown.size(), 1u);
}
