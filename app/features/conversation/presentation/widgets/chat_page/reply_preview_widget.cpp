/*
 * Fills the reply banner and renews its quote when the quoted message, the theme or the language
 * changes. The title label lives as long as the banner and just gets new text, while the thumbnail
 * and the quote body are replaced. setQuote, applyTheme and retranslate all end in rebuildQuote,
 * which reads the stored quote fields, so those have to be up to date before it is called.
 */
#include "features/conversation/presentation/widgets/chat_page/reply_preview_widget.h"

#include "common_widget/elided_label.h"
#include "features/conversation/presentation/widgets/bubble/reply_message_widget.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

ReplyPreviewWidget::ReplyPreviewWidget(ProviderContainer& container, const QString& senderName,
                                       const QString& content, const QList<Attachment>& attachments,
                                       std::function<void()> onClose,
                                       QHash<QString, QString> mentionProfiles, QWidget* parent)
    : ComposerBanner(std::move(onClose), parent), container_(container), senderName_(senderName),
      content_(content), attachments_(attachments), mentionProfiles_(std::move(mentionProfiles)) {
    setObjectName(QStringLiteral("replyPreviewBanner"));
    addAccentBar();
    column_ = new QVBoxLayout;
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(2);
    title_ = new ElidedLabel(QString(), this);
    title_->setObjectName(QStringLiteral("replyPreviewTitle"));
    // With the width hint ignored, a long name is elided rather than widening the banner.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    column_->addWidget(title_);
    // Goes in ahead of the row's last item, and the stretch of 1 gives the text column the spare
    // width.
    row()->insertLayout(row()->count() - 1, column_, 1);
    // Besides the colours, this builds the first quote, so the title and the column must already
    // exist.
    applyTheme();
}

void ReplyPreviewWidget::setQuote(const QString& senderName, const QString& content,
                                  const QList<Attachment>& attachments,
                                  QHash<QString, QString> mentionProfiles) {
    // An unchanged quote returns early and keeps the present thumbnail and body widgets.
    if (senderName == senderName_ && content == content_ && attachments == attachments_ &&
        mentionProfiles == mentionProfiles_) {
        return;
    }
    senderName_ = senderName;
    content_ = content;
    attachments_ = attachments;
    mentionProfiles_ = std::move(mentionProfiles);
    rebuildQuote();
}

QString ReplyPreviewWidget::titleText() const {
    return title_->fullText();
}

QColor ReplyPreviewWidget::accent() const {
    const AppThemeData& theme = ThemeController::themeOf(this);
    return theme.isDark() ? theme.colorScheme.onSurface : QColor::fromRgba(kAccentLight);
}

void ReplyPreviewWidget::applyTheme() {
    ComposerBanner::applyTheme();
    setAccentBarColour(accent());
    QFont font = title_->font();
    font.setWeight(QFont::DemiBold);
    title_->setFont(font);
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, accent());
    title_->setPalette(palette);
    // The quote bakes its colours in: build it again.
    rebuildQuote();
}

void ReplyPreviewWidget::retranslate() {
    ComposerBanner::retranslate();
    // The title is null until the constructor creates it, after the column. A call before that
    // point runs just the base part, since rebuildQuote needs both.
    if (title_) {
        rebuildQuote();
    }
}

void ReplyPreviewWidget::rebuildQuote() {
    // The localisation in effect here (Myanmar puts the name first).
    title_->setFullText(
        AppLocalizations::orEnglish(this).conversationTexts().chat_replying_to(senderName_));
    if (media_) {
        // deleteLater leaves the widget alive until control returns to the event loop. Hiding it
        // now keeps the old thumbnail from showing beside the new one; the body below is handled
        // the same way.
        media_->hide();
        media_->deleteLater();
        media_ = nullptr;
    }
    if (body_) {
        body_->hide();
        body_->deleteLater();
        body_ = nullptr;
    }
    // Without an attachment to quote, media_ stays null and the text column follows the accent bar
    // directly.
    const std::optional<Attachment> attachment = replyQuoteAttachment(attachments_);
    if (attachment) {
        media_ = new ReplyQuoteMedia(container_, *attachment, this);
        // After the accent bar, in front of the text column.
        row()->insertWidget(1, media_, 0, Qt::AlignVCenter);
    }
    body_ = new ReplyQuoteBody(container_, content_, attachment, kQuotePixelSize,
                               ThemeController::themeOf(this).colorScheme.onSurfaceVariant(), 1,
                               mentionProfiles_, this);
    body_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column_->addWidget(body_);
}
