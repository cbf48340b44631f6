#pragma once

#include "conversation_providers_fixture.h"
#include "features/conversation/presentation/providers/conversation_list_providers.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>

// A server conversation row "c<n>" (slug "s<n>") updated `minute` minutes after 09:00 on
// 2023-05-01; a chat of the company unless the fields say otherwise.
QJsonObject conversationRow(int n, int minute, const QJsonObject& fields = {});
QString conversationTime(int minute);
// Rows c<first>..c<last>, the later ones newer.
QJsonArray conversationRows(int first, int last);
QJsonObject conversationSyncPage(const QJsonArray& rows, bool hasNext = false,
                                 const QJsonValue& nextSince = {},
                                 const QJsonValue& nextSinceId = {}, bool reset = false);
QJsonObject conversationCheckReply(bool needToSync, int latestMinute);
QStringList conversationIds(const QList<Conversation>& rows);

// The conversation lists over the real repositories, a real database file, the fake backend
// on loopback and virtual time; the current company is "co1".
class ConversationListsTest : public ConversationProvidersTest {
protected:
    void SetUp() override;

    static ConversationListKey chatKey() {
        return {QStringLiteral("co1"), ConversationListType::chat};
    }
    ConversationListNotifier& list(const ConversationListKey& key = chatKey()) {
        return container->read(conversationListProvider(key));
    }
    // Writes rows into the list's cache as the server sent them.
    void seedCache(const QJsonArray& rows, const ConversationListKey& key = chatKey());
    std::optional<ConversationCursor> storedCursor(const ConversationListKey& key = chatKey());
    QStringList cachedIds(const ConversationListKey& key = chatKey());
    static void finish(QCoro::Task<void> task);
    static bool until(const std::function<bool()>& done) { return SocketHarness::spin(done); }
    void settle();

    // The current company; set before SetUp.
    QString currentCompanyId = QStringLiteral("co1");
};
