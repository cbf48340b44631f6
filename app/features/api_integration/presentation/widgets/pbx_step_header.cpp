/*
 * Stacks an accent-coloured title over a smaller subtitle, both blank until setTexts() fills them;
 * the owner calls it again to change the language.
 */
#include "features/api_integration/presentation/widgets/pbx_step_header.h"

#include "shared/theme/text_look.h"

#include <QLabel>
#include <QVBoxLayout>

PbxStepHeader::PbxStepHeader(QWidget* parent)
    : QWidget(parent), title_(new QLabel), subtitle_(new QLabel) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    title_->setObjectName(QStringLiteral("pbxStepTitle"));
    // Wrapping lets a long translation take more lines instead of forcing the column wider, so the
    // header's height depends on its width.
    title_->setWordWrap(true);
    applyTextStyle(title_, AppTextStyle{16, 600, 1.3});
    applyTextColor(title_, AppTextColorRole::accent);
    subtitle_->setObjectName(QStringLiteral("pbxStepSubtitle"));
    subtitle_->setWordWrap(true);
    applyTextStyle(subtitle_, AppTextStyle{12, 400, 1.4});
    applyTextColor(subtitle_, AppTextColorRole::onSurface);
    column->addWidget(title_);
    column->addWidget(subtitle_);
}

void PbxStepHeader::setTexts(const QString& title, const QString& subtitle) {
    title_->setText(title);
    subtitle_->setText(subtitle);
}
