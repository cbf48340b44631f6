#pragma once

#include <QWidget>

// The 1 px dashed divider of the summary cards: dashes of 4 with gaps of 4 from the left
// edge, the last one cut at the right edge.
class DashedHorizontalLine : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal dash = 4;
    static constexpr qreal gap = 4;

    explicit DashedHorizontalLine(QWidget* parent = nullptr);

    // The dashes along [0, width), as (start, end) pairs.
    static QList<QPair<qreal, qreal>> dashes(qreal width);
    QColor color() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
