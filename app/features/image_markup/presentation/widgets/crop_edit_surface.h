#pragma once

#include "features/image_markup/domain/entities/image_markup_editor_key.h"
#include "features/image_markup/domain/entities/markup_enums.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <optional>

class ProviderContainer;

// The crop tool's surface over the whole image: presses near a corner or an edge of the
// crop drag that handle, presses inside move the crop, and the cursor says which.
class CropEditSurface : public QWidget {
public:
    CropEditSurface(ProviderContainer& container, ImageMarkupEditorKey key,
                    QWidget* parent = nullptr);

    // The crop in pixels of the whole size.
    void setCrop(QRectF crop, QSizeF wholeSize);

    std::optional<CropHandle> handleAt(QPointF point) const;
    // The nearest corner within 24; on equal distances the later corner.
    std::optional<CropHandle> cornerAt(QPointF point) const;
    // Within 16 of an edge and of the edge's span widened by 16.
    std::optional<CropHandle> edgeAt(QPointF point) const;
    QPointF handleCentre(CropHandle handle) const;
    Qt::CursorShape cursorFor(QPointF point) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void startDrag();
    void updateDrag(QPointF movement);
    void endDrag();

    ProviderContainer& container_;
    ImageMarkupEditorKey key_;
    QRectF crop_;
    QSizeF wholeSize_;
    QPointF pressPoint_;
    QPointF lastPoint_;
    bool pressed_ = false;
    bool dragging_ = false;
    std::optional<CropHandle> handle_;
    bool moving_ = false;
};
