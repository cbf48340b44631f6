#pragma once

#include "features/conversation/data/models/chat_message_model.h"
#include "features/conversation/domain/entities/pinned_messages_page.h"
#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class CachedPinnedMessagesDao;

// Per conversation, the first page of the pinned list (newest pin first, at most
// `maxEntries`), the server's total and the list's sync cursor.
//
// Writes that answer a request carry the generation read before the request; a
// clearAll in between raises the generation, so their results are dropped instead
// of bringing wiped data back.
//
// Never throws: a failure is logged under "PinnedMessagesLocalDataSource".
class PinnedMessagesLocalDataSource {
public:
    static constexpr const char* logName = "PinnedMessagesLocalDataSource";
    // The page size of the pinned list's first page.
    static constexpr int maxEntries = 30;

    explicit PinnedMessagesLocalDataSource(CachedPinnedMessagesDao& dao);

    int generation() const { return generation_; }

    QCoro::Task<std::optional<PinnedMessagesPage>> getPage(QString slug,
                                                           std::optional<QString> currentUserId);
    QCoro::Task<void> savePage(int generation, QList<ChatMessageModel> messages, QString slug,
                               qint64 total);
    QCoro::Task<void> prependMessage(ChatMessageModel message, QString slug);
    QCoro::Task<void> removeMessage(QString messageId, QString slug);
    // Merges the rows of one sync; false when the cache cannot be trusted to match
    // the server and the caller must reload page 1.
    QCoro::Task<bool> applySyncRows(std::optional<QString> cursor, int generation,
                                    QList<ChatMessageModel> rows, std::optional<qint64> total,
                                    std::optional<QString> since, QString slug);
    QCoro::Task<void> saveCursor(QString cursor, QString slug);
    QCoro::Task<std::optional<QString>> getCursor(QString slug);
    QCoro::Task<void> clearAll();

private:
    CachedPinnedMessagesDao& dao_;
    int generation_ = 0;
    // Ends first: work resumed after the store is gone touches nothing of it.
    LifetimeGuard lifetime_;
};
