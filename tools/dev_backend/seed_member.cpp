#include "dev_accounts.h"
#include "dev_chat_world.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>

// The current company's roster, as the member pickers load it: the backend's users who
// belong to the company, its colleagues from the chat world, and a few people who only
// appear in the roster. Every route wants a signed-in user and reads that user's current
// company.
namespace {

struct RosterPerson {
    QString id;
    QString name;
    QString email;
    QString status; // "active", "pending" or "banned"
    QString role;   // system role key
};

// People who are in a company's roster but take part in no seeded conversation.
QList<RosterPerson> rosterOnly(const QString& companyId) {
    if (companyId == QLatin1String("1")) {
        return {
            {"105", "Khin Thida Win", "khinthidawin@shwepyitrading.com.mm", "active", "staff"},
            {"106", "Ye Yint Aung", "yeyintaung@shwepyitrading.com.mm", "active", "supervisor"},
            {"107", "Joanna Myint", "joannamyint@shwepyitrading.com.mm", "active", "staff"},
            {"108", "Phyo Wai Lin", "phyowailin@shwepyitrading.com.mm", "active", "contractor"},
            {"109", "Soe Moe Kyaw", "soemoekyaw@shwepyitrading.com.mm", "banned", "staff"},
        };
    }
    if (companyId == QLatin1String("3")) {
        return {
            {"204", "Thiri Nandar", "thirinandar@goldenlandlogistics.com.mm", "active", "staff"},
            {"205", "Aung Kyaw Moe", "aungkyawmoe@goldenlandlogistics.com.mm", "active", "entry"},
        };
    }
    return {};
}

QList<RosterPerson> rosterOf(DevAccounts& accounts, DevChatWorld& world, const QString& companyId) {
    QList<RosterPerson> roster;
    for (const DevAccounts::User& user : accounts.users()) {
        if (const DevAccounts::Membership* m = accounts.membership(user.id, companyId)) {
            roster.append({user.id, user.name, user.email,
                           m->pending ? QStringLiteral("pending") : QStringLiteral("active"),
                           m->role == QLatin1String("owner") ? QStringLiteral("owner")
                                                             : QStringLiteral("staff")});
        }
    }
    for (const DevChatWorld::Person& person : world.colleaguesOf(companyId)) {
        roster.append({person.id, person.name, person.email, QStringLiteral("active"),
                       QStringLiteral("staff")});
    }
    roster += rosterOnly(companyId);
    return roster;
}

QJsonObject memberJson(const RosterPerson& person, const DevAccounts::Company& company) {
    const bool active = person.status == QLatin1String("active");
    return {
        {"id", person.id},
        {"name", person.name},
        {"email", person.email},
        {"phone", QJsonValue::Null},
        {"role", QJsonObject{{"id", person.role}, {"name", person.role}, {"slug", person.role}}},
        {"active", active},
        {"status", person.status},
        {"created_at", DevChatWorld::isoText(company.createdAt)},
        {"profile", QJsonValue::Null},
        {"last_login", QJsonValue::Null},
        {"gem", QJsonValue::Null},
        {"is_bot", false},
        {"company", company.name},
        {"company_id", company.id},
    };
}

} // namespace

void seedMember(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    DevChatWorld& world = DevChatWorld::of(backend);

    backend.on("GET", QStringLiteral("/company/member-list/select"),
               [&accounts, &world](const FakeHttpRequest& request) {
                   DevAccounts::User* user = accounts.signedInUser(request);
                   if (!user) {
                       return DevAccounts::unauthenticated();
                   }
                   const DevAccounts::Membership* m =
                       accounts.membership(user->id, user->currentCompanyId);
                   const DevAccounts::Company* company = accounts.company(user->currentCompanyId);
                   if (!m || m->pending || !company) {
                       return DevAccounts::error(403, QStringLiteral("No current company."));
                   }
                   const QString status =
                       request.query.queryItemValue(QStringLiteral("status"), QUrl::FullyDecoded)
                           .trimmed();
                   static const QStringList statuses{"active", "pending", "banned"};
                   if (!status.isEmpty() && !statuses.contains(status)) {
                       return DevAccounts::error(422,
                                                 QStringLiteral("The selected status is invalid."),
                                                 QStringLiteral("status"));
                   }
                   QJsonArray rows;
                   for (const RosterPerson& person : rosterOf(accounts, world, company->id)) {
                       if (status.isEmpty() || person.status == status) {
                           rows.append(memberJson(person, *company));
                       }
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
               });
}
