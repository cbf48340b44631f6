#include "features/request_ticket/presentation/widgets/attachments/request_ticket_attachment_viewer.h"

#include "common_widget/common_svg.h"
#include "common_widget/images/common_cached_image.h"
#include "features/attachment/presentation/offered/download_actions.h"
#include "features/attachment/presentation/providers/download_controls_providers.h"
#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/request_ticket_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace attachment_viewer {

namespace {

constexpr QRgb kDiscFill = 0xFFEBEDFF;
constexpr QRgb kDiscInert = 0xFFBDBDBD;
constexpr QRgb kViewerCloseRed = 0xFFDC3545;
constexpr int kDiscGap = 8;
constexpr int kDiscTop = 16;
const char kDownloadIcon[] = "assets/svgs/file_download_icon.svg";
const char kViewerCrossIcon[] = "assets/svgs/cross_icon.svg";

// The viewer's page over the whole navigator, on a barrier of black at 25 %.
class ViewerRoute : public ModalRoute {
public:
    explicit ViewerRoute(QWidget* content)
        : ModalRoute(content, QStringLiteral("request_ticket_attachment_viewer")) {
        setBarrierColor(QColor(0, 0, 0, 64));
    }

protected:
    QRect contentGeometry(const QRect& area, qreal) const override { return area; }
};

// The laid-out image rect that covers `box` at `size`.
QRectF coverSource(const QSizeF& image, const QSizeF& box) {
    if (image.isEmpty() || box.isEmpty()) {
        return {};
    }
    const double scale = std::max(box.width() / image.width(), box.height() / image.height());
    const QSizeF shown(box.width() / scale, box.height() / scale);
    return {QPointF((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2),
            shown};
}

} // namespace

PreviewSource previewSourceOf(const RequestTicketAttachment& attachment) {
    if (attachment.localPath && !attachment.localPath->isEmpty()) {
        return {attachment.localPath, std::nullopt};
    }
    if (attachment.previewUrl && !attachment.previewUrl->isEmpty()) {
        return {std::nullopt, attachment.previewUrl};
    }
    return {};
}

Preview::Preview(ProviderContainer& container, const PreviewSource& source, QWidget* parent)
    : QWidget(parent) {
    if (source.localPath) {
        local_ = QImage(*source.localPath);
    } else if (source.address) {
        network_ = new CommonCachedImage(container, *source.address, this);
        network_->setFit(CommonSvgFit::cover);
        network_->setBorderRadius(CornerRadii::all(kRadius));
    }
}

void Preview::resizeEvent(QResizeEvent*) {
    if (network_) {
        network_->setGeometry(rect());
        network_->setWidth(width());
        network_->setHeight(height());
    }
}

void Preview::paintEvent(QPaintEvent*) {
    if (local_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.setClipPath(clip);
    painter.drawImage(QRectF(rect()), local_, coverSource(local_.size(), size()));
}

Disc::Disc(const QString& icon, QSize iconSize, const QString& tooltip, const QColor& color,
           std::function<void()> onPress, QWidget* parent)
    : QWidget(parent), onPress_(std::move(onPress)), color_(color),
      icon_(new CommonSvg(icon, iconSize.width(), iconSize.height(), QColor(), this)) {
    setFixedSize(kSide, kSide);
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    icon_->setColor(iconColor());
    icon_->setGeometry((kSide - iconSize.width()) / 2, (kSide - iconSize.height()) / 2,
                       iconSize.width(), iconSize.height());
    if (onPress_) {
        setCursor(Qt::PointingHandCursor);
    }
}

void Disc::setTooltip(const QString& tooltip) {
    setToolTip(tooltip);
    setAccessibleName(tooltip);
}

QColor Disc::iconColor() const {
    return onPress_ ? color_ : QColor::fromRgba(kDiscInert);
}

void Disc::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kDiscFill));
    painter.drawEllipse(QRectF(rect()));
}

void Disc::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onPress_) {
        onPress_();
    }
}

ViewerPage::ViewerPage(ProviderContainer& container, RequestTicketAttachment attachment,
                       std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), container_(container), attachment_(std::move(attachment)),
      onClose_(std::move(onClose)) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("viewerFrame"));
    preview_ = new Preview(container_, previewSourceOf(attachment_), frame);
    std::function<void()> download;
    if (attachment_.attachment) {
        download = [this] {
            downloadOrRevealAttachment(this, container_, *attachment_.attachment);
        };
    }
    download_ = new Disc(QString::fromLatin1(kDownloadIcon), QSize(20, 20), QString(),
                         appColors(parent).brandText, std::move(download), this);
    close_ = new Disc(
        QString::fromLatin1(kViewerCrossIcon), QSize(18, 18), QString(),
        QColor::fromRgba(kViewerCloseRed), [this] { close(); }, this);
    if (attachment_.attachment) {
        container_.listen(
            fileDownloadProvider(attachment_.attachment->id), this,
            [this](const FileDownloadState& state) {
                saved_ = state.savedPath.has_value();
                retranslate();
            },
            true);
    }
    retranslate();
}

void ViewerPage::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    download_->setTooltip(saved_ ? texts.open_download_folder()
                                 : texts.requestTicketTexts().request_ticket_download());
    close_->setTooltip(texts.close());
}

void ViewerPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

QRect ViewerPage::imageRect() const {
    const int side = std::max(0, std::min({kMaxSide, width() - 2 * kEdge, height() - 2 * kEdge}));
    return {(width() - side) / 2, (height() - side) / 2, side, side};
}

void ViewerPage::place() {
    const QRect box = imageRect();
    QWidget* frame = preview_->parentWidget();
    frame->setGeometry(box);
    const QSizeF scaled = QSizeF(box.size()) * zoom_;
    const double slackX = (scaled.width() - box.width()) / 2;
    const double slackY = (scaled.height() - box.height()) / 2;
    pan_.setX(std::clamp(pan_.x(), -slackX, slackX));
    pan_.setY(std::clamp(pan_.y(), -slackY, slackY));
    preview_->setGeometry(QRectF(QPointF(-slackX + pan_.x(), -slackY + pan_.y()), scaled).toRect());
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    const int right = desktop ? kEdge : 16;
    close_->move(width() - right - Disc::kSide, kDiscTop);
    download_->move(close_->x() - kDiscGap - Disc::kSide, kDiscTop);
    close_->raise();
    download_->raise();
}

void ViewerPage::resizeEvent(QResizeEvent*) {
    place();
}

void ViewerPage::wheelEvent(QWheelEvent* event) {
    const double steps = event->angleDelta().y() / 120.0;
    zoom_ = std::clamp(zoom_ * std::pow(1.25, steps), 1.0, kMaxZoom);
    place();
    event->accept();
}

void ViewerPage::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    pressedOutside_ = !imageRect().contains(at);
    if (!pressedOutside_) {
        dragFrom_ = event->position();
    }
}

void ViewerPage::mouseMoveEvent(QMouseEvent* event) {
    if (dragFrom_ && zoom_ > 1.0) {
        pan_ += event->position() - *dragFrom_;
        dragFrom_ = event->position();
        place();
    }
}

void ViewerPage::mouseReleaseEvent(QMouseEvent* event) {
    dragFrom_.reset();
    if (pressedOutside_ && !imageRect().contains(event->position().toPoint())) {
        pressedOutside_ = false;
        close();
    }
}

void ViewerPage::close() {
    // Pops the viewer's own route, never one pushed over it.
    if (onClose_) {
        onClose_();
    } else {
        Route::closeRouteOf(this);
    }
}

} // namespace attachment_viewer

QCoro::Task<void> showRequestTicketAttachmentViewer(QWidget* context, ProviderContainer& container,
                                                    RequestTicketAttachment attachment) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        co_return;
    }
    auto* page = new attachment_viewer::ViewerPage(container, std::move(attachment), {}, navigator);
    auto* route = new attachment_viewer::ViewerRoute(page);
    navigator->push(route);
    QCoro::Task<QVariant> closed = route->result();
    co_await closed;
}
