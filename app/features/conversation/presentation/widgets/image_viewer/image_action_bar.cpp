#include "features/conversation/presentation/widgets/image_viewer/image_action_bar.h"

#include "features/conversation/presentation/widgets/image_viewer/viewer_zoom.h"
#include "framework/state/provider_container.h"

#include <QHBoxLayout>

ImageActionBar::ImageActionBar(ProviderContainer& container, Attachment attachment,
                               std::optional<QString> slug, bool allowEdit,
                               std::optional<QString> expiringMessageId, ViewerZoom* zoom,
                               QWidget* parent)
    : QWidget(parent), container_(container), attachment_(std::move(attachment)),
      slug_(std::move(slug)), allowEdit_(allowEdit),
      expiringMessageId_(std::move(expiringMessageId)), zoom_(zoom), row_(new QHBoxLayout(this)) {
}

ImageActionBar::~ImageActionBar() = default;

void ImageActionBar::setImage(Attachment attachment, std::optional<QString> expiringMessageId,
                              ViewerZoom* zoom) {
    attachment_ = std::move(attachment);
    expiringMessageId_ = std::move(expiringMessageId);
    zoom_ = zoom;
}

QString ImageActionBar::progressText() const {
    return {};
}

int ImageActionBar::maxWidthFor(int windowWidth) {
    return std::max(0, windowWidth - 20);
}

void ImageActionBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
}

bool ImageActionBar::eventFilter(QObject* watched, QEvent* event) {
    return QWidget::eventFilter(watched, event);
}

void ImageActionBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
}
