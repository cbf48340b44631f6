/*
 * Paints the image batch as one row and finds what was clicked with the same rectangle functions
 * that painting uses, so the two can't drift apart. The constructor's listener copies the paths,
 * the current index and two flags out of the editor state, starts decodes for new paths and
 * repaints. Decodes run in the background and are stored by path, so selecting another image costs
 * no new decode. Clicks change the editor state through its notifier, and the row follows when the
 * listener runs.
 */
#include "features/image_markup/presentation/widgets/markup_thumbnail_strip.h"

#include "common_widget/common_svg.h"
#include "common_widget/decor/dotted_border_painter.h"
#include "features/image_markup/presentation/providers/image_markup_providers.h"
#include "features/image_markup/presentation/widgets/markup_look.h"
#include "utils/background/background_task.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <tuple>
#include <utility>

MarkupThumbnailStrip::MarkupThumbnailStrip(ProviderContainer& container, ImageMarkupEditorKey key,
                                           MarkupPickMore onPickMore, QWidget* parent)
    : QWidget(parent), container_(container), key_(std::move(key)),
      onPickMore_(std::move(onPickMore)) {
    // Without tracking, move events arrive only while a button is held, and the hover cursor would
    // not change.
    setMouseTracking(true);
    setMinimumHeight(static_cast<int>(kThumb) + 8);
    listenSelected(
        container_, imageEditNotifierProvider(key_), this,
        [](const ImageEditState& state) {
            QList<QString> paths;
            for (const ImageEditItem& item : state.items) {
                paths.append(item.path);
            }
            return std::tuple(paths, state.index, state.isExporting, state.canAddMore());
        },
        [this](const std::tuple<QList<QString>, int, bool, bool>& shown) {
            std::tie(paths_, index_, exporting_, canAddMore_) = shown;
            decodeMissing();
            // The size hint depends on the number of paths, so the layout has to ask for it again.
            updateGeometry();
            update();
        });
}

QImage MarkupThumbnailStrip::decodeThumbnail(const QString& path) {
    QImageReader reader(path);
    // Applies the orientation stored in the file. The turn comes after scaling, so the 174 px
    // limit is on the stored width: a 4000 × 3000 photo is read as 174 × 130 and, if marked as
    // rotated by 90 degrees, ends up 130 × 174.
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid() && stored.width() > kDecodeWidth) {
        // JPEG readers scale while decoding: the full picture never lands in memory.
        reader.setScaledSize(
            QSize(kDecodeWidth, qMax(1, stored.height() * kDecodeWidth / stored.width())));
    }
    return reader.read();
}

void MarkupThumbnailStrip::decodeMissing() {
    for (const QString& path : std::as_const(paths_)) {
        // A failed decode leaves a null image under its path, which counts as present here, so it
        // is not retried.
        if (!thumbs_.contains(path) && !decoding_.value(path)) {
            // Marked before the call, since decode clears the mark itself when done. A path that
            // occurs twice in the batch thus starts one decode.
            decoding_.insert(path, true);
            decode(path);
        }
    }
}

QCoro::Task<void> MarkupThumbnailStrip::decode(QString path) {
    // The strip can be destroyed while the decode runs, so no member may be touched after the
    // co_await until this has been checked.
    const QPointer<MarkupThumbnailStrip> self(this);
    std::function<QImage()> work = [path] { return decodeThumbnail(path); };
    QCoro::Task<QImage> reading = runInBackground(std::move(work));
    QImage image = co_await reading;
    if (!self) {
        co_return;
    }
    decoding_.remove(path);
    // Stored even if the path has left the batch meanwhile; adding it again then shows the
    // thumbnail at once.
    thumbs_.insert(path, std::move(image));
    update();
    emit thumbnailDecoded(path);
}

// Positions are 66 px apart, so index 2 starts at x = 136. The index is not limited to the batch:
// one past the end is the place of the add tile.
QRectF MarkupThumbnailStrip::thumbRect(int index) const {
    return {4 + index * (kThumb + kGap), 4, kThumb, kThumb};
}

// Sits 2 px in from the top right corner of the current thumbnail. On an empty batch it still
// returns a rectangle, one that lies over the add tile, so the mouse handlers also check that
// there are paths.
QRectF MarkupThumbnailStrip::removeBadgeRect() const {
    const QRectF thumb = thumbRect(index_);
    return {thumb.right() - 18, thumb.top() + 2, 16, 16};
}

QRectF MarkupThumbnailStrip::addTileRect() const {
    return thumbRect(static_cast<int>(paths_.size()));
}

bool MarkupThumbnailStrip::isAddEnabled() const {
    return !exporting_ && canAddMore_ && static_cast<bool>(onPickMore_);
}

QSize MarkupThumbnailStrip::sizeHint() const {
    // Three images put the add tile at x = 202 to 260, which gives a hint of 264 × 66.
    return {static_cast<int>(addTileRect().right() + 4), static_cast<int>(kThumb) + 8};
}

void MarkupThumbnailStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor accent = markupAccent(this);
    for (int i = 0; i < paths_.size(); ++i) {
        const QRectF rect = thumbRect(i);
        QPainterPath clip;
        clip.addRoundedRect(rect, 8, 8);
        painter.save();
        painter.setClipPath(clip);
        // Three cases: no entry means still decoding and shows the plain tint, a null image means
        // the decode failed and adds the broken icon, anything else is drawn.
        const auto found = thumbs_.constFind(paths_.at(i));
        if (found != thumbs_.constEnd() && !found->isNull()) {
            // Cover the square: the middle of the picture.
            const QImage& image = *found;
            // The larger ratio fills the square: 174 × 130 is scaled by 58 / 130 to about 78 × 58,
            // and the clip cuts off roughly 10 px on each side.
            const double scale =
                std::max(rect.width() / image.width(), rect.height() / image.height());
            const QSizeF drawn(image.width() * scale, image.height() * scale);
            painter.drawImage(QRectF(rect.center().x() - drawn.width() / 2,
                                     rect.center().y() - drawn.height() / 2, drawn.width(),
                                     drawn.height()),
                              image);
        } else {
            painter.fillRect(rect, markupPaleTint(this));
            if (found != thumbs_.constEnd()) {
                CommonSvg::paint(painter, rect.adjusted(17, 17, -17, -17),
                                 QStringLiteral("assets/svgs/broken_image_icon.svg"),
                                 markupOnSurfaceVariant(this));
            }
        }
        // Drops the rounded clip, which would otherwise also cut the ring, the badge and the
        // thumbnails that follow.
        painter.restore();
        if (i == index_) {
            painter.setPen(QPen(accent, 2));
            painter.setBrush(Qt::NoBrush);
            // The inset of 1 keeps the 2 px pen within the thumbnail's bounds.
            painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), 8, 8);
            if (!exporting_) {
                const QRectF badge = removeBadgeRect();
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(0, 0, 0, 140));
                painter.drawEllipse(badge);
                CommonSvg::paint(painter, badge.adjusted(4, 4, -4, -4),
                                 QStringLiteral("assets/svgs/cross_icon.svg"), Qt::white);
            }
        }
    }
    const QRectF add = addTileRect();
    // Set after the thumbnails are drawn, so only the add tile fades.
    painter.setOpacity(isAddEnabled() ? 1 : 0.4);
    DottedBorderPainter::paintOutline(painter, add.adjusted(0.5, 0.5, -0.5, -0.5), Qt::gray, 1, 8,
                                      4, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF1D2AA6));
    painter.drawEllipse(add.center(), 11, 11);
    CommonSvg::paint(painter, QRectF(add.center().x() - 7, add.center().y() - 7, 14, 14),
                     QStringLiteral("assets/svgs/plus_icon.svg"), Qt::white);
}

void MarkupThumbnailStrip::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    // Follows the conditions of mousePressEvent, so the hand shows only where a left click would
    // act. Change both together.
    bool over = (isAddEnabled() && addTileRect().contains(p)) ||
                (!exporting_ && removeBadgeRect().contains(p) && !paths_.isEmpty());
    for (int i = 0; !over && !exporting_ && i < paths_.size(); ++i) {
        over = thumbRect(i).contains(p);
    }
    setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void MarkupThumbnailStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || exporting_) {
        return;
    }
    const QPointF p = event->position();
    ImageEditNotifier& notifier = container_.read(imageEditNotifierProvider(key_));
    // Tested before the thumbnails because the badge lies inside the current one; the loop below
    // would otherwise take the press as a selection.
    if (!paths_.isEmpty() && removeBadgeRect().contains(p)) {
        notifier.removeCurrent();
        return;
    }
    for (int i = 0; i < paths_.size(); ++i) {
        if (thumbRect(i).contains(p)) {
            notifier.select(i);
            return;
        }
    }
    if (isAddEnabled() && addTileRect().contains(p)) {
        pickMore();
    }
}

QCoro::Task<void> MarkupThumbnailStrip::pickMore() {
    const QPointer<MarkupThumbnailStrip> self(this);
    // Callers check isAddEnabled first, as calling an empty std::function throws.
    QCoro::Task<QList<ImageEditItem>> picking = onPickMore_(static_cast<int>(paths_.size()));
    const QList<ImageEditItem> picked = co_await picking;
    // The strip may be gone by the time the choice is made, and an empty list leaves the batch as
    // it is.
    if (!self || picked.isEmpty()) {
        co_return;
    }
    container_.read(imageEditNotifierProvider(key_)).addItems(picked);
}
