// The archive: conversations archived before start, GET /conversation/archived, and POST
// archive and unarchive, which tell every member's private channel. An archived
// conversation keeps its messages (the archive shows them) but leaves every list: its list
// filter is parked until it is restored.
#include "dev_accounts.h"
#include "dev_chat_world.h"
#include "dev_console.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

using ArchivedConversation = DevChatWorld::Conversation;

// A user id is appended to form that user's private channel, so user 101 listens on
// "private-App.Models.User.101".
const QString kArchiveUserChannelPrefix = QStringLiteral("private-App.Models.User.");
// While a conversation is archived its aiAction holds this value. The archive route also tests for
// it to refuse archiving the same conversation twice.
const QString kArchivedListFilter = QStringLiteral("archived");
// With 36 seeded conversations user 1 starts with two pages, one of 30 rows and one of 6, so
// paging can be exercised at once.
constexpr int kArchivedPageSize = 30;
constexpr int kSeededArchivedCount = 36;

// What must be remembered while a conversation is archived. It exists from archiving until take()
// removes it on restore.
struct ArchiveRecord {
    QString filter; // the list filter to give back on restore
    // In UTC; the archive list is sorted by it, newest first.
    QDateTime at;
    QString byId;
    QString byName;
};

// Archive records by conversation id; one store per backend.
QHash<QString, ArchiveRecord>& archiveStore(FakeBackend& backend) {
    // Keyed by the backend's address and kept until the process ends. A first call for another
    // backend inserts into the outer hash and may move the inner ones, so fetch the store again
    // rather than keep the reference for long.
    static QHash<const FakeBackend*, QHash<QString, ArchiveRecord>> stores;
    return stores[&backend];
}

// Starts from the normal conversation row and lays the archive fields over it, so both kinds of
// row share one base.
QJsonObject archivedJson(DevChatWorld& world, ArchivedConversation& c, const ArchiveRecord& record,
                         const QString& viewerId) {
    QJsonObject row = world.conversationJson(c, viewerId);
    // c.aiAction reads "archived" at this point, so the filter the conversation came from has to
    // be taken from the record.
    row.insert("ai_action", record.filter);
    row.insert("is_archived", true);
    row.insert("archived_at", DevChatWorld::isoText(record.at));
    row.insert("archived_by", QJsonObject{{"id", record.byId}, {"name", record.byName}});
    return row;
}

// Pushes to every participant, the one who acted included, so that user's other clients hear of it
// too. The payload has only id and slug.
void announceArchive(FakeBackend& backend, const ArchivedConversation& c, const QString& event) {
    for (const QString& id : c.participantIds) {
        backend.pushEvent(kArchiveUserChannelPrefix + id, event,
                          QJsonObject{{"id", c.id}, {"slug", c.slug}});
    }
    printLine(QStringLiteral("CHAT   %1 %2").arg(c.slug, event));
}

// Old team groups of company 1 that user 1 archived over the past weeks.
void seedArchivedConversations(FakeBackend& backend, DevChatWorld& world) {
    // Nine topics, matching the i % 9 below; a topic added or removed needs that divisor changed
    // as well.
    static const char* const topics[] = {"Launch", "Audit",  "Offsite",  "Hiring", "Inventory",
                                         "Budget", "Vendor", "Training", "Expo"};
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 1; i <= kSeededArchivedCount; ++i) {
        ArchivedConversation group;
        // For example, i = 1 gives "Audit 2021 (1)" and i = 9 gives "Launch 2024 (9)".
        group.name = QStringLiteral("%1 %2 (%3)")
                         .arg(QString::fromLatin1(topics[i % 9]))
                         .arg(2020 + i % 5)
                         .arg(i);
        group.companyId = QStringLiteral("1");
        group.creatorId = QStringLiteral("1");
        group.participantIds = {QStringLiteral("1"), QStringLiteral("101"), QStringLiteral("102")};
        // Work goes on with the returned conversation, not the local group: its id keys the
        // archive record and its aiAction is the one to park.
        ArchivedConversation& c = world.createGroup(group);
        // Four messages, alternating between user 101 and user 1, so an opened archived chat has
        // something to show.
        for (int m = 0; m < 4; ++m) {
            DevChatWorld::Message message;
            message.senderId = m % 2 == 0 ? QStringLiteral("101") : QStringLiteral("1");
            message.content = m % 2 == 0
                                  ? QStringLiteral("Notes for %1, part %2").arg(c.name).arg(m)
                                  : QStringLiteral("Thanks, filed.");
            world.addMessage(c, message);
        }
        // Each group is archived seven hours before the previous one: 7 hours ago for i = 1, 252
        // hours (10.5 days) for i = 36. The record must be stored before the next statement
        // overwrites aiAction, or the original filter is lost.
        archiveStore(backend).insert(c.id, ArchiveRecord{c.aiAction, now.addSecs(-3600LL * 7 * i),
                                                         QStringLiteral("1"),
                                                         QStringLiteral("Aung Min Thu")});
        c.aiAction = kArchivedListFilter;
    }
}

} // namespace

// Seeds first, then registers the routes. The handlers hold references to the backend, world and
// accounts, which must therefore outlive them.
void seedArchive(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    DevChatWorld& world = DevChatWorld::of(backend);
    seedArchivedConversations(backend, world);

    backend.on("GET", QStringLiteral("/conversation/archived"),
               accounts.signedIn([&backend, &world](const FakeHttpRequest& request,
                                                    DevAccounts::User& user) {
                   // The conversation pointers are used only within this request; the records are
                   // copied.
                   QList<std::pair<ArchivedConversation*, ArchiveRecord>> rows;
                   const QHash<QString, ArchiveRecord>& store = archiveStore(backend);
                   for (auto it = store.begin(); it != store.end(); ++it) {
                       ArchivedConversation* c = world.conversationById(it.key());
                       // A record whose conversation no longer exists is skipped, and users see
                       // only conversations they take part in.
                       if (c && c->participantIds.contains(user.id)) {
                           rows.append({c, it.value()});
                       }
                   }
                   // QHash iterates in no fixed order, so without this sort a row could change
                   // pages between requests. Equal times fall back to the id, compared as text,
                   // which keeps the order total.
                   std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
                       return a.second.at != b.second.at ? a.second.at > b.second.at
                                                         : a.first->id > b.first->id;
                   });
                   // A missing, non-numeric, zero or negative page becomes page 1, since toInt()
                   // gives 0 for text it cannot parse.
                   const int page = std::max(1, request.query.queryItemValue("page").toInt());
                   // Rounds up: 36 rows give (36 + 29) / 30 = 2 pages. An empty archive still
                   // reports one page.
                   const int lastPage =
                       std::max(1, int((rows.size() + kArchivedPageSize - 1) / kArchivedPageSize));
                   QJsonArray data;
                   // Page 2 of 36 rows runs from index 30 to 35. A page past the last one gives an
                   // empty data array, not an error.
                   for (int i = (page - 1) * kArchivedPageSize;
                        i < std::min<int>(rows.size(), page * kArchivedPageSize); ++i) {
                       data.append(archivedJson(world, *rows[i].first, rows[i].second, user.id));
                   }
                   return FakeHttpReply::json(
                       200, QJsonObject{{"data", data},
                                        {"meta", QJsonObject{{"current_page", page},
                                                             {"last_page", lastPage},
                                                             {"per_page", kArchivedPageSize},
                                                             {"total", int(rows.size())}}}});
               }));

    backend.on(
        "POST", QStringLiteral("/conversation/{slug}/archive"),
        accounts.signedIn([&backend, &world, &accounts](const FakeHttpRequest& request,
                                                        DevAccounts::User& user) {
            ArchivedConversation* c = world.conversation(request.param("slug"));
            // An archived conversation is answered like a missing one. Archiving it again would
            // park "archived" as its own filter, and restoring could then never bring it back to a
            // list.
            if (!c || !world.canAccess(user.id, *c) || c->aiAction == kArchivedListFilter) {
                return DevAccounts::error(404, QStringLiteral("Conversation not found."));
            }
            // Membership may be null, in which case only having created the conversation gives the
            // right to archive it.
            const DevAccounts::Membership* membership = accounts.membership(user.id, c->companyId);
            const bool owner = membership && membership->role == QLatin1String("owner");
            if (!owner && c->creatorId != user.id) {
                return DevAccounts::error(403, QStringLiteral("You cannot archive this chat."));
            }
            // Takes the current filter before aiAction is overwritten below; the same record
            // serves the store and the reply.
            const ArchiveRecord record{c->aiAction, QDateTime::currentDateTimeUtc(), user.id,
                                       user.name};
            archiveStore(backend).insert(c->id, record);
            c->aiAction = kArchivedListFilter;
            announceArchive(backend, *c, QStringLiteral("ConversationArchived"));
            return FakeHttpReply::json(
                200, QJsonObject{{"data", archivedJson(world, *c, record, user.id)}});
        }));

    backend.on(
        "POST", QStringLiteral("/conversation/{slug}/unarchive"),
        accounts.signedIn([&backend, &world](const FakeHttpRequest& request,
                                             DevAccounts::User& user) {
            ArchivedConversation* c = world.conversation(request.param("slug"));
            // Here the store decides, not aiAction: without a record there is no filter to give
            // back, so the answer is 404.
            if (!c || !world.canAccess(user.id, *c) || !archiveStore(backend).contains(c->id)) {
                return DevAccounts::error(404, QStringLiteral("Conversation not found."));
            }
            // take() returns the record and removes it in one step, so a second unarchive request
            // gets 404.
            c->aiAction = archiveStore(backend).take(c->id).filter;
            // Restoring counts as a change to the conversation; archiving leaves updatedAt as it
            // was.
            c->updatedAt = world.stamp();
            announceArchive(backend, *c, QStringLiteral("ConversationUnarchived"));
            return FakeHttpReply::json(200,
                                       QJsonObject{{"data", world.conversationJson(*c, user.id)}});
        }));
}
