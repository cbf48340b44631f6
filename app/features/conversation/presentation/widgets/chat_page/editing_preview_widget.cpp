#include "features/conversation/presentation/widgets/chat_page/editing_preview_widget.h"

#include "l10n/app_localizations.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

EditingPreviewWidget::EditingPreviewWidget(const QString& content, std::function<void()> onCancel,
                                           QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 12, 0);
    auto* column = new QVBoxLayout();
    column->setSpacing(2);
    auto* title = new QLabel(AppLocalizations::orEnglish(this).chat_editing_message(), this);
    QFont bold = title->font();
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    content_ = new QLabel(this);
    column->addWidget(title);
    column->addWidget(content_);
    row->addLayout(column, 1);
    row->addWidget(makeCloseButton(this, std::move(onCancel)), 0, Qt::AlignTop);
    setContent(content);
}

void EditingPreviewWidget::setContent(const QString& content) {
    content_->setText(oneLine(content, content_->fontMetrics(), 480));
}

QString EditingPreviewWidget::contentText() const {
    return content_->text();
}

QToolButton* EditingPreviewWidget::makeCloseButton(QWidget* parent,
                                                   std::function<void()> onCancel) {
    auto* close = new QToolButton(parent);
    close->setText(QStringLiteral("✕"));
    close->setAutoRaise(true);
    close->setAccessibleName(AppLocalizations::orEnglish(parent).cancel());
    QObject::connect(close, &QToolButton::clicked, parent, [cancel = std::move(onCancel)] {
        if (cancel) {
            cancel();
        }
    });
    return close;
}

QString EditingPreviewWidget::oneLine(const QString& text, const QFontMetrics& metrics, int width) {
    QString flat = text;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return metrics.elidedText(flat.trimmed(), Qt::ElideRight, width);
}
