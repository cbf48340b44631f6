#include "utils/text/mention_parser.h"
#include "features/conversation/presentation/widgets/bubble/reply_message_widget.h"

#include "common_widget/common_svg.h"
#include "common_widget/images/common_cached_image.h"
#include "features/conversation/presentation/utils/message_text_facts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/file_extension_icon_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

ReplyMessageWidget::ReplyMessageWidget(ProviderContainer& container, const QString& senderName,
                                       const QString& text, const QList<Attachment>& attachments,
                                       std::function<void()> onTap,
                                       QHash<QString, QString> /*mentionProfiles*/, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("replyMessageWidget"));
    // Mention tokens read as their names.
    preview_ = stripMentionTokens(messageTextFactsFor(text)->plainText()).simplified();
    if (preview_.isEmpty() && !attachments.isEmpty()) {
        preview_ = QStringLiteral("📎 ") + attachments.first().fileName.value_or(QString());
    }
    if (onTap_) {
        setCursor(Qt::PointingHandCursor);
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 8, 6);
    row->setSpacing(8);
    if (const std::optional<Attachment> quoted = quotedAttachment(attachments)) {
        thumbnail_ = buildThumbnail(container, *quoted);
        row->addWidget(thumbnail_, 0, Qt::AlignVCenter);
    }
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    row->addLayout(column, 1);
    auto* name = new QLabel(senderName, this);
    name->setObjectName(QStringLiteral("replySender"));
    name->setStyleSheet(QStringLiteral("font-weight:600;font-size:11px;color:%1;")
                            .arg(appColors(this).accent.name()));
    auto* body = new QLabel(this);
    body->setObjectName(QStringLiteral("replyPreview"));
    body->setStyleSheet(QStringLiteral("font-size:12px;"));
    body->setText(body->fontMetrics().elidedText(preview_, Qt::ElideRight, 240));
    column->addWidget(name);
    column->addWidget(body);
}

std::optional<Attachment>
ReplyMessageWidget::quotedAttachment(const QList<Attachment>& attachments) {
    if (attachments.isEmpty()) {
        return std::nullopt;
    }
    return attachments.first();
}

QWidget* ReplyMessageWidget::buildThumbnail(ProviderContainer& container,
                                            const Attachment& attachment) {
    const QColor muted = ThemeController::themeOf(this).colorScheme.onSurfaceVariant();
    if (attachment.type == AttachmentType::image) {
        const QString url = attachment.fileResizeUrl.value_or(QString()).isEmpty()
                                ? attachment.fileUrl
                                : *attachment.fileResizeUrl;
        auto* image = new CommonCachedImage(container, url, this);
        image->setObjectName(QStringLiteral("replyThumbnail"));
        image->setWidth(kThumbnailSize);
        image->setHeight(kThumbnailSize);
        image->setFit(CommonSvgFit::cover);
        image->setBorderRadius(CornerRadii::all(6));
        image->setErrorWidget(
            new CommonSvg(QStringLiteral("assets/svgs/broken_image_icon.svg"), 18, 18, muted));
        image->setFixedSize(kThumbnailSize, kThumbnailSize);
        return image;
    }
    auto* box = new QLabel(this);
    box->setObjectName(QStringLiteral("replyThumbnail"));
    box->setFixedSize(kThumbnailSize, kThumbnailSize);
    box->setAlignment(Qt::AlignCenter);
    box->setStyleSheet(
        QStringLiteral("background:%1;border-radius:6px;")
            .arg(ThemeController::themeOf(this).colorScheme.surfaceContainer().name()));
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* glyph =
        attachment.type == AttachmentType::audio
            ? new CommonSvg(QStringLiteral("assets/svgs/microphone_icon.svg"), 20, 20, muted)
            : new CommonSvg(
                  FileExtensionIconUtil::iconFor(attachment.fileName.value_or(attachment.fileUrl)),
                  22, 22);
    layout->addWidget(glyph, 0, Qt::AlignCenter);
    return box;
}

void ReplyMessageWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(appColors(this).panelBg);
    painter.drawRoundedRect(rect(), 8, 8);
    painter.setBrush(appColors(this).accent);
    painter.drawRoundedRect(QRectF(0, 0, 3, height()), 1.5, 1.5);
}

void ReplyMessageWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->pos())) {
        event->accept();
        onTap_();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
