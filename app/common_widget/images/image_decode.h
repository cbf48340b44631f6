#pragma once

#include "common_widget/common_svg.h"

#include <QImage>

#include <optional>

class QPainter;

// Decodes picture bytes no larger than needed to cover `width` × `height`
// device pixels (either may be absent: not constrained). Null when the bytes
// are not a picture.
QImage decodeImageBytes(const QByteArray& bytes, std::optional<int> width,
                        std::optional<int> height);

// Draws `image` into `rect` the way `fit` says, centred.
void paintImageFitted(QPainter& painter, const QRectF& rect, const QImage& image, CommonSvgFit fit);
