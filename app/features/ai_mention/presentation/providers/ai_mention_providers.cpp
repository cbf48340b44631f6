/*
 * Wires the keyword data sources and the repository together as named providers. The repository
 * gets its data sources and the socket service from other providers; it is told the current
 * company once when it is built and again whenever the session listener runs.
 */
#include "features/ai_mention/presentation/providers/ai_mention_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "base_repositories/local_persistence/app_database.h"
#include "core/socket/reverb_providers.h"
#include "features/ai_mention/data/datasources/ai_mention_remote_datasource.h"
#include "features/ai_mention/data/datasources/mentionable_keywords_local_data_source.h"
#include "features/ai_mention/data/repositories/ai_mention_repository_impl.h"
#include "features/auth/presentation/session_providers.h"
#include "shared/env.h"

#include "framework/state/ref.h"

namespace {

// No company, or one without an id, becomes an empty string, so the repository also hears when
// there is no company any more.
QString companyIdOf(const SessionState& session) {
    return session.currentCompany ? session.currentCompany->id.value_or(QString()) : QString();
}

} // namespace

const Provider<std::shared_ptr<MentionableKeywordsLocalDataSource>>
    mentionableKeywordsLocalDataSourceProvider(
        [](Ref& ref) {
            // The database lives for the process, so its access object never dangles.
            const std::shared_ptr<AppDatabase>& db = ref.watch(appDatabaseProvider);
            return std::make_shared<MentionableKeywordsLocalDataSource>(
                db->cachedMentionableKeywordsDao());
        },
        {.name = "mentionableKeywordsLocalDataSource"});

const Provider<std::shared_ptr<AiMentionRemoteDatasource>> aiMentionRemoteDatasourceProvider(
    [](Ref&) {
        Env::defaultUrl();
        return std::make_shared<AiMentionRemoteDatasource>(BaseAPIService::shared());
    },
    {.name = "aiMentionRemoteDatasource"});

const Provider<std::shared_ptr<AiMentionRepository>> aiMentionRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<AiMentionRepository> {
        auto repository = std::make_shared<AiMentionRepositoryImpl>(
            ref.watch(aiMentionRemoteDatasourceProvider),
            ref.watch(mentionableKeywordsLocalDataSourceProvider), ref.watch(reverbServiceProvider),
            &ref.timeSource());
        // Set before the listener is added: with the listener alone the repository would not know
        // its company until the next session change.
        repository->noteCurrentCompany(companyIdOf(ref.read(sessionProvider).state()));
        // The listener holds a weak pointer, since a shared one would let the subscription keep
        // the repository alive. lock() holds the repository for the length of the call and gives
        // null once it is gone.
        const std::weak_ptr<AiMentionRepositoryImpl> weak = repository;
        ref.listen(sessionProvider, [weak](const SessionState& session) {
            if (const std::shared_ptr<AiMentionRepositoryImpl> alive = weak.lock()) {
                alive->noteCurrentCompany(companyIdOf(session));
            }
        });
        return repository;
    },
    {.name = "aiMentionRepository"});
