/*
 * Derives facts from one image's edits and carries those edits in and out of its history. A
 * snapshot copies the edit fields and restoredTo puts them back beside the file fields, so a new
 * edit field has to be added to both. No method changes the item itself.
 */
#include "features/image_markup/domain/entities/image_edit_item.h"

#include <algorithm>

bool ImageEditItem::isEdited() const {
    return crop != MarkupRect::full() || quarterTurns != 0 || flipHorizontal ||
           !strokes.isEmpty() || !overlays.isEmpty();
}

QString ImageEditItem::extension() const {
    // "photo.JPG" gives "jpg" and "a.tar.gz" gives "gz".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == name.size() - 1) {
        return {};
    }
    return name.mid(dot + 1).toLower();
}

bool ImageEditItem::isEditable() const {
    return extension() != QLatin1String("gif");
}

ImageEditSnapshot ImageEditItem::snapshot() const {
    return {crop, cropAspect, quarterTurns, flipHorizontal, strokes, overlays};
}

// Redo comes before undo; both have the same type, so swapped arguments would still compile.
ImageEditItem ImageEditItem::restoredTo(const ImageEditSnapshot& snapshot,
                                        const QList<ImageEditSnapshot>& redo,
                                        const QList<ImageEditSnapshot>& undo) const {
    ImageEditItem next;
    next.path = path;
    next.name = name;
    next.size = size;
    next.source = source;
    next.crop = snapshot.crop;
    next.cropAspect = snapshot.cropAspect;
    next.quarterTurns = snapshot.quarterTurns;
    next.flipHorizontal = snapshot.flipHorizontal;
    next.strokes = snapshot.strokes;
    next.overlays = snapshot.overlays;
    next.undoStack = undo;
    next.redoStack = redo;
    return next;
}

double ImageEditItem::captionWrapFraction() const {
    return std::min(crop.width(), 0.7);
}

QPointF ImageEditItem::placementCentre() const {
    return crop.centre();
}

QPointF ImageEditItem::clampToCrop(QPointF point, double halfWidth) const {
    // With a crop from 0.2 to 0.6, a half width of 0.3 is cut to 0.2 and x lands on 0.4, the
    // centre.
    const double margin = std::clamp(halfWidth, 0.0, std::max(0.0, crop.width() / 2));
    const double x = std::clamp(point.x(), crop.left + margin, crop.right - margin);
    const double y = std::clamp(point.y(), std::min(crop.top, crop.bottom), crop.bottom);
    return {x, y};
}
