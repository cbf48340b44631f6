#include "dev_accounts.h"
#include "dev_console.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QJsonDocument>
#include <QJsonObject>

// Companies whose chat policies read the app's fallbacks: Thiri Aung (user 3) owns
// "Yoma Craft Studio", which has neither policy setting, and "Bago Rice Traders", whose
// chatting policy is stored as "Restrict" and whose transparency policy is empty. A switch
// makes saving one setting key fail (loopback only):
//   curl -s -X POST localhost:8080/debug/company-settings -d '{"fail_key":"chatting_policy"}'
//   curl -s -X POST localhost:8080/debug/company-settings -d '{"fail_key":""}'
void seedChattingPolicy(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    const QString ownerId = accounts
                                .addUser(QStringLiteral("Thiri Aung"),
                                         {"email", QStringLiteral("thiriaung@yomacraft.com.mm")})
                                .id;
    DevAccounts::Company& yoma =
        accounts.addCompany(QStringLiteral("Yoma Craft Studio"), *accounts.user(ownerId));
    yoma.settings.clear();
    DevAccounts::Company& bago =
        accounts.addCompany(QStringLiteral("Bago Rice Traders"), *accounts.user(ownerId));
    bago.settings = {{"chatting_policy", "Restrict"}, {"transparency_policy", ""}};

    backend.on(
        "POST", QStringLiteral("/debug/company-settings"),
        [&accounts](const FakeHttpRequest& request) {
            if (!request.peerAddress.isLoopback()) {
                return DevAccounts::error(403,
                                          QStringLiteral("Only over loopback (127.0.0.1 or ::1)."));
            }
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            accounts.failingSettingKey = body.value(QStringLiteral("fail_key")).toString();
            printLine(accounts.failingSettingKey.isEmpty()
                          ? QStringLiteral("COMPANY SETTINGS saves succeed")
                          : QStringLiteral("COMPANY SETTINGS saves of %1 fail")
                                .arg(accounts.failingSettingKey));
            return FakeHttpReply::json(200, QJsonObject{{"fail_key", accounts.failingSettingKey}});
        });
}
