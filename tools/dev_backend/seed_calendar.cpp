/*
 * Serves the calendar of the dev backend: listing events in a date range, reading one, creating,
 * updating, answering an invitation and cancelling a series. One DevCalendarWorld holds the events
 * of all companies and fills a company's list the first time eventsOf is asked for it. A write
 * finds its event through the signed-in user's company, checks who may change it, alters the store
 * and then pushes a socket event to the users concerned. A repeating event is expanded when it is
 * added, so the other routes work on single occurrences tied together by rootId.
 */
#include "dev_accounts.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <optional>

// The calendar routes over an in-memory store per company. Shwe Pyi (the first user's
// company) is seeded with about forty events around the current month; every other company
// starts empty. Every write pushes the calendar's socket event on the private channel of
// each user it touches (organiser and guests), so a running app refetches.
namespace {

// Only the zone's name, sent with each row. The arithmetic uses the fixed offset below, which is
// enough because Myanmar has no daylight saving time.
constexpr char kYangon[] = "Asia/Yangon";
// Yangon wall-clock times, whatever the machine's zone.
constexpr int kYangonOffset = 6 * 3600 + 30 * 60;

// One invited user and the answer given. respondedAt stays invalid until there is an answer, and
// the row then shows null for it.
struct DevGuest {
    QString userId;
    QString response = QStringLiteral("pending");
    QDateTime respondedAt;
};

// One stored occurrence. Each has its own guests, reminders and times, so an answer or an edit on
// one day leaves the other days of the series alone.
struct DevEvent {
    int id = 0;
    // The first event of its series; 0 for an event on its own.
    int rootId = 0;
    QString companyId;
    QString title;
    QString description;
    QString location;
    QDateTime startsAt;
    QDateTime endsAt;
    bool isAllDay = false;
    QString type = QStringLiteral("meeting");
    QString colorCode = QStringLiteral("#2437E0");
    QString organizerId;
    QList<DevGuest> guests;
    QList<int> reminders;
    // The rule the series was made from. After the expansion in add() it is only sent back to
    // clients; changing it here creates or removes no occurrences.
    std::optional<QJsonObject> recurrenceRule;
    // Set by the seeding alone. readPayload doesn't touch it, so an edit keeps the link and a
    // newly created event has none.
    std::optional<QString> meetingMinuteId;
    QDateTime createdAt;
    QDateTime updatedAt;
    // Cancelled events stay in the store with this mark. find() and the range list skip them, so
    // to a client they are gone.
    bool cancelled = false;
};

// Sent as the server does: UTC with microseconds.
QString serverTime(const QDateTime& time) {
    // QDateTime holds milliseconds, so the last three of the six digits are a literal 000. An
    // event at 10:00 in Yangon goes out with the time 03:30:00.000000Z.
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'000Z'"));
}

QJsonValue textOrNull(const QString& text) {
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

class DevCalendarWorld : public QObject {
public:
    // Owned by the backend; one per seeding.
    explicit DevCalendarWorld(FakeBackend& backend)
        : QObject(&backend), backend_(backend), accounts_(DevAccounts::of(backend)) {}

    // The way into a company's events for the routes. The first call for a company marks it and,
    // if it is the first user's company, seeds it; the seeded dates therefore count from the first
    // calendar request and not from the start of the backend.
    QList<DevEvent>& eventsOf(const QString& companyId) {
        if (!seeded_.contains(companyId)) {
            // Marked before seeding, so a company can't be filled twice.
            seeded_.insert(companyId);
            if (companyId == seededCompanyId()) {
                seed(companyId);
            }
        }
        return events_[companyId];
    }

    // Looks only in the given company, so the id of another company's event is simply not found.
    // The pointer leads into the stored list: changes through it are kept, but it must not be used
    // after an event has been added.
    DevEvent* find(const QString& companyId, const QString& id) {
        QList<DevEvent>& events = eventsOf(companyId);
        for (DevEvent& event : events) {
            if (QString::number(event.id) == id && !event.cancelled) {
                return &event;
            }
        }
        return nullptr;
    }

    // Accounts come first, then the four made-up colleagues that the seed data invites. Any other
    // id still gets a name: 250 becomes "Member 250".
    QString nameOf(const QString& userId) {
        if (DevAccounts::User* user = accounts_.user(userId)) {
            return user->name;
        }
        static const QHash<QString, QString> colleagues{{"101", "Kyaw Zin Htet"},
                                                        {"102", "Thandar Aye"},
                                                        {"103", "Min Khant Ko"},
                                                        {"104", "Hnin Wai Phyo"}};
        return colleagues.value(userId, QStringLiteral("Member ") + userId);
    }

    // The event as one particular viewer sees it: my_response and is_organizer depend on viewerId,
    // the rest is the same for everybody. The status can be fixed because no caller passes a
    // cancelled event.
    QJsonObject rowJson(const DevEvent& event, const QString& viewerId) {
        QJsonArray guests;
        std::optional<QString> mine;
        // Makes invitation ids out of the event id and the guest's position: event 7001 gives
        // 700101, 700102 and so on. They are worked out for each reply and change when the order
        // of the guests does.
        int guestId = event.id * 100;
        for (const DevGuest& guest : event.guests) {
            if (guest.userId == viewerId) {
                mine = guest.response;
            }
            guests.append(QJsonObject{
                {"id", ++guestId},
                {"user_id", guest.userId.toInt()},
                {"name", nameOf(guest.userId)},
                {"profile", QJsonValue::Null},
                {"response", guest.response},
                {"responded_at", guest.respondedAt.isValid()
                                     ? QJsonValue(serverTime(guest.respondedAt))
                                     : QJsonValue(QJsonValue::Null)},
                {"is_organizer", guest.userId == event.organizerId},
            });
        }
        QJsonArray reminders;
        for (int offset : event.reminders) {
            reminders.append(QJsonObject{{"offset_minutes", offset}, {"channel", "in_app"}});
        }
        const bool organizer = event.organizerId == viewerId;
        // An organiser is normally not among the guests, so they count as having accepted. A
        // viewer who is neither organiser nor guest gets null.
        if (!mine && organizer) {
            mine = QStringLiteral("accepted");
        }
        return QJsonObject{
            {"id", event.id},
            {"title", event.title},
            {"description", textOrNull(event.description)},
            {"location", textOrNull(event.location)},
            {"starts_at", serverTime(event.startsAt)},
            {"ends_at", serverTime(event.endsAt)},
            {"is_all_day", event.isAllDay},
            {"timezone", kYangon},
            {"status", "scheduled"},
            {"type", event.type},
            {"color_code", event.colorCode},
            {"conversation_id", QJsonValue::Null},
            {"recurrence_rule", event.recurrenceRule ? QJsonValue(*event.recurrenceRule)
                                                     : QJsonValue(QJsonValue::Null)},
            {"meeting_minute_id", event.meetingMinuteId ? QJsonValue(*event.meetingMinuteId)
                                                        : QJsonValue(QJsonValue::Null)},
            {"created_at", serverTime(event.createdAt)},
            {"updated_at", serverTime(event.updatedAt)},
            {"created_by", QJsonObject{{"id", event.organizerId.toInt()},
                                       {"name", nameOf(event.organizerId)},
                                       {"profile", QJsonValue::Null}}},
            {"invitees", guests},
            {"reminders", reminders},
            {"my_response", mine ? QJsonValue(*mine) : QJsonValue(QJsonValue::Null)},
            {"is_organizer", organizer},
        };
    }

    // Organiser and guests: who hears of a change.
    static QStringList affected(const DevEvent& event) {
        // The organiser comes first and nobody appears twice, so push() sends each user one event
        // for a change.
        QStringList users{event.organizerId};
        for (const DevGuest& guest : event.guests) {
            if (!users.contains(guest.userId)) {
                users.append(guest.userId);
            }
        }
        return users;
    }

    // Sends the same payload once to each user, on the channel that carries their id. The payloads
    // hold an id and no event data, so the client has to fetch the event again.
    void push(const QStringList& users, const char* name, const QJsonObject& payload) {
        for (const QString& user : users) {
            backend_.pushEvent(QStringLiteral("private-App.Models.User.") + user,
                               QString::fromLatin1(name), payload);
        }
    }

    // The occurrences a rule expands into (the server keeps each as an event of its own).
    static QList<QPair<QDateTime, QDateTime>> occurrences(const QDateTime& start,
                                                          const QDateTime& end,
                                                          const std::optional<QJsonObject>& rule) {
        // Starts with the event itself, which is all there is without a rule or with an unknown
        // freq. Only freq and by_day shape the result, and each series has a fixed length: 14
        // days, 8 weeks, 6 months or 2 years, or four weeks of chosen weekdays.
        QList<QPair<QDateTime, QDateTime>> times{{start, end}};
        if (!rule) {
            return times;
        }
        const QString freq = rule->value("freq").toString();
        const QJsonArray byDay = rule->value("by_day").toArray();
        // Moves start and end by the same number of days, so each occurrence keeps the length of
        // the first.
        const auto shifted = [&](qint64 days) {
            return QPair<QDateTime, QDateTime>{start.addDays(days), end.addDays(days)};
        };
        if (freq == QLatin1String("weekly") && !byDay.isEmpty()) {
            static const QStringList codes{"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
            // The weekday has to be the one in Yangon: an event at 20:00 UTC on a Sunday starts at
            // 02:30 on Monday there and must match "mon".
            const QDate first = start.toOffsetFromUtc(kYangonOffset).date();
            // The first time is taken out again because the loop starts at day 0 and adds it back
            // only if its weekday is chosen. From a Monday with mon and wed, the days added are 0,
            // 2, 7, 9, 14, 16, 21 and 23. From a Tuesday the series would begin on the Wednesday.
            times.clear();
            for (int day = 0; day < 28; ++day) {
                // Qt counts Monday as 1 and Sunday as 7, hence the minus one for the list of
                // codes.
                const QString code = codes.value(first.addDays(day).dayOfWeek() - 1);
                if (byDay.contains(QJsonValue(code))) {
                    times.append(shifted(day));
                }
            }
            // When by_day holds none of the known codes, the event still happens once, at its own
            // time. add() relies on this, as it returns the first of the added events.
            if (times.isEmpty()) {
                times.append({start, end});
            }
        } else if (freq == QLatin1String("daily")) {
            for (int day = 1; day < 14; ++day) {
                times.append(shifted(day));
            }
        } else if (freq == QLatin1String("weekly")) {
            for (int week = 1; week < 8; ++week) {
                times.append(shifted(7 * week));
            }
        } else if (freq == QLatin1String("monthly")) {
            // Each month is counted from the first start and not from the previous occurrence.
            // addMonths falls back to the last day of a shorter month, so a series from 31 January
            // has a day at the end of February and is on the 31st again in March.
            for (int month = 1; month < 6; ++month) {
                times.append({start.addMonths(month), end.addMonths(month)});
            }
        } else if (freq == QLatin1String("yearly")) {
            times.append({start.addYears(1), end.addYears(1)});
        }
        return times;
    }

    // Adds the event (and the rest of its series); gives the first.
    DevEvent& add(DevEvent event) {
        // Uses the store directly and doesn't start the seeding; a route has to call eventsOf
        // before it adds an event.
        QList<DevEvent>& events = events_[event.companyId];
        const auto times = occurrences(event.startsAt, event.endsAt, event.recurrenceRule);
        // Remembered before the loop, because it becomes the rootId of the whole series, including
        // the first event itself. The daily stand-up, seeded first, takes 7001 to 7014, all with
        // root 7001.
        const int first = nextId_;
        for (qsizetype i = 0; i < times.size(); ++i) {
            DevEvent occurrence = event;
            occurrence.id = nextId_++;
            // A rule that gives a single time makes an ordinary event, with root 0.
            occurrence.rootId = times.size() > 1 ? first : 0;
            occurrence.startsAt = times[i].first;
            occurrence.endsAt = times[i].second;
            events.append(occurrence);
        }
        // The new events are the last ones in the list, so the first of them is at the size less
        // their number: after 14 stand-ups and 8 reviews that is 22 - 8 = 14. The reference is
        // good until the list grows again.
        return events[events.size() - times.size()];
    }

private:
    QString seededCompanyId() const {
        return accounts_.users().isEmpty() ? QString() : accounts_.users().first().currentCompanyId;
    }

    // Fills one company with 42 events: 14 stand-ups, 8 reviews, 14 from the table and 6 singles
    // for special cases. Dates are relative to today, so the current weeks always have something
    // in them. The order of the add() calls decides the ids, so a new event belongs at the end if
    // the present ids are to stay.
    void seed(const QString& companyId) {
        const QString me = accounts_.users().first().id;
        // Today in Yangon. In the evening by UTC it is already the next day there, and the
        // machine's own date could be different again.
        const QDate today = QDateTime::currentDateTimeUtc().toOffsetFromUtc(kYangonOffset).date();
        const QDateTime seededAt = QDateTime::currentDateTimeUtc().addDays(-20);
        const auto at = [](const QDate& day, int hour, int minute = 0) {
            return QDateTime(day, QTime(hour, minute), Qt::OffsetFromUTC, kYangonOffset);
        };
        // Turns pairs of user id and answer into guests. Those who have answered get a time two
        // days back; pending ones get none.
        const auto guests = [](std::initializer_list<std::pair<const char*, const char*>> list) {
            QList<DevGuest> made;
            for (const auto& [user, response] : list) {
                DevGuest guest{QString::fromLatin1(user), QString::fromLatin1(response), {}};
                if (guest.response != QLatin1String("pending")) {
                    guest.respondedAt = QDateTime::currentDateTimeUtc().addDays(-2);
                }
                made.append(guest);
            }
            return made;
        };
        // Fills in what the seeded events share, with the first user as organiser. Events of a
        // colleague replace organizerId afterwards.
        const auto event = [&](const QString& title, const QDateTime& start, const QDateTime& end) {
            DevEvent made;
            made.companyId = companyId;
            made.title = title;
            made.startsAt = start;
            made.endsAt = end;
            made.organizerId = me;
            made.createdAt = seededAt;
            made.updatedAt = seededAt;
            return made;
        };
        // The Monday of this week.
        const QDate monday = today.addDays(1 - today.dayOfWeek());

        // Starts four days ago and runs for 14 days, so it reaches nine days ahead and covers
        // today.
        DevEvent standup = event(QStringLiteral("Daily stand-up"), at(today.addDays(-4), 9),
                                 at(today.addDays(-4), 9, 15));
        standup.location = QStringLiteral("Sales floor");
        standup.colorCode = QStringLiteral("#0F9D58");
        standup.guests = guests({{"101", "accepted"}, {"102", "accepted"}, {"103", "tentative"}});
        standup.recurrenceRule = QJsonObject{{"freq", "daily"}, {"interval", 1}};
        standup.reminders = {5};
        add(standup);

        // Begins two weeks before this Monday; its eight occurrences reach five weeks past it.
        DevEvent review = event(QStringLiteral("Weekly sales review"), at(monday.addDays(-14), 10),
                                at(monday.addDays(-14), 11));
        review.description = QStringLiteral("Numbers of the week, pipeline and stock.");
        review.location = QStringLiteral("Meeting room 2");
        review.colorCode = QStringLiteral("#2437E0");
        review.guests = guests({{"101", "accepted"}, {"102", "declined"}, {"104", "pending"}});
        review.recurrenceRule = QJsonObject{{"freq", "weekly"}, {"interval", 1}};
        review.reminders = {15, 60};
        add(review);

        // A row of the table below: the day counted from today, the start time, the length in
        // minutes, and the texts.
        struct Single {
            int day;
            int hour;
            int minute;
            int minutes;
            const char* title;
            const char* location;
            const char* color;
            const char* type;
            const char* organizer;
        };
        const Single singles[] = {
            {-12, 14, 0, 60, "Supplier call: Mandalay Cement", "Online", "#F4511E", "meeting", "1"},
            {-9, 10, 30, 90, "Warehouse safety briefing", "Yard B", "#E67C73", "event", "103"},
            {-7, 15, 0, 60, "Quarterly budget review", "Board room", "#8E24AA", "meeting", "1"},
            {-5, 11, 0, 45, "Interview: sales executive", "Meeting room 1", "#039BE5",
             "appointment", "102"},
            {-3, 13, 30, 120, "Yard B inventory count", "Yard B", "#7CB342", "event", "104"},
            {-2, 16, 0, 30, "Delivery route planning", "Dispatch office", "#F6BF26", "meeting",
             "1"},
            {0, 11, 0, 60, "Client visit: Golden Land Logistics", "Showroom", "#D50000",
             "appointment", "1"},
            {0, 15, 30, 45, "Marketing sync", "Online", "#33B679", "meeting", "101"},
            {2, 10, 0, 60, "Product training: roofing sheets", "Training room", "#9E69AF", "event",
             "103"},
            {3, 14, 0, 90, "Board preparation", "Board room", "#3F51B5", "meeting", "1"},
            {6, 9, 30, 60, "IT system upgrade", "Server room", "#616161", "event", "104"},
            {9, 12, 0, 90, "Lunch with partners", "Sule Shangri-La", "#F09300", "appointment", "1"},
            {13, 16, 0, 60, "Monthly finance close", "Finance office", "#795548", "meeting", "102"},
            {17, 10, 0, 60, "Team retrospective", "Meeting room 2", "#0B8043", "meeting", "1"},
        };
        const QStringList replies{"accepted", "declined", "tentative", "pending"};
        // Counts the possible guests over all rows of the table and is not reset between them, so
        // the guest lists vary from event to event yet are the same on each run.
        int turn = 0;
        for (const Single& s : singles) {
            const QDate day = today.addDays(s.day);
            DevEvent single = event(QString::fromUtf8(s.title), at(day, s.hour, s.minute),
                                    at(day, s.hour, s.minute).addSecs(60 * s.minutes));
            single.location = QString::fromUtf8(s.location);
            single.colorCode = QString::fromLatin1(s.color);
            single.type = QString::fromLatin1(s.type);
            single.organizerId = QString::fromLatin1(s.organizer);
            for (const char* guest : {"1", "101", "102", "103", "104"}) {
                // The organiser is left out and not counted; of the others, every third is passed
                // over. In the first row, organised by user 1, 101 is skipped at 0, 102 and 103
                // are invited, and 104 is skipped at 3. The answer uses the count already raised,
                // so 102 gets replies[2], tentative, and 103 gets replies[3], pending.
                if (single.organizerId != QLatin1String(guest) && (turn++ % 3 != 0)) {
                    DevGuest invited{QString::fromLatin1(guest), replies.value(turn % 4), {}};
                    if (invited.response != QLatin1String("pending")) {
                        invited.respondedAt = seededAt.addDays(1);
                    }
                    single.guests.append(invited);
                }
            }
            if (turn % 2 == 0) {
                single.reminders = {10};
            }
            add(single);
        }

        // Tomorrow, organised by a colleague, the signed-in user still to answer.
        DevEvent pricing = event(QStringLiteral("Pricing committee"), at(today.addDays(1), 14),
                                 at(today.addDays(1), 15));
        pricing.organizerId = QStringLiteral("102");
        pricing.description = QStringLiteral("Q3 price sheet and margins.");
        pricing.location = QStringLiteral("Board room");
        pricing.colorCode = QStringLiteral("#C0CA33");
        pricing.guests = guests({{"1", "pending"}, {"101", "accepted"}, {"104", "tentative"}});
        pricing.reminders = {30};
        add(pricing);

        // Organised by the signed-in user, with the key note of a seeded meeting minute (the
        // first minute the meeting-minute world hands out).
        DevEvent procurement = event(QStringLiteral("Procurement weekly"),
                                     at(today.addDays(-1), 9, 30), at(today.addDays(-1), 10, 30));
        procurement.location = QStringLiteral("Procurement desk");
        procurement.colorCode = QStringLiteral("#4285F4");
        procurement.meetingMinuteId = QStringLiteral("9001");
        procurement.guests = guests({{"101", "accepted"}, {"103", "accepted"}});
        procurement.reminders = {15, 1440};
        add(procurement);

        // Over several days.
        DevEvent expo = event(QStringLiteral("Myanmar Build Expo"), at(today.addDays(7), 9),
                              at(today.addDays(9), 17));
        expo.type = QStringLiteral("event");
        expo.location = QStringLiteral("Myanmar Event Park");
        expo.colorCode = QStringLiteral("#EF6C00");
        expo.guests = guests({{"101", "accepted"}, {"102", "tentative"}, {"103", "declined"}});
        add(expo);
        DevEvent offsite = event(QStringLiteral("Staff offsite in Bagan"),
                                 at(today.addDays(-16), 8), at(today.addDays(-15), 18));
        offsite.type = QStringLiteral("event");
        offsite.location = QStringLiteral("Bagan");
        offsite.colorCode = QStringLiteral("#AD1457");
        offsite.guests = guests(
            {{"101", "accepted"}, {"102", "accepted"}, {"103", "accepted"}, {"104", "declined"}});
        add(offsite);

        // All day.
        DevEvent holiday = event(QStringLiteral("Full moon day (office closed)"),
                                 at(today.addDays(11), 0), at(today.addDays(12), 0));
        holiday.isAllDay = true;
        holiday.type = QStringLiteral("event");
        holiday.colorCode = QStringLiteral("#F6BF26");
        add(holiday);

        // Ends exactly at midnight.
        DevEvent stockTake = event(QStringLiteral("Stock take, night shift"),
                                   at(today.addDays(4), 18), at(today.addDays(5), 0));
        stockTake.type = QStringLiteral("event");
        stockTake.location = QStringLiteral("Warehouse 1");
        stockTake.colorCode = QStringLiteral("#5E35B1");
        stockTake.guests = guests({{"103", "accepted"}, {"104", "pending"}});
        stockTake.reminders = {60};
        add(stockTake);
    }

    FakeBackend& backend_;
    DevAccounts& accounts_;
    // The events by company id, cancelled ones included, in the order they were added.
    QHash<QString, QList<DevEvent>> events_;
    QSet<QString> seeded_;
    // Shared by all companies, so an id is never given out twice, whichever company an event
    // belongs to.
    int nextId_ = 7001;
};

// The body's event fields; a refusal (422 and its key) when something is missing or wrong.
std::optional<FakeHttpReply> readPayload(const FakeHttpRequest& request, DevEvent& event) {
    // Used for create and update alike. All checks come before the first assignment, so event is
    // unchanged when a refusal is returned. organizerId has to be set beforehand, because the
    // guest loop compares with it.
    const QJsonObject body = request.jsonObject();
    const QString title = body.value("title").toString().trimmed();
    if (title.isEmpty()) {
        return DevAccounts::error(422, QStringLiteral("title_required"), QStringLiteral("title"));
    }
    const QDateTime starts = QDateTime::fromString(body.value("starts_at").toString(), Qt::ISODate);
    const QDateTime ends = QDateTime::fromString(body.value("ends_at").toString(), Qt::ISODate);
    if (!starts.isValid() || !ends.isValid()) {
        return DevAccounts::error(422, QStringLiteral("invalid_date"), QStringLiteral("starts_at"));
    }
    // An end equal to the start is allowed; such an event has no length, and the range list has a
    // condition of its own for it.
    if (ends < starts) {
        return DevAccounts::error(422, QStringLiteral("ends_before_start"),
                                  QStringLiteral("ends_at"));
    }
    event.title = title;
    // Apart from is_all_day, a field missing from the body is not kept: the texts become empty,
    // and type and color_code return to their defaults. An update must therefore send the whole
    // event.
    event.description = body.value("description").toString();
    event.location = body.value("location").toString();
    event.startsAt = starts;
    event.endsAt = ends;
    if (body.contains("is_all_day")) {
        event.isAllDay = body.value("is_all_day").toBool();
    }
    event.type = body.value("type").toString(QStringLiteral("meeting"));
    event.colorCode = body.value("color_code").toString(QStringLiteral("#2437E0"));
    const QJsonValue rule = body.value("recurrence_rule");
    event.recurrenceRule =
        rule.isObject() ? std::optional<QJsonObject>(rule.toObject()) : std::nullopt;
    // The body carries at most one reminder, as an object. Anything else leaves the list empty, so
    // editing a seeded event with two reminders keeps one at the most.
    event.reminders.clear();
    const QJsonValue reminders = body.value("reminders");
    if (reminders.isObject()) {
        event.reminders.append(reminders.toObject().value("offset_minutes").toInt());
    }
    QList<DevGuest> guests;
    for (const QJsonValue& id : body.value("invitee_user_ids").toArray()) {
        // User ids are accepted both as JSON strings and as numbers, and compared as text.
        const QString userId = id.isString() ? id.toString() : QString::number(id.toInt());
        if (userId.isEmpty() || userId == event.organizerId) {
            continue;
        }
        // A guest who was already invited keeps the answer and its time; a new one starts as
        // pending. Guests missing from the body's list are dropped when the new list replaces the
        // old one.
        const auto kept = std::find_if(event.guests.begin(), event.guests.end(),
                                       [&](const DevGuest& g) { return g.userId == userId; });
        guests.append(kept != event.guests.end() ? *kept : DevGuest{userId});
    }
    event.guests = guests;
    return std::nullopt;
}

// The multipart parts are searched first; a body without such a part falls back to request.field.
QString formField(const FakeHttpRequest& request, const QString& name) {
    for (const FakeHttpPart& part : request.multipartParts()) {
        if (part.name == name) {
            return QString::fromUtf8(part.body);
        }
    }
    return request.field(name);
}

} // namespace

void seedCalendar(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    // The handlers below hold this reference. The backend is the QObject parent and deletes the
    // world, so nothing else may delete it.
    DevCalendarWorld& world = *new DevCalendarWorld(backend);

    backend.on(
        "GET", QStringLiteral("/calendar/events"),
        accounts.signedIn([&world](const FakeHttpRequest& request, DevAccounts::User& user) {
            const QDate from = QDate::fromString(request.query.queryItemValue("from"), Qt::ISODate);
            const QDate to = QDate::fromString(request.query.queryItemValue("to"), Qt::ISODate);
            // Both dates are needed, and the same day twice is a valid range of one day.
            if (!from.isValid() || !to.isValid() || to < from) {
                return DevAccounts::error(422, QStringLiteral("invalid_date_range"),
                                          QStringLiteral("from"));
            }
            const QString status = request.query.queryItemValue("status");
            QList<const DevEvent*> shown;
            // The store shows only scheduled events, so a request for another status gets an empty
            // list and not an error.
            if (status.isEmpty() || status == QLatin1String("scheduled")) {
                // Whole days in Yangon: an event shows when any part of it falls in the range.
                const QDateTime begin(from, QTime(0, 0), Qt::OffsetFromUTC, kYangonOffset);
                // The end is the midnight after the last day and is not part of the range itself,
                // which lets the last day count in full.
                const QDateTime end(to.addDays(1), QTime(0, 0), Qt::OffsetFromUTC, kYangonOffset);
                for (const DevEvent& event : world.eventsOf(user.currentCompanyId)) {
                    // Something that ends exactly at the first midnight is left out, like the
                    // night shift on the day after it. The second condition in the brackets keeps
                    // an event of no length at that very midnight: its end isn't later than begin,
                    // but its start isn't earlier.
                    if (!event.cancelled && event.startsAt < end &&
                        (event.endsAt > begin || event.startsAt >= begin)) {
                        shown.append(&event);
                    }
                }
            }
            // Series are stored one after the other, so the list isn't in order of time. Events
            // with the same start stay in the order they were added.
            std::stable_sort(shown.begin(), shown.end(), [](const DevEvent* a, const DevEvent* b) {
                return a->startsAt < b->startsAt;
            });
            QJsonArray rows;
            for (const DevEvent* event : shown) {
                rows.append(world.rowJson(*event, user.id));
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
        }));

    backend.on("GET", QStringLiteral("/calendar/events/{id}"),
               accounts.signedIn([&world](const FakeHttpRequest& request, DevAccounts::User& user) {
                   const DevEvent* event = world.find(user.currentCompanyId, request.param("id"));
                   if (!event) {
                       return DevAccounts::error(404, QStringLiteral("event_not_found"));
                   }
                   QJsonObject detail = world.rowJson(*event, user.id);
                   return FakeHttpReply::json(200, QJsonObject{{"data", detail}});
               }));

    backend.on("POST", QStringLiteral("/calendar/events"),
               accounts.signedIn([&world](const FakeHttpRequest& request, DevAccounts::User& user) {
                   DevEvent event;
                   // Company and organiser come from the signed-in user and never from the body.
                   // Both must be in place before readPayload and add() use them.
                   event.companyId = user.currentCompanyId;
                   event.organizerId = user.id;
                   if (const auto refusal = readPayload(request, event)) {
                       return *refusal;
                   }
                   event.createdAt = QDateTime::currentDateTimeUtc();
                   event.updatedAt = event.createdAt;
                   // Called only for its seeding. Without it, an event created before the first
                   // listing would take the id 7001 and push the seeded events to later ids.
                   world.eventsOf(event.companyId);
                   const DevEvent& made = world.add(event);
                   // A series is announced once, with the id of its first occurrence, and the
                   // reply holds that one too.
                   world.push(DevCalendarWorld::affected(made), "NewEventCalendar",
                              QJsonObject{{"event_id", made.id}});
                   return FakeHttpReply::json(201,
                                              QJsonObject{{"data", world.rowJson(made, user.id)},
                                                          {"message", "event_created"}});
               }));

    backend.on("POST", QStringLiteral("/calendar/events/{id}/update"),
               accounts.signedIn([&world](const FakeHttpRequest& request, DevAccounts::User& user) {
                   DevEvent* event = world.find(user.currentCompanyId, request.param("id"));
                   if (!event) {
                       return DevAccounts::error(404, QStringLiteral("event_not_found"));
                   }
                   if (event->organizerId != user.id) {
                       return DevAccounts::error(403, QStringLiteral("permission_denied"));
                   }
                   // Taken before the edit, so that guests who are removed by it also hear of the
                   // change.
                   QStringList before = DevCalendarWorld::affected(*event);
                   // Edited as a copy, which starts with the id, root, company and creation time
                   // of the stored event. A refusal leaves the stored event alone.
                   DevEvent edited = *event;
                   if (const auto refusal = readPayload(request, edited)) {
                       return *refusal;
                   }
                   // One occurrence changes; its series keeps its own rule.
                   edited.recurrenceRule = event->recurrenceRule;
                   edited.updatedAt = QDateTime::currentDateTimeUtc();
                   *event = edited;
                   // Adds the newly invited to those who were there before, each user once.
                   for (const QString& userId : DevCalendarWorld::affected(edited)) {
                       if (!before.contains(userId)) {
                           before.append(userId);
                       }
                   }
                   world.push(before, "CalendarEventUpdated", QJsonObject{{"event_id", edited.id}});
                   return FakeHttpReply::json(200,
                                              QJsonObject{{"data", world.rowJson(edited, user.id)},
                                                          {"message", "event_updated"}});
               }));

    backend.on("POST", QStringLiteral("/calendar/events/{id}/respond"),
               accounts.signedIn([&world](const FakeHttpRequest& request, DevAccounts::User& user) {
                   DevEvent* event = world.find(user.currentCompanyId, request.param("id"));
                   if (!event) {
                       return DevAccounts::error(404, QStringLiteral("event_not_found"));
                   }
                   const QString response = formField(request, QStringLiteral("response"));
                   static const QStringList allowed{"pending", "accepted", "declined", "tentative"};
                   if (!allowed.contains(response)) {
                       return DevAccounts::error(422, QStringLiteral("invalid_response"),
                                                 QStringLiteral("response"));
                   }
                   // The user needs a guest entry of their own. An organiser has none as a rule
                   // and is told not_invited, even though their row shows accepted.
                   const auto guest =
                       std::find_if(event->guests.begin(), event->guests.end(),
                                    [&](const DevGuest& g) { return g.userId == user.id; });
                   if (guest == event->guests.end()) {
                       return DevAccounts::error(422, QStringLiteral("not_invited"));
                   }
                   guest->response = response;
                   guest->respondedAt = QDateTime::currentDateTimeUtc();
                   event->updatedAt = guest->respondedAt;
                   // Only the organiser and the one who answered are told, not the other guests.
                   world.push({event->organizerId, user.id}, "CalendarEventUpdated",
                              QJsonObject{{"event_id", event->id}});
                   return FakeHttpReply::json(200, QJsonObject{{"message", "response_saved"}});
               }));

    backend.on("POST", QStringLiteral("/calendar/events/{id}/cancel-series"),
               accounts.signedIn([&world](const FakeHttpRequest& request, DevAccounts::User& user) {
                   const DevEvent* asked = world.find(user.currentCompanyId, request.param("id"));
                   if (!asked) {
                       return DevAccounts::error(404, QStringLiteral("event_not_found"));
                   }
                   if (asked->organizerId != user.id) {
                       return DevAccounts::error(403, QStringLiteral("permission_denied"));
                   }
                   // Any occurrence can be named: cancelling 7005 of the stand-up leads to root
                   // 7001 and takes all 14 with it. An event on its own is its own root.
                   const int root = asked->rootId != 0 ? asked->rootId : asked->id;
                   int count = 0;
                   QStringList users;
                   // Marks the events in place and collects the users over all occurrences, since
                   // the guests of single days can differ after edits. Days already past are
                   // cancelled as well.
                   for (DevEvent& event : world.eventsOf(user.currentCompanyId)) {
                       if (!event.cancelled && (event.id == root || event.rootId == root)) {
                           event.cancelled = true;
                           ++count;
                           for (const QString& userId : DevCalendarWorld::affected(event)) {
                               if (!users.contains(userId)) {
                                   users.append(userId);
                               }
                           }
                       }
                   }
                   // Sent once, after the loop, so a user invited to 14 days gets one event and
                   // not 14. The name depends on how many were cancelled; the payload carries the
                   // root in both cases.
                   world.push(users,
                              count > 1 ? "CalendarSeriesCancelled" : "CalendarEventCancelled",
                              QJsonObject{{"root_event_id", root}});
                   return FakeHttpReply::json(
                       200, QJsonObject{{"data", QJsonObject{{"root_event_id", root},
                                                             {"cancelled_count", count}}}});
               }));
}
