#pragma once

#include <QObject>

#include <optional>

class PhotoViewController;
class PhotoViewScaleStateController;
struct PhotoViewControllerValue;

// Zoom and rotation of one viewer page: a scale relative to the fitted size
// (1.0 .. 5.0) kept in step with the photo view, whichever side changes it.
class ViewerZoom : public QObject {
    Q_OBJECT

public:
    static constexpr double kStep = 1.25;
    static constexpr double kMinScale = 1.0;
    static constexpr double kMaxScale = 5.0;

    explicit ViewerZoom(QObject* parent = nullptr);
    ~ViewerZoom() override;

    PhotoViewController* controller() const { return controller_; }
    PhotoViewScaleStateController* scaleStateController() const { return scaleStateController_; }

    double scale() const { return scale_; }
    int quarterTurns() const { return quarterTurns_; }
    std::optional<double> baseScale() const { return baseScale_; }

    void zoomIn();
    void zoomOut();
    // Multiplies the relative scale (the mouse wheel passes e^(-dy/200)).
    void zoomBy(double factor);
    void reset();
    void rotateClockwise();
    // After a new window size: back to the fitted view (initial state, scale 1.0)
    // unless already there.
    void refit();
    bool canZoomIn() const { return scale_ < kMaxScale; }
    bool canZoomOut() const { return scale_ > kMinScale; }

signals:
    void scaleChanged(double scale);
    void quarterTurnsChanged(int quarterTurns);

private:
    void syncFromController(const PhotoViewControllerValue& value);
    void onFittedScale(double fitted);
    void applyFactor(double target);
    void setScale(double scale);

    PhotoViewController* controller_;
    PhotoViewScaleStateController* scaleStateController_;
    double scale_ = 1.0;
    int quarterTurns_ = 0;
    std::optional<double> baseScale_;
};
