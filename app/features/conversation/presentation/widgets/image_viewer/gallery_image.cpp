#include "features/conversation/presentation/widgets/image_viewer/gallery_image.h"

#include "common_widget/delta_content/link_copy_menu_item_body.h"
#include "common_widget/images/common_cached_image.h"
#include "common_widget/images/image_cache.h"
#include "common_widget/images/image_cache_provider.h"
#include "common_widget/photo_view/photo_view.h"
#include "features/attachment/presentation/providers/attachment_action_notifier.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/widgets/image_viewer/rotated_photo.h"
#include "features/conversation/presentation/widgets/image_viewer/viewer_zoom.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include "framework/state/provider_container.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kCopyImageMenuWidth = 160;
constexpr int kCopyImageMenuPadY = 4;

// The one-entry pop-up of the image's copy action, at the pointer.
class CopyImageMenu final : public QWidget {
public:
    CopyImageMenu(const QString& label, QWidget* parent)
        : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint) {
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_TranslucentBackground);
        setObjectName(QStringLiteral("copyImageMenu"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, kCopyImageMenuPadY, 0, kCopyImageMenuPadY);
        column->setSpacing(0);
        entry_ = new LinkCopyMenuItemBody(label, this);
        column->addWidget(entry_);
        setMinimumWidth(std::max(kCopyImageMenuWidth, entry_->sizeHint().width()));
    }
    LinkCopyMenuItemBody* entry() const { return entry_; }

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        entry_->setFocus(Qt::PopupFocusReason);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            close();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppSemanticColors& colors = appColors(this);
        painter.setBrush(colors.menuBg);
        painter.setPen(QPen(colors.menuBorder, 1));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }

private:
    LinkCopyMenuItemBody* entry_;
};

} // namespace

GalleryImage::GalleryImage(ProviderContainer& container, Attachment attachment,
                           std::optional<QString> slug, ViewerZoom* zoom, QWidget* parent)
    : QWidget(parent), container_(container), attachment_(std::move(attachment)),
      slug_(std::move(slug)), cached_(new CommonCachedImage(container, attachment_.fileUrl, this)),
      photo_(new PhotoView(this)) {
    // Left unconstrained, the cached image decodes the file at its own size,
    // which the photo view then zooms.
    cached_->setFit(CommonSvgFit::contain);
    photo_->setControllers(zoom->controller(), zoom->scaleStateController());
    photo_->setMaxScaleFactor(kMaxScaleFactor);
    new RotatedPhoto(zoom, photo_);
    photo_->hide();
    // The cached image decodes on the entry's change before this listener runs
    // (it connected first).
    entry_ = container_.read(imageCacheProvider)->fetch(cached_->fullUrl());
    connect(entry_.get(), &ImageCacheEntry::changed, this, &GalleryImage::takeDecoded);
    takeDecoded();
}

GalleryImage::~GalleryImage() = default;

bool GalleryImage::isLoaded() const {
    return !photo_->image().isNull();
}

void GalleryImage::takeDecoded() {
    const QImage decoded = cached_->image();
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
    return !container_.read(attachmentActionProvider(attachment_.fileUrl)).state().isCopying;
}

void GalleryImage::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    showImageContextMenu(event->globalPos());
}

QWidget* GalleryImage::showImageContextMenu(const QPoint& globalPos) {
    if (!canOfferCopy())
        return nullptr;
    auto* menu = new CopyImageMenu(AppLocalizations::orEnglish(this).copy_image(), this);
    ProviderContainer* container = &container_;
    const QString fileUrl = attachment_.fileUrl;
    connect(menu->entry(), &LinkCopyMenuItemBody::triggered, menu, [menu, container, fileUrl] {
        menu->close();
        // Its outcome is announced by the action bar's toasts.
        QCoro::Task<void> copying =
            container->read(attachmentActionProvider(fileUrl)).copyImageToClipboard();
        Q_UNUSED(copying);
    });
    menu->adjustSize();
    QPoint position = globalPos;
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        position.setX(std::clamp(position.x(), area.left(),
                                 std::max(area.left(), area.right() - menu->width())));
        position.setY(std::clamp(position.y(), area.top(),
                                 std::max(area.top(), area.bottom() - menu->height())));
    }
    menu->move(position);
    menu->show();
    return menu;
}
