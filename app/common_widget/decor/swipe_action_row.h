#pragma once

#include "common_widget/common_button.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVariantAnimation;

// A list row with one swipe-to-reveal action at its trailing edge (archive a
// conversation, delete a note). Dragging the row 70 px towards the leading
// edge (mouse drag or a horizontal trackpad swipe) opens it; at most one row
// in the process is open at a time. While open the row's own content does not
// react: a tap on it, or anywhere outside the row, closes it.
class SwipeActionRow : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kActionWidth = 70;
    static constexpr int kMoveDurationMs = 200;

    SwipeActionRow(QWidget* child, std::function<void()> onAction, const QString& actionIcon,
                   const QColor& actionColor, std::optional<CornerRadii> borderRadius = {},
                   QWidget* parent = nullptr);
    ~SwipeActionRow() override;

    QWidget* child() const { return child_; }
    QWidget* actionPanel() const { return panel_; }
    QString actionIcon() const { return actionIcon_; }
    QColor actionColor() const { return actionColor_; }
    std::optional<CornerRadii> borderRadius() const { return borderRadius_; }

    // The open fraction: 0 closed, 1 open.
    qreal value() const { return value_; }
    // Sets the open fraction at once, without recording the row as open
    // (for drawing a given frame).
    void setValue(qreal value);
    // The open fraction the row is moving to.
    qreal targetValue() const { return target_; }
    bool isAnimating() const;

    // Records this row as the open one (closing any other) and slides it open.
    void open();
    // Slides it closed; clears the record when it names this row.
    void close();

    // The row recorded as open, if any.
    static SwipeActionRow* openRow();
    // Off: open and close jump to their end at once (tests).
    static void setAnimationsEnabled(bool enabled);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // −1 when the text runs left to right, +1 right to left.
    qreal sign() const;
    bool inSubtree(const QObject* object) const;
    void watch(QObject* object);
    void applyValue(qreal value);
    void animateTo(qreal target);
    void layoutParts();
    void setWatchingOutside(bool watching);
    void onPressAnywhere(QObject* target);

    bool handleRowEvent(QObject* watched, QEvent* event);
    bool handleWheel(QWheelEvent* event);
    void onDragStart();
    void onDragUpdate(qreal dx);
    void onDragEnd();
    void closeOthers();
    void onActionTap();
    QWidget* buildActionButton();

    QWidget* child_;
    std::function<void()> onAction_;
    QString actionIcon_;
    QColor actionColor_;
    std::optional<CornerRadii> borderRadius_;
    QWidget* panel_ = nullptr;
    QVariantAnimation* moveController_;
    qreal value_ = 0;
    qreal target_ = 0;

    // Pointer tracking between press and release.
    bool tracking_ = false;
    bool dragging_ = false;
    bool pressSwallowed_ = false;
    bool cancellingPress_ = false;
    QPointF pressGlobal_;
    qreal lastX_ = 0;
    QPointer<QWidget> pressTarget_;
    // A phased trackpad swipe: 0 undecided, 1 horizontal (ours), −1 vertical.
    int wheelAxis_ = 0;
    quint64 pressTime_ = 0;
    bool watchingOutside_ = false;
    class PressWatcher;
    std::unique_ptr<PressWatcher> outsideWatcher_;
};
