#pragma once

#include <optional>

class QPainter;

// The whole device pixel ratio at which a picture kept in device pixels, drawn at a whole
// logical place, blends exactly as drawing its content there would: the painter scales by
// that ratio alone, moves by whole device pixels and blends plainly at full opacity. None
// where a kept picture could differ.
std::optional<int> keptPixelRatio(const QPainter& painter);
