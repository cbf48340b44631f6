#include "features/conversation/presentation/widgets/attachments/attachment_image_view.h"

#include "common_widget/images/image_cache.h"
#include "common_widget/images/image_cache_provider.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "utils/background/background_task.h"
#include "utils/common/full_file_url.h"

#include "framework/state/provider_container.h"

#include <QBuffer>
#include <QCache>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

namespace {

// Scaled pictures by address and pixel size; bounded by pixel area (about 64 MB).
QCache<QString, QPixmap>& scaledPictureCache() {
    static QCache<QString, QPixmap> cache(16 * 1024 * 1024);
    return cache;
}

QHash<QString, QSize>& naturalPictureSizes() {
    static QHash<QString, QSize> sizes;
    return sizes;
}

// Picture work runs on a pool of its own: Qt's painter hands parts of its drawing to the
// global pool and waits for them on the UI thread, so a global pool full of decodes
// would stall every frame.
QThreadPool* pictureDecodePool() {
    static QThreadPool* pool = [] {
        auto* created = new QThreadPool;
        created->setMaxThreadCount(std::max(1, QThread::idealThreadCount() / 2));
        return created;
    }();
    return pool;
}

struct DecodedPicture {
    QImage image;
    QSize natural;
};

// Decodes and scales to cover `target`, cropped to it. A picture larger than the target is
// decoded at (about) the covering size by the reader itself (a JPEG shrinks while it is
// decoded): a 4000 × 3000 photo decoded whole takes 48 MB, and mapping and unmapping that
// much on the workers also stalls the UI thread's core.
DecodedPicture decodeCovering(const QByteArray& bytes, const QSize& target) {
    DecodedPicture result;
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize source = reader.size();
    QSize covering;
    if (source.isValid() && !target.isEmpty()) {
        covering = source.scaled(target, Qt::KeepAspectRatioByExpanding);
        if (covering.width() < source.width() && covering.height() < source.height()) {
            reader.setScaledSize(covering);
        } else {
            covering = {};
        }
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return result;
    }
    result.natural = covering.isValid() ? source : image.size();
    if (target.isEmpty()) {
        result.image = std::move(image);
        return result;
    }
    if (image.size() != covering) {
        image = image.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    }
    const QPoint offset((image.width() - target.width()) / 2,
                        (image.height() - target.height()) / 2);
    result.image = image.copy(QRect(offset, target));
    return result;
}

QCoro::Task<void> decodeInto(QPointer<AttachmentImageView> view, QByteArray bytes, QSize target,
                             std::function<void(AttachmentImageView*, DecodedPicture)> done) {
    // The encoded bytes go with the work and are let go on the worker: a large buffer freed
    // on the UI thread is unmapped there, and unmapping waits for every other core (a stall
    // of several milliseconds as the first pictures arrive).
    std::function<DecodedPicture()> work = [bytes = std::move(bytes), target]() mutable {
        DecodedPicture picture = decodeCovering(bytes, target);
        bytes = QByteArray();
        return picture;
    };
    DecodedPicture picture;
    try {
        auto decoding = runInBackground(std::move(work), pictureDecodePool());
        picture = co_await decoding;
    } catch (...) {
    }
    if (view) {
        done(view, std::move(picture));
    } else if (!picture.image.isNull()) {
        // The view went (a fast scroll): its picture is let go on the worker as well.
        pictureDecodePool()->start(
            [image = std::move(picture.image)]() mutable { image = QImage(); });
    }
}

QCoro::Task<void> readLocalInto(QPointer<AttachmentImageView> view, QString path,
                                std::function<void(AttachmentImageView*, QByteArray)> done) {
    std::function<QByteArray()> work = [path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QByteArray bytes;
    try {
        auto reading = runInBackground(std::move(work), pictureDecodePool());
        bytes = co_await reading;
    } catch (...) {
    }
    if (view) {
        done(view, std::move(bytes));
    }
}

// A strong blur (about a Gaussian of sigma 12): the picture shrunk twelvefold and drawn
// back smoothly, so that nothing of it can be read.
QPixmap blurredPicture(const QPixmap& picture) {
    constexpr int kVeilBlurSigma = 12;
    const QSize small = (picture.size() / kVeilBlurSigma).expandedTo(QSize(1, 1));
    QPixmap blurred = QPixmap::fromImage(
        picture.toImage()
            .scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    blurred.setDevicePixelRatio(picture.devicePixelRatio());
    return blurred;
}

} // namespace

AttachmentImageView::AttachmentImageView(ProviderContainer& container, QString source,
                                         QWidget* parent)
    : QWidget(parent), container_(container) {
    local_ = !source.startsWith(QLatin1String("http")) && QFile::exists(source);
    address_ = local_ ? source : resolveFullFileUrl(source);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

AttachmentImageView::~AttachmentImageView() = default;

void AttachmentImageView::setCornerRadius(qreal radius) {
    radius_ = radius;
    update();
}

void AttachmentImageView::setVeil(std::optional<QString> text) {
    if (veil_ != text) {
        veil_ = std::move(text);
        update();
    }
}

std::optional<QSize> AttachmentImageView::naturalSize() const {
    const auto it = naturalPictureSizes().constFind(address_);
    if (it == naturalPictureSizes().cend()) {
        return std::nullopt;
    }
    return *it;
}

int AttachmentImageView::cachedPictureCount() {
    return scaledPictureCache().count();
}

void AttachmentImageView::clearCachedPictures() {
    scaledPictureCache().clear();
}

QSize AttachmentImageView::targetPixels() const {
    return size() * devicePixelRatioF();
}

QString AttachmentImageView::cacheKey(const QSize& pixels) const {
    return address_ + u'@' + QString::number(pixels.width()) + u'x' +
           QString::number(pixels.height());
}

void AttachmentImageView::setPhase(Phase phase) {
    if (phase_ != phase) {
        phase_ = phase;
        emit phaseChanged();
    }
    update();
}

void AttachmentImageView::showEvent(QShowEvent*) {
    request();
}

void AttachmentImageView::resizeEvent(QResizeEvent*) {
    if (isVisible()) {
        request();
    }
}

void AttachmentImageView::request() {
    const QSize target = targetPixels();
    if (target.isEmpty() || address_.isEmpty() || target == pixmapTarget_ ||
        target == decodingTarget_) {
        if (address_.isEmpty()) {
            setPhase(Phase::failed);
        }
        return;
    }
    if (const QPixmap* cached = scaledPictureCache().object(cacheKey(target))) {
        pixmap_ = *cached;
        blurred_ = QPixmap();
        pixmapTarget_ = target;
        setPhase(Phase::loaded);
        return;
    }
    decodingTarget_ = target;
    if (local_) {
        readLocalInto(QPointer<AttachmentImageView>(this), address_,
                      [](AttachmentImageView* view, QByteArray bytes) {
                          view->startDecode(std::move(bytes));
                      });
        return;
    }
    if (!entry_) {
        entry_ = container_.read(imageCacheProvider)->fetch(address_);
        entryConnection_ = connect(entry_.get(), &ImageCacheEntry::changed, this,
                                   &AttachmentImageView::onEntryChanged);
    }
    onEntryChanged();
}

void AttachmentImageView::onEntryChanged() {
    if (!entry_ || decodingTarget_.isEmpty()) {
        return;
    }
    const auto& state = entry_->state();
    if (state.hasError()) {
        decodingTarget_ = {};
        setPhase(Phase::failed);
    } else if (!state.isLoading() && state.hasValue()) {
        startDecode(state.value());
    }
}

void AttachmentImageView::startDecode(QByteArray bytes) {
    if (bytes.isEmpty()) {
        decodingTarget_ = {};
        setPhase(Phase::failed);
        return;
    }
    const QSize target = decodingTarget_;
    decodeInto(QPointer<AttachmentImageView>(this), std::move(bytes), target,
               [target](AttachmentImageView* view, DecodedPicture picture) {
                   if (view->decodingTarget_ != target) {
                       return; // a newer size is being decoded
                   }
                   view->decodingTarget_ = {};
                   if (picture.image.isNull()) {
                       view->setPhase(Phase::failed);
                       return;
                   }
                   naturalPictureSizes().insert(view->address_, picture.natural);
                   QPixmap pixmap = QPixmap::fromImage(std::move(picture.image));
                   pixmap.setDevicePixelRatio(view->devicePixelRatioF());
                   scaledPictureCache().insert(view->cacheKey(target), new QPixmap(pixmap),
                                               std::max(1, target.width() * target.height()));
                   view->pixmap_ = std::move(pixmap);
                   view->blurred_ = QPixmap();
                   view->pixmapTarget_ = target;
                   view->setPhase(Phase::loaded);
                   if (view->targetPixels() != target) {
                       view->request();
                   }
               });
}

void AttachmentImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), radius_, radius_);
    painter.setClipPath(clip);
    const AppSemanticColors& colors = appColors(this);
    if (phase_ == Phase::loaded && !pixmap_.isNull()) {
        painter.drawPixmap(rect(), pixmap_);
    } else {
        painter.fillRect(rect(), colors.placeholderBg);
    }
    if (veil_) {
        if (phase_ == Phase::loaded && !pixmap_.isNull()) {
            if (blurred_.isNull()) {
                blurred_ = blurredPicture(pixmap_);
            }
            painter.drawPixmap(rect(), blurred_);
        }
        painter.fillRect(rect(), QColor(0, 0, 0, 90));
        painter.setPen(QPen(Qt::white, 1.8));
        const QPointF centre(width() / 2.0, height() / 2.0 - 10);
        // A closed eye: a lid arc with lashes.
        painter.drawArc(QRectF(centre.x() - 12, centre.y() - 10, 24, 16), 200 * 16, 140 * 16);
        for (int i = -1; i <= 1; ++i) {
            painter.drawLine(centre + QPointF(i * 7, 4), centre + QPointF(i * 9, 9));
        }
        painter.setFont(withTextStyle(painter.font(), appTextTheme().bodySmall));
        painter.drawText(QRectF(0, centre.y() + 12, width(), 20), Qt::AlignHCenter, *veil_);
        return;
    }
    if (phase_ == Phase::failed) {
        // A broken-picture glyph: a framed box with a diagonal.
        const QRectF glyph(width() / 2.0 - 14, height() / 2.0 - 11, 28, 22);
        painter.setPen(QPen(colors.mutedText, 1.6));
        painter.drawRoundedRect(glyph, 3, 3);
        painter.drawLine(glyph.bottomLeft() + QPointF(4, -4), glyph.topRight() + QPointF(-4, 4));
    }
}
