/*
 * Builds a vertically centred column of one or two text lines from a contact. The texts are read
 * once, in the constructor, so a changed contact needs a new widget.
 */
#include "features/contact_book/presentation/widgets/contact_labels.h"

#include "common_widget/elided_label.h"
#include "features/contact_book/domain/entities/contact.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"

#include <QVBoxLayout>

ContactLabels::ContactLabels(const Contact& contact, int nameWeight, QWidget* parent)
    : QWidget(parent), name_(new ElidedLabel(contact.displayName(), this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // This stretch and the one at the end share the spare height equally, so a name without a
    // subtitle still sits in the middle of the row.
    column->addStretch(1);
    name_->setObjectName(QStringLiteral("contactName"));
    // Server texts stay plain.
    name_->setTextFormat(Qt::PlainText);
    applyTextStyle(name_, AppTextStyle{14, nameWeight, 1.0});
    column->addWidget(name_);
    const QString subtitle = contact.displaySubtitle();
    // Without a subtitle no label is made, so no empty line or spacing pushes the name up.
    if (!subtitle.isEmpty()) {
        subtitle_ = new ElidedLabel(subtitle, this);
        subtitle_->setObjectName(QStringLiteral("contactSubtitle"));
        subtitle_->setTextFormat(Qt::PlainText);
        applyTextStyle(subtitle_, AppTextStyle{12, 400, 1.0});
        subtitle_->setStyleSheet(
            QStringLiteral("color: %1;").arg(appColors(this).mutedText.name(QColor::HexArgb)));
        column->addWidget(subtitle_);
    }
    column->addStretch(1);
}
