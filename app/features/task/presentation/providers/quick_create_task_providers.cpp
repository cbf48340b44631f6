#include "features/task/presentation/providers/quick_create_task_providers.h"

const NotifierProviderFamily<QuickCreateTaskNotifier, TaskScope>
    quickCreateTaskNotifierProvider({.name = "quickCreateTaskNotifier", .autoDispose = true});

const NotifierProviderFamily<QuickCreatePersonMentionNotifier, TaskScope>
    quickCreatePersonMentionProvider({.name = "quickCreatePersonMention", .autoDispose = true});

const NotifierProviderFamily<QuickCreateKeywordMentionNotifier, TaskScope>
    quickCreateKeywordMentionProvider({.name = "quickCreateKeywordMention", .autoDispose = true});
