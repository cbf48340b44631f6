#pragma once

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <optional>

class PhotoViewController;
class PhotoViewScaleStateController;
struct PhotoViewControllerValue;

// A zoomable, pannable picture. Its base is the contained fit (the whole
// picture, turned by the quarter turns, inside the view); the scale runs from
// that fit to `maxScaleFactor` times it. The controller holds the absolute
// scale and the position (offset of the picture's centre from the view's
// centre); the view reports its own changes there and follows others'.
// Setting the scale state to initial returns it to the fit.
//
// Mouse: drag pans while zoomed, double-click toggles between the fit and twice
// it. Pinches come as touch pinch gestures or the platform's native zoom
// gestures. Wheel events are left to the parent.
class PhotoView : public QWidget {
    Q_OBJECT

public:
    explicit PhotoView(QWidget* parent = nullptr);
    ~PhotoView() override;

    // Not owned; both must outlive the view or be cleared first (null detaches).
    void setControllers(PhotoViewController* controller, PhotoViewScaleStateController* scaleState);
    PhotoViewController* controller() const;

    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    void setQuarterTurns(int quarterTurns);
    int quarterTurns() const { return quarterTurns_; }
    void setMaxScaleFactor(double factor);

    // The contained fit; 0 without a picture or size.
    double fittedScale() const;
    double minScale() const { return fittedScale(); }
    double maxScale() const { return fittedScale() * maxScaleFactor_; }
    double currentScale() const;
    QPointF currentPosition() const;
    // Where the turned picture is drawn, in view coordinates.
    QRectF contentRect() const;

    // Zooms by `factor` keeping the picture point under `anchor` (view
    // coordinates) in place; the pinch and double-click path.
    void zoomAbout(QPointF anchor, double factor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    QSizeF turnedSize() const;
    void fit();
    void follow(const PhotoViewControllerValue& value);
    void settleScaleState();
    QPointF clampPosition(QPointF position, double scale) const;
    bool isZoomed() const;

    QPointer<PhotoViewController> controller_;
    QPointer<PhotoViewScaleStateController> scaleState_;
    QImage image_;
    int quarterTurns_ = 0;
    double maxScaleFactor_ = 5.0;
    std::optional<QPointF> dragFrom_;
};
