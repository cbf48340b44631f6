#pragma once

#include "features/image_markup/domain/entities/image_edit_item.h"
#include "features/image_markup/domain/entities/image_markup_editor_key.h"

#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <optional>

class ProviderContainer;

// The text and sticker tools' surface over the whole image: taps select, remove or
// deselect overlays (and with the text tool open text entry), drags move the selected
// overlay, and drags from its grips resize it about its centre.
class OverlayEditSurface : public QWidget {
public:
    OverlayEditSurface(ProviderContainer& container, ImageMarkupEditorKey key,
                       QWidget* parent = nullptr);

    void setItem(const ImageEditItem& item, QSizeF wholeSize);

    // Hit tests, in pixels of the whole size.
    std::optional<int> gripIndexAt(QPointF point) const;
    bool isOnRemoveBadge(QPointF point) const;
    bool isOnConfirmBadge(QPointF point) const;
    // The topmost overlay whose box holds the point.
    std::optional<int> overlayAt(QPointF point) const;
    // Where text typed after a tap at `point` goes: inside the crop, a wrap width's half
    // from its sides.
    QPointF textAnchor(QPointF point) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const ImageMarkupOverlay* selectedOverlay() const;
    double distanceFromCentre(const ImageMarkupOverlay& overlay, QPointF point) const;
    void tapDown(QPointF point);
    void startDrag();
    void updateDrag(QPointF point, QPointF movement);

    ProviderContainer& container_;
    ImageMarkupEditorKey key_;
    ImageEditItem item_;
    QSizeF wholeSize_;
    QPointF pressPoint_;
    QPointF lastPoint_;
    bool pressed_ = false;
    bool dragging_ = false;
    bool resizing_ = false;
    double resizeStartDistance_ = 0;
    double resizeStartScale_ = 0;
};
