/*
 * Answers three GET routes under /token-usage/members from one member list that is built at
 * registration and not changed afterwards. Each handler first settles the caller's current
 * company, or returns the failure reply, and only then filters the list or looks up an id. The
 * members and their figures are the same for every company; the role alone differs, worked out on
 * each request from the member's position in the list. That is why the code passes indexes around
 * and not members. The daily consumption is computed from the member's usages when asked for.
 */
#include "dev_accounts.h"
#include "dev_paging.h"
#include "dev_roles.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <memory>
#include <optional>

// Each company's AI token usage: 40 members, 15 a page, searched by name and filtered by
// role_id over the company's roles. Their usages cover the meter's cases: under the limit, at
// 75 % and at 95 %, over it, unlimited (a provider without a total), none at all, a limit of
// 0 and one without department. Every member has a detail and 30 days of consumption.
namespace {

struct DevTokenUsage {
    const char* provider;
    // No value means no limit and is sent as null, while 0 is a real limit of nothing.
    std::optional<qint64> total;
    qint64 used;
};

struct DevTokenMember {
    QString id;
    QString name;
    QString email;
    QString roleIndexName;
    std::optional<QString> department;
    QList<DevTokenUsage> usages;
};

// The constructor reads entries 0 to 39, so there must be at least 40 names. A name's place also
// decides its member's id, department, usages and role.
const char* const kDevTokenNames[] = {
    "Aung Min",    "Aye Aye Khaing", "Thida Win",    "Kyaw Zin Htet", "Su Mon",
    "Ko Ko Naing", "Hnin Ei Phyu",   "Zaw Lin Oo",   "May Thu Kyaw",  "Nay Lin Aung",
    "Ei Mon Kyaw", "Htet Aung",      "Khin Myo Thu", "Min Thant",     "Phyo Wai",
    "Sandar Lin",  "Thant Zin",      "Wai Yan Soe",  "Yamin Aye",     "Zin Mar Oo",
    "Aung Ko Ko",  "Chaw Su Hlaing", "Hein Htet",    "Kaung Myat",    "Lwin Moe",
    "Myat Noe",    "Nandar Hlaing",  "Pyae Sone",    "Shwe Yee Win",  "Thet Paing",
    "Tun Tun",     "Win Htut",       "Yoon Nadi",    "Zaw Htike",     "Arkar Min",
    "Ei Thandar",  "Hsu Myat",       "Kyaw Swar",    "Nilar Win",     "Thura Aung",
};

const char* const kDevTokenDepartments[] = {"Sales", "Finance", "Operations", "Marketing",
                                            "Engineering"};

// Indexes 0 to 5 are the special cases set by hand; the rest get one provider each by formula.
QList<DevTokenUsage> devTokenUsagesFor(int index) {
    switch (index) {
    case 0: // at 75 %
        return {{"chatgpt", 100000, 45000}, {"claude", 100000, 30000}};
    case 1: // at 95 %
        return {{"gemini", 200000, 190000}};
    case 2: // over the limit
        return {{"chatgpt", 50000, 62000}};
    case 3: // unlimited
        return {{"chatgpt", std::nullopt, 1250000}, {"claude", 500000, 120000}};
    case 4: // no usages
        return {};
    case 5: // a limit of 0
        return {{"deepseek", 0, 0}};
    default:
        break;
    }
    const char* const providers[] = {"chatgpt", "gemini", "claude", "deepseek"};
    // Provider and limit both follow index % 4, so chatgpt goes with 100000, gemini with 150000,
    // claude with 200000 and deepseek with 250000. The share used is (index * 13) % 90 percent, so
    // these members stay below 90 %. Index 6 gives 200000 and 78 %, that is 156000 used by claude.
    const qint64 total = 100000 + 50000 * (index % 4);
    const qint64 used = (total * ((index * 13) % 90)) / 100;
    return {{providers[index % 4], total, used}};
}

QJsonObject devTokenMemberJson(const DevTokenMember& member, const QString& role) {
    QJsonArray usages;
    for (const DevTokenUsage& usage : member.usages) {
        QJsonObject json{{"provider", usage.provider}, {"used", usage.used}};
        // The key is written in both cases, so an unlimited provider shows as "total": null and
        // not as a missing field.
        json.insert("total", usage.total ? QJsonValue(*usage.total) : QJsonValue());
        usages.append(json);
    }
    return QJsonObject{
        {"user", QJsonObject{{"id", member.id},
                             {"name", member.name},
                             {"email", member.email},
                             {"profile_url", ""}}},
        {"role", role},
        {"department", member.department ? QJsonValue(*member.department) : QJsonValue()},
        {"usages", usages}};
}

// Holds the backend and the accounts by reference, so both must outlive it.
class DevTokenUsageWorld {
public:
    explicit DevTokenUsageWorld(FakeBackend& backend)
        : backend_(backend), accounts_(DevAccounts::of(backend)) {
        for (int i = 0; i < 40; ++i) {
            DevTokenMember member;
            // Padded to two digits: the ids run from tu-member-01 to tu-member-40, one ahead of
            // the index.
            member.id = QStringLiteral("tu-member-%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            member.name = QString::fromLatin1(kDevTokenNames[i]);
            member.email =
                member.name.toLower().remove(u' ') + QStringLiteral("@shwepyitrading.example");
            // tu-member-07 is the one without a department. Its usages come from the formula, so
            // this case doesn't mix with the special usages.
            if (i != 6) {
                member.department = QString::fromLatin1(kDevTokenDepartments[i % 5]);
            }
            member.usages = devTokenUsagesFor(i);
            members_.append(member);
        }
    }

    // The current company's id; the 401 or 403 reply when there is none.
    std::optional<QString> companyFor(const FakeHttpRequest& request, FakeHttpReply* failure) {
        DevAccounts::User* user = accounts_.signedInUser(request);
        if (!user) {
            *failure = DevAccounts::unauthenticated();
            return std::nullopt;
        }
        // A membership that is still pending counts as none, so such a user gets the 403 as well.
        const DevAccounts::Membership* m = accounts_.membership(user->id, user->currentCompanyId);
        if (!m || m->pending) {
            *failure = DevAccounts::error(403, QStringLiteral("No current company."));
            return std::nullopt;
        }
        return user->currentCompanyId;
    }

    // The member's role among the company's roles, round the list.
    const DevRoles::Role* roleOf(const QString& companyId, int index) {
        // The roles are read anew on each call, so a change to the company's roles shows at once.
        // With 3 roles, index 7 gets 7 % 3 = 1, the second role. The empty test also keeps the
        // modulo from dividing by zero.
        QList<DevRoles::Role>& roles = DevRoles::of(backend_).rolesOf(companyId);
        if (roles.isEmpty()) {
            return nullptr;
        }
        return &roles[index % roles.size()];
    }

    // The index must be valid for members_. A company without roles gives an empty role name.
    QJsonObject json(const QString& companyId, int index) {
        const DevRoles::Role* role = roleOf(companyId, index);
        return devTokenMemberJson(members_[index], role ? role->name : QString());
    }

    int indexOf(const QString& id) const {
        for (int i = 0; i < members_.size(); ++i) {
            if (members_[i].id == id) {
                return i;
            }
        }
        return -1;
    }

    FakeBackend& backend_;
    DevAccounts& accounts_;
    QList<DevTokenMember> members_;
};

} // namespace

void seedTokenUsage(FakeBackend& backend) {
    // Each handler keeps its own shared pointer, so the world lives on after this function
    // returns.
    auto world = std::make_shared<DevTokenUsageWorld>(backend);
    backend.on(
        "GET", QStringLiteral("/token-usage/members"), [world](const FakeHttpRequest& request) {
            FakeHttpReply failure;
            const std::optional<QString> company = world->companyFor(request, &failure);
            if (!company) {
                return failure;
            }
            // A key that is absent gives an empty string, which the filters below take as "no
            // filter".
            const auto value = [&request](const char* key) {
                return request.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded)
                    .trimmed();
            };
            const QString search = value("search");
            const QString roleId = value("role_id");
            QList<int> matching;
            // A member must pass both filters. Indexes into the full list are collected, because
            // the role depends on that position and would change if the matches were numbered
            // afresh.
            for (int i = 0; i < world->members_.size(); ++i) {
                if (!search.isEmpty() &&
                    !world->members_[i].name.contains(search, Qt::CaseInsensitive)) {
                    continue;
                }
                const DevRoles::Role* role = world->roleOf(*company, i);
                // When the company has no roles, a given role_id matches nobody.
                if (!roleId.isEmpty() && (!role || role->id != roleId)) {
                    continue;
                }
                matching.append(i);
            }
            // toInt gives 0 for a missing or non-numeric page, and max turns that and negative
            // numbers into page 1.
            const int page = std::max(1, value("page").toInt());
            const int perPage = std::clamp(value("per_page").toInt(), 1, 100);
            return FakeHttpReply::json(
                200, devPage(page, perPage, matching.size(), [&](qsizetype row) {
                    return QJsonValue(world->json(*company, matching[int(row)]));
                }));
        });
    backend.on(
        "GET", QStringLiteral("/token-usage/members/{id}"),
        [world](const FakeHttpRequest& request) {
            FakeHttpReply failure;
            const std::optional<QString> company = world->companyFor(request, &failure);
            if (!company) {
                return failure;
            }
            const int index = world->indexOf(request.param(QStringLiteral("id")));
            if (index < 0) {
                return DevAccounts::error(404, QStringLiteral("member_not_found"));
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", world->json(*company, index)}});
        });
    backend.on("GET", QStringLiteral("/token-usage/members/{id}/consumption"),
               [world](const FakeHttpRequest& request) {
                   FakeHttpReply failure;
                   // The company is needed for access only; the figures below don't depend on it.
                   if (!world->companyFor(request, &failure)) {
                       return failure;
                   }
                   const int index = world->indexOf(request.param(QStringLiteral("id")));
                   if (index < 0) {
                       return DevAccounts::error(404, QStringLiteral("member_not_found"));
                   }
                   // 30 days up to today, the member's use spread with a weekly rhythm.
                   const DevTokenMember& member = world->members_[index];
                   // Adds up the use of all providers, whatever their limits.
                   qint64 used = 0;
                   for (const DevTokenUsage& usage : member.usages) {
                       used += usage.used;
                   }
                   const QDate today = QDate::currentDate();
                   QJsonArray rows;
                   // Counts down so that the oldest day comes first and today last.
                   for (int day = 29; day >= 0; --day) {
                       // The weight runs from 1 to 7 and drops by 2 on today and every seventh day
                       // before it. Index 0 has used 75000: today weighs 3 + 0 - 2 = 1 and gives
                       // 625 tokens, yesterday weighs 3 + 2 = 5 and gives 3125.
                       const int weight = 3 + ((day * 7 + index) % 5) - (day % 7 == 0 ? 2 : 0);
                       // A member without any use still gets all 30 rows, each with 0 tokens.
                       rows.append(QJsonObject{{"date", today.addDays(-day).toString(Qt::ISODate)},
                                               {"tokens", used > 0 ? used * weight / 120 : 0}});
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
               });
}
