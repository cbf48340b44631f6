#pragma once

#include <QColor>
#include <QWidget>

// A ring showing a fraction clockwise from twelve o'clock over its track, with a control in
// the middle kept 0.22 x size away from every edge.
class TokenUsageDonut : public QWidget {
    Q_OBJECT
public:
    TokenUsageDonut(double fraction, QColor ringColor, QColor trackColor, int size, QWidget* centre,
                    QWidget* parent = nullptr);

    double fraction() const { return fraction_; }
    QColor ringColor() const { return ring_; }
    // The stroke is 0.22 x R for a painting area whose smaller side is 2R.
    static double strokeWidth(double side) { return 0.22 * side / 2; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double fraction_;
    QColor ring_;
    QColor track_;
    QWidget* centre_;
};
