#pragma once

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppLoadingIndicator;
class ImageCache;
class ImageCacheEntry;
class ProviderContainer;

// A remote picture shown from the picture cache, decoded at the size it takes
// on screen. Shows a placeholder while fetching and an error view when the
// file cannot be fetched or decoded.
class CommonCachedImage : public QWidget {
    Q_OBJECT
public:
    enum class Phase { loading, loaded, failed };

    // `filePath`: a stored path or a full address.
    CommonCachedImage(ProviderContainer& container, const QString& filePath,
                      QWidget* parent = nullptr);
    CommonCachedImage(std::shared_ptr<ImageCache> cache, const QString& filePath,
                      QWidget* parent = nullptr);
    ~CommonCachedImage() override;

    QString fullUrl() const { return url_; }
    // Absent or infinite: not fixed (and not constrained at decode).
    void setWidth(std::optional<qreal> width);
    void setHeight(std::optional<qreal> height);
    void setFit(CommonSvgFit fit);
    // The views are taken over; null restores the default look.
    void setPlaceholder(QWidget* placeholder);
    void setErrorWidget(QWidget* errorWidget);
    void setBorderRadius(std::optional<CornerRadii> radius);
    // Decode width in device pixels, instead of the one derived from the width.
    void setDecodeWidth(std::optional<int> decodeWidth);
    // Told the laid-out size of the shown picture, once per distinct size.
    void setOnImageSize(std::function<void(QSize)> onImageSize);

    Phase phase() const;
    // The decoded picture (null until loaded).
    QImage image() const { return image_; }
    std::optional<int> decodeWidthPx() const;
    std::optional<int> decodeHeightPx() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void init(std::shared_ptr<ImageCache> cache, const QString& filePath);
    void refresh();
    void decode();
    void layoutChildren();
    void reportSize();
    QPainterPath clipPath() const;

    QString url_;
    std::shared_ptr<ImageCacheEntry> entry_;
    std::optional<qreal> width_;
    std::optional<qreal> height_;
    CommonSvgFit fit_ = CommonSvgFit::cover;
    QPointer<QWidget> placeholder_;
    QPointer<QWidget> errorWidget_;
    AppLoadingIndicator* spinner_ = nullptr;
    std::optional<CornerRadii> radius_;
    std::optional<int> decodeWidth_;
    std::function<void(QSize)> onImageSize_;
    std::optional<QSize> lastReported_;
    bool reportQueued_ = false;
    QImage image_;
    bool decodeFailed_ = false;
};
