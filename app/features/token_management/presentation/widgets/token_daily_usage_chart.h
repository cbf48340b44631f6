#pragma once

#include "features/token_management/domain/entities/token_consumption_point.h"

#include <QList>
#include <QWidget>

// A member's consumption day by day as bars in list order, the maximum written at the top
// left and "MMM d" dates under the first bar, every 7th bar and the last.
class TokenDailyUsageChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int baselineFromBottom = 26;
    static constexpr int topRoom = 22;

    TokenDailyUsageChart(QList<TokenConsumptionPoint> points, int height = 235,
                         QWidget* parent = nullptr);

    // The bars that get a date: multiples of 7 more than 2 before the last, and the last.
    static QList<int> labelledBars(int count);
    // value / maximum x drawing height x 0.8, at least 2 px.
    static double barHeight(qint64 value, qint64 maximum, double drawingHeight);
    static QString labelOf(const TokenConsumptionPoint& point);

    const QList<TokenConsumptionPoint>& points() const { return points_; }

    // The whole chart into `area` (the box's inner rectangle).
    static void paintChart(QPainter& painter, const QRectF& area,
                           const QList<TokenConsumptionPoint>& points, const QColor& labelColor,
                           const QFont& valueFont, const QFont& labelFont);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<TokenConsumptionPoint> points_;
};
