#include "features/conversation/presentation/widgets/attachments/missing_attachment_placeholder.h"

#include "common_widget/app_loading_indicator.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include "framework/async/time_source.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QLabel>
#include <QStackedLayout>

#include <algorithm>

MissingAttachmentPlaceholder::MissingAttachmentPlaceholder(ProviderContainer& container,
                                                           ChatMessage message, bool withGrace,
                                                           bool imageBox, QWidget* parent)
    : QWidget(parent), container_(container), message_(std::move(message)), withGrace_(withGrace),
      imageBox_(imageBox), stack_(new QStackedLayout(this)), label_(new QLabel(this)),
      spinner_(AppLoadingIndicator::centered(22, this)) {
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    label_->setMargin(10);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, appColors(this).mutedText);
    palette.setColor(QPalette::Window, appColors(this).placeholderBg);
    label_->setPalette(palette);
    label_->setAutoFillBackground(true);
    stack_->addWidget(spinner_);
    stack_->addWidget(label_);
    look_ = decide();
    if (look_ == Look::loading && withGrace_ && message_.status != MessageStatus::sending &&
        message_.createdAt.isValid()) {
        // Looks again once the grace period is over.
        const qint64 left = graceMs - message_.createdAt.msecsTo(container_.timeSource().now()) + 1;
        container_.timeSource().singleShot(std::max<qint64>(left, 0), this, [this] { apply(); });
    }
    apply();
}

MissingAttachmentPlaceholder::Look MissingAttachmentPlaceholder::decide() const {
    if (message_.status == MessageStatus::sending) {
        return Look::loading;
    }
    if (withGrace_ && message_.createdAt.isValid() &&
        message_.createdAt.msecsTo(container_.timeSource().now()) < graceMs) {
        return Look::loading;
    }
    return imageBox_ && message_.messageType == MessageType::image ? Look::imageBox
                                                                   : Look::fileChip;
}

QString MissingAttachmentPlaceholder::text() const {
    return look_ == Look::loading ? QString() : label_->text();
}

void MissingAttachmentPlaceholder::apply() {
    look_ = decide();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    switch (look_) {
    case Look::loading:
        stack_->setCurrentWidget(spinner_);
        setFixedSize(200, 60);
        break;
    case Look::imageBox:
        label_->setWordWrap(true);
        label_->setText(texts.image_cleaned_up());
        stack_->setCurrentWidget(label_);
        setFixedSize(200, 150);
        break;
    case Look::fileChip: {
        // A chip is one line as wide as its text.
        label_->setWordWrap(false);
        label_->setText(texts.attachment_cleaned_up());
        stack_->setCurrentWidget(label_);
        const int textWidth = label_->fontMetrics().horizontalAdvance(label_->text());
        setFixedSize(std::max(180, textWidth + 2 * label_->margin() + 8), 44);
        break;
    }
    }
}

void MissingAttachmentPlaceholder::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        apply();
    }
    QWidget::changeEvent(event);
}
