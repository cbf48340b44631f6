// Shwe Pyi's lists in full for the "Chat & Report" page: unread counts up to 150, an open
// invitation, a conversation the user was banned from, a second client conversation and
// reports the user takes part in through a chat role beside one they do not.
#include "dev_chat_world.h"

#include <functional>

// Builds each conversation with group, adjusts the copy where a case needs it, then passes it to
// add, which stores it and fills in its messages. Fields such as pendingIds or bannedIds are
// therefore set before the call to add. Times count back from now, so the lists keep the same
// order on each run.
void DevChatWorld::seedChatLists(const QDateTime& now) {
    const QString company = QStringLiteral("1");
    const QString user = QStringLiteral("1");
    const QStringList lines = {
        QStringLiteral("Price list for next week is attached in the shared folder."),
        QStringLiteral("Can someone confirm the Mandalay delivery window?"),
        QStringLiteral("Stock count done for aisle C."),
        QStringLiteral("Please check the invoice numbers before sending."),
        QStringLiteral("Truck 3 is back from maintenance."),
    };
    // `unread` messages of colleagues the user has not seen, after a few that everyone saw.
    const auto add = [&](Conversation c, int unread, const QDateTime& last) {
        // c is moved from here, so the code below reads only the stored conversation.
        Conversation& added = addConversation(std::move(c));
        // Senders are taken from the other participants, so an unread message is not one the user
        // wrote.
        const QStringList others = [&] {
            QStringList ids = added.participantIds;
            ids.removeAll(user);
            return ids;
        }();
        // Three read messages come first, so a conversation with 0 unread still has content, and
        // one with 150 unread holds 153 messages.
        const int total = unread + 3;
        for (int i = 0; i < total; ++i) {
            // Oldest first, a minute apart, ending exactly at last: with a total of 4 the offsets
            // are -180, -120, -60 and 0 seconds.
            const QDateTime at = last.addSecs(-60 * qint64(total - 1 - i));
            // The fallback also keeps the modulo from dividing by zero when the user is the only
            // participant.
            const QString sender = others.isEmpty() ? user : others.at(i % others.size());
            Message& m = seedSeenMessage(added, sender, at, 20, [&](Message& message) {
                message.content = lines.at(i % lines.size());
            });
            // Only the newest messages lose the user's seen entry: with 1 unread out of 4, that is
            // just i = 3.
            if (i >= total - unread) {
                m.seenAt.remove(user);
            }
        }
        return added.slug;
    };
    const auto group = [&](const QString& slug, const QString& name, const QString& creator,
                           const QStringList& participants) {
        Conversation c;
        c.slug = slug;
        c.name = name;
        c.companyId = company;
        c.creatorId = creator;
        c.type = QStringLiteral("group");
        c.participantIds = participants;
        // Two days back is earlier than the oldest message seeded here, which is 30 hours and 2
        // minutes old.
        c.createdAt = now.addDays(-2);
        return c;
    };

    add(group(QStringLiteral("shwe-pyi-procurement-desk"), QStringLiteral("Procurement Desk"),
              QStringLiteral("102"), {"1", "101", "102"}),
        150, now.addSecs(-3600 * 2));
    add(group(QStringLiteral("shwe-pyi-sales-floor"), QStringLiteral("Sales Floor"), user,
              {"1", "103", "104"}),
        99, now.addSecs(-3600 * 3));
    add(group(QStringLiteral("shwe-pyi-yard-b"), QStringLiteral("Yard B"), QStringLiteral("104"),
              {"1", "104"}),
        1, now.addSecs(-3600 * 4));

    Conversation invitation =
        group(QStringLiteral("shwe-pyi-mandalay-branch"), QStringLiteral("Mandalay Branch Opening"),
              QStringLiteral("103"), {"1", "101", "103"});
    // The user stays in participantIds as well; the pending entry is what sets this conversation
    // apart.
    invitation.pendingIds = {user};
    add(std::move(invitation), 5, now.addSecs(-3600 * 5));

    Conversation banned =
        group(QStringLiteral("shwe-pyi-night-shift"), QStringLiteral("Night Shift Roster"),
              QStringLiteral("101"), {"1", "101", "102"});
    banned.bannedIds = {user};
    add(std::move(banned), 0, now.addSecs(-3600 * 6));

    Conversation client =
        group(QStringLiteral("shwe-pyi-mandalay-cement"),
              QStringLiteral("Shwe Pyi × Mandalay Cement Supply"), user, {"1", "101", "202"});
    client.external = true;
    add(std::move(client), 12, now.addSecs(-3600 * 7));

    // The user is a participant of each report, so chatRole alone decides whether they also hold a
    // chat role in it.
    const auto report = [&](const QString& slug, const QString& name, bool chatRole,
                            const QDateTime& last) {
        Conversation c = group(slug, name, QStringLiteral("102"), {"1", "102", "103"});
        c.aiAction = QStringLiteral("feed");
        if (chatRole) {
            c.chatRoleIds = {user};
        }
        add(std::move(c), 0, last);
    };
    report(QStringLiteral("shwe-pyi-weekly-sales-review"), QStringLiteral("Weekly Sales Review"),
           true, now.addSecs(-3600 * 30));
    report(QStringLiteral("shwe-pyi-delivery-incidents"),
           QStringLiteral("Delivery Incident Report"), true, now.addSecs(-3600 * 9));
    // One hour old, this is the most recent conversation of the whole set, and the one report
    // without a chat role for the user.
    report(QStringLiteral("shwe-pyi-finance-summary"), QStringLiteral("Finance Summary"), false,
           now.addSecs(-3600));
}
