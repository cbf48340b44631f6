#pragma once

#include "features/knowledge/presentation/providers/create_knowledge_notifier.h"
#include "features/knowledge/presentation/providers/knowledge_detail_notifier.h"
#include "features/knowledge/presentation/providers/knowledge_drafts_notifier.h"
#include "features/knowledge/presentation/providers/knowledge_list_notifier.h"
#include "features/knowledge/presentation/providers/knowledge_search_notifier.h"

#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

#include <QString>

#include <memory>
#include <optional>

class KnowledgeRepository;

// A KnowledgeRepositoryImpl over the shared API service; kept for the container.
extern const Provider<std::shared_ptr<KnowledgeRepository>> knowledgeRepositoryProvider;
// Starts loading on its first read and is kept for the container.
extern const NotifierProvider<KnowledgeListNotifier> knowledgeListProvider;
// The entry picked on the knowledge page; read through selectedOrFirstId.
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> selectedKnowledgeIdProvider;
// Dropped when no screen watches it; the editor invalidates an id after a save.
extern const AsyncNotifierProviderFamily<KnowledgeDetailNotifier, QString> knowledgeDetailProvider;
// Each opening of the editor starts empty and private.
extern const NotifierProvider<CreateKnowledgeNotifier> createKnowledgeProvider;
// The drafts sheet's list: loads at creation, dropped when the sheet closes.
extern const NotifierProvider<KnowledgeDraftsNotifier> knowledgeDraftsProvider;
// The search sheet's server search; sends nothing until a text rests.
extern const NotifierProvider<KnowledgeSearchNotifier> knowledgeSearchProvider;
