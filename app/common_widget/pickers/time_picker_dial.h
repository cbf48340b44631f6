#pragma once

#include <QColor>
#include <QWidget>

// The clock face of the time picker: hours (1–12, or 0–23 on two rings) or
// minutes (0–59, labelled every 5). A tap or drag picks the value under the
// pointer; the hand points at the current one. With the focus the arrows move
// the hand (Page Up and Down by five), and Enter or Space on the hours picks
// them and goes on to the minutes.
class TimePickerDial : public QWidget {
    Q_OBJECT
public:
    enum class Mode { hours, minutes };
    static constexpr int kDiameter = 256;

    explicit TimePickerDial(QWidget* parent = nullptr);

    void setMode(Mode mode);
    Mode mode() const { return mode_; }
    void setUse24Hour(bool use24Hour);
    // Hours: 0–23 (shown on the 12-hour face as 1–12); minutes: 0–59.
    void setValue(int value);
    int value() const { return value_; }

    // Where a value's label sits (widget coordinates), for taps and tests.
    QPointF positionOf(int value) const;

    QSize sizeHint() const override;

signals:
    // `finished` is true on release (a tap or the end of a drag).
    void valuePicked(int value, bool finished);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int valueAt(const QPointF& pos) const;
    QPointF center() const;
    qreal outerRadius() const;
    qreal innerRadius() const;
    bool onInnerRing(int value) const;

    Mode mode_ = Mode::hours;
    bool use24Hour_ = true;
    int value_ = 0;
    bool dragging_ = false;
};
