#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class ImageCache;
class ImageCacheEntry;
class ProviderContainer;
class QPainter;
struct AppThemeData;

// A round profile picture from the picture cache. Without a picture, while it
// loads, or when it fails, a disc in the name's colour shows the initial.
class CommonCachedAvatar : public QWidget {
    Q_OBJECT
public:
    // `profile`: stored path or full address; empty means no picture (the
    // cache is not asked).
    CommonCachedAvatar(ProviderContainer& container, const QString& profile, qreal radius,
                       const QString& userName, QWidget* parent = nullptr);
    CommonCachedAvatar(std::shared_ptr<ImageCache> cache, const QString& profile, qreal radius,
                       const QString& userName, QWidget* parent = nullptr);
    ~CommonCachedAvatar() override;

    // Shows another picture and name, as if built with them (a row of a list refilled for
    // another person); the ones shown already change nothing.
    void setPicture(const QString& profile, const QString& userName);

    // Empty when there is no picture.
    QString fullUrl() const { return url_; }
    qreal radius() const { return radius_; }
    // Unset: the name's colour for the disc, grey behind a picture.
    void setBackgroundColor(std::optional<QColor> color);
    // Content of the disc instead of the initial; taken over.
    void setFallback(QWidget* fallback);
    // Unset: white.
    void setTextColor(std::optional<QColor> color);

    // True while the disc (not a picture) is shown.
    bool showsFallback() const { return picture_.isNull(); }
    // Tells the pictures shown apart: another picture, another key; 0 while none is.
    qint64 pictureKey() const { return picture_.cacheKey(); }
    // The letter on the disc: the name's first character in upper case, "?" for none.
    QString initial() const { return initial_; }
    // The fill of the disc in effect.
    QColor discColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Draws the avatar at the painter's origin as its own paint does, for a host that draws
    // it without a paint event of its own.
    void paint(QPainter& painter);

signals:
    // The picture arrived or failed; a host drawing the avatar itself repaints it.
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<ImageCache> pictureCache();
    void decode();
    // A drawn disc with its initial, shared by every avatar drawing it the same way.
    struct KeptDiscKey {
        QString initial;
        QString font;
        QRgb fill;
        QRgb ink;
        int width;
        int height;
        int radius64;
        int ratio;
        bool operator==(const KeptDiscKey&) const = default;
        friend size_t qHash(const KeptDiscKey& key, size_t seed = 0) {
            return qHashMulti(seed, key.initial, key.font, key.fill, key.ink, key.width, key.height,
                              key.radius64, key.ratio);
        }
    };
    struct KeptDisc {
        QPixmap disc; // null: drawn directly
        QPointF corner;
    };
    // Draws the disc and its initial from the kept ones; false where they must be drawn
    // directly.
    bool paintKeptDisc(QPainter& painter, const QRectF& disc) const;
    KeptDisc drawKeptDisc(const QRectF& disc, const QColor& fill, qreal ratio) const;

    ProviderContainer* container_ = nullptr;
    std::shared_ptr<ImageCache> cache_;
    QString profile_;
    QString url_;
    qreal radius_;
    QString userName_;
    QString initial_;
    QColor nameColor_;
    std::shared_ptr<ImageCacheEntry> entry_;
    std::optional<QColor> background_;
    std::optional<QColor> textColor_;
    QPointer<QWidget> fallback_;
    // The picture cut to the disc at device pixels, shared through the pixmap cache.
    QPixmap picture_;
    // The initial's font, made again only when the theme changes.
    QFont initialFont_;
    mutable QString initialFontKey_;
    const AppThemeData* fontTheme_ = nullptr;
};
