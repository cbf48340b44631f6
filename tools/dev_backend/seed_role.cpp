#include "dev_accounts.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>

// The system role types every company shares (the role form's "Role" list).
void seedRole(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);

    backend.on(
        "GET", QStringLiteral("/system-role/list"), [&accounts](const FakeHttpRequest& request) {
            if (!accounts.signedInUser(request)) {
                return DevAccounts::unauthenticated();
            }
            static const QList<std::pair<const char*, const char*>> types = {
                {"Owner", "owner"},           {"BOD", "bod"},     {"Management", "management"},
                {"Supervisor", "supervisor"}, {"Staff", "staff"}, {"Contractor", "contractor"},
                {"Entry", "entry"},
            };
            QJsonArray rows;
            for (const auto& [name, key] : types) {
                rows.append(QJsonObject{{"name", name}, {"key", key}});
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
        });
}
