/*
 * Builds JSON in the shape of the server's replies and drives a conversation's notifier through
 * the container, the repository and the fake backend. The row builders share one clock,
 * chatTime(), and one signed-in user, "u1", so that cached rows, unsent messages and replies fit
 * together. Caches are seeded before the conversation is opened, and hold() comes before the
 * action whose request it is to catch. Held requests stay in a shared list, which release()
 * answers by index.
 */
#include "chat_state_fixture.h"

#include "core/socket/families/socket_family_signals.h"
#include "core/socket/socket_channels.h"
#include "features/conversation/domain/repositories/message_repository.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "json_fixture.h"
#include "test_env_path.h"

#include <QCoreApplication>

QJsonObject chatStateFixture(const QString& name) {
    return jsonFixture(testEnvPath("CHAT_STATE_FIXTURES_DIR"), name).toObject();
}

// chatTime(1) is 09:01:00.000 and chatTime(90) is 10:30:00.000. The format has a fixed width
// within the day, so comparing the texts gives the same order as comparing the times.
QString chatTime(int minute) {
    // Before the virtual clock's start, as messages that exist when a test begins are.
    return QDateTime(QDate(2023, 5, 1), QTime(9, 0), Qt::UTC)
        .addSecs(qint64(minute) * 60)
        .toString(Qt::ISODateWithMs);
}

// An own row comes from "u1", the same user that the outbox, the cache lookup and the private
// channel use. The conversation_id is "c1" whatever slug the row is later stored under.
QJsonObject chatRow(const QString& id, int minute, bool own, bool seen) {
    return QJsonObject{{"id", id},
                       {"conversation_id", "c1"},
                       {"sender_id", own ? "u1" : "peer"},
                       {"sender", own ? "Aye" : "Peer"},
                       {"message", "Text " + id},
                       {"message_type", "text"},
                       {"type", own ? "send" : "receive"},
                       {"is_seen", seen},
                       {"created_at", chatTime(minute)},
                       {"updated_at", chatTime(minute)},
                       {"seen", QJsonArray()},
                       {"seen_user_ids", QJsonArray()},
                       {"attachments", QJsonArray()}};
}

QJsonObject chatListReply(const QJsonArray& rows, int currentPage, int lastPage,
                          const QJsonValue& lastSeen) {
    QJsonObject reply{{"data", rows},
                      {"meta", QJsonObject{{"current_page", currentPage},
                                           {"last_page", lastPage},
                                           {"per_page", 15},
                                           {"total", rows.size()}}}};
    // Only an undefined value leaves the key out. A null one is written as null, and that includes
    // the default argument, since an empty QJsonValue is null.
    if (!lastSeen.isUndefined()) {
        reply.insert("last_seen", lastSeen);
    }
    return reply;
}

QJsonObject chatSyncReply(const QJsonArray& rows, bool hasMore, const QJsonValue& nextSince,
                          const QJsonValue& nextSinceId, bool reset) {
    // The rows sit two levels deep, under data.data, with reset beside them, while the paging
    // cursor goes into meta.
    return QJsonObject{{"data", QJsonObject{{"data", rows}, {"reset", reset}}},
                       {"meta", QJsonObject{{"has_more", hasMore},
                                            {"next_since", nextSince},
                                            {"next_since_id", nextSinceId}}}};
}

QJsonObject chatCheckReply(bool needToSync, int latestMinute, bool reset) {
    return QJsonObject{{"data", QJsonObject{{"latest_updated_at", chatTime(latestMinute)},
                                            {"need_to_sync", needToSync},
                                            {"reset", reset}}}};
}

QStringList messageIds(const MessageList& messages) {
    QStringList out;
    for (const ChatMessage& m : messages) {
        out.append(m.id);
    }
    return out;
}

void ChatStateTest::SetUp() {
    // The base class comes first, because it prepares what the line after it relies on.
    ConversationProvidersTest::SetUp();
    // The member directory answers at once with nobody.
    h.backend.onJson("GET", "/conversation/chat/mentionable-users", 200,
                     QJsonObject{{"data", QJsonArray()}});
}

std::shared_ptr<MessageRepository> ChatStateTest::repository() {
    return container->read(messageRepositoryProvider);
}

void ChatStateTest::seedCache(const QString& slug, const QJsonArray& rows) {
    QList<ChatMessageModel> models;
    for (const QJsonValue& row : rows) {
        models.append(ChatMessageModel::fromJson(row.toObject()));
    }
    // Waits for the write to end, so a conversation opened next can read these rows.
    finish(repository()->cacheMessages(models, slug));
}

QJsonArray ChatStateTest::rowRange(int first, int last, bool seen) {
    QJsonArray rows;
    for (int i = first; i <= last; ++i) {
        rows.append(chatRow(QStringLiteral("m%1").arg(i), i, false, seen));
    }
    return rows;
}

void ChatStateTest::seedOutbox(const QString& slug, const QString& tempId, const QString& text,
                               int minute) {
    ChatMessage m;
    m.id = tempId;
    m.content = text;
    m.senderId = QStringLiteral("u1");
    m.isMe = true;
    // The row stands for a send that was tried and refused, not for one still on its way.
    m.status = MessageStatus::failed;
    m.createdAt = QDateTime::fromString(chatTime(minute), Qt::ISODateWithMs);
    m.timestamp = m.createdAt;
    finish(repository()->savePendingSend(m, slug));
}

QStringList ChatStateTest::cachedIds(const QString& slug) {
    const QList<ChatMessageModel> rows =
        awaitCall(repository()->getCachedMessages(QStringLiteral("u1"), 1000, slug, {}));
    QStringList out;
    for (const ChatMessageModel& m : rows) {
        out.append(m.id);
    }
    // Sorted as text, which puts "m10" before "m2"; expected lists must follow that order.
    out.sort();
    return out;
}

// Returns without waiting, so the state may still be loading. openSettled() is the variant that
// waits.
MessageNotifier& ChatStateTest::open(const QString& slug) {
    return container->read(messageListProvider(slug)).notifier();
}

void ChatStateTest::drainEvents() {
    // Handling one event can queue another, so a single pass might miss the follow-up. A pass ends
    // once nothing is pending, and the virtual clock is not moved.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

void ChatStateTest::hold(const QByteArray& method, const QString& path) {
    h.backend.onDeferred(method, path, [this](const FakeHttpRequest&, FakeHttpResponder* r) {
        // Requests are added in order of arrival across all held paths. QPointer turns null if the
        // responder is destroyed, for instance with its connection, and release() checks for that.
        held_.append(QPointer<FakeHttpResponder>(r));
    });
}

// Released entries stay in the list, so the indexes never shift: the second held request is 1 even
// after 0 was answered. A failed ASSERT leaves only this function, and the calling test runs on.
void ChatStateTest::release(int index, int status, const QJsonValue& body) {
    ASSERT_LT(index, held_.size());
    ASSERT_TRUE(held_.at(index));
    held_.at(index)->send(FakeHttpReply::json(status, body));
}

void ChatStateTest::connectSocket() {
    ASSERT_TRUE(h.connect());
    // Kept in a member so that the subscription lasts beyond this call.
    userChannel_ = h.subscribe(SocketChannels::privateUser(QStringLiteral("u1")), {});
    ASSERT_TRUE(h.waitConfirmed(SocketChannels::privateUser(QStringLiteral("u1"))));
}

// Counts over all client events the fake server has recorded, so a test that wants only later ones
// has to compare with an earlier count.
int ChatStateTest::whispers(const QString& event) {
    int count = 0;
    for (const FakeClientEvent& e : h.backend.pusher().clientEvents()) {
        if (e.event == event) {
            ++count;
        }
    }
    return count;
}

void ChatStateTest::postSocketReply(const QString& slug, bool needToSync, int latestMinute,
                                    bool reset) {
    MessageCheckPost post;
    // A fresh number makes each post a new value, even when slug and result repeat.
    post.gen = ++gen_;
    post.slug = slug;
    post.result.check.needToSync = needToSync;
    post.result.check.reset = reset;
    post.result.check.latestUpdatedAtRaw = chatTime(latestMinute);
    post.result.check.latestUpdatedAt =
        QDateTime::fromString(chatTime(latestMinute), Qt::ISODateWithMs);
    container->read(messageSocketCheckResultProvider).set(post);
}

// Unlike a plain row, the event has an explicit null reply_to_id and no updated_at.
QJsonObject newMessageEvent(const QString& id, int minute, const QString& text, bool own) {
    QJsonObject row = chatRow(id, minute, own);
    row.insert("message", text);
    row.insert("reply_to_id", QJsonValue::Null);
    row.remove("updated_at");
    return QJsonObject{{"data", row}};
}

QJsonObject sentReply(const QString& id, int minute, const QString& text) {
    QJsonObject row = chatRow(id, minute, true);
    row.insert("message", text);
    return QJsonObject{{"data", row}};
}

// The cache is filled and the check reply registered before open(), so the first load finds the
// rows and learns that nothing is new.
MessageNotifier& ChatStateTest::openSettled(const QString& slug, const QJsonArray& rows) {
    seedCache(slug, rows);
    h.backend.onJson("GET", "/message/check", 200, chatCheckReply(false, 0));
    MessageNotifier& n = open(slug);
    // The list may hold more than the cached rows, such as unsent messages, hence at least and not
    // exactly. It throws because a GoogleTest ASSERT cannot be used in a function that returns a
    // value.
    if (!until([&] { return !n.state().isLoading && n.state().messages.size() >= rows.size(); })) {
        throw std::runtime_error("the conversation did not settle");
    }
    return n;
}

// The container goes before the database, since objects it built may still be using it. Notifier
// references taken earlier end with the old container and must be fetched again. Only the base
// SetUp runs, so the mentionable-users reply is not registered a second time.
void ChatStateTest::restart() {
    container.reset();
    db.reset();
    ConversationProvidersTest::SetUp();
}

QList<ChatMessage> ChatStateTest::outbox(const QString& slug) {
    return awaitCall(
        repository()->getPendingSends({}, QStringLiteral("u1"), QStringLiteral("Aye"), slug));
}
