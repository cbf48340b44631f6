#pragma once

#include "features/attachment/domain/entities/attachment.h"
#include "framework/async/time_source.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class ImageCache;
class ImageCacheEntry;
class ProviderContainer;

// The pager's strip of 56 × 56 thumbnails, 8 apart, on a rounded panel; the current one is
// ringed in the chrome tint. Painted: only the thumbnails in view are fetched and drawn.
// Keeps the current thumbnail in view by scrolling (200 ms, ease-out) whenever it changes.
class ViewerFilmstrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThumb = 56;
    static constexpr int kGap = 8;
    static constexpr int kPadding = 8;
    static constexpr int kRing = 2;
    static constexpr int kCornerRadius = 12;
    static constexpr std::int64_t kRevealMs = 200;

    ViewerFilmstrip(ProviderContainer& container, QList<Attachment> images, int currentIndex,
                    std::function<void(int)> onSelected, QWidget* parent = nullptr);
    ~ViewerFilmstrip() override;

    void setImages(QList<Attachment> images);
    void setCurrentIndex(int index);
    int currentIndex() const { return current_; }
    // The strip is at most this wide (the window width − 2 × the countdown row inset).
    void setWidthLimit(int width);

    double scrollOffset() const { return offset_; }
    double maxScrollExtent() const;
    // Where revealCurrent scrolls for the current index and the viewport width.
    static double revealOffsetFor(int index, double viewportWidth, double maxExtent);
    // The thumbnail's box in the strip's coordinates at the current offset.
    QRect thumbRect(int index) const;
    bool isThumbLoaded(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void revealCurrent();
    void stepScroll();
    void setOffset(double offset);
    void fetchVisible();
    int indexAt(const QPoint& point) const;
    double viewportWidth() const;

    ProviderContainer& container_;
    TimeSource& time_;
    std::shared_ptr<ImageCache> cache_;
    QList<Attachment> images_;
    int current_;
    std::function<void(int)> onSelected_;
    int widthLimit_ = QWIDGETSIZE_MAX;
    double offset_ = 0;
    double scrollFrom_ = 0;
    double scrollTo_ = 0;
    std::int64_t scrollStartMs_ = 0;
    TimeSource::TimerId scrollTimer_ = 0;
    // Per thumbnail address: the shared cache entry and, once decoded, the picture.
    QHash<QString, std::shared_ptr<ImageCacheEntry>> entries_;
    QHash<QString, QImage> decoded_;
};
