#include "features/conversation/presentation/widgets/bubble/reply_message_widget.h"

#include "features/conversation/presentation/utils/message_text_facts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

ReplyMessageWidget::ReplyMessageWidget(const QString& senderName, const QString& text,
                                       const QList<Attachment>& attachments,
                                       std::function<void()> onTap,
                                       QHash<QString, QString> /*mentionProfiles*/, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("replyMessageWidget"));
    preview_ = messageTextFactsFor(text)->plainText().simplified();
    if (preview_.isEmpty() && !attachments.isEmpty()) {
        preview_ = QStringLiteral("📎 ") + attachments.first().fileName.value_or(QString());
    }
    if (onTap_) {
        setCursor(Qt::PointingHandCursor);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 6, 8, 6);
    column->setSpacing(2);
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
