#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

// What the storage painters draw: plain values compared by value, so a chart
// rebuilt from equal figures does not repaint.
struct StorageChartBar {
    qint64 bytes = 0;
    QColor color;
    bool operator==(const StorageChartBar&) const = default;
};

struct StorageChartColumn {
    QList<StorageChartBar> bars;
    QString label;
    bool operator==(const StorageChartColumn&) const = default;
};

struct StorageChartTextStyle {
    QFont font;
    QColor color;
    bool operator==(const StorageChartTextStyle&) const = default;
};
