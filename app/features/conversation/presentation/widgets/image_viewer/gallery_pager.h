#pragma once

#include "features/attachment/domain/entities/attachment.h"
#include "framework/async/time_source.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class ExpiryCloseWatch;
class ExpiryCountdownRow;
class GalleryImage;
class ImageActionBar;
class MarkupBackgroundPattern;
class ViewerFilmstrip;
class ProviderContainer;
class ViewerWatermark;
class ViewerZoom;
class WheelZoomRegion;

// The viewer paging over many images: the conversation's gallery, oldest first
// (older pages are fetched when the user nears the oldest loaded image, and the
// image on screen stays while they are put in front), or a fixed local list in
// its own order. Each image keeps its own zoom and rotation while the user pages
// back and forth. Arrow keys page; drags at the fitted size page too.
class GalleryPager : public QWidget {
    Q_OBJECT

public:
    static constexpr std::int64_t kPageAnimationMs = 250;
    // Older images are fetched while the page on screen is one of the first four.
    static constexpr int kLoadMoreWithin = 3;

    struct Inputs {
        std::optional<QString> slug;
        int initialIndex = 0;
        bool allowEdit = false;
        std::optional<QString> expiringMessageId;
        std::optional<int> expirySeconds;
        QList<Attachment> messageImages;
        // When given, the pager pages over exactly this list and loads nothing.
        std::optional<QList<Attachment>> localImages;
    };

    GalleryPager(ProviderContainer& container, Inputs inputs, QWidget* parent = nullptr);
    ~GalleryPager() override;

    const Inputs& inputs() const { return inputs_; }
    const QList<Attachment>& images() const { return images_; }
    int pageCount() const { return images_.size(); }
    // The page shown, within 0 .. count − 1.
    int displayPage() const;
    std::optional<Attachment> currentImage() const;
    // The page position of the sliding pages (fractional while animating).
    double pagePosition() const { return position_; }
    bool isAnimating() const { return animation_ != 0; }
    // The expiring message id of the page shown: only for the message's own images.
    std::optional<QString> currentExpiringId() const;

    // The zoom of an image, made on first use; images without id and with the
    // same address share one.
    ViewerZoom* zoomFor(const Attachment& image);
    ViewerZoom* currentZoom();
    // The page widget of the image at `index`, while it is built.
    GalleryImage* pageAt(int index) const;
    QWidget* imageArea() const;
    ViewerFilmstrip* filmstrip() const { return filmstrip_; }
    ImageActionBar* actionBar() const { return actionBar_; }
    ExpiryCountdownRow* countdownRow() const { return countdown_; }
    ViewerWatermark* watermark() const { return watermark_; }

    // Animates to `index` over 250 ms (ease in and out); nothing outside 0 .. count − 1.
    void goToPage(int index);

signals:
    // The close button, or the clock of the self-deleting message on screen fired.
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setImages(QList<Attachment> images);
    void onPageChanged(int index);
    void maybeLoadMore();
    void jumpToPage(int index);
    void setPosition(double position);
    void stopAnimation();
    void stepAnimation();
    void layoutPages();
    void layoutChrome();
    void refreshCurrent();
    void closeAfterExpiry();
    bool handleDrag(QEvent* event);

    ProviderContainer& container_;
    TimeSource& time_;
    Inputs inputs_;
    QList<Attachment> images_;
    int displayPage_ = 0;
    int knownCount_ = 0;
    double position_ = 0;
    TimeSource::TimerId animation_ = 0;
    double animationFrom_ = 0;
    double animationTo_ = 0;
    std::int64_t animationStartMs_ = 0;
    std::optional<double> dragStartPosition_;
    double dragOriginX_ = 0;
    QHash<QString, ViewerZoom*> zooms_;
    QHash<QString, GalleryImage*> pages_;
    MarkupBackgroundPattern* pattern_;
    WheelZoomRegion* region_;
    QWidget* strip_;
    ViewerFilmstrip* filmstrip_ = nullptr;
    ImageActionBar* actionBar_ = nullptr;
    ExpiryCountdownRow* countdown_;
    ExpiryCloseWatch* closeWatch_;
    ViewerWatermark* watermark_;
};
