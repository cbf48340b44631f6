#pragma once

#include <QPoint>
#include <QPointF>

#include <optional>

class QPainter;

// Where a painter's origin stands for a picture kept in device pixels: the painter scales by
// a whole device pixel ratio alone and blends plainly at full opacity, and its origin lies on
// the 1/64 px grid text places things on. A picture drawn at `phase` within a pixel over
// nothing, then blended at `pixel`, matches drawing there wherever its content blends over
// what it covers as over nothing. None where a kept picture could differ.
struct KeptPixelPlace {
    int ratio = 1;
    // The origin in device pixels, rounded down, and its remainder within that pixel.
    QPoint pixel;
    QPointF phase;
};
std::optional<KeptPixelPlace> keptPixelPlace(const QPainter& painter);

// The whole device pixel ratio at which a picture kept in device pixels, drawn at a whole
// logical place, blends exactly as drawing its content there would: as keptPixelPlace, with
// the origin on whole device pixels.
std::optional<int> keptPixelRatio(const QPainter& painter);
