/*
 * Checks how member records are read from JSON and which short texts are derived from them. Each
 * record has a function that parses it and joins its fields with '|', so a table case can compare
 * a whole record with one string. parsedOrFails turns an exception from the parse into "fails",
 * which puts good and bad input in the same table. Two further tests cover the time window for
 * being active now, and the initials and status texts.
 */
#include "json_text.h"

#include "core/socket/families/active_now_status.h"
#include "features/member/data/models/member_check_response_model.h"
#include "features/member/domain/entities/chat_role.h"
#include "features/member/domain/entities/company_member.h"
#include "features/member/domain/entities/member_status.h"
#include "features/member/domain/entities/member_summary.h"
#include "features/member/domain/entities/profile_card.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

QJsonObject recordJson(const char* text) {
    return parseJsonText(QByteArray(text)).toObject();
}

// What a parse gave, in one line, or "fails" when it threw.
template <class F> QString parsedOrFails(F parse) {
    // Takes a callable rather than a value, so that the parse runs inside the try.
    try {
        return parse();
    } catch (const std::exception&) {
        return QStringLiteral("fails");
    }
}

// Absent shows as "-" and a present but empty text as nothing, so the two stay apart in the joined
// line.
QString opt(const std::optional<QString>& value) {
    return value ? *value : QStringLiteral("-");
}

QString flag(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Twelve parts. The id and name are plain texts and default to empty, so an empty object gives a
// line that starts "||-". An empty role object shows as "//", while no role shows as "-". The
// company is not printed, yet a numeric one still fails the parse.
QString memberLine(const QJsonObject& json) {
    const CompanyMember m = CompanyMember::fromJson(json);
    return QStringList{m.id,
                       m.name,
                       opt(m.email),
                       opt(m.phone),
                       m.role ? m.role->id + '/' + m.role->name + '/' + m.role->slug : "-",
                       flag(m.active),
                       opt(m.status),
                       opt(m.createdAt),
                       opt(m.profile),
                       m.lastLogin ? opt(m.lastLogin->device) + '/' + opt(m.lastLogin->ipAddress)
                                   : "-",
                       m.gem ? m.gem->id + "/" + m.gem->name : "-",
                       flag(m.isBot)}
        .join('|');
}

// In order: the latest time, whether a sync is needed, and whether to reset.
QString checkLine(const QJsonObject& json) {
    const MemberCheckResponseModel r = MemberCheckResponseModel::fromJson(json);
    return QStringList{opt(r.latestUpdatedAt), flag(r.needToSync), flag(r.reset)}.join('|');
}

// The time is turned to UTC so the text does not depend on the machine's time zone. The last part
// is the label derived from role and department, not a key of the JSON.
QString cardLine(const QJsonObject& json) {
    const ProfileCard c = ProfileCard::fromJson(json);
    return QStringList{c.id,
                       c.name,
                       opt(c.applicationRole),
                       c.department ? c.department->id + '/' + c.department->name : "-",
                       presenceStatusText(c.presenceStatus),
                       c.lastActiveAt ? c.lastActiveAt->toUTC().toString(Qt::ISODate) : "-",
                       opt(c.positionLabel())}
        .join('|');
}

// The pending count is not in the line; it is covered only by the case where its wrong type makes
// the parse fail.
QString summaryLine(const QJsonObject& json) {
    const MemberSummary s = MemberSummary::fromJson(json);
    return QStringLiteral("%1|%2|%3").arg(s.total).arg(s.active).arg(s.banned);
}

QString chatRoleLine(const QJsonObject& json) {
    const ChatRole r = chatRoleFromJson(json);
    return r.value + '|' + r.label;
}

} // namespace

TEST(MemberRecordsTest, EachRecordTakesDefaultsAndFailsWholeOnAWrongType) {
    // Two strengths of wrong type are told apart. A role, login or gem that is not an object is
    // taken as absent, but a wrong type in a plain field, or inside such an object, fails the
    // whole record. An exception is ip_address, where the number 10 is read as the text "10".
    struct Case {
        const char* name;
        std::function<QString(const QJsonObject&)> read;
        const char* json;
        const char* expected;
    };
    // A check is read from "data" when that is an object and from the top level otherwise, so
    // {"data":[1],"reset":true} still gives reset. In a card the department name is trimmed and a
    // blank one drops the department. The role keeps its trailing space as a field but loses it in
    // the label: "Manager " and " Sales " give "Manager (Sales)". An unknown presence reads as
    // offline, and an unreadable time as none.
    const Case cases[] = {
        {"member, all keys", memberLine,
         R"({"id":"7","name":"Aye","email":"a@x.mm","phone":"09","role":{"id":"r1","name":"Lead","slug":"lead"},
             "active":true,"status":"active","created_at":"2024-01-01","profile":"p.png",
             "last_login":{"device":"Mac","ip_address":10,"logged_at":"x"},"gem":{"id":"g3","name":"Tutor"},
             "is_bot":true,"company":"c1","company_id":"c1"})",
         "7|Aye|a@x.mm|09|r1/Lead/lead|1|active|2024-01-01|p.png|Mac/10|g3/Tutor|1"},
        {"member, nothing given", memberLine, "{}", "||-|-|-|0|-|-|-|-|-|0"},
        {"member, nulls", memberLine,
         R"({"id":null,"name":null,"email":null,"active":null,"is_bot":null,"role":null,"company":null})",
         "||-|-|-|0|-|-|-|-|-|0"},
        {"member, role, login and gem as texts", memberLine,
         R"({"id":"1","role":"Lead","last_login":"yesterday","gem":"tutor"})",
         "1||-|-|-|0|-|-|-|-|-|0"},
        {"member, role keys missing", memberLine, R"({"id":"1","role":{}})",
         "1||-|-|//|0|-|-|-|-|-|0"},
        {"member, active as text", memberLine, R"({"id":"1","active":"yes"})", "fails"},
        {"member, numeric id", memberLine, R"({"id":5})", "fails"},
        {"member, is_bot as number", memberLine, R"({"id":"1","is_bot":1})", "fails"},
        {"member, company as number", memberLine, R"({"id":"1","company":3})", "fails"},
        {"member, role name as number", memberLine, R"({"id":"1","role":{"name":4}})", "fails"},

        {"check, top level", checkLine,
         R"({"need_to_sync":true,"latest_updated_at":"2024-05-01T00:00:00Z","reset":false})",
         "2024-05-01T00:00:00Z|1|0"},
        {"check, inside data with an empty time", checkLine,
         R"({"data":{"need_to_sync":true,"latest_updated_at":""}})", "-|1|0"},
        {"check, top level with an empty time", checkLine,
         R"({"need_to_sync":true,"latest_updated_at":""})", "-|1|0"},
        {"check, data that is not an object", checkLine, R"({"data":[1],"reset":true})", "-|0|1"},
        {"check, nothing given", checkLine, "{}", "-|0|0"},
        {"check, flag as text", checkLine, R"({"need_to_sync":"yes"})", "fails"},

        {"card, department and role", cardLine,
         R"({"id":"9","name":"Su","application_role":"Manager ","department":{"id":"d1","name":" Sales ","color":null},
             "presence_status":"busy","last_active_at":"2024-05-01T10:00:00Z"})",
         "9|Su|Manager |d1/Sales|PresenceStatus.busy|2024-05-01T10:00:00Z|Manager (Sales)"},
        {"card, blank department name", cardLine,
         R"({"application_role":"Manager","department":{"id":"d1","name":"   "}})",
         "||Manager|-|PresenceStatus.offline|-|Manager"},
        {"card, department only", cardLine, R"({"department":{"name":"Ops"}})",
         "||-|/Ops|PresenceStatus.offline|-|Ops"},
        {"card, department as text", cardLine, R"({"department":"Ops","presence_status":"dnd"})",
         "||-|-|PresenceStatus.offline|-|-"},
        {"card, unreadable time", cardLine, R"({"presence_status":"away","last_active_at":"soon"})",
         "||-|-|PresenceStatus.away|-|-"},
        {"card, department colour as number", cardLine,
         R"({"department":{"name":"Ops","color":1}})", "fails"},
        {"card, name as number", cardLine, R"({"name":1})", "fails"},

        {"summary", summaryLine, R"({"total":12,"active":10,"banned":2,"pending":null})",
         "12|10|2"},
        {"summary, nothing given", summaryLine, "{}", "0|0|0"},
        {"summary, count as text", summaryLine, R"({"total":"12"})", "fails"},
        {"summary, pending as text", summaryLine, R"({"pending":"1"})", "fails"},
        {"chat role", chatRoleLine, R"({"value":"admin","label":"Admin"})", "admin|Admin"},
        {"chat role, nulls", chatRoleLine, R"({"value":null})", "|"},
        {"chat role, label as number", chatRoleLine, R"({"label":2})", "fails"},
    };
    for (const Case& c : cases) {
        // Parsed outside parsedOrFails, so "fails" can only come from reading the record and not
        // from a badly written case.
        const QJsonObject json = recordJson(c.json);
        EXPECT_EQ(parsedOrFails([&] { return c.read(json); }), QString::fromUtf8(c.expected))
            << c.name;
    }
}

TEST(MemberRecordsTest, ActiveNowCountsFiveMinutesOfAvailability) {
    // A fixed time handed to isActiveNow, so the real clock plays no part.
    const QDateTime now = QDateTime::fromString("2024-05-01T12:00:00Z", Qt::ISODate);
    struct Case {
        const char* presence;
        // None leaves last_active_at out of the JSON; a negative number is a time in the future.
        std::optional<int> secondsAgo;
        bool activeNow;
    };
    // The window runs from 0 up to but not including 300 seconds: 299 is active, 300 is not, and
    // one second ahead of now is not either. Presence has to be available as well: away and busy
    // are not active even after 10 seconds.
    const Case cases[] = {
        {"available", 4 * 60 + 59, true},
        {"available", 5 * 60, false},
        {"available", 0, true},
        {"available", -1, false},
        {"available", std::nullopt, false},
        {"away", 10, false},
        {"busy", 10, false},
    };
    for (const Case& c : cases) {
        QJsonObject json{{"presence_status", c.presence}};
        if (c.secondsAgo) {
            json.insert("last_active_at", now.addSecs(-*c.secondsAgo).toString(Qt::ISODate));
        }
        // The -999 only marks a missing time in the failure message.
        EXPECT_EQ(ProfileCard::fromJson(json).isActiveNow(now), c.activeNow)
            << c.presence << " " << c.secondsAgo.value_or(-999);
    }
}

TEST(MemberRecordsTest, InitialsAndTextForms) {
    // The first letters of the first two words, in upper case. "ma  aye\nthi" gives "MA" and not
    // "MT", so the last word does not count. Tabs, line breaks and repeated spaces separate words
    // like one space, and a name without any word gives "?".
    const std::pair<const char*, const char*> names[] = {
        {"aung ko ko", "AK"}, {"  aung \t  ko  ", "AK"}, {"mya", "M"}, {"", "?"},
        {"   ", "?"},         {"ma  aye\nthi", "MA"},
    };
    for (const auto& [name, initials] : names) {
        EXPECT_EQ(CompanyMember{.name = QString::fromUtf8(name)}.initials(), initials) << name;
    }
    // A status has two texts: one with the type's name in front, and the bare word used on the
    // wire.
    EXPECT_EQ(memberStatusText(MemberStatus::banned), "MemberStatus.banned");
    EXPECT_EQ(memberStatusWireValue(MemberStatus::pending), "pending");
    EXPECT_EQ(memberStatusFromWire("active"), MemberStatus::active);
    // Wire values match by exact case; an unknown one gives none rather than a default or an
    // exception.
    EXPECT_EQ(memberStatusFromWire("Active"), std::nullopt);
    EXPECT_EQ(presenceStatusText(PresenceStatus::available), "PresenceStatus.available");
}
