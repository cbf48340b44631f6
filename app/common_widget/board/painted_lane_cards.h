#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QListView>
#include <QPixmap>
#include <QPointer>
#include <QStyledItemDelegate>

#include <memory>
#include <utility>

// A card as a lane laid it out; each board's card layout derives from it.
struct PaintedCardLayout {
    virtual ~PaintedCardLayout() = default;
    int width = 0;
    int height = 0;
};

// The rows of one lane: one row per card and, while a further page loads, one more at the
// end for the spinner. A board's model holds its records and says what the list needs.
class PaintedLaneModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    virtual int cardCount() const = 0;
    virtual bool isLoadingMore() const = 0;
    virtual bool hasNextPage() const = 0;
    // The record behind `row`, which the lane's states share and never change in place: the
    // layouts are kept by it. Null past the cards.
    virtual const void* cardKey(int row) const = 0;
    virtual QString cardId(int row) const = 0;
    virtual QString cardTitle(int row) const = 0;

    bool isLoadingRow(int row) const { return isLoadingMore() && row == cardCount(); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
};

// Lays a card out once per width and keeps it; the list asks heights first (arithmetic only)
// and the full layout only for the cards it paints. Painted cards are kept as pictures for
// the cards on screen and a few around them, so a scroll copies them.
class PaintedLaneDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kLoadingRowHeight = 51;

    PaintedLaneDelegate(PaintedLaneModel* model, int spacing, int radius,
                        QObject* parent = nullptr);

    // The width every card is laid out at; another width drops the layouts.
    void setCardWidth(int width);
    int cardWidth() const { return width_; }
    // The theme or the language changed: fonts, colours and texts are laid out again.
    // `behind` is what the cards stand on (the lane's wash).
    void restyle(QWidget* view, const QColor& behind);
    // Forgets the records that left the lane (their layouts and measures).
    void prune();
    // Forgets the painted cards (a picture arrived): the next paint draws them anew.
    void dropImages();

    const PaintedCardLayout& cardLayoutAt(int row, const QWidget* view) const;
    int cardHeight(int row) const;
    int spacing() const { return spacing_; }
    int radius() const { return radius_; }
    // Layouts made since the delegate was built, for the benchmark and the tests.
    int layoutsBuilt() const { return built_; }

    // The card being dragged out, painted at 35 %; empty for none.
    void setDraggedId(const QString& id) { draggedId_ = id; }
    void setFocusShown(bool shown) { focusShown_ = shown; }

    // The card of `row` at `origin`; `forDrag` when it is the picture a drag carries.
    virtual void paintCard(QPainter& painter, const QPointF& origin, int row,
                           const PaintedCardLayout& layout, const QWidget* view,
                           bool forDrag) const = 0;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    // What a card's height needs besides the width, measured once per record (a title's
    // one-line advance).
    virtual qreal measureCard(int row) const = 0;
    virtual int heightFor(int row, qreal measure, int width) const = 0;
    virtual std::shared_ptr<const PaintedCardLayout> layCard(int row, int width,
                                                             const QWidget* view) const = 0;
    // Fonts and colours for the theme of `view`.
    virtual void restyleCards(const QWidget* view) = 0;

private:
    struct Measured {
        qreal measure = 0;
        std::shared_ptr<const PaintedCardLayout> layout;
        QPixmap image;
        bool paintedOnce = false;
    };
    Measured& measuredOf(int row) const;
    const QPixmap& imageAt(int row, const QWidget* view) const;

    PaintedLaneModel* model_;
    int spacing_;
    int radius_;
    QColor behind_;
    int width_ = 260;
    mutable QHash<const void*, Measured> measured_;
    mutable int built_ = 0;
    // The records whose painted card is kept, oldest first.
    mutable QList<const void*> imaged_;
    QString draggedId_;
    bool focusShown_ = false;
};

// The cards of one lane: one painted list, no widget per card. It asks for the lane's next
// page whenever its end comes within 200 px (on scrolling, on every change of its size or
// content, the first layout included). A card that may move starts a drag (`QDrag` with the
// record's id under the board's own MIME type) as soon as the pointer moves; a tap, Return
// or Space opens it. Screen readers see the cards on screen as list items named by title.
class PaintedLaneCards : public QListView {
    Q_OBJECT
public:
    static constexpr int kLoadAheadPx = 200;
    static constexpr int kDragShadow = 8;

    PaintedLaneCards(QByteArray mimeType, QWidget* parent = nullptr);
    ~PaintedLaneCards() override;

    PaintedLaneModel* laneModel() const { return model_; }
    PaintedLaneDelegate* laneDelegate() const { return delegate_; }
    QByteArray mimeType() const { return mimeType_; }

    // While a move runs no card starts a drag.
    void setMovesBlocked(bool blocked) { movesBlocked_ = blocked; }
    // Whether the card of `row` can start a drag now.
    bool canDrag(int row) const;
    // Opens the card of `row` as a tap does.
    void openRow(int row);
    // The cards on screen: the first row and how many.
    std::pair<int, int> visibleCards() const;
    QRect cardRect(int row) const;
    // The record being dragged out of this lane; empty for none.
    QString draggedId() const { return draggedId_; }
    // The pixmap a drag of `row` carries (the card at its width, raised).
    QPixmap dragPixmap(int row) const;

    // The check run on every scroll and change of geometry.
    void maybeLoadMore();

protected:
    // The model and delegate of a board; called once from the subclass's constructor.
    void setUp(PaintedLaneModel* model, PaintedLaneDelegate* delegate);
    // The model's rows changed: the spinner row follows, and paging is checked again.
    void laneChanged();
    virtual bool cardMovable(int row) const = 0;
    virtual void openCard(int row) = 0;
    virtual void requestMore() = 0;
    // What the cards stand on, for the theme of this view.
    virtual QColor laneWash() const = 0;
    virtual QString loadingRowName() const { return QStringLiteral("boardLaneLoadingRow"); }

    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void startCardDrag(int row, const QPoint& grabbedAt);
    void scheduleLoadCheck();
    void syncLoadingRow();

    QByteArray mimeType_;
    PaintedLaneModel* model_ = nullptr;
    PaintedLaneDelegate* delegate_ = nullptr;
    QPointer<QWidget> loadingRow_;
    bool movesBlocked_ = false;
    bool loadCheckQueued_ = false;
    int pressedRow_ = -1;
    QPoint pressedAt_;
    bool dragged_ = false;
    QString draggedId_;
};
