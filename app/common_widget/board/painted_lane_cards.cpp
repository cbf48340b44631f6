/*
 * Draws a lane of cards as one list whose rows are painted rather than built from widgets. The
 * delegate caches a measure, a layout and a picture for each record, keyed by the pointer from
 * cardKey, so the model must keep those pointers stable while a record is in the lane. Call setUp
 * before the view is resized or used, then laneChanged after each change of rows, which prunes the
 * cache, places the spinner and queues a paging check. Presses, keys and the accessible items all
 * open a card through openRow.
 */
#include "common_widget/board/painted_lane_cards.h"

#include "common_widget/accessibility/keyboard_focus.h"
#include "common_widget/accessibility/painted_item_accessible.h"
#include "common_widget/app_loading_indicator.h"
#include "common_widget/decor/elevation_shadow.h"

#include <QAccessible>
#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace {

constexpr qreal kLaneDraggedOpacity = 0.35;
// Painted cards kept per lane: a screenful of cards and as many again around it.
constexpr int kLaneKeptImages = 24;

// One card on screen, as a list item named by its title, pressed as a tap.
class PaintedLaneCardAccessible final : public ActionablePaintedItemAccessible {
public:
    PaintedLaneCardAccessible(PaintedLaneCards* view, int slot)
        : ActionablePaintedItemAccessible(view), view_(view), slot_(slot) {}

    bool isValid() const override { return view_ && row() >= 0; }
    QString text(QAccessible::Text kind) const override {
        if (!isValid() || kind != QAccessible::Name) {
            return {};
        }
        return view_->laneModel()->cardTitle(row());
    }
    QRect rect() const override {
        return isValid() ? onScreen(view_->cardRect(row()), view_->viewport()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        state.invisible = !view_ || !view_->isVisible() || hostHidden();
        state.focusable = true;
        state.focused = isValid() && view_->hasFocus() && view_->currentIndex().row() == row();
        return state;
    }

protected:
    void press() override { view_->openRow(row()); }

private:
    // An item stands for a place on screen, not for a record: with row 7 as the first visible
    // card, slot 2 gives row 9, and after a scroll the same item names another card. A slot past
    // the visible count gives -1, which makes the item invalid.
    int row() const {
        if (!view_) {
            return -1;
        }
        const auto [first, count] = view_->visibleCards();
        return slot_ < count ? first + slot_ : -1;
    }

    QPointer<PaintedLaneCards> view_;
    int slot_;
};

class PaintedLaneCardsAccessible final : public PaintedItemsAccessible {
public:
    explicit PaintedLaneCardsAccessible(PaintedLaneCards* view)
        : PaintedItemsAccessible(view, QAccessible::List) {}

    PaintedLaneCards* view() const { return static_cast<PaintedLaneCards*>(widget()); }
    // The spinner row is never a child, because visibleCards counts cards only.
    int childCount() const override { return view()->visibleCards().second; }

protected:
    QAccessibleInterface* createItem(int slot) const override {
        return new PaintedLaneCardAccessible(view(), slot);
    }
};

// Asked for each class up the chain, so every board's lane finds it.
QAccessibleInterface* paintedLaneCardsFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("PaintedLaneCards") && object && object->isWidgetType()) {
        return new PaintedLaneCardsAccessible(static_cast<PaintedLaneCards*>(object));
    }
    return nullptr;
}

} // namespace

// ---- model

int PaintedLaneModel::rowCount(const QModelIndex& parent) const {
    // The spinner takes the row just after the cards: 12 cards while loading give 13 rows, with
    // the spinner at row 12. A valid parent gives 0 because the list is flat.
    return parent.isValid() ? 0 : cardCount() + (isLoadingMore() ? 1 : 0);
}

QVariant PaintedLaneModel::data(const QModelIndex& index, int role) const {
    if (index.row() < cardCount() && (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)) {
        return cardTitle(index.row());
    }
    return {};
}

// ---- delegate

PaintedLaneDelegate::PaintedLaneDelegate(PaintedLaneModel* model, int spacing, int radius,
                                         QObject* parent)
    : QStyledItemDelegate(parent), model_(model), spacing_(spacing), radius_(radius) {
}

// The measure survives a new width because heightFor takes the width separately, so only layouts
// and pictures go. Clearing paintedOnce makes the first paint at each new width draw directly,
// without filling a pixmap that the next resize step would discard.
void PaintedLaneDelegate::setCardWidth(int width) {
    if (width == width_) {
        return;
    }
    width_ = width;
    for (Measured& measured : measured_) {
        measured.layout.reset();
        measured.image = QPixmap();
        measured.paintedOnce = false;
    }
    imaged_.clear();
}

// Layouts and paintedOnce stay, so the next paint of a card already seen goes straight to a new
// picture without laying it out again.
void PaintedLaneDelegate::dropImages() {
    for (Measured& measured : measured_) {
        measured.image = QPixmap();
    }
    imaged_.clear();
}

// Measures go too, unlike on a change of width, since they depend on the font. The lane colour is
// baked into the pictures, so a new one also makes them stale.
void PaintedLaneDelegate::restyle(QWidget* view, const QColor& behind) {
    restyleCards(view);
    behind_ = behind;
    measured_.clear();
    imaged_.clear();
}

// Keys are addresses, so an entry left behind could be matched by a later record allocated at the
// same place. When a lane of A, B, C becomes B, D, only B keeps its entry and D is measured when
// first asked for.
void PaintedLaneDelegate::prune() {
    QHash<const void*, Measured> kept;
    for (int row = 0; row < model_->cardCount(); ++row) {
        const void* key = model_->cardKey(row);
        auto found = measured_.constFind(key);
        if (found != measured_.constEnd()) {
            kept.insert(key, found.value());
        }
    }
    measured_.swap(kept);
    // Every key in imaged_ must also be in measured_, or the eviction in imageAt would insert an
    // empty entry for a record that is gone.
    imaged_.removeIf([this](const void* key) { return !measured_.contains(key); });
}

// The row must be a card's. The reference points into the hash and holds only until the next
// insertion, so callers fetch it again after a call that may measure another card.
PaintedLaneDelegate::Measured& PaintedLaneDelegate::measuredOf(int row) const {
    const void* key = model_->cardKey(row);
    auto found = measured_.find(key);
    if (found == measured_.end()) {
        found = measured_.insert(key, Measured{measureCard(row), nullptr});
    }
    return found.value();
}

// Any row outside the cards gets the spinner's height, so the view can ask for the loading row
// without a special case.
int PaintedLaneDelegate::cardHeight(int row) const {
    if (row < 0 || row >= model_->cardCount()) {
        return kLoadingRowHeight;
    }
    return heightFor(row, measuredOf(row).measure, width_);
}

// The reference belongs to the cache: it ends when the layout is replaced at another width, or
// when restyle or prune drops the entry.
const PaintedCardLayout& PaintedLaneDelegate::cardLayoutAt(int row, const QWidget* view) const {
    Measured& measured = measuredOf(row);
    if (!measured.layout || measured.layout->width != width_) {
        measured.layout = layCard(row, width_, view);
        ++built_;
    }
    return *measured.layout;
}

const QPixmap& PaintedLaneDelegate::imageAt(int row, const QWidget* view) const {
    const PaintedCardLayout& layout = cardLayoutAt(row, view);
    Measured& measured = measuredOf(row);
    const qreal dpr = view ? view->devicePixelRatioF() : 1.0;
    // A view moved to a screen with another pixel ratio gets a fresh picture. A 200 by 80 card at
    // ratio 1.5 takes 300 by 120 pixels, while paintCard still works in 200 by 80.
    if (measured.image.isNull() || measured.image.devicePixelRatio() != dpr) {
        QPixmap image(QSize(layout.width, layout.height) * dpr);
        image.setDevicePixelRatio(dpr);
        image.fill(behind_.isValid() ? behind_ : QColor(Qt::transparent));
        QPainter painter(&image);
        paintCard(painter, QPointF(0, 0), row, layout, view, false);
        painter.end();
        measured.image = image;
        const void* key = model_->cardKey(row);
        // A picture redrawn for a new pixel ratio may already be listed. A duplicate key would
        // count twice and could later evict the fresh picture.
        imaged_.removeOne(key);
        imaged_.append(key);
        // The 25th picture pushes out the one drawn longest ago, whether or not it was blitted
        // since. The card just drawn is last in the list, so it can't evict itself, and evicted
        // cards keep their measure and layout.
        while (imaged_.size() > kLaneKeptImages) {
            measured_[imaged_.takeFirst()].image = QPixmap();
        }
    }
    return measured.image;
}

QSize PaintedLaneDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const int row = index.row();
    // The gap is part of the row, below the card. With cards 80 high and a spacing of 8, three
    // cards give 88, 88 and 80; while a page loads the third also becomes 88 and the spinner row
    // stays 51.
    const int gap = row + 1 < model_->rowCount() ? spacing_ : 0;
    return {width_, cardHeight(row) + gap};
}

void PaintedLaneDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const int row = index.row();
    if (row < 0 || row >= model_->cardCount()) {
        return;
    }
    const QWidget* view = option.widget;
    const PaintedCardLayout& layout = cardLayoutAt(row, view);
    const qreal opacity =
        !draggedId_.isEmpty() && model_->cardId(row) == draggedId_ ? kLaneDraggedOpacity : 1.0;
    // Scrolling blits the cards it painted before; a card is drawn again only at a new width,
    // in a new look or when it left the few kept.
    Measured& measured = measuredOf(row);
    painter->save();
    if (opacity < 1.0) {
        painter->setOpacity(painter->opacity() * opacity);
    }
    // The first paint goes directly to the screen and the second makes the picture, so a card seen
    // for a single frame costs no pixmap. An evicted card still has paintedOnce set and gets a
    // picture again at once.
    if (!measured.paintedOnce && measured.image.isNull()) {
        measured.paintedOnce = true;
        paintCard(*painter, option.rect.topLeft(), row, layout, view, false);
    } else {
        painter->drawPixmap(option.rect.topLeft(), imageAt(row, view));
    }
    painter->restore();
    if (focusShown_ && (option.state & QStyle::State_HasFocus) && view && view->hasFocus()) {
        // The ring follows the layout's size, since option.rect also covers the gap under the
        // card.
        keyboard_focus::drawRing(*painter, view,
                                 QRectF(option.rect.topLeft(), QSizeF(layout.width, layout.height)),
                                 radius_);
    }
}

// ---- view

PaintedLaneCards::PaintedLaneCards(QByteArray mimeType, QWidget* parent)
    : QListView(parent), mimeType_(std::move(mimeType)) {
    // A function static runs the lambda once per process, so further lanes don't install the
    // factory again.
    static const bool accessible = [] {
        QAccessible::installFactory(paintedLaneCardsFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    keyboard_focus::track();
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(false);
    setMouseTracking(false);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // The lane's wash shows through: no base colour behind the cards.
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
    verticalScrollBar()->setSingleStep(24);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { maybeLoadMore(); });
    // The range changes while the list is laying itself out, and maybeLoadMore forces a layout, so
    // this check waits for the event loop instead of running at once.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { scheduleLoadCheck(); });
}

PaintedLaneCards::~PaintedLaneCards() = default;

// The view takes ownership of neither object, so the caller must keep both alive as long as the
// view uses them. laneWash is virtual, so this can't run from the base constructor.
void PaintedLaneCards::setUp(PaintedLaneModel* model, PaintedLaneDelegate* delegate) {
    model_ = model;
    delegate_ = delegate;
    setModel(model_);
    setItemDelegate(delegate_);
    delegate_->restyle(this, laneWash());
}

// Call it once the model already reports its new rows and loading state, since each step reads
// them.
void PaintedLaneCards::laneChanged() {
    delegate_->prune();
    syncLoadingRow();
    scheduleLoadCheck();
}

void PaintedLaneCards::syncLoadingRow() {
    const int row = model_->cardCount();
    if (model_->isLoadingMore()) {
        // This index is valid only because rowCount adds a row while loading. An existing widget
        // is kept, so repeated calls don't restart the spinner.
        const QModelIndex index = model_->index(row);
        if (!indexWidget(index)) {
            auto* spinner = AppLoadingIndicator::centered(35);
            spinner->setObjectName(loadingRowName());
            setIndexWidget(index, spinner);
            loadingRow_ = spinner;
        }
    } else if (loadingRow_) {
        loadingRow_->deleteLater();
        loadingRow_ = nullptr;
    }
}

bool PaintedLaneCards::canDrag(int row) const {
    return row >= 0 && row < model_->cardCount() && !movesBlocked_ && cardMovable(row);
}

void PaintedLaneCards::openRow(int row) {
    if (row >= 0 && row < model_->cardCount()) {
        openCard(row);
    }
}

std::pair<int, int> PaintedLaneCards::visibleCards() const {
    const int count = model_->cardCount();
    if (count == 0) {
        return {0, 0};
    }
    // The spinner may be the row at the top edge, so the result is clamped to the last card. If
    // that card has scrolled out of view, the check after the loop reports no cards.
    const QModelIndex top = indexAt(QPoint(1, 0));
    int first = top.isValid() ? top.row() : 0;
    first = std::min(first, count - 1);
    const QRect shown = viewport()->rect();
    int last = first;
    // Stops at the first row that is off screen, so the cost follows the cards shown and not the
    // lane's length. With row 4 on top and rows 5 and 6 in view, the result is {4, 3}.
    while (last + 1 < count && visualRect(model_->index(last + 1)).intersects(shown)) {
        ++last;
    }
    if (!visualRect(model_->index(first)).intersects(shown)) {
        return {0, 0};
    }
    return {first, last - first + 1};
}

// In viewport coordinates. The item's own rectangle includes the spacing, so only its corner is
// used.
QRect PaintedLaneCards::cardRect(int row) const {
    const QRect rect = visualRect(model_->index(row));
    return QRect(rect.topLeft(), QSize(delegate_->cardWidth(), delegate_->cardHeight(row)));
}

QPixmap PaintedLaneCards::dragPixmap(int row) const {
    if (row < 0 || row >= model_->cardCount()) {
        return {};
    }
    const PaintedCardLayout& layout = delegate_->cardLayoutAt(row, this);
    const qreal dpr = devicePixelRatioF();
    // The margin leaves room for the shadow on all sides: a card of 260 by 80 gives a pixmap of
    // 276 by 96 before scaling.
    const QSize size(layout.width + 2 * kDragShadow, layout.height + 2 * kDragShadow);
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(kDragShadow, kDragShadow, layout.width, layout.height);
    // Raised: elevation 8 on a transparent surface.
    paintElevationShadow(painter, card, delegate_->radius(), kDragShadow, 3, 10);
    delegate_->paintCard(painter, card.topLeft(), row, layout, this, true);
    return pixmap;
}

// Blocks until the drop, because exec runs its own event loop. Rows can change meanwhile, so
// nothing after exec may rely on row.
void PaintedLaneCards::startCardDrag(int row, const QPoint& grabbedAt) {
    if (row < 0 || row >= model_->cardCount()) {
        return;
    }
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(mimeType_), model_->cardId(row).toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(dragPixmap(row));
    // Keeps the grabbed point under the pointer: a press 20 right and 10 down inside the card
    // gives a hot spot of 28, 18, the shadow margin included.
    drag->setHotSpot(grabbedAt - cardRect(row).topLeft() + QPoint(kDragShadow, kDragShadow));
    draggedId_ = model_->cardId(row);
    delegate_->setDraggedId(draggedId_);
    viewport()->update();
    // The lane may be deleted while the drag runs, for instance by a rebuild of the board, and
    // then no member may be touched.
    QPointer<PaintedLaneCards> self(this);
    drag->exec(Qt::MoveAction);
    if (!self) {
        return;
    }
    draggedId_.clear();
    delegate_->setDraggedId({});
    viewport()->update();
}

// Many changes in one pass of the event loop lead to a single check. The flag is cleared before
// the check, so a change caused by the check can queue another.
void PaintedLaneCards::scheduleLoadCheck() {
    if (loadCheckQueued_) {
        return;
    }
    loadCheckQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        loadCheckQueued_ = false;
        maybeLoadMore();
    });
}

void PaintedLaneCards::maybeLoadMore() {
    if (!model_ || model_->isLoadingMore() || !model_->hasNextPage()) {
        return;
    }
    // The heights of rows just added count before the scroll range is read.
    executeDelayedItemsLayout();
    const QScrollBar* bar = verticalScrollBar();
    // With a maximum of 1000 the request starts at 800. A lane that doesn't fill its view has a
    // maximum of 0, and 0 >= -200 holds, so pages keep coming until it scrolls or none is left.
    if (bar->value() >= bar->maximum() - kLoadAheadPx) {
        requestMore();
    }
}

void PaintedLaneCards::resizeEvent(QResizeEvent* event) {
    // The new width must be set before the layout is redone, because sizeHint answers with it.
    delegate_->setCardWidth(viewport()->width());
    QListView::resizeEvent(event);
    scheduleDelayedItemsLayout();
    scheduleLoadCheck();
}

void PaintedLaneCards::mousePressEvent(QMouseEvent* event) {
    delegate_->setFocusShown(false);
    const QModelIndex index = indexAt(event->position().toPoint());
    // A press on the spinner or on empty space leaves -1, which rules out both a drag and a tap.
    pressedRow_ =
        event->button() == Qt::LeftButton && index.isValid() && index.row() < model_->cardCount()
            ? index.row()
            : -1;
    pressedAt_ = event->position().toPoint();
    dragged_ = false;
    QListView::mousePressEvent(event);
}

void PaintedLaneCards::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) && pressedRow_ >= 0) {
        // No long press: a card that may move follows the pointer as soon as it moves.
        if (!dragged_ &&
            (event->position().toPoint() - pressedAt_).manhattanLength() >=
                QApplication::startDragDistance() &&
            canDrag(pressedRow_)) {
            // Set before the drag starts, since exec delivers events of its own and a further move
            // must not start a second drag. It also stops the release from opening the card.
            dragged_ = true;
            startCardDrag(pressedRow_, pressedAt_);
        }
        return;
    }
    QListView::mouseMoveEvent(event);
}

void PaintedLaneCards::mouseReleaseEvent(QMouseEvent* event) {
    const int pressed = pressedRow_;
    const bool dragged = dragged_;
    pressedRow_ = -1;
    dragged_ = false;
    QListView::mouseReleaseEvent(event);
    // The release must land on the card that was pressed; outside all rows indexAt gives -1, which
    // never equals a pressed row.
    if (event->button() == Qt::LeftButton && pressed >= 0 && !dragged &&
        indexAt(event->position().toPoint()).row() == pressed) {
        openRow(pressed);
    }
}

void PaintedLaneCards::keyPressEvent(QKeyEvent* event) {
    delegate_->setFocusShown(true);
    viewport()->update();
    const int row = currentIndex().row();
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
         event->key() == Qt::Key_Space) &&
        row >= 0 && row < model_->cardCount()) {
        openRow(row);
        return;
    }
    // The spinner row takes no focus.
    if (event->key() == Qt::Key_Down && row + 1 >= model_->cardCount()) {
        return;
    }
    QListView::keyPressEvent(event);
}

void PaintedLaneCards::focusInEvent(QFocusEvent* event) {
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        delegate_->setFocusShown(true);
        if (!currentIndex().isValid() && model_->cardCount() > 0) {
            setCurrentIndex(model_->index(0));
        }
    }
    QListView::focusInEvent(event);
}

void PaintedLaneCards::changeEvent(QEvent* event) {
    QListView::changeEvent(event);
    // The constructor's setPalette can bring a change event here before setUp has run, when there
    // is no delegate to restyle.
    if (delegate_ &&
        (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange ||
         event->type() == QEvent::StyleChange)) {
        delegate_->restyle(this, laneWash());
        scheduleDelayedItemsLayout();
        viewport()->update();
    }
}
