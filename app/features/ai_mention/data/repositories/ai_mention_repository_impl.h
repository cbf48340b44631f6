#pragma once

#include "features/ai_mention/data/models/mentionable_keyword_model.h"
#include "features/ai_mention/domain/repositories/ai_mention_repository.h"

#include "framework/async/shared_flight.h"
#include "framework/async/time_source.h"
#include "framework/state/lifetime_guard.h"

#include <functional>
#include <memory>
#include <optional>

class AiMentionRemoteDatasource;
class MentionableKeywordsLocalDataSource;
class ReverbService;

// The keyword list: loaded whole on first use, served from the cache afterwards and kept
// current by check-then-sync. One load (resolve, socket apply, company wipe) runs at a
// time; a caller that arrives while one runs receives that run's outcome.
class AiMentionRepositoryImpl : public AiMentionRepository,
                                public std::enable_shared_from_this<AiMentionRepositoryImpl> {
public:
    static constexpr char logName[] = "AiMentionRepository";
    static constexpr int drainPageCap = 50;
    static constexpr char checkNoUser[] = "Mentionable-keywords check not sent — no user id";
    static constexpr char checkNotSent[] =
        "Mentionable-keywords check not sent — socket unavailable";

    // `reverb` may be null (no socket: every client event fails to send); `time` null means
    // the wall clock.
    AiMentionRepositoryImpl(std::shared_ptr<AiMentionRemoteDatasource> remote,
                            std::shared_ptr<MentionableKeywordsLocalDataSource> local,
                            std::shared_ptr<ReverbService> reverb, TimeSource* time = nullptr);
    ~AiMentionRepositoryImpl() override;

    QCoro::Task<Result<QList<MentionableKeyword>>> getMentionableKeywords() override;
    QCoro::Task<Result<QList<MentionableKeyword>>>
    applyMentionableKeywordsCheckResult(MentionableKeywordsCheckResult result) override;
    QCoro::Task<Result<bool>> sendMentionableKeywordsCheck(QString since,
                                                           std::optional<QString> userId) override;
    QCoro::Task<std::optional<MentionableKeywordsCursor>>
    getCachedMentionableKeywordsCursor() override;
    QCoro::Task<QList<MentionableKeyword>> getCachedMentionableKeywords() override;

    QCoro::Task<Result<KeywordPage>> getKeywords(int page, std::optional<QString> search) override;
    QCoro::Task<Result<AiMention>> createKeyword(QString name, QStringList relativeWords) override;
    QCoro::Task<Result<AiMention>> updateKeyword(QString id, QString name,
                                                 QStringList relativeWords) override;

    // The session's current company. The cache holds one company's keywords: a change
    // after the first one wipes it (through the slot) before anything is served again.
    void noteCurrentCompany(const QString& companyId);

    // The latest instant's own text among rows whose time parses; the first of equal
    // times wins.
    static std::optional<QString> maxRowUpdatedAtRaw(const QList<MentionableKeywordModel>& rows);

private:
    using Outcome = Result<QList<MentionableKeyword>>;
    using Work = std::function<QCoro::Task<Outcome>()>;
    using Flight = SharedFlight<Outcome>;

    QCoro::Task<Outcome> singleFlight(Work work);
    QCoro::Task<void> runLoad(Work work, std::shared_ptr<Flight> flight);
    // Runs a pending company wipe through the slot.
    QCoro::Task<void> settleCompanySwitch();
    void startPendingWipe();
    QCoro::Task<void> wipeIfCompanyChanged();

    QCoro::Task<Outcome> resolveMentionableKeywords();
    QCoro::Task<Outcome> applyKeywordsCheck(MentionableKeywordsCheckResult result);
    QCoro::Task<Outcome> fullListColdLoad();
    QCoro::Task<std::optional<QString>> fetchKeywordSeedFromCheck();
    QCoro::Task<Outcome> serveCacheOrFullList();
    QCoro::Task<Outcome> serveCachedOrFailure(std::optional<QString> message);
    QCoro::Task<Outcome> drainKeywordsDelta(MentionableKeywordsCursor cursor);
    QCoro::Task<QList<MentionableKeyword>> cachedEntities();
    QDateTime now() const;

    std::shared_ptr<AiMentionRemoteDatasource> remote_;
    std::shared_ptr<MentionableKeywordsLocalDataSource> local_;
    std::shared_ptr<ReverbService> reverb_;
    TimeSource* time_;
    std::shared_ptr<Flight> inFlight_;
    std::shared_ptr<Flight> wipeFlight_;
    std::optional<QString> companyId_;
    bool companyWipePending_ = false;
    LifetimeGuard lifetime_;
};
