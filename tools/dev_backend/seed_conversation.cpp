/*
 * Registers the chat's HTTP routes and socket events on the fake backend, with all conversation
 * state kept in one shared DevChatWorld. A request resolves its user, then the conversation or
 * message together with the access check, then makes the change, and last pushes events built from
 * the changed state. The routes, the whispered client events and the /debug/chat control share
 * helpers for the changes they have in common, so clients see the same live events whichever way a
 * change starts. Checks compare the newest change time with the client's "since", and sync pages
 * walk on from that cursor. The handlers hold references to the backend, the accounts and the
 * world, so those must outlive the routes.
 */
#include "dev_accounts.h"
#include "dev_chat_world.h"
#include "dev_console.h"
#include "dev_notifications.h"
#include "dev_paging.h"
#include "dev_uploads.h"
#include "dev_world.h"

#include "fake_backend.h"
#include "fake_http_responder.h"
#include "ranged_file_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <functional>
#include <optional>

// Conversations and their messages: lists with check-then-sync, sending, editing, deleting,
// reactions, pins and seen receipts. Every route wants a signed-in user and acts only on the
// conversations that user takes part in. Changes are announced on the conversation's
// presence channel ("presence-chat.<slug>") and, for the conversation lists, on each member's
// own channel; the checks and seen receipts that clients whisper on their own channel are
// answered there.
namespace {

using Conversation = DevChatWorld::Conversation;
using Message = DevChatWorld::Message;

// Used in both directions: an account's id is appended to address its channel, and
// registerClientEvents cuts the prefix off again to learn who whispered. Changing it therefore
// changes whom a whisper is taken to come from.
const QString kUserChannelPrefix = QStringLiteral("private-App.Models.User.");

// Percent-encoding is decoded and outer blanks are dropped, so an absent key, an empty one and one
// of blanks all give an empty text. Callers rely on that and test isEmpty() for "not given".
QString queryText(const FakeHttpRequest& request, const QString& key) {
    return request.query.queryItemValue(key, QUrl::FullyDecoded).trimmed();
}

// The search's "type[]": a message type, or "document" for a message carrying a file that
// is not a picture, video or sound.
bool messageHasType(const DevChatWorld::Message& m, const QStringList& types) {
    // The stored type is compared first and as it is, case included; the attachments matter only
    // for "document". A message of type "text" that carries an attachment of kind "file" is thus
    // found by "document" as well as by "text".
    if (types.contains(m.messageType)) {
        return true;
    }
    return types.contains(QLatin1String("document")) &&
           std::any_of(
               m.attachments.begin(), m.attachments.end(), [](const DevChatWorld::Attachment& a) {
                   return a.kind != QLatin1String("image") && a.kind != QLatin1String("video") &&
                          a.kind != QLatin1String("audio");
               });
}

// Whether a link in the message's text holds `part` ("." is in every link).
bool messageHasLink(const DevChatWorld::Message& m, const QString& part) {
    // Static, so the pattern is compiled on the first call and reused for each message searched. A
    // link runs from its start up to the next blank, double quote or angle bracket, so closing
    // punctuation directly after a link counts as part of it.
    static const QRegularExpression links(QStringLiteral(R"((?:https?://|www\.)[^\s"<>]+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    // The part is looked for inside each link, not in the whole text: a word that stands beside a
    // link does not make the message match. The first link that holds it ends the search.
    for (QRegularExpressionMatchIterator it = links.globalMatch(m.content); it.hasNext();) {
        if (it.next().captured(0).contains(part, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

// A whole number from the query: `fallback` when absent, clamped to [low, high].
int queryNumber(const FakeHttpRequest& request, const QString& key, int fallback, int low,
                int high) {
    bool ok = false;
    // Text that is not a whole number, or is too large for an int, leaves ok false and takes the
    // fallback instead of failing the request. With a fallback of 30 and a range of 1 to 100,
    // "abc" gives 30, "500" gives 100 and "0" gives 1.
    const int value = queryText(request, key).toInt(&ok);
    return std::clamp(ok ? value : fallback, low, high);
}

// "1" and "true" in any letter case switch a flag on. All else, an absent value included, reads as
// off, so a misspelled flag is not reported to the client.
bool flagText(const QString& text) {
    return text == QLatin1String("1") ||
           text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The result is handed to messageJson with each message of a reply. A request without a Host
// header falls back to the loopback address, so the text is not empty in that case.
QString host(const FakeHttpRequest& request) {
    const QByteArray value = request.header("Host");
    return value.isEmpty() ? QStringLiteral("127.0.0.1") : QString::fromLatin1(value);
}

// Must stay in step with the channel name clients subscribe to: the message events in this code
// are addressed through here, and so is the relayed typing whisper.
QString presenceChannel(const QString& slug) {
    return QStringLiteral("presence-chat.") + slug;
}

// For console lines: simplified() folds line breaks and runs of blanks into single blanks, so a
// message takes one line. A text of 60 characters is kept whole; one of 61 becomes its first 57
// and three dots, 60 in all.
QString preview(const QString& text) {
    QString line = text.simplified();
    return line.size() > 60 ? line.left(57) + QStringLiteral("...") : line;
}

// The slug's conversation when the user may act on it; otherwise the refusal.
Conversation* conversationFor(DevChatWorld& world, const DevAccounts::User& user,
                              const QString& slug, FakeHttpReply* refusal) {
    // The checks run from missing slug (422) over unknown slug (404) to no access (403), and the
    // first that fails fills the refusal. The refusal is written only when null is returned, so
    // callers must test the pointer before they use it.
    if (slug.isEmpty()) {
        *refusal = DevAccounts::error(422, QStringLiteral("The slug field is required."),
                                      QStringLiteral("slug"));
        return nullptr;
    }
    // The pointer leads to the world's own conversation, not to a copy, so what a caller changes
    // through it is changed for later requests too.
    Conversation* c = world.conversation(slug);
    if (!c) {
        *refusal = DevAccounts::error(404, QStringLiteral("Conversation not found."));
        return nullptr;
    }
    if (!world.canAccess(user.id, *c)) {
        *refusal = DevAccounts::error(
            403, QStringLiteral("You are not a participant of this conversation."));
        return nullptr;
    }
    return c;
}

// The message counterpart of conversationFor, for routes that name a message and no conversation.
// Both pointers are set or both are null, so callers test the message alone. They lead to the
// stored objects, which is what lets editMessage, setPinned and the others change them in place.
std::pair<Conversation*, Message*> messageFor(DevChatWorld& world, const DevAccounts::User& user,
                                              const QString& id, FakeHttpReply* refusal) {
    auto [c, m] = world.message(id);
    if (!m) {
        *refusal = DevAccounts::error(404, QStringLiteral("Message not found."));
        return {nullptr, nullptr};
    }
    // Access is decided by the conversation the message belongs to. An id from a foreign
    // conversation therefore answers 403, an id that does not exist 404.
    if (!world.canAccess(user.id, *c)) {
        *refusal = DevAccounts::error(
            403, QStringLiteral("You are not a participant of this conversation."));
        return {nullptr, nullptr};
    }
    return {c, m};
}

// Reads "since" (absent or empty: from the start); false when it is not a time.
bool readSince(const QString& text, std::optional<QDateTime>* since) {
    bool ok = true;
    *since = DevChatWorld::parseTime(text, &ok);
    // The caller must look at this result before it uses the time: an unreadable text and an
    // absent one are told apart here and not by the optional.
    return ok;
}

// One wording for each route that takes "since". The socket handler builds the same reply and
// prints the message from its body.
FakeHttpReply badSince() {
    return DevAccounts::error(422, QStringLiteral("The since must be an ISO-8601 date-time."),
                              QStringLiteral("since"));
}

// The common shape of replies to changes of a message: a text for people under "message", the
// message itself under "data". Clients can replace their copy from the reply without waiting for
// the event.
FakeHttpReply messageReply(int status, const QString& text, const QJsonObject& message) {
    return FakeHttpReply::json(status, QJsonObject{{"message", text}, {"data", message}});
}

// --- list selection and checks shared by HTTP and the socket ---

std::optional<FakeHttpReply> readListFilter(DevAccounts& accounts, const DevAccounts::User& user,
                                            const std::function<QString(QString)>& read,
                                            DevChatWorld::ListFilter* filter) {
    // The values come through a callback, so that a query string and a whispered JSON object are
    // read by the same rules. The filter is filled before the membership is checked; a caller that
    // gets a refusal must not go on with it.
    filter->companyId = read(QStringLiteral("company_id"));
    const QString action = read(QStringLiteral("ai_action"));
    // An absent action is stored as the word "none", the same value that the create route gives to
    // ordinary groups, so a list without the parameter asks for those.
    filter->aiAction = action.isEmpty() ? QStringLiteral("none") : action;
    filter->external = flagText(read(QStringLiteral("is_external_enabled")));
    filter->search = read(QStringLiteral("search"));
    // Without a company there is nothing to check, and the request goes on. With one, the user
    // must be a member whose invitation is no longer pending; otherwise the reply is 403 and not
    // an empty list.
    if (!filter->companyId.isEmpty()) {
        const DevAccounts::Membership* m = accounts.membership(user.id, filter->companyId);
        if (!m || m->pending) {
            return DevAccounts::error(403, QStringLiteral("You are not a member of this company."));
        }
    }
    return std::nullopt;
}

// Tells a client whether its list is out of date without sending rows. The filter has to be the
// same as for the sync that follows, or the two would speak of different lists.
QJsonObject conversationCheck(DevChatWorld& world, const DevAccounts::User& user,
                              const DevChatWorld::ListFilter& filter,
                              const std::optional<QDateTime>& since) {
    const QList<Conversation*> rows = world.conversationsFor(user.id, filter);
    QJsonObject reply{{"reset", false}};
    // An empty list has no newest change, so the reply leaves out "latest_updated_at" and asks for
    // no sync, whatever "since" says. It also keeps first() below from being called on an empty
    // list.
    if (rows.isEmpty()) {
        reply.insert("need_to_sync", false);
        return reply;
    }
    const QDateTime latest = rows.first()->updatedAt; // newest change first
    reply.insert("latest_updated_at", DevChatWorld::isoText(latest));
    // No cursor means the client has nothing yet and must sync. If the newest change is from
    // 10:05, a cursor of 10:00 gives true and one of 10:05 gives false, since the comparison is
    // strict.
    reply.insert("need_to_sync", !since || latest > *since);
    // A cursor later than the newest change cannot have come from the present data, for example
    // after the dev server was started anew with other times. The client is then told to drop its
    // rows and start over.
    reply.insert("reset", since && *since > latest);
    return reply;
}

// The same test as conversationCheck, for the messages of one conversation, with the reader's
// "last_seen" added. That field is in the reply even when there are no messages, while the time is
// left out then.
QJsonObject messageCheck(DevChatWorld& world, Conversation& c, const DevAccounts::User& user,
                         const std::optional<QDateTime>& since) {
    QDateTime latest;
    // All messages are scanned because they are kept in the order they were sent, while an edit or
    // a reaction renews the time of an older one. The start value is an invalid time, which Qt
    // orders before valid ones, so the first message replaces it.
    for (const Message& m : c.messages) {
        latest = std::max(latest, m.updatedAt);
    }
    // An empty object is sent as JSON null, so clients can tell "no receipt yet" from a receipt by
    // one test.
    const QJsonObject lastSeen = world.lastSeenJson(c, user.id);
    QJsonObject reply{{"conversation_slug", c.slug},
                      {"reset", false},
                      {"need_to_sync", latest.isValid() && (!since || latest > *since)},
                      {"last_seen", lastSeen.isEmpty() ? QJsonValue() : QJsonValue(lastSeen)}};
    if (latest.isValid()) {
        reply.insert("latest_updated_at", DevChatWorld::isoText(latest));
        reply.insert("reset", since && *since > latest);
    }
    return reply;
}

// Holds the messages that have been pinned at some time, also those unpinned or deleted since. A
// delta of the pinned list needs them: if an unpinned message simply dropped out, a client would
// not learn that it has to remove it.
QList<Message> pinHistory(const Conversation& c) {
    QList<Message> rows;
    for (const Message& m : c.messages) {
        if (m.pinHistory) {
            rows.append(m);
        }
    }
    return rows;
}

// Counts what is pinned now, which can be less than pinHistory returns. With three pinned messages
// and one that was unpinned, the history has four rows and this gives three.
int pinnedCount(const Conversation& c) {
    return int(std::count_if(c.messages.begin(), c.messages.end(),
                             [](const Message& m) { return m.pinned; }));
}

// The check for the pinned list: it looks at the history and not at the current pins, so an unpin
// also moves the newest time and makes clients sync. An edit of a message that was once pinned
// does so too.
QJsonObject pinnedCheck(const Conversation& c, const std::optional<QDateTime>& since) {
    QDateTime latest;
    for (const Message& m : pinHistory(c)) {
        latest = std::max(latest, m.updatedAt);
    }
    QJsonObject reply{{"conversation_slug", c.slug},
                      {"reset", false},
                      {"need_to_sync", latest.isValid() && (!since || latest > *since)}};
    if (latest.isValid()) {
        reply.insert("latest_updated_at", DevChatWorld::isoText(latest));
        reply.insert("reset", since && *since > latest);
    }
    return reply;
}

// The people the signed-in user can mention in a conversation: its other members. The
// dev world does not track when someone joined, so each row carries the conversation's
// creation time; the check and sync page over that time.
struct MentionableRow {
    QString id;
    // The same for all rows of one conversation, so the time alone cannot tell two rows apart in a
    // paged sync; the id sent as "since_id" has to.
    QDateTime updatedAt;
    // The finished row for the client, built once and used unchanged by the plain list and by the
    // sync.
    QJsonObject json;
};

QList<MentionableRow> mentionableRows(DevChatWorld& world, const Conversation& c,
                                      const QString& userId) {
    QList<MentionableRow> rows;
    for (const QString& id : c.participantIds) {
        // Ids without a person in the world are passed over, and so is the asking user, who cannot
        // mention themselves. A conversation with nobody else gives an empty list.
        if (const DevChatWorld::Person* p = world.person(id); p && id != userId) {
            rows.append({p->id, c.createdAt,
                         QJsonObject{{"id", p->id},
                                     {"name", p->name},
                                     {"email", p->email},
                                     {"updated_at", DevChatWorld::isoText(c.createdAt)}}});
        }
    }
    return rows;
}

// Because the rows carry the creation time, a client that has synced once and sends that time back
// gets false for "need_to_sync". An empty list gives an invalid time, so no sync is asked for and
// "latest_updated_at" is missing.
QJsonObject mentionableCheck(const Conversation& c, const QList<MentionableRow>& rows,
                             const std::optional<QDateTime>& since) {
    QDateTime latest;
    for (const MentionableRow& row : rows) {
        latest = std::max(latest, row.updatedAt);
    }
    QJsonObject reply{{"conversation_slug", c.slug},
                      {"reset", false},
                      {"need_to_sync", latest.isValid() && (!since || latest > *since)}};
    if (latest.isValid()) {
        reply.insert("latest_updated_at", DevChatWorld::isoText(latest));
        reply.insert("reset", since && *since > latest);
    }
    return reply;
}

// --- announcements ---

void announceConversation(DevChatWorld& world, FakeBackend& backend, Conversation& c) {
    // The JSON is built anew for each recipient because it is made from that user's point of view.
    // Call this after the change, since the event carries the conversation as it stands at this
    // moment.
    for (const QString& userId : world.accountParticipants(c)) {
        backend.pushEvent(kUserChannelPrefix + userId, QStringLiteral("ConversationModified"),
                          world.conversationJson(c, userId));
    }
}

void announceSeen(DevChatWorld& world, FakeBackend& backend, Conversation& c,
                  const DevAccounts::User& user, const Message& upTo) {
    // Marks the messages up to this one as seen and returns their ids. It must run before the
    // lookup of the seen time below, which reads what was marked here.
    QStringList ids = world.markSeen(c, user.id, upTo);
    // The reader's own client waits for this echo of its receipt, even when nothing was new.
    if (!ids.contains(upTo.id)) {
        // With nothing new to mark the list would be empty; adding the named message keeps the
        // event useful. A message that is already in the list is not added twice.
        ids.append(upTo.id);
    }
    const auto own = upTo.seenAt.constFind(user.id);
    // The time stored for this reader wins, so an echo for an old receipt repeats the first time
    // it was seen. The present stamp is used when none is stored for them.
    const QDateTime seenAt = own != upTo.seenAt.constEnd() ? *own : world.stamp();
    backend.pushEvent(
        presenceChannel(c.slug), QStringLiteral("MessageSeen"),
        QJsonObject{{"message_ids", QJsonArray::fromStringList(ids)},
                    {"conversation_slug", c.slug},
                    {"seen_by", QJsonObject{{"user_id", user.id},
                                            {"name", user.name},
                                            {"seen_at", DevChatWorld::isoText(seenAt)}}}});
    // The conversation lists are refreshed when the receipt covers more than the named message or
    // names one by someone else. A reader who marks just their own message changes nothing there
    // that needs announcing.
    if (ids.size() > 1 || upTo.senderId != user.id) {
        announceConversation(world, backend, c);
    }
    printLine(
        QStringLiteral("CHAT   %1 has seen %2 up to message %3").arg(user.name, c.slug, upTo.id));
}

// --- changes shared by the routes and the development control ---

// NewMessage on the conversation's channel, for everyone there (the sender's clients too):
// complete, or slim for a message with attachments, whose clients fetch the rest.
void announceNewMessage(DevChatWorld& world, FakeBackend& backend, Conversation& c,
                        const Message& m, const QString& host) {
    // One payload goes to everybody on the channel, so messageJson gets an empty user id in place
    // of a reader.
    backend.pushEvent(presenceChannel(c.slug), QStringLiteral("NewMessage"),
                      m.attachments.isEmpty() ? world.messageJson(m, QString(), host)
                                              : world.slimMessageJson(m));
    // The lists are announced after the message itself, so a client that has the conversation open
    // receives the message before its list row changes.
    announceConversation(world, backend, c);
}

// For console lines and events: an id without a person is shown as the id itself, so the output
// stays readable instead of holding a blank.
QString nameOf(DevChatWorld& world, const QString& personId) {
    const DevChatWorld::Person* p = world.person(personId);
    return p ? p->name : personId;
}

// Shared by the edit route and the /debug/chat control, which do their own checks first. The
// attachments given are the complete new list, not an addition; a caller that changes only the
// text passes the message's own list.
void editMessage(DevChatWorld& world, FakeBackend& backend, Conversation& c, Message& m,
                 const QString& text, const QList<DevChatWorld::Attachment>& attachments) {
    // Only the sender edits: the editor is the sender.
    m.editLogs.append({m.senderId, m.content, QDateTime::currentDateTimeUtc()});
    // The old text went into the edit log just before this line. Swapping the two would log the
    // new text and lose the old one.
    m.content = text;
    m.attachments = attachments;
    m.edited = true;
    // Renews the change time, which check and sync go by. It has to come before the events, so
    // that a client which asks at once finds the message among the changes.
    world.touch(c, m);
    // The event carries just the ids, not the new text, so a client fetches the message to show
    // the edit.
    backend.pushEvent(presenceChannel(c.slug), QStringLiteral("MessageModified"),
                      QJsonObject{{"id", m.id}, {"conversation_slug", c.slug}});
    announceConversation(world, backend, c);
    printLine(QStringLiteral("CHAT   %1 edited message %2 in %3")
                  .arg(nameOf(world, m.senderId), m.id, c.slug));
}

// False when it was already deleted.
bool deleteMessage(DevChatWorld& world, FakeBackend& backend, Conversation& c, Message& m) {
    // Leaving here keeps a repeated delete from renewing the change time and from sending the
    // events again. Routes still answer success, so deleting twice looks the same to the client as
    // deleting once.
    if (m.deleted) {
        return false;
    }
    // The message stays in the conversation as an emptied row. Removing it would hide the deletion
    // from delta syncs, which can report only rows that exist, and would break the second lookup
    // in the bulk delete.
    m.deleted = true;
    // Takes it out of the pinned list and its count. The pin history mark is left alone, so a
    // client's pinned delta still brings the row and shows that the pin is gone.
    m.pinned = false;
    m.content.clear();
    m.attachments.clear();
    m.reactions.clear();
    world.touch(c, m);
    backend.pushEvent(presenceChannel(c.slug), QStringLiteral("MessageDeleted"),
                      QJsonObject{{"message_id", m.id}, {"conversation_slug", c.slug}});
    // The list row may show this message as the latest one, so each member's list is sent the
    // conversation again after the text was cleared.
    announceConversation(world, backend, c);
    printLine(QStringLiteral("CHAT   %1 deleted message %2 in %3")
                  .arg(nameOf(world, m.senderId), m.id, c.slug));
    return true;
}

// One reaction per member: a new one replaces the old; the same one again changes nothing.
void reactTo(DevChatWorld& world, FakeBackend& backend, Conversation& c, Message& m,
             const QString& userId, const QString& type) {
    // Finds the member's present reaction, if there is one. The search can stop at the first
    // because this function keeps no more than one for each member.
    auto own = std::find_if(m.reactions.begin(), m.reactions.end(),
                            [&](const DevChatWorld::Reaction& r) { return r.userId == userId; });
    QString action = QStringLiteral("added");
    if (own != m.reactions.end()) {
        // Returns before the touch and the event: a client that repeats its request causes no new
        // delta and no second notice to the others.
        if (own->type == type) {
            return;
        }
        // A change is a removal followed by an addition, so the new reaction gets a fresh id and
        // moves to the end of the list. A member who goes from one emoji to another is announced
        // as "updated", and the old reaction id no longer works in the remove route.
        m.reactions.erase(own);
        action = QStringLiteral("updated");
    }
    const DevChatWorld::Reaction reaction{world.nextReactionId(), type, userId};
    m.reactions.append(reaction);
    world.touch(c, m);
    // Unlike an edit, the event is complete: with the member, the reaction and the action, clients
    // can update their counts without a fetch.
    backend.pushEvent(presenceChannel(c.slug), QStringLiteral("MessageReacted"),
                      QJsonObject{{"message_id", m.id},
                                  {"conversation_slug", c.slug},
                                  {"user_id", userId},
                                  {"user_name", nameOf(world, userId)},
                                  {"id", reaction.id},
                                  {"type", type},
                                  {"action", action}});
    printLine(QStringLiteral("CHAT   %1 reacted %2 to message %3 in %4")
                  .arg(nameOf(world, userId), type, m.id, c.slug));
}

void setPinned(DevChatWorld& world, FakeBackend& backend, Conversation& c, Message& m,
               const QString& userId, bool pin) {
    // Asking for the state the message already has does nothing and announces nothing. Without
    // this test, pinning twice would move the message to the top of the pinned list, which is
    // sorted by the time of the pin.
    if (m.pinned == pin) {
        return;
    }
    m.pinned = pin;
    // Set on an unpin as well and not cleared in this code; pinHistory() and thereby the pinned
    // sync depend on it.
    m.pinHistory = true;
    world.touch(c, m);
    if (pin) {
        // Taken over from the change time, so it must follow the touch; before it, the pin would
        // get the time of the message's previous change. An unpin leaves the old value, which the
        // pinned list does not read for unpinned messages.
        m.pinnedAt = m.updatedAt;
    }
    backend.pushEvent(
        presenceChannel(c.slug),
        pin ? QStringLiteral("MessagePinned") : QStringLiteral("MessageUnpinned"),
        QJsonObject{{"message_id", m.id}, {"conversation_slug", c.slug}, {"user_id", userId}});
    printLine(QStringLiteral("CHAT   %1 %2 message %3 in %4")
                  .arg(nameOf(world, userId), pin ? "pinned" : "unpinned", m.id, c.slug));
}

// A copy of `source` sent by `userId` into `target`, marked forwarded.
Message& forwardInto(DevChatWorld& world, Conversation& target, const Message& source,
                     const QString& userId) {
    // Starts from an empty message and takes over what belongs to the content. Reactions, pins,
    // the edit log and the reply link of the source do not travel along, and the sender is the one
    // who forwards.
    Message copy;
    copy.senderId = userId;
    copy.content = source.content;
    copy.messageType = source.messageType;
    for (const DevChatWorld::Attachment& a : source.attachments) {
        // A copied attachment gets an id of its own, so removing it from one of the two messages
        // by id does not concern the other.
        copy.attachments.append({world.nextAttachmentId(), a.kind, a.fileName, a.size});
    }
    copy.forwarded = true;
    // Returns the message as the world stored it, not the local copy, so callers can announce it
    // and build its JSON from the result.
    return world.addMessage(target, copy);
}

// Why a message may not be forwarded, or nothing.
std::optional<FakeHttpReply> forwardRefusal(const Conversation& c, const Message& m) {
    // It is the source's conversation that counts. Forwarding into a confidential conversation is
    // not refused here.
    if (c.confidential) {
        return DevAccounts::error(
            403, QStringLiteral("Forwarding is turned off in confidential conversations."));
    }
    if (m.deleted || m.messageType == QLatin1String("system")) {
        return DevAccounts::error(422, QStringLiteral("This message cannot be forwarded."));
    }
    return std::nullopt;
}

// The ids of a JSON list of texts or numbers; none when it is not a non-empty list.
std::optional<QStringList> idList(const QJsonValue& value) {
    // Nothing is returned for a missing value as well as for an empty list, so the bulk routes can
    // answer both with the same "field is required".
    if (!value.isArray() || value.toArray().isEmpty()) {
        return std::nullopt;
    }
    QStringList ids;
    // Numbers are turned into text, since ids are compared as text elsewhere. The list [12, "12",
    // " 7 "] becomes "12", "7": the second entry is a repeat and the third is trimmed.
    for (const QJsonValue& item : value.toArray()) {
        const QString id =
            item.isDouble() ? QString::number(qint64(item.toDouble())) : item.toString().trimmed();
        // One unusable entry, such as null, a flag or a blank text, refuses the whole list. The
        // bulk routes therefore do not act on a part of what the client meant.
        if (id.isEmpty()) {
            return std::nullopt;
        }
        if (!ids.contains(id)) {
            ids.append(id);
        }
    }
    return ids;
}

// Reads a JSON object whether the client sent the data as an object or as JSON text.
QJsonObject eventData(const QJsonValue& data) {
    // A text that is not valid JSON, or holds something other than an object, gives an empty
    // object. The handlers then find their fields missing and refuse the event by their usual
    // checks.
    if (data.isObject()) {
        return data.toObject();
    }
    return QJsonDocument::fromJson(data.toString().toUtf8()).object();
}

// Lets clients send an id as a number or as a text: 42 and "42" both give "42". Other kinds, such
// as null, flags and lists, give an empty text, which callers treat as not given.
QString valueText(const QJsonValue& value) {
    if (value.isDouble()) {
        return QString::number(qint64(value.toDouble()));
    }
    return value.toString().trimmed();
}

// Called once for a backend. The handlers live on after it returns: they refer to the world and
// the accounts by reference, while state created in here is held by shared pointers or belongs to
// the backend.
void registerConversationRoutes(FakeBackend& backend, DevAccounts& accounts, DevChatWorld& world) {
    backend.on("GET", QStringLiteral("/conversation/list"),
               accounts.signedIn([&accounts, &backend, &world](const FakeHttpRequest& request,
                                                               DevAccounts::User& user) {
                   DevChatWorld::ListFilter filter;
                   const auto read = [&](const QString& key) { return queryText(request, key); };
                   if (auto refused = readListFilter(accounts, user, read, &filter)) {
                       return *refused;
                   }
                   const int page = queryNumber(request, "page", 1, 1, 100000);
                   const int perPage = queryNumber(request, "per_page", 30, 1, 100);
                   const QList<Conversation*> found = world.conversationsFor(user.id, filter);
                   QJsonArray rows;
                   // The start is computed from the page: page 2 with 30 a page begins at index 30
                   // and ends at 59. A page past the end yields no rows but still a correct total,
                   // so a client can find its way back.
                   for (qsizetype i = qsizetype(page - 1) * perPage;
                        i < found.size() && rows.size() < perPage; ++i) {
                       rows.append(world.conversationJson(*found[i], user.id));
                   }
                   return FakeHttpReply::json(
                       200, QJsonObject{{"data", rows},
                                        {"meta", devPageMeta(page, perPage, int(found.size()))}});
               }));

    backend.on("GET", QStringLiteral("/conversation/check"),
               accounts.signedIn([&accounts, &backend, &world](const FakeHttpRequest& request,
                                                               DevAccounts::User& user) {
                   DevChatWorld::ListFilter filter;
                   const auto read = [&](const QString& key) { return queryText(request, key); };
                   if (auto refused = readListFilter(accounts, user, read, &filter)) {
                       return *refused;
                   }
                   // A search is a passing view, while the check speaks for the list a client
                   // keeps. Left in, a search word would hide changes in the conversations that do
                   // not match it.
                   filter.search.clear();
                   std::optional<QDateTime> since;
                   if (!readSince(queryText(request, "since"), &since)) {
                       return badSince();
                   }
                   return FakeHttpReply::json(200, conversationCheck(world, user, filter, since));
               }));

    backend.on(
        "GET", QStringLiteral("/conversation/sync"),
        accounts.signedIn([&accounts, &backend, &world](const FakeHttpRequest& request,
                                                        DevAccounts::User& user) {
            DevChatWorld::ListFilter filter;
            const auto read = [&](const QString& key) { return queryText(request, key); };
            if (auto refused = readListFilter(accounts, user, read, &filter)) {
                return *refused;
            }
            // As in the check: the delta must cover the same rows as the check did, or a client
            // could be told to sync and then receive nothing.
            filter.search.clear();
            std::optional<QDateTime> since;
            if (!readSince(queryText(request, "since"), &since)) {
                return badSince();
            }
            const int perPage = queryNumber(request, "per_page", 30, 1, 100);
            QList<Conversation> rows;
            for (Conversation* c : world.conversationsFor(user.id, filter)) {
                // Copied because syncPage takes a list of values to page over. The copies serve
                // for the times and slugs; the reply is built from the originals.
                rows.append(*c);
            }
            // Besides "since" the client sends the id of the last row it received, so that a page
            // can end between two rows with the same time. The indexes that come back refer to the
            // list passed in, which must stay unchanged until they are used.
            const DevChatWorld::SyncPage page = DevChatWorld::syncPage(
                rows, [](const Conversation& c) { return c.updatedAt; }, since,
                queryText(request, "since_id"), perPage);
            QJsonArray data;
            for (int i : page.rows) {
                // Looked up again by slug, as conversationJson is to work on the world's own
                // conversation. The result needs no null test, for the rows were taken from the
                // world a moment ago.
                data.append(world.conversationJson(*world.conversation(rows[i].slug), user.id));
            }
            QJsonObject reply{{"data", data}, {"has_next", page.hasMore}, {"reset", page.reset}};
            // Left out when the page gives no new cursor. Otherwise the client sends both values
            // back as "since" and "since_id" in its next request.
            if (page.nextSince) {
                reply.insert("next_since", DevChatWorld::isoText(*page.nextSince));
                reply.insert("next_since_id", page.nextSinceId);
            }
            return FakeHttpReply::json(200, reply);
        }));

    backend.on("GET", QStringLiteral("/conversation/{slug}/mentionable-users"),
               accounts.signedIn([&accounts, &backend, &world](const FakeHttpRequest& request,
                                                               DevAccounts::User& user) {
                   FakeHttpReply refusal;
                   Conversation* c = conversationFor(world, user, request.param("slug"), &refusal);
                   if (!c) {
                       return refusal;
                   }
                   QJsonArray rows;
                   // The whole list in one reply, without pages. Clients that keep a copy use the
                   // check and sync routes below instead.
                   for (const MentionableRow& row : mentionableRows(world, *c, user.id)) {
                       rows.append(row.json);
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
               }));

    backend.on("GET", QStringLiteral("/conversation/{slug}/mentionable-users/check"),
               accounts.signedIn([&world](const FakeHttpRequest& request, DevAccounts::User& user) {
                   FakeHttpReply refusal;
                   Conversation* c = conversationFor(world, user, request.param("slug"), &refusal);
                   if (!c) {
                       return refusal;
                   }
                   std::optional<QDateTime> since;
                   if (!readSince(queryText(request, "since"), &since)) {
                       return badSince();
                   }
                   // The rows are built fresh for the check, from the present members. The time
                   // compared is still that of the conversation's creation.
                   return FakeHttpReply::json(
                       200, mentionableCheck(*c, mentionableRows(world, *c, user.id), since));
               }));

    backend.on(
        "GET", QStringLiteral("/conversation/{slug}/mentionable-users/sync"),
        accounts.signedIn([&world](const FakeHttpRequest& request, DevAccounts::User& user) {
            FakeHttpReply refusal;
            Conversation* c = conversationFor(world, user, request.param("slug"), &refusal);
            if (!c) {
                return refusal;
            }
            std::optional<QDateTime> since;
            if (!readSince(queryText(request, "since"), &since)) {
                return badSince();
            }
            // Kept in a variable because the page below holds indexes into this list, from which
            // the finished JSON is taken.
            const QList<MentionableRow> rows = mentionableRows(world, *c, user.id);
            const DevChatWorld::SyncPage page = DevChatWorld::syncPage(
                rows, [](const MentionableRow& row) { return row.updatedAt; }, since,
                queryText(request, "since_id"), queryNumber(request, "per_page", 30, 1, 100));
            QJsonArray data;
            for (int i : page.rows) {
                data.append(rows[i].json);
            }
            QJsonObject reply{{"data", data}, {"has_next", page.hasMore}, {"reset", page.reset}};
            if (page.nextSince) {
                reply.insert("next_since", DevChatWorld::isoText(*page.nextSince));
                reply.insert("next_since_id", page.nextSinceId);
            }
            return FakeHttpReply::json(200, reply);
        }));

    // Turning a conversation confidential is for good: "enabled" must be 1.
    backend.on(
        "POST", QStringLiteral("/conversation/{slug}/confidential"),
        accounts.signedIn([&backend, &world](const FakeHttpRequest& request,
                                             DevAccounts::User& user) {
            FakeHttpReply refusal;
            Conversation* c = conversationFor(world, user, request.param("slug"), &refusal);
            if (!c) {
                return refusal;
            }
            const QJsonValue enabled = request.jsonObject().value(QLatin1String("enabled"));
            // Accepts the JSON values 1 and true. A 0, a false, a missing field and the text "1"
            // are all refused with 422, so no request can leave the impression that the setting
            // was turned off.
            if (!(enabled == QJsonValue(1) || enabled == QJsonValue(true))) {
                return DevAccounts::error(422,
                                          QStringLiteral("Confidentiality cannot be turned off."),
                                          QStringLiteral("enabled"));
            }
            // A repeated request gets the same success without a new change time or event. The
            // conversation is stamped before it is announced, so that the event and a later check
            // agree on the time.
            if (!c->confidential) {
                c->confidential = true;
                c->updatedAt = world.stamp();
                announceConversation(world, backend, *c);
                printLine(QStringLiteral("CHAT   %1 made %2 confidential").arg(user.name, c->slug));
            }
            return FakeHttpReply::json(
                200, QJsonObject{{"message", QStringLiteral("Confidentiality enabled.")}});
        }));

    // The files behind the seeded attachment addresses; no token, like a storage link.
    // Served as a storage server does (entity tags, ranges), so downloads can resume; big
    // files are throttled so a person can pause one.
    auto* files = new RangedFileServer(&backend);
    // Loads a file's content at its first use. Both file routes call it before they touch a file,
    // and it gives false for an id that has no content anywhere.
    auto ensureFile = [files, &world](const QString& id) {
        // A file already loaded is left as it is. That keeps the content set by the "replace"
        // action and a throttle set by hand, which loading again would overwrite.
        if (files->has(id)) {
            return true;
        }
        // Bytes the world holds under this id go first; the sample content for seeded ids is the
        // second choice.
        auto file = world.fileBytes(id);
        if (!file) {
            file = DevChatWorld::sampleFileBytes(id);
        }
        if (!file) {
            return false;
        }
        files->setContent(id, file->first);
        // Files of exactly the limit or less go out at full speed. The two numbers are the same
        // pair that the debug route takes as "bytes" and "ms", so a tester can change them while
        // the server runs.
        if (file->first.size() > DevChatWorld::throttledFileBytes) {
            files->setThrottle(id, 64 * 1024, 50);
        }
        return true;
    };
    // Deferred, so the handler gets a responder and no finished reply: a throttled transfer goes
    // on after it has returned. The name in the path is for the client's use; the file is found by
    // its id alone.
    backend.onDeferred("GET", QStringLiteral("/dev-files/{id}/{name}"),
                       [files, ensureFile](const FakeHttpRequest& request, FakeHttpResponder* r) {
                           const QString id = request.param("id");
                           // The result is not needed here, since the file server gives the answer
                           // also for an id it does not have.
                           ensureFile(id);
                           files->respond(request, r, id);
                       });
    // Replaces a file's content (a new entity tag), or makes its next transfer break:
    //   curl -X POST localhost:8080/debug/files/<id>/replace
    //   curl -X POST 'localhost:8080/debug/files/<id>/drop?after=1000000'
    //   curl -X POST 'localhost:8080/debug/files/<id>/throttle?bytes=65536&ms=50'
    backend.on("POST", QStringLiteral("/debug/files/{id}/{action}"),
               [files, ensureFile](const FakeHttpRequest& request) {
                   const QString id = request.param("id");
                   const QString action = request.param("action");
                   // Loading first lets a test prepare a file before anybody has downloaded it. An
                   // id without content ends here with 404.
                   if (!ensureFile(id)) {
                       return FakeHttpReply::notFound();
                   }
                   if (action == QLatin1String("replace")) {
                       QByteArray next = "Replaced content of " + id.toUtf8() + '\n';
                       // Padded with dots to 4096 bytes. The id is part of the text, so replacing
                       // two different files gives them different contents.
                       files->setContent(id, next.leftJustified(4096, '.'));
                   } else if (action == QLatin1String("drop")) {
                       // A missing or unreadable "after" counts as 0.
                       files->dropAfter(id, request.query.queryItemValue("after").toLongLong());
                   } else if (action == QLatin1String("throttle")) {
                       // The pause is raised to at least 1, as a missing "ms" reads as 0.
                       files->setThrottle(id, request.query.queryItemValue("bytes").toLongLong(),
                                          qMax(1, request.query.queryItemValue("ms").toInt()));
                   } else {
                       return FakeHttpReply::notFound();
                   }
                   // Returning the tag shows the caller the result: after "replace" it differs
                   // from the one a paused download remembers, while "drop" and "throttle" do not
                   // touch the content.
                   return FakeHttpReply::json(
                       200, QJsonObject{{"etag", QString::fromLatin1(files->etag(id))}});
               });

    // A group with its creator (and the company owner when asked); members join later.
    backend.on(
        "POST", QStringLiteral("/conversation/create"),
        accounts.signedIn([&accounts, &backend, &world](const FakeHttpRequest& request,
                                                        DevAccounts::User& user) {
            // Reads a flag from the request's fields rather than from the query. It takes "1" and
            // the lower-case "true"; other spellings count as off.
            const auto flag = [&](const QString& key) {
                const QString text = request.field(key).trimmed();
                return text == QLatin1String("1") || text == QLatin1String("true");
            };
            if (request.field(QStringLiteral("type")).trimmed() != QLatin1String("group")) {
                return DevAccounts::error(422, QStringLiteral("The type must be group."),
                                          QStringLiteral("type"));
            }
            const QString companyId = request.field(QStringLiteral("company_id")).trimmed();
            // The user must be a full member of the company, not an invited one. A missing company
            // id is not a case of its own: no membership is found for it, and the reply is the
            // same 403.
            const DevAccounts::Membership* member = accounts.membership(user.id, companyId);
            if (!member || member->pending) {
                return DevAccounts::error(403,
                                          QStringLiteral("You are not a member of this company."));
            }
            const QString name = request.field(QStringLiteral("name")).trimmed();
            // Measured after trimming, so outer blanks do not count: 50 characters pass, 51 are
            // refused. An empty name is allowed and replaced below.
            if (name.size() > 50) {
                return DevAccounts::error(
                    422, QStringLiteral("The name may not be greater than 50 characters."),
                    QStringLiteral("name"));
            }
            Conversation group;
            group.name = name.isEmpty() ? QStringLiteral("New group") : name;
            group.companyId = companyId;
            group.creatorId = user.id;
            // "feed" is the one special kind; any other value quietly becomes "none", the value
            // that readListFilter assumes when a list names no kind.
            group.aiAction =
                request.field(QStringLiteral("ai_action")).trimmed() == QLatin1String("feed")
                    ? QStringLiteral("feed")
                    : QStringLiteral("none");
            group.external = flag(QStringLiteral("is_external_enabled"));
            // The creator is the first member. The loop below relies on this entry to avoid adding
            // them a second time.
            group.participantIds = {user.id};
            if (flag(QStringLiteral("include_company_owner"))) {
                for (const DevChatWorld::Person& colleague : world.colleaguesOf(companyId)) {
                    const DevAccounts::Membership* m = accounts.membership(colleague.id, companyId);
                    // The owner is found by role among the company's people. When the creator owns
                    // the company, the membership fits too, but the id is already in the list and
                    // is not repeated.
                    if (m && m->role == QLatin1String("owner") &&
                        !group.participantIds.contains(colleague.id)) {
                        group.participantIds.append(colleague.id);
                    }
                }
            }
            // The local group is moved from and must not be read after this. The slug and the
            // other details come from the conversation the world returns.
            Conversation& created = world.createGroup(std::move(group));
            // Each member with an account gets the event on their own channel, the creator
            // included, so another device of theirs shows the group too. The JSON is built for
            // each of them.
            for (const QString& userId : world.accountParticipants(created)) {
                backend.pushEvent(kUserChannelPrefix + userId, QStringLiteral("NewConversation"),
                                  world.conversationJson(created, userId));
            }
            printLine(QStringLiteral("CHAT   %1 created group %2 (%3)")
                          .arg(user.name, created.slug, created.name));
            return FakeHttpReply::json(
                201, QJsonObject{{"message", "Conversation created successfully."},
                                 {"data", world.conversationJson(created, user.id)}});
        }));

    // Answers to an invitation; the path segment is the conversation's id.
    for (const bool accept : {true, false}) {
        const QString path = accept ? QStringLiteral("/conversation/accept-invitation/{id}")
                                    : QStringLiteral("/conversation/decline-invitation/{id}");
        backend.on("POST", path,
                   accounts.signedIn([&backend, &world, accept](const FakeHttpRequest& request,
                                                                DevAccounts::User& user) {
                       Conversation* c = world.conversationById(request.param("id"));
                       // An unknown conversation and one the user is not invited to give the same
                       // 404. Answering an invitation a second time ends here as well, since the
                       // first answer removed the pending entry.
                       if (!c || !c->pendingIds.contains(user.id)) {
                           return DevAccounts::error(404, QStringLiteral("Invitation not found."));
                       }
                       c->pendingIds.removeAll(user.id);
                       if (!accept) {
                           // An invited person is listed among the members and among the pending
                           // ones at once. Accepting clears the pending entry alone; declining
                           // must clear both, or the user would remain a full member.
                           c->participantIds.removeAll(user.id);
                       }
                       c->updatedAt = world.stamp();
                       // Comes after the lists and the time were changed, so that the conversation
                       // is sent with its new membership.
                       announceConversation(world, backend, *c);
                       printLine(QStringLiteral("CHAT   %1 %2 the invitation to %3")
                                     .arg(user.name, accept ? "accepted" : "declined", c->slug));
                       return FakeHttpReply::json(
                           200, QJsonObject{{"message", accept ? "Invitation accepted."
                                                               : "Invitation declined."},
                                            {"data", true}});
                   }));
    }

    // The signed-in user's settings: rows of key, value and source ("user" once saved). Su Myat
    // Noe chose a dark theme and large text on another device; the server also reports one
    // default of its own for her, which the app must not apply.
    struct SettingRow {
        // Kept as a JSON value because a setting can be a text or a list; the save route admits
        // these two kinds.
        QJsonValue value;
        // Reported to the client beside the value, so that a choice of the user can be told from a
        // value that the server supplies.
        QString source;
    };
    // User id to setting key to row. It is shared by the two /settings handlers and lives as long
    // as one of them does; the settings are held in memory and start from the seeds again with
    // each run.
    auto settings = std::make_shared<QHash<QString, QMap<QString, SettingRow>>>();
    for (const DevAccounts::User& seeded : accounts.users()) {
        if (seeded.name == QLatin1String("Su Myat Noe")) {
            QMap<QString, SettingRow>& rows = (*settings)[seeded.id];
            rows.insert(QStringLiteral("theme"), {QStringLiteral("dark"), QStringLiteral("user")});
            rows.insert(QStringLiteral("font_size"),
                        {QStringLiteral("large"), QStringLiteral("user")});
            rows.insert(QStringLiteral("conversation_sorting"),
                        {QStringLiteral("sort_by_unread_count"), QStringLiteral("default")});
        }
    }
    backend.on("GET", QStringLiteral("/settings"),
               accounts.signedIn([settings](const FakeHttpRequest&, DevAccounts::User& user) {
                   QJsonArray rows;
                   // value() on the hash gives an empty map for a user without settings and does
                   // not create an entry, so reading leaves the store as it was.
                   const QMap<QString, SettingRow> saved = settings->value(user.id);
                   // The map is ordered by key, so the rows come in the same order each time
                   // regardless of when they were saved.
                   for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
                       rows.append(QJsonObject{{"key", it.key()},
                                               {"value", it.value().value},
                                               {"source", it.value().source}});
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
               }));
    // While on, every save answers 500, so the app's revert of a refused save can be seen:
    //   curl -s -X POST localhost:8080/debug/settings -d '{"fail_saves":true}'
    auto failSaves = std::make_shared<bool>(false);
    backend.on(
        "POST", QStringLiteral("/debug/settings"), [failSaves](const FakeHttpRequest& request) {
            // This handler has no signed-in user, so the peer's address is what limits who can use
            // it.
            if (!request.peerAddress.isLoopback()) {
                return DevAccounts::error(403,
                                          QStringLiteral("Only over loopback (127.0.0.1 or ::1)."));
            }
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            *failSaves = body.value(QStringLiteral("fail_saves")).toBool();
            printLine(QStringLiteral("SETTINGS saves now %1").arg(*failSaves ? "fail" : "succeed"));
            return FakeHttpReply::json(200, QJsonObject{{"fail_saves", *failSaves}});
        });
    backend.on("POST", QStringLiteral("/settings"),
               accounts.signedIn([settings, failSaves](const FakeHttpRequest& request,
                                                       DevAccounts::User& user) {
                   // Tested before the body is read, so that even an invalid save answers 500
                   // while the switch is on. Nothing is stored in that case, and the old value
                   // remains for the next read.
                   if (*failSaves) {
                       return DevAccounts::error(500, QStringLiteral("Settings are unavailable."));
                   }
                   const QJsonObject body = QJsonDocument::fromJson(request.body).object();
                   const QString key = body.value(QStringLiteral("key")).toString().trimmed();
                   const QJsonValue value = body.value(QStringLiteral("value"));
                   // Texts and lists are accepted; numbers, flags, null and objects are refused. A
                   // client has to send a flag as a text.
                   if (key.isEmpty() || !(value.isString() || value.isArray())) {
                       return DevAccounts::error(422,
                                                 QStringLiteral("A key and a value are required."),
                                                 QStringLiteral("key"));
                   }
                   (*settings)[user.id].insert(key, {value, QStringLiteral("user")});
                   printLine(QStringLiteral("SETTINGS %1 saved %2").arg(user.name, key));
                   // Reached after the row was written with the source "user", which also turns a
                   // seeded default into the user's own choice when its key is saved.
                   return FakeHttpReply::json(200, QJsonObject{{"message", "Setting saved."}});
               }));
}

// The order of registration matters here: "/message/{id}" would also fit "/message/list" and its
// like, so those fixed paths have to be registered after it.
void registerMessageRoutes(FakeBackend& backend, DevAccounts& accounts, DevChatWorld& world) {
    // Routes with a {id} segment first: a later, fixed route of the same shape wins.
    backend.on("GET", QStringLiteral("/message/{id}"),
               accounts.signedIn([&accounts, &backend, &world](const FakeHttpRequest& request,
                                                               DevAccounts::User& user) {
                   FakeHttpReply refusal;
                   // The structured binding names both pointers although this route uses the
                   // message alone; the conversation was needed for the access check inside
                   // messageFor.
                   auto [c, m] = messageFor(world, user, request.param("id"), &refusal);
                   if (!m) {
                       return refusal;
                   }
                   return FakeHttpReply::json(
                       200, QJsonObject{{"data", world.messageJson(*m, user.id, host(request))}});
               }));

    backend.on("GET", QStringLiteral("/message/{id}/see-more"),
               accounts.signedIn([&world](const FakeHttpRequest& request, DevAccounts::User& user) {
                   FakeHttpReply refusal;
                   auto [c, m] = messageFor(world, user, request.param("id"), &refusal);
                   if (!m) {
                       return refusal;
                   }
                   return FakeHttpReply::json(
                       200, QJsonObject{{"data", world.messageJson(*m, user.id, host(request), true,
                                                                   true)}});
               }));

    backend.on("POST", QStringLiteral("/message/{id}/forward"),
               accounts.signedIn(
                   [&backend, &world](const FakeHttpRequest& request, DevAccounts::User& user) {
                       FakeHttpReply refusal;
                       auto [from, m] = messageFor(world, user, request.param("id"), &refusal);
                       if (!m) {
                           return refusal;
                       }
                       // Asks the conversation the message comes from, before the target is looked
                       // at. A confidential source is thus refused wherever the message is meant
                       // to go.
                       if (auto refused = forwardRefusal(*from, *m)) {
                           return *refused;
                       }
                       // The user needs access on both sides: messageFor has checked the source,
                       // and this checks the target with the same rules and wordings.
                       Conversation* target = conversationFor(
                           world, user, request.field(QStringLiteral("slug")).trimmed(), &refusal);
                       if (!target) {
                           return refusal;
                       }
                       // The reference is to the stored copy; the event and the reply describe the
                       // new message with its own id, not the source.
                       const Message& copy = forwardInto(world, *target, *m, user.id);
                       announceNewMessage(world, backend, *target, copy, host(request));
                       printLine(QStringLiteral("CHAT   %1 forwarded message %2 into %3")
                                     .arg(user.name, m->id, target->slug));
                       return messageReply(201, QStringLiteral("Message forwarded successfully."),
                                           world.messageJson(copy, user.id, host(request)));
                   }));

    // Several messages into one conversation, oldest first; nothing goes when one may not.
    backend.on(
        "POST", QStringLiteral("/message/forward-bulk"),
        accounts.signedIn([&backend, &world](const FakeHttpRequest& request,
                                             DevAccounts::User& user) {
            const QJsonObject body = request.jsonObject();
            const std::optional<QStringList> ids = idList(body.value(QLatin1String("message_ids")));
            if (!ids) {
                return DevAccounts::error(422, QStringLiteral("The message ids field is required."),
                                          QStringLiteral("message_ids"));
            }
            FakeHttpReply refusal;
            // The target is checked ahead of the messages, so a wrong slug is reported even when
            // some of the ids are wrong as well.
            Conversation* target = conversationFor(
                world, user, body.value(QLatin1String("slug")).toString().trimmed(), &refusal);
            if (!target) {
                return refusal;
            }
            // Holds copies and not pointers, since the target may be the very conversation the
            // messages come from and grows while the copies are added.
            QList<Message> sources;
            for (const QString& id : *ids) {
                auto [from, m] = messageFor(world, user, id, &refusal);
                if (!m) {
                    return refusal;
                }
                // All sources are checked in this first loop and nothing is added before it ends.
                // A refusal at the third message therefore leaves the target without the first
                // two.
                if (auto refused = forwardRefusal(*from, *m)) {
                    return *refused;
                }
                sources.append(*m);
            }
            // The order of the ids in the request does not matter. Messages are put in the order
            // they were sent, and two with the same time are ordered by id, so the result is the
            // same each time.
            std::sort(sources.begin(), sources.end(), [](const Message& a, const Message& b) {
                return a.createdAt != b.createdAt ? a.createdAt < b.createdAt
                                                  : DevChatWorld::idLess(a.id, b.id);
            });
            QJsonArray copies;
            for (const Message& source : sources) {
                const Message& copy = forwardInto(world, *target, source, user.id);
                // Each copy is announced by itself, with the event an ordinary message gets, so
                // clients need no special handling for a bulk forward.
                announceNewMessage(world, backend, *target, copy, host(request));
                copies.append(world.messageJson(copy, user.id, host(request)));
            }
            printLine(QStringLiteral("CHAT   %1 forwarded %2 message(s) into %3")
                          .arg(user.name)
                          .arg(sources.size())
                          .arg(target->slug));
            return FakeHttpReply::json(
                201, QJsonObject{{"message", QStringLiteral("Messages forwarded successfully.")},
                                 {"data", copies}});
        }));

    // The user's own messages among the ids are deleted; others' are left as they are.
    backend.on(
        "POST", QStringLiteral("/message/delete-bulk"),
        accounts.signedIn([&backend, &world](const FakeHttpRequest& request,
                                             DevAccounts::User& user) {
            const std::optional<QStringList> ids =
                idList(request.jsonObject().value(QLatin1String("message_ids")));
            if (!ids) {
                return DevAccounts::error(422, QStringLiteral("The message ids field is required."),
                                          QStringLiteral("message_ids"));
            }
            FakeHttpReply refusal;
            // A first pass that only checks. An unknown id or one from a foreign conversation
            // refuses the request before anything has been deleted.
            for (const QString& id : *ids) {
                if (!messageFor(world, user, id, &refusal).second) {
                    return refusal;
                }
            }
            QJsonArray deleted;
            for (const QString& id : *ids) {
                // Looked up again because the first pass kept no pointers. The message is sure to
                // be there: it was found a moment ago, and deleting keeps the row.
                auto [c, m] = world.message(id);
                // Messages of others and system messages are passed over without an error. The
                // client learns from "deleted_ids" which ones went.
                if (m->senderId != user.id || m->messageType == QLatin1String("system")) {
                    continue;
                }
                deleteMessage(world, backend, *c, *m);
                // Added whether or not the message had been deleted before, so a repeated request
                // lists the same ids again although deleteMessage sends no events for them.
                deleted.append(m->id);
            }
            return FakeHttpReply::json(
                200, QJsonObject{{"message", QStringLiteral("Messages deleted successfully.")},
                                 {"deleted_ids", deleted}});
        }));

    backend.on(
        "POST", QStringLiteral("/message/{id}/edit"),
        accounts.signedIn([&accounts, &backend, &world](const FakeHttpRequest& request,
                                                        DevAccounts::User& user) {
            FakeHttpReply refusal;
            auto [c, m] = messageFor(world, user, request.param("id"), &refusal);
            if (!m) {
                return refusal;
            }
            if (m->senderId != user.id) {
                return DevAccounts::error(403,
                                          QStringLiteral("You can only edit your own messages."));
            }
            // A deleted message has lost its text and files, and an edit would fill it again under
            // its deleted mark.
            if (m->deleted || m->messageType == QLatin1String("system")) {
                return DevAccounts::error(422, QStringLiteral("This message cannot be edited."));
            }
            const QJsonObject body = request.jsonObject();
            const QJsonValue text = body.value(QLatin1String("message"));
            // The field must be there and be a text, even when only the attachments change; an
            // empty text is valid at this point and is judged further down.
            if (!text.isString()) {
                return DevAccounts::error(422, QStringLiteral("The message must be a string."),
                                          QStringLiteral("message"));
            }
            // The changes are made on a copy. The refusals below, for an unknown upload or for
            // nothing left, then leave the message as it was.
            QList<DevChatWorld::Attachment> attachments = m->attachments;
            const QJsonArray removed = body.value(QLatin1String("remove_upload_ids")).toArray();
            attachments.removeIf([&](const DevChatWorld::Attachment& a) {
                return removed.contains(QJsonValue(a.id));
            });
            // New uploads join as the send route adds them (a signed copy takes the place of
            // the attachment it replaces).
            for (const QJsonValue& upload : body.value(QLatin1String("upload_ids")).toArray()) {
                const QString id = valueText(upload);
                if (const DevUploads::Stored* stored = DevUploads::of(backend).stored(id)) {
                    // Everything after the last dot, in lower case: "photo.JPG" gives "jpg". A
                    // name without a dot gives the whole name, because the search returns -1 and
                    // the cut then starts at 0.
                    const QString extension =
                        stored->name.mid(stored->name.lastIndexOf(u'.') + 1).toLower();
                    const bool picture =
                        QStringList{"jpg", "jpeg", "png", "gif", "webp", "bmp"}.contains(extension);
                    // The file keeps the name, size and address from the upload server but gets an
                    // attachment id of its own, so the same upload can be attached more than once.
                    attachments.append({world.nextAttachmentId(),
                                        picture ? QStringLiteral("image") : QStringLiteral("file"),
                                        stored->name, stored->size, stored->url});
                } else if (!id.isEmpty()) {
                    return DevAccounts::error(422, QStringLiteral("The upload is unknown."),
                                              QStringLiteral("upload_ids"));
                }
            }
            // Judged on the final list: a message may lose its text when a file remains, and its
            // last file when a text remains, but not both.
            if (text.toString().trimmed().isEmpty() && attachments.isEmpty()) {
                return DevAccounts::error(422, QStringLiteral("The message field is required."),
                                          QStringLiteral("message"));
            }
            // The text is stored as the client sent it; the trimming above served the test for
            // emptiness alone.
            editMessage(world, backend, *c, *m, text.toString(), attachments);
            return messageReply(200, QStringLiteral("Message updated successfully."),
                                world.messageJson(*m, user.id, host(request)));
        }));

    backend.on("DELETE", QStringLiteral("/message/{id}"),
               accounts.signedIn([&accounts, &backend, &world](const FakeHttpRequest& request,
                                                               DevAccounts::User& user) {
                   FakeHttpReply refusal;
                   auto [c, m] = messageFor(world, user, request.param("id"), &refusal);
                   if (!m) {
                       return refusal;
                   }
                   if (m->senderId != user.id) {
                       return DevAccounts::error(
                           403, QStringLiteral("You can only delete your own messages."));
                   }
                   // A message that was already deleted gives no second event, and the route still
                   // answers 200.
                   deleteMessage(world, backend, *c, *m);
                   return FakeHttpReply::json(
                       200,
                       QJsonObject{{"message", QStringLiteral("Message deleted successfully.")}});
               }));

    backend.on("POST", QStringLiteral("/message/{id}/react"),
               accounts.signedIn([&accounts, &backend, &world](const FakeHttpRequest& request,
                                                               DevAccounts::User& user) {
                   FakeHttpReply refusal;
                   auto [c, m] = messageFor(world, user, request.param("id"), &refusal);
                   if (!m) {
                       return refusal;
                   }
                   const QJsonValue typeValue = request.jsonObject().value(QLatin1String("type"));
                   const QString type = typeValue.toString().trimmed();
                   // A reaction is any text of 1 to 32 characters after trimming, not one from a
                   // fixed list. The length counts UTF-16 units, of which one emoji can take
                   // several.
                   if (!typeValue.isString() || type.isEmpty() || type.size() > 32) {
                       return DevAccounts::error(422, QStringLiteral("The type field is required."),
                                                 QStringLiteral("type"));
                   }
                   if (m->deleted || m->messageType == QLatin1String("system")) {
                       return DevAccounts::error(
                           422, QStringLiteral("This message cannot be reacted to."));
                   }
                   reactTo(world, backend, *c, *m, user.id, type);
                   // The same reply whether the reaction was added, replaced or already there; the
                   // client reads the outcome from the message's data.
                   return messageReply(200, QStringLiteral("Reaction added successfully."),
                                       world.messageJson(*m, user.id, host(request)));
               }));

    backend.on("DELETE", QStringLiteral("/message/{id}/react/{reactionId}"),
               accounts.signedIn([&accounts, &backend, &world](const FakeHttpRequest& request,
                                                               DevAccounts::User& user) {
                   FakeHttpReply refusal;
                   auto [c, m] = messageFor(world, user, request.param("id"), &refusal);
                   if (!m) {
                       return refusal;
                   }
                   const QString reactionId = request.param("reactionId");
                   // Searched within the message named in the path, so a reaction id that belongs
                   // to another message is not found.
                   auto found = std::find_if(
                       m->reactions.begin(), m->reactions.end(),
                       [&](const DevChatWorld::Reaction& r) { return r.id == reactionId; });
                   if (found == m->reactions.end()) {
                       return DevAccounts::error(404, QStringLiteral("Reaction not found."));
                   }
                   if (found->userId != user.id) {
                       return DevAccounts::error(
                           403, QStringLiteral("You can only remove your own reaction."));
                   }
                   // Copied before the erase, which ends the life of what the iterator points to;
                   // the event and its "type" are built afterwards from this copy.
                   const DevChatWorld::Reaction gone = *found;
                   m->reactions.erase(found);
                   world.touch(*c, *m);
                   // The same event name as for adding, told apart by the action "removed", so
                   // clients handle both in one place. The conversation lists are not announced.
                   backend.pushEvent(presenceChannel(c->slug), QStringLiteral("MessageReacted"),
                                     QJsonObject{{"message_id", m->id},
                                                 {"conversation_slug", c->slug},
                                                 {"user_id", user.id},
                                                 {"id", gone.id},
                                                 {"type", gone.type},
                                                 {"action", "removed"}});
                   printLine(QStringLiteral("CHAT   %1 removed the reaction to message %2 in %3")
                                 .arg(user.name, m->id, c->slug));
                   return messageReply(200, QStringLiteral("Reaction removed successfully."),
                                       world.messageJson(*m, user.id, host(request)));
               }));

    // One body for both routes; the flag is captured by value because it must outlast the loop.
    for (const bool pin : {true, false}) {
        const QString path =
            pin ? QStringLiteral("/message/{id}/pin") : QStringLiteral("/message/{id}/unpin");
        backend.on(
            "POST", path,
            accounts.signedIn(
                [&backend, &world, pin](const FakeHttpRequest& request, DevAccounts::User& user) {
                    FakeHttpReply refusal;
                    auto [c, m] = messageFor(world, user, request.param("id"), &refusal);
                    if (!m) {
                        return refusal;
                    }
                    const QString slug = request.field(QStringLiteral("slug")).trimmed();
                    // The slug is optional here, since the message id is enough to find the
                    // conversation. When it is given it has to agree, so a client that mixed up
                    // two conversations gets an error and no pin in the wrong place.
                    if (!slug.isEmpty() && slug != c->slug) {
                        return DevAccounts::error(
                            422, QStringLiteral("The message is not in this conversation."),
                            QStringLiteral("slug"));
                    }
                    // The limit applies to pinning alone. An unpin is let through for any message,
                    // and setPinned ignores it when nothing is pinned.
                    if (pin && (m->deleted || m->messageType == QLatin1String("system"))) {
                        return DevAccounts::error(422,
                                                  QStringLiteral("This message cannot be pinned."));
                    }
                    const QString done = pin ? QStringLiteral("Message pinned successfully.")
                                             : QStringLiteral("Message unpinned successfully.");
                    // Repeated pins and unpins also answer success, as setPinned returns early
                    // without reporting that nothing changed.
                    setPinned(world, backend, *c, *m, user.id, pin);
                    return messageReply(200, done, world.messageJson(*m, user.id, host(request)));
                }));
    }

    backend.on("POST", QStringLiteral("/message/seen/{id}"),
               accounts.signedIn([&accounts, &backend, &world](const FakeHttpRequest& request,
                                                               DevAccounts::User& user) {
                   FakeHttpReply refusal;
                   auto [c, m] = messageFor(world, user, request.param("id"), &refusal);
                   if (!m) {
                       return refusal;
                   }
                   // Over HTTP the reader gets a plain confirmation; the ids that were marked
                   // travel in the MessageSeen event, the same one that a whispered receipt
                   // causes.
                   announceSeen(world, backend, *c, user, *m);
                   return FakeHttpReply::json(
                       200, QJsonObject{{"message", QStringLiteral("Message marked as seen.")}});
               }));

    // A page of the conversation, newest first; "message_id" asks for the page holding it.
    // The search also filters by "content", "type[]" ("document": any message with a file
    // that is not a picture, video or sound), "file_name" and "link" (a link in the text
    // that holds the given text; "." finds every message with a link).
    const auto listPage = [&world](const FakeHttpRequest& request, DevAccounts::User& user,
                                   bool search) {
        // The lambda serves the list and the search. It is local to this function, so the two
        // handlers below keep copies of it rather than references.
        FakeHttpReply refusal;
        Conversation* c = conversationFor(world, user, queryText(request, "slug"), &refusal);
        if (!c) {
            return refusal;
        }
        const QString content = queryText(request, "content");
        const QString fileName = queryText(request, "file_name");
        const QString link = search ? queryText(request, "link") : QString();
        // Compared decoded: clients send the brackets of "type[]" percent-encoded.
        QStringList types;
        for (const auto& [name, value] : request.query.queryItems(QUrl::FullyDecoded)) {
            if (name == QLatin1String("type[]") || name == QLatin1String("type")) {
                types.append(value);
            }
        }
        // Pointers into the conversation's own list, to spare copying each message. They hold
        // because nothing in this handler adds or removes messages.
        QList<const Message*> found;
        // Messages are kept oldest first, so walking backwards gives the newest first without
        // sorting.
        for (auto m = c->messages.crbegin(); m != c->messages.crend(); ++m) {
            // A search hides deleted and system messages. The plain list keeps them, because
            // clients show a deleted message as such and system messages as part of the talk.
            if (search && (m->deleted || m->messageType == QLatin1String("system"))) {
                continue;
            }
            // The filters are joined by "and", and an empty one lets everything pass. Within the
            // types one fit is enough: "image" and "audio" together find messages of either kind.
            if ((!content.isEmpty() && !m->content.contains(content, Qt::CaseInsensitive)) ||
                (!types.isEmpty() && !messageHasType(*m, types)) ||
                (!link.isEmpty() && !messageHasLink(*m, link))) {
                continue;
            }
            // One attachment whose name holds the text suffices, in any letter case. Messages
            // without attachments drop out as soon as a file name is asked for.
            if (!fileName.isEmpty() &&
                std::none_of(m->attachments.begin(), m->attachments.end(),
                             [&](const DevChatWorld::Attachment& a) {
                                 return a.fileName.contains(fileName, Qt::CaseInsensitive);
                             })) {
                continue;
            }
            found.append(&*m);
        }
        const int perPage = queryNumber(request, "per_page", 30, 1, 100);
        int page = queryNumber(request, "page", 1, 1, 100000);
        // When given, it decides the page, and the "page" parameter has no effect. A message that
        // exists but was filtered out above counts as not found.
        if (const QString around = queryText(request, "message_id"); !around.isEmpty()) {
            const auto at = std::find_if(found.begin(), found.end(),
                                         [&](const Message* m) { return m->id == around; });
            if (at == found.end()) {
                return DevAccounts::error(404, QStringLiteral("Message not found."));
            }
            // Whole-number division finds the page: at index 65 with 30 a page, 65 / 30 is 2 and
            // the page is 3, which covers 60 to 89. The reply's meta tells the client where it
            // landed.
            page = int(std::distance(found.begin(), at)) / perPage + 1;
        }
        QJsonArray rows;
        for (qsizetype i = qsizetype(page - 1) * perPage; i < found.size() && rows.size() < perPage;
             ++i) {
            rows.append(world.messageJson(*found[i], user.id, host(request)));
        }
        QJsonObject reply{{"data", rows}, {"meta", devPageMeta(page, perPage, int(found.size()))}};
        // The seen state belongs to the open conversation and not to search results. When there is
        // none the field is missing, whereas messageCheck sends null.
        if (!search) {
            if (const QJsonObject lastSeen = world.lastSeenJson(*c, user.id); !lastSeen.isEmpty()) {
                reply.insert("last_seen", lastSeen);
            }
        }
        return FakeHttpReply::json(200, reply);
    };
    backend.on(
        "GET", QStringLiteral("/message/list"),
        accounts.signedIn([listPage](const FakeHttpRequest& request, DevAccounts::User& user) {
            return listPage(request, user, false);
        }));
    backend.on(
        "GET", QStringLiteral("/message/search"),
        accounts.signedIn([listPage](const FakeHttpRequest& request, DevAccounts::User& user) {
            return listPage(request, user, true);
        }));

    backend.on("GET", QStringLiteral("/message/check"),
               accounts.signedIn([&accounts, &backend, &world](const FakeHttpRequest& request,
                                                               DevAccounts::User& user) {
                   FakeHttpReply refusal;
                   Conversation* c =
                       conversationFor(world, user, queryText(request, "slug"), &refusal);
                   if (!c) {
                       return refusal;
                   }
                   std::optional<QDateTime> since;
                   if (!readSince(queryText(request, "since"), &since)) {
                       return badSince();
                   }
                   // The check takes no other filters. It answers for the messages that
                   // /message/sync would deliver for the same slug.
                   return FakeHttpReply::json(200, messageCheck(world, *c, user, since));
               }));

    // Delta pages of messages or of the pinned list: rows after the cursor, oldest change first.
    const auto syncReply = [&world](const FakeHttpRequest& request, DevAccounts::User& user,
                                    bool pinned) {
        FakeHttpReply refusal;
        Conversation* c = conversationFor(world, user, queryText(request, "slug"), &refusal);
        if (!c) {
            return refusal;
        }
        std::optional<QDateTime> since;
        if (!readSince(queryText(request, "since"), &since)) {
            return badSince();
        }
        // The pinned list pages over its history, so the rows also hold messages that are no
        // longer pinned; a client decides by each row's pinned state whether to keep it.
        const QList<Message> rows = pinned ? pinHistory(*c) : c->messages;
        // A pinned page holds 15 rows unless told otherwise, a page of messages 100. Both accept
        // from 1 to 200, more than the 100 of the list routes.
        const int limit = queryNumber(request, "limit", pinned ? 15 : 100, 1, 200);
        const DevChatWorld::SyncPage page = DevChatWorld::syncPage(
            rows, [](const Message& m) { return m.updatedAt; }, since,
            queryText(request, "since_id"), limit);
        QJsonArray data;
        for (int i : page.rows) {
            data.append(world.messageJson(rows[i], user.id, host(request)));
        }
        // The total is the size the client's list should have in the end, not the number of
        // changed rows. For pins it counts the present ones, which can be fewer than the rows
        // sent.
        QJsonObject meta{{"has_more", page.hasMore},
                         {"total", pinned ? pinnedCount(*c) : int(c->messages.size())}};
        // Both parts of the cursor go together: the time alone could not say where a page stopped
        // among rows that changed at the same moment.
        if (page.nextSince) {
            meta.insert("next_since", DevChatWorld::isoText(*page.nextSince));
            meta.insert("next_since_id", page.nextSinceId);
        }
        return FakeHttpReply::json(
            200, QJsonObject{{"data", data}, {"meta", meta}, {"reset", page.reset}});
    };
    backend.on(
        "GET", QStringLiteral("/message/sync"),
        accounts.signedIn([syncReply](const FakeHttpRequest& request, DevAccounts::User& user) {
            return syncReply(request, user, false);
        }));
    backend.on(
        "GET", QStringLiteral("/message/pinned-list/sync"),
        accounts.signedIn([syncReply](const FakeHttpRequest& request, DevAccounts::User& user) {
            return syncReply(request, user, true);
        }));

    backend.on("GET", QStringLiteral("/message/pinned-list"),
               accounts.signedIn([&accounts, &backend, &world](const FakeHttpRequest& request,
                                                               DevAccounts::User& user) {
                   FakeHttpReply refusal;
                   Conversation* c =
                       conversationFor(world, user, queryText(request, "slug"), &refusal);
                   if (!c) {
                       return refusal;
                   }
                   // Pointers are enough for sorting, since the messages themselves stay where
                   // they are until the reply is built.
                   QList<const Message*> pinned;
                   for (const Message& m : c->messages) {
                       if (m.pinned) {
                           pinned.append(&m);
                       }
                   }
                   // By the time of the pin, latest first. The age of the message plays no part:
                   // an old message pinned just now comes first.
                   std::sort(pinned.begin(), pinned.end(), [](const Message* a, const Message* b) {
                       return a->pinnedAt > b->pinnedAt;
                   });
                   const int page = queryNumber(request, "page", 1, 1, 100000);
                   const int perPage = queryNumber(request, "per_page", 30, 1, 100);
                   QJsonArray rows;
                   for (qsizetype i = qsizetype(page - 1) * perPage;
                        i < pinned.size() && rows.size() < perPage; ++i) {
                       rows.append(world.messageJson(*pinned[i], user.id, host(request)));
                   }
                   return FakeHttpReply::json(
                       200, QJsonObject{{"data", rows},
                                        {"meta", devPageMeta(page, perPage, int(pinned.size()))}});
               }));

    backend.on("GET", QStringLiteral("/message/pinned-list/check"),
               accounts.signedIn([&accounts, &backend, &world](const FakeHttpRequest& request,
                                                               DevAccounts::User& user) {
                   FakeHttpReply refusal;
                   Conversation* c =
                       conversationFor(world, user, queryText(request, "slug"), &refusal);
                   if (!c) {
                       return refusal;
                   }
                   std::optional<QDateTime> since;
                   if (!readSince(queryText(request, "since"), &since)) {
                       return badSince();
                   }
                   return FakeHttpReply::json(200, pinnedCheck(*c, since));
               }));

    backend.on(
        "POST", QStringLiteral("/message/send"),
        accounts.signedIn([&accounts, &backend, &world](const FakeHttpRequest& request,
                                                        DevAccounts::User& user) {
            const QJsonObject body = request.jsonObject();
            FakeHttpReply refusal;
            Conversation* c = conversationFor(
                world, user, body.value(QLatin1String("slug")).toString().trimmed(), &refusal);
            if (!c) {
                return refusal;
            }
            // Asked after the access check, so a request for a foreign conversation does not use
            // up a planned failure. It comes before the content checks, so a send that would be
            // refused for its content can use one up.
            if (world.takeSendFailure(c->slug)) {
                return DevAccounts::error(
                    500, QStringLiteral("The message could not be delivered (refused on purpose "
                                        "by /debug/chat)."));
            }
            const QJsonValue textValue = body.value(QLatin1String("message"));
            // A missing or null text is allowed, as a message may consist of files alone. A number
            // or a list is refused instead of being turned into an empty text.
            if (!textValue.isUndefined() && !textValue.isNull() && !textValue.isString()) {
                return DevAccounts::error(422, QStringLiteral("The message must be a string."),
                                          QStringLiteral("message"));
            }
            // A type that is absent or not a text gives an empty string and becomes "text" just
            // below; a text that is not in the list is refused.
            QString type = body.value(QLatin1String("type")).toString();
            if (type.isEmpty()) {
                type = QStringLiteral("text");
            }
            static const QStringList kTypes = {"text", "image", "file", "audio"};
            if (!kTypes.contains(type)) {
                return DevAccounts::error(422, QStringLiteral("The selected type is invalid."),
                                          QStringLiteral("type"));
            }
            // Put together completely before it is given to the world, so that the refusals
            // further down leave no trace in the conversation.
            Message message;
            message.senderId = user.id;
            message.content = textValue.toString();
            message.messageType = type;
            // A file the upload server holds travels as itself; any other upload id stands
            // for a file of that name.
            for (const QJsonValue& upload : body.value(QLatin1String("upload_ids")).toArray()) {
                const QString id = valueText(upload);
                if (const DevUploads::Stored* stored = DevUploads::of(backend).stored(id)) {
                    // The kind comes from the file's name and not from the message's type: a
                    // "scan.png" in a message of type "file" still becomes an image attachment.
                    const QString extension =
                        stored->name.mid(stored->name.lastIndexOf(u'.') + 1).toLower();
                    const bool picture =
                        QStringList{"jpg", "jpeg", "png", "gif", "webp", "bmp"}.contains(extension);
                    message.attachments.append(
                        {world.nextAttachmentId(),
                         picture ? QStringLiteral("image") : QStringLiteral("file"), stored->name,
                         stored->size, stored->url});
                } else if (!id.isEmpty()) {
                    // A made-up file for clients that did not upload here. Id 42 in an image
                    // message gives "upload-42.png" with size 124; in any other message it gives
                    // "upload-42" with size 2048.
                    message.attachments.append(
                        {world.nextAttachmentId(),
                         type == QLatin1String("image") ? QStringLiteral("image")
                                                        : QStringLiteral("file"),
                         QStringLiteral("upload-%1%2")
                             .arg(id, type == QLatin1String("image") ? QStringLiteral(".png")
                                                                     : QString()),
                         type == QLatin1String("image") ? 124 : 2048});
                }
            }
            // Blanks alone do not make a message, but a file without text does. Blank upload ids
            // were skipped above, so a list of only those leads to this refusal.
            if (message.content.trimmed().isEmpty() && message.attachments.isEmpty()) {
                return DevAccounts::error(422, QStringLiteral("The message field is required."),
                                          QStringLiteral("message"));
            }
            // Someone who asked for an image or a file but attached nothing has sent a text.
            // Corrected here, so the stored type does not promise a file that is missing.
            if (message.attachments.isEmpty() && type != QLatin1String("text")) {
                message.messageType = QStringLiteral("text");
            }
            const QString replyTo = valueText(body.value(QLatin1String("reply_to_id")));
            if (!replyTo.isEmpty()) {
                // A reply must point into the same conversation; the id of a message elsewhere is
                // refused even when the user could read it there.
                if (!world.messageIn(*c, replyTo)) {
                    return DevAccounts::error(
                        422, QStringLiteral("The replied message is not in this conversation."),
                        QStringLiteral("reply_to_id"));
                }
                message.replyToId = replyTo;
            }
            const Message& sent = world.addMessage(*c, message);
            // Announced before the reply is returned, so the sender's own socket may hear of the
            // message before the request is answered. Clients have to cope with either order.
            announceNewMessage(world, backend, *c, sent, host(request));
            // The three values are filled in by one call of arg, so a "%1" that someone typed into
            // a message is printed as it is. In the inner text the message comes last for the same
            // reason.
            printLine(QStringLiteral("CHAT   %1 in %2: %3")
                          .arg(user.name, c->slug,
                               sent.attachments.isEmpty() ? preview(sent.content)
                                                          : QStringLiteral("[%1 attachment(s)] %2")
                                                                .arg(sent.attachments.size())
                                                                .arg(preview(sent.content))));
            return messageReply(201, QStringLiteral("Message sent successfully."),
                                world.messageJson(sent, user.id, host(request)));
        }));
}

// Checks and seen receipts that clients whisper on their own channel; the answer goes back
// on the same channel under the same event name.
void registerClientEvents(FakeBackend& backend, DevChatWorld& world) {
    // The world is the context object of the connection, so Qt drops the connection when the world
    // is destroyed and the handler cannot run with a dead reference.
    QObject::connect(
        &backend, &FakeBackend::clientEventReceived, &world,
        [&backend, &world](const QString& channel, const QString& event, const QJsonValue& raw) {
            // Whispers on other channels, such as typing on a presence channel, are not answered
            // by this handler.
            if (!channel.startsWith(kUserChannelPrefix)) {
                return;
            }
            // The user is the one whose id ends the channel's name; nothing in the event's data
            // can change who it is. An id without an account is ignored without a console line.
            DevAccounts::User* user = world.accounts().user(channel.mid(kUserChannelPrefix.size()));
            if (!user) {
                return;
            }
            // Any whisper on the own channel counts as activity, even one whose event name is
            // unknown or whose data is refused below.
            world.noteActive(user->id);
            const QJsonObject data = eventData(raw);
            const auto since = [&](bool* ok) {
                std::optional<QDateTime> value;
                *ok = readSince(valueText(data.value(QLatin1String("since"))), &value);
                // The time is useful only when ok was set to true; the callers below test that
                // before they use the value.
                return value;
            };
            // A refused whisper gets no answer on the socket: the reason is printed to the console
            // alone. The HTTP reply serves as the carrier of the wording, which is read back out
            // of its JSON body.
            const auto refused = [&](const FakeHttpReply& reply) {
                printLine(QStringLiteral("SOCKET %1 from %2 refused: %3")
                              .arg(event, user->name,
                                   QJsonDocument::fromJson(reply.body)
                                       .object()
                                       .value("message")
                                       .toString()));
            };
            bool ok = true;
            FakeHttpReply refusal;
            if (event == QLatin1String("client-active-now-check")) {
                // The id of the person asked about, not of the asking user. It may be a number or
                // a text.
                const QString peer = valueText(data.value(QLatin1String("user_id")));
                if (peer.isEmpty()) {
                    refused(DevAccounts::error(422, QStringLiteral("The user id is required.")));
                    return;
                }
                backend.pushEvent(channel, event, world.activeNowJson(peer));
            } else if (event == QLatin1String("client-message-seen")) {
                auto [c, m] = messageFor(
                    world, *user, valueText(data.value(QLatin1String("message_id"))), &refusal);
                if (!m) {
                    refused(refusal);
                    return;
                }
                // The answer to a receipt is the MessageSeen event on the conversation's presence
                // channel, so the other members learn of it by the same event as the reader.
                announceSeen(world, backend, *c, *user, *m);
            } else if (event == QLatin1String("client-message-check") ||
                       event == QLatin1String("client-pinned-list-check")) {
                Conversation* c = conversationFor(
                    world, *user, valueText(data.value(QLatin1String("slug"))), &refusal);
                // Read before the conversation is tested, so that both results are known when the
                // reason for a refusal is chosen; a missing conversation takes precedence over a
                // bad time.
                const auto from = since(&ok);
                if (!c || !ok) {
                    refused(c ? badSince() : refusal);
                    return;
                }
                // The two checks need the same input and differ in the function that answers. The
                // event name is sent back unchanged, so the client knows which of its questions
                // this answers.
                backend.pushEvent(channel, event,
                                  event == QLatin1String("client-message-check")
                                      ? messageCheck(world, *c, *user, from)
                                      : pinnedCheck(*c, from));
            } else if (event == QLatin1String("client-mentionable-users-check")) {
                Conversation* c = conversationFor(
                    world, *user, valueText(data.value(QLatin1String("slug"))), &refusal);
                const auto from = since(&ok);
                if (!c || !ok) {
                    refused(c ? badSince() : refusal);
                    return;
                }
                // The same answer as the HTTP check gives, from the same two functions, so a
                // client can use either way.
                backend.pushEvent(channel, event,
                                  mentionableCheck(*c, mentionableRows(world, *c, user->id), from));
            } else if (event == QLatin1String("client-conversation-check")) {
                DevChatWorld::ListFilter filter;
                const auto read = [&](const QString& key) {
                    const QJsonValue value = data.value(key);
                    // JSON true and false become "1" and "0", the form flagText reads. valueText
                    // would turn a flag into an empty text, and true would then be taken for off.
                    return value.isBool() ? QString(value.toBool() ? "1" : "0") : valueText(value);
                };
                if (auto refusedFilter = readListFilter(world.accounts(), *user, read, &filter)) {
                    refused(*refusedFilter);
                    return;
                }
                filter.search.clear();
                const auto from = since(&ok);
                if (!ok) {
                    refused(badSince());
                    return;
                }
                QJsonObject reply = conversationCheck(world, *user, filter, from);
                // The filter is sent back because a client may watch several lists and all answers
                // share one event name. The values are those the filter ended up with, so an
                // absent "ai_action" comes back as "none".
                reply.insert("company_id", filter.companyId);
                reply.insert("ai_action", filter.aiAction);
                reply.insert("is_external_enabled", filter.external);
                backend.pushEvent(channel, event, reply);
            }
        });
}

// The development control: another member of a conversation acts in it, so one running app
// sees live events without a second one. Answers only requests that came over loopback.
//
//   curl -s -X POST localhost:8080/debug/chat -d '{"slug":"golden-land-dm-1-2","action":"post"}'
//
// "action": post, edit, react, delete, pin, unpin, typing, ban or unban. "as": who acts (default:
// the first member other than user 1); "message": the text to post or edit to; "message_id": the
// message acted on (default: the actor's newest for edit and delete, the newest message of someone
// else for react, the newest message for pin and unpin); "type": the reaction (default 👍);
// "is_typing": for typing (default true). "fail_sends" refuses the conversation's next "count"
// sends (default 1), so a client can show a failed message. Tells each recipient's own channel of a
// buzz on the message; the members named that take part, other than the sender.
int announceBuzz(FakeBackend& backend, DevChatWorld& world, Conversation& c, const Message& m,
                 const QStringList& userIds) {
    int count = 0;
    for (const QString& id : userIds) {
        // Neither the sender nor someone who does not take part is told. Such ids are skipped
        // without an error, so callers can pass a list as it came from the client.
        if (id == m.senderId || !c.participantIds.contains(id)) {
            continue;
        }
        ++count;
        // Sent to the member's own channel and not to the conversation's, so it reaches a client
        // that has another conversation open.
        backend.pushEvent(
            kUserChannelPrefix + id, QStringLiteral("MessageBuzzed"),
            QJsonObject{{"message_id", m.id},
                        {"sender_id", m.senderId},
                        {"conversation", QJsonObject{{"id", c.id}, {"slug", c.slug}}}});
    }
    printLine(QStringLiteral("CHAT   message %1 in %2 buzzed to %3 member(s)")
                  .arg(m.id, c.slug)
                  .arg(count));
    Q_UNUSED(world);
    // The number of events sent, which can be smaller than the number of ids passed in and may be
    // 0.
    return count;
}

// Buzzes, self-delete clocks and the forward sheet's targets.
void registerChatActionRoutes(FakeBackend& backend, DevAccounts& accounts, DevChatWorld& world) {
    backend.on(
        "POST", QStringLiteral("/message/{id}/buzz"),
        accounts.signedIn([&backend, &world](const FakeHttpRequest& request,
                                             DevAccounts::User& user) {
            FakeHttpReply refusal;
            auto [c, m] = messageFor(world, user, request.param("id"), &refusal);
            if (!m) {
                return refusal;
            }
            if (m->senderId != user.id) {
                return DevAccounts::error(403,
                                          QStringLiteral("You can only buzz your own messages."));
            }
            // The ids are turned into text whatever form they had, and unusable entries become
            // empty and are removed. What is left must hold at least one id.
            QStringList ids;
            for (const QJsonValue& id :
                 request.jsonObject().value(QLatin1String("user_ids")).toArray()) {
                ids.append(valueText(id));
            }
            ids.removeAll(QString());
            if (ids.isEmpty()) {
                return DevAccounts::error(422, QStringLiteral("The user ids field is required."),
                                          QStringLiteral("user_ids"));
            }
            // Ids of people outside the conversation do not fail the request; "target_count" tells
            // the client how many were reached.
            const int count = announceBuzz(backend, world, *c, *m, ids);
            return FakeHttpReply::json(
                200, QJsonObject{{"message", QStringLiteral("Message buzzed.")},
                                 {"data", QJsonObject{{"message_id", m->id},
                                                      {"target_count", count},
                                                      {"buzz_time",
                                                       DevChatWorld::isoText(world.stamp())}}}});
        }));

    backend.on("POST", QStringLiteral("/message/{id}/auto-delete/start"),
               accounts.signedIn([&world](const FakeHttpRequest& request, DevAccounts::User& user) {
                   FakeHttpReply refusal;
                   auto [c, m] = messageFor(world, user, request.param("id"), &refusal);
                   if (!m) {
                       return refusal;
                   }
                   // The clock changes nothing in the stored message: this route checks, prints a
                   // line and confirms. The message goes when the client calls the auto-delete
                   // route below.
                   if (m->deleted) {
                       return DevAccounts::error(422, QStringLiteral("The message is deleted."));
                   }
                   // A mark on single messages that makes the start fail, so a client's handling
                   // of that answer can be tried out.
                   if (m->refusesSelfDeleteStart) {
                       return DevAccounts::error(
                           422,
                           QStringLiteral("The self-delete clock of this message cannot start."));
                   }
                   printLine(QStringLiteral("CHAT   %1 started the self-delete clock of message %2")
                                 .arg(user.name, m->id));
                   return FakeHttpReply::json(
                       200, QJsonObject{{"success", true},
                                        {"message", QStringLiteral("Auto-delete started.")}});
               }));

    backend.on("DELETE", QStringLiteral("/message/{id}/auto-delete"),
               accounts.signedIn(
                   [&backend, &world](const FakeHttpRequest& request, DevAccounts::User& user) {
                       FakeHttpReply refusal;
                       auto [c, m] = messageFor(world, user, request.param("id"), &refusal);
                       if (!m) {
                           return refusal;
                       }
                       // When two clients report the same message, the second finds it deleted and
                       // still gets success, without another event.
                       if (!m->deleted) {
                           deleteMessage(world, backend, *c, *m);
                       }
                       return FakeHttpReply::json(
                           200, QJsonObject{{"success", true},
                                            {"message", QStringLiteral("Message auto-deleted.")}});
                   }));

    backend.on("GET", QStringLiteral("/conversation/forward-targets"),
               accounts.signedIn([&world](const FakeHttpRequest&, DevAccounts::User& user) {
                   QJsonArray rows;
                   // Without a company the list is not bound to one, so a message can be forwarded
                   // to a conversation of another company.
                   DevChatWorld::ListFilter filter;
                   filter.companyId = QString();
                   for (Conversation* c : world.conversationsFor(user.id, filter)) {
                       const QJsonObject row = world.conversationJson(*c, user.id);
                       // The name and the picture are taken from the JSON made for this user and
                       // not from the conversation, so the rows look the same as in their
                       // conversation list.
                       rows.append(QJsonObject{{"slug", c->slug},
                                               {"name", row.value(QLatin1String("name"))},
                                               {"profile", row.value(QLatin1String("profile"))}});
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
               }));
}

void registerDevelopmentControl(FakeBackend& backend, DevChatWorld& world) {
    backend.on(
        "POST", QStringLiteral("/debug/chat"), [&backend, &world](const FakeHttpRequest& request) {
            // There is no sign-in on this route, and it can act as any member, so it is the peer's
            // address that decides.
            if (!request.peerAddress.isLoopback()) {
                return DevAccounts::error(403,
                                          QStringLiteral("Only over loopback (127.0.0.1 or ::1)."));
            }
            const QJsonObject body = request.jsonObject();
            Conversation* c = world.conversation(body.value(QLatin1String("slug")).toString());
            if (!c) {
                return DevAccounts::error(404, QStringLiteral("Conversation not found."),
                                          QStringLiteral("slug"));
            }
            // Handled before the actor is worked out, since it concerns the conversation and
            // nobody acts in it.
            if (body.value(QLatin1String("action")).toString() == QLatin1String("fail_sends")) {
                // toInt(-1) gives -1 for a text or a fraction, which the test below refuses
                // together with negative numbers. A missing "count" means 1, and 0 is accepted.
                const int count = body.contains(QLatin1String("count"))
                                      ? body.value(QLatin1String("count")).toInt(-1)
                                      : 1;
                if (count < 0) {
                    return DevAccounts::error(
                        422, QStringLiteral("The count must be a whole number, 0 or more."),
                        QStringLiteral("count"));
                }
                world.failNextSends(c->slug, count);
                return FakeHttpReply::json(200, QJsonObject{{"action", "fail_sends"},
                                                            {"slug", c->slug},
                                                            {"failing_sends", count}});
            }
            QString actor = valueText(body.value(QLatin1String("as")));
            if (actor.isEmpty()) {
                // If user 1 is the sole member, no one else is found and the actor stays empty.
                // The membership test below then refuses the request, unless "as" names a member.
                const auto other =
                    std::find_if(c->participantIds.begin(), c->participantIds.end(),
                                 [](const QString& id) { return id != QLatin1String("1"); });
                actor = other != c->participantIds.end() ? *other : QString();
            }
            if (!c->participantIds.contains(actor)) {
                return DevAccounts::error(422, QStringLiteral("The actor is not a member."),
                                          QStringLiteral("as"));
            }
            const QString action = body.value(QLatin1String("action")).toString();
            const QString text = body.value(QLatin1String("message")).toString().trimmed();
            // The message acted on: the one named, else the newest that `fits`.
            const auto target = [&](const std::function<bool(const Message&)>& fits) -> Message* {
                const QString id = valueText(body.value(QLatin1String("message_id")));
                for (auto m = c->messages.rbegin(); m != c->messages.rend(); ++m) {
                    // A named id is taken as it is, even if the message is deleted, a system
                    // message or someone else's. The actions that mind this test it again after
                    // the call; without an id, the newest message that passes all tests is taken.
                    if (id.isEmpty()
                            ? (!m->deleted && m->messageType != QLatin1String("system") && fits(*m))
                            : m->id == id) {
                        return &*m;
                    }
                }
                return nullptr;
            };
            // The filters for a message that is not named: edit, delete and buzz want the actor's
            // own, react one from somebody else, pin and unpin any.
            const auto own = [&](const Message& m) { return m.senderId == actor; };
            const auto others = [&](const Message& m) { return m.senderId != actor; };
            const auto any = [](const Message&) { return true; };
            // The reply repeats the conversation and the actor, so a caller who left "as" out sees
            // who was chosen. The message id is missing for actions without a message.
            const auto done = [&](const Message* m) {
                QJsonObject reply{{"action", action}, {"as", actor}, {"slug", c->slug}};
                if (m) {
                    reply.insert("message_id", m->id);
                }
                return FakeHttpReply::json(200, reply);
            };
            const auto missing = [] {
                return DevAccounts::error(404, QStringLiteral("No message to act on."),
                                          QStringLiteral("message_id"));
            };

            if (action == QLatin1String("post")) {
                Message m;
                m.senderId = actor;
                // The time in the default text tells apart several posts made without a message.
                m.content = text.isEmpty() ? QStringLiteral("Live message at %1")
                                                 .arg(QTime::currentTime().toString("HH:mm:ss"))
                                           : text;
                const Message& sent = world.addMessage(*c, m);
                // The same events as for a message sent over HTTP, so the running app cannot tell
                // the two apart.
                announceNewMessage(world, backend, *c, sent, host(request));
                printLine(QStringLiteral("CHAT   %1 in %2: %3")
                              .arg(nameOf(world, actor), c->slug, preview(sent.content)));
                // An additional step that the send route does not take: posting from here also
                // raises a notification for the message.
                notifyMessagePosted(backend, c->slug, sent.id);
                return done(&sent);
            }
            if (action == QLatin1String("edit")) {
                Message* m = target(own);
                // The sender is tested again because a message named by its id skips the filter.
                // The same answer is given for "not found" and "not yours".
                if (!m || m->senderId != actor || m->deleted) {
                    return missing();
                }
                // Without a text the present one gets " (edited)" added, so that repeated calls
                // keep making a visible change. The files are passed on unchanged.
                editMessage(world, backend, *c, *m,
                            text.isEmpty() ? m->content + QStringLiteral(" (edited)") : text,
                            m->attachments);
                return done(m);
            }
            if (action == QLatin1String("react")) {
                Message* m = target(others);
                if (!m || m->deleted || m->messageType == QLatin1String("system")) {
                    return missing();
                }
                const QString type = body.value(QLatin1String("type")).toString().trimmed();
                // A repeat with the same emoji has no effect, as reactTo allows one reaction a
                // member; another "type" is needed to see a change.
                reactTo(world, backend, *c, *m, actor, type.isEmpty() ? QStringLiteral("👍") : type);
                return done(m);
            }
            if (action == QLatin1String("delete")) {
                Message* m = target(own);
                // A deleted message is not refused here: deleteMessage leaves it alone, and the
                // reply is the usual one.
                if (!m || m->senderId != actor) {
                    return missing();
                }
                deleteMessage(world, backend, *c, *m);
                return done(m);
            }
            if (action == QLatin1String("pin") || action == QLatin1String("unpin")) {
                Message* m = target(any);
                if (!m || m->deleted || m->messageType == QLatin1String("system")) {
                    return missing();
                }
                setPinned(world, backend, *c, *m, actor, action == QLatin1String("pin"));
                return done(m);
            }
            if (action == QLatin1String("buzz")) {
                Message* m = target(own);
                if (!m) {
                    return missing();
                }
                // The whole member list is passed, and announceBuzz leaves out the sender.
                announceBuzz(backend, world, *c, *m, c->participantIds);
                return done(m);
            }
            if (action == QLatin1String("typing")) {
                const QJsonValue typing = body.value(QLatin1String("is_typing"));
                bool numeric = false;
                // Decides the form of the sender's id in the frame: the actor "42" is sent as the
                // number 42, an id that is not a number as text.
                const qint64 number = actor.toLongLong(&numeric);
                // As a presence channel relays a member's whisper: the frame names the sender.
                backend.pusher().relayAs(
                    presenceChannel(c->slug), QStringLiteral("client-user-typing"),
                    QJsonObject{{"user_id", actor},
                                {"name", nameOf(world, actor)},
                                {"is_typing", typing.isBool() ? typing.toBool() : true}},
                    numeric ? QJsonValue(number) : QJsonValue(actor));
                // Typing is not stored anywhere; the relayed frame is its whole effect, so a
                // client that connects later does not see it.
                return done(nullptr);
            }
            if (action == QLatin1String("ban") || action == QLatin1String("unban")) {
                // Tells the signed-in user ("user", default user 1) that they were banned from
                // the conversation or let back in.
                const QString userId = valueText(body.value(QLatin1String("user")));
                const QString target = userId.isEmpty() ? QStringLiteral("1") : userId;
                // Only the event is sent. The member list stays as it is, so the user still has
                // access on this server and an "unban" has nothing to restore.
                backend.pushEvent(
                    kUserChannelPrefix + target,
                    action == QLatin1String("ban") ? QStringLiteral("ConversationMemberBanned")
                                                   : QStringLiteral("ConversationMemberUnbanned"),
                    QJsonObject{{"conversation_slug", c->slug}, {"conversation_name", c->name}});
                return done(nullptr);
            }
            // Reached by an unknown action and by a missing one. The conversation and the actor
            // were checked before, so mistakes in those are reported first.
            return DevAccounts::error(
                422,
                QStringLiteral(
                    "The action must be post, edit, react, delete, pin, unpin, buzz, typing, "
                    "ban, unban or fail_sends."),
                QStringLiteral("action"));
        });
}

} // namespace

// The one function here that other code can call. It gets the accounts and the world that belong
// to this backend, registers the routes and events on them and keeps nothing itself.
void seedConversation(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    DevChatWorld& world = DevChatWorld::of(backend);
    // The order within registerMessageRoutes decides between paths of the same shape; new routes
    // that could fit an existing pattern have to be placed with that in mind.
    registerConversationRoutes(backend, accounts, world);
    registerMessageRoutes(backend, accounts, world);
    registerClientEvents(backend, world);
    registerDevelopmentControl(backend, world);
    registerChatActionRoutes(backend, accounts, world);
    // Any signed-in request counts as activity for the active-now check.
    QObject::connect(&backend, &FakeBackend::requestReceived, &world,
                     [&accounts, &world](const FakeHttpRequest& request) {
                         // Requests without a valid sign-in, the debug routes among them, have no
                         // user and leave the activity as it was. Together with the whispers
                         // handled in registerClientEvents this feeds the answer to
                         // "client-active-now-check".
                         if (const DevAccounts::User* user = accounts.signedInUser(request)) {
                             world.noteActive(user->id);
                         }
                     });
}
