/*
 * Defines the two sidebar providers once, so all users of the header share them.
 */
#include "features/ask/presentation/providers/llm_sidebar_providers.h"

namespace ask {

const NotifierProvider<ValueNotifier<QString>>
    chatSearchQueryProvider({.name = "askChatSearchQuery"});
const NotifierProvider<ValueNotifier<bool>> sidebarCollapsedProvider({.name = "sidebarCollapsed"});

} // namespace ask
