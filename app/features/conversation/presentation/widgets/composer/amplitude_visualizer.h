#pragma once

#include <QList>
#include <QRectF>
#include <QWidget>

// The live input levels as bars 3 px wide and 3 px apart, newest at the right end, as
// many of the newest as fit the width; each 4 px plus its level (0 to 1) of the rest of
// the height, centred.
class AmplitudeVisualizer : public QWidget {
    Q_OBJECT
public:
    static constexpr int heightPx = 30;
    static constexpr int slotPx = 6;
    static constexpr int barWidthPx = 3;

    explicit AmplitudeVisualizer(QWidget* parent = nullptr);

    void setLevels(QList<double> levels);
    const QList<double>& levels() const { return levels_; }

    static QList<QRectF> barRects(const QList<double>& levels, const QSizeF& size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<double> levels_;
};
