#include "features/conversation/presentation/widgets/attachments/video_message_widget.h"

#include "common_widget/watermark/tiled_watermark.h"
#include "features/attachment/presentation/widgets/attachment_download_indicator.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/widgets/attachments/attachment_download_policy.h"
#include "features/conversation/presentation/widgets/attachments/attachment_open.h"
#include "features/conversation/presentation/widgets/rendering_helpers.h"
#include "l10n/app_localizations.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

VideoMessageWidget::VideoMessageWidget(ProviderContainer& container, Attachment attachment,
                                       std::optional<QString> slug, QWidget* parent)
    : QWidget(parent), container_(container), attachment_(std::move(attachment)),
      slug_(std::move(slug)) {
    setFixedSize(widthPx, heightPx);
    setCursor(Qt::PointingHandCursor);
    setToolTip(AppLocalizations::orEnglish(this).play_video());
    container_.listen(hasSavedCopyProvider(attachment_.id), this, [this] { refresh(); });
    if (slug_ && !slug_->isEmpty()) {
        container_.listen(conversationPermissionPolicyProvider(*slug_), this,
                          [this] { refresh(); });
    }
    refresh();
}

void VideoMessageWidget::refresh() {
    const bool show = shouldShowAttachmentDownloadControl(container_, attachment_, slug_);
    if (show && !download_) {
        download_ = new AttachmentDownloadIndicator(container_, attachment_, Qt::white, this);
        const QSize hint = download_->sizeHint();
        download_->setGeometry(width() - hint.width() - 8, 8, hint.width(), hint.height());
        download_->show();
    } else if (!show) {
        delete download_;
    }
    const std::optional<QString> name = confidentialWatermarkName(container_, slug_);
    if (name && !watermark_) {
        WatermarkParams params;
        params.text = *name;
        params.fontSize = 10;
        params.gap = 24;
        params.rowSpacing = 16;
        params.color = QColor(255, 255, 255, 40);
        watermark_ = new TiledWatermark(params, this);
        watermark_->setGeometry(rect());
        watermark_->show();
    } else if (!name) {
        delete watermark_;
    }
    if (download_) {
        download_->raise();
    }
}

void VideoMessageWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 10, 10);
    painter.setClipPath(clip);
    painter.fillRect(rect(), QColor(0x1E, 0x1F, 0x26));
    // The play glyph: a translucent disc with a triangle.
    const QPointF centre(width() / 2.0, height() / 2.0 - 8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 60));
    painter.drawEllipse(centre, 24, 24);
    painter.setBrush(Qt::white);
    const QPointF triangle[] = {centre + QPointF(-8, -12), centre + QPointF(-8, 12),
                                centre + QPointF(13, 0)};
    painter.drawPolygon(triangle, 3);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 220));
    const QString name = attachment_.fileName.value_or(attachment_.fileUrl.section(u'/', -1));
    const QRect textRect(10, height() - 28, width() - 20, 20);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(name, Qt::ElideMiddle, textRect.width()));
}

void VideoMessageWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        openOrDownloadAttachment(this, container_, attachment_, slug_);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void VideoMessageWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        setToolTip(AppLocalizations::orEnglish(this).play_video());
    }
    QWidget::changeEvent(event);
}
