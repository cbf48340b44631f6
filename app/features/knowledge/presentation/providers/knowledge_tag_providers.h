#pragma once

#include "common_widget/tag_picker/tag_picker.h"
#include "features/knowledge/presentation/providers/knowledge_tag_filter_notifier.h"
#include "features/knowledge/presentation/providers/knowledge_tag_page_notifier.h"
#include "features/knowledge/presentation/providers/knowledge_tag_store_notifier.h"

#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QList>
#include <QString>

#include <memory>

class KnowledgeTagRepository;
class ProviderContainer;

// A KnowledgeTagRepositoryImpl over the shared API service; kept for the container.
extern const Provider<std::shared_ptr<KnowledgeTagRepository>> knowledgeTagRepositoryProvider;
// The tags page's search; dropped with the page.
extern const NotifierProvider<KnowledgeTagFilterNotifier> knowledgeTagFilterProvider;
// One paged list per search text; each loads page 1 when made and goes when unwatched.
// Reach it through knowledgeTagPageList, which trims the text.
extern const NotifierProviderFamily<KnowledgeTagPageNotifier, QString> knowledgeTagPageListProvider;
NotifierProvider<KnowledgeTagPageNotifier> knowledgeTagPageList(const QString& searchText);
// The list of the filter's current search.
extern const Provider<KnowledgeTagPageState> visibleKnowledgeTagsProvider;
// The notifier of the current search's list, read without watching.
KnowledgeTagPageNotifier& knowledgeTagPageNotifier(ProviderContainer& container);
// All of the member's tags, fetched once; kept for the container.
extern const NotifierProvider<KnowledgeTagStoreNotifier> knowledgeTagStoreProvider;
// The store's tags as picker options, in the store's order.
extern const Provider<QList<TagOption>> knowledgeTagOptionsProvider;
// The picker's source: the store's options, and a create whose error is read once.
TagVocabulary knowledgeTagVocabulary();
