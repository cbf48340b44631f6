/*
 * Supplies a collection port that reports no state and ignores each request, which lets the socket
 * handlers call the port without first asking whether one exists.
 */
#include "core/socket/families/collection_socket_port.h"

namespace {

// The collection feature is not built yet: no list, no selection, no detail.
class UnavailableCollectionSocketPort final : public CollectionSocketPort {
public:
    // With false, a socket reconnect asks for no list reload.
    bool collectionListExists() override { return false; }
    void refreshCollectionList() override {}
    void syncCollectionListFromSocket() override {}
    void addCollectionFromSocket(const CollectionFrame&) override {}
    void updateCollectionFromSocket(const CollectionFrame&) override {}
    void removeCollectionLocal(const QString&) override {}
    // An empty optional equals no id, so the handlers' comparisons with the selected collection
    // fail and the detail steps are skipped.
    std::optional<QString> selectedCollectionId() override { return std::nullopt; }
    void clearSelectedCollection() override {}
    void refreshCollectionDetail(const QString&) override {}
    void removeConversationFromDetail(const QString&, const QString&) override {}
};

} // namespace

const Provider<std::shared_ptr<CollectionSocketPort>> collectionSocketPortProvider(
    [](Ref&) -> std::shared_ptr<CollectionSocketPort> {
        return std::make_shared<UnavailableCollectionSocketPort>();
    },
    {.name = "collectionSocketPort"});
