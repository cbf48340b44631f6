/*
 * Shows a small card in place of an attachment that was cleaned up: an illustration, the file name
 * if there is one, and a notice worded for an image or for other files. The constructor builds the
 * fixed parts and leaves the notice to retranslate, which also runs on each language change.
 */
#include "features/conversation/presentation/widgets/attachments/cleaned_up_attachment_chip.h"

#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CleanedUpAttachmentChip::CleanedUpAttachmentChip(std::optional<QString> fileName, bool isImage,
                                                 QWidget* parent)
    : QWidget(parent), isImage_(isImage) {
    setObjectName(QStringLiteral("cleanedUpChip"));
    setAttribute(Qt::WA_StyledBackground, true);
    const AppSemanticColors& colors = appColors(this);
    setStyleSheet(QStringLiteral("#cleanedUpChip { background: %1; border-radius: 10px; }")
                      .arg(colors.panelBg.name()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 12, 6);
    row->setSpacing(10);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("cleanedUpPanel"));
    panel->setAttribute(Qt::WA_StyledBackground, true);
    panel->setStyleSheet(
        QStringLiteral("#cleanedUpPanel { border-radius: 8px; background: qlineargradient("
                       "x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2); }")
            .arg(colors.brandTintBg.name(), colors.placeholderBg.name()));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(6, 6, 6, 6);
    panelLayout->addWidget(new CommonSvg(
        QStringLiteral("assets/svgs/storage_cleaning_illustration.svg"), 36, 36, QColor(), panel));
    row->addWidget(panel);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    // With a missing or empty name no label is made, so name_ can be null later and the notice
    // stands alone.
    if (fileName && !fileName->isEmpty()) {
        name_ = new QLabel(this);
        QFont font = name_->font();
        font.setWeight(QFont::Medium);
        name_->setFont(font);
        // The tooltip keeps the full name, because the label's own text may be cut; nameText reads
        // it back from here.
        name_->setToolTip(*fileName);
        // Measured after the medium weight is set, so that the 220 px limit holds for the font
        // really drawn.
        name_->setText(name_->fontMetrics().elidedText(*fileName, Qt::ElideRight, 220));
        column->addWidget(name_);
    }
    notice_ = new QLabel(this);
    notice_->setWordWrap(true);
    applyTextColor(notice_, AppTextColorRole::mutedText);
    column->addWidget(notice_);
    row->addLayout(column, 1);
    // Must come after notice_ is created, since retranslate writes to it without a null check.
    retranslate();
}

QString CleanedUpAttachmentChip::nameText() const {
    return name_ ? name_->toolTip() : QString();
}

QString CleanedUpAttachmentChip::noticeText() const {
    return notice_->text();
}

void CleanedUpAttachmentChip::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    notice_->setText(isImage_ ? texts.conversationTexts().image_cleaned_up_notice()
                              : texts.conversationTexts().attachment_cleaned_up_notice());
    // At most two lines.
    notice_->setMaximumHeight(notice_->fontMetrics().lineSpacing() * 2 + 2);
}

void CleanedUpAttachmentChip::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
