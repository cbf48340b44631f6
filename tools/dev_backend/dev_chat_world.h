#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DevAccounts;
class FakeBackend;

// The conversations and messages of the dev backend. Its people are the users of DevAccounts
// plus colleagues who have no sign-in of their own. One lives per backend (a child of it).
//
// Every change stamps the changed row with a fresh update time, strictly later than any
// earlier stamp, so that the check and sync cursors ("since", "since_id") always see it.
class DevChatWorld : public QObject {
    Q_OBJECT
public:
    struct Person {
        QString id;
        QString name;
        QString email;
        // The company system role the member lists give; empty: "staff".
        QString systemRole = {};
    };

    struct Attachment {
        QString id;
        QString kind; // "image" or "file"
        QString fileName;
        qint64 size = 0;
        // Where the upload server serves it; empty: the seeded stand-in address.
        QString url = {};
        // Cleaned up by the server: listed, its file gone.
        bool purged = false;
        // An image listed with a resized copy (the same address here).
        bool resized = true;
        // Sent spotlight-locked in a confidential conversation: read only under the lens.
        bool spotlight = false;
    };

    struct Reaction {
        QString id;
        QString type;
        QString userId;
    };

    struct Message {
        QString id;
        QString slug; // of its conversation
        QString senderId;
        QString content;
        QString messageType = QStringLiteral("text");
        QString systemType;                   // system messages only
        QString targetPersonId;               // system messages only, optional
        std::optional<int> callSeconds;       // calls only: "value"
        std::optional<int> autoDeleteSeconds; // the self-delete window, when set
        // Above 0: the seen and unseen reader lists are cut to this many, while the counts
        // stay whole (as the real service sends previews of busy messages).
        int readerPreviewLimit = 0;
        QList<Attachment> attachments;
        QString replyToId;
        QList<Reaction> reactions;
        QHash<QString, QDateTime> seenAt; // reader id -> when
        bool edited = false;
        // The content before each edit, oldest first (the report edit history).
        struct EditLog {
            QString editorId;
            QString from;
            QDateTime at;
        };
        QList<EditLog> editLogs;
        int commentCount = 0;
        bool deleted = false;
        bool forwarded = false;
        // The server refuses to start this message's self-delete clock.
        bool refusesSelfDeleteStart = false;
        bool pinned = false;
        bool pinHistory = false; // pinned at least once: part of the pinned list's sync
        QDateTime pinnedAt;
        QDateTime createdAt;
        QDateTime updatedAt;
    };

    struct Conversation {
        QString id;
        QString slug;
        QString name;
        QString companyId;
        QString creatorId;
        QString type;                              // "private" or "group"
        QString aiAction = QStringLiteral("none"); // "feed" for report conversations
        bool external = false;
        bool base = false;
        bool confidential = false; // once set, for good
        QStringList participantIds;
        QStringList pendingIds;        // invited and not yet answered; also in participantIds
        QStringList bannedIds;         // banned, still listed; also in participantIds
        QStringList chatRoleIds;       // take part in a report through their chat role
        QHash<QString, QString> roles; // member id -> conversation role key as written
        QString photo;                 // a group's picture address; empty: none
        QDateTime createdAt;
        QDateTime updatedAt;
        QList<Message> messages; // oldest first
    };

    // Which conversations a list request selects.
    struct ListFilter {
        QString companyId; // empty: every company
        QString aiAction = QStringLiteral("none");
        bool external = false;
        QString search;
    };

    // One page of a delta sync: the rows after the cursor in (updated_at, id) order.
    struct SyncPage {
        QList<int> rows; // indexes into the list that was paged
        bool hasMore = false;
        std::optional<QDateTime> nextSince;
        QString nextSinceId;
        bool reset = false;
    };

    // A text longer than this is cut there in lists, pages and events, with `see_more`
    // set; the see-more route gives it whole.
    static constexpr int kSeeMoreChars = 500;

    static DevChatWorld& of(FakeBackend& backend);

    // Milliseconds between the writes of a streamed assistant answer: a person's reading
    // pace for the program; tests that only read what arrives set it to 1.
    int streamTickMs = 30;

    DevAccounts& accounts() const { return accounts_; }

    // --- look-ups ---
    const Person* person(const QString& id) const;
    // The colleagues of a company (people without a sign-in), in seeding order.
    QList<Person> colleaguesOf(const QString& companyId) const {
        return colleagues_.value(companyId);
    }
    Conversation* conversation(const QString& slug);
    Conversation* conversationById(const QString& id);
    // A new group, stamped now; its slug is "group-<id>".
    Conversation& createGroup(Conversation conversation);
    // A conversation as given, with the next id; its slug and times are the caller's.
    Conversation& addConversation(Conversation conversation);
    // Someone without a sign-in who may send messages (the company assistant).
    void addPerson(Person person) { people_.append(std::move(person)); }
    // A new personal chat, stamped now; its slug is "dm-<id>".
    Conversation& createPrivate(Conversation conversation);
    // The message and its conversation, or nulls.
    std::pair<Conversation*, Message*> message(const QString& id);
    Message* messageIn(Conversation& conversation, const QString& id);
    bool canAccess(const QString& userId, const Conversation& conversation) const;
    // The conversations the user sees in a list, newest change first.
    // A filed conversation leaves its user's flat chat and client lists (not the reports nor
    // a search).
    QList<Conversation*> conversationsFor(const QString& userId, const ListFilter& filter);
    // The collection of `userId` that holds a conversation (empty: none); set by the
    // collections world.
    std::function<QString(const QString& userId, const QString& conversationId)> collectionOf;
    // Account users taking part (the people whose private channel hears of changes).
    QStringList accountParticipants(const Conversation& conversation) const;

    // --- changes ---
    // A time strictly later than every earlier stamp.
    QDateTime stamp();
    Message& addMessage(Conversation& conversation, Message message);
    void touch(Conversation& conversation, Message& message);
    // Marks every message of others up to `upTo` as seen by the user; the ids newly seen.
    QStringList markSeen(Conversation& conversation, const QString& userId, const Message& upTo);

    // --- delta cursors ---
    // `since` absent: from the start. A cursor later than the newest row comes from another
    // run of the backend (or another server): the client must reset.
    template <typename T, typename TimeOf>
    static SyncPage syncPage(const QList<T>& rows, TimeOf timeOf,
                             const std::optional<QDateTime>& since, const QString& sinceId,
                             int limit);
    static QString isoText(const QDateTime& time);
    static std::optional<QDateTime> parseTime(const QString& text, bool* ok);
    static bool idLess(const QString& a, const QString& b);

    // --- presence ---
    // Marks an account user as active now (any signed-in request or whisper does).
    void noteActive(const QString& userId);
    // The reply to the active-now check about `userId`: account users are available while
    // they were active in the last five minutes; colleagues have fixed presences.
    QJsonObject activeNowJson(const QString& userId);

    // --- wire forms, as `viewerId` sees them; `host` makes file addresses ---
    // `fullBody`: a long text whole, as the see-more route gives it.
    QJsonObject messageJson(const Message& message, const QString& viewerId, const QString& host,
                            bool withReply = true, bool fullBody = false);
    // What NewMessage carries for a message with attachments: enough to place it, with
    // `has_attachments` telling the client to fetch the rest.
    QJsonObject slimMessageJson(const Message& message);
    QJsonObject conversationJson(Conversation& conversation, const QString& viewerId);
    QJsonObject lastSeenJson(Conversation& conversation, const QString& viewerId);
    int unseenCount(const Conversation& conversation, const QString& viewerId) const;

    // Files above this size are served slowly, so a download can be watched and paused.
    static constexpr qint64 throttledFileBytes = 10LL * 1024 * 1024;
    // The bytes behind an attachment address, for GET /dev-files/{id}/{name}.
    std::optional<std::pair<QByteArray, QByteArray>> fileBytes(const QString& attachmentId);
    // Files outside every conversation that the widget gallery downloads: "sample-50mb",
    // "sample-invoice" and "sample-voice".
    static std::optional<std::pair<QByteArray, QByteArray>> sampleFileBytes(const QString& id);

    // --- refused sends (the /debug/chat control) ---
    // The next `count` sends into the conversation are refused.
    void failNextSends(const QString& slug, int count);
    // True (and counted down) when this send is to be refused.
    bool takeSendFailure(const QString& slug);
    int failingSends(const QString& slug) const { return failingSends_.value(slug); }

    QString nextMessageId() { return QString::number(nextMessageId_++); }
    QString nextReactionId() { return QString::number(nextReactionId_++); }
    QString nextAttachmentId() { return QString::number(nextAttachmentId_++); }

private:
    DevChatWorld(FakeBackend& backend, DevAccounts& accounts);
    void seed();
    void seedCompany(const QString& companyId, const QString& userId,
                     const QList<Person>& colleagues, const QDateTime& now);
    void seedClientConversation(const QDateTime& now);
    // Golden Land's conversations that Aung Min Thu (user 1) shares with Su Myat Noe: a long
    // history, a backlog of unread messages, their direct chat and a confidential group.
    void seedSharedConversations(const QDateTime& now);
    // Shwe Pyi's conversations that show every kind of row the chat page draws: a run of
    // joins on one day, generated pictures and a PDF, a forwarded reply, a delta with a
    // list, a link, reactions, a long text, and a confidential group.
    void seedShowcase(const QDateTime& now);
    // Shwe Pyi's photo log: about forty image messages (some with several pictures, one
    // self-deleting from a colleague), older than every other conversation of the company so
    // the lists keep their order; enough for the media gallery to page.
    void seedGallery(const QDateTime& now);
    // "Rendering Showcase": quotes, links, reactions, reader previews, a forward, long bodies,
    // self-delete windows and every system-message type, older than every other chat of
    // Shwe Pyi so the list order stays as it was.
    void seedRendering(const QDateTime& now);
    // Shwe Pyi's lists in full: unread counts up to 150, an invitation, a banned
    // conversation, a second client conversation and reports with and without a chat role.
    void seedChatLists(const QDateTime& now);
    // "Media Desk": image, mosaic, audio, video, PDF, DOCX and ZIP messages, a purged file,
    // image and file messages without attachments, another member's self-deleting pictures
    // (one whose clock the server refuses) and pins of each kind; listed just above the
    // rendering showcase so the lists keep their order.
    void seedMedia(const QDateTime& now);
    // The rendering showcase's first day; the photo log ends before it.
    static QDateTime renderingFirstDay(const QDateTime& now);
    // A seeded message of `sender` at `at`, made by `fill`, seen by every other member
    // `seenAfterSecs` later and the conversation's latest change.
    Message& seedSeenMessage(Conversation& conversation, const QString& sender, const QDateTime& at,
                             int seenAfterSecs, const std::function<void(Message&)>& fill);
    void fillMessages(Conversation& conversation, const QStringList& lines, int count,
                      const QDateTime& from, const QDateTime& to, quint32 seed);

    DevAccounts& accounts_;
    QList<Person> people_;
    QList<Conversation> conversations_;
    QDateTime lastStamp_;
    QHash<QString, QList<Person>> colleagues_;
    QHash<QString, QDateTime> lastActive_;
    QHash<QString, int> failingSends_;
    // Attachment id -> (bytes, content type) of the files generated at start.
    QHash<QString, std::pair<QByteArray, QByteArray>> generatedFiles_;
    // Attachment id -> (maker, content type) of large files made on their first request.
    QHash<QString, std::pair<std::function<QByteArray()>, QByteArray>> lazyFiles_;
    int nextConversationId_ = 1;
    int nextMessageId_ = 1;
    int nextReactionId_ = 1;
    int nextAttachmentId_ = 1;
};

template <typename T, typename TimeOf>
DevChatWorld::SyncPage DevChatWorld::syncPage(const QList<T>& rows, TimeOf timeOf,
                                              const std::optional<QDateTime>& since,
                                              const QString& sinceId, int limit) {
    QList<int> order;
    for (int i = 0; i < rows.size(); ++i) {
        order.append(i);
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const QDateTime ta = timeOf(rows[a]);
        const QDateTime tb = timeOf(rows[b]);
        return ta != tb ? ta < tb : idLess(rows[a].id, rows[b].id);
    });
    SyncPage page;
    if (since && !order.isEmpty() && *since > timeOf(rows[order.last()])) {
        page.reset = true;
        return page;
    }
    QList<int> after;
    for (int i : order) {
        const QDateTime t = timeOf(rows[i]);
        if (!since || t > *since ||
            (t == *since && !sinceId.isEmpty() && idLess(sinceId, rows[i].id))) {
            after.append(i);
        }
    }
    page.rows = after.mid(0, limit);
    page.hasMore = after.size() > limit;
    if (!page.rows.isEmpty()) {
        page.nextSince = timeOf(rows[page.rows.last()]);
        page.nextSinceId = rows[page.rows.last()].id;
    } else if (since) {
        page.nextSince = since;
        page.nextSinceId = sinceId;
    }
    return page;
}
