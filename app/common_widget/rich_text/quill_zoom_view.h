#pragma once

#include <QGraphicsView>

class QGraphicsProxyWidget;

// Lets the user zoom (Ctrl + wheel, or setZoom) and pan the editing area
// between 0.8 and 3 times its size. The area keeps its own layout size; the
// view scales its picture and passes input through, so typing, selecting and
// clicking work at any zoom.
class QuillZoomView : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr qreal kMinZoom = 0.8;
    static constexpr qreal kMaxZoom = 3.0;

    // Takes `content` over.
    explicit QuillZoomView(QWidget* content, QWidget* parent = nullptr);

    qreal zoom() const { return zoom_; }
    // Clamped into [0.8, 3].
    void setZoom(qreal zoom);
    QWidget* content() const { return content_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void fitContent();

    QWidget* content_;
    QGraphicsProxyWidget* proxy_;
    qreal zoom_ = 1.0;
};
