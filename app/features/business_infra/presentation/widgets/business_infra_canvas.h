#pragma once

#include "features/business_infra/domain/entities/business_infra_state.h"
#include "features/business_infra/presentation/widgets/business_connection_painter.h"

#include <QHash>
#include <QSizeF>
#include <QTransform>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class BusinessInfraZoomPanel;
class ProviderContainer;
class TimeSource;

// The pan and zoom surface of the business canvas. The content is a 200000 × 200000 world
// whose centre is the model origin (world = model + (100000, 100000)), shown through one
// view transform (viewport = s·world + t), never as a surface of that size. The view is
// published to businessInfraViewTransformProvider after the first frame, at the end of each
// gesture and animation, and after a stored view is applied.
class BusinessInfraCanvas : public QWidget {
public:
    static constexpr double kWorldOrigin = 100000;
    static constexpr double kMinScale = 0.1;
    static constexpr double kMaxScale = 4.0;
    static constexpr double kZoomStep = 1.2;
    static constexpr int kAnimationMs = 150;
    static constexpr int kFitMargin = 80;
    static constexpr int kPanelInset = 14;
    static inline const QSizeF kDefaultCardSize{320, 240};

    BusinessInfraCanvas(ProviderContainer& container, TimeSource& time, QWidget* parent = nullptr);
    ~BusinessInfraCanvas() override;

    // Animated: about the viewport centre; nothing when the limits leave the scale as it is.
    void zoomBy(double factor);
    void zoomTo100();
    // All cards inside the viewport less 80 px a side; the default view when that cannot be.
    void fitView();
    void resetView();
    // 150 ms, ease-out cubic, from the view shown now (an intermediate one included).
    void animateViewTo(const QTransform& target);
    void publishTransform();
    // At once: the scale clamped, the pan kept as stored.
    void applyTransform(const BusinessInfraCanvasTransform& view);

    // Card id → world rectangle, measured size or 320 × 240; built anew on every use.
    std::shared_ptr<const BusinessCardRects> rects(const QList<BusinessCard>& cards) const;
    // Measured card sizes (the card nodes report them).
    void setCardSizes(QHash<QString, QSizeF> sizes);

    const QTransform& viewTransform() const { return view_; }
    BusinessInfraCanvasTransform publishedView() const;
    static QTransform defaultView();
    bool isInteracting() const { return interacting_; }
    bool isAnimating() const { return animationTimer_ != 0; }
    // The phase of the links' dashes, repeating every second.
    double dashPhase() const;
    BusinessInfraZoomPanel* zoomPanel() const { return panel_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    void setView(const QTransform& view);
    void stopAnimation();
    void onZoomAnimTick();
    void zoomAbout(QPointF anchor, double factor, bool animated);
    void beginGesture();
    void endGesture();
    void updateCursor();

    ProviderContainer& container_;
    TimeSource& time_;
    QTransform view_;
    QSizeF viewportSize_;
    QHash<QString, QSizeF> cardSizes_;
    bool interacting_ = false;
    std::optional<QPointF> panFrom_;

    QTransform animationStart_;
    QTransform animationEnd_;
    std::int64_t animationStartedMs_ = 0;
    std::uint64_t animationTimer_ = 0;
    std::uint64_t dashTimer_ = 0;

    BusinessInfraZoomPanel* panel_;
};
