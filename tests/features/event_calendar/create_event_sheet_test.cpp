/*
 * Drives the event sheet the way a user would and checks what it shows, what reaches the backend
 * and what is toasted. A harness sets up a virtual clock, canned replies and a navigator, then
 * opens the sheet in it; a test that needs another calendar day, locale or reply sets it before
 * opening. Clicks, typed keys and direct calls on the draft notifier all end in one draft state
 * that the sheet draws from. Work finishes asynchronously, so the tests settle the event queue or
 * spin on a condition before they check a result.
 */
#include "api_harness.h"

#include "click_where_it_lands.h"
#include "pinned_local_zone.h"
#include "recording_toasts.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/common_color_picker.h"
#include "common_widget/buttons/common_radio.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/dropdowns/common_select_menu.h"
#include "common_widget/elided_label.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/pickers/common_time_picker.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "common_widget/type_ahead/member_multi_picker.h"
#include "core/socket/reverb_providers.h"
#include "features/event_calendar/data/datasources/event_calendar_remote_datasource.h"
#include "features/event_calendar/data/models/event_calendar_model.h"
#include "features/event_calendar/presentation/providers/event_calendar_providers.h"
#include "features/event_calendar/presentation/widgets/calendar_appointment.h"
#include "features/event_calendar/presentation/widgets/create_event_sheet_parts.h"
#include "features/event_calendar/presentation/widgets/create_event_side_sheet.h"
#include "features/event_calendar/presentation/widgets/event_preview_panel.h"
#include "features/event_calendar/presentation/widgets/event_time_slot_view.h"
#include "features/event_calendar/presentation/widgets/event_type_radio_group.h"
#include "features/member/data/datasources/member_remote_datasource.h"
#include "features/member/presentation/member_providers.h"
#include "features/member/presentation/offered/company_member_type_ahead.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "json_fixture.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/app_localizations_scope.h"
#include "l10n/texts/event_calendar_texts.h"
#include "shared/date_picker/custom_date_picker.h"
#include "shared/toast/app_toast.h"

#include <QCalendarWidget>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Wednesday 7 May 2025, 09:05 in Yangon.
const QDateTime kSheetNow(QDate(2025, 5, 7), QTime(9, 5), QTimeZone("Asia/Yangon"));

// Takes the stored row from the fixtures and replaces only its id, so a canned reply can stand for
// whichever event was created or updated.
QJsonObject sheetRowJson(const QString& id) {
    QJsonObject json = jsonFixture(qEnvironmentVariable("EVENT_CALENDAR_FIXTURES_DIR"),
                                   QStringLiteral("records/row.json"))
                           .toObject();
    json.insert(QStringLiteral("id"), id);
    return json;
}

// Each entry in `changes` replaces a whole top-level key before the JSON is parsed. Passing
// "invitees", for instance, drops the fixture's guests instead of adding to them. With no changes
// the result is the fixture's own event.
EventCalendarDetail sheetDetail(const QJsonObject& changes = {}) {
    QJsonObject json = jsonFixture(qEnvironmentVariable("EVENT_CALENDAR_FIXTURES_DIR"),
                                   QStringLiteral("records/detail.json"))
                           .toObject();
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        json.insert(it.key(), it.value());
    }
    return event_calendar_model::detailFromJson(json);
}

EventCalendarUiModel sheetEvent(const QString& id, const QString& title, const QDateTime& start,
                                const QDateTime& end) {
    EventCalendarUiModel event;
    event.id = id;
    event.title = title;
    event.start = start;
    event.end = end;
    event.color = QColor::fromRgba(0xFF4CAF50);
    return event;
}

QJsonObject rosterMember(const char* id, const QString& name) {
    return QJsonObject{{"id", id}, {"name", name}, {"active", true}};
}

// The sheet on a navigator of the given size, over the real repositories against the fake
// backend, virtual time, toasts recorded.
struct SheetHarness {
    // The clock is set before the container is built, because the calendar's starting day comes
    // from it. The overrides capture `this`, so a harness must stay where it was built and can't
    // be copied or moved.
    explicit SheetHarness(QSize size = {1280, 800}) {
        api.time.setNow(kSheetNow);
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                reverbServiceProvider.overrideWithValue(nullptr),
                eventCalendarDatasourceProvider.overrideWith([this](Ref&) {
                    return std::make_shared<EventCalendarRemoteDatasource>(*api.service);
                }),
                memberRemoteDatasourceProvider.overrideWith([this](Ref&) {
                    return std::make_shared<MemberRemoteDatasource>(*api.service, api.time);
                })},
            &api.time);
        // Holds a listener on the calendar state for as long as the harness lives, so a day chosen
        // with goTo() before open() is still there when the sheet reads it.
        keepUi = container->listen(eventCalendarUiProvider, [](const EventCalendarUiState&) {});
        api.backend.onJson("GET", "/company/member-list/select", 200,
                           QJsonObject{{"data", QJsonArray{rosterMember("2", "Su Myat Noe"),
                                                           rosterMember("101", "Kyaw Zin Htet")}}});
        // With animations off, opening and closing a route doesn't depend on time passing, and the
        // virtual clock stands still unless a test advances it.
        Navigator::setAnimationsEnabled(false);
        // The toast service and its clock are process-wide settings that now point into this
        // harness, so the destructor has to clear them again.
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&api.time);
        navigator = std::make_unique<Navigator>();
        navigator->resize(size);
        scope = new AppLocalizationsScope(navigator.get());
        navigator->setHome(new QLabel(QStringLiteral("calendar")));
        navigator->show();
    }
    // The static toast pointers are cleared while their targets still exist. The navigator is then
    // destroyed by hand so that its widgets go before `opening`, which is declared later and would
    // otherwise be destroyed first.
    ~SheetHarness() {
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
        navigator.reset();
    }

    // The ASSERT here returns only from open(), not from the test that called it. An event detail
    // opens the sheet for editing, and without one it opens for creating.
    void open(QList<EventCalendarUiModel> events = {},
              std::optional<EventCalendarDetail> detail = std::nullopt) {
        // The coroutine is kept but never awaited, as it belongs to a sheet that stays open while
        // the test works on it. A second open() replaces the earlier task.
        opening.emplace(showCreateEventSheet(navigator.get(), *container, std::move(events),
                                             std::move(detail)));
        ASSERT_TRUE(spinUntil([this] {
            sheet = navigator->findChild<CreateEventSideSheet*>();
            return !sheet.isNull();
        }));
        // The draft is seeded after the first frame.
        settle();
    }
    // One pass isn't enough, because a handled event can post further ones, such as a state change
    // that leads to a rebuild. Five passes let such chains run out. The virtual clock isn't moved
    // here, so timers on it need an explicit advance().
    static void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            // As the running loop would: closed routes take their sheets with them.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // A closed sheet can outlive its route until its deferred deletion runs, so the widget's
    // existence alone doesn't mean it is open. The null check comes first because the route lookup
    // needs a living widget.
    bool isOpen() const { return !sheet.isNull() && Route::of(sheet) != nullptr; }
    // Gives direct access to the draft, both to read its state and to set values such as times
    // without going through their pickers.
    CreateEventDraftNotifier& draft() { return container->read(createEventDraftProvider); }
    void click(QWidget* widget) {
        clickWhereItLands(widget);
        settle();
    }
    // The enum value is used as the row number, so this works only while the menu lists its rows
    // in the order of RepeatType. Reordering either one would choose the wrong repeat without any
    // error here.
    void chooseRepeat(RepeatType type) {
        click(sheet->repeatDropdown()->trigger());
        ASSERT_NE(sheet->repeatDropdown()->menu(), nullptr);
        sheet->repeatDropdown()->menu()->chooseRow(int(type));
        settle();
    }
    // Picks `day` in the date dialog a date field opened; gives the dialog's earliest day.
    QDate pickInDialog(const QDate& day) {
        CustomDatePickerDialog* dialog = nullptr;
        spinUntil([&] {
            dialog = navigator->findChild<CustomDatePickerDialog*>();
            return dialog != nullptr;
        });
        // ASSERT macros can't be used in a function that returns a value, so the failure is added
        // by hand and an invalid date is returned.
        if (!dialog) {
            ADD_FAILURE() << "no date dialog";
            return {};
        }
        // Read before the confirm click, since the dialog may be deleted by the time settle()
        // returns.
        const QDate earliest = dialog->calendar()->minimumDate();
        dialog->calendar()->setSelectedDate(day);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        settle();
        return earliest;
    }
    // Keeps the calendar's own order and any duplicates, so a comparison also proves that no event
    // appears twice. It needs a window wide enough to have a preview, because the pointer isn't
    // checked.
    QStringList previewIds() const {
        QStringList ids;
        for (const CalendarAppointment& appointment :
             sheet->preview()->calendar()->appointments()) {
            ids << appointment.model.id;
        }
        return ids;
    }

    // Members are built in this order and destroyed in reverse. The zone comes first so that local
    // times mean Yangon time for everything after it, and until everything after it is gone.
    PinnedLocalZone zone{"Asia/Yangon"};
    // Must stay above the container, which holds a pointer to its clock and whose datasources
    // refer to its service.
    ApiHarness api;
    std::unique_ptr<ProviderContainer> container;
    ProviderSubscription keepUi;
    RecordingToasts toasts;
    std::unique_ptr<Navigator> navigator;
    // Not owned here: it is created on the navigator and goes with it. It is kept so that a test
    // can switch the locale.
    AppLocalizationsScope* scope = nullptr;
    std::optional<QCoro::Task<void>> opening;
    // Turns null by itself when the sheet is deleted, which lets tests tell a closed sheet from a
    // destroyed one.
    QPointer<CreateEventSideSheet> sheet;
};

} // namespace

TEST(CreateEventSheet, CreateOpensOnTheCalendarsDayAsAMeetingThatCannotBeSavedYet) {
    SheetHarness h;
    // Moves the calendar away from the clock's day, 7 May, so the 12 May expected below can only
    // come from the calendar.
    h.container->read(eventCalendarUiProvider).goTo(QDateTime(QDate(2025, 5, 12), QTime(0, 0)));
    h.open();
    // 1280 wide × 0.65 = 832.
    EXPECT_EQ(h.sheet->width(), 832) << "65 % of a desktop window";
    EXPECT_EQ(h.sheet->heading()->text(), "Create Meeting");
    EXPECT_EQ(h.sheet->startDateField()->shownText(), "12 May 2025");
    EXPECT_EQ(h.sheet->startDateField()->height(), 40);
    EXPECT_EQ(h.sheet->endDateField(), nullptr);
    EXPECT_EQ(h.sheet->startTimePicker()->shownText(), "Set Time");
    EXPECT_EQ(h.sheet->endTimePicker()->shownText(), "End Time");
    EXPECT_EQ(h.sheet->timeZoneLabel()->text(), "(GMT+06:30) Myanmar Time");
    EXPECT_EQ(h.sheet->repeatDropdown()->shownText(), "Does Not Repeat");
    EXPECT_TRUE(h.sheet->repeatDropdown()->isEnabled());
    // isVisibleTo() asks whether the box would show if the sheet did, so the result doesn't depend
    // on the state of the windows above it.
    EXPECT_FALSE(h.sheet->customDaysBox()->isVisibleTo(h.sheet));
    EXPECT_EQ(h.sheet->reminderDropdown()->shownText(), "5 minutes before");
    EXPECT_EQ(h.sheet->colorPicker()->colors(), CommonColorPicker::paletteColors());
    EXPECT_EQ(h.sheet->colorPicker()->checkedIndex(), 0);
    EXPECT_FALSE(h.sheet->guestCaption()->isVisibleTo(h.sheet));
    // Save is blocked by having no action, not by being disabled, so hasAction() is the state to
    // check. The title and both times are still missing.
    EXPECT_FALSE(h.sheet->saveButton()->hasAction());
    EXPECT_TRUE(h.sheet->cancelButton()->isEnabled());
    ASSERT_NE(h.sheet->preview(), nullptr);
    // The key joins the first and last day shown, and a meeting covers a single day, so the same
    // date appears twice.
    EXPECT_EQ(h.sheet->preview()->calendarKey(), "2025-05-12_2025-05-12");

    QTest::keyClicks(h.sheet->titleField()->editor(), "  Budget review ");
    h.draft().setStartTime(QTime(10, 0));
    h.draft().setEndTime(QTime(11, 0));
    h.settle();
    EXPECT_EQ(h.draft().state().title, "Budget review") << "trimmed";
    EXPECT_TRUE(h.sheet->saveButton()->hasAction());
    // The preview was opened with no events, so once the draft has both times it is the only
    // entry, under its reserved id.
    EXPECT_EQ(h.previewIds(), QStringList{"__draft__"});
}

TEST(CreateEventSheet, TheHeaderAndTheEndDateFollowTheKindAndOnlyAKindChangeTouchesTheRadios) {
    SheetHarness h;
    h.container->read(eventCalendarUiProvider).goTo(QDateTime(QDate(2025, 3, 3), QTime(0, 0)));
    h.open();
    EventTypeRadioGroup* radios = h.sheet->typeRadios();
    // Counted after opening, so refreshes made while the sheet was being built don't matter. The
    // checks below compare against this number.
    const int before = radios->refreshes();
    QTest::keyClicks(h.sheet->titleField()->editor(), "Offsite");
    h.settle();
    EXPECT_EQ(radios->refreshes(), before) << "typing leaves the radios alone";

    h.click(radios->radio(EventType::event));
    EXPECT_EQ(h.sheet->heading()->text(), "Create Event");
    // Exactly one more: a change of kind must reach the radios, but only once.
    EXPECT_EQ(radios->refreshes(), before + 1);
    // The end date field exists only for the event kind and is null otherwise, so it has to be
    // fetched again after each change of kind.
    ASSERT_NE(h.sheet->endDateField(), nullptr);
    EXPECT_EQ(h.sheet->endDateField()->shownText(), "03 Mar 2025");
    // The end date dialog starts at the start date.
    QTest::mouseClick(h.sheet->endDateField(), Qt::LeftButton);
    // The returned value is the dialog's minimum, 3 March, which is the start date. An end date
    // before the start can't be picked there.
    EXPECT_EQ(h.pickInDialog(QDate(2025, 3, 5)), QDate(2025, 3, 3));
    EXPECT_EQ(h.draft().state().endDate, QDate(2025, 3, 5));
    EXPECT_EQ(h.sheet->endDateField()->shownText(), "05 Mar 2025");

    h.click(radios->radio(EventType::appointment));
    EXPECT_EQ(h.sheet->heading()->text(), "Create Appointment");
    EXPECT_EQ(h.sheet->endDateField(), nullptr);
    // Leaving the event kind also clears the end date in the draft, so a span of 3 to 5 March
    // can't stay behind in a one-day appointment.
    EXPECT_FALSE(h.draft().state().endDate);
    EXPECT_TRUE(radios->radio(EventType::appointment)->isSelected());
}

TEST(CreateEventSheet, CustomRepeatShowsTheSevenDaysAndARowTogglesItsDay) {
    SheetHarness h;
    h.open();
    h.chooseRepeat(RepeatType::customRepeat);
    EXPECT_EQ(h.draft().state().repeatType, RepeatType::customRepeat);
    EXPECT_TRUE(h.sheet->customDaysBox()->isVisibleTo(h.sheet));
    QStringList ticked;
    QStringList labels;
    // The boxes are visited in WeekDay order, which starts on Sunday. Both expected lists below
    // follow that order.
    for (const WeekDay day : WeekDay::values()) {
        CommonCheckBox* box = h.sheet->customDayBox(day);
        labels << qobject_cast<QLabel*>(box->label())->text();
        if (box->value()) {
            ticked << day.label();
        }
    }
    EXPECT_EQ(labels, (QStringList{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                                   "Saturday"}));
    // Nothing was ticked by the test, so Monday to Friday is what choosing a custom repeat starts
    // with.
    EXPECT_EQ(ticked, (QStringList{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"}));
    h.click(h.sheet->customDayBox(WeekDay::sunday));
    h.click(h.sheet->customDayBox(WeekDay::monday));
    EXPECT_TRUE(h.sheet->customDayBox(WeekDay::sunday)->value());
    EXPECT_FALSE(h.sheet->customDayBox(WeekDay::monday)->value());
    // The list keeps the order of ticking, not of the week. Monday to Friday first gets Sunday at
    // its end, then loses Monday, which leaves Tuesday to Friday followed by Sunday. QList
    // comparison is sensitive to this order.
    EXPECT_EQ(h.draft().state().selectedCustomDays,
              (QList<WeekDay>{WeekDay::tuesday, WeekDay::wednesday, WeekDay::thursday,
                              WeekDay::friday, WeekDay::sunday}));
    h.chooseRepeat(RepeatType::daily);
    EXPECT_FALSE(h.sheet->customDaysBox()->isVisibleTo(h.sheet));
}

TEST(CreateEventSheet, OverSeveralDaysTheRepeatIsDisabledAndSaveRefusesAnEndBeforeTheStart) {
    SheetHarness h;
    h.container->read(eventCalendarUiProvider).goTo(QDateTime(QDate(2025, 3, 3), QTime(0, 0)));
    h.open();
    // A repeat is chosen while the draft still covers one day, so that the later span has
    // something to override.
    h.chooseRepeat(RepeatType::weekly);
    h.click(h.sheet->typeRadios()->radio(EventType::event));
    QTest::keyClicks(h.sheet->titleField()->editor(), "Stock take");
    h.draft().setStartTime(QTime(10, 0));
    h.draft().setEndDate(QDate(2025, 3, 5));
    // From 3 March 10:00 to 5 March 09:00 is 47 hours, so an end time earlier in the day than the
    // start is valid as long as the dates differ.
    h.draft().setEndTime(QTime(9, 0));
    h.settle();
    EXPECT_FALSE(h.sheet->repeatDropdown()->isEnabled());
    // The weekly choice made above is no longer shown once the draft covers several days.
    EXPECT_EQ(h.sheet->repeatDropdown()->shownText(), "Does Not Repeat");
    QTest::mouseClick(h.sheet->repeatDropdown()->trigger(), Qt::LeftButton);
    EXPECT_EQ(h.sheet->repeatDropdown()->menu(), nullptr) << "no choice while it spans days";
    EXPECT_EQ(h.sheet->endTimePicker()->value(), QTime(9, 0));

    // Back to one day: the 09:00 end stays, and Save answers with the order check.
    QTest::mouseClick(h.sheet->endDateField(), Qt::LeftButton);
    // With both dates on 3 March, the end at 09:00 now lies an hour before the start at 10:00.
    h.pickInDialog(QDate(2025, 3, 3));
    EXPECT_TRUE(h.sheet->repeatDropdown()->isEnabled());
    // The button still has its action although the times are in the wrong order. That rule is
    // checked on the click, not when deciding whether Save is available.
    ASSERT_TRUE(h.sheet->saveButton()->hasAction());
    h.click(h.sheet->saveButton());
    EXPECT_EQ(h.toasts.texts(ToastKind::error), QStringList{"End time must be after start time"});
    // The check runs before anything is sent, so the backend must have seen no create request.
    EXPECT_TRUE(h.api.backend.requestsTo("/calendar/events", "POST").isEmpty());
    EXPECT_TRUE(h.isOpen());
}

TEST(CreateEventSheet, EditingShowsTheEventAndPreviewsTheDraftInsteadOfTheStoredEvent) {
    SheetHarness h;
    const QDate day(2025, 3, 12);
    // The first event is the stored form of the one being edited, with the same id as the detail.
    // The second is an unrelated one that must stay in the preview.
    const QList<EventCalendarUiModel> events{
        sheetEvent("41", "Weekly sales review", QDateTime(day, QTime(10, 0)),
                   QDateTime(day, QTime(11, 0))),
        sheetEvent("7", "Budget", QDateTime(day, QTime(14, 0)), QDateTime(day, QTime(15, 0)))};
    h.open(events, sheetDetail());
    EXPECT_EQ(h.sheet->heading()->text(), "Edit Event");
    EXPECT_EQ(h.sheet->titleField()->text(), "Weekly sales review");
    // The rich text's plain form ends with a line break, which belongs to the expected value.
    EXPECT_EQ(h.sheet->agendaController()->plainText(), "Numbers for the week\n");
    EXPECT_EQ(h.sheet->startDateField()->shownText(), "12 Mar 2025");
    EXPECT_EQ(h.sheet->startTimePicker()->value(), QTime(10, 0));
    EXPECT_EQ(h.sheet->endTimePicker()->value(), QTime(11, 0));
    EXPECT_EQ(h.sheet->reminderDropdown()->shownText(), "30 minutes before");
    EXPECT_EQ(h.sheet->repeatDropdown()->shownText(), "Custom Repeat");
    EXPECT_TRUE(h.sheet->customDayBox(WeekDay::monday)->value());
    EXPECT_TRUE(h.sheet->customDayBox(WeekDay::wednesday)->value());
    EXPECT_FALSE(h.sheet->customDayBox(WeekDay::tuesday)->value());
    EXPECT_EQ(h.sheet->guestCaption()->text(), "GUESTS (1)");
    ASSERT_EQ(h.sheet->guestChips().size(), 1);
    // fullText() is the name before it is cut to fit, so the check doesn't depend on fonts or
    // widths.
    EXPECT_EQ(h.sheet->guestChips()[0]->nameLabel()->fullText(), "Su Myat Noe");
    // The picker shows the loaded guest, so it asks for the roster.
    EXPECT_EQ(h.sheet->guestPicker()->picker()->selectedIds(), QSet<QString>{"2"});
    ASSERT_TRUE(spinUntil(
        [&] { return !h.api.backend.requestsTo("/company/member-list/select").isEmpty(); }));
    EXPECT_TRUE(h.sheet->saveButton()->hasAction());

    // The keys land after the loaded title, so the draft's title becomes the old one with this
    // suffix. The space in front stays because only the ends are trimmed.
    QTest::keyClicks(h.sheet->titleField()->editor(), " (moved)");
    h.settle();
    // Event 41 is missing from the list because the draft takes its place. Showing both would
    // display the same meeting twice while it is edited.
    EXPECT_EQ(h.previewIds(), (QStringList{"7", "__draft__"}));
    for (const CalendarAppointment& appointment : h.sheet->preview()->calendar()->appointments()) {
        if (appointment.model.id == "__draft__") {
            EXPECT_EQ(appointment.model.title, "Weekly sales review (moved)");
        }
    }
}

TEST(CreateEventSheet, ASavedEventIsToastedAndClosesTheSheetWithAllDaySent) {
    SheetHarness h;
    h.api.backend.onJson("POST", "/calendar/events", 201,
                         QJsonObject{{"data", sheetRowJson("50")}});
    h.open();
    QTest::keyClicks(h.sheet->titleField()->editor(), "Holiday");
    h.click(h.sheet->allDayBox());
    CompanyMember aye;
    aye.id = QStringLiteral("2");
    aye.name = QStringLiteral("Su Myat Noe");
    h.draft().setMembers({aye});
    // Times are set although the event lasts all day, to show that the flag is sent along with
    // them and doesn't replace them.
    h.draft().setStartTime(QTime(8, 0));
    h.draft().setEndTime(QTime(17, 0));
    h.settle();
    EXPECT_EQ(h.sheet->guestCaption()->text(), "GUESTS (1)");
    h.click(h.sheet->saveButton());
    // The sheet closes only after the reply has come back, so the request is known to be complete
    // when it is inspected below.
    ASSERT_TRUE(spinUntil([&] { return !h.isOpen(); }));
    const QList<FakeHttpRequest> posts = h.api.backend.requestsTo("/calendar/events", "POST");
    ASSERT_EQ(posts.size(), 1);
    const QJsonObject body = posts[0].jsonObject();
    EXPECT_EQ(body.value("is_all_day"), QJsonValue(true));
    EXPECT_EQ(body.value("title"), QJsonValue("Holiday"));
    EXPECT_EQ(body.value("invitee_user_ids"), QJsonValue(QJsonArray{"2"}));
    // The calendar's day is the clock's, 7 May. 08:00 in Yangon minus 6:30 gives 01:30 UTC on the
    // same date.
    EXPECT_EQ(body.value("starts_at"), QJsonValue("2025-05-07T01:30:00.000Z"));
    EXPECT_EQ(h.toasts.texts(ToastKind::info), QStringList{"Event created successfully"});
    EXPECT_TRUE(h.toasts.texts(ToastKind::error).isEmpty());
}

TEST(CreateEventSheet, AFailedSaveShowsTheServersTextAndKeepsTheDraft) {
    SheetHarness h;
    // Updates are sent as a POST to a path that holds the event's id, 41 in the detail fixture.
    // The message is an error key, not text meant for the user.
    h.api.backend.onJson("POST", "/calendar/events/41/update", 422,
                         QJsonObject{{"message", "event_overlaps"}});
    h.open({}, sheetDetail());
    h.click(h.sheet->saveButton());
    ASSERT_TRUE(spinUntil([&] { return !h.toasts.shown.empty(); }));
    // Taken from the sheet itself, so the expected text is resolved in the same language that the
    // sheet uses.
    const AppLocalizations& texts = AppLocalizations::orEnglish(h.sheet);
    EXPECT_EQ(h.toasts.texts(ToastKind::error),
              QStringList{AppLocalizationsExt::resolve_api_error(texts, "event_overlaps")});
    EXPECT_TRUE(h.isOpen());
    EXPECT_EQ(h.draft().state().title, "Weekly sales review");
    // The toast may appear slightly before the saving state ends, so this waits for the action to
    // return. Without it the user couldn't try again.
    ASSERT_TRUE(spinUntil([&] { return h.sheet->saveButton()->hasAction(); }));
    EXPECT_TRUE(h.sheet->cancelButton()->isEnabled());
}

TEST(CreateEventSheet, ClosingDuringASaveShowsNoToastWhenTheRequestEnds) {
    SheetHarness h;
    QPointer<FakeHttpResponder> pending;
    // Keeps the responder instead of answering, which holds the save in flight for as long as the
    // test needs.
    h.api.backend.onDeferred(
        "POST", "/calendar/events/41/update",
        [&](const FakeHttpRequest&, FakeHttpResponder* responder) { pending = responder; });
    h.open({}, sheetDetail());
    h.click(h.sheet->saveButton());
    // Waits until the request has reached the backend, so the closing below really happens in the
    // middle of a save.
    ASSERT_TRUE(spinUntil([&] { return !pending.isNull(); }));
    EXPECT_FALSE(h.sheet->cancelButton()->isEnabled());
    EXPECT_TRUE(h.sheet->saveButton()->isLoading());
    // Cancel is disabled during a save, but the close button still works and is the way out that
    // is tested here.
    h.click(h.sheet->closeButton());
    EXPECT_FALSE(h.isOpen());
    // Taken before the answer is sent, so the wait below ends on this response and not on an
    // earlier one.
    const int answered = h.api.recorder->responses;
    pending->send(FakeHttpReply::json(200, QJsonObject{{"data", sheetRowJson("41")}}));
    ASSERT_TRUE(spinUntil([&] { return h.api.recorder->responses > answered; }));
    // The response has arrived, but code waiting for it may still be queued. Settling gives a late
    // toast the chance to appear before its absence is checked.
    h.settle();
    EXPECT_TRUE(h.toasts.shown.empty());
    // No listener may stay on the form once its sheet is gone, even though the save ended after
    // the closing.
    EXPECT_EQ(h.container->listenerCount(eventFormProvider), 0);
}

TEST(CreateEventSheet, AGuestChipCutsItsNameAndRemovesThatGuest) {
    SheetHarness h;
    // A name of 10,000 characters would stretch the chip far beyond the sheet if it weren't cut.
    // The ids are numbers here but are compared as strings below.
    QJsonArray invitees{QJsonObject{{"user_id", 2}, {"name", QString(10000, u'N')}},
                        QJsonObject{{"user_id", 101}, {"name", "Kyaw Zin Htet"}}};
    h.open({}, sheetDetail({{"invitees", invitees}}));
    EXPECT_EQ(h.sheet->guestCaption()->text(), "GUESTS (2)");
    ASSERT_EQ(h.sheet->guestChips().size(), 2);
    EventGuestChip* longName = h.sheet->guestChips()[0];
    EXPECT_LE(longName->nameLabel()->width(), EventGuestChip::maxNameWidth);
    // Allows 80 pixels for everything in the chip besides the name. The size hint is checked too,
    // because a layout would follow it even if the label itself were narrow.
    EXPECT_LE(longName->sizeHint().width(), EventGuestChip::maxNameWidth + 80);
    h.click(longName->removeButton());
    ASSERT_EQ(h.draft().state().selectedMembers.size(), 1);
    EXPECT_EQ(h.draft().state().selectedMembers[0].id, "101");
    // The chips are read from the sheet again after the removal, since the earlier list no longer
    // matches the draft.
    ASSERT_EQ(h.sheet->guestChips().size(), 1);
    EXPECT_EQ(h.sheet->guestCaption()->text(), "GUESTS (1)");
    h.click(h.sheet->guestChips()[0]->removeButton());
    EXPECT_TRUE(h.sheet->guestChips().isEmpty());
    EXPECT_FALSE(h.sheet->guestCaption()->isVisibleTo(h.sheet));
}

TEST(CreateEventSheet, ANarrowWindowGetsTheFullWidthNoPreviewAndTheDateOnItsOwnRow) {
    SheetHarness h({420, 800});
    h.open();
    // The whole window but the side sheet's shadow strip.
    EXPECT_EQ(h.sheet->width(), 420 - 16);
    EXPECT_EQ(h.sheet->preview(), nullptr);
    EXPECT_EQ(h.sheet->startDateField()->height(), 50);
    // Widgets in one row share a parent, so different parents show that the date has a row apart
    // from the two times, which share theirs.
    EXPECT_NE(h.sheet->startDateField()->parentWidget(),
              h.sheet->startTimePicker()->parentWidget());
    EXPECT_EQ(h.sheet->startTimePicker()->parentWidget(), h.sheet->endTimePicker()->parentWidget());
}

TEST(CreateEventSheet, InMyanmarTheRepeatAndDayLabelsStayEnglish) {
    SheetHarness h;
    h.scope->setLocale(AppLocale::myanmar());
    // Replaces the fixture's 30-minute reminder with 45, so the number shown must come from this
    // event.
    h.open({}, sheetDetail({{"reminders", QJsonArray{QJsonObject{{"offset_minutes", 45}}}}}));
    const AppLocalizations& my = AppLocalizations::orEnglish(h.sheet);
    EXPECT_EQ(h.sheet->heading()->text(), my.eventCalendarTexts().ec_edit_title().arg(my.event()));
    // Guards the check above: had the sheet fallen back to English, both sides there would be
    // English and still match.
    EXPECT_NE(h.sheet->heading()->text(), "Edit Event");
    EXPECT_EQ(h.sheet->repeatDropdown()->shownText(), "Custom Repeat");
    EXPECT_EQ(qobject_cast<QLabel*>(h.sheet->customDayBox(WeekDay::friday)->label())->text(),
              "Friday");
    QStringList options;
    // The options are also expected in RepeatType order, which chooseRepeat() relies on.
    for (const CommonSelectOption& option : h.sheet->repeatDropdown()->options()) {
        options << option.label;
    }
    EXPECT_EQ(options, (QStringList{"Does Not Repeat", "Daily", "Weekly", "Monthly", "Yearly",
                                    "Custom Repeat"}));
    EXPECT_EQ(h.sheet->reminderDropdown()->shownText(),
              my.eventCalendarTexts().ec_minutes_before().arg(45));
    EXPECT_EQ(h.sheet->cancelButton()->text(), my.cancel());
}

TEST(CreateEventSheet, ClosingNeverAsksAndTheNextOpeningStartsAfresh) {
    SheetHarness h;
    h.open();
    QTest::keyClicks(h.sheet->titleField()->editor(), "Half typed");
    h.draft().setStartTime(QTime(10, 0));
    h.click(h.sheet->cancelButton());
    EXPECT_FALSE(h.isOpen()) << "closed without a question";
    // Goes further than isOpen(): the widget itself must be destroyed, as a sheet that is merely
    // hidden could keep its listeners.
    ASSERT_TRUE(spinUntil([&] { return h.sheet.isNull(); }));
    EXPECT_EQ(h.container->listenerCount(createEventDraftProvider), 0);
    // The draft goes with its last listener once the clock moves on.
    h.api.time.advance(1);
    h.settle();
    // Uses the same container as before, so fresh values here prove that the old draft was dropped
    // and not just hidden.
    h.open();
    EXPECT_EQ(h.sheet->titleField()->text(), "");
    EXPECT_EQ(h.draft().state().title, "");
    EXPECT_FALSE(h.draft().state().startTime);
    EXPECT_EQ(h.sheet->heading()->text(), "Create Meeting");
}
