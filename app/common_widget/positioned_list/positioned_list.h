#pragma once

#include <QCoroTask>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>

class TimeSource;

// An item the list reports as at least partly visible. Edges are fractions of the
// viewport measured from the list's leading edge (the bottom edge of a reversed list):
// 0 is the leading edge, 1 the trailing edge.
struct ItemPosition {
    int index = 0;
    double itemLeadingEdge = 0;
    double itemTrailingEdge = 0;

    friend bool operator==(const ItemPosition&, const ItemPosition&) = default;
};

// What the list tells its host about scrolling.
struct ListScrollNotification {
    enum class Kind { start, update, end };
    Kind kind = Kind::update;
    // A drag, wheel turn, key press or scroll-bar move of the user; false for jumps and
    // animated scrolls the host asked for.
    bool userDriven = false;
    // 0 for the list itself; nested scrollables report more.
    int depth = 0;
};

class PositionedList;

// Jumps and animated scrolls to an index; attached while a list uses it.
class ItemScrollController {
public:
    ItemScrollController() = default;
    // Detaches from the list, which may outlive it.
    ~ItemScrollController();
    ItemScrollController(const ItemScrollController&) = delete;
    ItemScrollController& operator=(const ItemScrollController&) = delete;

    bool isAttached() const { return !list_.isNull(); }
    // Places the item's leading edge at `alignment` of the viewport (0 leading edge,
    // 0.5 middle, 1 trailing edge); item 0 keeps the leading inset before it, and the ends
    // never leave a gap. Nothing when not attached.
    void jumpTo(int index, double alignment = 0);
    // Animated over `duration`; completes when the animation ends or is interrupted.
    QCoro::Task<void> scrollTo(int index, double alignment, std::chrono::milliseconds duration);

private:
    friend class PositionedList;
    QPointer<PositionedList> list_;
};

// The visible items of a list; callbacks run after every layout that changed them.
class ItemPositionsListener {
public:
    ItemPositionsListener() = default;
    // Detaches from the list, which may outlive it.
    ~ItemPositionsListener();
    ItemPositionsListener(const ItemPositionsListener&) = delete;
    ItemPositionsListener& operator=(const ItemPositionsListener&) = delete;

    QList<ItemPosition> positions() const;
    // Bound to `context`'s lifetime; returns an id for removeListener.
    int addListener(QObject* context, std::function<void()> callback);
    void removeListener(int id);

private:
    friend class PositionedList;
    QPointer<PositionedList> list_;
    struct Listener {
        int id;
        QPointer<QObject> context;
        std::function<void()> callback;
    };
    QList<Listener> listeners_;
    int nextId_ = 1;
    void notify();
};

// A scrolling list of widgets that builds widgets only for the items on screen (plus a
// small margin) and recycles those that leave it. Items have their own heights
// (heightForWidth, else sizeHint); heights of items never built are estimated and
// corrected as they are built, keeping the item at the reading position in place. A shown
// widget whose height changes calls updateGeometry(), as Qt's own widgets do.
class PositionedList : public QWidget {
    Q_OBJECT
public:
    struct Delegate {
        std::function<int()> itemCount;
        // Stable identity of an item across reloads (a message id, "date:2026-12-01").
        std::function<QString(int index)> itemKey;
        // Widgets are recycled only between items of one kind.
        std::function<int(int index)> itemKind;
        // A new widget for the item, or `recycled` (a widget of the same kind that is no
        // longer shown) refilled for it and returned.
        std::function<QWidget*(int index, QWidget* recycled)> build;
    };

    // Animations step on `timeSource` (the real clock when none is given).
    explicit PositionedList(QWidget* parent = nullptr, TimeSource* timeSource = nullptr);
    ~PositionedList() override;

    void setDelegate(Delegate delegate);
    // Index 0 at the bottom, growing upwards.
    void setReversed(bool reversed);
    // The colour behind the rows (the host's own background). Given, rows that only move (a
    // scroll, a neighbour that grew) are copied on screen instead of painted again.
    void setBackgroundColor(const QColor& color);
    // A list resting at its leading end stays there with the new inset (room made for a
    // row laid over the list's edge); elsewhere the reading position stays.
    void setPadding(const QMargins& padding);
    // The first layout on screen shows this index at this alignment (later calls do nothing).
    void setInitialPosition(int index, double alignment = 0);
    void setScrollController(ItemScrollController* controller);
    void setPositionsListener(ItemPositionsListener* listener);

    // The items changed (count, order, contents): rebuilds what is on screen and keeps
    // the item under the reading position (the top row of a reversed list) where it was,
    // found again by its key. A list resting at its leading end stays there, so a new
    // item 0 shows at once.
    void reload();
    // One item's contents changed: refills only its widget when it is built.
    void refreshItem(int index);

    QList<ItemPosition> itemPositions() const;
    // Widgets alive now (on screen, margin and recycling pool): for tests and benches.
    int builtWidgetCount() const;

    void jumpTo(int index, double alignment = 0);
    QCoro::Task<void> scrollTo(int index, double alignment, std::chrono::milliseconds duration);

signals:
    void scrollNotification(const ListScrollNotification& notification);
    // An animated scroll reached its target or was interrupted.
    void scrollAnimationEnded();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Impl;
    Impl* d_;
};
