// A group's name and picture: POST "/conversation/<slug>" with "name" or "upload_id" answers
// the updated conversation and tells every account member ("ConversationModified"); a switch
// makes those writes fail, another answers "upload_not_completed" the first time an upload is
// named. And "Members 2000", a group of Shwe Pyi with 2,000 members of every role, some
// pending and two outside invitations, so a long member list can be seen.
#include "dev_accounts.h"
#include "dev_chat_world.h"
#include "dev_console.h"
#include "dev_uploads.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QJsonObject>

#include <memory>

namespace {

// The account's id is appended to this to name its private channel: id 7 listens on
// "private-App.Models.User.7".
const QString kGroupInfoUserChannelPrefix = QStringLiteral("private-App.Models.User.");

// One instance is shared by the update route, which reads it, and the debug route, which writes
// it. It starts with writes allowed.
struct GroupInfoSwitches {
    bool failUpdates = false;
    DevUploadSettling settling;
};

} // namespace

// Every check runs before the first write, so a refused request leaves the conversation exactly as
// it was and no event goes out. After the writes come one new time stamp, the events and the
// answer, in that order, so all of them show the same state.
void registerConversationUpdate(FakeBackend& backend) {
    // Both handlers outlive this function and each holds a copy of the pointer, which keeps the
    // switches alive.
    auto switches = std::make_shared<GroupInfoSwitches>();
    // Registered before the fixed two-segment routes ("/conversation/create"), which win.
    backend.on(
        "POST", QStringLiteral("/conversation/{slug}"),
        [&backend, switches](const FakeHttpRequest& request) {
            DevAccounts& accounts = DevAccounts::of(backend);
            DevChatWorld& world = DevChatWorld::of(backend);
            DevAccounts::User* user = accounts.signedInUser(request);
            if (!user) {
                return DevAccounts::unauthenticated();
            }
            DevChatWorld::Conversation* c =
                world.conversation(request.param(QStringLiteral("slug")));
            // An unknown slug and a conversation the user may not see get the same 404, so the
            // answer does not tell them apart.
            if (!c || !world.canAccess(user->id, *c)) {
                return DevAccounts::error(404, QStringLiteral("Conversation not found."));
            }
            // Checked after sign-in and access, so 401 and 404 still come first while the switch
            // is on.
            if (switches->failUpdates) {
                return DevAccounts::error(500,
                                          QStringLiteral("The conversation could not be updated."));
            }
            const QJsonObject body = request.jsonObject();
            // Presence is tested, not content: {"name": "  "} is a rename with a blank name and
            // fails on that field below, while {} has nothing to update.
            const bool renames = body.contains(QLatin1String("name"));
            // Going through QVariant accepts a number as well as a string: 42 and "42" both become
            // "42". A missing or null id becomes an empty string, which means no new picture.
            const QString upload = body.value(QLatin1String("upload_id")).toVariant().toString();
            if (!renames && upload.isEmpty()) {
                return DevAccounts::error(422, QStringLiteral("Nothing to update."));
            }
            QString name;
            if (renames) {
                name = body.value(QLatin1String("name")).toString().trimmed();
                if (name.isEmpty()) {
                    return DevAccounts::error(422, QStringLiteral("The name is required."),
                                              QStringLiteral("name"));
                }
            }
            QString photo;
            if (!upload.isEmpty()) {
                // Asked before the lookup, so an upload refused here answers "not completed"
                // whether or not the store knows it.
                if (switches->settling.refuses(upload)) {
                    return DevUploadSettling::notCompleted();
                }
                const DevUploads::Stored* stored = DevUploads::of(backend).stored(upload);
                if (!stored) {
                    return DevAccounts::error(422, QStringLiteral("upload_not_found"),
                                              QStringLiteral("upload_id"));
                }
                // Only remembered for now. A valid name sent with an unknown upload must not be
                // half applied.
                photo = stored->url;
            }
            if (renames) {
                c->name = name;
                printLine(QStringLiteral("CHAT   %1 renamed %2 to \"%3\"")
                              .arg(user->name, c->slug, name));
            }
            if (!photo.isEmpty()) {
                c->photo = photo;
                printLine(
                    QStringLiteral("CHAT   %1 changed the picture of %2").arg(user->name, c->slug));
            }
            // Set before any JSON is built, so the events and the answer are made from the
            // finished conversation.
            c->updatedAt = world.stamp();
            // The JSON is built anew for each account because conversationJson takes the viewer's
            // id. One shared payload would show everybody the same viewer's version.
            for (const QString& id : world.accountParticipants(*c)) {
                backend.pushEvent(kGroupInfoUserChannelPrefix + id,
                                  QStringLiteral("ConversationModified"),
                                  world.conversationJson(*c, id));
            }
            return FakeHttpReply::json(200,
                                       QJsonObject{{"data", world.conversationJson(*c, user->id)}});
        });

    // Both keys are optional and the answer reports the state of both switches, so posting {} just
    // reads them.
    backend.on("POST", QStringLiteral("/debug/conversation-update"),
               [switches](const FakeHttpRequest& request) {
                   if (!request.peerAddress.isLoopback()) {
                       return FakeHttpReply::json(403, QJsonObject{{"message", "forbidden"}});
                   }
                   const QJsonObject body = request.jsonObject();
                   // A key left out keeps its switch as it is. A value that is not a JSON boolean
                   // counts as false.
                   if (body.contains(QLatin1String("fail_updates"))) {
                       switches->failUpdates = body.value(QLatin1String("fail_updates")).toBool();
                   }
                   if (body.contains(QLatin1String("settle_uploads"))) {
                       switches->settling.set(body.value(QLatin1String("settle_uploads")).toBool());
                   }
                   return FakeHttpReply::json(
                       200, QJsonObject{{"fail_updates", switches->failUpdates},
                                        {"settle_uploads", switches->settling.on}});
               });
}

// The whole group follows from the index i, so each start gives the same people, roles and pending
// members. Changing a divisor below moves members between the cases.
void seedLargeGroup(FakeBackend& backend) {
    DevChatWorld& world = DevChatWorld::of(backend);
    // Includes user 1, the creator. The loop starts at 1 and adds the other 1,999.
    constexpr int kMembers = 2000;
    static const char* const kSystemRoles[] = {"bod",   "management", "supervisor",
                                               "staff", "contractor", "entry"};
    static const char* const kGivenNames[] = {"Aung", "Hla", "Khin", "Min", "Mya",
                                              "Nay",  "Nu",  "Phyo", "Su",  "Thant",
                                              "Thet", "Tin", "Win",  "Yin", "Zaw"};
    static const char* const kFamilyNames[] = {"Aye",   "Htun", "Kyaw", "Lwin",  "Moe", "Myint",
                                               "Naing", "Oo",   "Soe",  "Thein", "Tun", "Zin"};
    DevChatWorld::Conversation group;
    group.slug = QStringLiteral("shwe-pyi-members-2000");
    group.name = QStringLiteral("Members 2000");
    group.companyId = QStringLiteral("1");
    group.creatorId = QStringLiteral("1");
    group.type = QStringLiteral("group");
    group.external = true;
    group.createdAt = world.stamp().addDays(-1);
    group.participantIds.append(QStringLiteral("1"));
    for (int i = 1; i < kMembers; ++i) {
        // Ids run from 50001 to 51999.
        const QString id = QString::number(50000 + i);
        // The divisors must match the table sizes, 15 and 12. i = 16 gives kGivenNames[1] and
        // kFamilyNames[1], so "Hla Htun 16". The pairs repeat after 180 members, and the number at
        // the end keeps the names distinct.
        const QString name =
            QStringLiteral("%1 %2 %3")
                .arg(QLatin1String(kGivenNames[i % 15]), QLatin1String(kFamilyNames[(i / 15) % 12]))
                .arg(i);
        DevChatWorld::Person person{id, name, QStringLiteral("member%1@shwepyi.example").arg(i),
                                    QString::fromLatin1(kSystemRoles[i % 6])};
        // Member 7 would get "management" from 7 % 6 = 1; this makes that one an outside user
        // instead.
        if (i == 7) {
            person.systemRole = QStringLiteral("external_user");
        }
        world.addPerson(person);
        group.participantIds.append(id);
        // Every role key, both spellings of "admin", and one key outside the four.
        QString role = QStringLiteral("participant");
        // The first match wins, so the order matters for shared multiples: 1261 is 13 * 97 and
        // becomes "admin", 1157 is 13 * 89 and becomes "Admin", and neither is an observer. This
        // gives 20 members with "admin" and 22 with "Admin".
        if (i % 97 == 0) {
            role = QStringLiteral("admin");
        } else if (i % 89 == 0) {
            role = QStringLiteral("Admin");
        } else if (i % 13 == 0) {
            role = QStringLiteral("observer");
        } else if (i == 5) {
            // 5 is a multiple of none of the divisors above, so this branch is reached.
            role = QStringLiteral("moderator");
        }
        group.roles.insert(id, role);
        // Seven members are pending (250 to 1750) and six are banned (333 to 1998). No index below
        // 2,000 is a multiple of both. All of them stay in participantIds and keep their role as
        // well.
        if (i % 250 == 0) {
            group.pendingIds.append(id);
        } else if (i % 333 == 0) {
            group.bannedIds.append(id);
        }
    }
    // Added last, when every member already exists as a person and the lists are complete.
    world.addConversation(group);
}
