/*
 * Supplies the conversation port that the socket families read from the container. The object
 * behind it ignores changes and answers the two queries as if nothing had been loaded, so a
 * handler can call the port without a null check.
 */
#include "core/socket/families/conversation_socket_port.h"

namespace {

// The conversation features are not built yet: there is no list, chat or cache to change.
class UnavailableConversationSocketPort final : public ConversationSocketPort {
public:
    void addConversationFromSocket(const ConversationListKey&, const ConversationFrame&) override {}
    void updateConversationFromSocket(const ConversationListKey&, const ConversationFrame&,
                                      bool) override {}
    void removeConversationBySlug(const ConversationListKey&, const QString&) override {}
    void enqueueCatchUp(const ConversationFrame&) override {}
    // False also covers a slug that has no message list, which is the case for any slug here.
    bool messageListKnowsMessage(const QString&, const QString&) override { return false; }
    // 0 means that no page has been loaded; 1 would tell a caller that the first page is there.
    int archivedCurrentPage() override { return 0; }
    void reloadArchivedFirstPage() override {}
    void removeArchivedLocal(const QString&) override {}
    void onBuzzReceived(const QString&, const QString&, bool) override {}
    void invalidateConversationRoster(const QString&) override {}
    void markCachedConversationInCollection(const QString&, const QString&,
                                            const QString&) override {}
    void deleteCachedConversationById(const QString&, const QString&, const QString&) override {}
};

} // namespace

const Provider<std::shared_ptr<ConversationSocketPort>> conversationSocketPortProvider(
    [](Ref&) -> std::shared_ptr<ConversationSocketPort> {
        return std::make_shared<UnavailableConversationSocketPort>();
    },
    {.name = "conversationSocketPort"});
