#pragma once

#include "features/task/presentation/providers/quick_create_keyword_mention_notifier.h"
#include "features/task/presentation/providers/quick_create_person_mention_notifier.h"
#include "features/task/presentation/providers/quick_create_task_notifier.h"
#include "framework/state/notifier_provider.h"

// Quick creation, one of each per task scope; all auto-disposed, so typed input lives as
// long as the task list that hosts the row.
extern const NotifierProviderFamily<QuickCreateTaskNotifier, TaskScope>
    quickCreateTaskNotifierProvider;
// "@" in the description: the company's members.
extern const NotifierProviderFamily<QuickCreatePersonMentionNotifier, TaskScope>
    quickCreatePersonMentionProvider;
// "#" in the description: the company's AI mention keywords.
extern const NotifierProviderFamily<QuickCreateKeywordMentionNotifier, TaskScope>
    quickCreateKeywordMentionProvider;
