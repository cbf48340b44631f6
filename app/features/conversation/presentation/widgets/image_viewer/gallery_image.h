#pragma once

#include "features/attachment/domain/entities/attachment.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class CommonCachedImage;
class ImageCacheEntry;
class PhotoView;
class ProviderContainer;
class ViewerZoom;

// One image of the viewer: the full-resolution file (not the resized one)
// through the picture cache, shown in a zoomable photo view driven by `zoom`
// and turned by its quarter turns. The cached image's placeholder and error
// view show until the picture is decoded. A right click offers "Copy image"
// when the conversation allows copying and no copy of it runs.
class GalleryImage : public QWidget {
    Q_OBJECT

public:
    static constexpr double kMaxScaleFactor = 5.0;

    GalleryImage(ProviderContainer& container, Attachment attachment, std::optional<QString> slug,
                 ViewerZoom* zoom, QWidget* parent = nullptr);
    ~GalleryImage() override;

    const Attachment& attachment() const { return attachment_; }
    PhotoView* photoView() const { return photo_; }
    CommonCachedImage* cachedImage() const { return cached_; }
    bool isLoaded() const;

    bool canOfferCopy() const;
    // Opens the copy menu at `globalPos` (nothing when it is not offered); the
    // menu, for tests.
    QWidget* showImageContextMenu(const QPoint& globalPos);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void takeDecoded();

    ProviderContainer& container_;
    Attachment attachment_;
    std::optional<QString> slug_;
    CommonCachedImage* cached_;
    PhotoView* photo_;
    std::shared_ptr<ImageCacheEntry> entry_;
};
