#include "dev_accounts.h"
#include "dev_world.h"

#include "fake_backend.h"

// The health check and channel authorisation are built into FakeBackend; the core area
// says whom a presence subscription is signed for: the signed-in user whose token asked,
// so relayed whispers name their real sender. An instance without a sign-in (open channel
// authorisation) is signed as user 1.
void seedCore(FakeBackend& backend) {
    backend.setPresenceUser(1, QJsonObject{{"id", 1}, {"name", "Dev User"}});
    DevAccounts& accounts = DevAccounts::of(backend);
    backend.setPresenceMemberOf(
        [&accounts](const FakeHttpRequest& request) -> std::optional<FakeBackend::PresenceMember> {
            const DevAccounts::User* user = accounts.signedInUser(request);
            if (!user) {
                return std::nullopt;
            }
            bool numeric = false;
            const qint64 number = user->id.toLongLong(&numeric);
            const QJsonValue id = numeric ? QJsonValue(number) : QJsonValue(user->id);
            return FakeBackend::PresenceMember{id, QJsonObject{{"id", id}, {"name", user->name}}};
        });
}
