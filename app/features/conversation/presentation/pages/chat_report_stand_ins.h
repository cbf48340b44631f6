#pragma once

// What the "Chat & Report" page shows of sections that have not landed yet: each is the
// least the page needs, and goes when its section lands.

#include "features/conversation/domain/entities/conversation.h"

#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ProviderContainer;

// Collections: the "Private" tab shows an empty collections view.
class CollectionListView : public QWidget {
    Q_OBJECT
public:
    using OpenChat = std::function<void(const Conversation&, const QString& collectionId)>;
    explicit CollectionListView(OpenChat openChat, QWidget* parent = nullptr);
};
// The collection last opened (its row is highlighted).
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> lastOpenedCollectionIdProvider;
// Moving a conversation into a collection: nothing yet.
void showMoveToCollectionPopover(QWidget* context, const Conversation& conversation, QPoint at,
                                 const std::optional<QString>& currentCollectionId);

// Core memories: a page naming the section with the button to the drafts and scheduled
// items, and its editor as a sheet naming it.
class CoreMemoryDetailPage : public QWidget {
    Q_OBJECT
public:
    CoreMemoryDetailPage(ProviderContainer& container, QWidget* parent = nullptr);
};
void showCreateCoreMemorySideSheet(QWidget* context);
