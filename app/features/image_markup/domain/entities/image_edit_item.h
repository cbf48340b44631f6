#pragma once

#include "features/attachment/domain/entities/file_source.h"
#include "features/image_markup/domain/entities/image_markup_overlay.h"
#include "features/image_markup/domain/entities/image_markup_stroke.h"
#include "features/image_markup/domain/entities/markup_enums.h"
#include "features/image_markup/domain/entities/markup_rect.h"

#include <QList>
#include <QPointF>
#include <QString>

// Undo steps an image keeps; the oldest go first.
inline constexpr int kImageEditHistoryLimit = 30;

// One step of an image's history: its six edit fields.
struct ImageEditSnapshot {
    MarkupRect crop;
    CropAspect cropAspect = CropAspect::custom;
    int quarterTurns = 0;
    bool flipHorizontal = false;
    QList<ImageMarkupStroke> strokes;
    QList<ImageMarkupOverlay> overlays;

    bool operator==(const ImageEditSnapshot&) const = default;
};

// One image of the markup editor's batch: its file, its edits as normalised geometry (of
// the image as shown, after its turns and mirror) and its own undo and redo history.
// Callers build one per image with the file fields only. The lists are never changed in
// place: every edit builds new ones, so a painter can tell a change by list identity.
struct ImageEditItem {
    QString path;
    QString name;
    qint64 size = 0;
    FileSource source = FileSource::gallery;

    MarkupRect crop;
    CropAspect cropAspect = CropAspect::custom;
    // Clockwise, 0 to 3.
    int quarterTurns = 0;
    // Left to right, after the turns.
    bool flipHorizontal = false;
    QList<ImageMarkupStroke> strokes;
    QList<ImageMarkupOverlay> overlays;
    // At most kImageEditHistoryLimit; the last is the most recent.
    QList<ImageEditSnapshot> undoStack;
    // The last is the next to redo.
    QList<ImageEditSnapshot> redoStack;

    // Cropped, turned, mirrored or marked up; the aspect alone does not count.
    bool isEdited() const;
    // After the last full stop, in lower case; empty without one or when the name ends in it.
    QString extension() const;
    // GIF images are shown and sent, never edited.
    bool isEditable() const;
    ImageEditSnapshot snapshot() const;
    // The file fields of this item with the snapshot's edits and the given stacks.
    ImageEditItem restoredTo(const ImageEditSnapshot& snapshot,
                             const QList<ImageEditSnapshot>& redo,
                             const QList<ImageEditSnapshot>& undo) const;
    // How wide a new caption may run: the crop's width, at most 0.7.
    double captionWrapFraction() const;
    // Where a new sticker goes: the crop's centre.
    QPointF placementCentre() const;
    // The point inside the crop, horizontally `halfWidth` (at most half the crop's width)
    // from its left and right edges.
    QPointF clampToCrop(QPointF point, double halfWidth) const;

    bool operator==(const ImageEditItem&) const = default;
};
