/*
 * Checks how JSON becomes calendar records, without any network: list rows, details, the reply to
 * cancelling a series, and the texts of the enumerations. The edge cases are tables in which each
 * entry patches a fresh copy of a fixture and then either inspects the record read or expects a
 * JsonShapeError. Together the tables mark the line between input that is tolerated, such as a
 * missing title, and input that makes the whole record unreadable, such as a missing start. The
 * later tests cover event equality, enumeration codes and labels, and the cancel reply on its own.
 */
#include "core/types/json_fields.h"
#include "features/event_calendar/data/models/event_calendar_model.h"
#include "features/event_calendar/domain/entities/event_calendar_enums.h"
#include "json_fixture.h"
#include "shared/enums/event_rsvp_response.h"
#include "shared/enums/event_type.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Returned by value, so a case's patch changes its own object and leaves nothing behind for the
// next case.
QJsonObject fixture(const char* name) {
    return jsonFixture(qEnvironmentVariable("EVENT_CALENDAR_FIXTURES_DIR"),
                       QStringLiteral("records/") + QLatin1String(name))
        .toObject();
}

using Patch = std::function<void(QJsonObject&)>;

// The key is captured as a pointer, so it must outlive the patch; the tables pass string literals,
// which do. Setting null keeps the key in the object, while drop removes it, and the readers can
// treat the two differently.
Patch set(const char* key, QJsonValue value) {
    return [key, value](QJsonObject& json) { json.insert(QLatin1String(key), value); };
}
// Removing a key that is not there does nothing, so a misspelt key would leave the fixture
// unchanged.
Patch drop(const char* key) {
    return [key](QJsonObject& json) { json.remove(QLatin1String(key)); };
}
// Replaces one key of the first invitee or reminder.
Patch setInFirst(const char* list, const char* key, QJsonValue value) {
    // Qt's JSON values are copies, not references into their parent. The changed entry therefore
    // has to be put back into the array and the array back into the object; without both steps the
    // patch would be lost. The list must have at least one entry.
    return [list, key, value](QJsonObject& json) {
        QJsonArray entries = json.value(QLatin1String(list)).toArray();
        QJsonObject first = entries.first().toObject();
        first.insert(QLatin1String(key), value);
        entries.replace(0, first);
        json.insert(QLatin1String(list), entries);
    };
}

// Wraps the text in an array and takes the first element, so a bare number or string can be parsed
// as well as an object or a list.
QJsonValue parsed(const char* text) {
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().first();
}

// A case that expects no check fails to read.
template <class Record> struct ReaderCase {
    const char* name;
    Patch patch;
    // Left empty by passing nullptr in the table, which turns the case into one that must throw.
    std::function<void(const Record&)> check;
};

} // namespace

TEST(EventCalendarRecords, TheListRowReadsEveryKeyOfAFullRow) {
    const EventCalendar row = event_calendar_model::eventFromJson(fixture("row.json"));
    EXPECT_EQ(row.id, "41");
    EXPECT_EQ(row.title, "Weekly sales review");
    EXPECT_EQ(row.description, "Numbers for the week");
    EXPECT_EQ(row.location, "Room 2");
    // Expected times are given in UTC. QDateTime compares moments, not written forms, so a value
    // held in another zone would still match.
    EXPECT_EQ(row.startsAt, QDateTime(QDate(2025, 3, 12), QTime(3, 30), Qt::UTC));
    EXPECT_EQ(row.endsAt, QDateTime(QDate(2025, 3, 12), QTime(4, 30), Qt::UTC));
    EXPECT_EQ(row.createdAt, QDateTime(QDate(2025, 3, 1), QTime(2, 0), Qt::UTC));
    EXPECT_EQ(row.type, "meeting");
    EXPECT_EQ(row.colorCode, "#12AB34");
    ASSERT_TRUE(row.createdBy);
    EXPECT_EQ(*row.createdBy, (EventCreatedBy{"1", "Aung Min Thu"}));
    // Asserted before the entries are indexed, as the next checks read positions 0 and 1.
    ASSERT_EQ(row.invitees.size(), 2);
    EXPECT_EQ(row.invitees[0], (EventInvitee{"2", "Su Myat Noe", QStringLiteral("avatars/2.png"),
                                             QStringLiteral("accepted"), false}));
    EXPECT_TRUE(row.invitees[1].isOrganizer);
    EXPECT_EQ(row.reminders, QList<EventReminder>{{15}});
    EXPECT_EQ(row.myResponse, "accepted");
    EXPECT_TRUE(row.isOrganizer);
}

TEST(EventCalendarRecords, ListRowEdgeCases) {
    // Entries with nullptr must throw; the rest must read. Broadly, a missing or null text or flag
    // is tolerated, while a value of the wrong kind throws. Lists are looser: something that is
    // not a list reads as empty. Where the check looks at id "41" alone, the point is just that
    // the odd value did not stop the row from reading. Optional times differ from required ones:
    // updated_at may be empty or null, but created_at may not be null.
    const ReaderCase<EventCalendar> cases[] = {
        {"numeric id", set("id", 17), [](const auto& r) { EXPECT_EQ(r.id, "17"); }},
        {"null id", set("id", QJsonValue::Null), [](const auto& r) { EXPECT_EQ(r.id, ""); }},
        {"no title or description",
         [](QJsonObject& j) {
             j.remove("title");
             j.remove("description");
         },
         [](const auto& r) {
             // The two missing texts end differently: the title becomes an empty string, the
             // description stays unset.
             EXPECT_EQ(r.title, "");
             EXPECT_FALSE(r.description.has_value());
         }},
        {"all-day null, organiser missing",
         [](QJsonObject& j) {
             j.insert("is_all_day", QJsonValue::Null);
             j.remove("is_organizer");
         },
         [](const auto& r) {
             // Null and missing both read as false. A text such as "false" is not converted and
             // throws instead, as a later case shows.
             EXPECT_FALSE(r.isAllDay);
             EXPECT_FALSE(r.isOrganizer);
         }},
        {"invitees an object", set("invitees", QJsonObject{{"user_id", 5}}),
         [](const auto& r) { EXPECT_TRUE(r.invitees.isEmpty()); }},
        {"invitees a text", set("invitees", "2,3"),
         [](const auto& r) { EXPECT_TRUE(r.invitees.isEmpty()); }},
        {"invitees mixed", set("invitees", parsed(R"([{"user_id": 5}, 3, "x"])")),
         [](const auto& r) {
             // Entries that are not objects are skipped, so of three just the object remains. Its
             // numeric user id becomes the text "5" and its missing name an empty string.
             ASSERT_EQ(r.invitees.size(), 1);
             EXPECT_EQ(r.invitees[0].userId, "5");
             EXPECT_EQ(r.invitees[0].name, "");
         }},
        {"offset 10.7", setInFirst("reminders", "offset_minutes", 10.7),
         [](const auto& r) { EXPECT_EQ(r.reminders, QList<EventReminder>{{10}}); }},
        {"offset null", setInFirst("reminders", "offset_minutes", QJsonValue::Null),
         [](const auto& r) { EXPECT_EQ(r.reminders, QList<EventReminder>{{0}}); }},
        {"offset a text", setInFirst("reminders", "offset_minutes", "10"), nullptr},
        {"reminder channel a number", setInFirst("reminders", "channel", 1), nullptr},
        {"reminders not a list", set("reminders", "15"),
         [](const auto& r) { EXPECT_TRUE(r.reminders.isEmpty()); }},
        {"recurrence rule a text", set("recurrence_rule", "FREQ=DAILY"),
         [](const auto& r) { EXPECT_EQ(r.id, "41"); }},
        {"conversation id an object", set("conversation_id", QJsonObject{{"x", 1}}),
         [](const auto& r) { EXPECT_EQ(r.id, "41"); }},
        {"updated_at empty", set("updated_at", ""), [](const auto& r) { EXPECT_EQ(r.id, "41"); }},
        {"updated_at null", set("updated_at", QJsonValue::Null),
         [](const auto& r) { EXPECT_EQ(r.id, "41"); }},
        {"updated_at not a time", set("updated_at", "yesterday"), nullptr},
        {"updated_at a number", set("updated_at", 1700000000), nullptr},
        {"starts_at missing", drop("starts_at"), nullptr},
        {"ends_at unparsable", set("ends_at", "2025-13-40T99:00:00Z"), nullptr},
        {"created_at null", set("created_at", QJsonValue::Null), nullptr},
        {"starts_at a number", set("starts_at", 1741750200), nullptr},
        {"title a number", set("title", 5), nullptr},
        {"timezone a number", set("timezone", 630), nullptr},
        {"status a bool", set("status", true), nullptr},
        {"is_all_day a text", set("is_all_day", "false"), nullptr},
        {"my_response a number", set("my_response", 1), nullptr},
        {"invitee responded_at not a time", setInFirst("invitees", "responded_at", "soon"),
         nullptr},
        {"invitee responded_at empty", setInFirst("invitees", "responded_at", ""),
         [](const auto& r) { EXPECT_EQ(r.invitees.size(), 2); }},
        {"invitee id anything", setInFirst("invitees", "id", QJsonArray{1, 2}),
         [](const auto& r) { EXPECT_EQ(r.invitees[0].userId, "2"); }},
        {"invitee profile a number", setInFirst("invitees", "profile", 3), nullptr},
        {"invitee organiser a text", setInFirst("invitees", "is_organizer", "yes"), nullptr},
        {"creator profile a number", set("created_by", QJsonObject{{"id", 1}, {"profile", 2}}),
         nullptr},
        {"creator a text", set("created_by", "Aung"),
         [](const auto& r) { EXPECT_FALSE(r.createdBy.has_value()); }},
        {"wall-clock start", set("starts_at", "2025-03-12 10:00:00"),
         [](const auto& r) {
             // A time written without a zone is taken as local time, so 10:00 stays 10:00 on
             // whatever machine runs the test.
             EXPECT_EQ(r.startsAt.timeSpec(), Qt::LocalTime);
             EXPECT_EQ(r.startsAt, QDateTime(QDate(2025, 3, 12), QTime(10, 0)));
         }},
        {"offset start", set("starts_at", "2025-03-12T10:00:00+06:30"),
         [](const auto& r) {
             // With an explicit offset the moment is fixed: 10:00 at +06:30 is 03:30 UTC, the same
             // start as the unpatched row.
             EXPECT_EQ(r.startsAt.toUTC(), QDateTime(QDate(2025, 3, 12), QTime(3, 30), Qt::UTC));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject json = fixture("row.json");
        c.patch(json);
        // An empty check means the case must fail, and with JsonShapeError in particular; another
        // exception type would not satisfy it.
        if (!c.check) {
            EXPECT_THROW(event_calendar_model::eventFromJson(json), JsonShapeError);
            continue;
        }
        // An unexpected exception is recorded against this case and the loop goes on, so one
        // broken entry does not hide the results of those after it.
        try {
            c.check(event_calendar_model::eventFromJson(json));
        } catch (const std::exception& error) {
            ADD_FAILURE() << "did not read: " << error.what();
        }
    }
}

TEST(EventCalendarRecords, DetailEdgeCases) {
    // The detail reader has rules of its own. A created_at or my_response of the wrong kind throws
    // in a list row but is ignored here, and a missing description gives empty text where the row
    // leaves it unset. The meeting minute id may be null or a text but, unlike the event id of a
    // row, not a number. A recurrence rule that is not an object reads as no rule and does not
    // fail the detail.
    const ReaderCase<EventCalendarDetail> cases[] = {
        {"as sent", [](QJsonObject&) {},
         [](const auto& d) {
             EXPECT_EQ(d.id, "41");
             EXPECT_EQ(d.meetingMinuteId, "9001");
             EXPECT_FALSE(d.location.has_value());
             EXPECT_EQ(d.type, "event");
             // The creator's name ends up as empty text, while the id is still kept.
             EXPECT_EQ(d.createdBy, (EventCreatedBy{"1", ""}));
             EXPECT_EQ(d.reminders, (QList<EventReminder>{{30}, {1440}}));
             ASSERT_EQ(d.invitees.size(), 1);
             // The reader keeps the answer's text as it was sent. Turning "maybe" into tentative
             // is done by EventRsvpResponse::fromApi, tested further down.
             EXPECT_EQ(d.invitees[0].response, "maybe");
             EXPECT_EQ(d.startsAt.toUTC(), QDateTime(QDate(2025, 3, 12), QTime(3, 30), Qt::UTC));
         }},
        {"no description", drop("description"),
         [](const auto& d) { EXPECT_EQ(d.description, ""); }},
        {"no title", drop("title"), [](const auto& d) { EXPECT_EQ(d.title, ""); }},
        {"rule an object, copied whole", [](QJsonObject&) {},
         [](const auto& d) {
             ASSERT_TRUE(d.recurrenceRule);
             // QJsonObject returns its keys sorted, so this list is alphabetical whatever order
             // the fixture uses.
             EXPECT_EQ(d.recurrenceRule->keys(),
                       (QStringList{"by_day", "freq", "interval", "until"}));
             EXPECT_EQ(d.recurrenceRule->value("by_day").toArray(), (QJsonArray{"mon", "wed"}));
         }},
        {"rule null", set("recurrence_rule", QJsonValue::Null),
         [](const auto& d) { EXPECT_FALSE(d.recurrenceRule.has_value()); }},
        {"rule an array", set("recurrence_rule", QJsonArray{"daily"}),
         [](const auto& d) { EXPECT_FALSE(d.recurrenceRule.has_value()); }},
        {"rule a text", set("recurrence_rule", "daily"),
         [](const auto& d) { EXPECT_FALSE(d.recurrenceRule.has_value()); }},
        {"meeting minute id a number", set("meeting_minute_id", 9001), nullptr},
        {"meeting minute id null", set("meeting_minute_id", QJsonValue::Null),
         [](const auto& d) { EXPECT_FALSE(d.meetingMinuteId.has_value()); }},
        {"created_at not read", set("created_at", 5), [](const auto& d) { EXPECT_EQ(d.id, "41"); }},
        {"my_response not read", set("my_response", 5),
         [](const auto& d) { EXPECT_EQ(d.id, "41"); }},
        {"status a number", set("status", 1), nullptr},
        {"ends_at missing", drop("ends_at"), nullptr},
        {"invitees a text", set("invitees", "2"),
         [](const auto& d) { EXPECT_TRUE(d.invitees.isEmpty()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject json = fixture("detail.json");
        c.patch(json);
        if (!c.check) {
            EXPECT_THROW(event_calendar_model::detailFromJson(json), JsonShapeError);
            continue;
        }
        try {
            c.check(event_calendar_model::detailFromJson(json));
        } catch (const std::exception& error) {
            ADD_FAILURE() << "did not read: " << error.what();
        }
    }
}

TEST(EventCalendarRecords, RowsAreTheSameEventByIdAlone) {
    EventCalendar a = event_calendar_model::eventFromJson(fixture("row.json"));
    EventCalendar b = a;
    // Title and start both change and the two must still be equal; changing the id alone then
    // separates them. Comparing two events thus says nothing about whether their contents match,
    // which is why the tests above check field by field.
    b.title = QStringLiteral("Renamed");
    b.startsAt = b.startsAt.addDays(1);
    EXPECT_EQ(a, b);
    b.id = QStringLiteral("42");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.toString(), "EventCalendar(id: 41, title: Weekly sales review)");
}

TEST(EventCalendarRecords, TheWireTextsOfTheEnumerations) {
    QStringList codes;
    QStringList labels;
    // The order is part of what is checked: the week starts on Sunday.
    for (const WeekDay day : WeekDay::values()) {
        codes << day.code();
        labels << day.label();
    }
    EXPECT_EQ(codes, (QStringList{"sun", "mon", "tue", "wed", "thu", "fri", "sat"}));
    EXPECT_EQ(labels.first(), "Sunday");
    EXPECT_EQ(labels.last(), "Saturday");
    EXPECT_EQ(RepeatType(RepeatType::customRepeat).label(), "Custom Repeat");
    EXPECT_EQ(RepeatType(RepeatType::doesNotRepeat).label(), "Does Not Repeat");
    EXPECT_EQ(CalendarEventStatus(CalendarEventStatus::scheduled).apiText(), "scheduled");

    struct Reply {
        std::optional<QString> text;
        std::optional<EventRsvpResponse> expected;
    };
    // "maybe" is a second spelling of tentative. Matching respects case, so "Accepted" with a
    // capital gives nothing, and so do an unknown word and a missing text.
    for (const Reply& r :
         {Reply{"maybe", EventRsvpResponse::tentative},
          Reply{"tentative", EventRsvpResponse::tentative},
          Reply{"declined", EventRsvpResponse::declined}, Reply{"Accepted", std::nullopt},
          Reply{"yes", std::nullopt}, Reply{std::nullopt, std::nullopt}}) {
        SCOPED_TRACE(r.text.value_or("(none)").toStdString());
        EXPECT_EQ(EventRsvpResponse::fromApi(r.text), r.expected);
    }
    // An unknown or empty type falls back to meeting and does not fail, unlike an RSVP text, which
    // has no fallback.
    for (const char* text : {"unknown", ""}) {
        EXPECT_EQ(EventType::fromApiCode(QString::fromLatin1(text)), EventType::meeting);
    }
    EXPECT_EQ(EventType::fromApiCode(QStringLiteral("appointment")), EventType::appointment);
}

TEST(EventCalendarRecords, TheCancelSeriesReplyReadsAnIdOfAnyKindAndACountOrZero) {
    // The reader takes the inner object, so the surrounding "data" is removed here first.
    const QJsonObject data = fixture("cancel_series.json").value("data").toObject();
    EXPECT_EQ(event_calendar_model::cancelSeriesFromJson(data), (CancelSeriesResult{"7", 0}));
    // A text id is kept as it is, and a fractional count is cut, not rounded: 3.9 gives 3.
    EXPECT_EQ(event_calendar_model::cancelSeriesFromJson(
                  QJsonObject{{"root_event_id", "r1"}, {"cancelled_count", 3.9}}),
              (CancelSeriesResult{"r1", 3}));
    // A count sent as text is refused even though "3" would convert.
    EXPECT_THROW(event_calendar_model::cancelSeriesFromJson(QJsonObject{{"cancelled_count", "3"}}),
                 JsonShapeError);
}
