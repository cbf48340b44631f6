// The conversation feature implements the conversation check coordinator's port.
#include "core/socket/check/socket_check_providers.h"
#include "features/conversation/data/repositories/conversation_check_port_impl.h"
#include "features/conversation/presentation/report/providers/report_providers.h"

// The lambda names its return type because make_shared yields a pointer to the implementation,
// while the provider holds the port. Watching the repository gives a new port whenever the
// repository is rebuilt.
const Provider<std::shared_ptr<ConversationCheckPort>> conversationCheckPortProvider(
    [](Ref& ref) -> std::shared_ptr<ConversationCheckPort> {
        return std::make_shared<ConversationCheckPortImpl>(
            ref.watch(conversationRepositoryProvider));
    },
    {.name = "conversationCheckPort"});
