#pragma once

#include "features/document/presentation/widgets/zoom_gesture_source.h"

#include <QPixmap>
#include <QPointF>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class DocumentZoomNotifier;
class ProviderContainer;

// Wraps a reader's scrolling document area and turns the user's zoom gestures and keys into
// zoom changes of documentZoomProvider: Ctrl with "=", "+", "-", "0" (and the keypad's),
// Ctrl+wheel about the pointer, trackpad and two-finger pinches. While a pinch runs only a
// scaled picture of the child is shown and the zoom is committed once, when it ends.
// Events reach the child as before; scrolling is paused while pinching, while content is
// held or while Ctrl is held.
class DocumentZoomInput : public QWidget, private ZoomGestureSink {
    Q_OBJECT
public:
    DocumentZoomInput(ProviderContainer& container, QWidget* child, QWidget* parent = nullptr);
    ~DocumentZoomInput() override;

    QWidget* child() const { return child_; }
    ZoomGestureSource* gestureSource() const { return source_; }

    // The factor the child is drawn at while a pinch runs; 1 when idle.
    double previewScale() const { return previewScale_; }
    QPointF pinchFocalPoint() const { return pinchFocalPoint_; }
    bool isZoomModifierHeld() const { return modifierHeld_; }
    bool isScrollPaused() const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class PreviewLayer;

    // ZoomGestureSink
    void zoomScroll(QPointF position, double dy) override;
    void trackpadStart(QPointF position) override;
    void trackpadUpdate(double scale) override;
    void trackpadEnd() override;
    void touchDown(int id, QPointF position) override;
    void touchMove(int id, QPointF position) override;
    void touchUp(int id) override;
    void touchCancel(int id) override;

    DocumentZoomNotifier& notifier() const;
    double zoom() const;
    static bool isZoomKey(const QKeyEvent* event);
    void setModifierHeld(bool held);

    void beginPinch(QPointF focalPoint);
    void previewPinch(double scale);
    void endPinch(bool commit);
    void endContentPinch();
    void release(int id, bool commit);
    std::optional<QPointF> touchPosition(int id) const;

    ProviderContainer& container_;
    QWidget* child_;
    PreviewLayer* preview_;
    ZoomGestureSource* source_;
    bool shownOnce_ = false;

    // Touch fingers in order of arrival, with their last positions.
    std::vector<std::pair<int, QPointF>> touches_;
    std::optional<std::pair<int, int>> pinchPair_;
    bool trackpadPinching_ = false;
    QPointF gestureStart_;
    double startDistance_ = 0;
    bool contentPinch_ = false;
    QPointF pinchFocalPoint_;
    double previewScale_ = 1.0;
    bool modifierHeld_ = false;
    bool contentHeld_ = false;
};
