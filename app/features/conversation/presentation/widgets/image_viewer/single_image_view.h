#pragma once

#include "features/attachment/domain/entities/attachment.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class ExpiryCountdownRow;
class GalleryImage;
class MarkupBackgroundPattern;
class ProviderContainer;
class ViewerWatermark;
class ViewerZoom;
class WheelZoomRegion;

// The viewer over one image: the image with its own zoom (keys, wheel, buttons),
// the name stamp of a confidential conversation, the loading pill while the
// conversation's gallery is being located, the action bar and the countdown of
// a self-deleting image. It does not close itself when that clock fires.
class SingleImageView : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        Attachment attachment;
        bool showGalleryLoading = false;
        std::optional<QString> slug;
        bool allowEdit = false;
        std::optional<QString> expiringMessageId;
        std::optional<int> expirySeconds;
    };

    SingleImageView(ProviderContainer& container, Inputs inputs, QWidget* parent = nullptr);
    ~SingleImageView() override;

    const Inputs& inputs() const { return inputs_; }
    ViewerZoom* zoom() const { return zoom_; }
    GalleryImage* image() const { return image_; }
    QWidget* imageArea() const;
    QWidget* galleryPill() const { return pill_; }
    QWidget* actionBar() const { return actionBar_; }
    ExpiryCountdownRow* countdownRow() const { return countdown_; }
    ViewerWatermark* watermark() const { return watermark_; }

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutChrome();

    ProviderContainer& container_;
    Inputs inputs_;
    ViewerZoom* zoom_;
    MarkupBackgroundPattern* pattern_;
    WheelZoomRegion* region_;
    GalleryImage* image_;
    QWidget* pill_ = nullptr;
    QWidget* actionBar_ = nullptr;
    ExpiryCountdownRow* countdown_;
    ViewerWatermark* watermark_;
};
