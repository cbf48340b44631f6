#pragma once

#include "features/storage/domain/entities/storage_usage_point.h"
#include "features/storage/presentation/widgets/storage_chart_types.h"

#include <QWidget>

class QPainter;

// Grouped bars of bytes per file type for each period, over alternating
// bands, a dashed grid of six size lines and the period labels below.
class StorageReportPainter {
public:
    StorageReportPainter(QList<StorageChartColumn> columns, QColor gridColor, QColor bandColor,
                         StorageChartTextStyle labelStyle);

    void paint(QPainter& painter, const QSizeF& size) const;
    bool shouldRepaint(const StorageReportPainter& previous) const;

    const QList<StorageChartColumn>& columns() const { return columns_; }

    // Room of the size labels at the left and of the period labels below.
    static constexpr double kLeftGutter = 56;
    static constexpr double kBottomGutter = 20;
    static constexpr double kSizeLabelWidth = 48;
    static constexpr int kGridSteps = 5;

private:
    void paintText(QPainter& painter, const QString& text, const QRectF& box,
                   Qt::Alignment alignment) const;

    QList<StorageChartColumn> columns_;
    QColor gridColor_;
    QColor bandColor_;
    StorageChartTextStyle labelStyle_;
};

// The usage report's bar chart: one column per point, five bars each in the
// file types' fixed order.
class StorageReportBarChart : public QWidget {
    Q_OBJECT
public:
    StorageReportBarChart(QList<StorageUsagePoint> points, qreal height, QWidget* parent = nullptr);

    void setPoints(QList<StorageUsagePoint> points);
    const StorageReportPainter& painter() const { return painter_; }
    int repaintRequests() const { return repaintRequests_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    StorageReportPainter buildPainter() const;
    void rebuild();

    QList<StorageUsagePoint> points_;
    qreal height_;
    StorageReportPainter painter_;
    int repaintRequests_ = 0;
};
