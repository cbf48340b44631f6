#pragma once

#include "conversation_providers_fixture.h"
#include "core/socket/families/socket_family_signals.h"
#include "fake_http_responder.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/report/providers/report_providers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <functional>

class MessageRepository;

// The JSON of tests/fixtures/conversation/chat_state/<name>.
QJsonObject chatStateFixture(const QString& name);

// A server message row created `minute` minutes after 09:00 on 2023-05-01 (updated then
// too), from "peer" unless `own`.
QJsonObject chatRow(const QString& id, int minute, bool own = false, bool seen = false);
QString chatTime(int minute);
// GET /message/list and /message/sync replies.
QJsonObject chatListReply(const QJsonArray& rows, int currentPage = 1, int lastPage = 1,
                          const QJsonValue& lastSeen = {});
QJsonObject chatSyncReply(const QJsonArray& rows, bool hasMore, const QJsonValue& nextSince,
                          const QJsonValue& nextSinceId = {}, bool reset = false);
// GET /message/check replies.
QJsonObject chatCheckReply(bool needToSync, int latestMinute, bool reset = false);

// One conversation's notifier from messageListProvider over the real repositories, a real
// database file, the fake backend on loopback and virtual time.
class ChatStateTest : public ConversationProvidersTest {
protected:
    void SetUp() override;

    std::shared_ptr<MessageRepository> repository();
    // Writes rows to the message cache of `slug` as the server sent them.
    void seedCache(const QString& slug, const QJsonArray& rows);
    // Rows "m<first>".."m<last>", a minute apart.
    static QJsonArray rowRange(int first, int last, bool seen = true);
    void seedOutbox(const QString& slug, const QString& tempId, const QString& text, int minute);
    QStringList cachedIds(const QString& slug);

    MessageNotifier& open(const QString& slug);
    // Opens the conversation with `rows` cached and waits until it has settled.
    MessageNotifier& openSettled(const QString& slug, const QJsonArray& rows);
    // A new container over the same database and preference files: a restart.
    void restart();
    QList<ChatMessage> outbox(const QString& slug);
    // Runs an operation of the notifier to its end.
    static void finish(QCoro::Task<void> task) {
        if (!runTask(std::move(task), 15000)) {
            throw std::runtime_error("the operation did not finish");
        }
    }
    // Spins until the condition holds.
    static bool until(const std::function<bool()>& done) { return SocketHarness::spin(done); }
    // Lets answers that are already on their way arrive.
    static void drainEvents();

    // Holds requests to `path` until release(); returns how many are held.
    void hold(const QByteArray& method, const QString& path);
    int heldCount() const { return int(held_.size()); }
    void release(int index, int status, const QJsonValue& body);

    // The socket up with the user's private channel confirmed, so check whispers go out.
    void connectSocket();
    int whispers(const QString& event = QStringLiteral("client-message-check"));
    // What the conversation-list socket family posts for a check reply.
    void postSocketReply(const QString& slug, bool needToSync, int latestMinute,
                         bool reset = false);

    int requests(const QString& path) const { return requestCount(path); }

private:
    QList<QPointer<FakeHttpResponder>> held_;
    ReverbChannelSubscription userChannel_;
    std::uint64_t gen_ = 0;
};

QStringList messageIds(const MessageList& messages);
// A complete NewMessage payload as the server broadcasts it.
QJsonObject newMessageEvent(const QString& id, int minute, const QString& text, bool own);
// The reply of POST /message/send.
QJsonObject sentReply(const QString& id, int minute, const QString& text);
