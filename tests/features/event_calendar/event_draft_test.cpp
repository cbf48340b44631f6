/*
 * Drives the event draft and its save through sequences of setter calls and checks the state,
 * preview and request bytes they leave. The draft tests work on the notifier alone, in a container
 * with virtual time; the form tests add a fake backend, so a stored event runs from served JSON
 * through the repository into the draft and back out as a POST body. Most tests are tables of
 * cases, and each case gets a new harness, so nothing carries over from one to the next. Local
 * time is pinned in both harnesses because the expected dates, times and UTC instants depend on
 * the zone. Listeners are held for the life of a harness, since the providers drop their state
 * with the last one.
 */
#include "api_harness.h"

#include "dev_log_capture.h"
#include "features/event_calendar/data/datasources/event_calendar_remote_datasource.h"
#include "features/event_calendar/data/models/event_calendar_model.h"
#include "features/event_calendar/domain/repositories/event_calendar_repository.h"
#include "features/event_calendar/presentation/providers/event_calendar_providers.h"
#include "json_fixture.h"
#include "pinned_local_zone.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Saturday 1 March 2025, 08:17 in Yangon.
const QDateTime kDraftNow(QDate(2025, 3, 1), QTime(8, 17), QTimeZone("Asia/Yangon"));

// The year and month match kDraftNow, so marchDay(1) is today for the draft. The day has to be 1
// to 31, otherwise QDate is invalid.
QDate marchDay(int day) {
    return QDate(2025, 3, day);
}

// Returns the by_day codes in stored order, as several cases depend on that order. No rule, a rule
// without by_day and an empty by_day all give an empty list, so a case that must tell them apart
// has to check the rule itself.
QStringList draftRuleCodes(const std::optional<QJsonObject>& rule) {
    QStringList codes;
    if (rule) {
        for (const QJsonValue& code : rule->value("by_day").toArray()) {
            codes << code.toString();
        }
    }
    return codes;
}

// QJsonObject keeps its keys sorted, so the text is stable whatever order the rule was built in:
// by_day, freq, interval, until. Expected strings must use that order and no spaces.
QString draftCompact(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The folder comes from an environment variable that the test run has to set. The cases expect
// exact values from this record, so an edit to it can break them.
QJsonObject draftFixtureJson() {
    return jsonFixture(qEnvironmentVariable("EVENT_CALENDAR_FIXTURES_DIR"),
                       QStringLiteral("records/detail.json"))
        .toObject();
}

// The stored detail of the fixture with some keys replaced, read by the real reader.
EventCalendarDetail draftDetailWith(const QJsonObject& changes) {
    // Starts from a new copy each time, so changes made for one case don't reach the next.
    QJsonObject json = draftFixtureJson();
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        // Replaces the whole value under the key, without merging: a new reminders array takes the
        // place of the stored one. A JSON null leaves the key present with a null value, which is
        // how the cases without a colour or a rule are made.
        json.insert(it.key(), it.value());
    }
    return event_calendar_model::detailFromJson(json);
}

// The draft in a session container on virtual time, local time pinned to Yangon.
struct DraftHarness {
    DraftHarness() {
        // The callback does nothing; the subscription is what counts. It keeps the auto-dispose
        // draft alive between the separate read() calls of a test, so that they all see the same
        // notifier.
        keep = container.listen(createEventDraftProvider, [](const CreateEventDraftState&) {});
    }

    CreateEventDraftNotifier& draft() { return container.read(createEventDraftProvider); }
    const CreateEventDraftState& state() { return draft().state(); }

    // Member order matters. The zone is pinned before the clock and container exist, the container
    // is given a pointer to the clock and so must come after it, and on destruction the
    // subscription goes first and the zone last.
    PinnedLocalZone zone{"Asia/Yangon"};
    VirtualTimeSource time{kDraftNow};
    ProviderContainer container{&time};
    ProviderSubscription keep;
};

// The draft and the save over the real repository against the fake backend.
struct FormHarness {
    FormHarness() {
        // The clock is set before the draft is first listened to, because a fresh draft takes its
        // selected date from it.
        api.time.setNow(kDraftNow);
        // Built in the constructor body, after the clock is set and once api is complete. The
        // override captures this and uses api.service, so a FormHarness must stay where it was
        // made and not be copied or moved.
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                eventCalendarDatasourceProvider.overrideWith([this](Ref&) {
                    return std::make_shared<EventCalendarRemoteDatasource>(*api.service);
                })},
            &api.time);
        // Both providers are held open, since a save reads the draft and the form separately and
        // the tests look at both again afterwards.
        keepDraft =
            container->listen(createEventDraftProvider, [](const CreateEventDraftState&) {});
        keepForm = container->listen(eventFormProvider, [](const EventFormState&) {});
    }

    CreateEventDraftNotifier& draft() { return container->read(createEventDraftProvider); }
    EventFormNotifier& form() { return container->read(eventFormProvider); }
    // Saves the draft as the sheet does: create without an id, update with one.
    bool save() {
        // isSaveEnabled() isn't consulted here, so a test can send a draft whatever its save
        // state. The editing id alone picks between create and update.
        const CreateEventDraftState& state = draft().state();
        const std::optional<bool> saved =
            runTask(state.editingId ? form().updateEvent(*state.editingId, eventPayloadOf(state))
                                    : form().createEvent(eventPayloadOf(state)));
        // An empty optional means the task never finished, which is a different failure from a
        // save that returned false. EXPECT is needed because ASSERT can't be used in a function
        // that returns a value. The result then falls back to false.
        EXPECT_TRUE(saved) << "the save did not finish";
        return saved.value_or(false);
    }
    // The detail as the edit action fetches it, served as `body` text.
    void loadServed(const QByteArray& body) {
        // The handler captures the body by value, because it runs later than this call and can't
        // hold a reference to the argument.
        api.backend.on("GET", "/calendar/events/41", [body](const FakeHttpRequest&) {
            return FakeHttpReply::bytes(200, body, "application/json");
        });
        const auto fetched =
            runTask(container->read(eventCalendarRepositoryProvider)->getEventDetail("41"));
        // ASSERT leaves loadServed, not the test that called it. After a failed fetch the draft
        // stays unloaded and the test carries on, so later failures there may just follow from
        // this one.
        ASSERT_TRUE(fetched && fetched->isSuccess());
        draft().loadFromDetail(*fetched->data());
    }
    QByteArray sentBody(const QString& path) const {
        // Takes the latest POST to the path. With none sent it gives an empty array, so the
        // comparison in the test fails with a message instead of last() running on an empty list.
        const QList<FakeHttpRequest> sent = api.backend.requestsTo(path, "POST");
        return sent.isEmpty() ? QByteArray() : sent.last().body;
    }

    PinnedLocalZone zone{"Asia/Yangon"};
    ApiHarness api;
    std::unique_ptr<ProviderContainer> container;
    ProviderSubscription keepDraft;
    ProviderSubscription keepForm;
};

QJsonObject draftRowJson(const QString& id) {
    // The id goes in as JSON text, while servedDetail() has it as a number; the replies and the
    // loaded detail thus cover both forms.
    QJsonObject json = jsonFixture(qEnvironmentVariable("EVENT_CALENDAR_FIXTURES_DIR"),
                                   QStringLiteral("records/row.json"))
                           .toObject();
    json.insert(QStringLiteral("id"), id);
    return json;
}

// The stored detail of a daily series with its keys as the server writes them.
QByteArray servedDetail(const QByteArray& rule) {
    // Built as text so that the rule reaches the reader exactly as the case wrote it. The times
    // are UTC: 02:30 is 09:00 in Yangon and 02:45 is 09:15. A case that moves the start must stay
    // before 09:15, or the draft clears the end. The two reminders and the numeric user_id are
    // there for the checks on the sent body.
    return R"({"data":{"id":41,"title":"Stand-up","description":"Round the table","location":"Floor 2",)"
           R"("starts_at":"2025-03-12T02:30:00.000000Z","ends_at":"2025-03-12T02:45:00.000000Z",)"
           R"("is_all_day":true,"timezone":"Asia/Yangon","status":"scheduled","type":"meeting",)"
           R"("color_code":"#0F9D58","recurrence_rule":)" +
           rule +
           R"(,"invitees":[{"user_id":101,"name":"Kyaw Zin Htet"}],)"
           R"("reminders":[{"offset_minutes":10},{"offset_minutes":60}]}})";
}

} // namespace

// Every rule of the draft as a sequence of operations and the draft it leaves.
TEST(EventDraft, OperationsRepairTheDraftInsteadOfRefusingIt) {
    using Steps = std::function<void(CreateEventDraftNotifier&)>;
    using Expect = std::function<void(const CreateEventDraftState&, CreateEventDraftNotifier&)>;
    // steps changes the draft and expect checks what is left. expect also gets the notifier, so
    // that it can ask for the preview or go on changing the draft.
    struct Case {
        const char* name;
        Steps steps;
        Expect expect;
    };
    // Many cases call setEventType first, because switching to meeting or appointment clears the
    // end date. Calling it after setEndDate would test something else.
    const Case cases[] = {
        {"a fresh draft", [](CreateEventDraftNotifier&) {},
         [](const CreateEventDraftState& s, CreateEventDraftNotifier& n) {
             // The date comes from the virtual clock. The title and location are still empty, so
             // there is nothing to preview.
             EXPECT_EQ(s.selectedDate, marchDay(1));
             EXPECT_FALSE(s.editingId);
             EXPECT_EQ(s.eventType, EventType::meeting);
             EXPECT_EQ(s.reminderMinutes, 5);
             // rgba() is alpha first, so 0xFF is full opacity and the remaining six digits are the
             // ones colorCode() writes.
             EXPECT_EQ(s.selectedColor.rgba(), 0xFF2437E0);
             EXPECT_EQ(s.colorCode(), "#2437E0");
             EXPECT_EQ(s.repeatType, RepeatType::doesNotRepeat);
             EXPECT_EQ(s.selectedCustomDays, CreateEventDraftState::defaultCustomDays());
             EXPECT_FALSE(s.isSaveEnabled());
             EXPECT_FALSE(s.recurrenceRule());
             EXPECT_TRUE(n.draftEvents().isEmpty());
         }},
        {"a title without times", [](CreateEventDraftNotifier& n) { n.setTitle("Stand-up"); },
         [](const CreateEventDraftState& s, CreateEventDraftNotifier& n) {
             // The title is enough for a preview but not for saving, which also needs the times.
             // Without a start the preview begins at the clock's 08:17 on the selected date and
             // lasts 30 minutes, to 08:47. The empty location comes out as no value, not as empty
             // text.
             EXPECT_FALSE(s.isSaveEnabled());
             const QList<EventCalendarUiModel> preview = n.draftEvents();
             ASSERT_EQ(preview.size(), 1);
             EXPECT_EQ(preview[0].id, "__draft__");
             EXPECT_EQ(preview[0].title, "Stand-up");
             EXPECT_EQ(preview[0].start, QDateTime(marchDay(1), QTime(8, 17)));
             EXPECT_EQ(preview[0].end, QDateTime(marchDay(1), QTime(8, 47)));
             EXPECT_FALSE(preview[0].location);
         }},
        {"a location alone previews as ...",
         [](CreateEventDraftNotifier& n) { n.setLocation("Room 4"); },
         [](const CreateEventDraftState&, CreateEventDraftNotifier& n) {
             // Either a title or a location is enough to produce a preview event.
             const QList<EventCalendarUiModel> preview = n.draftEvents();
             ASSERT_EQ(preview.size(), 1);
             EXPECT_EQ(preview[0].title, "...");
             EXPECT_EQ(preview[0].location, "Room 4");
         }},
        {"start 10:00 then end 09:30 clears the end",
         [](CreateEventDraftNotifier& n) {
             // On a single day the end must be later than the start. 09:30 isn't after 10:00, so
             // setEndTime leaves the draft without an end and the start untouched.
             n.setStartTime(QTime(10, 0));
             n.setEndTime(QTime(9, 30));
         },
         [](const CreateEventDraftState& s, CreateEventDraftNotifier&) {
             EXPECT_EQ(s.startTime, QTime(10, 0));
             EXPECT_FALSE(s.endTime);
         }},
        {"an earlier end is cleared, not kept at its old value",
         [](CreateEventDraftNotifier& n) {
             n.setStartTime(QTime(10, 0));
             n.setEndTime(QTime(11, 0));
             // An equal time counts as not later, so 10:00 is refused. The earlier valid 11:00
             // goes too, since keeping it would show a time the user had just replaced.
             n.setEndTime(QTime(10, 0));
         },
         [](const CreateEventDraftState& s, CreateEventDraftNotifier&) {
             EXPECT_FALSE(s.endTime);
         }},
        {"end 11:00 then start 11:00 clears the end",
         [](CreateEventDraftNotifier& n) {
             // The same rule seen from the start side: the time set last wins, and the end that no
             // longer fits is dropped.
             n.setEndTime(QTime(11, 0));
             n.setStartTime(QTime(11, 0));
         },
         [](const CreateEventDraftState& s, CreateEventDraftNotifier&) {
             EXPECT_EQ(s.startTime, QTime(11, 0));
             EXPECT_FALSE(s.endTime);
         }},
        {"times in order make the draft savable",
         [](CreateEventDraftNotifier& n) {
             n.setTitle("Review");
             n.setStartTime(QTime(10, 0));
             n.setEndTime(QTime(10, 45));
         },
         [](const CreateEventDraftState& s, CreateEventDraftNotifier& n) {
             // A title and both times make it savable, and the preview now uses the chosen 10:45
             // in place of the 30-minute length.
             EXPECT_TRUE(s.isSaveEnabled());
             ASSERT_EQ(n.draftEvents().size(), 1);
             EXPECT_EQ(n.draftEvents()[0].end, QDateTime(marchDay(1), QTime(10, 45)));
         }},
        {"kind event over 3 to 5 March falls back from Weekly",
         [](CreateEventDraftNotifier& n) {
             // The repeat is set while the event is still one day long, so that the later
             // setEndDate has to undo it. An event over several days can't repeat, and
             // recurrenceRule() is empty with it.
             n.setEventType(EventType::event);
             n.setDate(marchDay(3));
             n.setRepeatType(RepeatType::weekly);
             n.setEndDate(marchDay(5));
         },
         [](const CreateEventDraftState& s, CreateEventDraftNotifier&) {
             EXPECT_TRUE(s.spansMultipleDays());
             EXPECT_EQ(s.repeatType, RepeatType::doesNotRepeat);
             EXPECT_FALSE(s.recurrenceRule());
         }},
        {"the range rule keeps the custom days",
         [](CreateEventDraftNotifier& n) {
             // The date is still day 1, so an end on day 4 makes a range. The repeat choice is
             // reset, but the five default days plus Saturday stay, six in all, with Saturday last
             // because it was ticked last.
             n.setEventType(EventType::event);
             n.setRepeatType(RepeatType::customRepeat);
             n.toggleDay(WeekDay::saturday);
             n.setEndDate(marchDay(4));
         },
         [](const CreateEventDraftState& s, CreateEventDraftNotifier&) {
             EXPECT_EQ(s.repeatType, RepeatType::doesNotRepeat);
             EXPECT_EQ(s.selectedCustomDays.size(), 6);
             EXPECT_EQ(s.selectedCustomDays.last(), WeekDay::saturday);
         }},
        {"switching the kind to meeting clears the end date",
         [](CreateEventDraftNotifier& n) {
             n.setEventType(EventType::event);
             n.setDate(marchDay(3));
             n.setEndDate(marchDay(5));
             n.setEventType(EventType::meeting);
         },
         [](const CreateEventDraftState& s, CreateEventDraftNotifier&) {
             EXPECT_FALSE(s.endDate);
             EXPECT_FALSE(s.spansMultipleDays());
         }},
        {"appointment clears the end date too",
         [](CreateEventDraftNotifier& n) {
             n.setEventType(EventType::event);
             n.setEndDate(marchDay(9));
             n.setEventType(EventType::appointment);
         },
         [](const CreateEventDraftState& s, CreateEventDraftNotifier&) {
             EXPECT_FALSE(s.endDate);
         }},
        {"setDate past the end date moves the end",
         [](CreateEventDraftNotifier& n) {
             n.setEventType(EventType::event);
             n.setDate(marchDay(3));
             n.setEndDate(marchDay(5));
             // Day 7 is past the end on day 5, so the end is pulled along to day 7 and the range
             // shrinks to one day. The original length of two days isn't carried over.
             n.setDate(marchDay(7));
         },
         [](const CreateEventDraftState& s, CreateEventDraftNotifier&) {
             EXPECT_EQ(s.selectedDate, marchDay(7));
             EXPECT_EQ(s.endDate, marchDay(7));
         }},
        {"setDate before the end date keeps it",
         [](CreateEventDraftNotifier& n) {
             n.setEventType(EventType::event);
             n.setDate(marchDay(3));
             n.setEndDate(marchDay(9));
             n.setDate(marchDay(7));
         },
         [](const CreateEventDraftState& s, CreateEventDraftNotifier&) {
             // Day 7 still lies before the end on day 9, so moving the start just shortens the
             // range.
             EXPECT_EQ(s.endDate, marchDay(9));
         }},
        {"setDate always leaves an end date",
         [](CreateEventDraftNotifier& n) { n.setDate(marchDay(20)); },
         [](const CreateEventDraftState& s, CreateEventDraftNotifier&) {
             // Holds although the kind is still meeting and no end date was picked: setDate fills
             // it with the selected date, giving a one-day event.
             EXPECT_EQ(s.endDate, marchDay(20));
         }},
        {"setEndDate before the start takes the start",
         [](CreateEventDraftNotifier& n) {
             // An end date can't lie before the start. Day 4 is raised to day 10, and the start
             // itself doesn't move.
             n.setDate(marchDay(10));
             n.setEndDate(marchDay(4));
         },
         [](const CreateEventDraftState& s, CreateEventDraftNotifier&) {
             EXPECT_EQ(s.endDate, marchDay(10));
         }},
        {"the 09:00 end stays when the end date moves back to the start",
         [](CreateEventDraftNotifier& n) {
             // 09:00 is accepted as the end because the event then runs to day 5. Moving the end
             // date back to day 3 doesn't compare the times again; that happens in the time
             // setters. The end therefore stays at 09:00, before the 10:00 start on the same day.
             n.setEventType(EventType::event);
             n.setDate(marchDay(3));
             n.setStartTime(QTime(10, 0));
             n.setEndDate(marchDay(5));
             n.setEndTime(QTime(9, 0));
             n.setEndDate(marchDay(3));
         },
         [](const CreateEventDraftState& s, CreateEventDraftNotifier&) {
             EXPECT_EQ(s.endTime, QTime(9, 0));
             EXPECT_FALSE(s.spansMultipleDays());
             EXPECT_LT(*s.endDateTime(), *s.startDateTime());
         }},
        {"an end equal to the start on a later day is kept",
         [](CreateEventDraftNotifier& n) {
             // The end date has to be set before the times. With the range in place, 10:00 to
             // 10:00 is a full day from day 3 to day 4, so the equal time isn't cleared.
             n.setEventType(EventType::event);
             n.setDate(marchDay(3));
             n.setEndDate(marchDay(4));
             n.setStartTime(QTime(10, 0));
             n.setEndTime(QTime(10, 0));
         },
         [](const CreateEventDraftState& s, CreateEventDraftNotifier& n) {
             // The loaded state is checked before setTitle changes the draft; the preview
             // afterwards is asked of the notifier.
             EXPECT_EQ(s.endTime, QTime(10, 0));
             n.setTitle("Offsite");
             ASSERT_EQ(n.draftEvents().size(), 1);
             EXPECT_EQ(n.draftEvents()[0].end, QDateTime(marchDay(4), QTime(10, 0)));
         }},
        {"a later start over several days leaves the end",
         [](CreateEventDraftNotifier& n) {
             // Day 1 at 15:00 to day 2 at 09:00 is in order, so the time of day alone must not
             // clear the end.
             n.setEventType(EventType::event);
             n.setEndDate(marchDay(2));
             n.setEndTime(QTime(9, 0));
             n.setStartTime(QTime(15, 0));
         },
         [](const CreateEventDraftState& s, CreateEventDraftNotifier&) {
             EXPECT_EQ(s.endTime, QTime(9, 0));
         }},
        {"an end before the start on one day previews 30 minutes",
         [](CreateEventDraftNotifier& n) {
             n.setEventType(EventType::event);
             n.setDate(marchDay(3));
             n.setStartTime(QTime(10, 0));
             n.setEndDate(marchDay(5));
             n.setEndTime(QTime(9, 0));
             n.setEndDate(marchDay(3));
             n.setTitle("Stock take");
         },
         [](const CreateEventDraftState&, CreateEventDraftNotifier& n) {
             ASSERT_EQ(n.draftEvents().size(), 1);
             // The end of 09:00 lies before the 10:00 start, so the preview ignores it and uses
             // the start plus 30 minutes, 10:30.
             EXPECT_EQ(n.draftEvents()[0].end, QDateTime(marchDay(3), QTime(10, 30)));
         }},
        {"custom days keep the order they were ticked in",
         [](CreateEventDraftNotifier& n) {
             n.setRepeatType(RepeatType::customRepeat);
             // The defaults are Monday to Friday. Monday is ticked, so the first toggle removes
             // it; Sunday isn't, so it's added at the end. The codes follow that list and aren't
             // sorted by weekday.
             n.toggleDay(WeekDay::monday);
             n.toggleDay(WeekDay::sunday);
         },
         [](const CreateEventDraftState& s, CreateEventDraftNotifier&) {
             EXPECT_EQ(draftRuleCodes(s.recurrenceRule()),
                       (QStringList{"tue", "wed", "thu", "fri", "sun"}));
             EXPECT_EQ(s.recurrenceRule()->value("freq").toString(), "weekly");
             EXPECT_EQ(s.recurrenceRule()->value("interval").toInt(), 1);
         }},
        {"a day unticked and ticked again goes to the end",
         [](CreateEventDraftNotifier& n) {
             n.setRepeatType(RepeatType::customRepeat);
             n.toggleDay(WeekDay::monday);
             // The second toggle appends Monday instead of putting it back in front, so the same
             // set of days can give a rule with a different order.
             n.toggleDay(WeekDay::monday);
         },
         [](const CreateEventDraftState& s, CreateEventDraftNotifier&) {
             EXPECT_EQ(draftRuleCodes(s.recurrenceRule()),
                       (QStringList{"tue", "wed", "thu", "fri", "mon"}));
         }},
        {"every custom day unticked gives an empty by_day",
         [](CreateEventDraftNotifier& n) {
             n.setRepeatType(RepeatType::customRepeat);
             // Loops over the default list and not over the draft's own, which gets shorter with
             // each toggle.
             for (const WeekDay day : CreateEventDraftState::defaultCustomDays()) {
                 n.toggleDay(day);
             }
         },
         [](const CreateEventDraftState& s, CreateEventDraftNotifier& n) {
             // A custom repeat with no days still has a rule, with by_day present and empty. The
             // ASSERT guards the dereference on the next line.
             ASSERT_TRUE(s.recurrenceRule());
             EXPECT_EQ(draftCompact(*s.recurrenceRule()),
                       R"({"by_day":[],"freq":"weekly","interval":1})");
             // Stored and read back, it is a weekly rule.
             n.loadFromDetail(draftDetailWith({{"recurrence_rule", *s.recurrenceRule()}}));
             // An empty by_day reads as plain weekly, and the custom days go back to the defaults.
             // So this draft doesn't survive a save and reload as a custom repeat. The checks use
             // n.state() because the load has replaced the state.
             EXPECT_EQ(n.state().repeatType, RepeatType::weekly);
             EXPECT_EQ(n.state().selectedCustomDays, CreateEventDraftState::defaultCustomDays());
         }},
        {"each repeat choice gives its rule", [](CreateEventDraftNotifier&) {},
         [](const CreateEventDraftState&, CreateEventDraftNotifier& n) {
             const std::pair<RepeatType, const char*> rules[] = {
                 {RepeatType::daily, R"({"freq":"daily","interval":1})"},
                 {RepeatType::weekly, R"({"freq":"weekly","interval":1})"},
                 {RepeatType::monthly, R"({"freq":"monthly","interval":1})"},
                 {RepeatType::yearly, R"({"freq":"yearly","interval":1})"},
             };
             // Runs all the choices on one draft, which also shows that each choice replaces the
             // rule of the one before.
             for (const auto& [type, rule] : rules) {
                 n.setRepeatType(type);
                 ASSERT_TRUE(n.state().recurrenceRule()) << rule;
                 EXPECT_EQ(draftCompact(*n.state().recurrenceRule()), rule);
             }
             n.setRepeatType(RepeatType::doesNotRepeat);
             EXPECT_FALSE(n.state().recurrenceRule());
         }},
        {"the colour text drops the alpha",
         [](CreateEventDraftNotifier& n) { n.setColor(QColor::fromRgba(0x80FF5722)); },
         [](const CreateEventDraftState& s, CreateEventDraftNotifier&) {
             // The stored colour may be translucent, but the text is made from red, green and blue
             // alone: 0x80FF5722 gives #FF5722.
             EXPECT_EQ(s.colorCode(), "#FF5722");
         }},
        {"all-day and the reminder",
         [](CreateEventDraftNotifier& n) {
             n.toggleAllDay();
             n.setReminderMinutes(15);
         },
         [](const CreateEventDraftState& s, CreateEventDraftNotifier&) {
             EXPECT_TRUE(s.isAllDay);
             EXPECT_EQ(s.reminderMinutes, 15);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DraftHarness h;
        // The steps run as a statement of their own. Inside the next call they might run after
        // h.state(), as C++ doesn't fix the order in which arguments are evaluated.
        c.steps(h.draft());
        c.expect(h.state(), h.draft());
    }
}

TEST(EventDraft, CopyWithClearsWinKeepsTheEditedIdAndNeverSharesLists) {
    CreateEventDraftState draft;
    draft.editingId = QStringLiteral("41");
    draft.selectedDate = marchDay(3);
    draft.endDate = marchDay(4);
    draft.endTime = QTime(9, 0);
    CompanyMember aye;
    aye.id = QStringLiteral("2");
    draft.selectedMembers = {aye};
    // Each end field is given both a new value and its clear flag, so the result shows which wins.
    // The flags are needed because an empty optional in the changes can't be told from a field
    // left alone.
    const CreateEventDraftState next = draft.copyWith({.endDate = marchDay(8),
                                                       .endTime = QTime(11, 0),
                                                       .clearEndDate = true,
                                                       .clearEndTime = true});
    EXPECT_FALSE(next.endDate);
    EXPECT_FALSE(next.endTime);
    EXPECT_EQ(next.editingId, "41");
    EXPECT_EQ(next.selectedDate, marchDay(3));
    // A plain copy of a QList shares its buffer until one side is written to. copyWith has to go
    // further and give the new state lists of its own.
    EXPECT_FALSE(next.selectedMembers.isSharedWith(draft.selectedMembers));
    EXPECT_FALSE(next.selectedCustomDays.isSharedWith(draft.selectedCustomDays));
}

TEST(EventDraft, GuestsAreSetAsCopiesAndRemovedOneAtATime) {
    DraftHarness h;
    CompanyMember aye;
    aye.id = QStringLiteral("2");
    aye.name = QStringLiteral("Aye");
    CompanyMember bo = aye;
    bo.id = QStringLiteral("3");
    bo.name = QStringLiteral("Bo");
    h.draft().setMembers({aye, bo});
    // The argument is an element of the draft's own list, the one the call is about to shorten.
    h.draft().removeMember(h.state().selectedMembers[0]);
    ASSERT_EQ(h.state().selectedMembers.size(), 1);
    EXPECT_EQ(h.state().selectedMembers[0].id, "3");
    // aye is already gone, so this removal must leave the list as it is.
    h.draft().removeMember(aye);
    EXPECT_EQ(h.state().selectedMembers.size(), 1) << "a guest no longer in the list";
}

// What an existing event loads as, from its stored record.
TEST(EventDraft, LoadingAStoredEvent) {
    using Expect = std::function<void(const CreateEventDraftState&)>;
    struct Case {
        const char* name;
        // Keys to replace in the fixture record; an empty object loads it as it stands.
        QJsonObject changes;
        Expect expect;
    };
    // Declared ahead of the table because some checks capture these objects by reference and
    // compare the draft's rule with them.
    const QJsonObject dailyUntil{{"freq", "daily"}, {"interval", 1}, {"until", "2025-04-30"}};
    const QJsonObject weeklyEvery2{{"freq", "weekly"}, {"interval", 2}, {"until", "2025-06-30"}};
    const Case cases[] = {
        {"the fixture",
         {},
         [](const CreateEventDraftState& s) {
             EXPECT_EQ(s.editingId, "41");
             EXPECT_EQ(s.title, "Weekly sales review");
             EXPECT_EQ(s.description, "Numbers for the week");
             EXPECT_EQ(s.location, "");
             // The end date is filled even for a one-day event and equals the start date, so a
             // loaded draft has the same shape as one after setDate.
             EXPECT_EQ(s.selectedDate, QDate(2025, 3, 12));
             EXPECT_EQ(s.endDate, QDate(2025, 3, 12));
             EXPECT_EQ(s.startTime, QTime(10, 0));
             EXPECT_EQ(s.endTime, QTime(11, 0));
             EXPECT_EQ(s.eventType, EventType::event);
             EXPECT_EQ(s.repeatType, RepeatType::customRepeat);
             EXPECT_EQ(s.selectedCustomDays, (QList<WeekDay>{WeekDay::monday, WeekDay::wednesday}));
             ASSERT_EQ(s.selectedMembers.size(), 1);
             EXPECT_EQ(s.selectedMembers[0].id, "2");
             EXPECT_EQ(s.selectedMembers[0].name, "Su Myat Noe");
             EXPECT_TRUE(s.selectedMembers[0].active);
             EXPECT_FALSE(s.selectedMembers[0].isBot);
         }},
        {"two reminders load the first",
         {},
         [](const CreateEventDraftState& s) { EXPECT_EQ(s.reminderMinutes, 30); }},
        {"no reminders load 5",
         {{"reminders", QJsonArray{}}},
         [](const CreateEventDraftState& s) { EXPECT_EQ(s.reminderMinutes, 5); }},
        {"an offset of another size is kept",
         {{"reminders", QJsonArray{QJsonObject{{"offset_minutes", 45}}}}},
         [](const CreateEventDraftState& s) { EXPECT_EQ(s.reminderMinutes, 45); }},
        {"daily with until loads as Daily and keeps its rule",
         {{"recurrence_rule", dailyUntil}},
         [&](const CreateEventDraftState& s) {
             EXPECT_EQ(s.repeatType, RepeatType::daily);
             ASSERT_TRUE(s.recurrenceRule());
             // The whole stored object comes back, until included. A rule built from the Daily
             // choice would have freq and interval alone.
             EXPECT_EQ(*s.recurrenceRule(), dailyUntil);
         }},
        {"weekly every two weeks keeps interval and until",
         {{"recurrence_rule", weeklyEvery2}},
         [&](const CreateEventDraftState& s) {
             EXPECT_EQ(s.repeatType, RepeatType::weekly);
             // The interval of 2 survives although the repeat type says no more than weekly. The
             // draft therefore has to keep the loaded rule next to the type.
             EXPECT_EQ(*s.recurrenceRule(), weeklyEvery2);
         }},
        {"by_day mon alone is a custom Monday",
         {{"recurrence_rule", QJsonObject{{"freq", "weekly"}, {"by_day", QJsonArray{"mon"}}}}},
         [](const CreateEventDraftState& s) {
             // Weekly with a non-empty by_day counts as custom; without by_day it would be plain
             // weekly.
             EXPECT_EQ(s.repeatType, RepeatType::customRepeat);
             EXPECT_EQ(s.selectedCustomDays, QList<WeekDay>{WeekDay::monday});
         }},
        {"by_day MON alone is custom with the default days",
         {{"recurrence_rule", QJsonObject{{"freq", "weekly"}, {"by_day", QJsonArray{"MON"}}}}},
         [](const CreateEventDraftState& s) {
             // The codes are matched in lower case, so MON names no day. The list isn't empty, so
             // the type is still custom, but with no day recognised the defaults are used.
             EXPECT_EQ(s.repeatType, RepeatType::customRepeat);
             EXPECT_EQ(s.selectedCustomDays, CreateEventDraftState::defaultCustomDays());
         }},
        {"by_day codes come Sunday to Saturday",
         {{"recurrence_rule",
           QJsonObject{{"freq", "weekly"}, {"by_day", QJsonArray{"sat", 3, "sun", "tue"}}}}},
         [](const CreateEventDraftState& s) {
             // Days load in week order whatever the stored order, and the entry 3 is skipped since
             // it isn't text. This differs from ticking, where the order of the clicks is kept.
             EXPECT_EQ(s.selectedCustomDays,
                       (QList<WeekDay>{WeekDay::sunday, WeekDay::tuesday, WeekDay::saturday}));
         }},
        {"a freq that is no text is no repetition and not sent back",
         {{"recurrence_rule", QJsonObject{{"freq", 7}, {"interval", 1}}}},
         [](const CreateEventDraftState& s) {
             // The unreadable rule isn't kept for sending back either; the draft acts as if the
             // event had none.
             EXPECT_EQ(s.repeatType, RepeatType::doesNotRepeat);
             EXPECT_FALSE(s.recurrenceRule());
         }},
        {"an unknown freq is no repetition",
         {{"recurrence_rule", QJsonObject{{"freq", "Daily"}}}},
         [](const CreateEventDraftState& s) {
             // freq is compared with its case, so a capital letter makes it unknown.
             EXPECT_EQ(s.repeatType, RepeatType::doesNotRepeat);
             EXPECT_FALSE(s.recurrenceRule());
         }},
        {"no rule",
         {{"recurrence_rule", QJsonValue::Null}},
         [](const CreateEventDraftState& s) {
             EXPECT_EQ(s.repeatType, RepeatType::doesNotRepeat);
             EXPECT_EQ(s.selectedCustomDays, CreateEventDraftState::defaultCustomDays());
         }},
        {"an event over several days shows no repetition",
         {{"ends_at", "2025-03-14T11:00:00+06:30"}, {"recurrence_rule", weeklyEvery2}},
         [](const CreateEventDraftState& s) {
             // The start stays on the 12th and the end moves to the 14th. The range rule applies
             // on loading too, so even a valid weekly rule is dropped. The +06:30 offset is the
             // pinned zone's, so the date doesn't shift.
             EXPECT_EQ(s.endDate, QDate(2025, 3, 14));
             EXPECT_EQ(s.repeatType, RepeatType::doesNotRepeat);
             EXPECT_FALSE(s.recurrenceRule());
         }},
        {"all-day",
         {{"is_all_day", true}},
         [](const CreateEventDraftState& s) { EXPECT_TRUE(s.isAllDay); }},
        {"an eight-digit colour is alpha first",
         {{"color_code", "#80E53935"}},
         [](const CreateEventDraftState& s) {
             // Eight digits are read as alpha, red, green, blue. The draft keeps the alpha of
             // 0x80, while the text for the server leaves it out.
             EXPECT_EQ(s.selectedColor.rgba(), 0x80E53935);
             EXPECT_EQ(s.colorCode(), "#E53935");
         }},
        {"a six-digit colour without # is opaque",
         {{"color_code", "4caf50"}},
         [](const CreateEventDraftState& s) { EXPECT_EQ(s.selectedColor.rgba(), 0xFF4CAF50); }},
        {"a colour of another length falls back",
         {{"color_code", "#FFF"}},
         [](const CreateEventDraftState& s) { EXPECT_EQ(s.selectedColor.rgba(), 0xFF2437E0); }},
        {"no colour falls back",
         {{"color_code", QJsonValue::Null}},
         [](const CreateEventDraftState& s) { EXPECT_EQ(s.selectedColor.rgba(), 0xFF2437E0); }},
        {"an unknown kind is a meeting",
         {{"type", "webinar"}},
         [](const CreateEventDraftState& s) { EXPECT_EQ(s.eventType, EventType::meeting); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DraftHarness h;
        h.draft().loadFromDetail(draftDetailWith(c.changes));
        c.expect(h.state());
    }
}

TEST(EventDraft, ALoadedRuleGoesBackUntilTheRepeatChoiceOrADayChanges) {
    // An interval of 3 can't come from a repeat choice, which gives 1, so the text shows whether
    // the loaded rule was reused or a new one was built.
    const QJsonObject dailyUntil{{"freq", "daily"}, {"interval", 3}, {"until", "2025-04-30"}};
    struct Case {
        const char* name;
        std::function<void(CreateEventDraftNotifier&)> change;
        // Compact text of the expected rule, or no value when the draft must have none.
        std::optional<QString> rule;
    };
    const Case cases[] = {
        {"other fields changed",
         [](CreateEventDraftNotifier& n) {
             // None of these setters touches the repeat. The new start of 09:00 is before the
             // loaded end of 11:00, and setDate carries the end date along to the same day, so no
             // range arises that would reset it.
             n.setTitle("Renamed");
             n.setStartTime(QTime(9, 0));
             n.setDate(QDate(2025, 3, 20));
         },
         R"({"freq":"daily","interval":3,"until":"2025-04-30"})"},
        {"the same choice picked again",
         [](CreateEventDraftNotifier& n) { n.setRepeatType(RepeatType::daily); },
         R"({"freq":"daily","interval":1})"},
        {"another choice",
         [](CreateEventDraftNotifier& n) { n.setRepeatType(RepeatType::monthly); },
         R"({"freq":"monthly","interval":1})"},
        {"a custom day ticked",
         [](CreateEventDraftNotifier& n) {
             // The loaded daily rule has no by_day, so the custom days begin as Monday to Friday
             // and Sunday is appended. The new rule takes neither the interval of 3 nor the until.
             n.setRepeatType(RepeatType::customRepeat);
             n.toggleDay(WeekDay::sunday);
         },
         R"({"by_day":["mon","tue","wed","thu","fri","sun"],"freq":"weekly","interval":1})"},
        {"no repetition",
         [](CreateEventDraftNotifier& n) { n.setRepeatType(RepeatType::doesNotRepeat); },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DraftHarness h;
        h.draft().loadFromDetail(draftDetailWith({{"recurrence_rule", dailyUntil}}));
        c.change(h.draft());
        const std::optional<QJsonObject> rule = h.state().recurrenceRule();
        // Compares optionals, so a missing rule shows up as a mismatch and is never dereferenced.
        EXPECT_EQ(rule ? std::optional<QString>(draftCompact(*rule)) : std::nullopt, c.rule);
    }
}

TEST(EventDraft, EveryOpeningStartsAfresh) {
    FormHarness h;
    h.draft().setTitle("Left over");
    // Both subscriptions are closed so that no listener is left to hold the old providers.
    h.keepDraft.close();
    h.keepForm.close();
    // The auto-dispose providers go with their last listener.
    h.api.time.advance(1);
    QCoreApplication::processEvents();
    // Assigned to the harness member so that the new listener lasts as long as the harness. The
    // draft it opens has to be a new one, without the old title.
    h.keepDraft =
        h.container->listen(createEventDraftProvider, [](const CreateEventDraftState&) {});
    EXPECT_EQ(h.draft().state().title, "");
}

TEST(EventForm, CreateSendsTheDraftWithAllDayAndLogsTheNewId) {
    FormHarness h;
    // The reply's id of 50 is nowhere in the draft, so finding it in the log shows that it was
    // taken from the reply.
    h.api.backend.onJson("POST", "/calendar/events", 201,
                         QJsonObject{{"data", draftRowJson("50")}});
    CreateEventDraftNotifier& d = h.draft();
    d.setTitle("Stock count");
    d.setLocation("Yard B");
    d.setDate(marchDay(12));
    d.setStartTime(QTime(10, 0));
    d.setEndTime(QTime(11, 30));
    d.toggleAllDay();
    d.setReminderMinutes(15);
    d.setColor(QColor::fromRgba(0xFFE53935));
    CompanyMember aye;
    aye.id = QStringLiteral("2");
    CompanyMember kyaw;
    kyaw.id = QStringLiteral("101");
    d.setMembers({aye, kyaw});
    // Set up before the save so that it's there when the lines are written.
    DevLogCapture log;
    EXPECT_TRUE(h.save());
    // Compared byte for byte, key order included. Local 10:00 and 11:30 become 03:30 and 05:00
    // UTC, as Yangon is six and a half hours ahead. All-day doesn't blank the times, the reminder
    // goes out as one object, and a missing rule is sent as null instead of being left out.
    EXPECT_EQ(h.sentBody("/calendar/events"),
              R"({"title":"Stock count","description":"","location":"Yard B",)"
              R"("starts_at":"2025-03-12T03:30:00.000Z","ends_at":"2025-03-12T05:00:00.000Z",)"
              R"("is_all_day":true,"timezone":"Asia/Yangon","visibility":"public",)"
              R"("color_code":"#E53935","type":"meeting","invitee_user_ids":["2","101"],)"
              R"("reminders":{"offset_minutes":15,"channel":"in_app"},"recurrence_rule":null})");
    // After a successful save the form is back at its default state, with neither a loading flag
    // nor an error left over.
    EXPECT_EQ(h.form().state(), EventFormState{});
    EXPECT_TRUE(log.lines.contains("EventFormNotifier: Event created: 50"));
}

// Editing sends the loaded rule back as the server gave it until the repeat changes.
TEST(EventForm, UpdateSendsTheStoredRuleUnchangedOrThePickedOne) {
    struct Case {
        const char* name;
        // The rules are written compactly with their keys in alphabetical order, so reading and
        // writing them through a QJsonObject gives the same bytes.
        QByteArray stored;
        std::function<void(CreateEventDraftNotifier&)> edit;
        QByteArray sentRule;
    };
    const Case cases[] = {
        {"a daily series with until, title edited",
         R"({"freq":"daily","interval":2,"until":"2025-04-30T00:00:00Z"})",
         [](CreateEventDraftNotifier& d) { d.setTitle("Stand-up (floor 3)"); },
         R"({"freq":"daily","interval":2,"until":"2025-04-30T00:00:00Z"})"},
        {"a custom series, time edited",
         R"({"by_day":["mon","thu"],"freq":"weekly","interval":1,"until":"2025-06-01"})",
         [](CreateEventDraftNotifier& d) { d.setStartTime(QTime(8, 0)); },
         R"({"by_day":["mon","thu"],"freq":"weekly","interval":1,"until":"2025-06-01"})"},
        {"the repeat changed to weekly",
         R"({"freq":"daily","interval":2,"until":"2025-04-30T00:00:00Z"})",
         [](CreateEventDraftNotifier& d) { d.setRepeatType(RepeatType::weekly); },
         R"({"freq":"weekly","interval":1})"},
        {"a custom day unticked",
         R"({"by_day":["mon","thu"],"freq":"weekly","interval":1,"until":"2025-06-01"})",
         [](CreateEventDraftNotifier& d) { d.toggleDay(WeekDay::thursday); },
         R"({"by_day":["mon"],"freq":"weekly","interval":1})"},
        {"the repetition ended", R"({"freq":"monthly","interval":1})",
         [](CreateEventDraftNotifier& d) { d.setRepeatType(RepeatType::doesNotRepeat); }, "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormHarness h;
        h.api.backend.onJson("POST", "/calendar/events/41/update", 200,
                             QJsonObject{{"data", draftRowJson("41")}});
        // The load comes before the edit, since it fills the whole draft and sets the id that
        // makes save() an update.
        h.loadServed(servedDetail(c.stored));
        c.edit(h.draft());
        DevLogCapture log;
        EXPECT_TRUE(h.save());
        const QByteArray body = h.sentBody("/calendar/events/41/update");
        // Matching the end of the body with its closing brace fixes the entire rule value, and it
        // relies on recurrence_rule being the last key. For the unticked Thursday that means
        // by_day is just mon and the stored until is gone.
        EXPECT_TRUE(body.endsWith(R"("recurrence_rule":)" + c.sentRule + "}"))
            << body.toStdString();
        EXPECT_TRUE(body.contains(R"("is_all_day":true)")) << "the loaded flag goes back";
        // Of the two stored reminders, 10 and 60, the draft holds the first, so an update sends
        // that one.
        EXPECT_TRUE(body.contains(R"("reminders":{"offset_minutes":10,"channel":"in_app"})"));
        // The user_id was served as the number 101 and goes back as text.
        EXPECT_TRUE(body.contains(R"("invitee_user_ids":["101"])"));
        EXPECT_TRUE(log.lines.contains("EventFormNotifier: Event updated: 41"));
    }
}

TEST(EventForm, AFailedSaveKeepsTheDraftAndTheServersMessage) {
    FormHarness h;
    // A refusal with a JSON message, so that the form has a server text to show.
    h.api.backend.onJson("POST", "/calendar/events/41/update", 422,
                         QJsonObject{{"message", "event_overlaps"}});
    h.loadServed(servedDetail(R"({"freq":"daily","interval":1})"));
    // A copy and not a reference: the later comparison would otherwise set the draft's state
    // against itself.
    const CreateEventDraftState before = h.draft().state();
    DevLogCapture log;
    EXPECT_FALSE(h.save());
    // The message is passed on unchanged, and loading is off again so that the user can retry.
    EXPECT_EQ(h.form().state().error, "event_overlaps");
    EXPECT_FALSE(h.form().state().isLoading);
    // Compares the whole state, editing id and loaded rule included, so a second attempt would
    // send the same update.
    EXPECT_EQ(h.draft().state(), before);
    EXPECT_TRUE(log.lines.contains("EventFormNotifier: Update event error: event_overlaps"));
}
