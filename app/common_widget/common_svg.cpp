/*
 * Shows SVG pictures from assets or the network, scaled to a box and optionally tinted. A path
 * goes through load() to the shared cache of parsed pictures; a missing network picture is
 * requested once per address, and the waiting views pick it up from the cache when the download
 * ends. Painting goes through drawPicture() for both the widget and the static paint(), with
 * tinted results kept in a second cache. The caches and the list of pending downloads are statics
 * without a lock, so they are for the GUI thread only.
 */
#include "common_widget/common_svg.h"

#include "shared/assets/asset_resolver.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include <QCache>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>

#include <cmath>
#include <vector>

namespace {

// Limits the time without any transfer, not the length of the whole download.
constexpr int kPictureTimeoutMs = 30000;

// Larger answers are not icons; they are dropped instead of parsed.
constexpr qint64 kMaxNetworkPictureBytes = 4 * 1024 * 1024;

bool isNetworkPath(const QString& path) {
    // Covers both http and https addresses.
    return path.startsWith(QLatin1String("http"));
}

// Parsed pictures, shared by every view of one asset or address.
QHash<QString, std::shared_ptr<QSvgRenderer>>& pictureCache() {
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    return cache;
}

// Only valid pictures are stored, so a path that cannot be resolved or parsed is tried again on
// the next call.
std::shared_ptr<QSvgRenderer> assetPicture(const QString& path) {
    auto& cache = pictureCache();
    if (auto it = cache.constFind(path); it != cache.constEnd()) {
        return *it;
    }
    const QString file = AssetResolver::resolve(path);
    if (file.isEmpty()) {
        return nullptr;
    }
    auto renderer = std::make_shared<QSvgRenderer>(file);
    if (!renderer->isValid()) {
        return nullptr;
    }
    cache.insert(path, renderer);
    return renderer;
}

std::shared_ptr<QSvgRenderer> cachedPicture(const QString& path) {
    if (isNetworkPath(path)) {
        // Never starts a download: a null result tells the caller to decide whether to request the
        // picture.
        return pictureCache().value(path);
    }
    return assetPicture(path);
}

// A tinted icon is drawn off screen and composed; the same icon shows in every row,
// so the result is kept per picture, pixel size and colour.
struct TintKey {
    // Serves as an identity only and owns nothing. The picture cache keeps the renderer alive, and
    // replacing an entry there clears the tints.
    const QSvgRenderer* renderer;
    // In device pixels, so screens with different scale factors get separate entries.
    QSize pixels;
    QRgb tint;
    bool operator==(const TintKey&) const = default;
};

size_t qHash(const TintKey& key, size_t seed = 0) {
    return qHashMulti(seed, quintptr(key.renderer), key.pixels.width(), key.pixels.height(),
                      key.tint);
}

// Cost in kilobytes: a few hundred icons of a screen, not a gallery of pictures.
constexpr int kTintCacheKilobytes = 8 * 1024;

QCache<TintKey, QImage>& tintCache() {
    static QCache<TintKey, QImage> cache(kTintCacheKilobytes);
    return cache;
}

QImage tintedImage(QSvgRenderer& renderer, const QSize& pixels, const QColor& tint) {
    const TintKey key{&renderer, pixels, tint.rgba()};
    // An animated picture changes between paints.
    const bool keep = !renderer.animated();
    if (const QImage* cached = keep ? tintCache().object(key) : nullptr) {
        // Returned by value, so a later eviction from the cache cannot affect the caller.
        return *cached;
    }
    // Tint by painting the colour source-in over the picture, off screen so the
    // colour touches only the picture's own pixels.
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter layer(&image);
        layer.setRenderHint(QPainter::Antialiasing);
        // The picture has to be drawn before the mode changes: source-in keeps the alpha already
        // in the image and replaces its colour with the tint.
        renderer.render(&layer, QRectF(QPointF(0, 0), QSizeF(pixels)));
        layer.setCompositionMode(QPainter::CompositionMode_SourceIn);
        layer.fillRect(image.rect(), tint);
    }
    if (keep) {
        // An icon of 48 by 48 pixels takes 48 * 48 * 4 = 9216 bytes and costs 9; tiny ones are
        // raised from 0 to 1 so that they count too.
        const int cost = std::max<int>(1, int(image.sizeInBytes() / 1024));
        // The cache owns the copy and may delete it at once if its cost exceeds the limit, which
        // is why the local image is returned. The copy shares its pixels.
        tintCache().insert(key, new QImage(image), cost);
    }
    return image;
}

// One download per address, however many views ask for it.
struct PendingFetch {
    QNetworkReply* reply = nullptr;
    // Called once each when the download ends, whether it succeeded or not.
    std::vector<std::function<void()>> waiters;
};

QHash<QString, PendingFetch>& pendingFetches() {
    static QHash<QString, PendingFetch> pending;
    return pending;
}

QNetworkAccessManager& pictureNetwork() {
    // A child of the application object, so it is destroyed together with it and not during static
    // destruction.
    static QNetworkAccessManager* manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

// Calls onDone when the download ends and passes no result: the caller looks in the picture cache,
// where a failure has left nothing.
void requestPicture(const QString& url, std::function<void()> onDone) {
    auto& pending = pendingFetches();
    if (auto it = pending.find(url); it != pending.end()) {
        it->waiters.push_back(std::move(onDone));
        return;
    }
    QNetworkRequest request{QUrl(url)};
    // Follows redirects, but not from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // A stalled picture fails instead of loading for ever.
    request.setTransferTimeout(kPictureTimeoutMs);
    QNetworkReply* reply = pictureNetwork().get(request);
    pending.insert(url, PendingFetch{reply, {std::move(onDone)}});
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply](qint64 received, qint64) {
                         if (received > kMaxNetworkPictureBytes) {
                             // Aborting also emits finished() with an error, so the handler below
                             // still clears the entry and calls the waiters.
                             reply->abort();
                         }
                     });
    QObject::connect(reply, &QNetworkReply::finished, reply, [url, reply] {
        reply->deleteLater();
        if (reply->error() == QNetworkReply::NoError) {
            auto renderer = std::make_shared<QSvgRenderer>(reply->readAll());
            if (renderer->isValid()) {
                // A replaced picture's address may come back for another one.
                if (pictureCache().contains(url)) {
                    tintCache().clear();
                }
                pictureCache().insert(url, renderer);
            }
        }
        // Taken out before the waiters run, so isLoading() is already false for them, and a waiter
        // that asks for the same address starts a new download instead of joining a finished one.
        PendingFetch done = pendingFetches().take(url);
        for (auto& waiter : done.waiters) {
            waiter();
        }
    });
}

QRectF fittedRect(const QSizeF& picture, const QRectF& box, CommonSvgFit fit) {
    if (fit == CommonSvgFit::fill || picture.isEmpty()) {
        return box;
    }
    // A picture of 24 by 12 in a box of 48 by 48 becomes 48 by 24 with `contain`, centred with 12
    // free above and below. With the expanding mode it becomes 96 by 48 and sticks out by 24 on
    // both sides, which drawPicture() clips.
    const QSizeF scaled =
        picture.scaled(box.size(), fit == CommonSvgFit::contain ? Qt::KeepAspectRatio
                                                                : Qt::KeepAspectRatioByExpanding);
    return QRectF(box.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
}

void drawPicture(QPainter& painter, QSvgRenderer& renderer, const QRectF& box, const QColor& tint,
                 CommonSvgFit fit) {
    if (box.isEmpty()) {
        return;
    }
    const QRectF target = fittedRect(renderer.defaultSize(), box, fit);
    painter.save();
    // Intersecting keeps a clip the caller has already set.
    painter.setClipRect(box, Qt::IntersectClip);
    if (!tint.isValid()) {
        renderer.render(&painter, target);
        painter.restore();
        return;
    }
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Rendered at device resolution to stay sharp: a target 24 wide at a ratio of 1.5 needs 36
    // pixels. The minimum of 1 avoids a null image, which could not be painted on.
    const QSize pixels(std::max(1, int(std::ceil(target.width() * ratio))),
                       std::max(1, int(std::ceil(target.height() * ratio))));
    painter.drawImage(target, tintedImage(renderer, pixels, tint));
    painter.restore();
}

} // namespace

CommonSvg::CommonSvg(const QString& iconPath, QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Clicks go to the widget underneath, so an icon can sit on a tappable one.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
    setIconPath(iconPath);
}

CommonSvg::CommonSvg(const QString& iconPath, qreal width, qreal height, const QColor& color,
                     QWidget* parent)
    : CommonSvg(QString(), parent) {
    width_ = width;
    height_ = height;
    color_ = color;
    setIconPath(iconPath);
}

CommonSvg::~CommonSvg() = default;

void CommonSvg::setIconPath(const QString& iconPath) {
    // The same path is loaded again only if it has neither a picture nor a running download, which
    // gives a failed one another try.
    if (iconPath == iconPath_ && (renderer_ || isLoading())) {
        return;
    }
    iconPath_ = iconPath;
    // An empty picture takes no space, not even a layout's spacing.
    if (iconPath_.isEmpty()) {
        setVisible(false);
    } else if (isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide)) {
        if (parentWidget()) {
            setVisible(true);
        } else {
            // Showing a widget without a parent would open it as a window. Dropping the mark of an
            // explicit hide instead lets it appear with the parent it gets later.
            setAttribute(Qt::WA_WState_ExplicitShowHide, false);
        }
    }
    load();
}

void CommonSvg::setWidth(std::optional<qreal> width) {
    width_ = width;
    updateGeometry();
    update();
}

void CommonSvg::setHeight(std::optional<qreal> height) {
    height_ = height;
    updateGeometry();
    update();
}

void CommonSvg::setSize(qreal width, qreal height) {
    width_ = width;
    height_ = height;
    updateGeometry();
    update();
}

void CommonSvg::setFit(CommonSvgFit fit) {
    fit_ = fit;
    update();
}

void CommonSvg::setColor(const QColor& color) {
    color_ = color;
    update();
}

void CommonSvg::setUseThemeColor(bool useThemeColor) {
    useThemeColor_ = useThemeColor;
    update();
}

QColor CommonSvg::effectiveColor() const {
    if (color_.isValid()) {
        return color_;
    }
    if (useThemeColor_) {
        return appColors(this).brandText;
    }
    // An invalid colour means no tint, and drawPicture() then keeps the picture's own colours.
    return {};
}

bool CommonSvg::hasPicture() const {
    return renderer_ != nullptr;
}

bool CommonSvg::isLoading() const {
    // True for any view of an address that is being downloaded, whichever view asked first.
    return isNetworkPath(iconPath_) && !renderer_ && pendingFetches().contains(iconPath_);
}

void CommonSvg::load() {
    // The old picture goes first, so a view shows nothing while the new one is loading.
    renderer_.reset();
    if (!iconPath_.isEmpty()) {
        renderer_ = cachedPicture(iconPath_);
        if (!renderer_ && isNetworkPath(iconPath_)) {
            fetch(iconPath_);
        }
    }
    updateGeometry();
    update();
    // Emitted even without a picture; a download emits it a second time when it ends, also on
    // failure. hasPicture() and isLoading() tell the cases apart.
    emit pictureChanged();
}

void CommonSvg::fetch(const QString& url) {
    QPointer<CommonSvg> self(this);
    requestPicture(url, [self, url] {
        // The view may have been deleted or given another path during the download, and an
        // outdated answer must not replace the newer picture.
        if (!self || self->iconPath_ != url) {
            return;
        }
        self->renderer_ = cachedPicture(url);
        self->updateGeometry();
        self->update();
        emit self->pictureChanged();
    });
}

QSize CommonSvg::sizeHint() const {
    if (iconPath_.isEmpty()) {
        return {0, 0};
    }
    const QSizeF own = renderer_ ? QSizeF(renderer_->defaultSize()) : QSizeF();
    qreal w = width_.value_or(-1);
    qreal h = height_.value_or(-1);
    if (w < 0 && h < 0) {
        w = own.width();
        h = own.height();
    } else if (w < 0) {
        // The missing side follows the picture's proportions: a picture of 24 by 12 with width 48
        // gets height 24. Until the picture is there, the given side is used for both, so the
        // place is reserved as a square.
        w = own.height() > 0 ? h * own.width() / own.height() : h;
    } else if (h < 0) {
        h = own.width() > 0 ? w * own.height() / own.width() : w;
    }
    // With no size set and no picture, both sides are still -1 here and become 0.
    return QSize(int(std::ceil(std::max<qreal>(0, w))), int(std::ceil(std::max<qreal>(0, h))));
}

QSize CommonSvg::minimumSizeHint() const {
    return sizeHint();
}

void CommonSvg::paint(QPainter& painter, const QRectF& rect, const QString& iconPath,
                      const QColor& tint, CommonSvgFit fit) {
    if (iconPath.isEmpty()) {
        return;
    }
    if (auto renderer = cachedPicture(iconPath)) {
        drawPicture(painter, *renderer, rect, tint, fit);
    } else if (isNetworkPath(iconPath)) {
        // The arrival triggers no repaint from here: the picture shows at the caller's next paint
        // after the download.
        requestPicture(iconPath, [] {});
    }
}

void CommonSvg::paintEvent(QPaintEvent*) {
    if (!renderer_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawPicture(painter, *renderer_, QRectF(rect()), effectiveColor(), fit_);
}

void CommonSvg::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        update();
    }
    QWidget::changeEvent(event);
}
