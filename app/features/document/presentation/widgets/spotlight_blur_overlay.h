#pragma once

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QWidget>

#include <optional>

// Keeps a confidential document blurred except for a clear lens under the mouse or the
// first finger down. Laid over `content` (as its child, filling it), it takes no input:
// every event still reaches the pages, and the overlay only watches them.
//
// The blur is painted from a downscaled picture of the content, blurred once and kept; it is
// taken again when the content scrolls or resizes and when its owner says the content
// changed. The lens shows the content itself.
class SpotlightBlurOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal blurSigma = 6;
    static constexpr qreal lensRadius = 72;
    // The mouse's pointer id; fingers have their own.
    static constexpr int mousePointer = -1000;
    // The first finger when no widget took the touches and Qt made mouse events of it.
    static constexpr int fingerMousePointer = -1001;

    explicit SpotlightBlurOverlay(QWidget* content);
    ~SpotlightBlurOverlay() override;

    // None: everything is blurred.
    std::optional<QPointF> lensCenter() const { return lensCenter_; }
    std::optional<int> latchedPointer() const { return latched_; }
    // The content drew something new (a page arrived): the blur is taken again.
    void markContentChanged();
    // True once a blurred picture of the current content is held.
    bool hasBlurredPicture() const { return !blurred_.isNull() && !stale_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void watch(QWidget* widget);
    bool isWatchedWidget(QObject* object) const;
    void pointerDown(int id, QPointF position);
    void pointerMove(int id, QPointF position);
    void pointerUp(int id);
    void moveLens(std::optional<QPointF> center);
    QRect lensRect(const std::optional<QPointF>& center) const;
    void scheduleGrab();
    void grabContent();

    QWidget* content_;
    std::optional<QPointF> lensCenter_;
    std::optional<int> latched_;
    QPainterPath clip_;
    QImage blurred_;
    bool stale_ = true;
    bool grabPending_ = false;
    bool grabbing_ = false;
};
