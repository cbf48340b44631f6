#pragma once

#include "features/storage/domain/entities/storage_usage_point.h"
#include "features/storage/presentation/widgets/storage_chart_types.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QPainter;

// A pie (hole ratio 0) or a ring of bytes per file type, with the share of
// each slice of at least 0.32 rad written on it.
class StorageDonutPainter {
public:
    using PercentFormat = std::function<QString(double fraction)>;

    StorageDonutPainter(QList<StorageChartBar> slices, QColor trackColor, double holeRatio,
                        StorageChartTextStyle labelStyle, PercentFormat percentFormat);

    void paint(QPainter& painter, const QSizeF& size) const;
    // The percent format is left out: it follows the language, which rebuilds anyway.
    bool shouldRepaint(const StorageDonutPainter& previous) const;

    const QList<StorageChartBar>& slices() const { return slices_; }
    double holeRatio() const { return holeRatio_; }

    // A slice this wide or wider carries its percentage.
    static constexpr double kLabelSweep = 0.32;
    static constexpr double kPieLabelRadius = 0.62;

private:
    void paintSector(QPainter& painter, QPointF centre, double radius, const QColor& color,
                     double start, double sweep) const;
    void paintLabel(QPainter& painter, const QString& text, QPointF centre) const;

    QList<StorageChartBar> slices_;
    QColor trackColor_;
    double holeRatio_;
    StorageChartTextStyle labelStyle_;
    PercentFormat percentFormat_;
};

// The storage pie or ring of a breakdown; an optional control sits in the
// ring's hole.
class StorageDonutChart : public QWidget {
    Q_OBJECT
public:
    StorageDonutChart(QList<StorageTypeUsage> items, qreal size, double holeRatio,
                      QWidget* centerChild = nullptr, QWidget* parent = nullptr);

    void setItems(QList<StorageTypeUsage> items);
    const StorageDonutPainter& painter() const { return painter_; }
    QWidget* centerChild() const { return centerChild_; }
    // How often a new painter asked for a repaint (for the repaint rule's tests).
    int repaintRequests() const { return repaintRequests_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    StorageDonutPainter buildPainter() const;
    void rebuild();

    QList<StorageTypeUsage> items_;
    qreal size_;
    double holeRatio_;
    QPointer<QWidget> centerChild_;
    StorageDonutPainter painter_;
    int repaintRequests_ = 0;
};
