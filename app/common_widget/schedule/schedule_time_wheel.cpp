/*
 * Paints a column of labels as a rolling drum and turns wheel notches, arrow keys and vertical
 * drags into index changes. Every change of the index goes through setCurrentIndex, which clamps
 * it, repaints and emits the signal. A drag also keeps a pixel offset that paintEvent uses to
 * shift the current label and to decide which neighbour to show. Releasing the mouse clears that
 * offset, so the label jumps back to the centre without animation.
 */
#include "common_widget/schedule/schedule_time_wheel.h"

#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {

// Neighbours drawn smaller and fainter, as a drum of diameter ratio 1.6 would
// show them.
constexpr qreal kNeighbourScale = 0.6;
constexpr qreal kNeighbourOpacity = 0.3;

} // namespace

ScheduleTimeWheel::ScheduleTimeWheel(QStringList labels, QWidget* parent)
    : QWidget(parent), labels_(std::move(labels)) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::SizeVerCursor);
    setFixedHeight(kItemHeight);
}

void ScheduleTimeWheel::setCurrentIndex(int index) {
    // The inner qMax keeps the upper bound at 0 for an empty list, so qBound never gets a maximum
    // below its minimum.
    index = qBound(0, index, qMax(0, static_cast<int>(labels_.size()) - 1));
    if (index == current_) {
        return;
    }
    current_ = index;
    setAccessibleDescription(labels_.value(current_));
    update();
    emit currentIndexChanged(current_);
}

QSize ScheduleTimeWheel::sizeHint() const {
    return QSize(64, kItemHeight);
}

void ScheduleTimeWheel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = this->font();
    font.setWeight(QFont::DemiBold);
    const QColor text = palette().color(QPalette::Text);
    // At rest the wheel shows its one value; while dragged the neighbour
    // rolls in from above or below, smaller and fainter as on a drum.
    QList<int> deltas{0};
    if (dragOffset_ > 0) {
        deltas.append(-1);
    } else if (dragOffset_ < 0) {
        deltas.append(1);
    }
    for (const int delta : deltas) {
        const int index = current_ + delta;
        if (index < 0 || index >= labels_.size()) {
            continue;
        }
        // With a height of 70, neighbours lie 42 px apart. At an offset of 20 the previous label
        // is centred at 35 + 20 - 42 = 13, a distance of 22 / 70 = 0.31, which gives a 24 px font
        // and an opacity of about 0.56.
        const qreal y = height() / 2.0 + dragOffset_ + delta * height() * kNeighbourScale;
        const qreal distance = qMin(1.0, std::abs(y - height() / 2.0) / height());
        font.setPixelSize(qMax(1, qRound(28 * (1 - distance * (1 - kNeighbourScale)))));
        painter.setFont(font);
        QColor color = text;
        color.setAlphaF(qMax(0.0, 1 - distance * (1 - kNeighbourOpacity) * 2));
        painter.setPen(color);
        painter.drawText(QRectF(0, y - height() / 2.0, width(), height()), Qt::AlignCenter,
                         labels_[index]);
    }
}

void ScheduleTimeWheel::wheelEvent(QWheelEvent* event) {
    // One notch (120) is one item; touch pads send smaller steps that add up.
    wheelRemainder_ += event->angleDelta().y();
    // Division truncates towards zero and the remainder keeps its sign: three deltas of -50 make
    // -150, which is one step to the next item with -30 carried over.
    const int steps = wheelRemainder_ / 120;
    wheelRemainder_ %= 120;
    if (steps != 0) {
        setCurrentIndex(current_ - steps);
    }
    event->accept();
}

void ScheduleTimeWheel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up) {
        setCurrentIndex(current_ - 1);
    } else if (event->key() == Qt::Key_Down) {
        setCurrentIndex(current_ + 1);
    } else {
        QWidget::keyPressEvent(event);
    }
}

void ScheduleTimeWheel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragStartY_ = event->position().y();
        dragStartIndex_ = current_;
    }
    QWidget::mousePressEvent(event);
}

void ScheduleTimeWheel::mouseMoveEvent(QMouseEvent* event) {
    if (!dragStartY_) {
        return;
    }
    const qreal moved = event->position().y() - *dragStartY_;
    const qreal step = height() * kNeighbourScale;
    // Dragging down brings the earlier values in.
    const int steps = static_cast<int>(std::round(moved / step));
    setCurrentIndex(dragStartIndex_ - steps);
    // Uses current_ after clamping. With 42 px steps, dragging 50 px down from index 5 selects 4
    // and leaves 50 - 42 = 8 px of offset.
    dragOffset_ = moved - (dragStartIndex_ - current_) * step;
    // Matters at either end of the list, where the index stops but the pointer goes on: the label
    // follows for at most half a step.
    dragOffset_ = qBound(-step / 2, dragOffset_, step / 2);
    update();
}

void ScheduleTimeWheel::mouseReleaseEvent(QMouseEvent* event) {
    dragStartY_.reset();
    dragOffset_ = 0; // snaps to the whole item
    update();
    QWidget::mouseReleaseEvent(event);
}
