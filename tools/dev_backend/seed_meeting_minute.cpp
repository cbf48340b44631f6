/*
 * Answers the meeting minute routes of the fake backend from lists kept in memory, one per
 * company. A request first passes companyOf, which finds the signed-in user's current company;
 * DevMinutes then makes or looks up that company's list, and json() shapes a minute for the list
 * and the detail. Saves change the stored minute and move its updatedAt forward, which is what a
 * later check compares with the caller's time. The handlers share one DevMinutes, so an edit made
 * through one route shows in the others. Saves through the API push no event, while the debug
 * change does.
 */
#include "dev_accounts.h"

#include "dev_chat_world.h"
#include "dev_console.h"
#include "dev_files.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QDataStream>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtMath>

#include <memory>
#include <optional>

namespace {

// The user's id follows directly. The same prefix is used to send to a user and to read the id
// back from an incoming channel name.
const QString kMinuteUserChannelPrefix = QStringLiteral("private-App.Models.User.");
const QString kMinuteCheckEvent = QStringLiteral("client-meeting-minute-check");
constexpr int kMinutesPageSize = 30;

// Picked by id modulo the number of entries, like the locations: 9001 gives entry 1 of each,
// "Design review" and an empty location. Adding an entry therefore changes which minute gets which
// text.
const char* const kMinuteTitles[] = {
    "Weekly planning",  "Design review",   "Customer call: Ayeyar Foods",
    "Sprint retro",     "Budget check-in", "Hiring sync",
    "Release go/no-go", "Support triage",  "Board prep",
    "Marketing standup"};
const char* const kMinuteLocations[] = {"Room 4", "", "Zoom", "Yangon office", "", "Cafe"};
// Covers the cases a note can take: short, longer, empty, and with the last one over the 300
// character cut. The text is read as Latin-1, so it has to stay plain ASCII.
const char* const kMinuteNotes[] = {
    "Ship the invoice export before Friday.",
    "Follow up with the vendor on the delayed parts; ask for a revised date and a discount "
    "for the wait, and copy finance on the mail so the budget line can be moved.",
    "",
    "Need the numbers from sales first.",
    "Agreed to pilot with two teams.",
    "Walked through the quarter with the regional leads. Yangon is ahead of plan on new "
    "accounts but behind on renewals; Mandalay lost two distributors and needs help with the "
    "replacement search. We agreed to move one field rep for six weeks, to review the renewal "
    "script with support, and to bring the distributor shortlist to the next review. Open "
    "question: whether the pilot discount stays after March. Owner for the follow-up mail: me."};
// The list and the detail carry at most this much of a key note, flagged is_truncated.
constexpr qsizetype kMinuteNoteCut = 300;

// The optional fields tell seeded from saved: while one is unset, json() works the value out from
// the id and the segments, and once set, even to an empty string, the saved value counts.
struct DevMinute {
    // A decimal number as text. The seeded texts, members and notes are derived from its integer
    // value.
    QString id;
    QString companyId;
    QString title;
    QString location;
    QDateTime meetingAt;
    // Has to move forward with each change, because check() looks at nothing else to tell a client
    // that it is out of date.
    QDateTime updatedAt;
    // The number of recordings. Zero also means no seeded transcript, and with it no seeded
    // summary.
    int segments = 0;
    // Sends recording_time as text such as "37:42" instead of a number of seconds, as long as
    // recordingSeconds is unset.
    bool clockDuration = false;
    bool deleted = false;
    // Its one recording segment is never served: playback waits until it gives up.
    bool stalls = false;
    // The order matters: the first member is sent as the creator, and a member's position decides
    // the seeded note and its status.
    QStringList memberIds;
    // Its projects: ids of the company's mention keywords.
    QStringList keywordIds;
    // A summary saved or edited through the API; replaces the seeded one.
    std::optional<QString> summary;
    // A transcript saved through the API, with its recording length; replace the seeded ones.
    std::optional<QString> transcript;
    // Also set by the seed for the two playback minutes, whose length must not be worked out from
    // the segments.
    std::optional<qint64> recordingSeconds;
    // Key notes written through "/my-note", by user id: the text and "draft" or "submitted".
    QHash<QString, std::pair<QString, QString>> notes;
};

// The next transcript save answers 422 when set (the console's "refuse").
struct DevTranscriptPlan {
    // Works once: the save that it refuses clears it.
    bool refuseNext = false;
};

// One second-long tone of `hertz` as 16-bit mono WAV, so the recordings actually play.
QByteArray minuteWav(int hertz) {
    constexpr int rate = 8000;
    QByteArray samples;
    QDataStream out(&samples, QIODevice::WriteOnly);
    // WAV needs little-endian samples, and QDataStream writes big-endian by default.
    out.setByteOrder(QDataStream::LittleEndian);
    for (int i = 0; i < rate; ++i) {
        out << static_cast<qint16>(8000 * qSin(2 * M_PI * hertz * i / rate));
    }
    return devMonoWav(samples, rate);
}

// Each company's minutes over six weeks around the day they were first asked for.
class DevMinutes {
public:
    // Keeps a reference, so the accounts must outlive this object.
    explicit DevMinutes(DevAccounts& accounts) : accounts_(accounts) {}

    // Seeds a company's list the first time it is asked for and returns the stored list, so
    // changes made through it last. Asking for another company may insert into the hash and move
    // its entries, so the reference should not be held across such a call.
    QList<DevMinute>& of(const QString& companyId) {
        if (!minutes_.contains(companyId)) {
            minutes_.insert(companyId, seed(companyId));
        }
        return minutes_[companyId];
    }
    // Finds deleted minutes too, and leaves it to the caller to turn them away, as the API routes
    // do. An id of another company gives nullptr, since just this company's list is searched. The
    // pointer leads into the stored list, which is not added to after seeding.
    DevMinute* find(const QString& companyId, const QString& id) {
        for (DevMinute& minute : of(companyId)) {
            if (minute.id == id) {
                return &minute;
            }
        }
        return nullptr;
    }
    // Deleted minutes count as well, so a deletion is noticed like any other change. An empty list
    // gives an invalid time.
    QDateTime latest(const QString& companyId) {
        QDateTime latest;
        for (const DevMinute& minute : of(companyId)) {
            if (!latest.isValid() || minute.updatedAt > latest) {
                latest = minute.updatedAt;
            }
        }
        return latest;
    }
    // An invalid `since` means the caller has nothing yet, and a sync is needed. Otherwise the
    // change must be strictly later: a caller whose time equals the latest change is up to date.
    QJsonObject check(const QString& companyId, const QDateTime& since) {
        // The local variable hides the method of the same name, hence the explicit `this`.
        const QDateTime latest = this->latest(companyId);
        return QJsonObject{{"need_to_sync", !since.isValid() || latest > since},
                           {"latest_updated_at", DevChatWorld::isoText(latest)},
                           {"reset", false}};
    }

    // A member's whole note and its status (empty for none): the one written through
    // "/my-note", else the seeded one (draft, submitted or none, in turn).
    static std::pair<QString, QString> memberNote(const DevMinute& minute, const QString& userId) {
        // A written note wins even when it is empty, so a user can clear a seeded text.
        if (const auto written = minute.notes.constFind(userId); written != minute.notes.cend()) {
            return *written;
        }
        const qsizetype index = minute.memberIds.indexOf(userId);
        // Someone who is not a member gets an empty note and status. The single-member route
        // checks membership itself, because this result looks the same as a member without a note.
        if (index < 0) {
            return {};
        }
        // Neighbouring members get neighbouring texts: for minute 9001 the first member has entry
        // 9001 % 6 = 1, the second entry 2, which is empty, and the third entry 3.
        const QString note = QString::fromLatin1(
            kMinuteNotes[(minute.id.toInt() + index) % std::size(kMinuteNotes)]);
        if (index % 3 == 0) {
            return {note, QStringLiteral("submitted")};
        }
        // The second of every three members has a draft, but not with an empty text. The rest
        // falls through to a note with no status.
        if (index % 3 == 1 && !note.isEmpty()) {
            return {note, QStringLiteral("draft")};
        }
        return {note, QString()};
    }

    // Used for list rows and for the detail alike. Member notes are cut here to 300 characters and
    // flagged; the note routes return them whole.
    QJsonObject json(const DevMinute& minute, const QString& host) {
        QJsonArray members;
        for (const QString& userId : minute.memberIds) {
            // Null when the account is unknown, in which case the member is shown as "Guest".
            const DevAccounts::User* user = accounts_.user(userId);
            const auto [note, status] = memberNote(minute, userId);
            QJsonObject member{
                {"id", userId},
                {"name", user ? user->name : QStringLiteral("Guest")},
                {"profile", QJsonValue()},
                {"key_note", note.size() > kMinuteNoteCut ? note.left(kMinuteNoteCut) : note},
                {"is_truncated", note.size() > kMinuteNoteCut}};
            // The key is left out when there is no status, whereas the user's own note route sends
            // null.
            if (!status.isEmpty()) {
                member.insert("status", status);
            }
            members.append(member);
        }
        QJsonArray recordings;
        if (minute.stalls) {
            recordings.append(QJsonObject{
                {"sequence", 1},
                {"url",
                 QStringLiteral("http://%1/dev-recordings/stall/%2.wav").arg(host, minute.id)}});
        }
        // Listed from the highest sequence down, so a client has to order the segments itself
        // before playing them. A stalling minute starts at 0 and skips the loop, as its one URL
        // was added above.
        for (int i = minute.stalls ? 0 : minute.segments; i >= 1; --i) {
            recordings.append(
                QJsonObject{{"sequence", i},
                            {"url", QStringLiteral("http://%1/dev-recordings/%2-%3.wav")
                                        .arg(host, minute.id)
                                        .arg(i)}});
        }
        // Without a set length each segment counts 754 seconds. Minute 9003 has three segments, so
        // 2262 seconds, and since its number divides by 3 it is sent as "37:42".
        const qint64 seconds = minute.recordingSeconds.value_or(minute.segments * 754);
        // A saved transcript decides by whether it has text; otherwise having segments is enough.
        const bool transcript =
            minute.transcript ? !minute.transcript->isEmpty() : minute.segments > 0;
        // A seeded summary needs a transcript and an even id. Minute 9004 has no segments and so
        // neither of them, but saving a transcript for it makes the seeded summary appear too.
        const bool summary =
            minute.summary ? !minute.summary->isEmpty() : transcript && minute.id.toInt() % 2 == 0;
        // value(0) gives an empty id when the minute has no members, where at(0) would be out of
        // range.
        const DevAccounts::User* creator = accounts_.user(minute.memberIds.value(0));
        // An empty location is sent as null. The seeded summary is written with %23 for # and %26
        // for &, the form in which the summary routes store theirs, so a client decodes both in
        // the same way.
        return QJsonObject{
            {"id", minute.id},
            {"title", minute.title},
            {"location", minute.location.isEmpty() ? QJsonValue() : QJsonValue(minute.location)},
            {"meeting_at", DevChatWorld::isoText(minute.meetingAt)},
            {"updated_at", DevChatWorld::isoText(minute.updatedAt)},
            {"recording_time", minute.clockDuration && !minute.recordingSeconds
                                   ? QJsonValue(QStringLiteral("%1:%2")
                                                    .arg(seconds / 60)
                                                    .arg(seconds % 60, 2, 10, QLatin1Char('0')))
                                   : QJsonValue(seconds)},
            {"transcript", minute.transcript ? *minute.transcript
                           : transcript
                               ? QStringLiteral("We went through the open items.\n\n"
                                                "Everyone agreed on the plan for next week.")
                               : QString()},
            {"ai_summary",
             minute.summary ? *minute.summary
             : summary ? QStringLiteral("%23%23 Summary\n\n- Decisions %26 owners agreed\n- Next "
                                        "review in two weeks")
                       : QString()},
            {"has_transcript", transcript},
            {"has_summary", summary},
            {"has_recording", minute.segments > 0},
            {"calendar_event_id", QJsonValue()},
            {"members", members},
            {"creator", creator
                            ? QJsonValue(QJsonObject{{"id", creator->id}, {"name", creator->name}})
                            : QJsonValue()},
            {"recordings", recordings},
            {"is_deleted", minute.deleted},
        };
    }

private:
    // Runs once for each company. The dates hang on the current day, so the number of minutes
    // varies with the weekday and the month.
    QList<DevMinute> seed(const QString& companyId) {
        QStringList memberIds;
        for (const DevAccounts::User& user : accounts_.users()) {
            if (accounts_.membership(user.id, companyId)) {
                memberIds << user.id;
            }
        }
        QList<DevMinute> minutes;
        const QDate today = QDate::currentDate();
        // A day back, so that a change made while the backend runs is later than all seeded times.
        const QDateTime seededAt = QDateTime::currentDateTimeUtc().addDays(-1);
        // Appends at the end and derives everything but the time from the id. The special cases
        // below rely on this: they call it and then overwrite fields of minutes.last().
        auto add = [&](const QDate& day, int hour, int minute) {
            DevMinute made;
            made.id = QString::number(nextId_++);
            made.companyId = companyId;
            made.title =
                QString::fromLatin1(kMinuteTitles[made.id.toInt() % std::size(kMinuteTitles)]);
            made.location = QString::fromLatin1(
                kMinuteLocations[made.id.toInt() % std::size(kMinuteLocations)]);
            made.meetingAt = QDateTime(day, QTime(hour, minute));
            made.updatedAt = seededAt;
            // Ids that divide by 4 get no recording, other even ids get two segments and odd ids
            // three: 9004 has none, 9002 two and 9001 three.
            made.segments = made.id.toInt() % 4 == 0 ? 0 : 2 + made.id.toInt() % 2;
            made.clockDuration = made.id.toInt() % 3 == 0;
            // Takes the first members of the company, from one up to all of them: with five
            // members, 9001 gives 1 + 9001 % 5 = 2. The qMax avoids a division by zero for a
            // company without members.
            made.memberIds = memberIds.mid(0, 1 + made.id.toInt() % qMax(1, memberIds.size()));
            minutes.append(made);
        };
        // Three weeks either way, 43 days in all, with the weekends left out below.
        for (int offset = -21; offset <= 21; ++offset) {
            const QDate day = today.addDays(offset);
            if (day.dayOfWeek() > 5) {
                continue;
            }
            // One, two and three minutes a day in turn, at 9:00, 11:15 and 13:30. Adding 21 keeps
            // the left side of the modulo from being negative.
            for (int i = 0; i < 1 + (offset + 21) % 3; ++i) {
                add(day, 9 + 2 * i, i * 15);
            }
        }
        // A busy day of three pages.
        for (int i = 0; i < 70; ++i) {
            add(today.addDays(1), 8 + i / 7, (i % 7) * 8);
        }
        // Deleted today: listed with its flag, gone from its detail.
        add(today, 17, 30);
        minutes.last().title = QStringLiteral("Cancelled sync");
        // Just a flag: the minute stays in the list so that clients can learn of the deletion.
        minutes.last().deleted = true;
        // Playback: three one-second segments played as one recording, and a recording whose
        // only segment never starts.
        add(today, 18, 0);
        minutes.last().title = QStringLiteral("Recording walkthrough");
        minutes.last().segments = 3;
        minutes.last().clockDuration = false;
        // Matches the three generated tones of one second each. By segment count the length would
        // be 2262 seconds.
        minutes.last().recordingSeconds = 3;
        add(today, 18, 30);
        minutes.last().title = QStringLiteral("Recording that never starts");
        // Must not be 0, since has_recording depends on it; the stall flag then replaces the URL.
        minutes.last().segments = 1;
        minutes.last().stalls = true;
        minutes.last().clockDuration = false;
        minutes.last().recordingSeconds = 65;
        // Calendar cases: three minutes within one half hour today, the edges of a day, the
        // first and last days of months, and titles that must be cut.
        const char* const overlapping[] = {"Design review", "Budget sync", "Vendor call"};
        // Two of them are Shwe Pyi's "Budget" project (keyword 101), for the project filter.
        const DevAccounts::Company* company = accounts_.company(companyId);
        const bool shwePyi = company && company->name.startsWith(QLatin1String("Shwe Pyi"));
        for (int i = 0; i < 3; ++i) {
            // At 14:00, 14:10 and 14:20.
            add(today, 14, i * 10);
            minutes.last().title = QString::fromLatin1(overlapping[i]);
            if (shwePyi && i < 2) {
                minutes.last().keywordIds = {QStringLiteral("101")};
            }
        }
        add(today, 15, 0);
        minutes.last().title = QStringLiteral("ဈေးကွက်ရှာဖွေရေး အစည်းအဝေး၊ နောက်လအတွက် အစီအစဉ်များ");
        // Local times close to midnight on both sides, where a conversion to another zone would
        // move the minute to a different day.
        add(today.addDays(-1), 0, 30);
        minutes.last().title = QStringLiteral("Night shift handover");
        add(today.addDays(-1), 23, 30);
        minutes.last().title = QStringLiteral("Late release check");
        add(today.addDays(-1), 12, 0);
        // The 46 characters repeated 220 times make a title of 10120.
        minutes.last().title =
            QStringLiteral("Quarterly planning with every regional office ").repeated(220);
        const QDate monthStart(today.year(), today.month(), 1);
        // The last day of the previous month, then the first and last day of this one, then the
        // first of the next: on a day in April these are 31 March, 1 April, 30 April and 1 May.
        // Stepping back a day from a month's start copes with all month lengths.
        for (const QDate& edge : {monthStart.addDays(-1), monthStart,
                                  monthStart.addMonths(1).addDays(-1), monthStart.addMonths(1)}) {
            // The busy day keeps its 70.
            if (edge == today.addDays(1)) {
                continue;
            }
            add(edge, 10, 0);
            minutes.last().title = edge.day() == 1 ? QStringLiteral("Month start kickoff")
                                                   : QStringLiteral("Month-end review");
        }
        printLine(QStringLiteral("MEETING MINUTES seeded %1 for company %2")
                      .arg(minutes.size())
                      .arg(companyId));
        return minutes;
    }

    DevAccounts& accounts_;
    // Filled on first use by of(), so a company that nobody asks about costs nothing.
    QHash<QString, QList<DevMinute>> minutes_;
    // Shared by all companies, so no id occurs twice. The first company asked for gets 9001 and
    // up, and the next one carries on from there; which minute a number names therefore depends on
    // the order of the first requests.
    int nextId_ = 9001;
};

// A missing key gives an empty string, which the callers read as not given. QUrlQuery leaves a
// plus sign as it is, so the offset of a time survives.
QString minuteQueryText(const FakeHttpRequest& request, const char* key) {
    return request.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded).trimmed();
}

// The filters add up: a minute has to pass each one that is given. Dates that cannot be read count
// as not given, and deleted minutes pass like the others.
bool minuteMatches(const DevMinute& minute, const FakeHttpRequest& request) {
    const QDate day = minute.meetingAt.date();
    const QDate start = QDate::fromString(minuteQueryText(request, "start_date"), Qt::ISODate);
    const QDate end = QDate::fromString(minuteQueryText(request, "end_date"), Qt::ISODate);
    // Both ends are inclusive and each works without the other. The day compared is the one in
    // local time, as the minutes were seeded.
    if ((start.isValid() && day < start) || (end.isValid() && day > end)) {
        return false;
    }
    const QString search = minuteQueryText(request, "search");
    if (!search.isEmpty() && !minute.title.contains(search, Qt::CaseInsensitive)) {
        return false;
    }
    // A project filter keeps the minutes of any of the given keywords.
    const QStringList keywords =
        request.query.allQueryItemValues(QStringLiteral("keyword_ids[]"), QUrl::FullyDecoded);
    if (!keywords.isEmpty()) {
        bool any = false;
        for (const QString& id : keywords) {
            any = any || minute.keywordIds.contains(id);
        }
        if (!any) {
            return false;
        }
    }
    const QStringList participants = request.query.allQueryItemValues(
        QStringLiteral("participant_user_ids[]"), QUrl::FullyDecoded);
    if (!participants.isEmpty()) {
        bool any = false;
        for (const QString& id : participants) {
            any = any || minute.memberIds.contains(id);
        }
        // Returns straight away, which is right while this is the last filter. Another filter has
        // to go above this block, or requests with participants would skip it.
        return any;
    }
    return true;
}

void announceMinuteChange(FakeBackend& backend, DevAccounts& accounts, DevMinutes& minutes,
                          const QString& companyId) {
    for (const DevAccounts::User& user : accounts.users()) {
        // Goes by the company the user has open now; someone who has switched to another one gets
        // no event.
        if (user.currentCompanyId == companyId) {
            // The invalid time makes check() ask for a sync regardless, which is the purpose of
            // the event.
            backend.pushEvent(kMinuteUserChannelPrefix + user.id, kMinuteCheckEvent,
                              minutes.check(companyId, QDateTime()));
        }
    }
}

} // namespace

// The handlers hold `accounts` by reference and the minutes by shared pointer, so the minutes live
// on after this function returns, for as long as a handler does.
void seedMeetingMinute(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    auto minutes = std::make_shared<DevMinutes>(accounts);

    // The gate for the API routes: it returns the refusal to send, or nothing after setting
    // `companyId`. A handler that gets past it can rely on there being a signed-in user, and some
    // dereference that user without a further check.
    const auto companyOf = [&accounts](const FakeHttpRequest& request,
                                       QString* companyId) -> std::optional<FakeHttpReply> {
        DevAccounts::User* user = accounts.signedInUser(request);
        if (!user) {
            return DevAccounts::unauthenticated();
        }
        if (!accounts.membership(user->id, user->currentCompanyId)) {
            return DevAccounts::error(403, QStringLiteral("No current company."));
        }
        *companyId = user->currentCompanyId;
        return std::nullopt;
    };

    backend.on("GET", QStringLiteral("/meeting-minutes/{id}"),
               [minutes, companyOf](const FakeHttpRequest& request) {
                   QString companyId;
                   if (auto refused = companyOf(request, &companyId)) {
                       return *refused;
                   }
                   DevMinute* minute = minutes->find(companyId, request.param("id"));
                   // A deleted minute and an unknown id get the same answer here, although the
                   // list still shows the deleted one with its flag.
                   if (!minute || minute->deleted) {
                       return DevAccounts::error(404, QStringLiteral("Meeting minute not found."));
                   }
                   return FakeHttpReply::json(
                       200, QJsonObject{{"data", minutes->json(*minute, devRequestHost(request))}});
               });

    backend.on("GET", QStringLiteral("/meeting-minutes"),
               [minutes, companyOf](const FakeHttpRequest& request) {
                   QString companyId;
                   if (auto refused = companyOf(request, &companyId)) {
                       return *refused;
                   }
                   // Pointers avoid copying the minutes, whose titles can be very long. They stay
                   // good because nothing is added to the list while the request is answered.
                   QList<const DevMinute*> matching;
                   for (const DevMinute& minute : minutes->of(companyId)) {
                       if (minuteMatches(minute, request)) {
                           matching.append(&minute);
                       }
                   }
                   // Latest meeting first, so minutes still to come stand above past ones.
                   std::sort(matching.begin(), matching.end(),
                             [](const DevMinute* a, const DevMinute* b) {
                                 return a->meetingAt > b->meetingAt;
                             });
                   // A missing, unreadable, zero or negative page becomes the first.
                   const int page = qMax(1, minuteQueryText(request, "page").toInt());
                   // Rounds up: 70 matches give (70 + 29) / 30 = 3. With no match there is still
                   // one page, an empty one.
                   const int lastPage =
                       qMax<int>(1, (matching.size() + kMinutesPageSize - 1) / kMinutesPageSize);
                   QJsonArray rows;
                   // Page 3 of 70 matches covers rows 60 to 69. A page beyond the last starts
                   // after the end and gives an empty list, not an error.
                   for (qsizetype i = (page - 1) * kMinutesPageSize;
                        i < qMin<qsizetype>(matching.size(), page * kMinutesPageSize); ++i) {
                       rows.append(minutes->json(*matching[i], devRequestHost(request)));
                   }
                   return FakeHttpReply::json(
                       200, QJsonObject{{"data", rows},
                                        {"meta", QJsonObject{{"current_page", page},
                                                             {"last_page", lastPage},
                                                             {"per_page", kMinutesPageSize},
                                                             {"total", matching.size()}}}});
               });

    backend.on(
        "GET", QStringLiteral("/meeting-minutes/check"),
        [minutes, companyOf](const FakeHttpRequest& request) {
            QString companyId;
            if (auto refused = companyOf(request, &companyId)) {
                return *refused;
            }
            bool ok = true;
            const std::optional<QDateTime> since =
                DevChatWorld::parseTime(minuteQueryText(request, "since"), &ok);
            // A time that is given but cannot be read is refused. When parseTime reports no error
            // and yet has no value, the invalid time passed on below makes the answer "need to
            // sync".
            if (!ok) {
                return DevAccounts::error(422,
                                          QStringLiteral("The since field must be a valid date."),
                                          QStringLiteral("since"));
            }
            return FakeHttpReply::json(
                200, QJsonObject{{"data", minutes->check(companyId, since.value_or(QDateTime()))}});
        });

    // A generated summary saved, or a summary edited: the minute's detail carries it from then
    // on (escaped as the server stores Markdown fields).
    for (const QString& path : {QStringLiteral("/meeting-minutes/{id}/summary"),
                                QStringLiteral("/meeting-minutes/{id}/summary/edit")}) {
        backend.on("POST", path, [minutes, companyOf](const FakeHttpRequest& request) {
            QString companyId;
            if (auto refused = companyOf(request, &companyId)) {
                return *refused;
            }
            DevMinute* minute = minutes->find(companyId, request.param("id"));
            if (!minute || minute->deleted) {
                return DevAccounts::error(404, QStringLiteral("Meeting minute not found."));
            }
            const QJsonValue summary = request.jsonObject().value(QLatin1String("summary"));
            // An empty string is accepted and has a meaning: the minute then reports no summary,
            // not even the seeded one.
            if (!summary.isString()) {
                return DevAccounts::error(422, QStringLiteral("The summary field is required."),
                                          QStringLiteral("summary"));
            }
            QString stored = summary.toString();
            // "# Plan & dates" is stored as "%23 Plan %26 dates". Neither replacement brings in
            // the other's character, so their order does not matter.
            stored.replace(QLatin1Char('#'), QLatin1String("%23"));
            stored.replace(QLatin1Char('&'), QLatin1String("%26"));
            minute->summary = stored;
            // Without the new time a check would not report the edit to other clients.
            minute->updatedAt = QDateTime::currentDateTimeUtc();
            printLine(QStringLiteral("MEETING MINUTE %1 summary saved (%2 chars)")
                          .arg(minute->id)
                          .arg(stored.size()));
            return FakeHttpReply::json(200, QJsonObject{{"message", "Summary saved."}});
        });
    }

    // The signed-in user's own key note: 404 while they have none.
    backend.on(
        "GET", QStringLiteral("/meeting-minutes/{id}/my-note"),
        [&accounts, minutes, companyOf](const FakeHttpRequest& request) {
            QString companyId;
            if (auto refused = companyOf(request, &companyId)) {
                return *refused;
            }
            const DevMinute* minute = minutes->find(companyId, request.param("id"));
            if (!minute || minute->deleted) {
                return DevAccounts::error(404, QStringLiteral("Meeting minute not found."));
            }
            // Not checked for null, because companyOf has just refused requests without a
            // signed-in user.
            const QString userId = accounts.signedInUser(request)->id;
            const auto [note, status] = DevMinutes::memberNote(*minute, userId);
            // Covers users who are not members, seeded empty texts and notes saved as an empty
            // string.
            if (note.isEmpty()) {
                return DevAccounts::error(404, QStringLiteral("Key note not found."));
            }
            return FakeHttpReply::json(
                200, QJsonObject{
                         {"data", QJsonObject{{"key_note", note},
                                              {"status", status.isEmpty() ? QJsonValue()
                                                                          : QJsonValue(status)}}}});
        });
    // Stores the note as a draft or submitted; the member's status and note follow in the
    // list and the detail.
    backend.on(
        "POST", QStringLiteral("/meeting-minutes/{id}/my-note"),
        [&accounts, minutes, companyOf](const FakeHttpRequest& request) {
            QString companyId;
            if (auto refused = companyOf(request, &companyId)) {
                return *refused;
            }
            DevMinute* minute = minutes->find(companyId, request.param("id"));
            if (!minute || minute->deleted) {
                return DevAccounts::error(404, QStringLiteral("Meeting minute not found."));
            }
            const QString userId = accounts.signedInUser(request)->id;
            // Comes before the body is looked at, so notes are stored for members only.
            if (!minute->memberIds.contains(userId)) {
                return DevAccounts::error(403, QStringLiteral("Not a member of this meeting."));
            }
            const QJsonObject body = request.jsonObject();
            const QJsonValue note = body.value(QLatin1String("key_note"));
            const QString status = body.value(QLatin1String("status")).toString();
            if (!note.isString()) {
                return DevAccounts::error(422, QStringLiteral("The key note field is required."),
                                          QStringLiteral("key_note"));
            }
            // A missing status reads as an empty string and is refused here as well.
            if (status != QLatin1String("draft") && status != QLatin1String("submitted")) {
                return DevAccounts::error(422, QStringLiteral("The status is draft or submitted."),
                                          QStringLiteral("status"));
            }
            // Replaces the user's earlier note together with its status, so a submitted note can
            // go back to draft.
            minute->notes.insert(userId, {note.toString(), status});
            minute->updatedAt = QDateTime::currentDateTimeUtc();
            printLine(QStringLiteral("MEETING MINUTE %1 key note of %2 saved as %3 (%4 chars)")
                          .arg(minute->id, userId, status)
                          .arg(note.toString().size()));
            return FakeHttpReply::json(
                200, QJsonObject{{"data", QJsonObject{{"key_note", note}, {"status", status}}}});
        });
    // One member's whole note.
    backend.on("GET", QStringLiteral("/meeting-minutes/{id}/members/{uid}/note"),
               [minutes, companyOf](const FakeHttpRequest& request) {
                   QString companyId;
                   if (auto refused = companyOf(request, &companyId)) {
                       return *refused;
                   }
                   const DevMinute* minute = minutes->find(companyId, request.param("id"));
                   if (!minute || minute->deleted) {
                       return DevAccounts::error(404, QStringLiteral("Meeting minute not found."));
                   }
                   const QString userId = request.param("uid");
                   // Needed because memberNote() gives an empty note for a stranger, which would
                   // otherwise be answered with 200.
                   if (!minute->memberIds.contains(userId)) {
                       return DevAccounts::error(404, QStringLiteral("Member not found."));
                   }
                   // Uncut, unlike the key_note in the list. A member without a text gets an empty
                   // string here, where the user's own note route answers 404.
                   const QString note = DevMinutes::memberNote(*minute, userId).first;
                   return FakeHttpReply::json(
                       200,
                       QJsonObject{{"data", QJsonObject{{"user_id", userId}, {"key_note", note}}}});
               });

    // A transcript saved with its recording length; the minute then has a transcript and a
    // later update time. The console can make the next save fail.
    auto transcriptPlan = std::make_shared<DevTranscriptPlan>();
    backend.on(
        "POST", QStringLiteral("/meeting-minutes/{id}"),
        [minutes, companyOf, transcriptPlan](const FakeHttpRequest& request) {
            QString companyId;
            if (auto refused = companyOf(request, &companyId)) {
                return *refused;
            }
            DevMinute* minute = minutes->find(companyId, request.param("id"));
            if (!minute || minute->deleted) {
                return DevAccounts::error(404, QStringLiteral("Meeting minute not found."));
            }
            const QJsonObject body = request.jsonObject();
            const QJsonValue transcript = body.value(QLatin1String("transcript"));
            if (!transcript.isString()) {
                return DevAccounts::error(422, QStringLiteral("The transcript field is required."),
                                          QStringLiteral("transcript"));
            }
            // Stands after the other checks, so a request that is refused for its own faults does
            // not use up the planned refusal.
            if (transcriptPlan->refuseNext) {
                transcriptPlan->refuseNext = false;
                printLine(QStringLiteral("MEETING MINUTE %1 transcript refused (console)")
                              .arg(minute->id));
                return DevAccounts::error(422, QStringLiteral("The transcript could not be saved."),
                                          QStringLiteral("transcript"));
            }
            minute->transcript = transcript.toString();
            const QJsonValue time = body.value(QLatin1String("recording_time"));
            // Only a JSON number counts, and its fraction is dropped: 65.9 becomes 65. Anything
            // else keeps the earlier length. Once set, the length is also sent as a number for
            // minutes that used the "m:ss" text before.
            if (time.isDouble()) {
                minute->recordingSeconds = qint64(time.toDouble());
            }
            minute->updatedAt = QDateTime::currentDateTimeUtc();
            printLine(QStringLiteral("MEETING MINUTE %1 transcript saved (%2 chars)")
                          .arg(minute->id)
                          .arg(minute->transcript->size()));
            return FakeHttpReply::json(200, QJsonObject{{"message", "Transcript saved."}});
        });
    //   curl -s -X POST localhost:8080/debug/meeting-minute-transcript -d '{"next":"refuse"}'
    backend.on("POST", QStringLiteral("/debug/meeting-minute-transcript"),
               [transcriptPlan](const FakeHttpRequest& request) {
                   if (!request.peerAddress.isLoopback()) {
                       return DevAccounts::error(
                           403, QStringLiteral("Only over loopback (127.0.0.1 or ::1)."));
                   }
                   const QString next =
                       request.jsonObject().value(QLatin1String("next")).toString();
                   if (next != QLatin1String("refuse") && next != QLatin1String("normal")) {
                       return DevAccounts::error(422, QStringLiteral("next is refuse or normal."));
                   }
                   // "normal" takes back a refusal that no save has used yet.
                   transcriptPlan->refuseNext = next == QLatin1String("refuse");
                   printLine(QStringLiteral("MEETING MINUTE next transcript save: ") + next);
                   return FakeHttpReply::json(200, QJsonObject{{"next", next}});
               });

    // Held open and never answered.
    backend.onDeferred("GET", QStringLiteral("/dev-recordings/stall/{name}"),
                       [](const FakeHttpRequest&, FakeHttpResponder*) {});
    backend.on("GET", QStringLiteral("/dev-recordings/{name}"), [](const FakeHttpRequest& request) {
        // Reads the segment from the name that json() builds: "9001-3.wav" gives "3.wav", then 3,
        // and a tone of 330 + 330 = 660 Hz, so the segments can be told apart by ear. One digit is
        // read, so a minute may have nine segments at most. A name without a digit there gives 0
        // and plays 330 Hz.
        const int segment = request.param(QStringLiteral("name")).section('-', -1).left(1).toInt();
        return FakeHttpReply::bytes(200, minuteWav(330 + 110 * segment), "audio/wav");
    });

    // The check whispered on the user's own channel; answered there from the company's data.
    QObject::connect(
        &backend, &FakeBackend::clientEventReceived, &backend,
        [&backend, &accounts, minutes](const QString& channel, const QString& event,
                                       const QJsonValue& raw) {
            // The signal also carries other client events and channels, which are not for this
            // handler.
            if (event != kMinuteCheckEvent || !channel.startsWith(kMinuteUserChannelPrefix)) {
                return;
            }
            // No HTTP request comes with the event, so the user is found by the id at the end of
            // the channel name.
            DevAccounts::User* user = accounts.user(channel.mid(kMinuteUserChannelPrefix.size()));
            if (!user || !accounts.membership(user->id, user->currentCompanyId)) {
                return;
            }
            QJsonObject data = raw.toObject();
            // The data may arrive as an object or as JSON text; a string turns into an empty
            // object above and is parsed here. Text that is not valid JSON leaves the object
            // empty, so there is no `since`.
            if (raw.isString()) {
                data = QJsonDocument::fromJson(raw.toString().toUtf8()).object();
            }
            bool ok = true;
            const std::optional<QDateTime> since =
                DevChatWorld::parseTime(data.value(QLatin1String("since")).toString(), &ok);
            // Answered under the same event name. A `since` without a value is not refused as in
            // the HTTP route but leads to "need to sync".
            backend.pushEvent(channel, event,
                              minutes->check(user->currentCompanyId, since.value_or(QDateTime())));
        });

    // Changes a minute as someone elsewhere would (answered only over loopback):
    //   curl -s -X POST localhost:8080/debug/meeting-minutes -d '{"action":"touch","id":"9001"}'
    //   curl -s -X POST localhost:8080/debug/meeting-minutes -d '{"action":"delete","id":"9001"}'
    // `company_id` defaults to "1"; signed-in members of the company are told at once.
    backend.on(
        "POST", QStringLiteral("/debug/meeting-minutes"),
        [&backend, &accounts, minutes](const FakeHttpRequest& request) {
            if (!request.peerAddress.isLoopback()) {
                return DevAccounts::error(403,
                                          QStringLiteral("Only over loopback (127.0.0.1 or ::1)."));
            }
            const QJsonObject body = request.jsonObject();
            QString companyId = body.value(QLatin1String("company_id")).toString();
            // A company_id sent as a number also ends up here, since toString() gives an empty
            // string for anything but a JSON string.
            if (companyId.isEmpty()) {
                companyId = QStringLiteral("1");
            }
            DevMinute* minute =
                minutes->find(companyId, body.value(QLatin1String("id")).toString());
            // Deleted minutes are not turned away, unlike in the API routes, so they can still be
            // touched.
            if (!minute) {
                return DevAccounts::error(404, QStringLiteral("No such meeting minute."));
            }
            const QString action = body.value(QLatin1String("action")).toString();
            if (action == QLatin1String("delete")) {
                minute->deleted = true;
            } else if (action == QLatin1String("touch")) {
                // Added again on each touch, so repeated calls make the title longer and each
                // change can be seen.
                minute->title += QStringLiteral(" (edited)");
            } else {
                // Leaves before the time is set and the event is sent, so an unknown action
                // changes nothing.
                return DevAccounts::error(422, QStringLiteral("action is touch or delete."));
            }
            // Set before the announcement, whose latest_updated_at is read from the stored
            // minutes.
            minute->updatedAt = QDateTime::currentDateTimeUtc();
            printLine(QStringLiteral("MEETING MINUTE %1 %2").arg(minute->id, action));
            announceMinuteChange(backend, accounts, *minutes, companyId);
            return FakeHttpReply::json(200, QJsonObject{{"id", minute->id}, {"action", action}});
        });
}
