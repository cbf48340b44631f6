/*
 * Serves a storage dashboard from figures made up in memory: an overview, a usage report, a paged
 * member list, a member's detail and a clear action. Each handler first asks DevStorageWorld for
 * the members of the caller's current company, which also checks the sign-in and seeds that
 * company on first use. The totals are not stored but summed from the per-member byte maps on
 * every request. A clear removes entries from those maps, so later replies of all routes follow
 * from it. The handlers share one world, which lives as long as they do.
 */
#include "dev_accounts.h"
#include "dev_console.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <array>
#include <memory>

// The storage dashboard of each company: a 100 GiB quota, 38 internal and 4 external members
// with their files per module and file type, a daily (14 days) and a monthly (6 months)
// report. Some figures come as numeric text and one member has no department, as the real
// server sends them. A clear lowers the figures served afterwards and prints one
// "STORAGE …" line.
namespace {

constexpr qint64 kDevStorageMiB = 1024 * 1024;
// The LL suffix makes the product 64-bit; 107374182400 would not fit into an int.
constexpr qint64 kDevStorageQuota = 100LL * 1024 * kDevStorageMiB;

// The keys of every "by_data_type" object. The position matters too: devStorageBreakdown sends the
// types at index 0 and 3, document and video, as text.
const std::array<const char*, 5> kDevStorageTypes{"document", "image", "audio", "video", "media"};
// The order feeds the seeding formula and is the order of the sections in a member's detail. The
// clear route has its own list of names, which must be kept in step with this one.
const std::array<const char*, 6> kDevStorageSections{
    "chat", "report", "note", "ai_assistant", "announcement", "meeting_minutes"};

// One member with the bytes they hold. A section or type without an entry counts as zero, so
// nothing needs to be filled in for unused ones.
struct DevStorageMember {
    // Kept as text to compare with the path parameter; it must be numeric, since devStorageRow
    // sends it as a number.
    QString id;
    QString name;
    QString department; // empty: none
    QString role;
    bool external = false;
    // section → type → bytes
    QMap<QString, QMap<QString, qint64>> files;

    // Summed on each call, so there is no cached total to correct after a clear.
    qint64 used() const {
        qint64 total = 0;
        for (const auto& types : files) {
            for (const qint64 bytes : types) {
                total += bytes;
            }
        }
        return total;
    }
    // value() returns an empty map for an unknown section, which makes the total 0 and adds no
    // entry.
    qint64 sectionTotal(const QString& section) const {
        qint64 total = 0;
        for (const qint64 bytes : files.value(section)) {
            total += bytes;
        }
        return total;
    }
};

// Builds the same 42 people for every company; only the amounts depend on the company id, through
// its hash. The loop bound must match the number of names.
QList<DevStorageMember> devSeedStorageMembers(const QString& companyId) {
    static const char* const names[] = {
        "Aung Min Thu",   "Su Myat Noe",  "Kyaw Zin Htet", "Thiri Aung",    "Min Khant",
        "Hnin Wai",       "Zaw Lin Oo",   "Ei Mon Kyaw",   "Htet Naing",    "Nandar Hlaing",
        "Ko Ko Gyi",      "May Thu Zar",  "Phyo Wai Aung", "Yadanar Soe",   "Thant Zin",
        "Khin Myo Chit",  "Win Htut",     "Shwe Yi Win",   "Soe Moe Naing", "Aye Chan Mon",
        "Myo Min Latt",   "Hsu Lae Yee",  "Nay Lin Aung",  "Wai Yan Phyo",  "Cho Zin Wai",
        "Tun Tun Oo",     "Moe Thida",    "Pyae Sone",     "Zin Mar Oo",    "Lin Lin Aung",
        "Hein Htet",      "Thuzar Win",   "Kaung Myat",    "Ei Thandar",    "Sithu Aung",
        "Nwe Ni Win",     "Bo Bo Han",    "Thet Hmu Lwin", "Mr. Tan Wei",   "Ms. Priya Nair",
        "Mr. Kenji Sato", "Ms. Lina Park"};
    static const char* const departments[] = {"Sales", "Finance", "Operations", "IT",
                                              "Human Resources"};
    static const char* const roles[] = {"Manager", "Staff", "Accountant", "Officer"};
    const uint seed = qHash(companyId);
    QList<DevStorageMember> members;
    for (int i = 0; i < 42; ++i) {
        DevStorageMember m;
        // Ids run from 1000 to 1041 and repeat in every company, so they identify a member only
        // within one.
        m.id = QString::number(1000 + i);
        m.name = QString::fromUtf8(names[i]);
        // The last four names, index 38 to 41, are the external members.
        m.external = i >= 38;
        // Index 5 is the one member without a department; the others go through the five
        // departments in turn.
        m.department = i == 5 ? QString() : QString::fromLatin1(departments[i % 5]);
        m.role = m.external ? QStringLiteral("Guest") : QString::fromLatin1(roles[i % 4]);
        // Larger at the top of the list, with a company-dependent spread.
        const qint64 scale = (60 - i) * (int((seed >> (i % 16)) % 7) + 3);
        // The scale is 60 minus the index, times a factor from 3 to 9 taken from the hash. For the
        // first member it therefore lies between 180 and 540.
        for (int s = 0; s < int(kDevStorageSections.size()); ++s) {
            for (int t = 0; t < int(kDevStorageTypes.size()); ++t) {
                // With scale 180, section 0 and type 1 the factor is 2 * 2 % 9 = 4, giving 180 * 4
                // / 20 = 36 MiB. Where the product is a multiple of 9, as for audio in "report",
                // the result is 0 and no entry is made.
                const qint64 mib = (scale * ((s + 2) * (t + 1) % 9)) / 20;
                // Leaves out every fourth combination, so that members differ in which types they
                // have and some figures are zero.
                if (mib > 0 && (i + s + t) % 4 != 0) {
                    m.files[QString::fromLatin1(kDevStorageSections[s])]
                           [QString::fromLatin1(kDevStorageTypes[t])] = mib * kDevStorageMiB;
                }
            }
        }
        members.append(m);
    }
    return members;
}

// Every third figure goes out as text, the way the real server sends some of them.
QJsonValue devStorageBytes(qint64 bytes, int index) {
    // The index is a list position or a rank, so the same field always changes form in a
    // predictable place: 0, 3 and 6 are text, 1 and 2 are numbers.
    if (index % 3 == 0) {
        return QString::number(bytes);
    }
    return QJsonValue(bytes);
}

// Lists all five types, with 0 for those missing from the map, so the reply keeps its shape after
// a clear.
QJsonObject devStorageBreakdown(const QMap<QString, qint64>& bytes) {
    QJsonObject map;
    for (int t = 0; t < int(kDevStorageTypes.size()); ++t) {
        const QString key = QString::fromLatin1(kDevStorageTypes[t]);
        map.insert(key, devStorageBytes(bytes.value(key), t));
    }
    return map;
}

// Adds up each type over all sections. Types the member does not have stay out of the result.
QMap<QString, qint64> devStorageTypeTotals(const DevStorageMember& member) {
    QMap<QString, qint64> totals;
    for (const auto& types : member.files) {
        for (auto it = types.cbegin(); it != types.cend(); ++it) {
            totals[it.key()] += it.value();
        }
    }
    return totals;
}

// The rank also decides the form of used_bytes: ranks 3, 6 and 9 send it as text. A missing
// department goes out as null, not as an empty text.
QJsonObject devStorageRow(const DevStorageMember& m, qint64 rank) {
    QJsonObject row{
        {"user",
         QJsonObject{{"id", m.id.toLongLong()}, {"name", m.name}, {"profile_url", QJsonValue()}}},
        {"department", m.department.isEmpty() ? QJsonValue() : QJsonValue(m.department)},
        {"role", m.role},
        {"used_bytes", devStorageBytes(m.used(), int(rank))}};
    if (!m.external) {
        row.insert("rank", rank); // external members come without a rank
    }
    return row;
}

// Keeps one member list per company, shared by all of its users, so a clear by one of them is seen
// by the others.
class DevStorageWorld {
public:
    // Holds the accounts by reference; they must outlive this object.
    explicit DevStorageWorld(DevAccounts& accounts) : accounts_(accounts) {}

    // The current company's members; the 401 or 403 reply when there is none.
    QList<DevStorageMember>* membersFor(const FakeHttpRequest& request, FakeHttpReply* failure) {
        // The storage routes are registered without the signedIn wrapper, so this is where they
        // check the session. On nullptr the caller must return the failure reply.
        DevAccounts::User* user = accounts_.signedInUser(request);
        if (!user) {
            *failure = DevAccounts::unauthenticated();
            return nullptr;
        }
        // A pending membership is treated like none at all.
        const DevAccounts::Membership* m = accounts_.membership(user->id, user->currentCompanyId);
        if (!m || m->pending) {
            *failure = DevAccounts::error(403, QStringLiteral("No current company."));
            return nullptr;
        }
        // Seeds on the first request for a company and keeps the list from then on. Seeding again
        // would undo earlier clears.
        auto found = byCompany_.find(user->currentCompanyId);
        if (found == byCompany_.end()) {
            found = byCompany_.insert(user->currentCompanyId,
                                      devSeedStorageMembers(user->currentCompanyId));
        }
        // Points into the hash, so it is meant for the current request only; seeding another
        // company may move the lists.
        return &found.value();
    }

private:
    DevAccounts& accounts_;
    QHash<QString, QList<DevStorageMember>> byCompany_;
};

// Returns the stored member itself, not a copy, which is what lets the clear route change it.
DevStorageMember* devStorageMember(QList<DevStorageMember>& members, const QString& id) {
    for (DevStorageMember& m : members) {
        if (m.id == id) {
            return &m;
        }
    }
    return nullptr;
}

} // namespace

void seedStorage(FakeBackend& backend) {
    auto world = std::make_shared<DevStorageWorld>(DevAccounts::of(backend));

    backend.on("GET", QStringLiteral("/storage/overview"), [world](const FakeHttpRequest& request) {
        FakeHttpReply failure;
        QList<DevStorageMember>* members = world->membersFor(request, &failure);
        if (!members) {
            return failure;
        }
        // Internal and external members both count towards the company's use.
        qint64 used = 0;
        QMap<QString, qint64> types;
        for (const DevStorageMember& m : *members) {
            used += m.used();
            const QMap<QString, qint64> own = devStorageTypeTotals(m);
            for (auto it = own.cbegin(); it != own.cend(); ++it) {
                types[it.key()] += it.value();
            }
        }
        // The used figure is text and the quota a number here; the member list sends its quota as
        // text.
        return FakeHttpReply::json(
            200, QJsonObject{{"data", QJsonObject{{"used_storage_bytes", QString::number(used)},
                                                  {"total_storage_bytes", kDevStorageQuota},
                                                  {"by_data_type", devStorageBreakdown(types)}}}});
    });

    backend.on(
        "GET", QStringLiteral("/storage/usage-report"), [world](const FakeHttpRequest& request) {
            FakeHttpReply failure;
            QList<DevStorageMember>* members = world->membersFor(request, &failure);
            if (!members) {
                return failure;
            }
            // Anything other than "monthly", including no value, gives the daily report.
            const bool monthly =
                request.query.queryItemValue(QStringLiteral("granularity")) == "monthly";
            QMap<QString, qint64> now;
            for (const DevStorageMember& m : *members) {
                const QMap<QString, qint64> own = devStorageTypeTotals(m);
                for (auto it = own.cbegin(); it != own.cend(); ++it) {
                    now[it.key()] += it.value();
                }
            }
            // Growth towards today's figures: the oldest point holds about half of them.
            const int points = monthly ? 6 : 14;
            // Read once, so all rows count back from the same day.
            const QDate today = QDate::currentDate();
            QJsonArray rows;
            for (int i = 0; i < points; ++i) {
                // The rows run from oldest to newest: the first has age points - 1 and the last
                // has age 0, which is today.
                const int age = points - 1 - i;
                QMap<QString, qint64> then;
                for (auto it = now.cbegin(); it != now.cend(); ++it) {
                    // Multiplies before dividing, since the fraction alone would round down to 0.
                    // The oldest of 6 months gets 7/12 of today's figure, the oldest of 14 days
                    // 15/28, and age 0 gives exactly today's.
                    then[it.key()] = it.value() * (2 * points - age) / (2 * points);
                }
                QJsonObject row{{"by_data_type", devStorageBreakdown(then)}};
                if (monthly) {
                    // Monthly rows name their month under "period", with a blank "label".
                    row.insert("label", QStringLiteral(" "));
                    // addMonths falls back to the last day of a shorter month, so counting back
                    // from the 31st neither skips nor repeats a month.
                    row.insert("period",
                               today.addMonths(-age).toString(QStringLiteral("MMM yyyy")));
                } else {
                    row.insert("label", today.addDays(-age).toString(QStringLiteral("dd MMM")));
                }
                rows.append(row);
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
        });

    backend.on("GET", QStringLiteral("/storage/members"), [world](const FakeHttpRequest& request) {
        FakeHttpReply failure;
        QList<DevStorageMember>* members = world->membersFor(request, &failure);
        if (!members) {
            return failure;
        }
        // Without member_type the internal members are listed.
        const bool external =
            request.query.queryItemValue(QStringLiteral("member_type")) == "external";
        // Decodes percent escapes before comparing; a search of blanks only counts as no search.
        const QString search =
            request.query.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded).trimmed();
        // A missing or non-numeric per_page reads as 0 and becomes 1; the upper limit is 100.
        const int perPage =
            qBound(1, request.query.queryItemValue(QStringLiteral("per_page")).toInt(), 100);
        QList<DevStorageMember> listed;
        // Both counts cover the whole company, whatever the search and member_type, while "total"
        // below counts only the listed rows.
        int internalCount = 0;
        int externalCount = 0;
        for (const DevStorageMember& m : *members) {
            (m.external ? externalCount : internalCount) += 1;
            if (m.external == external &&
                (search.isEmpty() || m.name.contains(search, Qt::CaseInsensitive))) {
                listed.append(m);
            }
        }
        // Largest use first, which is what gives the ranks their meaning. Equal members keep their
        // seeded order.
        std::stable_sort(listed.begin(), listed.end(),
                         [](const auto& a, const auto& b) { return a.used() > b.used(); });
        // Rounds up: 38 rows at 10 a page give 47 / 10 = 4 pages. An empty list still has one
        // page, which keeps the bounds for the page below in order.
        const int lastPage = qMax(1, int((listed.size() + perPage - 1) / perPage));
        // A page past the end gives the last page, not an empty one.
        const int page =
            qBound(1, request.query.queryItemValue(QStringLiteral("page")).toInt(), lastPage);
        QJsonArray rows;
        // On page 4 of 38 rows at 10 a page this runs from 30 to 37; qMin stops it at the end of
        // the list.
        for (int i = (page - 1) * perPage; i < qMin(int(listed.size()), page * perPage); ++i) {
            // The rank is the place in the filtered list and continues across pages, so a search
            // renumbers the members it finds.
            rows.append(devStorageRow(listed[i], i + 1));
        }
        return FakeHttpReply::json(
            200, QJsonObject{{"data", rows},
                             {"meta", QJsonObject{{"current_page", page},
                                                  {"last_page", lastPage},
                                                  {"per_page", perPage},
                                                  {"total", int(listed.size())}}},
                             {"total_storage_bytes", QString::number(kDevStorageQuota)},
                             {"internal_count", internalCount},
                             {"external_count", QString::number(externalCount)}});
    });

    backend.on(
        "GET", QStringLiteral("/storage/members/{id}"), [world](const FakeHttpRequest& request) {
            FakeHttpReply failure;
            QList<DevStorageMember>* members = world->membersFor(request, &failure);
            if (!members) {
                return failure;
            }
            const DevStorageMember* m = devStorageMember(*members, request.param("id"));
            if (!m) {
                return DevAccounts::error(404, QStringLiteral("Member not found."));
            }
            // There is no list here to take a rank from. The 0 only makes used_bytes go out as
            // text, and the "rank" entry it creates is removed again.
            QJsonObject detail = devStorageRow(*m, 0);
            detail.remove("rank");
            detail.insert("by_data_type", devStorageBreakdown(devStorageTypeTotals(*m)));
            QJsonArray sections;
            // Every section is listed, also those with no files. The array's size before each
            // append serves as the index, so sections 0 and 3 send their total as text.
            for (const char* section : kDevStorageSections) {
                const QString key = QString::fromLatin1(section);
                sections.append(QJsonObject{
                    {"section", key},
                    {"clearable", key != QLatin1String("ai_assistant")},
                    {"total_bytes", devStorageBytes(m->sectionTotal(key), int(sections.size()))},
                    {"by_data_type", devStorageBreakdown(m->files.value(key))}});
            }
            detail.insert("by_attachment_type", sections);
            return FakeHttpReply::json(200, QJsonObject{{"data", detail}});
        });

    backend.on("POST", QStringLiteral("/storage/members/{id}/clear"),
               [world](const FakeHttpRequest& request) {
                   FakeHttpReply failure;
                   QList<DevStorageMember>* members = world->membersFor(request, &failure);
                   if (!members) {
                       return failure;
                   }
                   DevStorageMember* m = devStorageMember(*members, request.param("id"));
                   if (!m) {
                       return DevAccounts::error(404, QStringLiteral("Member not found."));
                   }
                   // A body that is not a JSON object gives an empty section, which is refused
                   // below with 422.
                   const QJsonObject body = QJsonDocument::fromJson(request.body).object();
                   const QString section = body.value("section").toString();
                   // Refuses unknown names as well as ai_assistant. This has to agree with the
                   // "clearable" flag in the member's detail.
                   if (section == QLatin1String("ai_assistant") ||
                       !QList<QString>{"chat", "report", "note", "announcement", "meeting_minutes"}
                            .contains(section)) {
                       return DevAccounts::error(422,
                                                 QStringLiteral("This section cannot be cleared."),
                                                 QStringLiteral("section"));
                   }
                   // take() removes the entry and returns its bytes, or 0 if there is none, so a
                   // type named twice is counted once. With no data_types nothing is removed and
                   // the reply is still 200.
                   qint64 freed = 0;
                   for (const QJsonValue& type : body.value("data_types").toArray()) {
                       freed += m->files[section].take(type.toString());
                   }
                   printLine(QStringLiteral("STORAGE cleared %1 of %2 (%3 bytes)")
                                 .arg(section, m->name)
                                 .arg(freed));
                   return FakeHttpReply::json(200, QJsonObject{{"message", "Storage cleared."}});
               });
}
