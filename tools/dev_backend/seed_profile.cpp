// The own profile of each user: GET and POST "/users/profile" (a photo, the member-since date,
// the last login and three signed-in devices, the one in use among them), signing a device out
// with DELETE "/users/devices/<id>" (which pushes "UserProfileUpdated" on the user's channel),
// and the debug switch that refuses the next save naming an upload once.
#include "dev_accounts.h"
#include "dev_console.h"
#include "dev_files.h"
#include "dev_uploads.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QJsonObject>

namespace {

// State that the handlers below share: the upload refusal switch and the set that decides which
// photo a profile shows.
struct DevProfiles {
    DevUploadSettling settling;
    // Users whose photo is still the seeded one (drawn by the roster's avatar route).
    QSet<QString> seededPhoto;
};

const QString kUserChannelPrefix = QStringLiteral("private-App.Models.User.");

// Starts from the account's JSON, made for the device that sent the request, and overrides
// profile_photo while the user is in seededPhoto. The address uses the host of the request, so for
// user 101 it ends in /dev-avatars/u101.png on that host.
QJsonObject profileJson(const DevAccounts& accounts, const DevProfiles& profiles,
                        const DevAccounts::User& user, const FakeHttpRequest& request) {
    QJsonObject json = accounts.userJson(user, accounts.sessionDeviceId(request));
    if (profiles.seededPhoto.contains(user.id)) {
        json.insert(
            "profile_photo",
            QStringLiteral("http://%1/dev-avatars/u%2.png").arg(devRequestHost(request), user.id));
    }
    return json;
}

} // namespace

void seedProfile(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    DevUploads& uploads = DevUploads::of(backend);
    // Allocated on the heap because the handlers capture it by reference and run after this
    // function has returned; a local would be gone by then.
    DevProfiles& profiles = *new DevProfiles;
    // Two devices besides the one the app signs in with.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Device ids count on across users: the first user gets 9001 and 9002, the second 9003 and
    // 9004.
    int next = 9001;
    for (const DevAccounts::User& seeded : accounts.users()) {
        // Looks the user up again to obtain a pointer it can write through, since the loop
        // variable is const. The id comes from the list itself.
        DevAccounts::User* user = accounts.user(seeded.id);
        user->devices.append({QString::number(next++), QStringLiteral("ios"),
                              QStringLiteral("iPhone 15"), QStringLiteral("dev-phone-") + user->id,
                              now.addDays(-2)});
        user->devices.append({QString::number(next++), QStringLiteral("web"),
                              QStringLiteral("Chrome on Windows"),
                              QStringLiteral("dev-web-") + user->id, now.addDays(-9)});
        profiles.seededPhoto.insert(user->id);
    }

    backend.on("GET", QStringLiteral("/users/profile"),
               accounts.signedIn([&accounts, &profiles](const FakeHttpRequest& request,
                                                        DevAccounts::User& user) {
                   return FakeHttpReply::json(
                       200, QJsonObject{{"data", profileJson(accounts, profiles, user, request)}});
               }));

    backend.on("POST", QStringLiteral("/users/profile"),
               accounts.signedIn([&accounts, &profiles, &uploads](const FakeHttpRequest& request,
                                                                  DevAccounts::User& user) {
                   const QJsonObject body = request.jsonObject();
                   const QString uploadId = body.value("upload_id").toString();
                   // Comes before the other checks and before any write to the user, so a refused
                   // save can be repeated with the same body.
                   if (profiles.settling.refuses(uploadId)) {
                       return DevUploadSettling::notCompleted();
                   }
                   const QString name = body.value("name").toString().trimmed();
                   if (name.isEmpty()) {
                       return DevAccounts::error(422, QStringLiteral("The name field is required."),
                                                 QStringLiteral("name"));
                   }
                   // A save without an upload id changes the name alone and keeps the photo.
                   if (!uploadId.isEmpty()) {
                       const DevUploads::Stored* stored = uploads.stored(uploadId);
                       // Someone else's upload gets the same reply as an unknown one. The name is
                       // not yet written at this point, so the failed save leaves the user as it
                       // was.
                       if (!stored || stored->ownerId != user.id) {
                           return DevAccounts::error(422, QStringLiteral("upload_not_found"));
                       }
                       user.photoUrl = stored->url;
                       // Has to go with the new photoUrl: while the id stays in the set,
                       // profileJson would go on replacing it with the seeded avatar.
                       profiles.seededPhoto.remove(user.id);
                   }
                   user.name = name;
                   printLine(QStringLiteral("PROFILE %1 saved (%2)")
                                 .arg(user.id, uploadId.isEmpty()
                                                   ? QStringLiteral("name")
                                                   : QStringLiteral("name and photo")));
                   return FakeHttpReply::json(
                       200, QJsonObject{{"message", "Profile updated."},
                                        {"data", profileJson(accounts, profiles, user, request)}});
               }));

    backend.on(
        "DELETE", QStringLiteral("/users/devices/{id}"),
        accounts.signedIn([&backend](const FakeHttpRequest& request, DevAccounts::User& user) {
            const QString id = request.param(QStringLiteral("id"));
            const qsizetype before = user.devices.size();
            // Searches only the caller's own devices, so an id found only under another user
            // leaves the size unchanged and gives 404.
            user.devices.removeIf(
                [&id](const DevAccounts::Device& device) { return device.id == id; });
            if (user.devices.size() == before) {
                return DevAccounts::error(404, QStringLiteral("Device not found."));
            }
            printLine(QStringLiteral("DEVICE %1 signed out of %2").arg(id, user.id));
            // Sent after the removal, so a client that reloads the profile on this event no longer
            // gets the device.
            backend.pushEvent(kUserChannelPrefix + user.id, QStringLiteral("UserProfileUpdated"),
                              QJsonObject{{"user_id", user.id}});
            return FakeHttpReply::json(200, QJsonObject{{"message", "Device removed."}});
        }));

    // Loopback only: {"settle_uploads": true} refuses the next save naming an upload once.
    backend.on(
        "POST", QStringLiteral("/debug/profile"), [&profiles](const FakeHttpRequest& request) {
            // The route is not wrapped in signedIn, so the peer address alone decides who may use
            // it.
            if (!request.peerAddress.isLoopback()) {
                return FakeHttpReply::json(403, QJsonObject{{"message", "forbidden"}});
            }
            // A missing or non-boolean value reads as false and turns the switch off.
            profiles.settling.set(request.jsonObject().value("settle_uploads").toBool());
            return FakeHttpReply::json(200, QJsonObject{{"settle_uploads", profiles.settling.on}});
        });
}
