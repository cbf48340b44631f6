/*
 * Groups a message's pictures into a mosaic whose geometry comes from one pure function,
 * tileRects(). Both the height reported to the parent's layout and the placement on resize use it
 * with the same capped width, so the reserved room and the tiles agree. A single picture skips the
 * mosaic: it is held in plain_ instead of tiles_, and size questions and geometry pass straight
 * through to it.
 */
#include "features/conversation/presentation/widgets/attachments/image_attachment_mosaic.h"

#include "features/conversation/presentation/offered/image_message_widget.h"

#include <algorithm>
#include <cmath>

namespace {

// `ratio` is width over height: 280 wide at 2.5 gives 112.
int mosaicHeightFor(int width, double ratio) {
    return int(std::lround(width / ratio));
}

// `count` tiles side by side sharing `width` equally, `height` high.
void appendMosaicRow(QList<QRect>& rects, int top, int width, int count, int height) {
    const int gap = ImageAttachmentMosaic::gapPx;
    // For three tiles in 280 this is (280 - 8) / 3 = 90; the tiles start at 0, 94 and 188, and the
    // last is 92 wide.
    const int tile = (width - gap * (count - 1)) / count;
    int left = 0;
    for (int i = 0; i < count; ++i) {
        // The last tile takes the rounding rest so the row ends flush.
        const int tileWidth = i == count - 1 ? width - left : tile;
        rects << QRect(left, top, tileWidth, height);
        left += tileWidth + gap;
    }
}

// The first picture at flex 55 on the left, two stacked at flex 45 on the right, ratio 4 : 3.
int appendMosaicHero(QList<QRect>& rects, int width) {
    const int gap = ImageAttachmentMosaic::gapPx;
    const int height = mosaicHeightFor(width, 4.0 / 3.0);
    // At width 280 the height is 210, the left tile 152 and the right column 124, split into 103 +
    // 4 + 103. Right and lower sizes are remainders, so rounding leaves no uneven edge.
    const int left = int(std::lround((width - gap) * 55.0 / 100.0));
    const int right = width - gap - left;
    const int upper = (height - gap) / 2;
    rects << QRect(0, 0, left, height) << QRect(left + gap, 0, right, upper)
          << QRect(left + gap, upper + gap, right, height - gap - upper);
    return height;
}

} // namespace

// Uses as few rows of at most three as possible and gives the surplus to the first ones: 4 becomes
// 2, 2; 5 becomes 3, 2; 7 becomes 3, 2, 2. A row of one occurs only when `rest` is 1.
QList<int> ImageAttachmentMosaic::balancedRows(int rest) {
    QList<int> rows;
    if (rest < 1) {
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
    if (count < 2 || width <= 0) {
        return rects;
    }
    const int gap = gapPx;
    if (count == 2) {
        appendMosaicRow(rects, 0, width, 2, mosaicHeightFor(width, 2.5));
        return rects;
    }
    if (count == 4) {
        // The lower row takes what the upper one leaves, so the block is as high as it is wide:
        // 281 gives 138 + 4 + 139.
        const int upper = (width - gap) / 2;
        appendMosaicRow(rects, 0, width, 2, upper);
        appendMosaicRow(rects, upper + gap, width, 2, width - gap - upper);
        return rects;
    }
    // With five pictures at 280 the hero ends at 210 and a row of two, 112 high, starts at 214.
    // With three, balancedRows(0) is empty and the hero stands alone.
    int top = appendMosaicHero(rects, width) + gap;
    for (const int inRow : balancedRows(count - 3)) {
        const int height = mosaicHeightFor(width, inRow * 1.25);
        appendMosaicRow(rects, top, width, inRow, height);
        top += height + gap;
    }
    return rects;
}

ImageAttachmentMosaic::ImageAttachmentMosaic(ProviderContainer& container, Inputs inputs,
                                             QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
    const bool single = inputs_.images.size() == 1;
    for (const Attachment& image : inputs_.images) {
        ImageMessageWidget::Inputs tile;
        tile.attachment = image;
        tile.isOwn = inputs_.isOwn;
        tile.slug = inputs_.slug;
        tile.allowImageEditing = inputs_.allowImageEditing;
        tile.autoDeleteSeconds = inputs_.autoDeleteSeconds;
        tile.messageId = inputs_.messageId;
        tile.gallery = inputs_.images;
        // Tiles fill the box they are given; a lone picture keeps its own proportions.
        tile.isTile = !single;
        auto* widget = new ImageMessageWidget(container, std::move(tile), this);
        if (single) {
            plain_ = widget;
        } else {
            tiles_ << widget;
        }
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int ImageAttachmentMosaic::heightForWidth(int width) const {
    if (plain_) {
        return plain_->heightForWidth(width);
    }
    const QList<QRect> rects = tileRects(int(tiles_.size()), std::min(width, int(widthPx)));
    int bottom = 0;
    for (const QRect& rect : rects) {
        // QRect::bottom() is top + height - 1, hence the added pixel.
        bottom = std::max(bottom, rect.bottom() + 1);
    }
    return bottom;
}

QSize ImageAttachmentMosaic::sizeHint() const {
    if (plain_) {
        return plain_->sizeHint();
    }
    if (tiles_.isEmpty()) {
        return {0, 0};
    }
    return {widthPx, heightForWidth(widthPx)};
}

void ImageAttachmentMosaic::resizeEvent(QResizeEvent*) {
    if (plain_) {
        plain_->setGeometry(rect());
        return;
    }
    const QList<QRect> rects = tileRects(int(tiles_.size()), std::min(width(), int(widthPx)));
    for (qsizetype i = 0; i < tiles_.size() && i < rects.size(); ++i) {
        tiles_[i]->setGeometry(rects[i]);
    }
}
