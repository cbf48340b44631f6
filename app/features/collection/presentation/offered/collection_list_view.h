#pragma once

#include "features/collection/domain/entities/collection.h"
#include "features/conversation/domain/entities/conversation.h"
#include "framework/state/provider_subscription.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class CollectionDetailView;
class CollectionListItem;
class CollectionListModel;
class ProviderContainer;
class QLabel;
class QListView;
class QStackedLayout;

// The collections tab of the chat page: the list of the user's collections in the current
// company or, once one is opened, that collection's conversations in its place. While a
// collection is open nothing watches the list, so going back builds it anew from the cache.
class CollectionListView : public QWidget {
    Q_OBJECT
public:
    using OpenChat = std::function<void(const Conversation&, const QString& collectionId)>;
    enum class Face { loading, error, empty, rows, detail };

    CollectionListView(ProviderContainer& container, OpenChat openChat, QWidget* parent = nullptr);
    ~CollectionListView() override;

    Face face() const { return face_; }
    QListView* list() const { return list_; }
    CollectionListModel* model() const { return model_; }
    CollectionDetailView* detail() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onSelected(const std::optional<Collection>& selected);
    void watchList();
    void showFace(Face face);
    void openCollection(const Collection& collection);
    void openActions(int row, QPoint globalPos);
    void retranslate();

    ProviderContainer& container_;
    OpenChat openChat_;
    Face face_ = Face::loading;
    QStackedLayout* stack_ = nullptr;
    QWidget* loading_ = nullptr;
    QWidget* error_ = nullptr;
    QLabel* errorText_ = nullptr;
    QWidget* empty_ = nullptr;
    QListView* list_ = nullptr;
    CollectionListModel* model_ = nullptr;
    CollectionListItem* delegate_ = nullptr;
    QPointer<CollectionDetailView> detail_;
    ProviderSubscription listSubscription_;
    ProviderSubscription lastOpenedSubscription_;
    QTimer longPress_;
    QPoint pressPos_;
    int pressRow_ = -1;
};
