#pragma once

#include "features/collection/domain/entities/collection.h"
#include "features/conversation/domain/entities/conversation.h"

#include <QWidget>

#include <functional>

class ConversationListPanel;
class ProviderContainer;
class QLabel;
class QStackedLayout;
class QToolButton;

// An opened collection in place of the list: its header with the back button, then its
// conversations as the chat list paints them (chat style, no swipe), or the empty body.
// The header shows the collection it was given, not the one in the detail state.
class CollectionDetailView : public QWidget {
    Q_OBJECT
public:
    using OpenChat = std::function<void(const Conversation&, const QString& collectionId)>;
    enum class Face { loading, error, empty, rows };

    CollectionDetailView(ProviderContainer& container, Collection collection, OpenChat openChat,
                         QWidget* parent = nullptr);

    const Collection& collection() const { return collection_; }
    // An edit of the same collection: the header follows.
    void setCollection(const Collection& collection);
    Face face() const { return face_; }
    ConversationListPanel* rows() const { return panel_; }
    QToolButton* backButton() const { return back_; }
    QLabel* titleLabel() const { return title_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void showFace(Face face);
    void retranslate();

    ProviderContainer& container_;
    Collection collection_;
    OpenChat openChat_;
    Face face_ = Face::loading;
    QToolButton* back_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* divider_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    QWidget* loading_ = nullptr;
    QWidget* error_ = nullptr;
    QLabel* errorText_ = nullptr;
    QWidget* empty_ = nullptr;
    QLabel* emptyText_ = nullptr;
    ConversationListPanel* panel_ = nullptr;
};
