// The Google Calendar link of each user: the status, a consent address on a loopback page of
// this backend (opening it links the account and pushes "GoogleCalendarConnected" on the
// user's channel, as the real consent flow's return does), and unlinking.
#include "dev_accounts.h"
#include "dev_console.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

namespace {

struct DevGoogleLinks {
    // User id → the linked Google address.
    QHash<QString, QString> linked;
    // Consent state → the user who asked for it.
    QHash<QString, QString> pending;
};

QJsonObject statusJson(const DevGoogleLinks& links, const QString& userId) {
    const auto found = links.linked.constFind(userId);
    const bool connected = found != links.linked.constEnd();
    return QJsonObject{{"data", QJsonArray{QJsonObject{
                                    {"provider", "google"},
                                    {"connected", connected},
                                    {"email", connected ? QJsonValue(*found) : QJsonValue()}}}}};
}

} // namespace

void seedGoogleCalendar(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    DevGoogleLinks& links = *new DevGoogleLinks;

    backend.on("GET", QStringLiteral("/calendar/integrations/status"),
               accounts.signedIn([&links](const FakeHttpRequest&, DevAccounts::User& user) {
                   return FakeHttpReply::json(200, statusJson(links, user.id));
               }));

    backend.on(
        "GET", QStringLiteral("/calendar/google/connect"),
        accounts.signedIn([&links, &backend](const FakeHttpRequest&, DevAccounts::User& user) {
            const QString state = QUuid::createUuid().toString(QUuid::WithoutBraces);
            links.pending.insert(state, user.id);
            return FakeHttpReply::json(
                200, QJsonObject{{"auth_url",
                                  backend.httpBaseUrl() + "/dev/google/consent?state=" + state}});
        }));

    backend.on("POST", QStringLiteral("/calendar/google/disconnect"),
               accounts.signedIn([&links](const FakeHttpRequest&, DevAccounts::User& user) {
                   links.linked.remove(user.id);
                   printLine(QStringLiteral("GOOGLE CALENDAR unlinked %1").arg(user.id));
                   return FakeHttpReply::json(200, QJsonObject{{"message", "disconnected"}});
               }));

    // What the browser shows: the account is linked and the app hears of it.
    backend.on("GET", QStringLiteral("/dev/google/consent"),
               [&links, &accounts, &backend](const FakeHttpRequest& request) {
                   const QString userId =
                       links.pending.take(request.query.queryItemValue(QStringLiteral("state")));
                   const DevAccounts::User* user = accounts.user(userId);
                   if (!user) {
                       return FakeHttpReply::text(404, QStringLiteral("This link has expired."));
                   }
                   links.linked.insert(userId, user->email);
                   printLine(QStringLiteral("GOOGLE CALENDAR linked %1").arg(userId));
                   backend.pushEvent(QStringLiteral("private-App.Models.User.") + userId,
                                     QStringLiteral("GoogleCalendarConnected"),
                                     QJsonObject{{"email", user->email}});
                   return FakeHttpReply::text(
                       200, QStringLiteral("Google Calendar linked. You can go back to the app."));
               });
}
