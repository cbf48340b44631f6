/*
 * Wires the conversation-list handlers to the user's channel: the factory builds a
 * ConversationListSocketHandlers for the container it is given and passes its handler map to
 * userChannelFamily in a SocketFamilyBinding.
 */
#include "core/socket/families/conversation_list_socket_provider.h"

#include "core/socket/families/conversation_list_socket_handlers.h"

const UserChannelSocketFamily conversationListSocketProvider(
    userChannelFamily(FamilyLog::tagged(QStringLiteral("ConvListSocket")),
                      [](ProviderContainer& container) {
                          auto handlers =
                              std::make_shared<ConversationListSocketHandlers>(container);
                          return SocketFamilyBinding{{}, handlers->handlerMap(), {}};
                      }),
    {.name = "conversationListSocket"});
