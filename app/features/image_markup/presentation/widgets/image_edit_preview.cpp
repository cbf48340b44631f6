/*
 * Shows the current image of a markup editor, fitted to the widget, with its strokes and overlays,
 * and puts the matching tool surface or text field on top. State changes reach apply(), which
 * starts the size lookup and the background decode when the path changes; their results, resizes
 * and zooming all end in relayout(). That function computes the sizes, places box, canvas,
 * surface, text field and confirm button from them, and so must run after a change to the zoom,
 * the pan or the photo. Wheel, mouse and touch input comes through an event filter into
 * zoomAbout().
 */
#include "features/image_markup/presentation/widgets/image_edit_preview.h"

#include "common_widget/common_svg.h"
#include "features/image_markup/presentation/providers/image_markup_providers.h"
#include "features/image_markup/presentation/widgets/crop_edit_surface.h"
#include "features/image_markup/presentation/widgets/draw_edit_surface.h"
#include "features/image_markup/presentation/widgets/markup_circle_button.h"
#include "features/image_markup/presentation/widgets/markup_inline_text_field.h"
#include "features/image_markup/presentation/widgets/markup_look.h"
#include "features/image_markup/presentation/widgets/overlay_edit_surface.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/image_markup_texts.h"
#include "utils/background/background_task.h"

#include <QImageReader>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QTouchEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// One wheel notch or one key press zooms by this much.
constexpr double kZoomStep = 1.25;

// The photo is decoded once, at least this long on its long side where it is, so a
// full-screen preview stays sharp.
constexpr int kPhotoLongSide = 1600;

// Called through runInBackground(), so it works on its argument alone and touches no widget. A
// file that cannot be read gives a null image, which loadPhoto() records as a failure.
QImage decodePhoto(const QString& path) {
    QImageReader reader(path);
    // Applies the orientation stored in the file, so the editor's quarter turns count from the
    // upright photo.
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid()) {
        // Halving steps: the JPEG decoder scales by powers of two while decoding, so a
        // 12 MP photo never lands in memory whole.
        int step = 1;
        // The step doubles only while the long side keeps at least 1600: 4000 by 3000 stops at
        // step 2 and decodes at 2000 by 1500, since step 4 would leave 1000. It never goes past 8,
        // however large the file is.
        while (step < 8 &&
               std::max(stored.width(), stored.height()) / (step * 2) >= kPhotoLongSide) {
            step *= 2;
        }
        if (step > 1) {
            reader.setScaledSize(stored / step);
        }
    }
    QImage image = reader.read();
    // QPainter draws this format without converting it, so the cost is paid here once and not at
    // each drawing of the photo.
    if (!image.isNull() && image.format() != QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return image;
}

} // namespace

// Fits the visible part of the image into the space and derives the size the whole image then has.
// Take 400 by 200 pixels, a crop from 0.25 to 0.75 across the full height, and a space of 100 by
// 100: visible is 200 by 200, the scale 0.5, fitted 100 by 100, whole 200 by 100, and the offset
// -50 moves the cropped-off left part out of the box.
PreviewSizes previewSizesFor(QSizeF pixelSize, int quarterTurns, const MarkupRect& crop,
                             bool showsWhole, QSizeF available) {
    PreviewSizes sizes;
    sizes.fitted = sizes.whole = QSizeF(0, 0);
    sizes.shown = quarterTurns % 2 == 1 ? pixelSize.transposed() : pixelSize;
    const bool whole = showsWhole || crop == MarkupRect::full();
    sizes.visible =
        whole ? sizes.shown
              : QSizeF(sizes.shown.width() * crop.width(), sizes.shown.height() * crop.height());
    // The negated test catches NaN as well as zero. It also covers a crop without width or height,
    // so the divisions by the crop further down never see a zero.
    if (!(sizes.visible.width() > 0) || !(sizes.visible.height() > 0)) {
        return sizes;
    }
    const double scale = std::min(available.width() / sizes.visible.width(),
                                  available.height() / sizes.visible.height());
    sizes.fitted = sizes.visible * std::max(0.0, scale);
    // With nothing cut away the box and the whole image coincide, and the offset is left as
    // PreviewSizes sets it.
    if (whole) {
        sizes.whole = sizes.fitted;
        return sizes;
    }
    sizes.whole =
        QSizeF(sizes.fitted.width() / crop.width(), sizes.fitted.height() / crop.height());
    sizes.offset = QPointF(-crop.left * sizes.whole.width(), -crop.top * sizes.whole.height());
    sizes.clipped = true;
    return sizes;
}

// Puts the button just outside the crop's bottom right corner, held 17 from every border, which is
// half its diameter of 34. In a space 300 wide a crop ending at 290 would put it at 313, so it is
// moved back to 283. The inner max keeps the upper bound from falling below the lower one in a
// tiny space, where std::clamp would be undefined.
QPointF cropConfirmCentre(const QRectF& cropInArea, QSizeF available) {
    const double x =
        std::clamp(cropInArea.right() + 23, 17.0, std::max(17.0, available.width() - 17));
    const double y =
        std::clamp(cropInArea.bottom() + 18, 17.0, std::max(17.0, available.height() - 17));
    return {x, y};
}

// The layers at the whole size: photo, strokes, overlays and, while cropping, the frame.
class ImageEditPreview::Canvas : public QWidget {
public:
    explicit Canvas(QWidget* parent) : QWidget(parent) {
        // Mouse input passes through to the box below, whose events the preview filters.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Qt does not clear the widget before painting, so the photo pixmap has to cover it all;
        // ensurePhoto() fills the whole pixmap first for that reason.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Takes over new contents and repaints only if something differs. The canvas must already have
    // its new geometry, because the crop frame is measured from width() and height().
    void show(const QImage* photo, bool photoFailed, const ImageEditItem& item,
              std::optional<int> selected, bool cropping,
              std::shared_ptr<const MarkupStickerImages> stickers) {
        // The preview keeps its photo in one member, so the pointer can be equal for two different
        // decodes; the cache key tells them apart. Clearing the pixmap marks it stale, and the
        // next paint builds it again.
        if (photo_ != photo || (photo && photo->cacheKey() != photoKey_) ||
            item.quarterTurns != turns_ || item.flipHorizontal != flip_) {
            photoPixmap_ = {};
        }
        photo_ = photo;
        photoKey_ = photo ? photo->cacheKey() : 0;
        photoFailed_ = photoFailed;
        turns_ = item.quarterTurns;
        flip_ = item.flipHorizontal;
        const ImageMarkupPainter strokes{item.strokes};
        const ImageMarkupOverlayPainter overlays{item.overlays, selected, stickers};
        const CropOverlayPainter frame{
            cropping ? QRectF(item.crop.left * width(), item.crop.top * height(),
                              item.crop.width() * width(), item.crop.height() * height())
                     : QRectF()};
        // A stale pixmap counts as a change too, so a new photo, turn or flip repaints even when
        // strokes, overlays and frame are as before.
        const bool changed = strokes.shouldRepaint(strokes_) || overlays.shouldRepaint(overlays_) ||
                             frame.shouldRepaint(frame_) || cropping != cropping_ ||
                             photoPixmap_.isNull();
        strokes_ = strokes;
        overlays_ = overlays;
        frame_ = frame;
        cropping_ = cropping;
        if (changed) {
            update();
        }
    }

    // The photo as shown at the whole size, for the text field's backdrop.
    QImage shownPhoto() {
        // The pixmap may be stale or not yet built, as no paint need have happened since the last
        // change.
        ensurePhoto();
        return photoPixmap_.toImage();
    }

    // Counts paint events, read through canvasPaints().
    int paints = 0;

protected:
    void resizeEvent(QResizeEvent*) override {
        // The pixmap is made for one exact size, so a zoom step rebuilds it while a pan, which
        // only moves the canvas, keeps it.
        photoPixmap_ = {};
        if (cropping_) {
            // The frame was measured in pixels of the old size; show() measures it again from the
            // crop's fractions.
            frame_.crop = {};
        }
    }

    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter painter(this);
        ensurePhoto();
        if (!photoPixmap_.isNull()) {
            painter.drawPixmap(QPointF(0, 0), photoPixmap_);
        }
        const QSizeF whole = size();
        strokeLayer_.paint(painter, strokes_, whole, devicePixelRatioF());
        overlays_.paint(painter, whole);
        if (cropping_) {
            frame_.paint(painter, whole);
        }
    }

private:
    void ensurePhoto() {
        if (!photoPixmap_.isNull() || width() <= 0 || height() <= 0) {
            return;
        }
        const qreal dpr = devicePixelRatioF();
        // Sized in device pixels and rounded up, so that at a fractional ratio the last row and
        // column are still covered: 101 wide at 1.5 gives 152, not 151.
        QPixmap pixmap(QSize(qCeil(width() * dpr), qCeil(height() * dpr)));
        pixmap.setDevicePixelRatio(dpr);
        pixmap.fill(markupSurface(this));
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        // While the photo is still being decoded neither branch draws, and the plain fill stands
        // in for it.
        if (photo_ && !photo_->isNull()) {
            // Laid out unturned, then turned clockwise and mirrored about the centre, as the
            // export composes it.
            const QSizeF unturned = turns_ % 2 == 1 ? QSizeF(size()).transposed() : QSizeF(size());
            painter.translate(width() / 2.0, height() / 2.0);
            if (flip_) {
                painter.scale(-1, 1);
            }
            // QPainter applies the latest transform first, so the photo is turned and then
            // mirrored. With one turn on a canvas of 300 by 400 it is laid out as 400 by 300, and
            // the turn makes it fill the canvas.
            painter.rotate(90.0 * turns_);
            painter.drawImage(
                QRectF(QPointF(-unturned.width() / 2, -unturned.height() / 2), unturned), *photo_);
        } else if (photoFailed_) {
            const QPointF c(width() / 2.0, height() / 2.0);
            CommonSvg::paint(painter, QRectF(c.x() - 24, c.y() - 24, 48, 48),
                             QStringLiteral("assets/svgs/broken_image_icon.svg"),
                             markupOnSurfaceVariant(this));
        }
        painter.end();
        photoPixmap_ = pixmap;
    }

    const QImage* photo_ = nullptr;
    qint64 photoKey_ = 0;
    bool photoFailed_ = false;
    int turns_ = 0;
    bool flip_ = false;
    bool cropping_ = false;
    QPixmap photoPixmap_;
    ImageMarkupPainter strokes_;
    ImageMarkupOverlayPainter overlays_;
    CropOverlayPainter frame_;
    StrokeLayerCache strokeLayer_;
};

ImageEditPreview::ImageEditPreview(ProviderContainer& container, ImageMarkupEditorKey key,
                                   bool zoomable, QWidget* parent)
    : QWidget(parent), container_(container), key_(std::move(key)), zoomable_(zoomable) {
    // A child widget is cut off at its parent's edges, so this box does the clipping: the canvas
    // inside may be larger, through the crop or the zoom, and only the fitted part shows.
    window_ = new QWidget(this);
    canvas_ = new Canvas(window_);
    status_ = new QLabel(this);
    status_->setAlignment(Qt::AlignCenter);
    status_->hide();
    MarkupCircleButton::Look look;
    look.svg = QStringLiteral("assets/svgs/markup_crop_confirm_icon.svg");
    look.glyphSize = {16, 16};
    look.diameter = 34;
    // A child of the preview and not of the box, because it sits beyond the crop's corner and the
    // box would cut it off.
    confirm_ = new MarkupCircleButton(look, this);
    confirm_->setLabel(AppLocalizations::orEnglish(this).imageMarkupTexts().im_done());
    confirm_->setAction([this] { container_.read(imageEditNotifierProvider(key_)).closeCrop(); });
    confirm_->hide();
    window_->installEventFilter(this);
    if (zoomable_) {
        // Window-wide, so a narrow desktop window zooms wherever the focus sits; only the
        // mobile layout's preview sets these up.
        const auto bind = [this](const QList<QKeySequence>& keys, auto action) {
            for (const QKeySequence& key : keys) {
                auto* shortcut = new QShortcut(key, this);
                connect(shortcut, &QShortcut::activated, this, action);
            }
        };
        // The equals key is bound as well, which zooms in without Shift on keyboards where it
        // shares a key with plus.
        bind({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)},
             [this] { zoomAbout(kZoomStep, QRectF(window_->rect()).center()); });
        bind({QKeySequence::ZoomOut},
             [this] { zoomAbout(1 / kZoomStep, QRectF(window_->rect()).center()); });
        bind({QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] {
            if (canZoom()) {
                resetZoom();
                relayout();
            }
        });
    }
    listenSelected(
        container_, imageEditNotifierProvider(key_), this,
        [](const ImageEditState& state) {
            // Copies out just what the preview shows, with the item by value, so later relayouts
            // can use it without reading the state again. Without a current item the copy stays
            // empty and relayout() hides the box.
            Watched watched;
            if (const ImageEditItem* item = state.current()) {
                watched.item = *item;
            }
            watched.tool = state.tool;
            watched.editingText = state.isEditingText;
            watched.selected = state.selectedOverlay;
            return watched;
        },
        [this](const Watched& watched) { apply(watched); });
}

ImageEditPreview::~ImageEditPreview() = default;

QWidget* ImageEditPreview::canvas() const {
    // The conversion to QWidget needs the full definition of Canvas, which exists only here.
    return canvas_;
}

MarkupInlineTextField* ImageEditPreview::textField() const {
    return textField_.data();
}

int ImageEditPreview::canvasPaints() const {
    return canvas_->paints;
}

bool ImageEditPreview::showsBrokenImage() const {
    // Qt reports a widget as visible only when its ancestors are shown too, so the answer is false
    // until the preview itself is on screen.
    return status_->isVisible();
}

void ImageEditPreview::apply(const Watched& watched) {
    const QString path = watched.item ? watched.item->path : QString();
    // Compared before watched_ is overwritten. The missing watch object covers the first call,
    // when there is no earlier path to compare with.
    const bool pathChanged = !watched_.item || watched_.item->path != path || !sizeWatch_;
    watched_ = watched;
    if (pathChanged && !path.isEmpty()) {
        // The former image's size must not lay out the new one; until the new size arrives
        // relayout() shows nothing.
        pixelSize_.reset();
        sizeFailed_ = false;
        watchSize(path);
    }
    // Tested apart from the size: when the item goes away and the same path comes back, the size
    // is watched anew but the decoded photo is kept.
    if (!path.isEmpty() && path != photoPath_) {
        photoPath_ = path;
        photo_ = {};
        photoFailed_ = false;
        loadPhoto(path);
    }
    relayout();
}

void ImageEditPreview::watchSize(const QString& path) {
    delete sizeWatch_;
    // The listener gets an object of its own, replaced with each path, while the preview's other
    // listener is bound to the preview itself.
    sizeWatch_ = new QObject(this);
    container_.listen(
        imageDisplaySizeProvider(path), sizeWatch_,
        [this](const AsyncValue<QSizeF>& value) {
            // Three outcomes are kept apart for relayout(): an error sets the flag and leaves no
            // size, loading leaves both unset, and a value sets the size. An error wins even if a
            // value is present.
            sizeFailed_ = value.hasError();
            const QSizeF* size = value.valueOrNull();
            pixelSize_ = size && !sizeFailed_ ? std::optional<QSizeF>(*size) : std::nullopt;
            relayout();
        },
        true);
}

// The path is taken by value because the coroutine outlives the call; a reference could dangle
// once it is suspended.
QCoro::Task<void> ImageEditPreview::loadPhoto(QString path) {
    const QPointer<ImageEditPreview> self(this);
    // Captures the path alone, so the work does not depend on the preview still existing.
    std::function<QImage()> work = [path] { return decodePhoto(path); };
    QCoro::Task<QImage> decoding = runInBackground(std::move(work));
    QImage image = co_await decoding;
    // During the wait the preview may have been destroyed or moved on to another path. The pointer
    // is tested first, since photoPath_ is a member, and a late result for a former path is
    // dropped.
    if (!self || photoPath_ != path) {
        co_return;
    }
    photoFailed_ = image.isNull();
    photo_ = std::move(image);
    relayout();
}

void ImageEditPreview::resizeEvent(QResizeEvent*) {
    relayout();
}

// Places everything from the watched state, the sizes and the zoom. The order matters: sizes, then
// box, then zoom and pan, then the canvas geometry, then the contents and the children that copy
// that geometry.
void ImageEditPreview::relayout() {
    const ImageEditItem* item = watched_.item ? &*watched_.item : nullptr;
    const bool editable = item && item->isEditable();
    const bool cropping = editable && watched_.tool == MarkupTool::crop;
    if (!item || !pixelSize_ || sizeFailed_ || !(pixelSize_->width() > 0) ||
        !(pixelSize_->height() > 0)) {
        window_->hide();
        confirm_->hide();
        // The size failed or is zero: the broken-image glyph; still loading: nothing.
        const bool broken = item && (sizeFailed_ || pixelSize_);
        if (broken) {
            const QPixmap glyph = [this] {
                QPixmap pixmap(QSize(48, 48) * devicePixelRatioF());
                pixmap.setDevicePixelRatio(devicePixelRatioF());
                pixmap.fill(Qt::transparent);
                QPainter painter(&pixmap);
                CommonSvg::paint(painter, QRectF(0, 0, 48, 48),
                                 QStringLiteral("assets/svgs/broken_image_icon.svg"),
                                 markupOnSurfaceVariant(this));
                return pixmap;
            }();
            status_->setPixmap(glyph);
            status_->setGeometry(rect());
        }
        status_->setVisible(broken);
        return;
    }
    status_->hide();
    const QSizeF available = size();
    sizes_ = previewSizesFor(*pixelSize_, item->quarterTurns, item->crop, cropping, available);
    const QPointF topLeft((available.width() - sizes_.fitted.width()) / 2,
                          (available.height() - sizes_.fitted.height()) / 2);
    window_->setGeometry(QRectF(topLeft, sizes_.fitted).toRect());
    const std::pair<QString, int> zoomFor{item->path, item->quarterTurns};
    // A new image or a turn changes what the zoom referred to, and the crop tool needs the whole
    // image in view, so each of these starts again at 1. Crop, stroke and overlay changes keep the
    // zoom.
    if (!zoomApplies() || zoomFor_ != zoomFor) {
        resetZoom();
        zoomFor_ = zoomFor;
    }
    // Keep the zoomed box over the whole fitted box, also after a resize.
    const QSizeF zoomed = sizes_.fitted * zoom_;
    // A box 400 wide at zoom 2 has an image of 800, so the pan may run from -400 to 0 and no gap
    // opens at either side. At zoom 1 both limits are 0.
    pan_ =
        QPointF(std::clamp(pan_.x(), std::min(0.0, sizes_.fitted.width() - zoomed.width()), 0.0),
                std::clamp(pan_.y(), std::min(0.0, sizes_.fitted.height() - zoomed.height()), 0.0));
    // The offset is in pixels at zoom 1, so it grows with the zoom, while the pan is already in
    // pixels on screen.
    const QRect layers = QRectF(pan_ + sizes_.offset * zoom_, sizes_.whole * zoom_).toRect();
    if (canvas_->geometry() != layers) {
        canvas_->setGeometry(layers);
    }
    window_->show();
    const bool overlayTool =
        watched_.tool == MarkupTool::text || watched_.tool == MarkupTool::sticker;
    // The selection is handed over only under the text and sticker tools, so its marking does not
    // show with another tool.
    canvas_->show(photo_.isNull() ? nullptr : &photo_, photoFailed_, *item,
                  overlayTool ? watched_.selected : std::nullopt, cropping,
                  container_.read(imageEditNotifierProvider(key_)).stickers());
    syncSurface();
    syncTextField();
    if (cropping) {
        // While cropping, the whole image is shown at zoom 1, so the fitted box is the whole image
        // and the crop's fractions apply to it directly.
        const QRectF crop(topLeft.x() + item->crop.left * sizes_.fitted.width(),
                          topLeft.y() + item->crop.top * sizes_.fitted.height(),
                          item->crop.width() * sizes_.fitted.width(),
                          item->crop.height() * sizes_.fitted.height());
        const QPointF centre = cropConfirmCentre(crop, available);
        const QSize hint = confirm_->sizeHint();
        // Vertically the circle's radius of 17 is used and not half the hint, so a hint taller
        // than the circle reaches further down without moving the circle's centre.
        confirm_->setGeometry(qRound(centre.x() - hint.width() / 2.0), qRound(centre.y() - 17),
                              hint.width(), hint.height());
        confirm_->show();
        confirm_->raise();
    } else {
        confirm_->hide();
    }
}

// Called from relayout() only, after it has made sure of an item and its sizes. An item that is
// not editable gets no surface whatever the tool is.
void ImageEditPreview::syncSurface() {
    const ImageEditItem& item = *watched_.item;
    const std::optional<MarkupTool> tool =
        item.isEditable() ? watched_.tool : std::optional<MarkupTool>();
    // The surface is replaced only when the tool changes. A crop drag changes the state at each
    // step and comes through here each time; a new surface would lose the press it belongs to.
    if (tool != surfaceTool_) {
        delete surface_;
        surface_ = nullptr;
        surfaceTool_ = tool;
        if (tool == MarkupTool::crop) {
            surface_ = new CropEditSurface(container_, key_, window_);
        } else if (tool == MarkupTool::draw) {
            surface_ = new DrawEditSurface(container_, key_, window_);
        } else if (tool) {
            surface_ = new OverlayEditSurface(container_, key_, window_);
        }
        if (surface_) {
            surface_->show();
        }
    }
    // Without a surface the box itself takes touches, to pan and pinch; a surface that
    // takes touches (the pen's) is watched for the pinch instead, and the others keep the
    // mouse Qt makes from a touch.
    window_->setAttribute(Qt::WA_AcceptTouchEvents, zoomable_ && !surface_);
    if (!surface_) {
        return;
    }
    // Installing the same filter again does not double it, so this can run at each relayout.
    surface_->installEventFilter(this);
    // Surface and canvas share one geometry, so a pointer position on the surface is the same
    // point on the image.
    surface_->setGeometry(canvas_->geometry());
    surface_->raise();
    // The surfaces work in the layers' size on screen, which the zoom scales.
    const QSizeF whole = sizes_.whole * zoom_;
    if (auto* crop = dynamic_cast<CropEditSurface*>(surface_)) {
        crop->setCrop(QRectF(item.crop.left * whole.width(), item.crop.top * whole.height(),
                             item.crop.width() * whole.width(),
                             item.crop.height() * whole.height()),
                      whole);
    } else if (auto* draw = dynamic_cast<DrawEditSurface*>(surface_)) {
        draw->setWholeSize(whole);
    } else if (auto* overlays = dynamic_cast<OverlayEditSurface*>(surface_)) {
        overlays->setItem(item, whole);
    }
}

// Runs after syncSurface(), so that the field is raised above the surface, and after the canvas
// has its contents, which the backdrop is taken from.
void ImageEditPreview::syncTextField() {
    const bool wanted = watched_.editingText && watched_.item->isEditable();
    if (!wanted) {
        if (textField_) {
            // The field may be the one committing right now: let its call return first.
            textField_->hide();
            textField_->deleteLater();
            // Cleared at once although the widget lives a little longer, so that canZoom() allows
            // zooming again and a new field can be opened.
            textField_ = nullptr;
        }
        return;
    }
    if (!textField_) {
        textField_ = new MarkupInlineTextField(container_, key_, sizes_.whole * zoom_, window_);
        textField_->setGeometry(canvas_->geometry());
        // The photo alone, without strokes and overlays, at the size and zoom of this moment.
        textField_->setBackdrop(canvas_->shownPhoto());
        textField_->show();
    }
    textField_->raise();
}

bool ImageEditPreview::zoomApplies() const {
    if (!zoomable_ || !watched_.item) {
        return false;
    }
    // Cropping works on the whole image, so the zoom is off there; an item that cannot be edited
    // ignores the tool and still zooms.
    return !(watched_.item->isEditable() && watched_.tool == MarkupTool::crop);
}

bool ImageEditPreview::canZoom() const {
    // The text field is laid out at the size it opened with: the zoom holds while it is open.
    return zoomApplies() && !textField_ && !sizes_.fitted.isEmpty();
}

bool ImageEditPreview::canPan() const {
    // With a tool active on an editable item a drag belongs to the surface, so only pinch, wheel
    // and keys change the view then.
    return canZoom() && (!watched_.tool || !watched_.item->isEditable());
}

void ImageEditPreview::resetZoom() {
    zoom_ = 1.0;
    pan_ = {};
    // Fingers still down are forgotten too. Their next move enters them as new points, so the view
    // does not jump by the distance from an old position.
    touches_.clear();
    dragFrom_.reset();
}

// Zooms by a factor around a point of the box and moves by shift; a plain pan is a factor of 1.
// relayout() then limits the pan, so callers need not check the borders.
void ImageEditPreview::zoomAbout(double factor, QPointF focus, QPointF shift) {
    if (!canZoom() || !std::isfinite(factor) || !(factor > 0)) {
        return;
    }
    const double zoom = std::clamp(zoom_ * factor, 1.0, kMaxZoom);
    // The image point under the focus stays under it.
    const QPointF under = (focus - pan_) / zoom_;
    // From zoom 1 without pan, a factor of 1.25 at x 100 gives a pan of 100 - 125 = -25, and image
    // point 100 lands at 125 - 25 = 100 again. At the zoom limit the old value comes back and the
    // view holds still.
    pan_ = focus - under * zoom + (canPan() ? shift : QPointF());
    zoom_ = zoom;
    relayout();
}

// Tracks the fingers in the box's coordinates and turns their movement into zoom and pan. The
// result says whether the touch is in use, which eventFilter() needs to accept it.
bool ImageEditPreview::handleTouch(QTouchEvent* event, QWidget* from) {
    if (event->type() == QEvent::TouchCancel) {
        touches_.clear();
        return false;
    }
    // Kept before the event's points are merged in, as the movement is the difference between the
    // two.
    const std::map<int, QPointF> before = touches_;
    for (const QEventPoint& point : event->points()) {
        const QPointF at =
            from == window_ ? point.position() : from->mapTo(window_, point.position());
        if (point.state() == QEventPoint::Released) {
            touches_.erase(point.id());
        } else {
            touches_[point.id()] = at;
        }
    }
    // Only the points that were down before and still are move the view.
    QPointF was;
    QPointF now;
    int common = 0;
    for (const auto& [id, at] : touches_) {
        if (const auto old = before.find(id); old != before.end()) {
            was += old->second;
            now += at;
            ++common;
        }
    }
    // A first finger has no earlier position to compare with: nothing moves yet, but the touch is
    // claimed so that its updates follow.
    if (common == 0) {
        return !touches_.empty();
    }
    // The average position stands for the gesture. Leaving out fingers that have just landed or
    // lifted keeps it from jumping when their number changes.
    was /= common;
    now /= common;
    double factor = 1.0;
    if (common >= 2) {
        double spreadWas = 0;
        double spreadNow = 0;
        for (const auto& [id, at] : touches_) {
            if (const auto old = before.find(id); old != before.end()) {
                // The spread is the summed distance from the centre. Fingers going from 100 and
                // 200 to 80 and 220 keep the centre at 150, the spread grows from 100 to 140, and
                // the factor is 1.4.
                spreadWas += QLineF(old->second, was).length();
                spreadNow += QLineF(at, now).length();
            }
        }
        // Fingers reported at one and the same spot have no spread, and the factor stays 1 instead
        // of dividing by zero.
        if (spreadWas > 0 && spreadNow > 0) {
            factor = spreadNow / spreadWas;
        }
    }
    // A single finger moves the view only where panning is allowed; under the pen it is drawing.
    // Two or more always reach zoomAbout(), which drops the shift when a tool owns the drag.
    if (common >= 2 || canPan()) {
        zoomAbout(factor, was, now - was);
    }
    return true;
}

bool ImageEditPreview::eventFilter(QObject* watched, QEvent* event) {
    // Without zooming the filter takes nothing, and the events go their usual way.
    if (!zoomable_ || (watched != window_ && watched != surface_)) {
        return QWidget::eventFilter(watched, event);
    }
    auto* from = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (!canZoom()) {
            break;
        }
        // Taken on the surface too: the surfaces ignore the wheel, and a wheel event Qt did
        // not get from the system never travels up to the box.
        const double notches = wheel->angleDelta().y() / 120.0;
        if (notches != 0) {
            // Qt counts 120 per wheel notch, so 240 zooms by 1.25 squared, about 1.56, and the
            // small deltas of a touchpad zoom by fractions of a step. A negative delta gives a
            // factor below 1.
            zoomAbout(std::pow(kZoomStep, notches), from == window_
                                                        ? wheel->position()
                                                        : from->mapTo(window_, wheel->position()));
        }
        wheel->accept();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // With a tool the surface owns the mouse; only the bare box pans.
        if (watched != window_ || !canPan()) {
            // If a tool becomes active in the middle of a drag, the old start is forgotten and
            // cannot cause a jump later.
            dragFrom_.reset();
            break;
        }
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            dragFrom_ = mouse->position();
        } else if (event->type() == QEvent::MouseMove && dragFrom_) {
            const QPointF shift = mouse->position() - *dragFrom_;
            // Each move is measured from the one before. After the image has reached its border,
            // turning back moves it at once, without first undoing the distance dragged beyond.
            dragFrom_ = mouse->position();
            zoomAbout(1.0, mouse->position(), shift);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            dragFrom_.reset();
        }
        return true;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        const bool used = handleTouch(static_cast<QTouchEvent*>(event), from);
        if (watched == window_) {
            // Qt delivers the updates of a touch only after its beginning was accepted, so the
            // beginning depends on use; later events of the sequence are accepted in any case.
            event->setAccepted(used || event->type() != QEvent::TouchBegin);
            return true;
        }
        // The pen's surface still sees every point: a second finger ends its stroke.
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
