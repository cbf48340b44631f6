#pragma once

#include <QPointer>
#include <QWidget>

#include <cmath>

class ViewerZoom;

// Zooms with the mouse wheel over its child (which fills it): the factor is
// e^(−dy / 200), dy the scroll in pixels, so scrolling up zooms in. A wheel
// notch without pixel deltas counts as 50 pixels, about one zoom step.
class WheelZoomRegion : public QWidget {
    Q_OBJECT

public:
    static constexpr double kPixelsPerNotch = 50;

    WheelZoomRegion(ViewerZoom* zoom, QWidget* parent = nullptr);

    // The pager switches zooms with the page.
    void setZoom(ViewerZoom* zoom) { zoom_ = zoom; }
    void setChild(QWidget* child);

    static double factorFor(double scrollDeltaY) { return std::exp(-scrollDeltaY / 200.0); }

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<ViewerZoom> zoom_;
    QPointer<QWidget> child_;
};
