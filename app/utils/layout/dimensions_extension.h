#pragma once

#include <optional>

class QWidget;

// Conversions between logical sizes, physical pixels and shares of the window.
class DimensionsExtension {
public:
    // The physical pixels a present, finite, positive logical size covers at
    // the device pixel ratio of `context` (halves rounded away from zero);
    // nothing otherwise.
    static std::optional<int> decodePx(const QWidget* context, std::optional<double> size);
    static std::optional<int> decodePx(double devicePixelRatio, std::optional<double> size);
    // `percent` % of the window's logical height / width.
    static double heightPercent(const QWidget* context, double percent);
    static double widthPercent(const QWidget* context, double percent);
};
