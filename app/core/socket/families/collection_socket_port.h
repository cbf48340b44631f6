#pragma once

#include "framework/state/provider.h"

#include <QString>

#include <memory>
#include <optional>

struct CollectionFrame;

// What the collection family does to the collection feature: its list of the current
// company, the collection opened in the chat list and that collection's detail. The
// collection feature implements it and defines its provider.
class CollectionSocketPort {
public:
    virtual ~CollectionSocketPort() = default;

    virtual bool collectionListExists() = 0;
    // A full reload of the list.
    virtual void refreshCollectionList() = 0;
    // A delta refresh of the list.
    virtual void syncCollectionListFromSocket() = 0;
    // Prepends it unless a collection with its id is listed.
    virtual void addCollectionFromSocket(const CollectionFrame& collection) = 0;
    // Replaces the listed collection with its id in place.
    virtual void updateCollectionFromSocket(const CollectionFrame& collection) = 0;
    // Removes it and drops its cached data.
    virtual void removeCollectionLocal(const QString& collectionId) = 0;

    // The collection opened in the chat list, or nothing.
    virtual std::optional<QString> selectedCollectionId() = 0;
    virtual void clearSelectedCollection() = 0;
    // Reloads the detail of that collection, showing the previous content meanwhile.
    virtual void refreshCollectionDetail(const QString& collectionId) = 0;
    virtual void removeConversationFromDetail(const QString& collectionId,
                                              const QString& conversationId) = 0;
};

extern const Provider<std::shared_ptr<CollectionSocketPort>> collectionSocketPortProvider;
