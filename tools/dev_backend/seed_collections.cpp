// The collections world: each user's folders of conversations per company, with the REST of
// "/collections" (list, delta sync and check, detail, create, update, delete, filing and
// taking out), the delta of one collection's conversations, the five socket events of the
// changes made here on the user's private channel (so a second running app follows), and the
// answers to the "client-collection-check" and "client-collection-conversations-check"
// whispers. A filed conversation leaves its owner's flat chat and client lists and carries
// `collection_id`.
#include "dev_accounts.h"

#include "dev_chat_world.h"
#include "dev_console.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Serves both ways: a user id is appended to build the channel for pushes, and the same prefix is
// cut off a whisper's channel to get the id back, so "private-App.Models.User.1" belongs to user
// "1".
const QString kCollectionUserChannelPrefix = QStringLiteral("private-App.Models.User.");
const QString kCollectionCheckEvent = QStringLiteral("client-collection-check");
const QString kCollectionConversationsCheckEvent =
    QStringLiteral("client-collection-conversations-check");

// One row per collection, owned by a single user within a single company. Ids are kept as text
// because they are compared with route parameters and JSON values as strings.
struct DevCollection {
    QString id;
    QString userId;
    QString companyId;
    QString title;
    QString colorCode;
    QString icon;
    bool passwordProtected = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    // A deleted collection keeps its row as a tombstone: the delta can then report is_deleted, and
    // the row's updatedAt still counts towards the newest time in check().
    bool deleted = false;
    // Newest filed first.
    QStringList conversationIds;
};

// Holds the rows of all users and companies in one vector, so each lookup filters by owner. It
// keeps a reference to the chat world, which must outlive it, and stamps conversations there
// whenever their filing changes.
class DevCollections {
public:
    explicit DevCollections(DevChatWorld& chats) : chats_(chats) {}

    // Rows are appended but not erased. The pointers handed out by find() and holding() point into
    // this vector, so they hold only until the next push_back, which may move all rows.
    std::vector<DevCollection> collections;
    // The seed takes 901 to 903, so the first collection created over REST gets 904.
    int nextId = 901;

    // Another user's id, an id from another company and a deleted row all give nullptr, so a
    // caller can't tell them apart and answers each the same way.
    DevCollection* find(const QString& userId, const QString& companyId, const QString& id) {
        for (DevCollection& collection : collections) {
            if (collection.id == id && collection.userId == userId &&
                collection.companyId == companyId && !collection.deleted) {
                return &collection;
            }
        }
        return nullptr;
    }

    // The user's collection holding the conversation (any company), or none.
    DevCollection* holding(const QString& userId, const QString& conversationId) {
        // Returning the first match is enough: file() takes a conversation out of its old
        // collection before adding it to a new one, so a user has it in one live collection at
        // most.
        for (DevCollection& collection : collections) {
            if (collection.userId == userId && !collection.deleted &&
                collection.conversationIds.contains(conversationId)) {
                return &collection;
            }
        }
        return nullptr;
    }

    QJsonObject json(const DevCollection& collection) const {
        return QJsonObject{
            {"id", collection.id},
            {"title", collection.title},
            {"color_code", collection.colorCode},
            {"icon", collection.icon},
            {"is_password_protected", collection.passwordProtected},
            {"is_deleted", collection.deleted},
            {"conversations_count", int(collection.conversationIds.size())},
            {"created_at", DevChatWorld::isoText(collection.createdAt)},
            {"updated_at", DevChatWorld::isoText(collection.updatedAt)},
        };
    }

    // Conversations come out in filing order, newest filed first, and are rendered as the
    // collection's owner sees them. Ids the chat world doesn't know are skipped.
    QJsonObject detailJson(const DevCollection& collection) {
        QJsonObject json = this->json(collection);
        QJsonArray conversations;
        for (const QString& id : collection.conversationIds) {
            if (DevChatWorld::Conversation* c = chats_.conversationById(id)) {
                conversations.append(chats_.conversationJson(*c, collection.userId));
            }
        }
        json.insert("conversations", conversations);
        return json;
    }

    // The collection's rows (deleted ones too) of one user and company.
    std::vector<DevCollection> of(const QString& userId, const QString& companyId) const {
        // The rows are copies, so a caller may sort or filter them freely, but changes made to
        // them don't reach the stored collections.
        std::vector<DevCollection> rows;
        for (const DevCollection& collection : collections) {
            if (collection.userId == userId && collection.companyId == companyId) {
                rows.push_back(collection);
            }
        }
        return rows;
    }

    // Deleted rows are counted on purpose: deleting a collection stamps it, which moves this time
    // forward and makes a client's next check ask for a sync. A user with no rows in the company
    // gets an empty optional.
    std::optional<QDateTime> latest(const QString& userId, const QString& companyId) const {
        std::optional<QDateTime> newest;
        for (const DevCollection& collection : collections) {
            if (collection.userId == userId && collection.companyId == companyId &&
                (!newest || collection.updatedAt > *newest)) {
                newest = collection.updatedAt;
            }
        }
        return newest;
    }

    // Files the conversation into `collection`, out of any other of the same user; the
    // conversation is stamped so the collection's delta carries it.
    void file(DevCollection& collection, const QString& conversationId) {
        // Only a different collection is treated as the old home. Moving a chat from 901 to 903
        // removes it from 901 and stamps 901, then puts it first in 903 and stamps that too, so
        // both show up in the collections delta.
        if (DevCollection* before = holding(collection.userId, conversationId);
            before && before != &collection) {
            before->conversationIds.removeAll(conversationId);
            before->updatedAt = chats_.stamp();
        }
        // Removing before prepending keeps the list free of duplicates and makes a repeated filing
        // move the chat to the front: filing 9 into [5, 7, 9] gives [9, 5, 7].
        collection.conversationIds.removeAll(conversationId);
        collection.conversationIds.prepend(conversationId);
        collection.updatedAt = chats_.stamp();
        if (DevChatWorld::Conversation* c = chats_.conversationById(conversationId)) {
            c->updatedAt = chats_.stamp();
        }
    }

    // Removing an id that isn't in the list changes nothing but the timestamps, so the caller
    // checks membership first. The conversation is stamped as well, because the collection it
    // reports has changed.
    void takeOut(DevCollection& collection, const QString& conversationId) {
        collection.conversationIds.removeAll(conversationId);
        collection.updatedAt = chats_.stamp();
        if (DevChatWorld::Conversation* c = chats_.conversationById(conversationId)) {
            c->updatedAt = chats_.stamp();
        }
    }

    // A sync is needed when there is at least one row and either no `since` was given or the
    // newest change is strictly later. With the newest at 10:00, a since of 09:59 gives true and
    // 10:00 gives false; with no rows the time is null and the answer is false.
    QJsonObject check(const QString& userId, const QString& companyId,
                      const std::optional<QDateTime>& since) const {
        const std::optional<QDateTime> newest = latest(userId, companyId);
        return QJsonObject{
            {"latest_updated_at",
             newest ? QJsonValue(DevChatWorld::isoText(*newest)) : QJsonValue()},
            {"need_to_sync", bool(newest) && (!since || *newest > *since)},
            {"reset", false},
        };
    }

    // Uses the same comparison as check(), but over the updatedAt of the conversations filed here.
    // The collection's own updatedAt plays no part, so renaming or recolouring a collection
    // doesn't ask for a sync of its chats.
    QJsonObject conversationsCheck(const DevCollection& collection,
                                   const std::optional<QDateTime>& since) {
        std::optional<QDateTime> newest;
        for (const QString& id : collection.conversationIds) {
            if (const DevChatWorld::Conversation* c = chats_.conversationById(id);
                c && (!newest || c->updatedAt > *newest)) {
                newest = c->updatedAt;
            }
        }
        return QJsonObject{
            {"collection_id", collection.id},
            {"latest_updated_at",
             newest ? QJsonValue(DevChatWorld::isoText(*newest)) : QJsonValue()},
            {"need_to_sync", bool(newest) && (!since || *newest > *since)},
            {"reset", false},
        };
    }

private:
    DevChatWorld& chats_;
};

// The ok flag is not passed on, so a `since` value doesn't turn into an error reply here. The two
// checks read an empty optional as "no cursor yet".
std::optional<QDateTime> collectionSinceOf(const QString& text) {
    bool ok = true;
    return DevChatWorld::parseTime(text, &ok);
}

// Full decoding matters for time cursors, where a colon may arrive as %3A. A missing key gives an
// empty string, the same as an empty value.
QString collectionQuery(const FakeHttpRequest& request, const char* key) {
    return request.query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
}

// A page of the delta over `rows` after the request's cursor.
template <class T, class TimeOf, class Json>
QJsonObject collectionSyncReply(const FakeHttpRequest& request, const QList<T>& rows, TimeOf timeOf,
                                Json json) {
    // toInt() gives 0 for missing or non-numeric text, which the clamp raises to 1. That is why
    // the call below tests for an empty value itself and uses 30: no per_page gives 30, "500"
    // gives 100, and "0" or "abc" gives 1.
    const int perPage = std::clamp(collectionQuery(request, "per_page").toInt(), 1, 100);
    const DevChatWorld::SyncPage page =
        DevChatWorld::syncPage(rows, timeOf, collectionSinceOf(collectionQuery(request, "since")),
                               collectionQuery(request, "since_id"),
                               collectionQuery(request, "per_page").isEmpty() ? 30 : perPage);
    QJsonArray data;
    // page.rows holds indexes into `rows`, so the reply follows the order chosen by syncPage and
    // not the order in which the caller collected the rows.
    for (int i : page.rows) {
        data.append(json(rows[i]));
    }
    QJsonObject reply{{"data", data}, {"has_next", page.hasMore}, {"reset", page.reset}};
    // The two cursor fields go out together or not at all. They are the values for `since` and
    // `since_id` in the request for the following page.
    if (page.nextSince) {
        reply.insert("next_since", DevChatWorld::isoText(*page.nextSince));
        reply.insert("next_since_id", page.nextSinceId);
    }
    return reply;
}

// Everything here belongs to user 1 in company 1. Conversations are added first because the
// collections need the ids that addConversation gives them.
void seedCollectionWorld(DevChatWorld& chats, DevCollections& world) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto conversation = [&chats, &now](const QString& slug, const QString& name,
                                             const QStringList& participants, bool external,
                                             int hoursAgo) {
        DevChatWorld::Conversation c;
        c.slug = slug;
        c.name = name;
        c.companyId = QStringLiteral("1");
        c.creatorId = QStringLiteral("1");
        c.type = QStringLiteral("group");
        c.external = external;
        c.participantIds = participants;
        c.createdAt = now.addDays(-3);
        DevChatWorld::Conversation& added = chats.addConversation(c);
        DevChatWorld::Message message;
        // The second participant writes the message, so it comes from somebody other than user 1.
        // The fallback covers a list with fewer than two entries.
        message.senderId = participants.value(1, QStringLiteral("1"));
        message.content = QStringLiteral("Filed for later: ") + name;
        message.createdAt = now.addSecs(-3600 * hoursAgo);
        chats.addMessage(added, message);
        // No id is set on `c` above; the one to file under is read back from the stored
        // conversation.
        return added.id;
    };
    const auto collection = [&world, &now](const QString& title, const QString& icon,
                                           const QString& color, bool passwordProtected,
                                           int daysAgo, const QStringList& conversationIds) {
        DevCollection c;
        c.id = QString::number(world.nextId++);
        c.userId = QStringLiteral("1");
        c.companyId = QStringLiteral("1");
        c.title = title;
        c.icon = icon;
        c.colorCode = color;
        c.passwordProtected = passwordProtected;
        c.createdAt = now.addDays(-daysAgo);
        c.updatedAt = now.addDays(-daysAgo);
        // The ids are set directly and not through file(), which would stamp the collection and
        // its conversations with new times and lose the ages given here. The list must therefore
        // already be in newest-first order and share no id with another collection of this user.
        c.conversationIds = conversationIds;
        world.collections.push_back(c);
    };
    // Their own conversations, so the flat lists the other screens show stay as they were.
    const QString tender =
        conversation(QStringLiteral("shwe-pyi-cement-tender"), QStringLiteral("Cement Tender Bids"),
                     {"1", "101", "202"}, true, 20);
    const QString onboarding =
        conversation(QStringLiteral("shwe-pyi-client-onboarding"),
                     QStringLiteral("Client Onboarding"), {"1", "102"}, false, 22);
    const QString depot =
        conversation(QStringLiteral("shwe-pyi-depot-extension"), QStringLiteral("Depot Extension"),
                     {"1", "103", "104"}, false, 24);
    const QString fleet = conversation(QStringLiteral("shwe-pyi-fleet-renewal"),
                                       QStringLiteral("Fleet Renewal"), {"1", "101"}, false, 26);
    const QString website =
        conversation(QStringLiteral("shwe-pyi-website-refresh"), QStringLiteral("Website Refresh"),
                     {"1", "104"}, false, 28);
    const QString board =
        conversation(QStringLiteral("shwe-pyi-board-minutes"), QStringLiteral("Board Minutes"),
                     {"1", "101", "102"}, false, 30);
    const QString budget = conversation(QStringLiteral("shwe-pyi-budget-review"),
                                        QStringLiteral("Budget Review"), {"1", "102"}, false, 32);
    // The ages of 3, 2 and 1 days fix the order of the list route, which sorts by newest creation:
    // Board, Projects, Clients.
    collection(QStringLiteral("Clients"), QStringLiteral("\U0001F465"), QStringLiteral("#2437E0"),
               false, 3, {tender, onboarding});
    collection(QStringLiteral("Projects"), QStringLiteral("\U0001F680"), QStringLiteral("#4CAF50"),
               false, 2, {depot, fleet, website});
    collection(QStringLiteral("Board"), QStringLiteral("\U0001F3DB\uFE0F"),
               QStringLiteral("#E53935"), true, 1, {board, budget});
}

} // namespace

// Call this once per backend. The handlers keep references to the backend, the accounts and the
// chat world, and share ownership of the collections world, which lives as long as the last of
// them.
void seedCollections(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    DevChatWorld& chats = DevChatWorld::of(backend);
    auto world = std::make_shared<DevCollections>(chats);
    seedCollectionWorld(chats, *world);
    // The chat world keeps the callback below, so the callback holds only a weak pointer and
    // doesn't prolong the life of the collections. Once the handlers that own them are gone,
    // lock() gives null and a conversation reads as not filed.
    std::weak_ptr<DevCollections> weakWorld = world;
    // This is how the chat world learns where a conversation is filed for a given user. An empty
    // string means it is in no collection, and the lookup spans all the user's companies.
    chats.collectionOf = [weakWorld](const QString& userId, const QString& conversationId) {
        const std::shared_ptr<DevCollections> live = weakWorld.lock();
        DevCollection* collection = live ? live->holding(userId, conversationId) : nullptr;
        return collection ? collection->id : QString();
    };

    // Call it after the change has been made, so that an app which reacts to the event by fetching
    // reads the new state.
    const auto tell = [&backend](const QString& userId, const QString& event,
                                 const QJsonObject& data) {
        backend.pushEvent(kCollectionUserChannelPrefix + userId, event, data);
        printLine(QStringLiteral("COLLECTION %1 pushed to user %2").arg(event, userId));
    };
    // Wraps a handler for the routes with an {id}: sign-in comes first, then the lookup within the
    // user's current company, then the handler with a row that is sure to exist. After switching
    // company the same id answers 404. The row is a reference into the vector, so a handler must
    // not append collections while using it. It must also return the same type as
    // DevAccounts::error, as the lambda's return type is deduced from both.
    const auto oneCollection = [&accounts, world](auto handler) {
        return accounts.signedIn(
            [world, handler](const FakeHttpRequest& request, DevAccounts::User& user) {
                DevCollection* collection =
                    world->find(user.id, user.currentCompanyId, request.param("id"));
                if (!collection) {
                    return DevAccounts::error(404, QStringLiteral("collection_not_found"));
                }
                return handler(request, user, *collection);
            });
    };

    // Routes match newest first: the id pattern goes before the fixed paths.
    backend.on(
        "GET", QStringLiteral("/collections/{id}"),
        oneCollection([world](const FakeHttpRequest&, DevAccounts::User&,
                              DevCollection& collection) {
            return FakeHttpReply::json(200, QJsonObject{{"data", world->detailJson(collection)}});
        }));

    backend.on("GET", QStringLiteral("/collections"),
               accounts.signedIn([world](const FakeHttpRequest&, DevAccounts::User& user) {
                   std::vector<DevCollection> rows = world->of(user.id, user.currentCompanyId);
                   // The sort is stable, so collections created at the same moment stay in the
                   // order they were added.
                   std::stable_sort(rows.begin(), rows.end(),
                                    [](const DevCollection& a, const DevCollection& b) {
                                        return a.createdAt > b.createdAt;
                                    });
                   QJsonArray data;
                   for (const DevCollection& collection : rows) {
                       // Tombstones are left out here, while the sync route below includes them so
                       // that a client can drop its own copy.
                       if (!collection.deleted) {
                           data.append(world->json(collection));
                       }
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", data}});
               }));

    // If this were registered before the {id} route, that pattern would win, and "sync" would be
    // looked up as a collection id and answered with collection_not_found.
    backend.on("GET", QStringLiteral("/collections/sync"),
               accounts.signedIn([world](const FakeHttpRequest& request, DevAccounts::User& user) {
                   const std::vector<DevCollection> all = world->of(user.id, user.currentCompanyId);
                   // Copied into a QList because collectionSyncReply takes its rows in that form.
                   // Deleted collections are among them.
                   const QList<DevCollection> rows(all.begin(), all.end());
                   return FakeHttpReply::json(
                       200, collectionSyncReply(
                                request, rows, [](const DevCollection& c) { return c.updatedAt; },
                                [world](const DevCollection& c) { return world->json(c); }));
               }));

    backend.on("GET", QStringLiteral("/collections/check"),
               accounts.signedIn([world](const FakeHttpRequest& request, DevAccounts::User& user) {
                   return FakeHttpReply::json(
                       200, world->check(user.id, user.currentCompanyId,
                                         collectionSinceOf(collectionQuery(request, "since"))));
               }));

    backend.on(
        "POST", QStringLiteral("/collections"),
        accounts.signedIn([world, &chats, tell](const FakeHttpRequest& request,
                                                DevAccounts::User& user) {
            const QJsonObject body = request.jsonObject();
            // Trimming first means a title made only of spaces is refused like a missing one.
            const QString title = body.value("title").toString().trimmed();
            if (title.isEmpty()) {
                return DevAccounts::error(422, QStringLiteral("The title field is required."),
                                          QStringLiteral("title"));
            }
            DevCollection collection;
            collection.id = QString::number(world->nextId++);
            collection.userId = user.id;
            collection.companyId = user.currentCompanyId;
            collection.title = title;
            collection.colorCode = body.value("color_code").toString();
            collection.icon = body.value("icon").toString();
            collection.createdAt = chats.stamp();
            collection.updatedAt = collection.createdAt;
            world->collections.push_back(collection);
            // Taken after the push_back, since that stores a copy: filing into the local
            // `collection` would leave the stored row unchanged.
            DevCollection& added = world->collections.back();
            const QJsonValue conversation = body.value("conversation_id");
            // The id may come as a JSON number or as a string, so 42 and "42" both become "42". A
            // missing or null value becomes an empty string, and the collection then starts out
            // empty.
            const QString conversationId = conversation.isDouble()
                                               ? QString::number(conversation.toInteger())
                                               : conversation.toString();
            if (!conversationId.isEmpty()) {
                world->file(added, conversationId);
            }
            // Built after the filing, so the event and the reply already show the count of 1 and
            // the later updated_at.
            const QJsonObject json = world->json(added);
            // The new collection is announced before the conversation in it, so a following app
            // already knows the collection_id that the second event names.
            tell(user.id, QStringLiteral("NewCollection"), json);
            if (!conversationId.isEmpty()) {
                tell(user.id, QStringLiteral("CollectionConversationAdded"),
                     QJsonObject{{"collection_id", added.id}, {"conversation_id", conversationId}});
            }
            return FakeHttpReply::json(201, QJsonObject{{"data", json}});
        }));

    backend.on(
        "POST", QStringLiteral("/collections/{id}"),
        oneCollection([world, &chats, tell](const FakeHttpRequest& request, DevAccounts::User& user,
                                            DevCollection& collection) {
            const QJsonObject body = request.jsonObject();
            // toString() falls back to its argument when the key is missing or isn't a string, so
            // the body may be partial: one with only "icon" keeps the title and the colour. The
            // filed conversations are neither changed nor stamped.
            collection.title = body.value("title").toString(collection.title);
            collection.colorCode = body.value("color_code").toString(collection.colorCode);
            collection.icon = body.value("icon").toString(collection.icon);
            collection.updatedAt = chats.stamp();
            const QJsonObject json = world->json(collection);
            tell(user.id, QStringLiteral("CollectionModified"), json);
            return FakeHttpReply::json(200, QJsonObject{{"data", json}});
        }));

    backend.on("DELETE", QStringLiteral("/collections/{id}"),
               oneCollection([&chats, tell](const FakeHttpRequest&, DevAccounts::User& user,
                                            DevCollection& collection) {
                   // From here on find() passes over this row, so a second delete of the same id
                   // answers 404. The stamp is what brings the tombstone into the next delta.
                   collection.deleted = true;
                   collection.updatedAt = chats.stamp();
                   // Its chats go back to the flat lists.
                   for (const QString& id : collection.conversationIds) {
                       if (DevChatWorld::Conversation* c = chats.conversationById(id)) {
                           c->updatedAt = chats.stamp();
                       }
                   }
                   // Cleared only after the loop, which needs the ids to stamp each conversation.
                   // The tombstone then reports a count of 0.
                   collection.conversationIds.clear();
                   // One event covers the whole deletion; no separate removal is sent for each
                   // conversation that was inside.
                   tell(user.id, QStringLiteral("CollectionDeleted"),
                        QJsonObject{{"collection_id", collection.id}});
                   return FakeHttpReply::json(200, QJsonObject{{"message", "collection_deleted"}});
               }));

    backend.on(
        "POST", QStringLiteral("/collections/{id}/conversations"),
        oneCollection([world, &chats, tell](const FakeHttpRequest& request, DevAccounts::User& user,
                                            DevCollection& collection) {
            const QJsonValue value = request.jsonObject().value("conversation_id");
            const QString conversationId =
                value.isDouble() ? QString::number(value.toInteger()) : value.toString();
            DevChatWorld::Conversation* c = chats.conversationById(conversationId);
            // An unknown conversation and one the user has no access to give the same reply.
            if (!c || !chats.canAccess(user.id, *c)) {
                return DevAccounts::error(404, QStringLiteral("conversation_not_found"));
            }
            const DevCollection* before = world->holding(user.id, conversationId);
            // The old collection's id has to be read before file() runs, because afterwards
            // holding() would find the new one. It stays empty when the chat was unfiled or is
            // filed again into the same collection, and then no removal is announced.
            const QString beforeId = before && before->id != collection.id ? before->id : QString();
            world->file(collection, conversationId);
            // The removal goes out before the addition, so an app that applies events in order
            // doesn't show the chat in two collections. Moving it from 901 to 903 sends Removed
            // for 901, then Added for 903.
            if (!beforeId.isEmpty()) {
                tell(user.id, QStringLiteral("CollectionConversationRemoved"),
                     QJsonObject{{"collection_id", beforeId}, {"conversation_id", conversationId}});
            }
            tell(
                user.id, QStringLiteral("CollectionConversationAdded"),
                QJsonObject{{"collection_id", collection.id}, {"conversation_id", conversationId}});
            return FakeHttpReply::json(200, QJsonObject{{"message", "conversation_added"}});
        }));

    backend.on(
        "DELETE", QStringLiteral("/collections/{id}/conversations/{conversationId}"),
        oneCollection([world, tell](const FakeHttpRequest& request, DevAccounts::User& user,
                                    DevCollection& collection) {
            const QString conversationId = request.param("conversationId");
            // Membership is checked in this collection only: a chat filed in another one answers
            // 404 here and stays where it is.
            if (!collection.conversationIds.contains(conversationId)) {
                return DevAccounts::error(404, QStringLiteral("conversation_not_found"));
            }
            world->takeOut(collection, conversationId);
            tell(
                user.id, QStringLiteral("CollectionConversationRemoved"),
                QJsonObject{{"collection_id", collection.id}, {"conversation_id", conversationId}});
            return FakeHttpReply::json(200, QJsonObject{{"message", "conversation_removed"}});
        }));

    backend.on("GET", QStringLiteral("/collections/{id}/conversations/sync"),
               oneCollection([&chats](const FakeHttpRequest& request, DevAccounts::User& user,
                                      DevCollection& collection) {
                   // The rows are the conversations filed at this moment, so one that was taken
                   // out is simply absent from the page. The CollectionConversationRemoved event
                   // is what reports it.
                   QList<DevChatWorld::Conversation> rows;
                   for (const QString& id : collection.conversationIds) {
                       if (DevChatWorld::Conversation* c = chats.conversationById(id)) {
                           rows.append(*c);
                       }
                   }
                   const QString viewer = user.id;
                   return FakeHttpReply::json(
                       200, collectionSyncReply(
                                request, rows,
                                [](const DevChatWorld::Conversation& c) { return c.updatedAt; },
                                [&chats, viewer](const DevChatWorld::Conversation& c) {
                                    // The row is a const copy, so the stored conversation is
                                    // fetched again by its slug for rendering. This relies on the
                                    // rows having been copied from the same chat world within this
                                    // request.
                                    return chats.conversationJson(*chats.conversation(c.slug),
                                                                  viewer);
                                }));
               }));

    backend.on("GET", QStringLiteral("/collections/{id}/conversations/check"),
               oneCollection([world](const FakeHttpRequest& request, DevAccounts::User&,
                                     DevCollection& collection) {
                   return FakeHttpReply::json(
                       200, world->conversationsCheck(
                                collection, collectionSinceOf(collectionQuery(request, "since"))));
               }));

    // Whispers get the same answers as the REST checks, sent over the socket. With the backend as
    // context object the connection ends with it, and the handler keeps the collections alive
    // until then.
    QObject::connect(
        &backend, &FakeBackend::clientEventReceived, &backend,
        [&backend, &accounts, world](const QString& channel, const QString& event,
                                     const QJsonValue& raw) {
            // The signal also brings other client events and other channels, which are left alone
            // here.
            if ((event != kCollectionCheckEvent && event != kCollectionConversationsCheckEvent) ||
                !channel.startsWith(kCollectionUserChannelPrefix)) {
                return;
            }
            DevAccounts::User* user =
                accounts.user(channel.mid(kCollectionUserChannelPrefix.size()));
            // A channel that names no known user gets no answer at all.
            if (!user) {
                return;
            }
            QJsonObject data = raw.toObject();
            // The payload may be an object or a string holding JSON. Text that doesn't parse gives
            // an empty object, hence no `since`, and the collections check then asks for a sync if
            // the user has any rows.
            if (raw.isString()) {
                data = QJsonDocument::fromJson(raw.toString().toUtf8()).object();
            }
            const std::optional<QDateTime> since =
                collectionSinceOf(data.value("since").toString());
            QJsonObject reply;
            if (event == kCollectionCheckEvent) {
                reply = world->check(user->id, user->currentCompanyId, since);
            } else {
                const QJsonValue id = data.value("collection_id");
                // The id is accepted as a number or as text, as in the REST bodies. A whisper has
                // no error reply, so an unknown or deleted collection is met with silence where
                // the REST route would answer 404.
                DevCollection* collection =
                    world->find(user->id, user->currentCompanyId,
                                id.isDouble() ? QString::number(id.toInteger()) : id.toString());
                if (!collection) {
                    return;
                }
                reply = world->conversationsCheck(*collection, since);
            }
            printLine(QStringLiteral("COLLECTION %1 answered need_to_sync=%2")
                          .arg(event)
                          .arg(reply.value("need_to_sync").toBool()));
            // The answer goes back on the same channel under the event name of the question, so a
            // client listens for the name it whispered.
            backend.pushEvent(channel, event, reply);
        });
}
