/*
 * Defines the knowledge feature's providers and so decides how long each notifier's state lives.
 * The repository provider is the root: the list, drafts, detail and search notifiers watch it in
 * build and reach the server through it. The list and the selected id are kept, while the detail,
 * editor, drafts and search providers are marked autoDispose and start over when next used.
 */
#include "features/knowledge/presentation/providers/knowledge_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "features/knowledge/data/datasources/knowledge_remote_datasource.h"
#include "features/knowledge/data/repositories/knowledge_repository_impl.h"
#include "shared/env.h"

const Provider<std::shared_ptr<KnowledgeRepository>> knowledgeRepositoryProvider(
    [](Ref&) -> std::shared_ptr<KnowledgeRepository> {
        Env::defaultUrl();
        return std::make_shared<KnowledgeRepositoryImpl>(
            std::make_shared<KnowledgeRemoteDatasource>(BaseAPIService::shared()));
    },
    {.name = "knowledgeRepository"});

const NotifierProvider<KnowledgeListNotifier> knowledgeListProvider({.name = "knowledgeList"});

const NotifierProvider<ValueNotifier<std::optional<QString>>>
    selectedKnowledgeIdProvider({.name = "selectedKnowledgeId"});

// A family keyed by entry id: each id has its own notifier and state, so one entry can be
// invalidated without reloading the others.
const AsyncNotifierProviderFamily<KnowledgeDetailNotifier, QString>
    knowledgeDetailProvider({.name = "knowledgeDetail", .autoDispose = true});

const NotifierProvider<CreateKnowledgeNotifier> createKnowledgeProvider({.name = "createKnowledge",
                                                                         .autoDispose = true});

const NotifierProvider<KnowledgeDraftsNotifier> knowledgeDraftsProvider({.name = "knowledgeDrafts",
                                                                         .autoDispose = true});

const NotifierProvider<KnowledgeSearchNotifier> knowledgeSearchProvider({.name = "knowledgeSearch",
                                                                         .autoDispose = true});
