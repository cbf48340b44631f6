/*
 * Shows attached pictures as a strip of square tiles that scrolls sideways, followed by an add
 * tile, with a remove-all button fixed at the right. A tile stacks two layers: the picture, loaded
 * through the image cache widget or decoded from disk, and above it a veil that draws the status
 * marks and lets clicks through to the tile. Tiles copy their image at construction, so a status
 * change needs another setImages(), which replaces the tiles and soon makes pointers from tiles()
 * invalid. Removing and adding are left to the host's callbacks; the strip does not edit the list
 * itself.
 */
#include "common_widget/composer/composer_image_preview.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_svg.h"
#include "common_widget/decor/dotted_border_decoration.h"
#include "common_widget/decor/row_action_disc.h"
#include "common_widget/images/common_cached_image.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/widgets_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/full_file_url.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Shared by the picture, the veil and the add tile so that their corners line up.
constexpr qreal kImageTileRadius = 8;
const QColor kLightRed = QColor::fromRgba(0xFFFEE2E2);

bool isRemoteAddress(const QString& path) {
    return path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://"));
}

// A file of an item already on the server carries its upload address as its path: that
// path names the server's copy, never a file on this machine, whatever it looks like.
bool isServerRecord(const UploadedFile& image) {
    // A relative upload address has no scheme to recognise, so it is detected by being equal to
    // uploadUrl. A path that merely looks absolute, such as /home/a.png, stays local unless
    // uploadUrl holds the same text. An empty uploadUrl does not count as a match.
    return isRemoteAddress(image.filePath) ||
           (image.uploadUrl && !image.uploadUrl->isEmpty() && image.filePath == *image.uploadUrl);
}

// A local picture decoded at the tile's size in device pixels.
QImage decodeThumbnail(const QString& path, qreal devicePixelRatio) {
    QImageReader reader(path);
    // Applies the orientation stored in the picture. size() below is the size before that turn,
    // which does no harm here: the target is a square, so the picture covers it either way round.
    reader.setAutoTransform(true);
    const int side = qRound(ComposerImageTile::kSide * devicePixelRatio);
    const QSize full = reader.size();
    if (full.isValid()) {
        // Must be set before read(). The shorter side becomes the tile side and the longer one
        // overflows: at ratio 2 the side is 140, so a 4000 x 2000 picture decodes to 280 x 140.
        // paintEvent() crops the rest.
        reader.setScaledSize(full.scaled(side, side, Qt::KeepAspectRatioByExpanding));
    }
    // A file that cannot be read gives a null image, and the tile then shows its plain background
    // under the veil.
    QImage image = reader.read();
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

// Veil, border and centre mark over the thumbnail; clicks reach the tile.
class ImageTileVeil : public QWidget {
public:
    explicit ImageTileVeil(ComposerImageTile* tile) : QWidget(tile), tile_(tile) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), kImageTileRadius, kImageTileRadius);
        painter.fillPath(clip, QColor(0, 0, 0, int(0.35 * 255)));
        if (tile_->showsFailure()) {
            painter.setPen(QPen(ThemeController::themeOf(this).colorScheme.error, 2));
            // The 2 px pen is centred on the outline, so an inset of 1 keeps the whole border
            // inside the tile.
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kImageTileRadius,
                                    kImageTileRadius);
        }
        // A failed upload is not in progress, so it gets both the red border and the trash mark.
        // While a spinner runs the centre is left free for it.
        if (!tile_->showsProgress()) {
            const QRectF disc(width() / 2.0 - 13, height() / 2.0 - 13, 26, 26);
            painter.setPen(Qt::NoPen);
            painter.setBrush(kLightRed);
            painter.drawEllipse(disc);
            // Rendered for the screen's pixel ratio to stay sharp; the 14 px icon is centred in
            // the 26 px disc by stepping back 7 px from its centre.
            const QPixmap trash = SvgPixmap::render(
                QStringLiteral("assets/svgs/trash_icon.svg"), QSize(14, 14), devicePixelRatioF(),
                ThemeController::themeOf(this).colorScheme.error);
            painter.drawPixmap(QPointF(disc.center().x() - 7, disc.center().y() - 7), trash);
        }
    }

private:
    // The tile is also the veil's parent, so it outlives this pointer's use.
    ComposerImageTile* tile_;
};

} // namespace

ComposerImageTile::ComposerImageTile(ProviderContainer& container, const UploadedFile& image,
                                     QWidget* parent)
    : QAbstractButton(parent), image_(image) {
    setObjectName(QStringLiteral("ComposerImageTile"));
    setFixedSize(kSide, kSide);
    setCursor(Qt::PointingHandCursor);
    // On this branch thumbnail_ stays null, and the picture comes from a child widget above the
    // painted background.
    if (isServerRecord(image)) {
        // Relative addresses resolve against the content host; without one the tile shows
        // the broken-image mark rather than reading the disk.
        auto* remote = new CommonCachedImage(container, resolveFullFileUrl(image.filePath), this);
        remote->setWidth(kSide);
        remote->setHeight(kSide);
        remote->setBorderRadius(CornerRadii::all(kImageTileRadius));
        auto* loading = new QWidget;
        loading->setAutoFillBackground(true);
        remote->setPlaceholder(loading);
        auto* broken = new CommonSvg(QStringLiteral("assets/svgs/broken_image_icon.svg"));
        broken->setSize(24, 24);
        broken->setUseThemeColor(true);
        remote->setErrorWidget(broken);
        // rect() is already 70 x 70 here because the fixed size was set first.
        remote->setGeometry(rect());
    } else {
        thumbnail_ = decodeThumbnail(image.filePath, devicePixelRatioF());
    }
    // Created after the remote image, since later siblings stack on top; made earlier, the veil
    // would be hidden behind the picture.
    overlay_ = new ImageTileVeil(this);
    overlay_->setGeometry(rect());
    if (showsProgress()) {
        // Being a child of the veil, the spinner is transparent to the mouse as well, so a tap on
        // it still removes the picture.
        auto* spinner = new AppLoadingIndicator(30, 3, Qt::white, overlay_);
        spinner->setGeometry((kSide - 30) / 2, (kSide - 30) / 2, 30, 30);
    }
    retranslate();
}

// A queued upload counts as progress too, so it shows the spinner before any data is sent.
bool ComposerImageTile::showsProgress() const {
    return image_.uploadStatus == UploadStatus::pending ||
           image_.uploadStatus == UploadStatus::uploading;
}

void ComposerImageTile::retranslate() {
    // The name describes the removal because that is what a click on the tile does; the file name
    // tells several tiles apart.
    setAccessibleName(AppLocalizations::orEnglish(this).composer_remove_attachment() +
                      QLatin1Char(' ') + image_.fileName.value_or(QString()));
}

void ComposerImageTile::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QAbstractButton::changeEvent(event);
}

void ComposerImageTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kImageTileRadius, kImageTileRadius);
    painter.fillPath(clip, ThemeController::themeOf(this).colorScheme.surfaceContainerHigh());
    if (!thumbnail_.isNull()) {
        painter.setClipPath(clip);
        // The image size is in device pixels and is divided by the ratio for layout: 280 x 140 at
        // ratio 2 is shown as 140 x 70, placed at x (70 - 140) / 2 = -35, so equal parts are cut
        // off left and right.
        const QSizeF shown = QSizeF(thumbnail_.size()) / thumbnail_.devicePixelRatio();
        const QPointF at((kSide - shown.width()) / 2, (kSide - shown.height()) / 2);
        painter.drawImage(at, thumbnail_);
    }
}

ComposerAddTile::ComposerAddTile(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("ComposerAddTile"));
    setFixedSize(ComposerImageTile::kSide, ComposerImageTile::kSide);
    setCursor(Qt::PointingHandCursor);
    retranslate();
}

void ComposerAddTile::retranslate() {
    const QString name = AppLocalizations::orEnglish(this).composer_add_attachment();
    setAccessibleName(name);
    setToolTip(name);
}

void ComposerAddTile::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QAbstractButton::changeEvent(event);
}

void ComposerAddTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    DottedBorderDecoration dashes;
    dashes.color = QColor(0x9E, 0x9E, 0x9E);
    dashes.radius = kImageTileRadius;
    // Shifted by half a pixel and made 1 px smaller, so a 1 px line would fall within the widget's
    // edge.
    dashes.createBoxPainter()->paint(painter, QPointF(0.5, 0.5), QSizeF(size()) - QSizeF(1, 1));
    const QPixmap plus =
        SvgPixmap::render(QStringLiteral("assets/svgs/add_icon.svg"), QSize(22, 22),
                          devicePixelRatioF(), QColor(0x9E, 0x9E, 0x9E));
    painter.drawPixmap(QPointF((width() - 22) / 2.0, (height() - 22) / 2.0), plus);
}

ComposerImagePreview::ComposerImagePreview(ProviderContainer& container, Callbacks callbacks,
                                           QWidget* parent)
    : QWidget(parent), container_(container), callbacks_(std::move(callbacks)) {
    setObjectName(QStringLiteral("ComposerImagePreview"));
    setFixedHeight(kHeight);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(8);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* strip = new QWidget;
    strip->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    row_ = new QHBoxLayout(strip);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(8);
    // The strip is not stored in a member; setImages() finds it again as this tile's parent.
    add_ = new ComposerAddTile(strip);
    connect(add_, &QAbstractButton::clicked, this, [this] {
        if (callbacks_.onAdd) {
            callbacks_.onAdd();
        }
    });
    row_->addWidget(add_);
    // The scroll area stretches the strip to its viewport, and this stretch takes the spare width
    // so the tiles stay at the left.
    row_->addStretch(1);
    // The strip needs its layout before it is handed over; QScrollArea would not show a layout
    // added later.
    scroll->setWidget(strip);
    outer->addWidget(scroll, 1);
    const QColor red = ThemeController::themeOf(this).colorScheme.error;
    auto* removeAll = new RowActionDisc(QStringLiteral("assets/svgs/trash_icon.svg"), red,
                                        kLightRed, QString(), [this] {
                                            if (callbacks_.onRemoveAll) {
                                                callbacks_.onRemoveAll();
                                            }
                                        });
    removeAll->setObjectName(QStringLiteral("ComposerRemoveAllImages"));
    removeAll_ = removeAll;
    outer->addWidget(removeAll, 0, Qt::AlignVCenter);
    // Uses removeAll_, so it has to follow the button's creation.
    retranslate();
}

void ComposerImagePreview::setImages(const QList<UploadedFile>& images) {
    for (ComposerImageTile* tile : std::as_const(tiles_)) {
        row_->removeWidget(tile);
        // Deferred because the host may call setImages() from onRemove, while the clicked tile is
        // still emitting its signal; deleting it there would destroy the sender in mid-call.
        // Removing it from the row at once keeps the insert positions below correct.
        tile->deleteLater();
    }
    tiles_.clear();
    int at = 0;
    for (const UploadedFile& image : images) {
        auto* tile = new ComposerImageTile(container_, image, add_->parentWidget());
        // Copied for the lambda, as the list entry may not exist when the click comes.
        const QString id = image.id;
        connect(tile, &QAbstractButton::clicked, this, [this, id] {
            if (callbacks_.onRemove) {
                callbacks_.onRemove(id);
            }
        });
        // Tiles go in from index 0, pushing the add tile and the stretch to the right: with 3
        // pictures they sit at 0 to 2, the add tile at 3 and the stretch at 4.
        row_->insertWidget(at++, tile);
        tiles_.append(tile);
    }
}

void ComposerImagePreview::retranslate() {
    const QString name =
        AppLocalizations::orEnglish(this).widgetTexts().composer_remove_all_images();
    removeAll_->setAccessibleName(name);
    removeAll_->setToolTip(name);
}

void ComposerImagePreview::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
