#include "features/conversation/presentation/widgets/chat_page/reply_preview_widget.h"

#include "features/conversation/presentation/widgets/chat_page/editing_preview_widget.h"
#include "l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

ReplyPreviewWidget::ReplyPreviewWidget(const QString& senderName, const QString& content,
                                       std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 12, 0);
    auto* column = new QVBoxLayout();
    column->setSpacing(2);
    title_ = new QLabel(this);
    QFont bold = title_->font();
    bold.setWeight(QFont::DemiBold);
    title_->setFont(bold);
    content_ = new QLabel(this);
    column->addWidget(title_);
    column->addWidget(content_);
    row->addLayout(column, 1);
    row->addWidget(EditingPreviewWidget::makeCloseButton(this, std::move(onCancel)), 0,
                   Qt::AlignTop);
    setQuote(senderName, content);
}

void ReplyPreviewWidget::setQuote(const QString& senderName, const QString& content) {
    title_->setText(AppLocalizations::orEnglish(this).chat_replying_to(senderName));
    content_->setText(EditingPreviewWidget::oneLine(content, content_->fontMetrics(), 480));
}

QString ReplyPreviewWidget::titleText() const {
    return title_->text();
}

QString ReplyPreviewWidget::contentText() const {
    return content_->text();
}
