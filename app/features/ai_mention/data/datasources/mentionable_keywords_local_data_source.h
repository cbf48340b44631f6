#pragma once

#include "base_repositories/local_persistence/cached_list_support.h"
#include "features/ai_mention/data/db/cached_mentionable_keywords_table.h"
#include "features/ai_mention/data/models/mentionable_keyword_model.h"
#include "features/ai_mention/domain/entities/mentionable_keywords_cursor.h"
#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class CachedMentionableKeywordsDao;
class SharedPrefUtils;

// The company's keyword list and its sync cursor ("mention_keyword_sync_cursor").
//
// Never throws: a failure is logged under "MentionableKeywordsLocalDataSource" and answered
// with false, an empty list or no cursor.
class MentionableKeywordsLocalDataSource {
public:
    static constexpr char logName[] = "MentionableKeywordsLocalDataSource";
    static constexpr char cursorKey[] = "mention_keyword_sync_cursor";

    // `prefs` null means the process-wide store.
    explicit MentionableKeywordsLocalDataSource(CachedMentionableKeywordsDao& dao,
                                                std::shared_ptr<SharedPrefUtils> prefs = nullptr);

    // The whole list (removed keywords left out); keywords without a time take the fallback
    // text. True when the table now holds exactly them.
    QCoro::Task<bool> replaceAll(QList<MentionableKeywordModel> keywords, QDateTime cachedAt,
                                 std::optional<QString> fallbackUpdatedAtRaw = std::nullopt);
    // One delta page: removed keywords deleted, the others upserted.
    QCoro::Task<void> reconcileMentionableKeywords(QDateTime cachedAt,
                                                   QList<MentionableKeywordModel> keywords);
    // Kept in memory after the first read or a full replace, until the next write: the
    // picker reads the whole list on every opening.
    QCoro::Task<QList<MentionableKeywordModel>> getMentionableKeywords();
    // The stored cursor, else the newest row's own time and id.
    QCoro::Task<std::optional<MentionableKeywordsCursor>> getCursor();
    QCoro::Task<void> setSyncCursor(MentionableKeywordsCursor cursor);
    QCoro::Task<void> clearSyncCursor();
    // Every row and every preference beginning with "mention_keyword_sync_cursor".
    QCoro::Task<void> clearAll();

    static std::vector<CachedMentionableKeywordsCompanion>
    toCompanions(const QList<MentionableKeywordModel>& keywords, const QDateTime& cachedAt,
                 const std::optional<QString>& fallbackUpdatedAtRaw);

private:
    std::optional<MentionableKeywordsCursor> readPersistedCursor() const;
    static QList<MentionableKeywordModel>
    withFallback(const QList<MentionableKeywordModel>& keywords,
                 const std::optional<QString>& fallbackUpdatedAtRaw);

    CachedMentionableKeywordsDao& dao_;
    CachedListSupport cache_;
    std::optional<QList<MentionableKeywordModel>> memo_;
    // A write may end after the providers took the store with them.
    LifetimeGuard lifetime_;
};
