#include "features/conversation/presentation/widgets/attachments/image_attachment_mosaic.h"

#include "features/conversation/presentation/widgets/attachments/image_message_widget.h"

#include <algorithm>

namespace {

// The large first picture with two smaller ones beside it, in a box of aspect 4:3.
void appendGroupOfThree(QList<QRect>& rects, int top, int width) {
    const int gap = ImageAttachmentMosaic::gapPx;
    const int height = width * 3 / 4;
    const int first = (width - gap) * 2 / 3;
    const int side = width - gap - first;
    const int half = (height - gap) / 2;
    rects << QRect(0, top, first, height) << QRect(first + gap, top, side, half)
          << QRect(first + gap, top + half + gap, side, height - gap - half);
}

// `count` equal tiles side by side, `height` high.
void appendRow(QList<QRect>& rects, int top, int width, int count, int height) {
    const int gap = ImageAttachmentMosaic::gapPx;
    const int tile = (width - gap * (count - 1)) / count;
    int left = 0;
    for (int i = 0; i < count; ++i) {
        // The last tile takes the rounding rest so the row ends flush.
        const int tileWidth = i == count - 1 ? width - left : tile;
        rects << QRect(left, top, tileWidth, height);
        left += tileWidth + gap;
    }
}

} // namespace

QList<int> ImageAttachmentMosaic::balancedRows(int rest) {
    QList<int> rows;
    if (rest <= 0) {
        return rows;
    }
    const int count = (rest + 2) / 3;
    const int base = rest / count;
    const int extra = rest % count;
    for (int i = 0; i < count; ++i) {
        rows << base + (i < extra ? 1 : 0);
    }
    return rows;
}

QList<QRect> ImageAttachmentMosaic::tileRects(int count, int width) {
    QList<QRect> rects;
    if (count <= 0 || width <= 0) {
        return rects;
    }
    const int gap = gapPx;
    switch (count) {
    case 1:
        rects << QRect(0, 0, width, width * 3 / 4);
        return rects;
    case 2:
        appendRow(rects, 0, width, 2, int(width / 2.5));
        return rects;
    case 3:
        appendGroupOfThree(rects, 0, width);
        return rects;
    case 4: {
        const int cell = (width - gap) / 2;
        appendRow(rects, 0, width, 2, cell);
        appendRow(rects, cell + gap, width, 2, width - gap - cell);
        return rects;
    }
    default:
        break;
    }
    appendGroupOfThree(rects, 0, width);
    int top = rects.first().bottom() + 1 + gap;
    for (const int inRow : balancedRows(count - 3)) {
        const int height = (width - gap * (inRow - 1)) / inRow;
        appendRow(rects, top, width, inRow, height);
        top += height + gap;
    }
    return rects;
}

ImageAttachmentMosaic::ImageAttachmentMosaic(ProviderContainer& container, Inputs inputs,
                                             QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
    for (const Attachment& image : inputs_.images) {
        ImageMessageWidget::Inputs tile;
        tile.attachment = image;
        tile.isOwn = inputs_.isOwn;
        tile.slug = inputs_.slug;
        tile.allowImageEditing = inputs_.allowImageEditing;
        tile.autoDeleteSeconds = inputs_.autoDeleteSeconds;
        tile.messageId = inputs_.messageId;
        tile.gallery = inputs_.images;
        tile.isTile = true;
        tiles_ << new ImageMessageWidget(container, std::move(tile), this);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int ImageAttachmentMosaic::heightForWidth(int width) const {
    const QList<QRect> rects = tileRects(int(tiles_.size()), std::min(width, int(widthPx)));
    int bottom = 0;
    for (const QRect& rect : rects) {
        bottom = std::max(bottom, rect.bottom() + 1);
    }
    return bottom;
}

QSize ImageAttachmentMosaic::sizeHint() const {
    return {widthPx, heightForWidth(widthPx)};
}

void ImageAttachmentMosaic::resizeEvent(QResizeEvent*) {
    const QList<QRect> rects = tileRects(int(tiles_.size()), std::min(width(), int(widthPx)));
    for (qsizetype i = 0; i < tiles_.size() && i < rects.size(); ++i) {
        tiles_[i]->setGeometry(rects[i]);
    }
}
