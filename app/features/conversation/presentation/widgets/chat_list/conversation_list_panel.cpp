/*
 * Shows a conversation list as one of several faces (loading, rows, error, empty, no matches) and
 * turns mouse, keyboard and screen reader input into the caller's actions. show() picks the face,
 * fills the model and starts or stops the buzz animation. The list view holds no selection of its
 * own: the model keeps it, and the delegate paints it along with the swipe and animation state
 * pushed in from here. Event filters on the list and its viewport see input before the view does
 * and tell taps, long presses and swipes apart through shared press state. Each action is optional
 * and is checked before it is called.
 */
#include "features/conversation/presentation/widgets/chat_list/conversation_list_panel.h"
#include "common_widget/accessibility/keyboard_focus.h"

#include "common_widget/app_loading_indicator.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_avatar_images.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_item.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_model.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_views.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

// The report list's pinned "My Core Memory" row, tinted while it is the selection.
class CoreMemoryPinnedRow : public QWidget {
public:
    // Start and end value are both 0, so the tint reads as transparent until the first
    // setSelected() call gives the animation a real target.
    explicit CoreMemoryPinnedRow(std::function<void()> tap, QWidget* parent)
        : QWidget(parent), tap_(std::move(tap)) {
        setObjectName(QStringLiteral("coreMemoryPinnedRow"));
        setFixedHeight(ConversationListItem::kRowHeight);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        tint_.setDuration(200);
        tint_.setStartValue(0.0);
        tint_.setEndValue(0.0);
        connect(&tint_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

    void setTexts(const QString& title, const QString& subtitle) {
        title_ = title;
        subtitle_ = subtitle;
        setAccessibleName(title);
        update();
    }
    void setSelected(bool selected) {
        if (selected == selected_) {
            return;
        }
        // The fade starts from the tint on screen, not from a fixed end. Deselecting halfway
        // through a fade-in runs from about 0.05 down to 0, without a jump to 0.10 first.
        selected_ = selected;
        tint_.stop();
        tint_.setStartValue(tint_.currentValue().isValid() ? tint_.currentValue() : QVariant(0.0));
        tint_.setEndValue(selected ? 0.10 : 0.0);
        tint_.start();
    }
    bool selected() const { return selected_; }

protected:
    // Enter and Space act like a click; other keys go to the base class so that it can pass them
    // on to the parent.
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
             event->key() == Qt::Key_Space) &&
            tap_) {
            tap_();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    // The focus ring is part of paintEvent(), so gaining or losing focus needs a repaint.
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        update();
    }
    // A release outside the row does nothing, so a press can be called off by dragging away before
    // letting go.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            tap_) {
            tap_();
        }
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeData& theme = ThemeController::themeOf(this);
        QColor tint = QColor::fromRgba(ConversationListItem::brandColor);
        tint.setAlphaF(tint_.currentValue().isValid() ? tint_.currentValue().toDouble()
                                                      : (selected_ ? 0.10 : 0.0));
        painter.fillRect(rect(), tint);
        const QRectF icon(16, (height() - 45) / 2.0, 45, 45);
        painter.drawPixmap(
            icon.topLeft(),
            SvgPixmap::render(QStringLiteral("assets/svgs/core_memory_active_icon.svg"),
                              QSize(45, 45), devicePixelRatioF(),
                              QColor::fromRgba(ConversationListItem::brandColor)));
        // The text starts at 16 + 45 + 14 = 75 and keeps 16 free at the end, so a row 300 wide
        // leaves 209 for it. qMax keeps the width from going negative in a very narrow panel.
        const qreal left = icon.right() + 14;
        const qreal width = qMax<qreal>(0, this->width() - left - 16);
        QFont title = withTextStyle(font(), appTextTheme(this).labelLarge);
        QFont sub = withTextStyle(font(), appTextTheme(this).bodySmall);
        painter.setFont(title);
        painter.setPen(theme.colorScheme.onSurface);
        painter.drawText(QRectF(left, height() / 2.0 - 20, width, 20),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(title).elidedText(title_, Qt::ElideRight, width));
        painter.setFont(sub);
        painter.setPen(theme.colorScheme.onSurfaceVariant());
        painter.drawText(QRectF(left, height() / 2.0 + 2, width, 18),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(sub).elidedText(subtitle_, Qt::ElideRight, width));
        painter.fillRect(QRectF(0, height() - 1, this->width(), 1), theme.colors.divider);
        keyboard_focus::paintRing(painter, this, QRectF(rect()).adjusted(1, 1, -1, -1), 7);
    }

private:
    std::function<void()> tap_;
    QString title_;
    QString subtitle_;
    bool selected_ = false;
    QVariantAnimation tint_;
};

// Builds the pinned row above a stack that holds the loading and rows pages for good; setFace()
// adds the other views when they are needed. The lambdas read actions_, still_ and the press state
// when they run, so later changes to these take effect without reconnecting.
ConversationListPanel::ConversationListPanel(bool reportMode, Actions actions, QWidget* parent)
    : QWidget(parent), reportMode_(reportMode), actions_(std::move(actions)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    pinned_ = new CoreMemoryPinnedRow(
        [this] {
            if (actions_.coreMemory) {
                actions_.coreMemory();
            }
        },
        this);
    coreMemoryRow_ = pinned_;
    pinned_->setVisible(false);
    column->addWidget(pinned_);

    auto* stackHost = new QWidget(this);
    stack_ = new QStackedLayout(stackHost);
    column->addWidget(stackHost, 1);
    loading_ = AppLoadingIndicator::centered(35, stackHost);
    stack_->addWidget(loading_);

    listPage_ = new QWidget(stackHost);
    auto* listColumn = new QVBoxLayout(listPage_);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    model_ = new ConversationListModel(this);
    model_->setReportMode(reportMode);
    // A screen reader's context action acts as a right click in the row's middle.
    connect(model_, &ConversationListModel::rowActionRequested, this, [this](int row) {
        if (!actions_.context || row < 0 || row >= model_->rowCount()) {
            return;
        }
        // The row may be scrolled out of view. Scrolling comes first, so that visualRect() gives a
        // place inside the viewport for the menu.
        const QModelIndex at = model_->index(row);
        list_->scrollTo(at);
        actions_.context(model_->at(row),
                         list_->viewport()->mapToGlobal(list_->visualRect(at).center()));
    });
    delegate_ = new ConversationListItem(this);
    list_ = new QListView(listPage_);
    list_->setObjectName(QStringLiteral("conversationRows"));
    list_->setModel(model_);
    list_->setItemDelegate(delegate_);
    // Lets the view take one row's size for all of them, so the rows must keep a common height.
    list_->setUniformItemSizes(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The selected row comes from the model's SelectedRole; a second selection kept by the view
    // could disagree with it.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Mouse events arrive at the viewport, while key and focus events arrive at the list itself,
    // so eventFilter() is installed on both.
    list_->viewport()->installEventFilter(this);
    // Arrow keys move the current row (drawn with a focus ring), Enter opens it.
    list_->setFocusPolicy(Qt::StrongFocus);
    list_->installEventFilter(this);
    selectionFade_ = new QVariantAnimation(this);
    selectionFade_->setDuration(200);
    selectionFade_->setStartValue(0.0);
    selectionFade_->setEndValue(1.0);
    connect(selectionFade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        delegate_->setSelectionFade(fadingOutSlug_, value.toReal());
        list_->viewport()->update();
    });
    connect(model_, &ConversationListModel::selectedSlugChanged, this,
            [this](const QString& before) {
                // Only one outgoing slug is kept. When the selection moves again during a fade,
                // the fade restarts from 0 with the latest previous row as the one going out.
                fadingOutSlug_ = before;
                selectionFade_->stop();
                if (still_) {
                    // With animations off the change is complete at once: no row is fading out and
                    // the progress is already 1.
                    delegate_->setSelectionFade(QString(), 1);
                    return;
                }
                // The progress is put back to 0 before the animation starts, so that a repaint in
                // between cannot show the finished state of the previous fade.
                delegate_->setSelectionFade(before, 0);
                selectionFade_->start();
            });
    listColumn->addWidget(list_, 1);
    loadingMore_ = AppLoadingIndicator::centered(24, listPage_);
    loadingMore_->setFixedHeight(48);
    loadingMore_->setVisible(false);
    listColumn->addWidget(loadingMore_);
    stack_->addWidget(listPage_);

    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { checkNearEnd(); });
    connect(list_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        // Rows that do not fill the view never scroll: ask for more once they are laid out.
        if (list_->verticalScrollBar()->maximum() == 0) {
            checkNearEnd();
        }
    });

    // Repaints about 60 times a second, so the timer runs only while a listed row buzzes and the
    // panel is not still.
    animation_.setInterval(16);
    connect(&animation_, &QTimer::timeout, this, [this] {
        delegate_->setAnimationTime(clock_.elapsed());
        list_->viewport()->update();
    });
    longPress_.setSingleShot(true);
    longPress_.setInterval(kLongPressMs);
    connect(&longPress_, &QTimer::timeout, this, [this] {
        // The rows can change while the button is held, so the row number is checked again.
        // pressConsumed_ makes the release that follows do nothing; without it a long press would
        // also open the conversation.
        if (pressRow_ >= 0 && pressRow_ < model_->rowCount() && actions_.context) {
            pressConsumed_ = true;
            actions_.context(model_->at(pressRow_), list_->viewport()->mapToGlobal(pressPos_));
        }
    });
}

ConversationListPanel::~ConversationListPanel() = default;

void ConversationListPanel::setLabels(const QString& you, const QString& invitation,
                                      const QString& coreMemoryTitle,
                                      const QString& coreMemorySubtitle) {
    model_->setLabels(you, invitation);
    pinned_->setTexts(coreMemoryTitle, coreMemorySubtitle);
}

void ConversationListPanel::setContextActionName(const QString& name) {
    // Without a context action or a name the list of actions is empty, so screen readers are not
    // offered one that does nothing.
    model_->setRowActions(actions_.context && !name.isEmpty() ? QStringList{name} : QStringList());
}

void ConversationListPanel::setUnreadLabel(const QString& unread) {
    model_->setUnreadLabel(unread);
}

// Gives the keyboard a row to start from: the selected one, or the first when none is selected. A
// current row that is already there is kept, so coming back to the list does not lose the place.
void ConversationListPanel::placeKeyboardRow() {
    if (model_->rowCount() == 0 || list_->currentIndex().isValid()) {
        return;
    }
    int row = 0;
    for (int i = 0; i < model_->rowCount(); ++i) {
        if (model_->index(i).data(ConversationListModel::SelectedRole).toBool()) {
            row = i;
            break;
        }
    }
    list_->setCurrentIndex(model_->index(row));
}

// Returns true when the key was used up. False leaves it to the list view, which is how the arrow
// keys go on moving the current row.
bool ConversationListPanel::handleListKey(QKeyEvent* key) {
    const QModelIndex current = list_->currentIndex();
    if (!current.isValid() || current.row() >= model_->rowCount() ||
        key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
        return false;
    }
    const Conversation& conversation = model_->at(current.row());
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (key->modifiers() & Qt::ShiftModifier) {
            return false;
        }
        closeSwipe();
        if (actions_.tap) {
            actions_.tap(conversation);
        }
        return true;
    case Qt::Key_Menu:
    case Qt::Key_F10:
        if (key->key() == Qt::Key_F10 && !(key->modifiers() & Qt::ShiftModifier)) {
            return false;
        }
        if (actions_.context) {
            const QRect row = list_->visualRect(current);
            actions_.context(conversation, list_->viewport()->mapToGlobal(row.center()));
        }
        return true;
    default:
        return false;
    }
}

// Brings the panel in line with the given state and can be called again at any time. The model is
// filled before the animation check, because anyBuzzing() looks at the rows it holds.
void ConversationListPanel::show(const ConversationListView& view, const QList<Conversation>& rows,
                                 bool listHasConversations, bool mayCreate, bool loadingMore) {
    const ConversationPanelFace face =
        conversationPanelFaceOf(view, rows.size(), listHasConversations);
    if (face == ConversationPanelFace::rows) {
        model_->setRows(rows);
    } else {
        // Faces other than rows empty the model, so anyBuzzing() turns false and the buzz timer
        // stops. When the rows come back they arrive as a model reset.
        model_->setRows({});
    }
    loadingMore_->setVisible(face == ConversationPanelFace::rows && loadingMore && !view.searching);
    setFace(face, view, listHasConversations, mayCreate && !view.searching);
    const bool animate = model_->anyBuzzing() && !still_;
    // The clock starts only together with the timer. Restarting it at each show() would throw a
    // running buzz animation back to its beginning.
    if (animate && !animation_.isActive()) {
        clock_.start();
        animation_.start();
    } else if (!animate && animation_.isActive()) {
        animation_.stop();
    }
}

void ConversationListPanel::setFace(ConversationPanelFace face, const ConversationListView& view,
                                    bool listHasConversations, bool mayCreate) {
    // The error and empty views are rebuilt only when what they say changes.
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(int(face))
                            .arg(view.error.value_or(QString()))
                            .arg(listHasConversations)
                            .arg(mayCreate);
    face_ = face;
    // The loading and rows pages exist for good, so an equal key is enough to leave them alone.
    // The other faces also need other_ to be there still; if it is gone, it is built again.
    if (key == faceKey_ &&
        (face == ConversationPanelFace::loading || face == ConversationPanelFace::rows || other_)) {
        return;
    }
    faceKey_ = key;
    if (other_) {
        // Deletion is deferred because a button of this very view, such as retry, may have led to
        // this call, and the view must outlive its own handler.
        other_->deleteLater();
        stack_->removeWidget(other_);
        other_.clear();
    }
    switch (face) {
    case ConversationPanelFace::loading:
        stack_->setCurrentWidget(loading_);
        return;
    case ConversationPanelFace::rows:
        stack_->setCurrentWidget(listPage_);
        return;
    case ConversationPanelFace::error:
        other_ = new ConversationErrorView(view.error.value_or(QString()), actions_.retry, this);
        break;
    case ConversationPanelFace::empty:
        other_ = new ConversationEmptyView(false, mayCreate ? actions_.create : nullptr, this);
        break;
    case ConversationPanelFace::noMatches:
        other_ = new ConversationEmptyView(true, nullptr, this);
        break;
    }
    stack_->addWidget(other_);
    stack_->setCurrentWidget(other_);
}

QWidget* ConversationListPanel::currentView() const {
    return stack_->currentWidget();
}

void ConversationListPanel::setCoreMemoryRow(bool visible, bool selected) {
    pinned_->setVisible(visible);
    pinned_->setSelected(selected);
}

void ConversationListPanel::setImageCache(std::shared_ptr<ImageCache> cache) {
    // Deleting the old images also ends their connection to the viewport. The delegate keeps a
    // plain pointer, so it has to get the new object here before the next paint.
    delete avatarImages_;
    avatarImages_ = new ConversationAvatarImages(std::move(cache), this);
    delegate_->setAvatarImages(avatarImages_);
    connect(avatarImages_, &ConversationAvatarImages::changed, list_->viewport(),
            qOverload<>(&QWidget::update));
}

void ConversationListPanel::setSwipeEnabled(bool enabled) {
    swipeEnabled_ = enabled;
    if (!enabled) {
        closeSwipe();
    }
}

void ConversationListPanel::setStill(bool still) {
    still_ = still;
    delegate_->setStill(still);
    if (still) {
        animation_.stop();
    } else if (model_->anyBuzzing() && !animation_.isActive()) {
        // Leaving the still state takes up a buzz that show() did not animate, with the clock
        // starting again from 0.
        clock_.start();
        animation_.start();
    }
    list_->viewport()->update();
}

// Asks for more rows once the distance left to scroll is within kPagingDistance; at maximum 1000
// and value 900 that distance is 100. Each scroll step inside the range calls nearEnd again, so
// the receiver has to cope with repeated calls.
void ConversationListPanel::checkNearEnd() {
    if (face_ != ConversationPanelFace::rows || !actions_.nearEnd) {
        return;
    }
    const QScrollBar* bar = list_->verticalScrollBar();
    if (bar->maximum() - bar->value() <= kPagingDistance) {
        actions_.nearEnd();
    }
}

void ConversationListPanel::setSwipe(const QString& slug, qreal progress) {
    // A progress of 0 also clears the slug, so an empty swipeSlug_ means that no row is open. The
    // release handler relies on this to tell a plain tap from one that closes a row.
    swipeSlug_ = progress > 0 ? slug : QString();
    swipeProgress_ = progress;
    delegate_->setSwipe(swipeSlug_, progress);
    list_->viewport()->update();
}

// Gives -1 for a position below the last row, which the press handling takes as no row.
int ConversationListPanel::rowAt(const QPoint& pos) const {
    const QModelIndex index = list_->indexAt(pos);
    return index.isValid() ? index.row() : -1;
}

// Returning true keeps the event from the list or viewport, and false lets the view handle it as
// usual. A left press only records where it began; the moves and the release after it decide
// whether it was a tap, a long press or a swipe.
bool ConversationListPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_) {
        // A click focuses the list without a keyboard row: the ring follows the keyboard.
        if (event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
            placeKeyboardRow();
        } else if (event->type() == QEvent::KeyPress &&
                   handleListKey(static_cast<QKeyEvent*>(event))) {
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched != list_->viewport()) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        const int row = rowAt(pos);
        if (mouse->button() == Qt::RightButton) {
            if (row >= 0 && actions_.context) {
                actions_.context(model_->at(row), mouse->globalPosition().toPoint());
            }
            // Right clicks act on the press and are used up even on empty space, so they never
            // reach the tap logic.
            return true;
        }
        if (mouse->button() != Qt::LeftButton) {
            return false;
        }
        // Empty space stores -1, which makes the moves go to the view and the release do nothing.
        pressRow_ = row;
        pressPos_ = pos;
        dragging_ = false;
        pressConsumed_ = false;
        if (row >= 0) {
            longPress_.start();
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (pressRow_ < 0 || !(mouse->buttons() & Qt::LeftButton)) {
            return false;
        }
        const QPoint delta = mouse->position().toPoint() - pressPos_;
        // Small movements still count as a tap: an offset of (5, 3) adds up to 8 and stays one,
        // while (9, 0) begins a drag. Passing the limit also calls off the long press.
        if (!dragging_ && delta.manhattanLength() > 8) {
            longPress_.stop();
            // A swipe needs a mostly horizontal move on a row the model calls archivable.
            const bool swipeable =
                swipeEnabled_ && std::abs(delta.x()) > std::abs(delta.y()) &&
                model_->index(pressRow_).data(ConversationListModel::ArchivableRole).toBool();
            dragging_ = swipeable;
            if (!swipeable) {
                // Forgetting the row ends this press for good, so its release cannot open a
                // conversation after a vertical or refused drag.
                pressRow_ = -1;
                return false;
            }
            // Starting a drag on a row closes any other open row.
            if (swipeSlug_ != model_->at(pressRow_).slug) {
                closeSwipe();
            }
        }
        if (dragging_) {
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            // A drag on a row that is already open goes on from its current progress, so it can be
            // pushed shut; other rows start from 0.
            const qreal start = swipeSlug_ == model_->at(pressRow_).slug ? swipeProgress_ : 0;
            // Dragging left opens the row, or right in a right-to-left layout. With a travel of
            // 70, 35 pixels give 0.5 and another 14 give 0.7.
            const qreal moved =
                (rtl ? delta.x() : -delta.x()) / qreal(ConversationListItem::kSwipeTravel);
            setSwipe(model_->at(pressRow_).slug, std::clamp<qreal>(start + moved, 0, 1));
            // The reference point follows the pointer, since start already holds the progress made
            // so far. Measuring from the first press each time would count the same pixels again.
            pressPos_ = mouse->position().toPoint();
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) {
            return false;
        }
        longPress_.stop();
        const int row = pressRow_;
        // Cleared before the early returns, so that no path leaves a pressed row behind for later
        // moves.
        pressRow_ = -1;
        if (row < 0 || row >= model_->rowCount() || pressConsumed_) {
            return true;
        }
        // A copy, so the conversation handed to the action does not depend on the model's rows
        // staying as they are.
        const Conversation conversation = model_->at(row);
        if (dragging_) {
            dragging_ = false;
            // A released row snaps to fully open or closed: 0.5 opens it, 0.4 closes it.
            setSwipe(conversation.slug, swipeProgress_ >= 0.5 ? 1 : 0);
            return true;
        }
        if (!swipeSlug_.isEmpty()) {
            const bool onButton = conversation.slug == swipeSlug_ &&
                                  mouse->position().x() >= list_->viewport()->width() -
                                                               ConversationListItem::kSwipeTravel;
            // While a row is open a tap only closes it, unless it hits the revealed button.
            closeSwipe();
            if (onButton && actions_.archive) {
                actions_.archive(conversation);
            }
            return true;
        }
        if (actions_.tap) {
            actions_.tap(conversation);
        }
        return true;
    }
    // The second press of a double click arrives as this event, not as a press, so pressRow_ stays
    // -1 and its release does nothing. A double click thus opens the conversation only once.
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}
