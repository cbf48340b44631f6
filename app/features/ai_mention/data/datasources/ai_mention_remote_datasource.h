/*
 * Gathers the paths, page sizes and failure texts of the keyword endpoints and declares one
 * coroutine per call. The calls behind the cached list yield models, while the administration
 * calls yield domain entities directly. A caller awaits the task and then tests the Result, so a
 * failed request is a value to handle and not an exception to catch.
 */
#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/ai_mention/data/models/mentionable_keyword_model.h"
#include "features/ai_mention/data/models/mentionable_keywords_check_response_model.h"
#include "features/ai_mention/data/models/mentionable_keywords_sync_response_model.h"
#include "features/ai_mention/domain/entities/ai_mention.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The REST client of the mention keywords: the cached list's full load, check and delta
// pages, and the administration calls. Nothing escapes it: whatever is thrown becomes a
// Failure with ExceptionHandler's text.
class AiMentionRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "AiMentionRemoteDatasource";
    static constexpr char keywordsPath[] = "/mentionable-keywords";
    static constexpr char checkPath[] = "/mentionable-keywords/check";
    static constexpr char syncPath[] = "/mentionable-keywords/sync";
    static constexpr char adminPath[] = "/keywords";
    // The `since` of a check asked without a cursor.
    static constexpr char epochSince[] = "1970-01-01T00:00:00Z";
    static constexpr int syncPageSize = 30;
    static constexpr int adminPageSize = 15;

    // Check and sync have two texts each: one for a call that failed, one for a reply that is not
    // of the expected form.
    static constexpr char fetchFailed[] = "Failed to fetch mentionable keywords";
    static constexpr char checkFailed[] = "Failed to check mentionable keywords";
    static constexpr char checkUnexpected[] = "Unexpected mentionable-keywords check response";
    static constexpr char syncFailed[] = "Failed to sync mentionable keywords";
    static constexpr char syncUnexpected[] = "Unexpected mentionable-keywords sync response";
    static constexpr char fetchKeywordsFailed[] = "Failed to fetch keywords";
    static constexpr char createFailed[] = "Failed to create keyword";
    static constexpr char updateFailed[] = "Failed to update keyword";

    explicit AiMentionRemoteDatasource(BaseAPIService& service);

    QCoro::Task<Result<QList<MentionableKeywordModel>>> fetchMentionableKeywordModels();
    QCoro::Task<Result<MentionableKeywordsCheckResponseModel>>
    checkMentionableKeywords(std::optional<QString> since = std::nullopt);
    // Neither argument has a default, unlike the check's, so a caller must state both halves of
    // the cursor and pass none where it has no value.
    QCoro::Task<Result<MentionableKeywordsSyncResponseModel>>
    syncMentionableKeywords(std::optional<QString> sinceId, std::optional<QString> since);

    QCoro::Task<Result<KeywordPage>> getKeywords(int page, std::optional<QString> search);
    // Arguments are taken by value because a coroutine's reference parameter can dangle once the
    // call suspends and the caller's temporary is gone.
    QCoro::Task<Result<AiMention>> createKeyword(QString name, QStringList relativeWords);
    QCoro::Task<Result<AiMention>> updateKeyword(QString id, QString name,
                                                 QStringList relativeWords);
};
