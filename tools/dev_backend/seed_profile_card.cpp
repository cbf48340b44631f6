/*
 * Answers a request with a profile card put together from the account list, the chat world and a
 * fixed table of looks. The handler checks the sign-in, finds the person, derives the role in the
 * named conversation and then adds the position, company role and presence that cardLookFor picks
 * for the id. It stores nothing between requests, and the time of last activity is counted back
 * from the present, so its age stays constant.
 */
#include "dev_accounts.h"
#include "dev_chat_world.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QJsonObject>

// The profile card a member sees of another from a conversation (the sender's quick view):
// GET "/users/{id}/card?conversation=<slug>". Positions, company roles and presence are
// fixed per person, so the quick views show each kind of presence line.
namespace {

// An empty position stands for none and is sent as null.
struct CardLook {
    const char* position;
    const char* systemRole;
    const char* presence;
    // Seconds before now of the last activity; negative for none.
    qint64 lastActiveAgo;
};

// Returns a reference into a static table, so it stays valid after the call. For id 101 the
// character codes 49, 48 and 49 add up to 146, and 146 modulo 6 picks index 2, the supervisor. Ids
// with the same digits in another order, such as 110, share a look. Adding a row changes the
// divisor and so the look of existing ids.
const CardLook& cardLookFor(const QString& id) {
    static const CardLook looks[] = {
        {"Driver", "contractor", "offline", 3 * 86400},
        {"Accountant", "staff", "away", 900},
        {"Logistics Supervisor", "supervisor", "busy", 60},
        {"Warehouse Clerk", "staff", "available", 40 * 60},
        {"", "entry", "offline", -1},
        {"Site Engineer", "staff", "available", 120},
    };
    // A stable pick (qHash is seeded per process): the sum of the id's characters.
    uint sum = 0;
    for (const QChar c : id) {
        sum += c.unicode();
    }
    return looks[sum % (sizeof(looks) / sizeof(looks[0]))];
}

} // namespace

void seedProfileCard(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    DevChatWorld& world = DevChatWorld::of(backend);

    backend.on(
        "GET", QStringLiteral("/users/{id}/card"),
        [&accounts, &world](const FakeHttpRequest& request) {
            DevAccounts::User* viewer = accounts.signedInUser(request);
            if (!viewer) {
                return DevAccounts::unauthenticated();
            }
            const QString id = request.param(QStringLiteral("id"));
            QString name;
            QString email;
            // The chat world is asked first, so its name and email win when an id exists in both
            // places.
            if (const DevChatWorld::Person* person = world.person(id)) {
                name = person->name;
                email = person->email;
            } else if (const DevAccounts::User* user = accounts.user(id)) {
                name = user->name;
                email = user->email;
            } else {
                return DevAccounts::error(404, QStringLiteral("User not found."));
            }
            const QString slug =
                request.query.queryItemValue(QStringLiteral("conversation"), QUrl::FullyDecoded);
            QJsonValue chatRole = QJsonValue::Null;
            if (const DevChatWorld::Conversation* c = world.conversation(slug)) {
                // The creator is tested first because that person may also be in the participant
                // list. With creator 1 and participants 1, 101 and 102, the second position makes
                // 101 admin and leaves 102 a participant. Somebody outside the conversation keeps
                // null.
                if (c->creatorId == id) {
                    chatRole = QStringLiteral("owner");
                } else if (c->participantIds.contains(id)) {
                    chatRole = c->participantIds.indexOf(id) == 1 ? QStringLiteral("admin")
                                                                  : QStringLiteral("participant");
                }
            }
            const CardLook& look = cardLookFor(id);
            const QDateTime now = QDateTime::currentDateTimeUtc();
            return FakeHttpReply::json(
                200,
                QJsonObject{
                    {"data", QJsonObject{
                                 {"id", id},
                                 {"name", name},
                                 {"profile", QJsonValue::Null},
                                 {"profile_original", QJsonValue::Null},
                                 {"application_role",
                                  *look.position ? QJsonValue(QString::fromUtf8(look.position))
                                                 : QJsonValue(QJsonValue::Null)},
                                 {"system_role", QString::fromLatin1(look.systemRole)},
                                 {"chat_role", chatRole},
                                 {"email", email},
                                 {"department", QJsonValue::Null},
                                 {"presence_status", QString::fromLatin1(look.presence)},
                                 {"last_active_at", look.lastActiveAgo < 0
                                                        ? QJsonValue(QJsonValue::Null)
                                                        : QJsonValue(DevChatWorld::isoText(
                                                              now.addSecs(-look.lastActiveAgo)))},
                             }}});
        });
}
