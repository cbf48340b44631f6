#pragma once

class ImageCache;
class QVariantAnimation;

#include "features/conversation/domain/entities/conversation.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_order_cache.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class ConversationListItem;
class ConversationListModel;
class QKeyEvent;
class QListView;
class QStackedLayout;

// One list of the "Chat & Report" page: a loading indicator, the error view, the empty
// view or the painted rows, with the pinned "My Core Memory" row above them in the report
// list. It keeps no state of its own beyond the view: the page hands it what to show.
class ConversationListPanel : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const Conversation&)> tap;
        // Right click or long press, at the pointer's global position.
        std::function<void(const Conversation&, QPoint)> context;
        std::function<void(const Conversation&)> archive;
        std::function<void()> retry;
        std::function<void()> create;
        // The scroll position came within 200 px of the end.
        std::function<void()> nearEnd;
        std::function<void()> coreMemory;
    };

    static constexpr int kPagingDistance = 200;
    static constexpr int kLongPressMs = 500;

    ConversationListPanel(bool reportMode, Actions actions, QWidget* parent = nullptr);
    ~ConversationListPanel() override;

    // `rows` are the ordered rows of `view`; `mayCreate` offers the create button in the
    // empty list.
    void show(const ConversationListView& view, const QList<Conversation>& rows,
              bool listHasConversations, bool mayCreate, bool loadingMore);
    void setCoreMemoryRow(bool visible, bool selected);
    // Mobile sizes: rows with an archive action can be swiped open.
    void setSwipeEnabled(bool enabled);
    // Reduced motion: buzzing rows keep their frame and stand still.
    void setStill(bool still);
    void setLabels(const QString& you, const QString& invitation, const QString& coreMemoryTitle,
                   const QString& coreMemorySubtitle);
    // "%1 unread", as screen readers hear a row's count.
    void setUnreadLabel(const QString& unread);
    // The name screen readers give the context action on every row ("Move to collection");
    // nothing without a context action.
    void setContextActionName(const QString& name);
    // Rows with a photo show it once the picture cache has it; until then, their letter.
    void setImageCache(std::shared_ptr<ImageCache> cache);
    // The selection tint's 200 ms change from one row to another.
    QVariantAnimation* selectionFade() const { return selectionFade_; }

    ConversationPanelFace face() const { return face_; }
    ConversationListModel* model() const { return model_; }
    ConversationListItem* delegate() const { return delegate_; }
    QListView* list() const { return list_; }
    // The view shown for the current face (the list for rows).
    QWidget* currentView() const;
    QWidget* coreMemoryRow() const { return coreMemoryRow_; }
    bool animating() const { return animation_.isActive(); }
    // The row swiped open, or empty.
    QString openSwipeSlug() const { return swipeSlug_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setFace(ConversationPanelFace face, const ConversationListView& view,
                 bool listHasConversations, bool mayCreate);
    void checkNearEnd();
    void setSwipe(const QString& slug, qreal progress);
    void closeSwipe() { setSwipe(QString(), 0); }
    int rowAt(const QPoint& pos) const;
    // The keyboard's current row when the list takes the focus: the selection, else the first.
    void placeKeyboardRow();
    bool handleListKey(QKeyEvent* key);

    bool reportMode_;
    Actions actions_;
    ConversationPanelFace face_ = ConversationPanelFace::loading;
    QString faceKey_;
    QStackedLayout* stack_ = nullptr;
    QWidget* loading_ = nullptr;
    QPointer<QWidget> other_;
    QWidget* listPage_ = nullptr;
    QListView* list_ = nullptr;
    QWidget* loadingMore_ = nullptr;
    ConversationListModel* model_ = nullptr;
    ConversationListItem* delegate_ = nullptr;
    QWidget* coreMemoryRow_ = nullptr;
    class CoreMemoryPinnedRow* pinned_ = nullptr;
    bool swipeEnabled_ = false;
    bool still_ = false;
    QTimer animation_;
    QElapsedTimer clock_;
    QTimer longPress_;
    // The press under way on the rows.
    int pressRow_ = -1;
    QPoint pressPos_;
    bool dragging_ = false;
    bool pressConsumed_ = false;
    QString swipeSlug_;
    qreal swipeProgress_ = 0;
    QVariantAnimation* selectionFade_ = nullptr;
    QString fadingOutSlug_;
    class ConversationAvatarImages* avatarImages_ = nullptr;
};
