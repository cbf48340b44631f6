/*
 * Builds a fixed-size panel that stands in for a purged image: an illustration centred over a
 * muted, word-wrapped notice. The constructor lays out both and sets the text; a language change
 * sets it again on the same label, which noticeText() reads back.
 */
#include "features/conversation/presentation/widgets/attachments/cleaned_up_image_box.h"

#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

CleanedUpImageBox::CleanedUpImageBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cleanedUpImageBox"));
    // A QWidget subclass paints no style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    // The id selector keeps the fill and the rounded corners off the child widgets, which a bare
    // declaration would reach too.
    setStyleSheet(QStringLiteral("#cleanedUpImageBox { background: %1; border-radius: 10px; }")
                      .arg(appColors(this).placeholderBg.name()));
    setFixedSize(widthPx, heightPx);
    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(new CommonSvg(QStringLiteral("assets/svgs/storage_cleaning_illustration.svg"),
                                    72, 72, QColor(), this),
                      0, Qt::AlignHCenter);
    notice_ = new QLabel(this);
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setWordWrap(true);
    applyTextColor(notice_, AppTextColorRole::mutedText);
    column->addWidget(notice_);
    notice_->setText(
        AppLocalizations::orEnglish(this).conversationTexts().image_cleaned_up_notice());
}

QString CleanedUpImageBox::noticeText() const {
    return notice_->text();
}

void CleanedUpImageBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        notice_->setText(
            AppLocalizations::orEnglish(this).conversationTexts().image_cleaned_up_notice());
    }
    QWidget::changeEvent(event);
}
