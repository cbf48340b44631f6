/*
 * Paints the sources as a grid of tiles and reports which one was tapped. tileRects is the single
 * source of geometry: painting, hit testing and the height all use it, so they cannot disagree.
 * setSources starts a background decode for thumbnails whose bytes changed, and each result is
 * kept by source id in pictures_ until newer bytes replace it. decodedFrom_ records which bytes
 * belong to each id, so late results can be told apart from current ones.
 */
#include "features/call/presentation/widgets/screen_source_grid.h"

#include "common_widget/common_svg.h"
#include "common_widget/images/image_decode.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/background/background_task.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <cmath>

namespace {

constexpr qreal kSourceTilePadding = 6;
constexpr int kSourceThumbnailWidth = 320;

QCoro::Task<void> decodeScreenThumbnail(QPointer<ScreenSourceGrid> grid, QByteArray bytes,
                                        std::function<void(QImage)> done) {
    // The work captures only the bytes, so the background thread never touches the widget.
    std::function<QImage()> work = [bytes] {
        return decodeImageBytes(bytes, kSourceThumbnailWidth, std::nullopt);
    };
    QCoro::Task<QImage> decoding = runInBackground(std::move(work));
    QImage image = co_await decoding;
    // The done callback uses the grid through a plain pointer, so it must not run once the grid is
    // gone.
    if (grid) {
        done(std::move(image));
    }
}

} // namespace

ScreenSourceGrid::ScreenSourceGrid(std::function<void(const QString& id)> onSelect, QWidget* parent)
    : QWidget(parent), onSelect_(std::move(onSelect)) {
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Layouts and a resizable scroll area ask for heightForWidth only when the size policy carries
    // this flag.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ScreenSourceGrid::setSources(const QList<ScreenSource>& sources) {
    sources_ = sources;
    for (const ScreenSource& source : sources_) {
        // Dropping the remembered bytes also makes a decode still under way discard its result, so
        // an old picture cannot come back.
        if (source.thumbnail.isEmpty()) {
            pictures_.remove(source.id);
            decodedFrom_.remove(source.id);
        } else if (decodedFrom_.value(source.id) != source.thumbnail) {
            decode(source);
        }
    }
    // The number of sources sets the number of rows, so the layout has to ask for the height
    // again.
    updateGeometry();
    update();
}

void ScreenSourceGrid::decode(const ScreenSource& source) {
    // Recorded before the decode starts, so setting the same bytes again meanwhile does not start
    // a second one.
    decodedFrom_.insert(source.id, source.thumbnail);
    const QString id = source.id;
    const QByteArray bytes = source.thumbnail;
    decodeScreenThumbnail(this, bytes, [this, id, bytes](QImage image) {
        // A newer set of bytes for this source has taken over.
        if (decodedFrom_.value(id) != bytes) {
            return;
        }
        // Bytes that cannot be decoded lead to the placeholder. They stay in decodedFrom_, so the
        // same bytes are not tried again.
        if (image.isNull()) {
            pictures_.remove(id);
        } else {
            pictures_.insert(id, std::move(image));
        }
        update();
        emit pictureDecoded(id);
    });
}

void ScreenSourceGrid::setSelected(const std::optional<QString>& id) {
    if (selected_ == id) {
        return;
    }
    selected_ = id;
    update();
}

bool ScreenSourceGrid::hasPicture(const QString& id) const {
    return pictures_.contains(id);
}

QList<QRectF> ScreenSourceGrid::tileRects(qreal width) const {
    QList<QRectF> rects;
    if (width <= 0) {
        return rects;
    }
    // Rounding up adds a column rather than letting tiles grow past the maximum. For width 512,
    // 524 / 192 is about 2.7, so 3 columns; each tile is (512 - 24) / 3, about 162.7 wide and
    // 135.6 high. The fourth source then starts row 1 at y of about 147.6.
    const int columns = std::max(1, int(std::ceil((width + tileGap) / (maxTileWidth + tileGap))));
    const qreal tileWidth = std::min(maxTileWidth, (width - tileGap * (columns - 1)) / columns);
    const qreal tileHeight = tileWidth / 1.2;
    for (qsizetype i = 0; i < sources_.size(); ++i) {
        const int row = int(i / columns);
        const int column = int(i % columns);
        rects << QRectF(column * (tileWidth + tileGap), row * (tileHeight + tileGap), tileWidth,
                        tileHeight);
    }
    return rects;
}

int ScreenSourceGrid::heightForWidth(int width) const {
    const QList<QRectF> rects = tileRects(width);
    // The last tile is in the lowest row, so its bottom is the full height; four sources at width
    // 512 need 284.
    return rects.isEmpty() ? 0 : int(std::ceil(rects.last().bottom()));
}

QSize ScreenSourceGrid::sizeHint() const {
    return {512, heightForWidth(512)};
}

void ScreenSourceGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = theme.colors;
    QFont font = AppTheme::font(theme, theme.textTheme.bodySmall);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const QList<QRectF> rects = tileRects(width());
    for (qsizetype i = 0; i < sources_.size(); ++i) {
        const ScreenSource& source = sources_[i];
        const QRectF tile = rects[i];
        const bool selected = selected_ == source.id;
        const qreal border = selected ? 2 : 1;
        painter.setPen(QPen(selected ? theme.colorScheme.primary : colors.fieldBorder, border));
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on the outline, so insetting by half its width keeps the whole border
        // inside the tile.
        painter.drawRoundedRect(tile.adjusted(border / 2, border / 2, -border / 2, -border / 2), 8,
                                8);
        const QRectF inner = tile.adjusted(kSourceTilePadding, kSourceTilePadding,
                                           -kSourceTilePadding, -kSourceTilePadding);
        const qreal nameHeight = metrics.height();
        QRectF thumb(inner.left(), inner.top(), inner.width(), inner.width() * 9 / 16);
        const qreal thumbRoom = inner.height() - nameHeight - 6;
        // A 16:9 thumbnail at full width may leave too little room for the name when the font is
        // tall. It is then sized from the height left and centred: 90 of room gives a width of
        // 160.
        if (thumb.height() > thumbRoom) {
            const qreal w = thumbRoom * 16 / 9;
            thumb = QRectF(inner.center().x() - w / 2, inner.top(), w, thumbRoom);
        }
        QPainterPath clip;
        clip.addRoundedRect(thumb, 6, 6);
        // The rounded clip must end with the thumbnail, or the name below it would be cut away.
        painter.save();
        painter.setClipPath(clip);
        const auto picture = pictures_.constFind(source.id);
        if (picture != pictures_.constEnd()) {
            paintImageFitted(painter, thumb, *picture, CommonSvgFit::cover);
        } else {
            painter.fillRect(thumb, colors.placeholderBg);
            CommonSvg::paint(painter,
                             QRectF(thumb.center().x() - 14, thumb.center().y() - 14, 28, 28),
                             QStringLiteral("assets/svgs/share_icon.svg"), colors.mutedText);
        }
        painter.restore();
        painter.setPen(theme.colorScheme.onSurface);
        const QRectF nameBox(inner.left(), thumb.bottom() + 6, inner.width(), nameHeight);
        painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(source.name, Qt::ElideRight, nameBox.width()));
    }
}

// A release in the gap between tiles selects nothing. The grid does not mark the tapped tile
// itself; the owner does that through setSelected.
void ScreenSourceGrid::mouseReleaseEvent(QMouseEvent* event) {
    const QList<QRectF> rects = tileRects(width());
    for (qsizetype i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(event->position())) {
            if (onSelect_) {
                onSelect_(sources_[i].id);
            }
            return;
        }
    }
}
