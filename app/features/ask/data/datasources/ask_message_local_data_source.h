#pragma once

#include "features/ask/data/models/chat_message_model.h"
#include "features/conversation/domain/entities/message_cursor.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CachedMessagesDao;

namespace ask {

// The assistant's window of its newest messages in the conversation cache. Never throws:
// every failure is logged and swallowed; reads then give nothing.
class AskMessageLocalDataSource {
public:
    static constexpr char logName[] = "AskMessageLocalDataSource";
    static constexpr int windowSize = 10;

    explicit AskMessageLocalDataSource(CachedMessagesDao& dao) : dao_(dao) {}

    // Flagged deletions leave the window; local and device-made messages are not written.
    // With `replaceWindow` the slug's rows are replaced. The window is pruned to 10 rows.
    QCoro::Task<void> cacheMessages(QDateTime cachedAt, QList<ChatMessage> messages, QString slug,
                                    bool replaceWindow = false);
    // The window, newest first; rows that do not read are skipped.
    QCoro::Task<QList<ChatMessageModel>> getCachedMessages(QString slug);
    QCoro::Task<void> purgeByIds(QStringList ids);
    QCoro::Task<void> clearSlug(QString slug);
    // The `updated_at` text of the row updated last, when it has one.
    QCoro::Task<std::optional<MessageCursor>> getCursor(QString slug);

private:
    CachedMessagesDao& dao_;
};

} // namespace ask
