#pragma once

#include "features/image_markup/domain/entities/image_markup_editor_key.h"
#include "features/image_markup/domain/entities/image_markup_stroke.h"

#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <optional>

class ProviderContainer;

// The pen's surface over the whole image. The stroke in progress lives here, not in the
// editor's state: moving the pen repaints only this layer, and the state changes once per
// stroke. A second finger cancels the stroke.
class DrawEditSurface : public QWidget {
public:
    DrawEditSurface(ProviderContainer& container, ImageMarkupEditorKey key,
                    QWidget* parent = nullptr);

    void setWholeSize(QSizeF wholeSize);
    const std::optional<ImageMarkupStroke>& liveStroke() const { return liveStroke_; }
    int pointersDown() const { return pointersDown_; }

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void pointerDown(int id, QPointF point);
    void pointerMove(int id, QPointF point);
    void pointerUp(int id);
    void cancelStroke();
    QPointF normalised(QPointF point) const;

    ProviderContainer& container_;
    ImageMarkupEditorKey key_;
    QSizeF wholeSize_;
    std::optional<ImageMarkupStroke> liveStroke_;
    std::optional<int> drawingPointer_;
    int pointersDown_ = 0;
};
