/*
 * Keeps an in-memory list of notification rows for each pair of user and company and serves it
 * through routes on the fake backend. A list is built on first access in store(), so a request, a
 * posted message or a debug call can each trigger the seeding. New rows go through create(), which
 * stores first and pushes afterwards; the read routes change stored entries in place and push a
 * fresh count. One NotificationWorld, found by name under the backend, lets notifyMessagePosted()
 * and the routes share the same lists and id counter.
 */
#include "dev_accounts.h"
#include "dev_chat_world.h"
#include "dev_console.h"
#include "dev_notifications.h"
#include "dev_task_world.h"
#include "dev_ticket_world.h"

#include "fake_backend.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>

// Every signed-in user's notifications of the current company: 80 seeded over five days on
// first use (each kind, read and unread, pointing at seeded messages, tickets and tasks),
// plus those the world makes as it goes: a colleague's message in a direct chat or a text
// that mentions the user, and the loopback control
//
//   curl -s -X POST localhost:8080/debug/notifications -d
//   '{"user_id":"1","event":"user_mentioned"}'
//
// Each new one reaches the user's channel as NotificationCreated and
// NotificationUnreadCountUpdated.
namespace {

// The user id is appended to this prefix, so user 1 listens on private-App.Models.User.1.
const QString kUserChannel = QStringLiteral("private-App.Models.User.");
constexpr int kSeeded = 80;
constexpr int kPerPage = 30;

// Converts to UTC before formatting, so the text ends in Z whatever time zone the argument
// carries.
QString isoText(const QDateTime& at) {
    return at.toUTC().toString(Qt::ISODateWithMs);
}

// The read state lives in two places: the flag, which unread() counts and entryJson() reports, and
// read_at inside the JSON. Code that marks an entry read has to set both, or the count and the row
// disagree.
struct Entry {
    QJsonObject json;
    QDateTime createdAt;
    bool read = false;
};

struct Store {
    // The order is kept by construction and nothing sorts later: seed() appends ever older rows
    // and create() prepends. The list route pages straight through it.
    QList<Entry> entries; // newest first
};

// Being a child of the backend, the world lives as long as the backend does, which is what lets
// route handlers hold a reference to it.
class NotificationWorld : public QObject {
public:
    explicit NotificationWorld(FakeBackend& backend) : QObject(&backend), backend_(backend) {
        // of() searches for this name; without it each call would build another world with empty
        // lists and ids starting again at 1.
        setObjectName(QString::fromLatin1(objectNameOf));
    }
    static constexpr char objectNameOf[] = "devNotificationWorld";

    static NotificationWorld& of(FakeBackend& backend) {
        // Found by name: without its own meta-object any child would match its type.
        auto* world = backend.findChild<QObject*>(QString::fromLatin1(objectNameOf),
                                                  Qt::FindDirectChildrenOnly);
        return world ? *static_cast<NotificationWorld*>(world) : *new NotificationWorld(backend);
    }

    // Returns the list for one user in one company, seeding it the first time. The reference
    // points into the hash, so use it before asking for another user's or company's store: an
    // insertion can move the elements.
    Store& store(const QString& userId, const QString& companyId) {
        // The separator keeps pairs apart that would otherwise join to the same text, such as user
        // 1 with company 23 and user 12 with company 3.
        const QString key = userId + QLatin1Char('|') + companyId;
        auto found = stores_.find(key);
        if (found == stores_.end()) {
            found = stores_.insert(key, Store{});
            seed(*found, userId, companyId);
        }
        return *found;
    }

    int unread(const Store& store) const {
        return static_cast<int>(std::count_if(store.entries.cbegin(), store.entries.cend(),
                                              [](const Entry& e) { return !e.read; }));
    }

    // A new notification, told to the user's channel at once.
    QJsonObject create(const QString& userId, const QString& companyId, const QString& event,
                       QJsonObject meta, const QJsonObject& top = {}) {
        // Fetching the store comes before row() takes an id. For a first-ever call the seeds
        // therefore use ntf-1 to ntf-80 and the new row becomes ntf-81.
        Store& s = store(userId, companyId);
        Entry entry;
        entry.createdAt = QDateTime::currentDateTimeUtc();
        entry.json = row(event, std::move(meta), entry.createdAt);
        // These keys sit beside id and event instead of inside meta, and replace a key of the same
        // name that row() has set.
        for (auto it = top.begin(); it != top.end(); ++it) {
            entry.json.insert(it.key(), it.value());
        }
        // The entry has to be in the list before tellCount() runs, since the pushed count is taken
        // from the list and must include it.
        s.entries.prepend(entry);
        const QJsonObject sent = entry.json;
        backend_.pushEvent(kUserChannel + userId, QStringLiteral("NotificationCreated"),
                           QJsonObject{{"notification", sent}});
        tellCount(userId, s);
        printLine(QStringLiteral("NOTIFY %1 for user %2 (%3)")
                      .arg(event, userId, sent.value(QLatin1String("id")).toString()));
        return sent;
    }

    // Counts afresh from the store it is given, so call it after the change. The count covers that
    // one company, not the user's total over several.
    void tellCount(const QString& userId, const Store& s) {
        backend_.pushEvent(kUserChannel + userId, QStringLiteral("NotificationUnreadCountUpdated"),
                           QJsonObject{{"unread_count", unread(s)}});
    }

    FakeBackend& backend() const { return backend_; }

private:
    // Builds the fields that seeded and live rows share. read_at starts as an explicit null, so
    // the key is present on unread rows too.
    QJsonObject row(const QString& event, QJsonObject meta, const QDateTime& at) {
        return QJsonObject{{"id", QStringLiteral("ntf-%1").arg(nextId_++)},
                           {"event", event},
                           {"created_at", isoText(at)},
                           {"read_at", QJsonValue()},
                           {"meta", meta}};
    }
    void seed(Store& store, const QString& userId, const QString& companyId);

    FakeBackend& backend_;
    QHash<QString, Store> stores_;
    // One counter serves all users and companies, so an id is unique across the world. It doesn't
    // give the age: seeds are numbered from newest to oldest, and later rows get higher numbers
    // again.
    int nextId_ = 1;
};

QJsonObject conversationOf(const DevChatWorld::Conversation& c) {
    return QJsonObject{{"id", c.id},
                       {"slug", c.slug},
                       {"name", c.name},
                       {"is_external_enabled", c.external},
                       {"collection_id", QJsonValue()}};
}

// An id the chat world doesn't know still gets a name to show: id 7 becomes "Colleague 7".
QJsonObject personOf(const DevChatWorld& world, const QString& id) {
    const DevChatWorld::Person* p = world.person(id);
    return QJsonObject{{"id", id}, {"name", p ? p->name : QStringLiteral("Colleague %1").arg(id)}};
}

// Fills an empty store from what the chat, ticket and task worlds hold at that moment. Values are
// copied into JSON, so later edits to a message or ticket don't reach the seeded rows. Nothing is
// pushed for them.
void NotificationWorld::seed(Store& store, const QString& userId, const QString& companyId) {
    DevChatWorld& chat = DevChatWorld::of(backend_);
    DevAccounts& accounts = chat.accounts();
    const DevAccounts::Company* company = accounts.company(companyId);
    const QString companyName = company ? company->name : QStringLiteral("the company");

    // Messages of the user's conversations that others wrote, for mentions and replies.
    DevChatWorld::ListFilter filter;
    filter.companyId = companyId;
    // At most one message for each conversation and six in all, so the rows point at different
    // chats. The pointers are used only within this call.
    QList<std::pair<const DevChatWorld::Conversation*, const DevChatWorld::Message*>> messages;
    for (const DevChatWorld::Conversation* c : chat.conversationsFor(userId, filter)) {
        // Walks from the end of the list and stops at the first match, so each conversation gives
        // its last text that is neither deleted nor the user's own. A conversation without one is
        // skipped.
        for (auto m = c->messages.crbegin(); m != c->messages.crend(); ++m) {
            if (!m->deleted && m->messageType == QLatin1String("text") && m->senderId != userId) {
                messages.append({c, &*m});
                break;
            }
        }
        if (messages.size() >= 6) {
            break;
        }
    }
    QList<const DevTicketWorld::Ticket*> tickets;
    for (const DevTicketWorld::Ticket& t : DevTicketWorld::of(backend_).tickets(companyId)) {
        tickets.append(&t);
        if (tickets.size() >= 6) {
            break;
        }
    }
    QList<const DevTaskWorld::Task*> tasks;
    for (const DevTaskWorld::Task& t : DevTaskWorld::of(backend_).tasks()) {
        if (t.assigneeId == userId) {
            tasks.append(&t);
        }
    }
    // One name stands in for the colleague in all rows that need one; the fixed name covers a
    // company without colleagues.
    const QString colleague = chat.colleaguesOf(companyId).isEmpty()
                                  ? QStringLiteral("Ko Zaw")
                                  : chat.colleaguesOf(companyId).first().name;

    const QDateTime now = QDateTime::currentDateTimeUtc();
    // 03:30 UTC is 10:00 at an offset of +06:30. The day is counted from the UTC date.
    const QDateTime tomorrowTen = QDateTime(now.date().addDays(1), QTime(3, 30), Qt::UTC);
    for (int i = 0; i < kSeeded; ++i) {
        // The kind repeats every 20 rows, so each value comes up four times among the 80, spread
        // over the whole time span.
        const int kind = i % 20;
        QString event;
        QJsonObject meta;
        QJsonObject top;
        // Adds the message fields and stores its sender under the key named by verb, such as
        // mentioned_by. With no message to point at it adds nothing, and the row goes out without
        // a conversation.
        const auto aMessage = [&](const char* verb) {
            if (messages.isEmpty()) {
                return;
            }
            // Wraps round the list, whatever its length. With six messages, kind 0 at rows 0, 20,
            // 40 and 60 takes messages 0, 2, 4 and 0.
            const auto& [c, m] = messages[i % messages.size()];
            meta.insert("conversation", conversationOf(*c));
            meta.insert("message_id", m->id);
            meta.insert("preview", m->content.left(120));
            meta.insert(QLatin1String(verb), personOf(chat, m->senderId));
            meta.insert("mentionable_type", "App\\Models\\Message");
            meta.insert("mentionable_id", m->id);
        };
        // Without seeded tickets the row still gets complete fields, made from its index: row 11
        // becomes wr-dev-11 with code TK-111.
        const auto aTicket = [&] {
            if (tickets.isEmpty()) {
                meta.insert("work_request_id", QStringLiteral("wr-dev-%1").arg(i));
                meta.insert("tracking_code", QStringLiteral("TK-%1").arg(100 + i));
                meta.insert("title", "Cement order");
                return;
            }
            const DevTicketWorld::Ticket* t = tickets[i % tickets.size()];
            meta.insert("work_request_id", t->id);
            meta.insert("tracking_code", t->trackingCode);
            meta.insert("title", t->title);
        };
        const auto aTask = [&] {
            // The ticket goes in first so that work_request_id is present; a task then replaces
            // the tracking code and title. Without tasks those two stay the ticket's and only
            // task_id is made up.
            aTicket();
            if (!tasks.isEmpty()) {
                const DevTaskWorld::Task* t = tasks[i % tasks.size()];
                meta.insert("task_id", t->id);
                meta.insert("tracking_code", t->trackingCode);
                meta.insert("title", t->title);
            } else {
                meta.insert("task_id", QStringLiteral("task-dev-%1").arg(i));
            }
        };
        switch (kind) {
        case 0:
            event = "user_mentioned";
            aMessage("mentioned_by");
            break;
        case 1:
            event = "message_replied";
            aMessage("replied_by");
            break;
        case 2:
            event = "private_message_received";
            aMessage("sender");
            break;
        case 3:
            event = "message_reacted";
            aMessage("reacted_by");
            meta.insert("react_type", "👍");
            break;
        case 4:
            event = "message_buzzed";
            aMessage("buzzed_by");
            break;
        case 5:
            event = "calendar_reminder";
            // No calendar world to point at: a made-up event.
            meta.insert("event_id", QStringLiteral("ev-dev-%1").arg(i));
            // The rounds fall on different days: rows 5, 25, 45 and 65 start 2, 1, 0 and 2 days
            // after tomorrow.
            meta.insert("starts_at", isoText(tomorrowTen.addDays(i % 3)));
            meta.insert("title", "Weekly sales review");
            meta.insert("location", "Meeting room 2");
            break;
        case 6:
            event = "company_memory_received";
            meta.insert("memory_id", QStringLiteral("mem-dev-%1").arg(i));
            meta.insert("title", "Office closed on Thadingyut");
            meta.insert("author", QJsonObject{{"name", colleague}});
            break;
        case 7:
            event = "conversation_external_invitation";
            meta.insert("inviter_name", colleague);
            meta.insert("conversation_name", "Shwe Pyi × Mandalay Cement Supply");
            // The link goes into top, not meta, because it belongs on the row itself; the merge
            // below puts it there.
            top.insert("action_url",
                       QStringLiteral("https://app.velmora.example/invite/dev-%1").arg(i));
            break;
        case 8:
            event = "direct_chat_external_invitation";
            meta.insert("inviter_name", "Daw Khin");
            meta.insert("company_name", "Mandalay Cement");
            top.insert("action_url",
                       QStringLiteral("https://app.velmora.example/direct/dev-%1").arg(i));
            break;
        case 9:
            event = "new_member_joined_company";
            meta.insert("user_name", colleague);
            break;
        case 10:
            event = "conversation_invitation_accepted";
            meta.insert("user_name", colleague);
            meta.insert("conversation_name", "Yard B");
            break;
        case 11:
            event = "work_request_awaiting_decision";
            aTicket();
            meta.insert("step_name", "Manager approval");
            top.insert("badge_label", "Action needed");
            break;
        case 12:
            event = "work_request_status_changed";
            aTicket();
            meta.insert("board_status", "in_review");
            break;
        case 13:
            event = "work_request_decided";
            aTicket();
            meta.insert("verb", i % 2 ? "approve" : "revise");
            meta.insert("remark", "See the updated quote");
            break;
        case 14:
            event = "work_request_task_assigned";
            aTask();
            top.insert("badge_label", "New");
            break;
        case 15:
            event = "work_request_task_due_soon";
            aTask();
            meta.insert("due_date", isoText(tomorrowTen));
            break;
        case 16:
            event = "work_request_task_updated";
            aTask();
            meta.insert("keys", QJsonArray{"due_date", "priority"});
            break;
        case 17:
            event = "work_request_commented";
            aTicket();
            // Uses the same @[name](id) markup that notifyMessagePosted() looks for, so a client
            // gets to render a mention inside a preview.
            meta.insert("preview",
                        QStringLiteral("@[%1](101) please check the delivery note").arg(colleague));
            break;
        case 18:
            event = "work_request_client_invited";
            meta.insert("host_company_name", companyName);
            meta.insert("expires_at", isoText(now.addDays(7)));
            break;
        default:
            event = i % 2 ? "new_member_joined_conversation" : "conversation_invitation";
            meta.insert("user_name", colleague);
            meta.insert("inviter_name", colleague);
            meta.insert("conversation_name", "Sales Team");
            break;
        }
        Entry entry;
        // Spread over five days, newest first.
        entry.createdAt = now.addSecs(-static_cast<qint64>(i) * 5 * 24 * 3600 / kSeeded - 60);
        // The newest twelve are unread, then every third one, which leaves 35 unread of 80. As 20
        // is not a multiple of 3, each kind appears in both states: kind 0 is unread at rows 0 and
        // 60 and read at 20 and 40.
        entry.read = i >= 12 && i % 3 != 0;
        entry.json = row(event, meta, entry.createdAt);
        for (auto it = top.begin(); it != top.end(); ++it) {
            entry.json.insert(it.key(), it.value());
        }
        if (entry.read) {
            // Ten minutes after creation. The newest read row is number 13, over 19 hours old, so
            // this time is never in the future.
            entry.json.insert("read_at", isoText(entry.createdAt.addSecs(600)));
        }
        store.entries.append(entry);
    }
}

// is_read is added to a copy on the way out. The stored row and the pushed NotificationCreated
// don't carry it, so a client has to go by read_at there.
QJsonObject entryJson(const Entry& entry) {
    QJsonObject json = entry.json;
    json.insert("is_read", entry.read);
    return json;
}

// The keys the filter offers: the server's titles, one left untitled, and one kind this
// client has never heard of.
QJsonArray availableEvents() {
    const char* events[][2] = {
        {"user_mentioned", "Mentions"},
        {"message_replied", "Replies"},
        {"private_message_received", "Direct messages"},
        {"message_reacted", "Reactions"},
        {"message_buzzed", "Buzzes"},
        {"message_commented", ""},
        {"calendar_reminder", "Calendar reminders"},
        {"company_memory_received", "Announcements"},
        {"conversation_invitation", "Invitations"},
        {"conversation_external_invitation", "External invitations"},
        {"direct_chat_external_invitation", "Direct chat invitations"},
        {"new_member_joined_company", "New company members"},
        {"work_request_awaiting_decision", "Awaiting your decision"},
        {"work_request_status_changed", "Ticket status"},
        {"work_request_decided", "Ticket decisions"},
        {"work_request_task_assigned", "Tasks assigned"},
        {"work_request_task_due_soon", "Tasks due soon"},
        {"work_request_commented", "Ticket comments"},
        {"work_request_client_invited", "Client invitations"},
        {"quota_reached", "Quota reached"},
    };
    QJsonArray rows;
    for (const auto& [event, title] : events) {
        rows.append(QJsonObject{{"event", event}, {"title", title}});
    }
    return rows;
}

// Lets a JSON body give an id as 1 or "1" with the same result. A missing key, a boolean, an
// object or plain blanks come out empty, which the callers treat as not given.
QString textOf(const QJsonValue& value) {
    return value.isDouble() ? QString::number(value.toInteger()) : value.toString().trimmed();
}

} // namespace

// Call it once the message is in the chat world, since it is looked up there by id. An unknown
// slug or message ends it quietly. Each participant other than the sender gets at most one kind of
// notification for the message.
void notifyMessagePosted(FakeBackend& backend, const QString& slug, const QString& messageId) {
    DevChatWorld& chat = DevChatWorld::of(backend);
    DevChatWorld::Conversation* c = chat.conversation(slug);
    if (!c) {
        return;
    }
    const DevChatWorld::Message* m = chat.messageIn(*c, messageId);
    if (!m) {
        return;
    }
    NotificationWorld& world = NotificationWorld::of(backend);
    // Matches @[name](id) and keeps the id: "@[Ko Zaw](7) hello" yields "7". The name is ignored,
    // so a renamed user is still found.
    static const QRegularExpression mention(QStringLiteral(R"(@\[([^\]]+)\]\(([^)]+)\))"));
    QStringList mentioned;
    for (const QRegularExpressionMatch& match : mention.globalMatch(m->content)) {
        mentioned << match.captured(2);
    }
    const QJsonObject sender = personOf(chat, m->senderId);
    // Goes through the participants, not the mentions, so an id in the text that doesn't take part
    // in the conversation notifies nobody.
    for (const QString& userId : chat.accountParticipants(*c)) {
        if (userId == m->senderId) {
            continue;
        }
        QJsonObject meta{{"conversation", conversationOf(*c)},
                         {"message_id", m->id},
                         {"preview", m->content.left(120)},
                         {"mentionable_type", "App\\Models\\Message"},
                         {"mentionable_id", m->id}};
        // A mention wins over the direct chat, so a private message that names its receiver
        // arrives once, as user_mentioned. In other conversation types, participants who aren't
        // mentioned get nothing.
        if (mentioned.contains(userId)) {
            meta.insert("mentioned_by", sender);
            // Filed under the conversation's company, which need not be the user's current one.
            // The row is listed once that company is current.
            world.create(userId, c->companyId, QStringLiteral("user_mentioned"), meta);
        } else if (c->type == QLatin1String("private")) {
            meta.insert("sender", sender);
            world.create(userId, c->companyId, QStringLiteral("private_message_received"), meta);
        }
    }
}

// Registers the routes and builds no list yet; despite the name, seeding waits for the first
// store() call.
void seedNotifications(FakeBackend& backend) {
    NotificationWorld& world = NotificationWorld::of(backend);
    DevAccounts& accounts = DevAccounts::of(backend);
    // Reads the current company on each request, so a user who switches company sees that
    // company's list. The handlers copy this lambda because it is local to this function.
    const auto storeOf = [&world](const DevAccounts::User& user) -> Store& {
        return world.store(user.id, user.currentCompanyId);
    };

    backend.on(
        "GET", QStringLiteral("/notification/list"),
        accounts.signedIn([storeOf](const FakeHttpRequest& request, DevAccounts::User& user) {
            Store& store = storeOf(user);
            // toInt() gives 0 for missing or non-numeric text, so such a page becomes 1. In the
            // same way per_page falls back to 30 when it isn't positive, and is capped at 100.
            const int page =
                std::max(1, request.query.queryItemValue(QStringLiteral("page")).toInt());
            int perPage = request.query.queryItemValue(QStringLiteral("per_page")).toInt();
            perPage = perPage > 0 ? std::min(perPage, 100) : kPerPage;
            QStringList events;
            // The key may repeat, and a row passes if it matches one of the values. Full decoding
            // is needed because clients often send the brackets as %5B%5D.
            for (const auto& [key, value] : request.query.queryItems(QUrl::FullyDecoded)) {
                if (key == QLatin1String("event[]")) {
                    events << value;
                }
            }
            // Filtering comes before paging, so total and last_page describe the filtered list.
            QJsonArray all;
            for (const Entry& entry : store.entries) {
                if (events.isEmpty() ||
                    events.contains(entry.json.value(QLatin1String("event")).toString())) {
                    all.append(entryJson(entry));
                }
            }
            QJsonArray rows;
            // With 80 rows and 30 a page, page 3 covers indexes 60 to 79. A page past the end
            // starts beyond the list and gives empty data, not an error.
            for (int i = (page - 1) * perPage; i < std::min<int>(all.size(), page * perPage); ++i) {
                rows.append(all[i]);
            }
            // Division rounded up: (80 + 29) / 30 is 3. An empty list would give 0, so it is
            // raised to 1.
            const int lastPage = std::max<int>(1, (all.size() + perPage - 1) / perPage);
            return FakeHttpReply::json(200,
                                       QJsonObject{{"data", rows},
                                                   {"meta", QJsonObject{{"current_page", page},
                                                                        {"last_page", lastPage},
                                                                        {"per_page", perPage},
                                                                        {"total", all.size()}}}});
        }));
    backend.on(
        "GET", QStringLiteral("/notification/unread-count"),
        accounts.signedIn([storeOf, &world](const FakeHttpRequest&, DevAccounts::User& user) {
            return FakeHttpReply::json(
                200,
                QJsonObject{{"data", QJsonObject{{"unread_count", world.unread(storeOf(user))}}}});
        }));
    backend.on(
        "POST", QStringLiteral("/notification/read-all"),
        accounts.signedIn([storeOf, &world](const FakeHttpRequest&, DevAccounts::User& user) {
            Store& store = storeOf(user);
            for (Entry& entry : store.entries) {
                // Entries already read keep their original read_at.
                if (!entry.read) {
                    entry.read = true;
                    entry.json.insert("read_at", isoText(QDateTime::currentDateTimeUtc()));
                }
            }
            // Sent even when nothing was unread, unlike the single read below, which pushes only
            // on a change.
            world.tellCount(user.id, store);
            return FakeHttpReply::json(200, QJsonObject{{"message", "success"}});
        }));
    backend.on("POST", QStringLiteral("/notification/{id}/read"),
               accounts.signedIn(
                   [storeOf, &world](const FakeHttpRequest& request, DevAccounts::User& user) {
                       // Only the caller's list for the current company is searched, so an id
                       // belonging to another user or company answers 404.
                       Store& store = storeOf(user);
                       const QString id = request.param(QStringLiteral("id"));
                       for (Entry& entry : store.entries) {
                           if (entry.json.value(QLatin1String("id")).toString() == id) {
                               // Reading twice succeeds both times, but the second call neither
                               // moves read_at nor pushes a count.
                               if (!entry.read) {
                                   entry.read = true;
                                   entry.json.insert("read_at",
                                                     isoText(QDateTime::currentDateTimeUtc()));
                                   world.tellCount(user.id, store);
                               }
                               return FakeHttpReply::json(200, QJsonObject{{"message", "success"}});
                           }
                       }
                       return DevAccounts::error(404, QStringLiteral("Notification not found."));
                   }));
    backend.on("GET", QStringLiteral("/notification/available-events"),
               accounts.signedIn([](const FakeHttpRequest&, DevAccounts::User&) {
                   return FakeHttpReply::json(200, QJsonObject{{"data", availableEvents()}});
               }));

    // Unlike the other routes this one isn't wrapped in signedIn(): the user comes from the body,
    // and the peer address is checked before the body is read.
    backend.on("POST", QStringLiteral("/debug/notifications"),
               [&world, &accounts](const FakeHttpRequest& request) {
                   if (!request.peerAddress.isLoopback()) {
                       return DevAccounts::error(
                           403, QStringLiteral("Only over loopback (127.0.0.1 or ::1)."));
                   }
                   const QJsonObject body = request.jsonObject();
                   const QString userId = textOf(body.value(QLatin1String("user_id")));
                   DevAccounts::User* user = accounts.user(userId);
                   if (!user) {
                       return DevAccounts::error(404, QStringLiteral("No such user."),
                                                 QStringLiteral("user_id"));
                   }
                   // Any non-empty text is accepted, without a look at availableEvents(), so a
                   // client can be tried with kinds it doesn't know.
                   const QString event = textOf(body.value(QLatin1String("event")));
                   if (event.isEmpty()) {
                       return DevAccounts::error(422, QStringLiteral("The event is required."),
                                                 QStringLiteral("event"));
                   }
                   DevChatWorld& chat = DevChatWorld::of(world.backend());
                   QJsonObject meta;
                   QJsonObject top;
                   const QString slug = textOf(body.value(QLatin1String("slug")));
                   // The slug is optional, but a wrong one is an error and not a row silently
                   // lacking its conversation.
                   if (!slug.isEmpty()) {
                       if (const DevChatWorld::Conversation* c = chat.conversation(slug)) {
                           meta.insert("conversation", conversationOf(*c));
                       } else {
                           return DevAccounts::error(404, QStringLiteral("Conversation not found."),
                                                     QStringLiteral("slug"));
                       }
                   }
                   // Copied into meta as text when given, numbers included. The ids aren't looked
                   // up, so a row can point at something that doesn't exist.
                   for (const char* key : {"message_id", "event_id", "starts_at", "work_request_id",
                                           "task_id", "memory_id", "tracking_code"}) {
                       const QString value = textOf(body.value(QLatin1String(key)));
                       if (!value.isEmpty()) {
                           meta.insert(QLatin1String(key), value);
                       }
                   }
                   // Completes the same pair of fields that seeded message rows carry.
                   if (meta.contains("message_id")) {
                       meta.insert("mentionable_type", "App\\Models\\Message");
                       meta.insert("mentionable_id", meta.value("message_id"));
                   }
                   // These land on the row itself. A title given here is therefore a top-level
                   // one, whereas seed() puts its titles in meta.
                   for (const char* key : {"action_url", "title", "subtitle"}) {
                       const QString value = textOf(body.value(QLatin1String(key)));
                       if (!value.isEmpty()) {
                           top.insert(QLatin1String(key), value);
                       }
                   }
                   // Goes the same way as a live notification, so the reply holds the very row
                   // that was pushed, with its new id.
                   const QJsonObject made =
                       world.create(user->id, user->currentCompanyId, event, meta, top);
                   return FakeHttpReply::json(200, QJsonObject{{"data", made}});
               });
}
