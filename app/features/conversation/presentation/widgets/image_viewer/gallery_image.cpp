/*
 * Shows one picture by handing it from a cached image, which covers loading and errors, to a
 * zoomable photo view. Both fill the widget, and takeDecoded() swaps them once a decoded picture
 * exists. The copy menu is a separate path: canOfferCopy() decides whether it opens, and its entry
 * starts the copy through the provider for this file's URL.
 */
#include "features/conversation/presentation/widgets/image_viewer/gallery_image.h"

#include "common_widget/delta_content/copy_menu_popup.h"
#include "common_widget/delta_content/link_copy_menu_item_body.h"
#include "common_widget/images/common_cached_image.h"
#include "common_widget/images/image_cache.h"
#include "common_widget/images/image_cache_provider.h"
#include "common_widget/photo_view/photo_view.h"
#include "features/attachment/presentation/offered/attachment_action_notifier.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/widgets/image_viewer/rotated_photo.h"
#include "features/conversation/presentation/widgets/image_viewer/viewer_zoom.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"

#include "framework/state/provider_container.h"

#include <QContextMenuEvent>

namespace {
constexpr int kCopyImageMenuWidth = 160;
} // namespace

// The cached image reads attachment_ and not the parameter, which has been moved from by then.
// This needs attachment_ to stay declared before cached_, since members are initialised in the
// order of their declaration.
GalleryImage::GalleryImage(ProviderContainer& container, Attachment attachment,
                           std::optional<QString> slug, ViewerZoom* zoom, QWidget* parent)
    : QWidget(parent), container_(container), attachment_(std::move(attachment)),
      slug_(std::move(slug)), cached_(new CommonCachedImage(container, attachment_.fileUrl, this)),
      photo_(new PhotoView(this)) {
    // Left unconstrained, the cached image decodes the file at its own size,
    // which the photo view then zooms.
    cached_->setFit(CommonSvgFit::contain);
    // The controllers belong to the caller's zoom object, so the zoom can outlive this widget and
    // be given to a later one for the same image.
    photo_->setControllers(zoom->controller(), zoom->scaleStateController());
    photo_->setMaxScaleFactor(kMaxScaleFactor);
    new RotatedPhoto(zoom, photo_);
    photo_->hide();
    // The cached image decodes on the entry's change before this listener runs
    // (it connected first).
    entry_ = container_.read(imageCacheProvider)->fetch(cached_->fullUrl());
    connect(entry_.get(), &ImageCacheEntry::changed, this, &GalleryImage::takeDecoded);
    // A picture that is already decoded may send no further change, so the first look is made by
    // hand.
    takeDecoded();
}

GalleryImage::~GalleryImage() = default;

bool GalleryImage::isLoaded() const {
    return !photo_->image().isNull();
}

void GalleryImage::takeDecoded() {
    const QImage decoded = cached_->image();
    // Nothing is decoded yet or loading failed, so the cached image stays visible with its
    // placeholder or error view.
    if (decoded.isNull())
        return;
    photo_->setImage(decoded);
    photo_->show();
    cached_->hide();
}

void GalleryImage::resizeEvent(QResizeEvent*) {
    cached_->setGeometry(rect());
    photo_->setGeometry(rect());
}

bool GalleryImage::canOfferCopy() const {
    if (!conversationPolicyOf(container_, slug_).allowsCopy)
        return false;
    // The copy state is kept per file URL, so a copy of the same file started elsewhere also holds
    // the menu back.
    return !container_.read(attachmentActionProvider(attachment_.fileUrl)).state().isCopying;
}

void GalleryImage::contextMenuEvent(QContextMenuEvent* event) {
    // Accepted even when no menu opens, so the right click does not go on to the parent.
    event->accept();
    showImageContextMenu(event->globalPos());
}

QWidget* GalleryImage::showImageContextMenu(const QPoint& globalPos) {
    if (!canOfferCopy())
        return nullptr;
    auto* menu =
        new CopyMenuPopup(AppLocalizations::orEnglish(this).conversationTexts().copy_image(),
                          kCopyImageMenuWidth, this);
    menu->setObjectName(QStringLiteral("copyImageMenu"));
    // The handler holds the container and its own copy of the URL instead of this widget, so
    // starting the copy needs nothing from the page.
    ProviderContainer* container = &container_;
    const QString fileUrl = attachment_.fileUrl;
    connect(menu->entry(), &LinkCopyMenuItemBody::triggered, menu, [menu, container, fileUrl] {
        menu->close();
        // Its outcome is announced by the action bar's toasts.
        QCoro::Task<void> copying =
            container->read(attachmentActionProvider(fileUrl)).copyImageToClipboard();
        Q_UNUSED(copying);
    });
    menu->placeAt(globalPos);
    menu->show();
    return menu;
}
