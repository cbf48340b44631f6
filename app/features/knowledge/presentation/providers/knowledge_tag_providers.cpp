/*
 * Wires the tag providers together and joins them to the tag picker. The tags page follows the
 * filter's text to the page list kept for that text, while the picker reads the store's full list
 * and creates tags through the store. The lambdas look up other providers when they run, not when
 * these globals are initialised.
 */
#include "features/knowledge/presentation/providers/knowledge_tag_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "features/knowledge/data/datasources/knowledge_tag_remote_datasource.h"
#include "features/knowledge/data/repositories/knowledge_tag_repository_impl.h"
#include "shared/env.h"

#include "framework/state/provider_container.h"
#include "framework/state/ref.h"

const Provider<std::shared_ptr<KnowledgeTagRepository>> knowledgeTagRepositoryProvider(
    [](Ref&) -> std::shared_ptr<KnowledgeTagRepository> {
        Env::defaultUrl();
        return std::make_shared<KnowledgeTagRepositoryImpl>(
            std::make_shared<KnowledgeTagRemoteDatasource>(BaseAPIService::shared()));
    },
    {.name = "knowledgeTagRepository"});

const NotifierProvider<KnowledgeTagFilterNotifier>
    knowledgeTagFilterProvider({.name = "knowledgeTagFilter", .autoDispose = true});

const NotifierProviderFamily<KnowledgeTagPageNotifier, QString>
    knowledgeTagPageListProvider({.name = "knowledgeTagPageList", .autoDispose = true});

NotifierProvider<KnowledgeTagPageNotifier> knowledgeTagPageList(const QString& searchText) {
    // The text is the family's key, so " vip " and "vip" must come out the same or they would load
    // two separate lists.
    return knowledgeTagPageListProvider(searchText.trimmed());
}

const Provider<KnowledgeTagPageState> visibleKnowledgeTagsProvider(
    [](Ref& ref) {
        // Watching both steps makes a new search text switch to another list, and a change within
        // the current list reach the page as well.
        const QString query = ref.watch(knowledgeTagFilterProvider).state().searchQuery;
        return ref.watch(knowledgeTagPageList(query)).state();
    },
    {.name = "visibleKnowledgeTags", .autoDispose = true});

KnowledgeTagPageNotifier& knowledgeTagPageNotifier(ProviderContainer& container) {
    // The query is looked up on each call, so after a new search this returns a different
    // notifier; call it afresh instead of keeping the reference.
    const QString query = container.read(knowledgeTagFilterProvider).state().searchQuery;
    return container.read(knowledgeTagPageList(query));
}

const NotifierProvider<KnowledgeTagStoreNotifier>
    knowledgeTagStoreProvider({.name = "knowledgeTagStore"});

const Provider<QList<TagOption>> knowledgeTagOptionsProvider(
    [](Ref& ref) {
        QList<TagOption> options;
        for (const KnowledgeTag& tag : ref.watch(knowledgeTagStoreProvider).state().tags) {
            options.append(TagOption{tag.id, tag.name});
        }
        return options;
    },
    {.name = "knowledgeTagOptions"});

namespace {

// The name is taken by value because the coroutine outlives the caller's argument. The container
// is held by reference and has to outlive the wait.
QCoro::Task<TagCreateOutcome> createKnowledgeTagFromPicker(ProviderContainer& container,
                                                           QString name) {
    KnowledgeTagStoreNotifier& store = container.read(knowledgeTagStoreProvider);
    QCoro::Task<std::optional<KnowledgeTag>> creating = store.createTag(std::move(name));
    const std::optional<KnowledgeTag> created = co_await std::move(creating);
    if (!created) {
        // The store is read again after the wait, as the notifier behind the first reference may
        // have been replaced by then. The message is copied before clearError resets it. If the
        // store ended during the create, both error and tag can be none.
        KnowledgeTagStoreNotifier& after = container.read(knowledgeTagStoreProvider);
        const std::optional<QString> error = after.state().error;
        // Read once: the picker shows it, the store forgets it.
        after.clearError();
        co_return TagCreateOutcome{.error = error, .tag = std::nullopt};
    }
    co_return TagCreateOutcome{.error = std::nullopt, .tag = TagOption{created->id, created->name}};
}

} // namespace

TagVocabulary knowledgeTagVocabulary() {
    // The address stays valid because the provider is a global that lives as long as the program.
    return TagVocabulary{.options = &knowledgeTagOptionsProvider,
                         .create = createKnowledgeTagFromPicker};
}
