/*
 * Builds the JSON a conversation server would send and gives the list tests their ways to fill,
 * read and wait for the cache. The row and reply builders are plain functions; the fixture methods
 * go through the real repository from the container, so seeded rows take the same parsing and
 * storage path as received ones. Because cache work finishes in the background, writes are awaited
 * to the end and reads settle pending work first.
 */
#include "conversation_lists_fixture.h"

#include "core/socket/check/socket_check_providers.h"
#include "features/conversation/domain/repositories/conversation_repository.h"
#include "features/conversation/presentation/report/providers/report_providers.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <SQLiteCpp/Database.h>

QString conversationTime(int minute) {
    return QDateTime(QDate(2023, 5, 1), QTime(9, 0), Qt::UTC)
        .addSecs(qint64(minute) * 60)
        .toString(Qt::ISODateWithMs);
}

QJsonObject conversationRow(int n, int minute, const QJsonObject& fields) {
    QJsonObject row{{"id", QStringLiteral("c%1").arg(n)},
                    {"slug", QStringLiteral("s%1").arg(n)},
                    {"name", QStringLiteral("Chat %1").arg(n)},
                    {"ai_action", "none"},
                    {"is_external_enabled", false},
                    {"unseen_messages_count", 0},
                    {"created_at", conversationTime(0)},
                    {"updated_at", conversationTime(minute)}};
    // Inserted last, and insert replaces an existing key, so the given fields win over the
    // defaults above.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        row.insert(it.key(), it.value());
    }
    return row;
}

QJsonArray conversationRows(int first, int last) {
    QJsonArray rows;
    for (int n = first; n <= last; ++n) {
        rows.append(conversationRow(n, n));
    }
    return rows;
}

QJsonObject conversationSyncPage(const QJsonArray& rows, bool hasNext, const QJsonValue& nextSince,
                                 const QJsonValue& nextSinceId, bool reset) {
    QJsonObject page{{"data", rows}, {"has_next", hasNext}, {"reset", reset}};
    // An undefined value leaves the key out, while a null one is sent as null. The declared
    // default {} is a null.
    if (!nextSince.isUndefined()) {
        page.insert("next_since", nextSince);
    }
    if (!nextSinceId.isUndefined()) {
        page.insert("next_since_id", nextSinceId);
    }
    return QJsonObject{{"data", page}};
}

QJsonObject conversationCheckReply(bool needToSync, int latestMinute) {
    return QJsonObject{{"data", QJsonObject{{"latest_updated_at", conversationTime(latestMinute)},
                                            {"need_to_sync", needToSync},
                                            {"reset", false}}}};
}

QStringList conversationIds(const QList<Conversation>& rows) {
    QStringList ids;
    for (const Conversation& row : rows) {
        ids.append(row.id);
    }
    return ids;
}

void ConversationListsTest::SetUp() {
    // Has to be in the list of overrides before the base SetUp runs.
    extraOverrides.push_back(socketCheckCompanyIdProvider.overrideWithValue(currentCompanyId));
    ConversationProvidersTest::SetUp();
}

void ConversationListsTest::seedCache(const QJsonArray& rows, const ConversationListKey& key) {
    QList<ConversationModel> models;
    for (const QJsonValue& row : rows) {
        models.append(ConversationModel::fromJson(row.toObject()));
    }
    // Waits for the write, so a load started right after it finds the rows.
    finish(container->read(conversationRepositoryProvider)
               ->cacheConversations(key.companyId, models, conversationListTypeName(key.type)));
}

std::optional<ConversationCursor>
ConversationListsTest::storedCursor(const ConversationListKey& key) {
    return awaitCall(
        container->read(conversationRepositoryProvider)
            ->getCachedConversationCursor(key.companyId, conversationListTypeName(key.type)));
}

QStringList ConversationListsTest::cachedIds(const ConversationListKey& key) {
    settle();
    const QList<ConversationModel> rows = awaitCall(
        container->read(conversationRepositoryProvider)
            ->getCachedConversations(key.companyId, 500, conversationListTypeName(key.type)));
    QStringList ids;
    for (const ConversationModel& row : rows) {
        ids.append(row.id);
    }
    // Sorted as text, so c10 comes before c2; expected lists must be written that way.
    ids.sort();
    return ids;
}

void ConversationListsTest::finish(QCoro::Task<void> task) {
    if (!runTask(std::move(task), 15000)) {
        // An exception ends the whole test even from a nested helper, where a fatal assertion
        // would leave only the helper.
        throw std::runtime_error("the operation did not finish");
    }
}

void ConversationListsTest::settle() {
    // Work passes between the event loop, the thread pool and the database, and finishing one
    // stage can queue more in another, so one pass may not be enough.
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        QThreadPool::globalInstance()->waitForDone(10000);
        runTask(db->run([](SQLite::Database&) { return 0; }), 10000);
    }
}
