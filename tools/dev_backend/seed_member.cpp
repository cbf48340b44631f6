/*
 * Serves company member rosters from memory to HTTP routes and to a socket whisper. DevRosters
 * builds a company's list the first time something asks for it, then the handlers read and change
 * that same list in place. The company routes first resolve the request to a company id or a
 * refusal. Edits to a row are stamped with strictly rising times, which clients hand back as
 * cursors to learn what is newer, while a reset time per company covers what a row-by-row sync
 * cannot show. The two lookup functions near the end find a roster only after seedMember has run
 * for that backend.
 */
#include "dev_accounts.h"
#include "dev_gems.h"
#include "dev_roles.h"

#include "dev_chat_world.h"
#include "dev_console.h"
#include "dev_files.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <functional>
#include <memory>

// The company rosters the member pickers load and keep in step: the backend's users who
// belong to a company, its colleagues from the chat world, people who only appear in the
// roster, and for Shwe Pyi (company 1) a staff of about sixty with English and Myanmar
// names, photos served here, positions, last sign-ins and some AI behaviours. Pending and
// banned members and two bots stay outside the active roster. Every row carries its
// company's id and its update time; the select, check and sync routes and the
// "client-member-list-select-check" whisper answer from it, and `/debug/members` changes it
// (see README.md). Every route wants a signed-in user and reads that user's current company.
namespace {

// One member row. The seed lists below fill it by position in braces, so the order of the fields
// matters: a new one belongs at the end, or each of those lists must change with it. Fields left
// out of the braces keep their defaults, and an invalid date means "not set".
struct RosterEntry {
    QString id;
    QString name;
    QString email;
    // The status filter compares this text exactly, and the summary counts by it, so another
    // spelling would drop the row out of the filtered lists.
    QString status;     // "active", "pending" or "banned"
    QString systemRole; // system role key
    QString position;   // the company position's name; empty for none
    bool hasPhoto = false;
    // Read only while the generated staff is built; the JSON rows look at gemId alone, so changing
    // this flag later has no effect on them.
    bool hasGem = false;
    bool isBot = false;
    QDateTime createdAt;
    QDateTime lastLoginAt;
    // The cursor time of the row. An edit that should reach clients has to set it from
    // DevRosters::tick(), because check and sync return only rows strictly later than the client's
    // `since`.
    QDateTime updatedAt;
    // The AI behaviour assigned (hasGem seeds Sales Assistant); empty for none.
    QString gemId;
    // Copied from the behaviour when it is assigned, so the row keeps the name the behaviour had
    // at that moment.
    QString gemName;
};

// The user's id follows directly after this prefix. Pushes append it and the whisper handler cuts
// it off again, so both directions depend on the same text.
const QString kRosterUserChannelPrefix = QStringLiteral("private-App.Models.User.");

// People who are in a company's roster but take part in no seeded conversation.
QList<RosterEntry> rosterOnly(const QString& companyId) {
    // These rows give only the first six fields; DevRosters::seed() fills in the creation time,
    // the update time and the photo flag afterwards. The ids are written by hand and must stay
    // clear of the generated ones, which start at 300.
    if (companyId == QLatin1String("1")) {
        return {
            {"105", "Khin Thida Win", "khinthidawin@shwepyitrading.com.mm", "active", "staff",
             "Accountant"},
            {"106", "Ye Yint Aung", "yeyintaung@shwepyitrading.com.mm", "active", "supervisor",
             "Warehouse Supervisor"},
            {"107", "Joanna Myint", "joannamyint@shwepyitrading.com.mm", "active", "staff",
             "Designer"},
            {"108", "Phyo Wai Lin", "phyowailin@shwepyitrading.com.mm", "active", "contractor",
             "Driver"},
            {"109", "Soe Moe Kyaw", "soemoekyaw@shwepyitrading.com.mm", "banned", "staff", ""},
            {"110", "Nan Su Yati", "nansuyati@shwepyitrading.com.mm", "pending", "staff", ""},
            {"111", "David Tun", "davidtun@shwepyitrading.com.mm", "pending", "staff", ""},
        };
    }
    if (companyId == QLatin1String("3")) {
        return {
            {"204", "Thiri Nandar", "thirinandar@goldenlandlogistics.com.mm", "active", "staff",
             "Dispatcher"},
            {"205", "Aung Kyaw Moe", "aungkyawmoe@goldenlandlogistics.com.mm", "active", "entry",
             ""},
        };
    }
    // Other companies get no extra people; their roster is made of account users and chat
    // colleagues alone.
    return {};
}

// Shwe Pyi's wider staff: half of them with names in Myanmar script.
QList<RosterEntry> generatedStaff() {
    static const char* const english[] = {
        "Aye Chan",    "Bo Bo Han",  "Chit Su",       "Daw Mya",   "Ei Mon",    "Hein Htet",
        "Htet Aung",   "Kaung Myat", "Khaing Zin",    "Kyaw Swar", "Lin Lin",   "May Thu",
        "Min Khant",   "Myo Min",    "Nandar Hlaing", "Nay Lin",   "Pyae Sone", "Sandar Win",
        "Sai Thiha",   "Thant Zin",  "Thet Paing",    "Wai Yan",   "Yamin Aye", "Zin Mar",
        "Hla Hla Win", "Kyaw Thu"};
    static const char* const myanmar[] = {
        "အောင်ကျော်မင်း", "မြင့်မြင့်ချို", "ဇော်ဝင်းထွန်း", "နှင်းဝေ",      "သီတာဦး",  "ကိုကိုနိုင်",   "စုစုလှိုင်",
        "မင်းသူရ",       "ခင်မာလာ",   "ထက်ထက်အောင်",  "ရဲမင်းဦး",     "ဖြိုးသီဟ",  "ဝင်းမြတ်", "သန္တာထွန်း",
        "လှိုင်ဦး",        "ချမ်းမြေ့",  "နေခြည်",     "အိမ့်ချစ်",      "ပိုင်ဖြိုး",  "မိုးမြင့်",  "သဇင်ထွန်း",
        "ကြည်ဖြူ",       "ဇွဲထက်",      "ယုယုနွယ်",      "လင်းလင်းအောင်", "စန္ဒာမြင့်"};
    static const char* const positions[] = {"Sales Executive", "Accountant",    "Driver",
                                            "Warehouse Clerk", "Site Engineer", "Designer",
                                            "HR Officer",      "Cashier",       ""};
    // The loop below indexes both arrays with i / 2, so a name added to one list only would read
    // past the end of the shorter one. This stops the build instead.
    static_assert(std::size(english) == std::size(myanmar));
    const QDateTime joined = QDateTime::currentDateTimeUtc().addDays(-400);
    QList<RosterEntry> staff;
    const int count = int(std::size(english));
    // Two rows per index, English on even i and Myanmar on odd i: the 26 pairs give i = 0 to 51
    // and ids 300 to 351. The bots below hold 398 and 399, so at most 49 pairs fit before the ids
    // collide.
    for (int i = 0; i < count * 2; ++i) {
        const bool inMyanmar = i % 2 == 1;
        const QString name = QString::fromUtf8(inMyanmar ? myanmar[i / 2] : english[i / 2]);
        const QString id = QString::number(300 + i);
        // One of the staff has no address: the pickers show the member without one.
        RosterEntry entry{id,
                          name,
                          i == 9 ? QString()
                                 : QStringLiteral("staff%1@shwepyitrading.com.mm").arg(id),
                          QStringLiteral("active"),
                          i % 11 == 0 ? QStringLiteral("supervisor") : QStringLiteral("staff"),
                          QString::fromLatin1(positions[i % std::size(positions)])};
        // Every third row starts without a photo, but seed() later gives one to odd ids. Id 305 (i
        // = 5) therefore ends with a photo, while id 302 (i = 2) stays without.
        entry.hasPhoto = i % 3 != 2;
        entry.hasGem = i % 7 == 0;
        if (entry.hasGem) {
            entry.gemId = QStringLiteral("g-11");
            entry.gemName = QStringLiteral("Sales Assistant");
        }
        // Joining dates are three days apart, from 400 days ago for the first row to 247 days ago
        // for i = 51, so the rows do not all share one date.
        entry.createdAt = joined.addDays(i * 3);
        // Each fifth row (i = 4, 9, 14 and so on) keeps an invalid last login, which rowJson turns
        // into null, so clients also meet members who never signed in.
        if (i % 5 != 4) {
            // The remainder spreads the sign-ins over 0 to 89 hours ago in no visible order: i =
            // 12 gives 84 hours, i = 13 gives 91 % 90 = 1 hour.
            entry.lastLoginAt = QDateTime::currentDateTimeUtc().addSecs(-3600L * (i * 7 % 90));
        }
        staff.append(entry);
    }
    // The bots live in the same list with isBot set, the third of the three flags. Each reader
    // that should hide them has to test that flag, since their status is "active" like any other
    // member's.
    staff.append({"398", "Shwe Pyi Assistant", "assistant@bots.shwepyitrading.com.mm", "active",
                  "bot", "", false, false, true, joined});
    staff.append({"399", "Stock Alert Bot", "stock@bots.shwepyitrading.com.mm", "active", "bot", "",
                  false, false, true, joined});
    return staff;
}

// Draws a placeholder portrait from the id alone: a light square with a darker block 60 pixels
// wide and 44 high at the bottom. The hue comes from the id's hash, so members mostly differ in
// colour and one member keeps the same colour for as long as the hash does. Nothing is stored.
QByteArray rosterPhoto(const QString& id) {
    const int hue = int(qHash(id) % 360);
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(hue, 110, 210));
    for (int y = 52; y < 96; ++y) {
        for (int x = 18; x < 78; ++x) {
            image.setPixel(x, y, QColor::fromHsv(hue, 160, 120).rgb());
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be named, since a buffer has no file name whose ending could tell QImage
    // what to write.
    image.save(&buffer, "PNG");
    return bytes;
}

QString rosterTimeText(const QDateTime& time) {
    return DevChatWorld::isoText(time);
}

// The rosters, their update times and the moments a client must reload them.
class DevRosters {
public:
    // Keeps references only, so the accounts and the chat world must outlive this object. No
    // roster is built here.
    DevRosters(DevAccounts& accounts, DevChatWorld& world) : accounts_(accounts), world_(world) {}

    // The company's roster, seeded on first use and kept from then on. Accounts or colleagues that
    // appear after that moment are not picked up. The reference points into the hash, so do not
    // hold it across a call that may seed another company, and do not keep pointers to rows across
    // an append or a removal.
    QList<RosterEntry>& of(const QString& companyId) {
        auto it = rosters_.find(companyId);
        if (it == rosters_.end()) {
            it = rosters_.insert(companyId, seed(companyId));
        }
        return *it;
    }

    // A time after every earlier change, so a cursor taken at one change never skips the
    // next.
    QDateTime tick() {
        // Two calls within one millisecond, or a clock that was set back, would otherwise give
        // equal or falling times. If the last tick was 10:00:00.500 and the clock still says .500,
        // this returns .501. Callers compare with a strict "later than", so an equal time would
        // hide a change.
        QDateTime now = QDateTime::currentDateTimeUtc();
        if (lastTick_.isValid() && now <= lastTick_) {
            now = lastTick_.addMSecs(1);
        }
        lastTick_ = now;
        return now;
    }

    // Invalid when the company was never reset; callers must test isValid() before they take it as
    // a time.
    QDateTime resetAt(const QString& companyId) const { return resetAt_.value(companyId); }
    void forceReset(const QString& companyId) { resetAt_.insert(companyId, tick()); }

    // Rows of the status (any for none) that the roster lists: bots never.
    static bool listed(const RosterEntry& entry, const QString& status) {
        // Being listed takes two things, not a bot and a matching status. An empty status lets
        // pending and banned rows through as well.
        return !entry.isBot && (status.isEmpty() || entry.status == status);
    }

    // The newest time a client could need as its cursor, over rows of any status except bots. It
    // is invalid only when there is neither a reset nor a row to take a time from.
    QDateTime latest(const QString& companyId) {
        // Starting from the reset time lets a client's cursor move past the reset. Without it, a
        // client that reloaded after a bare reset would keep a cursor older than the reset and be
        // told to reload at every check.
        QDateTime newest = resetAt(companyId);
        for (const RosterEntry& entry : of(companyId)) {
            if (!entry.isBot && (!newest.isValid() || entry.updatedAt > newest)) {
                newest = entry.updatedAt;
            }
        }
        return newest;
    }

    // The check's answer for a client whose cursor is `since`.
    QJsonObject check(const QString& companyId, const QDateTime& since, const QString& status) {
        // Only rows the client's filter lists can ask for a sync, and only when strictly newer: a
        // client whose cursor equals the newest update time has nothing to fetch.
        bool changed = false;
        for (const RosterEntry& entry : of(companyId)) {
            changed = changed || (listed(entry, status) && entry.updatedAt > since);
        }
        // Kept apart from need_to_sync because a row that left the filter no longer counts there.
        // The reset flag is raised while the client's cursor is older than the reset and falls
        // once the client takes over latest_updated_at.
        const QDateTime reset = resetAt(companyId);
        return QJsonObject{{"latest_updated_at", rosterTimeText(latest(companyId))},
                           {"need_to_sync", changed},
                           {"reset", reset.isValid() && reset > since}};
    }

    // Builds the row the list routes send. Missing values go out as JSON null rather than as empty
    // strings or objects. `host` is the one the request came in on, so the photo link leads back
    // to this same server.
    QJsonObject rowJson(const RosterEntry& entry, const QString& companyId,
                        const QString& host) const {
        const DevAccounts::Company* company = accounts_.company(companyId);
        // The position doubles as the role: "Warehouse Clerk" gets the id "pos-Warehouse Clerk"
        // and the slug "warehouse-clerk". The member list's role_id filter builds the same id, so
        // the two must change together.
        QJsonObject role = entry.position.isEmpty()
                               ? QJsonObject()
                               : QJsonObject{{"id", QStringLiteral("pos-") + entry.position},
                                             {"name", entry.position},
                                             {"slug", entry.position.toLower().replace(' ', '-')}};
        // "active" is worked out from the status here, so it cannot disagree with "status" in the
        // same row.
        return {
            {"id", entry.id},
            {"name", entry.name},
            {"email",
             entry.email.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(entry.email)},
            {"phone", QJsonValue::Null},
            {"role", role.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(role)},
            {"active", entry.status == QLatin1String("active")},
            {"status", entry.status},
            {"created_at", DevChatWorld::isoText(entry.createdAt)},
            {"profile",
             entry.hasPhoto
                 ? QJsonValue(QStringLiteral("http://%1/dev-avatars/%2.png").arg(host, entry.id))
                 : QJsonValue(QJsonValue::Null)},
            {"last_login",
             entry.lastLoginAt.isValid()
                 ? QJsonValue(QJsonObject{{"device", "Velmora Desktop"},
                                          {"ip_address", "192.0.2." + entry.id.right(2)},
                                          {"logged_at", DevChatWorld::isoText(entry.lastLoginAt)},
                                          {"device_id", "dev-" + entry.id}})
                 : QJsonValue(QJsonValue::Null)},
            {"gem", entry.gemId.isEmpty()
                        ? QJsonValue(QJsonValue::Null)
                        : QJsonValue(QJsonObject{{"id", entry.gemId},
                                                 {"name", entry.gemName},
                                                 {"description", QJsonValue::Null}})},
            {"is_bot", entry.isBot},
            {"company", company ? QJsonValue(company->name) : QJsonValue(QJsonValue::Null)},
            {"company_id", companyId},
            {"updated_at", rosterTimeText(entry.updatedAt)},
        };
    }

    // First row with this id, bots included, or null. The pointer goes straight into the roster,
    // so writing through it changes the stored row; it stays good only until a row is added or
    // removed. Asking for a company not yet used seeds its roster.
    RosterEntry* find(const QString& companyId, const QString& id) {
        for (RosterEntry& entry : of(companyId)) {
            if (entry.id == id) {
                return &entry;
            }
        }
        return nullptr;
    }

    int nextId() { return nextId_++; }

private:
    // Gathers the rows in a fixed order: account users, chat colleagues, the hand-written extras,
    // then the staff of company 1. Nothing removes duplicates, so a person in two sources would
    // get two rows, and find() would return the earlier one.
    QList<RosterEntry> seed(const QString& companyId) {
        QList<RosterEntry> roster;
        const DevAccounts::Company* company = accounts_.company(companyId);
        // For a company the accounts do not know, members count as having joined 30 days ago.
        const QDateTime created =
            company ? company->createdAt : QDateTime::currentDateTimeUtc().addDays(-30);
        for (const DevAccounts::User& user : accounts_.users()) {
            // Users without a membership in this company are skipped. The owner becomes a
            // Director; any other membership role is shown as "staff" with no position.
            if (const DevAccounts::Membership* m = accounts_.membership(user.id, companyId)) {
                roster.append(
                    {user.id, user.name, user.email,
                     m->pending ? QStringLiteral("pending") : QStringLiteral("active"),
                     m->role == QLatin1String("owner") ? QStringLiteral("owner")
                                                       : QStringLiteral("staff"),
                     m->role == QLatin1String("owner") ? QStringLiteral("Director") : QString()});
            }
        }
        for (const DevChatWorld::Person& person : world_.colleaguesOf(companyId)) {
            roster.append({person.id, person.name, person.email, QStringLiteral("active"),
                           QStringLiteral("staff"), QStringLiteral("Sales Executive")});
        }
        roster += rosterOnly(companyId);
        if (companyId == QLatin1String("1")) {
            roster += generatedStaff();
        }
        // One stamp for the whole roster, so a client that has loaded any seeded row holds a
        // cursor that covers them all. It goes through tick(), so later edits are sure to come
        // after it.
        const QDateTime stamp = tick();
        for (RosterEntry& entry : roster) {
            // Only rows that brought no date of their own take the company's; the generated staff
            // keep their spread of dates.
            if (!entry.createdAt.isValid()) {
                entry.createdAt = created;
            }
            // Odd ids get a photo on top of those already marked. An id that is not a number reads
            // as 0, which is even, and so adds none.
            entry.hasPhoto = entry.hasPhoto || entry.id.toInt() % 2 == 1;
            entry.updatedAt = stamp;
        }
        return roster;
    }

    DevAccounts& accounts_;
    DevChatWorld& world_;
    QHash<QString, QList<RosterEntry>> rosters_;
    QHash<QString, QDateTime> resetAt_;
    // Shared by all companies, so times rise across the whole object and not only within one
    // roster.
    QDateTime lastTick_;
    // Above the ids written out in this code, and shared by all companies, so a number is not
    // handed out twice.
    int nextId_ = 500;
};

// A missing key gives an empty string, which the callers read as "no filter" or, after toInt(), as
// 0.
QString rosterQueryText(const FakeHttpRequest& request, const char* key) {
    return request.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded).trimmed();
}

// The status filter, or the refusal of an unknown one.
std::optional<FakeHttpReply> badRosterStatus(const QString& status) {
    // An empty result means the status is acceptable, and no status at all is acceptable too.
    // Callers return the reply when there is one, which is why the check reads "if (auto refused =
    // ...)".
    static const QStringList statuses{"active", "pending", "banned"};
    if (!status.isEmpty() && !statuses.contains(status)) {
        return DevAccounts::error(422, QStringLiteral("The selected status is invalid."),
                                  QStringLiteral("status"));
    }
    return std::nullopt;
}

// `since` as the server reads it; the refusal when it is missing or not a time.
std::optional<FakeHttpReply> readRosterSince(const QString& text, QDateTime* since) {
    // `since` is written only on success; on a refusal the caller's variable stays as it was and
    // must not be used.
    bool ok = false;
    const std::optional<QDateTime> parsed = DevChatWorld::parseTime(text, &ok);
    if (text.isEmpty() || !ok || !parsed) {
        return DevAccounts::error(422, QStringLiteral("The since field must be a valid date."),
                                  QStringLiteral("since"));
    }
    *since = *parsed;
    return std::nullopt;
}

// Tells every signed-in member's socket that the roster changed, as the server's check
// reply would, so open pickers catch up at once.
void announceRosterChange(FakeBackend& backend, DevAccounts& accounts, DevRosters& rosters,
                          const QString& companyId, const QDateTime& before) {
    // Each user gets the push only while this is their current company, since the pickers show
    // that one. `before` stands in for the cursor of a client that was up to date until the
    // change, so the flags describe just this change. Whether a socket is listening is not looked
    // at here.
    for (const DevAccounts::User& user : accounts.users()) {
        if (accounts.membership(user.id, companyId) && user.currentCompanyId == companyId) {
            backend.pushEvent(kRosterUserChannelPrefix + user.id,
                              QStringLiteral("client-member-list-select-check"),
                              rosters.check(companyId, before, QStringLiteral("active")));
        }
    }
}

using RosterCompanyOf =
    std::function<std::optional<FakeHttpReply>(const FakeHttpRequest&, QString*)>;

// The member administration routes over the same rosters: the paged member list (filters
// and conversations left out), the counts, chat roles, invitations (printed, never mailed),
// blocks.
void seedMemberAdministration(FakeBackend& backend, DevChatWorld& world,
                              std::shared_ptr<DevRosters> rosters, RosterCompanyOf companyOf) {
    // The handlers hold `rosters` and `companyOf` by value, which keeps the rosters alive after
    // the seeding returns. `world` is held by reference and has to outlive the backend's routes.
    backend.on(
        "GET", QStringLiteral("/company/member-list"),
        [rosters, companyOf, &world](const FakeHttpRequest& request) {
            QString companyId;
            if (auto refused = companyOf(request, &companyId)) {
                return *refused;
            }
            const QString status = rosterQueryText(request, "status");
            if (auto refused = badRosterStatus(status)) {
                return *refused;
            }
            const QString search = rosterQueryText(request, "search").toLower();
            const QString roleId = rosterQueryText(request, "role_id");
            QSet<QString> leftOut;
            // The key may come several times, once per conversation, so all the query items are
            // walked instead of reading one value. Decoding first makes the brackets comparable
            // even when the client sent them escaped. A slug with no conversation is ignored.
            for (const auto& [key, value] : request.query.queryItems(QUrl::FullyDecoded)) {
                if (key == QLatin1String("except_conversation_slugs[]")) {
                    if (const DevChatWorld::Conversation* c = world.conversation(value)) {
                        for (const QString& id : c->participantIds) {
                            leftOut.insert(id);
                        }
                    }
                }
            }
            // A missing or unreadable per_page reads as 0 and is raised to 1, so a client that
            // wants more than one row per page has to say so; anything above 100 is cut to 100.
            const int perPage = std::clamp(rosterQueryText(request, "per_page").toInt(), 1, 100);
            const int page = std::max(1, rosterQueryText(request, "page").toInt());
            // Pointers into the roster, to avoid copying rows that fall outside the page. They
            // hold because nothing changes the roster before the reply is built.
            QList<const RosterEntry*> matching;
            for (const RosterEntry& entry : rosters->of(companyId)) {
                // A row is dropped as soon as one filter rules it out. The search matches part of
                // the name or of the e-mail, with both sides in lower case.
                if (!DevRosters::listed(entry, status) || leftOut.contains(entry.id) ||
                    (!search.isEmpty() && !entry.name.toLower().contains(search) &&
                     !entry.email.toLower().contains(search)) ||
                    (!roleId.isEmpty() && QStringLiteral("pos-") + entry.position != roleId)) {
                    continue;
                }
                matching.append(&entry);
            }
            const int total = int(matching.size());
            // Rounds up: 45 matches at 20 a page give (45 + 19) / 20 = 3. With no matches the
            // division gives 0, and the maximum keeps last_page at 1.
            const int lastPage = std::max(1, (total + perPage - 1) / perPage);
            QJsonArray rows;
            // Page 3 of those 45 runs from index 40 to 44. For a page beyond the last, the start
            // is already past the total, so the reply has no rows but still carries the right
            // totals.
            for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i) {
                rows.append(rosters->rowJson(*matching[i], companyId, devRequestHost(request)));
            }
            return FakeHttpReply::json(200,
                                       QJsonObject{{"data", rows},
                                                   {"meta", QJsonObject{{"current_page", page},
                                                                        {"last_page", lastPage},
                                                                        {"per_page", perPage},
                                                                        {"total", total}}}});
        });

    // The contact book's member book: active colleagues (not bots, not the caller), 20 a page,
    // searched over name, phone and e-mail; each with its personal chat's slug once one exists.
    backend.on(
        "GET", QStringLiteral("/company/member-book"),
        [rosters, companyOf, &world, &backend](const FakeHttpRequest& request) {
            QString companyId;
            if (auto refused = companyOf(request, &companyId)) {
                return *refused;
            }
            const DevAccounts::User* user = world.accounts().signedInUser(request);
            // The company role a member's system role key stands for, by its name.
            const auto roleOf = [&backend, &companyId](const QString& systemType) {
                // The key with a capital first letter, such as "Staff" for "staff", is the
                // fallback when the company has no role of that type. The first role that matches
                // wins.
                QString name = systemType.left(1).toUpper() + systemType.mid(1);
                for (const DevRoles::Role& role : DevRoles::of(backend).rolesOf(companyId)) {
                    if (role.systemType == systemType) {
                        name = role.name;
                        break;
                    }
                }
                return QJsonObject{{"name", name}, {"system_type", systemType}};
            };
            const QString search = rosterQueryText(request, "search").toLower();
            // The page size is the client's choice here as well, from 1 to 100, with 1 when it is
            // missing.
            const int perPage = std::clamp(rosterQueryText(request, "per_page").toInt(), 1, 100);
            const int page = std::max(1, rosterQueryText(request, "page").toInt());
            // Maps each person the caller shares a private conversation with to that
            // conversation's slug, so the rows below need one lookup instead of a walk through all
            // conversations. If two private conversations have the same person, the later one in
            // the list replaces the earlier.
            QHash<QString, QString> slugs;
            if (user) {
                for (DevChatWorld::Conversation* c :
                     world.conversationsFor(user->id, DevChatWorld::ListFilter{})) {
                    if (c->type == QLatin1String("private")) {
                        for (const QString& id : c->participantIds) {
                            if (id != user->id) {
                                slugs.insert(id, c->slug);
                            }
                        }
                    }
                }
            }
            QJsonArray matching;
            for (const RosterEntry& entry : rosters->of(companyId)) {
                if (entry.isBot || entry.status != QLatin1String("active") ||
                    (user && entry.id == user->id)) {
                    continue;
                }
                // A made-up mobile number per member, so the book has phones to show and search.
                const QString phone = QStringLiteral("09%1").arg(
                    entry.id.toInt() * 7919 % 1000000000, 9, 10, QLatin1Char('0'));
                if (!search.isEmpty() && !entry.name.toLower().contains(search) &&
                    !entry.email.toLower().contains(search) && !phone.contains(search)) {
                    continue;
                }
                // Starts from the common row, then replaces the phone, the role and the status.
                // "role" now means the company role behind the system role key instead of the
                // position, and "status" tells whether a chat exists instead of the membership
                // state.
                QJsonObject row = rosters->rowJson(entry, companyId, devRequestHost(request));
                row.insert("phone", phone);
                row.insert("role", entry.systemRole.isEmpty()
                                       ? QJsonValue(QJsonValue::Null)
                                       : QJsonValue(roleOf(entry.systemRole)));
                row.insert("status",
                           slugs.contains(entry.id) ? "account_chatted" : "account_no_chat");
                row.insert("conversation",
                           slugs.contains(entry.id)
                               ? QJsonValue(QJsonObject{{"slug", slugs.value(entry.id)},
                                                        {"is_external_enabled", false}})
                               : QJsonValue(QJsonValue::Null));
                matching.append(row);
            }
            // The rows are already built for all matches, so paging only picks from them; the
            // arithmetic is the same as in the member list.
            const int total = int(matching.size());
            const int lastPage = std::max(1, (total + perPage - 1) / perPage);
            QJsonArray rows;
            for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i) {
                rows.append(matching[i]);
            }
            return FakeHttpReply::json(200,
                                       QJsonObject{{"data", rows},
                                                   {"meta", QJsonObject{{"current_page", page},
                                                                        {"last_page", lastPage},
                                                                        {"per_page", perPage},
                                                                        {"total", total}}}});
        });

    backend.on("GET", QStringLiteral("/company/member-summary"),
               [rosters, companyOf](const FakeHttpRequest& request) {
                   QString companyId;
                   if (auto refused = companyOf(request, &companyId)) {
                       return *refused;
                   }
                   // Counts start at 0 on first use, and value() gives 0 for a status nobody has.
                   // The total includes pending and banned members but no bots.
                   QHash<QString, int> counts;
                   int total = 0;
                   for (const RosterEntry& entry : rosters->of(companyId)) {
                       if (!entry.isBot) {
                           ++counts[entry.status];
                           ++total;
                       }
                   }
                   return FakeHttpReply::json(
                       200, QJsonObject{{"data", QJsonObject{{"total", total},
                                                             {"active", counts.value("active")},
                                                             {"pending", counts.value("pending")},
                                                             {"banned", counts.value("banned")}}}});
               });

    // A fixed list that is the same for every company, so this handler asks for no signed-in user.
    // The label is the value with a capital first letter.
    backend.on("GET", QStringLiteral("/chat-roles/list"), [](const FakeHttpRequest&) {
        QJsonArray roles;
        for (const char* role : {"admin", "observer", "participant"}) {
            const QString value = QString::fromLatin1(role);
            roles.append(
                QJsonObject{{"value", value}, {"label", value.left(1).toUpper() + value.mid(1)}});
        }
        return FakeHttpReply::json(200, QJsonObject{{"roles", roles}});
    });

    backend.on("POST", QStringLiteral("/company/check-invite"),
               [rosters, companyOf](const FakeHttpRequest& request) {
                   QString companyId;
                   if (auto refused = companyOf(request, &companyId)) {
                       return *refused;
                   }
                   const QString email =
                       request.jsonObject().value(QLatin1String("email")).toString().toLower();
                   bool exists = false;
                   // Rows of any status count, bots among them, so a banned or already invited
                   // address is reported as existing too.
                   for (const RosterEntry& entry : rosters->of(companyId)) {
                       exists = exists || entry.email.toLower() == email;
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"exists", exists}});
               });

    // Invitations print one line each and become pending rows; no mail goes out.
    const auto invite = [rosters, companyOf](const FakeHttpRequest& request, const QString& where) {
        QString companyId;
        if (auto refused = companyOf(request, &companyId)) {
            return *refused;
        }
        const QJsonObject body = request.jsonObject();
        const QJsonArray emails = body.value(QLatin1String("emails")).toArray();
        const QJsonArray userIds = body.value(QLatin1String("user_ids")).toArray();
        if (emails.isEmpty() && userIds.isEmpty()) {
            return DevAccounts::error(422, QStringLiteral("please_add_at_least_one_email"));
        }
        for (const QJsonValue& email : emails) {
            const QString address = email.toString();
            printLine(QStringLiteral("[dev] invitation to %1 for %2").arg(address, where));
            // When user ids are given as well, the addresses are printed but add no rows.
            if (!userIds.isEmpty()) {
                continue;
            }
            bool known = false;
            // Searched afresh for each address, so an address repeated in the same request, even
            // in other letter case, finds the row its first mention added and is not added twice.
            for (const RosterEntry& entry : rosters->of(companyId)) {
                known = known || entry.email.compare(address, Qt::CaseInsensitive) == 0;
            }
            if (!known) {
                // The part before the "@" serves as the name until there is a better one. An id is
                // drawn only for a row that is really added.
                RosterEntry pending{
                    QString::number(rosters->nextId()), address.section('@', 0, 0), address,
                    QStringLiteral("pending"),          QStringLiteral("staff"),    QString()};
                pending.createdAt = QDateTime::currentDateTimeUtc();
                // The tick makes the new row newer than cursors handed out earlier, so a check
                // with status "pending", or with none, reports it.
                pending.updatedAt = rosters->tick();
                rosters->of(companyId).append(pending);
            }
        }
        for (const QJsonValue& id : userIds) {
            printLine(QStringLiteral("[dev] invitation of member %1 for %2")
                          .arg(id.toVariant().toString(), where));
        }
        return FakeHttpReply::json(200, QJsonObject{{"message", "Invitations sent successfully!"}});
    };
    backend.on("POST", QStringLiteral("/company/invite"), [invite](const FakeHttpRequest& request) {
        return invite(request, QStringLiteral("the company"));
    });

    // Cancelling and sending again differ only in what happens to the row found, so both share the
    // search. Only pending rows qualify: an active member with that address gets the 404.
    const auto byEmail = [rosters, companyOf](const FakeHttpRequest& request, bool cancel) {
        QString companyId;
        if (auto refused = companyOf(request, &companyId)) {
            return *refused;
        }
        const QString email = request.jsonObject().value(QLatin1String("email")).toString();
        QList<RosterEntry>& roster = rosters->of(companyId);
        for (qsizetype i = 0; i < roster.size(); ++i) {
            if (roster[i].status == QLatin1String("pending") &&
                roster[i].email.compare(email, Qt::CaseInsensitive) == 0) {
                if (cancel) {
                    // The indexes behind this row shift with the removal; the return that follows
                    // keeps the loop from going on with them.
                    roster.removeAt(i);
                } else {
                    printLine(QStringLiteral("[dev] invitation sent again to %1").arg(email));
                }
                return FakeHttpReply::json(
                    200, QJsonObject{{"message", cancel ? "Invitation cancelled."
                                                        : "Invitation sent again."}});
            }
        }
        return DevAccounts::error(404, QStringLiteral("No pending invitation for this email."));
    };
    backend.on("POST", QStringLiteral("/company/cancel-invitation"),
               [byEmail](const FakeHttpRequest& request) { return byEmail(request, true); });
    backend.on("POST", QStringLiteral("/company/resend-invitation"),
               [byEmail](const FakeHttpRequest& request) { return byEmail(request, false); });

    // Sets the status whatever it was before, so unblocking a pending member makes them active. An
    // id from another company is not found, since the search stays within the caller's current
    // one.
    const auto setStatus = [rosters, companyOf](const FakeHttpRequest& request,
                                                const QString& status) {
        QString companyId;
        if (auto refused = companyOf(request, &companyId)) {
            return *refused;
        }
        RosterEntry* entry = rosters->find(companyId, request.param(QStringLiteral("id")));
        if (!entry) {
            return DevAccounts::error(404, QStringLiteral("Member not found."));
        }
        entry->status = status;
        // Moves the row past older cursors, so after an unblock a sync with status "active" brings
        // the member back.
        entry->updatedAt = rosters->tick();
        return FakeHttpReply::json(
            200, QJsonObject{{"message", status == QLatin1String("banned") ? "Member blocked."
                                                                           : "Member unblocked."}});
    };
    backend.on("POST", QStringLiteral("/company/block-member/{id}"),
               [setStatus](const FakeHttpRequest& request) {
                   return setStatus(request, QStringLiteral("banned"));
               });
    backend.on("POST", QStringLiteral("/company/unblock-member/{id}"),
               [setStatus](const FakeHttpRequest& request) {
                   return setStatus(request, QStringLiteral("active"));
               });

    // AI behaviour assignment: the member rows carry the behaviour under "gem".
    DevGems& gems = DevGems::of(backend);
    // A member carries one behaviour at a time, so assigning another replaces it. An inactive
    // behaviour is refused just like an unknown one.
    backend.on(
        "POST", QStringLiteral("/gems/{id}/users"),
        [rosters, companyOf, &gems](const FakeHttpRequest& request) {
            QString companyId;
            if (auto refused = companyOf(request, &companyId)) {
                return *refused;
            }
            const DevGems::Gem* gem = gems.gem(companyId, request.param(QStringLiteral("id")));
            if (!gem || !gem->active) {
                return DevAccounts::error(404, QStringLiteral("AI behavior not found."));
            }
            const QJsonArray ids = request.jsonObject().value("user_ids").toArray();
            if (ids.isEmpty()) {
                return DevAccounts::error(422, QStringLiteral("The user ids field is required."),
                                          QStringLiteral("user_ids"));
            }
            // The ids may be JSON numbers or strings; going through a variant turns both 107 and
            // "107" into the same text. Ids without a row are passed over, and the reply is still
            // a success.
            for (const QJsonValue& id : ids) {
                if (RosterEntry* entry = rosters->find(companyId, id.toVariant().toString())) {
                    entry->gemId = gem->id;
                    entry->gemName = gem->name;
                    entry->updatedAt = rosters->tick();
                }
            }
            return FakeHttpReply::json(200, QJsonObject{{"message", "AI behavior assigned."}});
        });
    backend.on(
        "DELETE", QStringLiteral("/gems/{id}/users/{user}"),
        [rosters, companyOf](const FakeHttpRequest& request) {
            QString companyId;
            if (auto refused = companyOf(request, &companyId)) {
                return *refused;
            }
            RosterEntry* entry = rosters->find(companyId, request.param(QStringLiteral("user")));
            // The behaviour in the path must be the one the member has now; otherwise a late
            // request could clear a different one assigned since.
            if (!entry || entry->gemId != request.param(QStringLiteral("id"))) {
                return DevAccounts::error(404, QStringLiteral("Assignment not found."));
            }
            entry->gemId.clear();
            entry->gemName.clear();
            entry->updatedAt = rosters->tick();
            return FakeHttpReply::json(200, QJsonObject{{"message", "AI behavior removed."}});
        });
}

} // namespace

namespace {

// Each backend's rosters, for the member book's chat (seeded elsewhere) to name its people.
QHash<const FakeBackend*, std::weak_ptr<DevRosters>>& devRosterRegistry() {
    // Holds weak pointers, so the registry does not keep rosters alive: they live as long as the
    // handlers that share them. For a backend that was never seeded, value() gives an empty
    // pointer whose lock() is null, which both callers test.
    static QHash<const FakeBackend*, std::weak_ptr<DevRosters>> registry;
    return registry;
}

} // namespace

std::optional<std::pair<QString, QString>>
devRosterMember(FakeBackend& backend, const QString& companyId, const QString& id) {
    if (const std::shared_ptr<DevRosters> rosters = devRosterRegistry().value(&backend).lock()) {
        // Pending and banned members and bots count as not found, just as unknown ids do. The name
        // and e-mail are returned as copies, so the caller does not depend on the roster staying
        // unchanged.
        if (const RosterEntry* entry = rosters->find(companyId, id);
            entry && !entry->isBot && entry->status == QLatin1String("active")) {
            return std::pair{entry->name, entry->email};
        }
    }
    return std::nullopt;
}

bool devImportRosterMember(FakeBackend& backend, const QString& companyId, const QString& name,
                           const QString& email, const QString& systemRole,
                           const QString& position) {
    // The result is true only when a row was added. False covers both an existing member who was
    // updated and a backend without rosters, so a caller cannot tell those two apart from it.
    const std::shared_ptr<DevRosters> rosters = devRosterRegistry().value(&backend).lock();
    if (!rosters) {
        return false;
    }
    const QDateTime now = rosters->tick();
    for (RosterEntry& entry : rosters->of(companyId)) {
        // The address, in any letter case, decides whether this is the same person. An update
        // leaves the id, the status and the stored address alone, so a pending or banned member
        // stays that way.
        if (!entry.isBot && entry.email.compare(email, Qt::CaseInsensitive) == 0) {
            entry.name = name;
            entry.systemRole = systemRole;
            entry.position = position;
            entry.updatedAt = now;
            return false;
        }
    }
    RosterEntry added;
    added.id = QString::number(rosters->nextId());
    added.name = name;
    added.email = email;
    added.status = QStringLiteral("active");
    added.systemRole = systemRole;
    added.position = position;
    added.createdAt = now;
    // An imported member counts as having just signed in, so the row shows a last login at once.
    added.lastLoginAt = now;
    added.updatedAt = now;
    rosters->of(companyId).append(added);
    return true;
}

void seedMember(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    DevChatWorld& world = DevChatWorld::of(backend);
    // Shared by the handlers registered below and by the whisper handler; they are what keeps it
    // alive once this function returns, as the registry holds it weakly.
    auto rosters = std::make_shared<DevRosters>(accounts, world);
    devRosterRegistry().insert(&backend, rosters);

    // The current company of the signed-in user, or the refusal.
    const auto companyOf = [&accounts](const FakeHttpRequest& request,
                                       QString* companyId) -> std::optional<FakeHttpReply> {
        // Used first by each company route. The company id is written only when the result is
        // empty, so a handler has to return the refusal before touching it. A membership that is
        // still pending gives no access to the company.
        DevAccounts::User* user = accounts.signedInUser(request);
        if (!user) {
            return DevAccounts::unauthenticated();
        }
        const DevAccounts::Membership* m = accounts.membership(user->id, user->currentCompanyId);
        if (!m || m->pending || !accounts.company(user->currentCompanyId)) {
            return DevAccounts::error(403, QStringLiteral("No current company."));
        }
        *companyId = user->currentCompanyId;
        return std::nullopt;
    };

    backend.on("GET", QStringLiteral("/company/member-list/select"),
               [rosters, companyOf](const FakeHttpRequest& request) {
                   QString companyId;
                   if (auto refused = companyOf(request, &companyId)) {
                       return *refused;
                   }
                   const QString status = rosterQueryText(request, "status");
                   if (auto refused = badRosterStatus(status)) {
                       return *refused;
                   }
                   QJsonArray rows;
                   // The whole filtered roster in one reply, without pages. Each row carries
                   // updated_at, from which a client can start its cursor.
                   for (const RosterEntry& entry : rosters->of(companyId)) {
                       if (DevRosters::listed(entry, status)) {
                           rows.append(rosters->rowJson(entry, companyId, devRequestHost(request)));
                       }
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
               });

    backend.on("GET", QStringLiteral("/company/member-list/select/check"),
               [rosters, companyOf](const FakeHttpRequest& request) {
                   QString companyId;
                   if (auto refused = companyOf(request, &companyId)) {
                       return *refused;
                   }
                   const QString status = rosterQueryText(request, "status");
                   QDateTime since;
                   // The status is tested before the time, so a request wrong in both is told
                   // about the status.
                   if (auto refused = badRosterStatus(status)) {
                       return *refused;
                   }
                   if (auto refused = readRosterSince(rosterQueryText(request, "since"), &since)) {
                       return *refused;
                   }
                   return FakeHttpReply::json(
                       200, QJsonObject{{"data", rosters->check(companyId, since, status)}});
               });

    backend.on("GET", QStringLiteral("/company/member-list/select/sync"),
               [rosters, companyOf](const FakeHttpRequest& request) {
                   QString companyId;
                   if (auto refused = companyOf(request, &companyId)) {
                       return *refused;
                   }
                   const QString status = rosterQueryText(request, "status");
                   QDateTime since;
                   if (auto refused = badRosterStatus(status)) {
                       return *refused;
                   }
                   if (auto refused = readRosterSince(rosterQueryText(request, "since"), &since)) {
                       return *refused;
                   }
                   QJsonArray rows;
                   for (const RosterEntry& entry : rosters->of(companyId)) {
                       // Strictly later than the cursor: after one rename, an up-to-date client
                       // receives that single row. A row that has left the status filter cannot
                       // appear here, which is why the check has a separate reset flag.
                       if (DevRosters::listed(entry, status) && entry.updatedAt > since) {
                           rows.append(rosters->rowJson(entry, companyId, devRequestHost(request)));
                       }
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
               });

    backend.on("GET", QStringLiteral("/dev-avatars/{name}"), [](const FakeHttpRequest& request) {
        QString id = request.param(QStringLiteral("name"));
        // Drops the four characters of ".png", so "305.png" gives "305". The picture depends on
        // that text alone; the id need not be in a roster, and this handler asks for no signed-in
        // user.
        id.chop(4);
        return FakeHttpReply::bytes(200, rosterPhoto(id), "image/png");
    });

    // The roster check whispered on the user's own channel; answered there.
    QObject::connect(
        &backend, &FakeBackend::clientEventReceived, &world,
        [&backend, &accounts, rosters](const QString& channel, const QString& event,
                                       const QJsonValue& raw) {
            if (event != QLatin1String("client-member-list-select-check") ||
                !channel.startsWith(kRosterUserChannelPrefix)) {
                return;
            }
            // Who is asking follows from the channel's name: what stands after the prefix is the
            // user id. Channels of unknown users, or of users without a membership in their
            // current company, get no answer.
            DevAccounts::User* user = accounts.user(channel.mid(kRosterUserChannelPrefix.size()));
            if (!user || !accounts.membership(user->id, user->currentCompanyId)) {
                return;
            }
            QJsonObject data = raw.toObject();
            // The data may come as an object or as a string that holds JSON. toObject() gives an
            // empty object for the string form, so that one is parsed here; text that does not
            // parse leaves it empty and fails the test for `since`.
            if (raw.isString()) {
                data = QJsonDocument::fromJson(raw.toString().toUtf8()).object();
            }
            const QString status = data.value(QLatin1String("status")).toString();
            QDateTime since;
            // A whisper has no error reply, so a refused one is only printed and the client hears
            // nothing. A missing status passes and means no filter.
            if (readRosterSince(data.value(QLatin1String("since")).toString(), &since) ||
                badRosterStatus(status)) {
                printLine(QStringLiteral("SOCKET member check from %1 refused: bad since or status")
                              .arg(user->name));
                return;
            }
            backend.pushEvent(channel, event,
                              rosters->check(user->currentCompanyId, since, status));
        });

    // Changes a roster as an administrator elsewhere would (answered only over loopback):
    //   curl -s -X POST localhost:8080/debug/members -d '{"action":"add","name":"Hnin Si"}'
    //   curl -s -X POST localhost:8080/debug/members -d
    //   '{"action":"rename","id":"107","name":"Jo"}' curl -s -X POST localhost:8080/debug/members
    //   -d '{"action":"deactivate","id":"108"}' curl -s -X POST localhost:8080/debug/members -d
    //   '{"action":"reset"}'
    // `company_id` defaults to "1" (Shwe Pyi).
    backend.on(
        "POST", QStringLiteral("/debug/members"),
        [&backend, &accounts, rosters](const FakeHttpRequest& request) {
            if (!request.peerAddress.isLoopback()) {
                return DevAccounts::error(403,
                                          QStringLiteral("Only over loopback (127.0.0.1 or ::1)."));
            }
            const QJsonObject body = request.jsonObject();
            const QString action = body.value(QLatin1String("action")).toString();
            QString companyId = body.value(QLatin1String("company_id")).toString();
            if (companyId.isEmpty()) {
                companyId = QStringLiteral("1");
            }
            if (!accounts.company(companyId)) {
                return DevAccounts::error(404, QStringLiteral("No such company."));
            }
            const QString id = body.value(QLatin1String("id")).toString();
            const QString name = body.value(QLatin1String("name")).toString().trimmed();
            // Taken before anything changes, because the push compares against it. Read
            // afterwards, it would already include the change, and clients would be told there is
            // nothing new.
            const QDateTime before = rosters->latest(companyId);
            RosterEntry* entry = id.isEmpty() ? nullptr : rosters->find(companyId, id);
            if (action == QLatin1String("add")) {
                if (name.isEmpty()) {
                    return DevAccounts::error(422, QStringLiteral("A name is required."),
                                              QStringLiteral("name"));
                }
                const QString newId = QString::number(rosters->nextId());
                RosterEntry added{newId,
                                  name,
                                  QStringLiteral("member%1@example.com").arg(newId),
                                  QStringLiteral("active"),
                                  QStringLiteral("staff"),
                                  QStringLiteral("Sales Executive")};
                // Set by hand, as rows added after the seeding do not pass through its photo rule.
                added.hasPhoto = true;
                added.createdAt = rosters->tick();
                added.updatedAt = added.createdAt;
                rosters->of(companyId).append(added);
                // The append may move the rows, so the pointer is taken again from the list. It
                // also puts the new member's id into the printed line and the reply.
                entry = &rosters->of(companyId).last();
            } else if (action == QLatin1String("rename") || action == QLatin1String("deactivate")) {
                if (!entry) {
                    return DevAccounts::error(404, QStringLiteral("No such member."));
                }
                if (action == QLatin1String("rename")) {
                    if (name.isEmpty()) {
                        return DevAccounts::error(422, QStringLiteral("A name is required."),
                                                  QStringLiteral("name"));
                    }
                    entry->name = name;
                } else {
                    entry->status = QStringLiteral("banned");
                    // A member leaving the active roster needs a reload to go.
                    rosters->forceReset(companyId);
                }
                // Comes after the forced reset, so for a deactivation the row's time is the later
                // of the two. Clients get reset = true with this time as latest_updated_at, and
                // once that is their cursor the reset lies behind it, so they reload only once.
                entry->updatedAt = rosters->tick();
            } else if (action == QLatin1String("reset")) {
                // No row is touched: need_to_sync stays false and only the reset flag tells
                // clients to load the roster again.
                rosters->forceReset(companyId);
            } else {
                return DevAccounts::error(
                    422, QStringLiteral("action must be add, rename, deactivate or reset"));
            }
            // Reached only after a successful action, since each refusal above returns first, so a
            // rejected request pushes nothing.
            announceRosterChange(backend, accounts, *rosters, companyId, before);
            printLine(QStringLiteral("MEMBERS %1 in company %2%3")
                          .arg(action, companyId, entry ? " (member " + entry->id + ")" : ""));
            return FakeHttpReply::json(
                200,
                QJsonObject{{"action", action},
                            {"company_id", companyId},
                            {"id", entry ? QJsonValue(entry->id) : QJsonValue()},
                            {"latest_updated_at", rosterTimeText(rosters->latest(companyId))}});
        });

    // Gets the same rosters and the same company lookup, so a block or an assignment made there
    // shows up in the select, check and sync routes above.
    seedMemberAdministration(backend, world, rosters, companyOf);
}
