#include "dev_accounts.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>

// The AI behaviours ("gems") of each company, as the behaviour pickers list them.
namespace {

struct Behaviour {
    QString id;
    QString name;
    bool active = true;
};

QList<Behaviour> behavioursOf(const QString& companyId) {
    if (companyId == QLatin1String("1")) {
        return {
            {"g-11", "Sales Assistant", true},
            {"g-12", "Customer Support", true},
            {"g-13", "Import Paperwork Helper", true},
            {"g-14", "Price List Bot", false},
        };
    }
    if (companyId == QLatin1String("3")) {
        return {
            {"g-31", "Route Planner", true},
            {"g-32", "Customs Checklist", true},
        };
    }
    return {};
}

} // namespace

void seedAi(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);

    backend.on("GET", QStringLiteral("/gems/options"), [&accounts](const FakeHttpRequest& request) {
        DevAccounts::User* user = accounts.signedInUser(request);
        if (!user) {
            return DevAccounts::unauthenticated();
        }
        const DevAccounts::Membership* m = accounts.membership(user->id, user->currentCompanyId);
        if (!m || m->pending) {
            return DevAccounts::error(403, QStringLiteral("No current company."));
        }
        const QString status =
            request.query.queryItemValue(QStringLiteral("status"), QUrl::FullyDecoded).trimmed();
        if (!status.isEmpty() && status != QLatin1String("active") &&
            status != QLatin1String("inactive")) {
            return DevAccounts::error(422, QStringLiteral("The selected status is invalid."),
                                      QStringLiteral("status"));
        }
        QJsonArray rows;
        for (const Behaviour& b : behavioursOf(user->currentCompanyId)) {
            if (status.isEmpty() || b.active == (status == QLatin1String("active"))) {
                rows.append(QJsonObject{{"id", b.id}, {"name", b.name}});
            }
        }
        return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
    });
}
