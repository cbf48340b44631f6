#pragma once

#include <QObject>
#include <QPointF>

#include <optional>

// The position (offset of the image centre from the view centre, in view
// pixels) and the absolute scale (view pixels per image pixel) of a PhotoView.
struct PhotoViewControllerValue {
    QPointF position;
    std::optional<double> scale;
    double rotation = 0.0;

    bool operator==(const PhotoViewControllerValue&) const = default;
};

// Shared between the view and whoever drives it: the view reports every
// change of its own here and follows changes made by others.
class PhotoViewController : public QObject {
    Q_OBJECT

public:
    explicit PhotoViewController(QObject* parent = nullptr);

    PhotoViewControllerValue value() const { return value_; }
    QPointF position() const { return value_.position; }
    std::optional<double> scale() const { return value_.scale; }

    void setPosition(QPointF position);
    void setScale(double scale);
    // Both at once, so a zoom about the centre reaches listeners as one change.
    void updateMultiple(QPointF position, double scale);
    void setValue(const PhotoViewControllerValue& value);

    // The scale at which the view's picture fits (contained), once known. The
    // view tells it before it reports the scale of a new fit, so a driver can
    // tell a new size from a pinch.
    std::optional<double> fittedScale() const { return fitted_; }
    void setFittedScale(double fitted);

signals:
    void changed(const PhotoViewControllerValue& value);
    void fittedScaleChanged(double fitted);

private:
    PhotoViewControllerValue value_;
    std::optional<double> fitted_;
};

enum class PhotoViewScaleState { initial, covering, originalSize, zoomedIn, zoomedOut };

class PhotoViewScaleStateController : public QObject {
    Q_OBJECT

public:
    explicit PhotoViewScaleStateController(QObject* parent = nullptr);

    PhotoViewScaleState scaleState() const { return state_; }
    PhotoViewScaleState previousScaleState() const { return previous_; }
    void setScaleState(PhotoViewScaleState state);
    // Records the state without telling the view, so that it does not animate
    // to a size of its own while the caller sets the scale itself.
    void setInvisibly(PhotoViewScaleState state);

signals:
    void scaleStateChanged(PhotoViewScaleState state);

private:
    PhotoViewScaleState state_ = PhotoViewScaleState::initial;
    PhotoViewScaleState previous_ = PhotoViewScaleState::initial;
};
