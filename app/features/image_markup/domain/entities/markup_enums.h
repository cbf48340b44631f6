#pragma once

#include <optional>

// The aspect locked for a crop; every value but `custom` has a width and a height unit.
enum class CropAspect { custom, r3x2, r4x3, r5x4, r1x1, r2x3, r3x4, r4x5 };

// The crop's grips, clockwise from the top-left corner.
enum class CropHandle { topLeft, top, topRight, right, bottomRight, bottom, bottomLeft, left };

// The editor's tools; "no tool" is an empty optional where a tool is held.
enum class MarkupTool { crop, draw, text, sticker };

// Width unit / height unit; none for `custom`.
constexpr std::optional<double> ratio(CropAspect aspect) {
    switch (aspect) {
    case CropAspect::custom:
        return std::nullopt;
    case CropAspect::r3x2:
        return 3.0 / 2.0;
    case CropAspect::r4x3:
        return 4.0 / 3.0;
    case CropAspect::r5x4:
        return 5.0 / 4.0;
    case CropAspect::r1x1:
        return 1.0;
    case CropAspect::r2x3:
        return 2.0 / 3.0;
    case CropAspect::r3x4:
        return 3.0 / 4.0;
    case CropAspect::r4x5:
        return 4.0 / 5.0;
    }
    return std::nullopt;
}

constexpr bool isCorner(CropHandle handle) {
    return handle == CropHandle::topLeft || handle == CropHandle::topRight ||
           handle == CropHandle::bottomLeft || handle == CropHandle::bottomRight;
}
constexpr bool isLeftSide(CropHandle handle) {
    return handle == CropHandle::topLeft || handle == CropHandle::left ||
           handle == CropHandle::bottomLeft;
}
constexpr bool isRightSide(CropHandle handle) {
    return handle == CropHandle::topRight || handle == CropHandle::right ||
           handle == CropHandle::bottomRight;
}
constexpr bool isTopSide(CropHandle handle) {
    return handle == CropHandle::topLeft || handle == CropHandle::top ||
           handle == CropHandle::topRight;
}
constexpr bool isBottomSide(CropHandle handle) {
    return handle == CropHandle::bottomLeft || handle == CropHandle::bottom ||
           handle == CropHandle::bottomRight;
}
