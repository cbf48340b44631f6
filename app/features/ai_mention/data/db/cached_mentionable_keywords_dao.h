#pragma once

#include "features/ai_mention/data/db/cached_mentionable_keywords_table.h"

#include <QCoroTask>
#include <QStringList>

#include <optional>
#include <vector>

class AppDatabase;

// Access object of the "cached_mentionable_keywords" table; reached as AppDatabase's
// cachedMentionableKeywordsDao(). Errors reach the caller.
class CachedMentionableKeywordsDao {
public:
    static constexpr char logName[] = "CachedMentionableKeywordsDao";

    explicit CachedMentionableKeywordsDao(AppDatabase& db) : db_(db) {}

    // One transaction: every row deleted, then `rows` upserted.
    QCoro::Task<void> replaceAll(std::vector<CachedMentionableKeywordsCompanion> rows);
    // One transaction: `upserts` written, then the rows of `removedIds` deleted.
    QCoro::Task<void> reconcile(QStringList removedIds,
                                std::vector<CachedMentionableKeywordsCompanion> upserts);
    // Newest first (NULL times last), then the larger keyword id.
    QCoro::Task<std::vector<CachedMentionableKeywordRow>> allKeywords();
    QCoro::Task<std::optional<CachedMentionableKeywordRow>> newestRow();
    // Deletes every row; the number of rows deleted.
    QCoro::Task<int> deleteAll();

private:
    AppDatabase& db_;
};
