#pragma once

#include <QStringList>
#include <QWidget>

#include <optional>

// A wheel that shows exactly one of its values at a time and snaps to whole
// items: the mouse wheel and the arrow keys step one item, a vertical drag
// moves by whole steps, the next value rolling in smaller and fainter.
class ScheduleTimeWheel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kItemHeight = 70;

    explicit ScheduleTimeWheel(QStringList labels, QWidget* parent = nullptr);

    int currentIndex() const { return current_; }
    // Clamped to the items; emits currentIndexChanged when it moves.
    void setCurrentIndex(int index);
    const QStringList& labels() const { return labels_; }

    QSize sizeHint() const override;

signals:
    void currentIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QStringList labels_;
    int current_ = 0;
    int wheelRemainder_ = 0;
    std::optional<qreal> dragStartY_;
    int dragStartIndex_ = 0;
    qreal dragOffset_ = 0;
};
